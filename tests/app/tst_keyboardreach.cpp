// Every function of the main window's pages is within the keyboard's reach: the Tab key walks
// each page through the controls a user clicks (the photograph, the variant buttons, the
// thumbnails, the links), and Enter, Space, the Menu key or Shift+F10 on them does what the
// mouse does.

#include "album/albumcursor.h"
#include "platform/widgets/opener.h"
#include "tests/album/albumfixture.h"
#include "ui/formwidgets.h"
#include "ui/uitexts.h"
#include "ui/viewerwindow.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include <memory>

using namespace kraeved;
using kraeved::test::AlbumRun;

namespace {

// The object names of the controls the Tab key stops at on the page in front, from the page's
// first stop once round (at most `limit` presses).
QStringList tabWalk(MainWindow &f, int limit = 200)
{
    // The keys go to the active window (a viewer closed just now leaves none).
    f.activateWindow();
    if (!QTest::qWaitForWindowActive(&f))
        return {};
    QWidget *sheet = f.shared.pages->currentWidget();
    QWidget *first = sheet->nextInFocusChain();
    while (first != sheet && !(first->focusPolicy() & Qt::TabFocus && first->isVisible() &&
                               first->isEnabled() && sheet->isAncestorOf(first)))
        first = first->nextInFocusChain();
    first->setFocus(Qt::TabFocusReason);
    QStringList names;
    for (int i = 0; i < limit; ++i) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            break;
        if (sheet->isAncestorOf(focus)) {
            if (!names.isEmpty() && focus->objectName() == names.first())
                break;
            names.append(focus->objectName());
        }
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return names;
}

// Tabs on the page in front until `target` has the focus.
bool tabTo(MainWindow &f, QWidget *target)
{
    tabWalk(f, 0);
    for (int i = 0; i < 200 && QApplication::focusWidget() != target; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

} // namespace

class TestKeyboardReach : public QObject {
    Q_OBJECT

    // One program for all cases, the preview on: each case brings up the page it walks.
    std::unique_ptr<AlbumRun> m_run;

    MainWindow &form() const { return m_run->form(); }

    // The album page on the first photograph of the first section (192005: old, new, plan).
    void openAlbum() const
    {
        m_run->openSection(0, 0);
        m_run->show(0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_run = std::make_unique<AlbumRun>(QMap<int, QString>{{25, QStringLiteral("1")}});
        form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
    }

    void cleanupTestCase() { m_run.reset(); }

    void init() { setOpenResponder({}); }
    void cleanup() { setOpenResponder({}); }

    void tabReachesEveryControl_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("reached");
        QTest::newRow("contents: lists, thumbnails, strip buttons")
            << int(Page::Contents)
            << QStringList{"ComboBox1", "ListBox1", "Image3", "Image7", "SpeedButton4"};
        QTest::newRow("album: photograph, variants, navigation")
            << int(Page::Album)
            << QStringList{"Image1",       "RichEdit4",    "BitBtn2",   "BitBtn4", "SpeedButton1",
                           "SpeedButton2", "SpeedButton3", "CheckBox9", "BitBtn12"};
        QTest::newRow("settings: options and both links")
            << int(Page::Settings)
            << QStringList{"CheckBox4", "CheckBox2", "CheckBox8", "Label30", "Label11"};
    }

    void tabReachesEveryControl()
    {
        QFETCH(int, page);
        QFETCH(QStringList, reached);
        MainWindow &f = form();
        openAlbum();
        showPage(*f.shared.pages, Page(page));
        const QStringList walk = tabWalk(f);
        for (const QString &name : std::as_const(reached))
            QVERIFY2(walk.contains(name),
                     qPrintable(name + QStringLiteral(" not in ") + walk.join(u' ')));
    }

    // The section list shows that it has the focus: its current row, selected, is drawn
    // otherwise than without the focus.
    void sectionListShowsItsFocus()
    {
        MainWindow &f = form();
        openAlbum();
        showPage(*f.shared.pages, Page::Contents);
        QListWidget *list = f.contents.sectionList;
        QVERIFY(list->currentRow() >= 0);
        f.contents.themeList->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!list->hasFocus());
        const QRect row = list->visualItemRect(list->currentItem());
        const QImage unfocused = list->viewport()->grab(row).toImage();
        QVERIFY(tabTo(f, list));
        const QImage focused = list->viewport()->grab(row).toImage();
        // The focus is seen on the row's edge in the selection's text colour, which stands out
        // from the selection (a frame a shade darker than the selection does not).
        const QColor mark = list->palette().color(QPalette::HighlightedText);
        const auto marksOnTheEdge = [&mark](const QImage &image) {
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const bool edge =
                        x < 2 || y < 2 || x >= image.width() - 2 || y >= image.height() - 2;
                    const QColor c = image.pixelColor(x, y);
                    if (edge && std::abs(c.red() - mark.red()) +
                                        std::abs(c.green() - mark.green()) +
                                        std::abs(c.blue() - mark.blue()) <
                                    90)
                        ++count;
                }
            return count;
        };
        QVERIFY2(marksOnTheEdge(focused) > row.width() / 2,
                 qPrintable(QString::number(marksOnTheEdge(focused))));
        QVERIFY(marksOnTheEdge(unfocused) < row.width() / 8);
    }

