// The reader's way back through the real windows: every road (the buttons, the keys, the strip,
// the lists, the tabs, the film list, each search) followed by Back and Forward returns to the
// exact place with its page in front; a new road clears Forward; a slide show's steps are one
// entry; the mouse's side buttons over the main window and the viewer, Alt+arrows in the viewer;
// the menu items' state; the position read to in an article.

#include "album/albumcursor.h"
#include "album/albumplace.h"
#include "album/navigation.h"
#include "app/readerhistory.h"
#include "library/libraryplace.h"
#include "media/cinema.h"
#include "platform/rtf/richpane.h"
#include "preview/viewer.h"
#include "search/indexhost.h"
#include "search/searchwindow.h"
#include "tests/search/searchfixture.h"
#include "tests/support/stagerun.h"
#include "ui/albumfinddialog.h"
#include "ui/libraryfinddialog.h"
#include "ui/mainwindow.h"
#include "ui/pages.h"
#include "ui/viewerwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace kraeved;

namespace {

// Each value is one case of follow() and one row of roadThenBackAndForward_data(). A new road
// needs both, together with a Start whose page holds the control it uses, because follow() works
// on the page that standOn() opened.
enum class Road {
    NextPhotoButton,
    PageDownKey,
    EndKey,
    NextSectionButton,
    StripThumbnail,
    ThemeList,
    SectionList,
    SectionDoubleClick,
    PageTab,
    BookList,
    ArticleList,
    AboutList,
    FilmList,
    AlbumSearch,
    LibrarySearch,
    SearchWindow,
};

// Where a road starts from.
enum class Start { Album, Contents, Library, About, Cinema };

} // namespace

// The data tables fetch their cells by metatype, and this declares the two enums as such. The
// macro specialises a template of the global namespace, so it has to stand outside the unnamed
// namespace and after the enums.
Q_DECLARE_METATYPE(Road)
Q_DECLARE_METATYPE(Start)

class TestReaderHistory : public QObject {
    Q_OBJECT

    QTemporaryDir m_disc;
    // One running program serves all the cases, so its history and its current place carry over
    // from one case to the next. That is why the cases compare with counts and places taken at
    // their own start, and why only the first can expect exactly one entry.
    std::unique_ptr<test::StageRun> m_run;

    MainWindow &form() { return m_run->stage().form1(); }
    ReaderHistory &history() { return m_run->parts().readerHistory(); }

    // Everything that tells one place from another, as the reader sees it.
    QString where()
    {
        // The answer is a plain string, so two places are equal when their strings are, and a
        // failed comparison prints both. The page index comes first, so the same photograph seen
        // from two pages still counts as two places.
        MainWindow &f = form();
        QString s = QStringLiteral("page %1").arg(f.shared.pages->currentIndex());
        switch (Page(f.shared.pages->currentIndex())) {
        case Page::Contents:
            s += QStringLiteral(" section %1/%2")
                     .arg(f.contents.themeList->currentIndex())
                     .arg(f.contents.sectionList->currentRow());
            break;
        case Page::Album:
            s += QStringLiteral(" photo %1").arg(m_run->parts().cursor().currentName());
            break;
        case Page::Library:
            // The scroll value belongs to the place: going back must restore the position as well
            // as the article. With the third article of the first book scrolled to 500, the string
            // ends in "article 0/2 at 500".
            s += QStringLiteral(" article %1/%2 at %3")
                     .arg(f.library.bookList->currentIndex())
                     .arg(f.library.articleList->currentIndex())
                     .arg(f.library.articlePane->verticalScrollBar()->value());
            break;
        case Page::About:
            s += QStringLiteral(" about %1").arg(f.about.aboutEntryList->currentIndex());
            break;
        case Page::Cinema:
            s += QStringLiteral(" film %1").arg(f.cinema.filmList->currentIndex());
            break;
        default:
            break;
        }
        return s;
    }

    void activateMain()
    {
        // A window's shortcuts answer only while it is active, hence the wait. QVERIFY leaves just
        // this helper when it fails; the failure is recorded, but the calling case runs on to its
        // own next line.
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    }

    // Alt+Left or Alt+Right where the focus is in the main window.
    void pressStep(Qt::Key key)
    {
        activateMain();
        // focusWidget() is null while no child of the window has ever taken the focus; the window
        // itself then receives the key.
        QWidget *focus = form().focusWidget() ? form().focusWidget() : &form();
        QTest::keyClick(focus, key, Qt::AltModifier);
    }

