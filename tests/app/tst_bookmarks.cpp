// The reader's bookmarks through the real windows: Ctrl+D on a photograph and an article, a
// note written, the list filtered by a word of the note, a bookmark opened with Enter, deleted
// with Delete and brought back with Ctrl+Z; the file kept across a restart and shared by
// another copy and an image of the same disc, with the recent places; a full system folder
// losing nothing; the search window finding a note; a bookmark to a place the disc lacks.

#include "album/albumcursor.h"
#include "album/albumplace.h"
#include "app/bookmarkcommands.h"
#include "app/readerhistory.h"
#include "library/libraryplace.h"
#include "search/bookmarkswindow.h"
#include "search/indexhost.h"
#include "search/searchwindow.h"
#include "tests/support/fulldisc.h"
#include "tests/support/stagerun.h"
#include "tools/mkdisc/discbuilder.h"
#include "tools/mkdisc/imagewriter.h"
#include "ui/mainwindow.h"
#include "ui/pages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace kraeved;

namespace {

void writeDisc(const QString &root)
{
    DiscBuilder b(root);
    b.minimalDisc();
    b.themes({QStringLiteral("Улицы и площади"), QStringLiteral("Заводская слобода")});
    b.sections(0, {QStringLiteral("Соборная площадь"), QStringLiteral("Дворянская улица")});
    b.sections(1, {QStringLiteral("Завод")});
    b.photo(0, 1, 192100, "SN", {.date = QStringLiteral("1912 г.")});
    b.photo(0, 1, 192101, "S", {.date = QStringLiteral("1914 г.")});
    b.photo(1, 0, 193000, "S");
    b.books({QStringLiteral("История города"), QStringLiteral("Люди")});
    b.articles(0, {QStringLiteral("Основание города"), QStringLiteral("Пожар")});
    b.article(0, 1, {QStringLiteral("<h>Пожар"), QStringLiteral("Пожар 1908 года.")});
    b.articles(1, {QStringLiteral("Купцы")});
    b.article(1, 0, {QStringLiteral("<h>Купцы"), QStringLiteral("Купцы города.")});
    b.infoBase();
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestBookmarks : public QObject {
    Q_OBJECT

    QTemporaryDir m_disc;
    QTemporaryDir m_copy;
    QTemporaryDir m_system;
    std::unique_ptr<test::StageRun> m_run;

    MainWindow &form() { return m_run->stage().form1(); }
    BookmarkCommands &bookmarks() { return m_run->parts().bookmarks(); }
    search::FormBookmarks &window() { return bookmarks().bookmarksWindow(); }

    void start(const QString &disc)
    {
        m_run = std::make_unique<test::StageRun>(disc, m_system.path());
        QVERIFY(m_run->start());
        form().shared.pulseTimer->stop();
        m_run->messages.clear();
    }

    // A key of the main window, the bookmarks window closed (its own keys are its own).
    void pressInMain(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        window().close();
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        QTest::keyClick(form().focusWidget() ? form().focusWidget() : &form(), key, modifiers);
    }

    QStringList rows()
    {
        QStringList out;
        for (int i = 0; i < window().bookmarkList->count(); ++i)
            out << window().bookmarkList->item(i)->text();
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        writeDisc(m_disc.path());
        start(m_disc.path());
    }
    void cleanupTestCase() { m_run.reset(); }

    void addNoteFilterOpenDeleteAndUndo()
    {
        MainWindow &f = form();
        test::StageAccess parts = m_run->parts();
        QVERIFY(parts.place().showPhoto(0, 1, 0, PhotoKind::New));
        showPage(*f.shared.pages, Page::Album);
        pressInMain(Qt::Key_D, Qt::ControlModifier);
        QTRY_VERIFY(window().isVisible());
        QCOMPARE(bookmarks().store().bookmarks.size(), 1);
        QCOMPARE(window().bookmarkList->currentRow(), 0);
        QCOMPARE(window().titleField->text(), QStringLiteral("Дворянская улица, 1912 г. (сейчас)"));
        QTRY_COMPARE(QApplication::focusWidget(), window().noteField);
        window().noteField->setText(QStringLiteral("дом прадеда"));
        QTest::keyClick(window().noteField, Qt::Key_Return);
        QVERIFY(readAll(bookmarks().filePath()).contains("дом прадеда"));
        QVERIFY(!window().bookmarkList->item(0)->icon().isNull());

        QVERIFY(parts.libraryPlace().selectBook(0));
        QCOMPARE(parts.libraryPlace().selectArticle(1), 1);
        showPage(*f.shared.pages, Page::Library);
        pressInMain(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(bookmarks().store().bookmarks.size(), 2);
        QCOMPARE(window().titleField->text(), QStringLiteral("История города — Пожар"));
        // The same place again is the same bookmark.
        pressInMain(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(bookmarks().store().bookmarks.size(), 2);

        // Newest first; a word of the note in another form finds the photograph.
        pressInMain(Qt::Key_B, Qt::ControlModifier);
        QTRY_COMPARE(QApplication::focusWidget(), window().filterField);
        QCOMPARE(rows().size(), 2);
        QCOMPARE(rows()[0], QStringLiteral("История города — Пожар"));
        window().filterField->setText(QStringLiteral("прадед"));
        QCOMPARE(rows(), QStringList{QStringLiteral("Дворянская улица, 1912 г. (сейчас)")});
        // A screen reader hears the title, the note and the date.
        QCOMPARE(window().bookmarkList->item(0)->data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Дворянская улица, 1912 г. (сейчас). дом прадеда. ") +
                     fileDateText(bookmarks().store().bookmarks[0].added));
        QTest::keyClick(window().filterField, Qt::Key_Return);
        QVERIFY(isPageInFront(*f.shared.pages, Page::Album));
        QCOMPARE(parts.cursor().currentName(), QStringLiteral("00\\01\\192100N.JPG"));

        // Deleted, and back.
        window().filterField->clear();
        window().bookmarkList->setCurrentRow(1);
        QTest::keyClick(window().bookmarkList, Qt::Key_Delete);
        QCOMPARE(rows().size(), 1);
        QVERIFY(!readAll(bookmarks().filePath()).contains("дом прадеда"));
        QVERIFY(window().undoButton->isEnabled());
        QTest::keyClick(window().bookmarkList, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rows().size(), 2);
        QVERIFY(readAll(bookmarks().filePath()).contains("дом прадеда"));
        QCOMPARE(window().noteField->text(), QStringLiteral("дом прадеда"));
        QVERIFY(m_run->messages.isEmpty());
        window().close();
    }

    // Another copy of the same disc (the same information base, other file times) finds the
    // bookmarks, and the places visited before the restart are the recent ones.
    void keptAcrossARestartAndAnotherCopyOfTheDisc()
    {
        const QString path = bookmarks().filePath();
        m_run->close();
        m_run.reset();
        writeDisc(m_copy.path());
        start(m_copy.path());
        QCOMPARE(bookmarks().filePath(), path);
        QCOMPARE(bookmarks().store().bookmarks.size(), 2);
        QCOMPARE(bookmarks().store().bookmarks[0].note, QStringLiteral("дом прадеда"));
        QVERIFY(!bookmarks().store().recent.isEmpty());
        QCOMPARE(bookmarks().store().recent[0].title,
                 QStringLiteral("Дворянская улица, 1912 г. (сейчас)"));
        window().open();
        window().bookmarkTabs->setCurrentIndex(1);
        QVERIFY(window().recentList->count() > 0);
        QTest::keyClick(window().recentList, Qt::Key_Down);
        window().recentList->setCurrentRow(0);
        QTest::keyClick(window().recentList, Qt::Key_Return);
        QCOMPARE(m_run->parts().cursor().currentName(), QStringLiteral("00\\01\\192100N.JPG"));
        window().close();
    }

    // An image of the disc has the same information base: the same file.
    void anImageOfTheSameDiscSharesThem()
    {
        if (!mkdisc::canWriteImage(mkdisc::IsoFlavour::Joliet))
            QSKIP("xorriso is not installed");
        const QString path = bookmarks().filePath();
        const int kept = int(bookmarks().store().bookmarks.size());
        m_run->close();
        m_run.reset();
        QTemporaryDir images;
        const QString image = images.filePath(QStringLiteral("kraeved.iso"));
        mkdisc::writeIsoImage(m_disc.path(), image, mkdisc::IsoFlavour::Joliet);
        start(image);
        QCOMPARE(bookmarks().filePath(), path);
        QCOMPARE(bookmarks().store().bookmarks.size(), kept);
        m_run->close();
        m_run.reset();
        start(m_copy.path());
    }

    void aFullSystemFolderLosesNothing()
    {
        // The file-size limit holds for the whole process: the search index's threads must have
        // written their parts before it is set, or the index fails instead of the bookmarks.
        QTRY_VERIFY_WITH_TIMEOUT(m_run->parts().searchIndex().isReady(), 60000);
        const QString path = bookmarks().filePath();
        const QByteArray before = readAll(path);
        QVERIFY(m_run->parts().libraryPlace().selectBook(1));
        showPage(*form().shared.pages, Page::Library);
        {
            FullDisc full;
            if (!full.active())
                QSKIP("the file-size limit cannot be set here");
            pressInMain(Qt::Key_D, Qt::ControlModifier);
        }
        QCOMPARE(m_run->messageTitles(), QStringList{QStringLiteral("Закладки не сохранены:")});
        QCOMPARE(readAll(path), before);
        QCOMPARE(bookmarks().store().bookmarks.size(), 3);
        // The next change writes everything.
        window().noteField->setText(QStringLiteral("купцы Серебряковы"));
        QTest::keyClick(window().noteField, Qt::Key_Return);
        const QByteArray after = readAll(path);
        QVERIFY(after.contains("Люди — Купцы"));
        QVERIFY(after.contains("купцы Серебряковы"));
        QVERIFY(after.contains("дом прадеда"));
        m_run->messages.clear();
        window().close();
    }

    // The reader's notes are found by the whole-encyclopedia search, a group above the disc's.
    void theSearchWindowFindsTheNotes()
    {
        search::FormSearchAll &w = m_run->parts().searchWindow();
        QTRY_VERIFY_WITH_TIMEOUT(m_run->parts().searchIndex().isReady(), 60000);
        w.open();
        w.queryField->setText(QStringLiteral("прадед"));
        w.runSearch();
        QVERIFY(w.model().rowCount() >= 1);
        QCOMPARE(w.model().index(0).data().toString(),
                 QStringLiteral("Дворянская улица, 1912 г. (сейчас)"));
        QVERIFY2(w.statusLabel->text().contains(QStringLiteral("в ваших закладках: 1")),
                 qPrintable(w.statusLabel->text()));
        // A word of the disc's texts: the disc's rows, and the bookmark titled with it first.
        w.queryField->setText(QStringLiteral("пожар"));
        w.runSearch();
        QCOMPARE(w.model().notes().size(), 1);
        QVERIFY(w.model().rowCount() > 1);
        QCOMPARE(w.model().index(0).data().toString(), QStringLiteral("История города — Пожар"));
        QVERIFY(w.model().hitAt(1));
        w.queryField->setText(QStringLiteral("прадеда"));
        w.runSearch();
        showPage(*form().shared.pages, Page::Contents);
        w.openRow(0);
        QVERIFY(isPageInFront(*form().shared.pages, Page::Album));
        QCOMPARE(m_run->parts().cursor().currentName(), QStringLiteral("00\\01\\192100N.JPG"));
        w.close();
        QVERIFY(m_run->messages.isEmpty());
    }

    // A bookmark, and a step back through the reader's history, to a variant whose file has
    // gone since (an odd copy of the disc, a file turned into a folder), opened while the album
    // stands on another photograph of the same section: the place's old photograph is shown,
    // and the cursor stands where it shows.
    void aPlaceWhoseVariantHasGoneSince()
    {
        test::StageAccess parts = m_run->parts();
        AlbumCursor &cursor = parts.cursor();
        showPage(*form().shared.pages, Page::Album);
        QVERIFY(parts.place().showPhoto(0, 1, 0, PhotoKind::New));
        QVERIFY(parts.place().showPhoto(0, 1, 1, PhotoKind::Old));
        const QString file =
            QDir(parts.disc().root()).filePath(QStringLiteral("00/01/192100N.JPG"));
        const QByteArray bytes = readAll(file);
        QVERIFY(!bytes.isEmpty());
        const auto restore = qScopeGuard([&] {
            QDir(file).removeRecursively();
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        });
        QVERIFY(QFile::remove(file) && QDir().mkpath(file));

        QVERIFY(parts.readerHistory().goBack());
        QCOMPARE(cursor.currentIndex(), 0);
        QCOMPARE(cursor.currentName(), QStringLiteral("00\\01\\192100S.JPG"));
        QVERIFY(form().album.oldVariantButton->isChecked());
        QVERIFY(!form().album.photo->isHidden());

        QVERIFY(parts.place().showPhoto(0, 1, 1, PhotoKind::Old));
        BookmarkStore &store = bookmarks().store();
        store.bookmarks.append({ReaderPlace::photograph(0, 1, 0, PhotoKind::New),
                                QStringLiteral("Дворянская улица, 1912 г. (сейчас)"),
                                {},
                                QDateTime::currentDateTime(),
                                {}});
        window().open(int(store.bookmarks.size()) - 1);
        window().openButton->click();
        QCOMPARE(cursor.currentIndex(), 0);
        QCOMPARE(cursor.currentName(), QStringLiteral("00\\01\\192100S.JPG"));
        QVERIFY(form().album.oldVariantButton->isChecked());
        QVERIFY(!form().album.photo->isHidden());
        QCOMPARE(m_run->messages.size(), 1);
        QVERIFY2(m_run->messages[0].text.contains(QStringLiteral("нового фото места 1")),
                 qPrintable(m_run->messages[0].text));
        m_run->messages.clear();
        window().close();
    }

    // A recent place the disc lacks, opened from the list: the place opened joins the recent
    // places at their top, and the message still names the entry chosen, not the one that
    // moved into its row.
    void aRecentPlaceTheDiscLacksIsToldByItsOwnTitle()
    {
        BookmarkStore &store = bookmarks().store();
        const QDateTime now = QDateTime::currentDateTime();
        store.recent.prepend({ReaderPlace::photograph(0, 7, 3, PhotoKind::Old),
                              QStringLiteral("Вокзал, 1930 г."),
                              {},
                              now,
                              {}});
        store.recent.prepend(
            {ReaderPlace::libraryArticle(1, 0), QStringLiteral("Люди — Купцы"), {}, now, {}});
        window().open();
        window().recentList->setCurrentRow(1);
        QCOMPARE(window().recentList->currentItem()->text().contains(QStringLiteral("Вокзал")),
                 true);
        QTest::keyClick(window().recentList, Qt::Key_Return);
        QCOMPARE(m_run->messages.size(), 1);
        QVERIFY2(m_run->messages[0].text.contains(QStringLiteral("«Вокзал, 1930 г.»")),
                 qPrintable(m_run->messages[0].text));
        m_run->messages.clear();
        window().close();
    }

    // A bookmark of another edition: the section is not on this disc.
    void aBookmarkToAPlaceTheDiscLacks()
    {
        BookmarkStore &store = bookmarks().store();
        store.bookmarks.append({ReaderPlace::photograph(0, 7, 3, PhotoKind::Old),
                                QStringLiteral("Вокзал, 1930 г."),
                                {},
                                QDateTime::currentDateTime(),
                                {}});
        window().open(int(store.bookmarks.size()) - 1);
        window().openButton->click();
        QCOMPARE(m_run->messages.size(), 1);
        QVERIFY2(m_run->messages[0].text.contains(QStringLiteral("раздела 8 темы 1")),
                 qPrintable(m_run->messages[0].text));
        QVERIFY(m_run->messages[0].text.contains(QStringLiteral("«Вокзал, 1930 г.»")));
        QVERIFY(isPageInFront(*form().shared.pages, Page::Album));
        QCOMPARE(m_run->parts().place().theme(), 0);
        QCOMPARE(m_run->parts().place().section(), 0);
        QCOMPARE(m_run->parts().cursor().currentName(), QStringLiteral("00\\00\\192005S.JPG"));
        m_run->messages.clear();
        window().close();
    }
};

QTEST_MAIN(TestBookmarks)
#include "tst_bookmarks.moc"