    // Enter or Space on the focused photograph opens the viewer.
    void photographOpensTheViewer_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Enter") << Qt::Key_Return;
        QTest::newRow("Space") << Qt::Key_Space;
    }

    void photographOpensTheViewer()
    {
        QFETCH(Qt::Key, key);
        MainWindow &f = form();
        openAlbum();
        QVERIFY(tabTo(f, f.album.photo));
        QTest::keyClick(f.album.photo, key);
        QTRY_VERIFY(m_run->stage().form2().isVisible());
        m_run->stage().form2().close();
        QTRY_VERIFY(!m_run->stage().form2().isVisible());
    }

    // The Menu key and Shift+F10 open the photograph's menu beside it, the comparison in it.
    void photographMenuByKeyboard_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Menu") << Qt::Key_Menu << Qt::KeyboardModifiers();
        QTest::newRow("Shift+F10") << Qt::Key_F10 << Qt::KeyboardModifiers(Qt::ShiftModifier);
    }

    void photographMenuByKeyboard()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        MainWindow &f = form();
        openAlbum();
        QVERIFY(tabTo(f, f.album.photo));
        QTest::keyClick(f.album.photo, key, modifiers);
        QTRY_VERIFY(f.album.photoMenu->isVisible());
        QVERIFY(f.album.photoMenu->actions().contains(f.album.compareAction));
        const QRect photo(f.album.photo->mapToGlobal(QPoint(0, 0)), f.album.photo->size());
        QVERIFY(photo.contains(f.album.photoMenu->pos()));
        f.album.photoMenu->hide();
    }

    // The Menu key and Shift+F10 open the context menu of the focused control: the text menu
    // of the description, the section list's menu.
    void contextMenusByKeyboard_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        const Qt::KeyboardModifiers shift(Qt::ShiftModifier);
        QTest::newRow("description, Menu") << "RichEdit4" << int(Page::Album) << "PopupMenu2"
                                           << Qt::Key_Menu << Qt::KeyboardModifiers();
        QTest::newRow("description, Shift+F10")
            << "RichEdit4" << int(Page::Album) << "PopupMenu2" << Qt::Key_F10 << shift;
        QTest::newRow("section list, Menu") << "ListBox1" << int(Page::Contents) << "PopupMenu1"
                                            << Qt::Key_Menu << Qt::KeyboardModifiers();
        QTest::newRow("section list, Shift+F10")
            << "ListBox1" << int(Page::Contents) << "PopupMenu1" << Qt::Key_F10 << shift;
    }

    void contextMenusByKeyboard()
    {
        QFETCH(QString, control);
        QFETCH(int, page);
        QFETCH(QString, menu);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        MainWindow &f = form();
        openAlbum();
        showPage(*f.shared.pages, Page(page));
        auto *widget = f.findChild<QWidget *>(control);
        auto *popup = f.findChild<QMenu *>(menu);
        QVERIFY(widget && popup);
        QVERIFY(tabTo(f, widget));
        QTest::keyClick(widget, key, modifiers);
        QTRY_VERIFY(popup->isVisible());
        // The menu opens at the control; a menu too tall for the room below it is moved up
        // by Qt, so only its meeting the control is asked.
        const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        QVERIFY(popup->geometry().intersects(area));
        popup->hide();
    }

    // Space on a variant button reached by Tab shows that variant.
    void variantButtonsByTab()
    {
        MainWindow &f = form();
        openAlbum();
        QVERIFY(tabTo(f, f.album.planVariantButton));
        QTest::keyClick(f.album.planVariantButton, Qt::Key_Space);
        QTRY_COMPARE(m_run->cursor().currentKind(), PhotoKind::Plan);
        QVERIFY(tabTo(f, f.album.newVariantButton));
        QTest::keyClick(f.album.newVariantButton, Qt::Key_Space);
        QTRY_COMPARE(m_run->cursor().currentKind(), PhotoKind::New);
        QVERIFY(tabTo(f, f.album.oldVariantButton));
        QTest::keyClick(f.album.oldVariantButton, Qt::Key_Space);
        QTRY_COMPARE(m_run->cursor().currentKind(), PhotoKind::Old);
    }

    // Enter on a thumbnail reached by Tab opens its photograph on the album page.
    void thumbnailByKeyboard()
    {
        MainWindow &f = form();
        openAlbum();
        showPage(*f.shared.pages, Page::Contents);
        QTRY_VERIFY(f.contents.thumbnail5->isVisible());
        QVERIFY(tabTo(f, f.contents.thumbnail5));
        QTest::keyClick(f.contents.thumbnail5, Qt::Key_Return);
        QTRY_COMPARE(Page(f.shared.pages->currentIndex()), Page::Album);
        QCOMPARE(m_run->cursor().currentIndex(), 4);
    }

    // Enter or Space on a focused link opens it.
    void linksByKeyboard_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<bool>("web");
        QTest::newRow("site, Enter") << "Label30" << Qt::Key_Return << true;
        QTest::newRow("mail, Space") << "Label11" << Qt::Key_Space << false;
    }

    void linksByKeyboard()
    {
        QFETCH(QString, link);
        QFETCH(Qt::Key, key);
        QFETCH(bool, web);
        MainWindow &f = form();
        QList<OpenRequest> requests;
        setOpenResponder([&requests](const OpenRequest &request) {
            requests.append(request);
            return true;
        });
        showPage(*f.shared.pages, Page::Settings);
        auto *label = f.findChild<QWidget *>(link);
        QVERIFY(label);
        QVERIFY(tabTo(f, label));
        QVERIFY(label->autoFillBackground()); // the focus shows
        QTest::keyClick(label, key);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].kind, web ? OpenKind::WebLink : OpenKind::Mail);
    }
};

QTEST_MAIN(TestKeyboardReach)
#include "tst_keyboardreach.moc"