    // The reader stands on a known place through the owners, as the start from the settings
    // would.
    void standOn(Start start)
    {
        // The place is set on the album, the library, the About list and the film list alike, not
        // only on the page asked for. A road of an earlier row may have left book 1 or film 1
        // chosen, and the next row would then choose what is chosen already and go nowhere. The
        // page itself is shown last, once its contents stand.
        MainWindow &f = form();
        test::StageAccess parts = m_run->parts();
        QVERIFY(parts.place().showPhoto(0, 0, 0, PhotoKind::Old));
        QVERIFY(parts.libraryPlace().selectBook(0));
        QCOMPARE(parts.libraryPlace().selectArticle(0), 1);
        QVERIFY(parts.libraryPlace().selectAboutEntry(0));
        QVERIFY(parts.cinema().chooseFilm(0));
        const Page page = start == Start::Album      ? Page::Album
                          : start == Start::Contents ? Page::Contents
                          : start == Start::Library  ? Page::Library
                          : start == Start::Cinema   ? Page::Cinema
                                                     : Page::About;
        showPage(*f.shared.pages, page);
        // The keys that follow are sent to whatever holds the focus in the main window, so the
        // album's start puts it on the photograph, where a reader's would be.
        if (page == Page::Album)
            parts.navigation().focusPhotograph();
    }

