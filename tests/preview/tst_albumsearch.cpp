// The album description search: the walk through a section, a theme and the album, its hits,
// misses and stop, and the dialog's scope rules, on a small album written by DiscBuilder.

#include "album/albumcursor.h"
#include "album/albumplace.h"
#include "album/navigation.h"
#include "album/picturegate.h"
#include "preview/albumsearch.h"
#include "tests/support/stagerun.h"
#include "tools/mkdisc/discbuilder.h"
#include "ui/albumfinddialog.h"
#include "ui/mainwindow.h"
#include "ui/pages.h"

#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kraeved;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Theme 0 "Улицы": section 0 "Центр" (192001 … 192004, the last without a description),
// section 1 "Окраины" (192101, 192102), section 2 "Слобода" (192201); theme 1 "Храмы":
// section 0 (192301). Section 1 of theme 1 "Длинный": 40 photographs for the stop.
void writeDisc(const QString &root)
{
    DiscBuilder b(root);
    b.minimalDisc();
    b.remove(u"00\\00\\192005S.JPG");
    b.remove(u"00\\00\\192005S.RTF");
    // The preview and the description flash off.
    b.defaultSettings({{25, QStringLiteral("0")}, {37, QStringLiteral("0")}});
    b.themes({u("Улицы"), u("Храмы")});
    b.sections(0, {u("Центр"), u("Окраины"), u("Слобода")});
    b.sections(1, {u("Соборы"), u("Длинный")});
    const QSize small(120, 80);
    const auto photo = [&](int theme, int section, int number, const char *text, const char *date) {
        b.photo(theme, section, number, "S",
                {.size = small, .description = u(text), .date = u(date)});
    };
    photo(0, 0, 192001, "Пристань у реки", "1905 год");
    photo(0, 0, 192002, "Торговые ряды", "1911, Датировка по вывеске");
    photo(0, 0, 192003, "Собор Успения.\nСобор виден с реки.", "1912 год");
    b.photo(0, 0, 192004, "S", {.size = small});
    photo(0, 1, 192101, "Мельница", "1920 год");
    photo(0, 1, 192102, "Мост через овраг", "1921 год");
    photo(0, 2, 192201, "Водокачка", "1930 год");
    photo(1, 0, 192301, "Часовня", "1899 год");
    for (int i = 0; i < 40; ++i)
        photo(1, 1, 193000 + i, "Изба", "1950 год");
    b.infoBase();
}

} // namespace

class TestAlbumSearch : public QObject {
    Q_OBJECT

    QTemporaryDir m_disc;
    std::unique_ptr<test::StageRun> m_run;

    MainWindow &form() const { return m_run->stage().form1(); }
    AlbumFindDialog &dialog() const { return m_run->stage().form5(); }
    AlbumCursor &cursor() const { return m_run->parts().cursor(); }
    AlbumSearch &search() const { return m_run->parts().albumSearch(); }

    // The album page on photograph `index` of a section, the dialog closed and reset.
    void openAt(int theme, int section, int index)
    {
        MainWindow &f = form();
        AlbumPlace &place = m_run->parts().place();
        QVERIFY(place.selectTheme(theme));
        QVERIFY(place.selectSection(section));
        showPage(*f.shared.pages, Page::Album);
        QCOMPARE(cursor().moveTo(index, PhotoKind::Old), 1);
        m_run->messages.clear();
    }

    // Opens the dialog as the search button does and asks for `pattern`.
    void find(const QString &pattern, QRadioButton *scope = nullptr, bool matchCase = false,
              bool up = false)
    {
        AlbumFindDialog &d = dialog();
        form().album.descriptionSearchButton->click();
        QVERIFY(d.isVisible());
        d.patternField->setText(pattern);
        (scope ? scope : d.currentScopeOption)->setChecked(true);
        (up ? d.upOption : d.downOption)->setChecked(true);
        d.matchCaseOption->setChecked(matchCase);
        d.findNextButton->click();
    }

    QString selected() const { return form().album.descriptionPane->textCursor().selectedText(); }

private Q_SLOTS:
    void initTestCase()
    {
        writeDisc(m_disc.path());
        m_run = std::make_unique<test::StageRun>(m_disc.path());
        QVERIFY(m_run->start());
        QVERIFY(m_run->loaded);
        form().shared.pulseTimer->stop();
    }

    void cleanupTestCase() { m_run.reset(); }