    void typeQuery(const QString &text)
    {
        // The search is driven from the keyboard alone: Ctrl+F in the main window, the query,
        // Down, then Return on a result. Each wait guards the step after it, since the window, its
        // focus and its results may come later than the key that asks for them.
        search::FormSearchAll &w = m_run->parts().searchWindow();
        activateMain();
        QTest::keyClick(form().focusWidget() ? form().focusWidget() : &form(), Qt::Key_F,
                        Qt::ControlModifier);
        QTRY_VERIFY(w.isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), w.queryField);
        // QTest::keyClicks() turns each character into an 8-bit Latin one, which Cyrillic letters
        // do not survive. The letter therefore travels as the text of the event, with Key_unknown
        // for its code, and the field takes it from there.
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Press, w.queryField, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w.queryField, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        }
        // The result list can be relied on only when the status line reports what was found.
        // Sending Down and Return sooner could meet an empty list and open nothing.
        QTRY_VERIFY(w.statusLabel->text().startsWith(QStringLiteral("Найдено")));
        QTest::keyClick(w.queryField, Qt::Key_Down);
        QTest::keyClick(w.resultList, Qt::Key_Return);
    }

    void follow(Road road)
    {
        // Where possible a road uses the real control: a click, a key, a change of the current
        // row. A QVERIFY that fails in here ends follow() but not its caller, which then reports
        // the unchanged place too.
        MainWindow &f = form();
        switch (road) {
        case Road::NextPhotoButton:
            QTest::mouseClick(f.album.nextPhotoButton, Qt::LeftButton);
            break;
        case Road::PageDownKey:
            QTest::keyClick(f.album.photoFrame, Qt::Key_PageDown);
            break;
        case Road::EndKey:
            QTest::keyClick(f.album.photoFrame, Qt::Key_End);
            break;
        case Road::NextSectionButton:
            QTest::mouseClick(f.album.nextSectionButton, Qt::LeftButton);
            break;
        // The second picture of the strip is clicked, since the first would be the photograph the
        // reader stands on already. It must be showing, which needs at least two photographs in
        // the section.
        case Road::StripThumbnail: {
            PictureBox *slot = f.contents.thumbnail2;
            QVERIFY(!slot->isHidden());
            QTest::mouseClick(slot, Qt::LeftButton, {}, slot->rect().center());
            break;
        }
        // The theme and section lists act on the change of selection itself, so setting the index
        // or row is the whole road. The book, article, About and film lists below need one more
        // signal.
        case Road::ThemeList:
            f.contents.themeList->setCurrentIndex(1);
            break;
        case Road::SectionList:
            f.contents.sectionList->setCurrentRow(1);
            break;
        case Road::SectionDoubleClick:
            // Row 0 is current already after standOn(), so no selection changes here. What moves
            // the reader is the double click alone.
            Q_EMIT f.contents.sectionList->itemDoubleClicked(f.contents.sectionList->item(0));
            break;
        case Road::PageTab:
            f.shared.pages->setCurrentIndex(pageIndex(Page::Library));
            break;
        // A combo box emits activated() only when a person chooses an item, never for
        // setCurrentIndex(). The case therefore sets the index first and emits the signal after
        // it, in the order Qt uses for a real choice; a slot that reads currentIndex() then finds
        // the new value.
        case Road::BookList:
            f.library.bookList->setCurrentIndex(1);
            Q_EMIT f.library.bookList->activated(1);
            break;
        case Road::ArticleList:
            f.library.articleList->setCurrentIndex(2);
            Q_EMIT f.library.articleList->activated(2);
            break;
        case Road::AboutList:
            f.about.aboutEntryList->setCurrentIndex(1);
            Q_EMIT f.about.aboutEntryList->activated(1);
            break;
        case Road::FilmList:
            f.cinema.filmList->setCurrentIndex(1);
            Q_EMIT f.cinema.filmList->activated(1);
            break;
        // Both options are set explicitly because the dialog lives as long as the program and may
        // hold an earlier choice. This dialog is closed by hand after the find, whereas the
        // library's below is expected to have hidden itself.
        case Road::AlbumSearch: {
            AlbumFindDialog &d = m_run->stage().form5();
            f.album.descriptionSearchButton->click();
            QVERIFY(d.isVisible());
            d.patternField->setText(QStringLiteral("Домна"));
            d.everywhereOption->setChecked(true);
            d.downOption->setChecked(true);
            d.findNextButton->click();
            d.close();
            break;
        }
        case Road::LibrarySearch: {
            LibraryFindDialog &d = m_run->stage().form4();
            f.library.librarySearchButton->click();
            QVERIFY(d.isVisible());
            d.patternField->setText(QStringLiteral("базар"));
            d.everywhereOption->setChecked(true);
            d.downOption->setChecked(true);
            d.findNextButton->click();
            QVERIFY(!d.isVisible());
            break;
        }
        case Road::SearchWindow:
            // The search window is closed once the result is open, so that it does not stand over
            // the main window, which has to become active for the Alt+arrows.
            typeQuery(QStringLiteral("купца"));
            m_run->parts().searchWindow().close();
            break;
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The disc must be complete before the program starts, as the start reads it. The loop
        // adds 13 photographs, 192006 to 192018, so that the slide show can reach index 10 and
        // "last" lies well away from "next". The third article, index 2, gets 200 lines, enough to
        // scroll.
        DiscBuilder b(m_disc.path());
        test::searchDisc(b);
        // Room to step and to scroll: more photographs in the first section, a long article.
        for (int n = 192006; n <= 192018; ++n)
            b.photo(0, 0, n, "SN");
        b.articles(0, {QStringLiteral("Основание города"), QStringLiteral("Улицы"),
                       QStringLiteral("Длинная")});
        QStringList longText{QStringLiteral("<h>Длинная")};
        for (int i = 0; i < 200; ++i)
            longText << QStringLiteral("Строка %1 длинной статьи о городе.").arg(i);
        b.article(0, 2, longText);
        // Films listed without their files: a film is a place all the same.
        b.films({{.title = QStringLiteral("Ледоход"), .file = false},
                 {.title = QStringLiteral("Парад"), .file = false}});
        b.infoBase();
        m_run = std::make_unique<test::StageRun>(m_disc.path());
        QVERIFY(m_run->start());
        // The pulse timer is stopped so that its ticks do not fall between the steps of a case.
        form().shared.pulseTimer->stop();
        // The search window's road needs a finished index. It is built while the program runs, so
        // the wait is long, up to a minute, but ends as soon as the index is ready.
        QTRY_VERIFY_WITH_TIMEOUT(m_run->parts().searchIndex().isReady(), 60000);
        // The usage notice of the first run.
        m_run->messages.clear();
    }
    // The program goes before m_disc is destroyed, because QTemporaryDir deletes the folder the
    // program reads from.
    void cleanupTestCase() { m_run.reset(); }

    // Nothing to go back to before the reader moves: the start is the first entry.
    void theStartIsTheFirstEntry()
    {
        // This case has to stay the first: Qt Test runs the slots in the order they are declared,
        // and any move made before it would add entries and enable Back.
        QCOMPARE(history().history().count(), 1);
        QVERIFY(!form().shared.backAction->isEnabled());
        QVERIFY(!form().shared.forwardAction->isEnabled());
        QVERIFY(form().shared.textMenu->actions().contains(form().shared.backAction));
        QVERIFY(form().album.photoMenu->actions().contains(form().shared.forwardAction));
    }

    // A place of another theme is reached in two moves, the theme's first photograph and then
    // the section's: a click on the photograph while they are under way opens the viewer on
    // the photograph the place ends on, whether the place is opened (a bookmark) or gone back
    // to.
    void clickWhileAPlaceOpensOpensTheViewerWhereItEnds_data()
    {
        QTest::addColumn<bool>("back");
        QTest::newRow("opened") << false;
        QTest::newRow("gone back to") << true;
    }

    void clickWhileAPlaceOpensOpensTheViewerWhereItEnds()
    {
        QFETCH(bool, back);
        MainWindow &f = form();
        test::StageAccess parts = m_run->parts();
        // Both rows begin on the same photograph, theme 1, section 1, and end on theme 0, section
        // 1. The row that goes back first opens the target and then the other place, so that one
        // step back leads to the target; the other row opens the target directly.
        const ReaderPlace section = ReaderPlace::contents(0, 1);
        if (back) {
            showPage(*f.shared.pages, Page::Contents);
            history().openPlace(section);
            history().openPlace(ReaderPlace::contents(1, 1));
        } else {
            showPage(*f.shared.pages, Page::Album);
            QVERIFY(parts.place().showPhoto(1, 1, 0, PhotoKind::Old));
        }
        QCOMPARE(parts.cursor().currentName(), QStringLiteral("01\\01\\193010S.JPG"));
        // The click waits in the queue, as a person's does while the program is busy.
        const QPointF at(5, 5);
        const QPointF global(f.album.photo->mapToGlobal(at));
        // postEvent() only queues the press and the release. Nothing runs the event loop between
        // here and the checks, so the viewer can be visible there only if the click was handled
        // inside goBack() or openPlace(), while the move was under way.
        QCoreApplication::postEvent(f.album.photo,
                                    new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                    Qt::LeftButton, Qt::LeftButton, {}));
        QCoreApplication::postEvent(f.album.photo,
                                    new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                    Qt::LeftButton, Qt::NoButton, {}));
        // A failure leaves no viewer over the next cases.
        const auto closeViewer = qScopeGuard([this] { m_run->stage().form2().close(); });
        if (back)
            QVERIFY(history().goBack());
        else
            history().openPlace(section);

        QCOMPARE(parts.cursor().currentName(), QStringLiteral("00\\01\\192100S.JPG"));
        QVERIFY(m_run->stage().form2().isVisible());
        // This catches a viewer opened too early: it would hold the first photograph of theme 0
        // while the cursor has gone on to 192100.
        QCOMPARE(parts.viewer().loadedName(), parts.cursor().currentName());
    }

    void roadThenBackAndForward_data()
    {
        QTest::addColumn<Start>("start");
        QTest::addColumn<Road>("road");
        QTest::newRow("next photograph button") << Start::Album << Road::NextPhotoButton;
        QTest::newRow("Page Down") << Start::Album << Road::PageDownKey;
        QTest::newRow("End") << Start::Album << Road::EndKey;
        QTest::newRow("next section button") << Start::Album << Road::NextSectionButton;
        QTest::newRow("a thumbnail of the strip") << Start::Contents << Road::StripThumbnail;
        QTest::newRow("the theme list") << Start::Contents << Road::ThemeList;
        QTest::newRow("the section list") << Start::Contents << Road::SectionList;
        QTest::newRow("a section's double click") << Start::Contents << Road::SectionDoubleClick;
        QTest::newRow("a page's tab") << Start::Album << Road::PageTab;
        QTest::newRow("the book list") << Start::Library << Road::BookList;
        QTest::newRow("the article list") << Start::Library << Road::ArticleList;
        QTest::newRow("the About list") << Start::About << Road::AboutList;
        QTest::newRow("the film list") << Start::Cinema << Road::FilmList;
        QTest::newRow("the album's search") << Start::Album << Road::AlbumSearch;
        QTest::newRow("the library's search") << Start::Library << Road::LibrarySearch;
        QTest::newRow("the search window") << Start::Album << Road::SearchWindow;
    }
    void roadThenBackAndForward()
    {
        QFETCH(Start, start);
        QFETCH(Road, road);
        standOn(start);
        const QString before = where();
        const int entries = history().history().count();
        follow(road);
        const QString after = where();
        // Without this check a road that leads nowhere would pass the rest, as Back and Forward
        // would compare a place with itself.
        QVERIFY2(after != before, qPrintable(after));
        // One road, one entry, however many lists and panes it moved.
        QCOMPARE(history().history().count(), entries + 1);
        QVERIFY(form().shared.backAction->isEnabled());
        QVERIFY(!form().shared.forwardAction->isEnabled());

        // Back must restore the whole string of where(), and Forward the whole string after the
        // road. The count checked at the end shows that the two steps only move along the entries
        // and record none of their own.
        pressStep(Qt::Key_Left);
        QCOMPARE(where(), before);
        QVERIFY(form().shared.forwardAction->isEnabled());
        pressStep(Qt::Key_Right);
        QCOMPARE(where(), after);
        QVERIFY(!form().shared.forwardAction->isEnabled());
        QCOMPARE(history().history().count(), entries + 1);
        QVERIFY(m_run->messages.isEmpty());
    }

    void aNewRoadClearsForward()
    {
        // With entries A, B, C the two steps back lead to A and leave B and C ahead. Going to the
        // last photograph L must turn the list into A, L.
        standOn(Start::Album);
        QTest::mouseClick(form().album.nextPhotoButton, Qt::LeftButton);
        QTest::mouseClick(form().album.nextPhotoButton, Qt::LeftButton);
        pressStep(Qt::Key_Left);
        pressStep(Qt::Key_Left);
        QVERIFY(form().shared.forwardAction->isEnabled());
        const QString back = where();
        QTest::mouseClick(form().album.lastPhotoButton, Qt::LeftButton);
        QVERIFY(!form().shared.forwardAction->isEnabled());
        // Nothing lies ahead now, so Alt+Right has to leave the reader on the last photograph. The
        // step back then leads straight to A, with no trace of B or C.
        pressStep(Qt::Key_Right);
        QCOMPARE(m_run->parts().cursor().currentIndex(), m_run->parts().cursor().photoCount() - 1);
        pressStep(Qt::Key_Left);
        QCOMPARE(where(), back);
    }

    void aSlideShowOfTenStepsIsOneEntry()
    {
        MainWindow &f = form();
        standOn(Start::Album);
        // A reference, not a copy: the later calls read the live history, while the two integers
        // keep its state before the show.
        const PlaceHistory &h = history().history();
        const int current = h.currentIndex();
        const int entries = h.count();
        f.album.slideIntervalField->setText(QStringLiteral("1"));
        f.album.slideShowOption->setChecked(true);
        QVERIFY(f.shared.slideShowTimer->isActive());
        // The ticks are the show's, driven here rather than by the clock.
        f.shared.slideShowTimer->stop();
        for (int i = 0; i < 10; ++i)
            m_run->parts().navigation().slideShowTick();
        // While the show runs the cursor moves on ten photographs and the history stands still;
        // the entry is written only when the option is unticked.
        QCOMPARE(m_run->parts().cursor().currentIndex(), 10);
        QCOMPARE(h.currentIndex(), current);
        QCOMPARE(h.count(), entries);
        f.album.slideShowOption->setChecked(false);
        QCOMPARE(h.currentIndex(), current + 1);
        // The count is taken from the current index, not from the old count, because entries may
        // lie ahead when the show begins and the new one replaces them. With index 5 current, the
        // show becomes index 6 and the list ends there with 7 entries.
        QCOMPARE(h.count(), current + 2);
        pressStep(Qt::Key_Left);
        QCOMPARE(m_run->parts().cursor().currentIndex(), 0);
        pressStep(Qt::Key_Right);
        QCOMPARE(m_run->parts().cursor().currentIndex(), 10);
    }

    // The keyboard's own Back and Forward keys and the menu items do what Alt+arrows do.
    void backAndForwardKeysAndMenuItems()
    {
        standOn(Start::Album);
        const QString before = where();
        QTest::mouseClick(form().album.nextPhotoButton, Qt::LeftButton);
        const QString after = where();
        activateMain();
        QTest::keyClick(form().focusWidget(), Qt::Key_Back);
        QCOMPARE(where(), before);
        QTest::keyClick(form().focusWidget(), Qt::Key_Forward);
        QCOMPARE(where(), after);
        // trigger() does nothing on a disabled action, so these lines also prove that each item is
        // enabled at the moment it is needed.
        form().shared.backAction->trigger();
        QCOMPARE(where(), before);
        form().shared.forwardAction->trigger();
        QCOMPARE(where(), after);
    }

    void sideButtonsOverTheMainWindow()
    {
        MainWindow &f = form();
        standOn(Start::Library);
        const QString before = where();
        f.shared.pages->setCurrentIndex(pageIndex(Page::About));
        const QString after = where();
        // A scroll area receives its mouse events on the viewport, so that is where a reader's
        // click arrives. The step must work although the pane under the mouse is a text that
        // handles clicks of its own.
        QTest::mouseClick(f.about.aboutTextPane->viewport(), Qt::BackButton);
        QCOMPARE(where(), before);
        QTest::mouseClick(f.library.articlePane->viewport(), Qt::ForwardButton);
        QCOMPARE(where(), after);
        QVERIFY(m_run->messages.isEmpty());
    }

    // In the viewer the way back runs through the photographs it showed, the viewer staying
    // open on them; a place of another page closes it.
    void sideButtonsOverTheViewer()
    {
        MainWindow &f = form();
        ViewerWindow &v = m_run->stage().form2();
        standOn(Start::Album);
        // The reader walks photographs 0 and 1 in the main window and the next one in the viewer,
        // so two steps back cross from what the viewer showed to what the main window showed. The
        // viewer must stay open on both.
        QTest::mouseClick(f.album.nextPhotoButton, Qt::LeftButton);
        const QString name = m_run->parts().cursor().currentName();
        m_run->parts().viewer().open();
        QTRY_VERIFY(v.isVisible());
        QTest::keyClick(&v, Qt::Key_PageDown);
        QVERIFY(m_run->parts().cursor().currentName() != name);
        QTest::mouseClick(&v, Qt::BackButton, {}, QPoint(10, 10));
        QCOMPARE(m_run->parts().cursor().currentName(), name);
        QVERIFY(v.isVisible());
        QTest::mouseClick(&v, Qt::BackButton, {}, QPoint(10, 10));
        QCOMPARE(m_run->parts().cursor().currentIndex(), 0);
        QVERIFY(v.isVisible());
        // Alt+Right and Alt+Left are the viewer's keys too (plain arrows still scroll).
        QVERIFY(QTest::qWaitForWindowActive(&v));
        QTest::keyClick(&v, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(m_run->parts().cursor().currentName(), name);
        QTest::keyClick(&v, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(m_run->parts().cursor().currentIndex(), 0);
        // A plain Left must not be taken for a step: the photograph stays the same and so does the
        // viewer.
        QTest::keyClick(&v, Qt::Key_Left);
        QCOMPARE(m_run->parts().cursor().currentIndex(), 0);
        QVERIFY(v.isVisible());
        // The library's article lies further back: the viewer gives way to the main window.
        QTest::mouseClick(&v, Qt::BackButton, {}, QPoint(10, 10));
        QTRY_VERIFY(!v.isVisible());
        QVERIFY(m_run->messages.isEmpty());
    }

    void thePositionReadToIsRestored()
    {
        MainWindow &f = form();
        standOn(Start::Library);
        f.library.articleList->setCurrentIndex(2);
        Q_EMIT f.library.articleList->activated(2);
        QScrollBar *bar = f.library.articlePane->verticalScrollBar();
        // The scroll range grows when the long text is laid out, which may be after activated()
        // returns. Setting a value before that would clip it to a short range.
        QTRY_VERIFY(bar->maximum() > 200);
        bar->setValue(bar->maximum() / 2);
        // Scrolling adds no step of its own here, so the position has to be noted when the reader
        // leaves for the About page. One step back must then bring the same article at the same
        // scroll value.
        const QString read = where();
        f.shared.pages->setCurrentIndex(pageIndex(Page::About));
        pressStep(Qt::Key_Left);
        QCOMPARE(where(), read);
    }
};

QTEST_MAIN(TestReaderHistory)
#include "tst_readerhistory.moc"