    void cleanup() { dialog().hide(); }

    void hitTwoPlacesOnThenFindAgainInTheSameDescription()
    {
        openAt(0, 0, 0);
        MainWindow &f = form();
        f.album.photo->clear();
        find(u("Собор"));
        QCOMPARE(cursor().currentIndex(), 2);
        QCOMPARE(selected(), u("Собор"));
        QCOMPARE(f.album.descriptionPane->textCursor().selectionStart(), 0);
        QVERIFY(!dialog().isVisible());
        QVERIFY(m_run->messages.isEmpty());
        // The picture of the photograph found is loaded at the end of the walk.
        QVERIFY(f.album.photo->hasPicture());
        QCOMPARE(f.album.statusBar->panelText(7), u("00\\00\\192003S.JPG"));
        QVERIFY(m_run->parts().pictureGate().isOpen());

        // Find-next goes on right after the selected match, in the same description.
        search().findNextCommand();
        QCOMPARE(cursor().currentIndex(), 2);
        QCOMPARE(selected(), u("Собор"));
        QVERIFY(f.album.descriptionPane->textCursor().selectionStart() > 0);
        QVERIFY(!dialog().isVisible());
    }

    void letterCase_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("found");
        QTest::newRow("lower case found without the option") << u("собор") << false << true;
        QTest::newRow("upper case found without the option") << u("СОБОР УСПЕНИЯ") << false << true;
        QTest::newRow("lower case missed with the option") << u("собор") << true << false;
        QTest::newRow("exact case found with the option") << u("Собор") << true << true;
    }

    void letterCase()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, matchCase);
        QFETCH(bool, found);
        openAt(0, 0, 0);
        find(pattern, nullptr, matchCase);
        QCOMPARE(cursor().currentIndex(), found ? 2 : 3);
        QCOMPARE(m_run->messages.size(), found ? 0 : 1);
    }

    void misses_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("not on the disc") << u("Трамвай");
        QTest::newRow("only in a date line") << u("Датировка");
        QTest::newRow("only the placeholder of a missing description") << u("Описание");
    }

    void misses()
    {
        // Section scope, down: the album ends on the section's last photograph, its picture
        // shown, with the section's message; the dialog stays open.
        QFETCH(QString, pattern);
        openAt(0, 0, 0);
        MainWindow &f = form();
        f.album.photo->clear();
        find(pattern);
        QCOMPARE(cursor().currentIndex(), 3);
        QCOMPARE(m_run->messages.size(), 1);
        QCOMPARE(m_run->messages.at(0).text,
                 u("Текст \"") + pattern + u("\" в текущем разделе не найден"));
        QVERIFY(dialog().isVisible());
        QVERIFY(f.album.photo->hasPicture());
        QCOMPARE(f.album.statusBar->panelText(7), u("00\\00\\192004S.JPG"));
    }

    void upwardWalkInTheSection()
    {
        openAt(0, 0, 3);
        find(u("Пристань"), nullptr, false, true);
        QCOMPARE(cursor().currentIndex(), 0);
        QCOMPARE(selected(), u("Пристань"));
    }

    void walksBeyondTheSection_data()
    {
        QTest::addColumn<int>("scope"); // 4 theme, 3 album
        QTest::addColumn<int>("fromSection");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("theme");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("message");
        QTest::newRow("theme: two sections on") << 4 << 0 << u("Водокачка") << 0 << 2 << 0 << "";
        QTest::newRow("theme: an earlier section is not searched")
            << 4 << 1 << u("Пристань") << 0 << 2 << 0 << u("в данной теме не найден");
        QTest::newRow("album: the next theme") << 3 << 1 << u("Часовня") << 1 << 0 << 0 << "";
        QTest::newRow("album: a miss ends on the last photograph of the album")
            << 3 << 2 << u("Трамвай") << 1 << 1 << 39 << u("в фотоальбоме не найден");
    }

    void walksBeyondTheSection()
    {
        QFETCH(int, scope);
        QFETCH(int, fromSection);
        QFETCH(QString, pattern);
        QFETCH(int, theme);
        QFETCH(int, section);
        QFETCH(int, index);
        QFETCH(QString, message);
        openAt(0, fromSection, 0);
        AlbumFindDialog &d = dialog();
        find(pattern, scope == 4 ? d.groupScopeOption : d.everywhereOption);
        MainWindow &f = form();
        QCOMPARE(f.contents.themeList->currentIndex(), theme);
        QCOMPARE(f.contents.sectionList->currentRow(), section);
        QCOMPARE(cursor().currentIndex(), index);
        if (message.isEmpty()) {
            QVERIFY(m_run->messages.isEmpty());
            QCOMPARE(selected(), pattern);
        } else {
            QCOMPARE(m_run->messages.size(), 1);
            QCOMPARE(m_run->messages.at(0).text, u("Текст \"") + pattern + u("\" ") + message);
        }
        // The contents page follows the section the walk reached.
        QVERIFY(f.contents.sectionPicture->isVisibleTo(f.contents.sectionPicture->parentWidget()));
        QVERIFY(f.album.photo->hasPicture());
        d.currentScopeOption->setChecked(true);
    }

    void scopeChangeRules()
    {
        AlbumFindDialog &d = dialog();
        d.currentScopeOption->setChecked(true);
        d.upOption->setChecked(true);
        QVERIFY(d.upOption->isEnabled());
        d.groupScopeOption->setChecked(true);
        QVERIFY(!d.upOption->isEnabled());
        QVERIFY(d.downOption->isChecked());
        d.everywhereOption->setChecked(true);
        QVERIFY(!d.upOption->isEnabled());
        QVERIFY(d.downOption->isChecked());
        d.currentScopeOption->setChecked(true);
        QVERIFY(d.upOption->isEnabled());
        QVERIFY(d.downOption->isChecked());
    }

    void keysOfTheDialogAndTheMainWindow()
    {
        openAt(0, 0, 0);
        MainWindow &f = form();
        AlbumFindDialog &d = dialog();
        // F3 opens the dialog; Enter in the pattern searches.
        f.activateWindow();
        f.album.nextPhotoButton->setFocus();
        QTest::keyClick(f.album.nextPhotoButton, Qt::Key_F3);
        QVERIFY(d.isVisible());
        QCOMPARE(d.windowModality(), Qt::ApplicationModal);
        d.patternField->setText(u("ряды"));
        d.currentScopeOption->setChecked(true);
        d.downOption->setChecked(true);
        QTest::keyClick(d.patternField, Qt::Key_Return);
        QCOMPARE(cursor().currentIndex(), 1);
        QVERIFY(!d.isVisible());
        // F4 shows the dialog without modality and goes on with its pattern: a miss now.
        f.album.nextPhotoButton->setFocus();
        QTest::keyClick(f.album.nextPhotoButton, Qt::Key_F4);
        QVERIFY(d.isVisible());
        QCOMPARE(d.windowModality(), Qt::NonModal);
        QCOMPARE(m_run->messages.size(), 1);
        // Esc closes it.
        QTest::keyClick(d.patternField, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
    }

    void cancelStopsTheWalk()
    {
        // "Отмена" clicked while the walk is under way (the click waits in the event queue
        // until the walk's first step lets it run): the walk ends where it stood, without a
        // message, the picture of that photograph loaded.
        openAt(1, 1, 0);
        AlbumFindDialog &d = dialog();
        QTimer::singleShot(0, d.cancelButton, &QPushButton::click);
        form().album.photo->clear();
        find(u("Трамвай"));
        QVERIFY(cursor().currentIndex() < 39);
        QVERIFY(m_run->messages.isEmpty());
        QVERIFY(!d.isVisible());
        QVERIFY(form().album.photo->hasPicture());
        QVERIFY(!search().isWalking());
    }

    void onlyTheMatchIsShown()
    {
        // The photographs passed are searched off screen: the album moves once, to the match,
        // across sections and themes.
        openAt(0, 0, 0);
        QList<int> shown;
        const auto conn =
            connect(&cursor(), &AlbumCursor::photoShown, this, [&](int index) { shown << index; });
        find(u("Изба"), dialog().everywhereOption);
        disconnect(conn);
        QCOMPARE(form().contents.themeList->currentIndex(), 1);
        QCOMPARE(form().contents.sectionList->currentRow(), 1);
        QCOMPARE(cursor().currentIndex(), 0);
        QCOMPARE(selected(), u("Изба"));
        // The theme and section loads show their first photograph, which is the match here.
        QVERIFY(shown.size() <= 2);
    }
};

QTEST_MAIN(TestAlbumSearch)
#include "tst_albumsearch.moc"
