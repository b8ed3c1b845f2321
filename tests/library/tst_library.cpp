// The library page (book and article lists with their icons, the reading pane, the event sound,
// the statistics) and the About page, on the running program.

#include "tests/library/libraryfixture.h"

#include "media/soundservice.h"

#include <QSignalSpy>

using namespace kraeved;
using kraeved::test::LibraryRun;
using kraeved::test::paneText;

namespace {

// The icons of a list as image-list positions (-1: none).
QList<int> iconsOf(const QComboBox *list)
{
    const QList<QIcon> images = ImageList1();
    QList<int> icons;
    for (int i = 0; i < list->count(); ++i) {
        const QIcon icon = list->itemIcon(i);
        int found = -1;
        for (int k = 0; k < images.size() && !icon.isNull(); ++k)
            if (images.at(k).cacheKey() == icon.cacheKey())
                found = k;
        icons.append(icon.isNull() ? -1 : found == -1 ? -2 : found);
    }
    return icons;
}

QStringList itemsOf(const QComboBox *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->itemText(i));
    return items;
}

} // namespace

class TestLibrary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsAfterStart()
    {
        LibraryRun r;
        TForm1 &f = r.form();
        QCOMPARE(f.ComboBoxEx1->count(), test::BookCount);
        QCOMPARE(f.GroupBox6->title(), QStringLiteral(" Выберите книгу (всего 13 книг): "));
        QList<int> bookIcons(test::BookCount, -1);
        bookIcons[0] = 1;
        bookIcons[1] = 2;
        bookIcons[2] = 5;
        bookIcons[3] = 0;
        QCOMPARE(iconsOf(f.ComboBoxEx1), bookIcons);
        // Book 0 restored at start: its three articles, icons from "12x4".
        QCOMPARE(f.ComboBoxEx1->currentIndex(), 0);
        QCOMPARE(itemsOf(f.ComboBoxEx2).size(), 3);
        QCOMPARE(iconsOf(f.ComboBoxEx2), (QList<int>{1, 2, -1}));
        QCOMPARE(f.GroupBox7->title(),
                 QStringLiteral(" Содержание данной книги (всего 3 статей): "));
        QCOMPARE(f.ComboBoxEx2->toolTip(), QStringLiteral("TEXT\\00\\00.RTF"));
        QVERIFY(paneText(f.RichEdit1).contains(QStringLiteral("Текст первой статьи.")));
    }

    void articlePaths_data()
    {
        QTest::addColumn<int>("book");
        QTest::addColumn<int>("article");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::newRow("book 7 article 11") << 7 << 11 << 1 << QStringLiteral("TEXT\\07\\11.RTF")
                                           << QStringLiteral("Статья семь-одиннадцать.");
        QTest::newRow("book 12 article 3") << 12 << 3 << 1 << QStringLiteral("TEXT\\12\\03.RTF")
                                           << QStringLiteral("Статья двенадцать-три.");
        QTest::newRow("a missing article shows its path")
            << 0 << 2 << -1 << QStringLiteral("TEXT\\00\\02.RTF")
            << QStringLiteral("TEXT\\00\\02.RTF");
    }
    void articlePaths()
    {
        QFETCH(int, book);
        QFETCH(int, article);
        QFETCH(int, result);
        QFETCH(QString, path);
        QFETCH(QString, text);
        LibraryRun r;
        QCOMPARE(r.openArticle(book, article), result);
        QCOMPARE(r.form().ComboBoxEx2->toolTip(), path);
        if (result < 0)
            QCOMPARE(paneText(r.form().RichEdit1), text);
        else
            QVERIFY2(paneText(r.form().RichEdit1).contains(text),
                     qPrintable(paneText(r.form().RichEdit1)));
        QCOMPARE(r.form().RichEdit1->textCursor().position(), 0);
    }

    void userChoiceSelectsBookAndArticle()
    {
        LibraryRun r;
        TForm1 &f = r.form();
        f.ComboBoxEx1->setCurrentIndex(12);
        Q_EMIT f.ComboBoxEx1->activated(12);
        QCOMPARE(f.ComboBoxEx2->count(), 4);
        QCOMPARE(f.ComboBoxEx2->currentIndex(), 0);
        QCOMPARE(f.ComboBoxEx2->toolTip(), QStringLiteral("TEXT\\12\\00.RTF"));
        f.ComboBoxEx2->setCurrentIndex(3);
        Q_EMIT f.ComboBoxEx2->activated(3);
        QCOMPARE(f.ComboBoxEx2->toolTip(), QStringLiteral("TEXT\\12\\03.RTF"));
        QVERIFY(paneText(f.RichEdit1).contains(QStringLiteral("двенадцать-три")));
    }

    void soundOnlyOnTheLibraryPage_data()
    {
        QTest::addColumn<bool>("option");
        QTest::addColumn<Page>("page");
        QTest::addColumn<int>("sounds");
        QTest::newRow("library page, option on") << true << Page::Library << 1;
        QTest::newRow("library page, option off") << false << Page::Library << 0;
        QTest::newRow("another page, option on") << true << Page::Contents << 0;
    }
    void soundOnlyOnTheLibraryPage()
    {
        QFETCH(bool, option);
        QFETCH(Page, page);
        QFETCH(int, sounds);
        LibraryRun r;
        r.form().CheckBox6->setChecked(option);
        showPage(*r.form().PageControl1, page);
        r.openArticle(0, 0);
        QSignalSpy spy(&r.run->parts().sound(), &SoundService::soundRequested);
        QCOMPARE(r.place().selectArticle(1), 1);
        QCOMPARE(spy.size(), sounds);
        if (sounds)
            QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("INI\\LIST.WAV"));
        // A missing article plays nothing.
        QCOMPARE(r.place().selectArticle(2), -1);
        QCOMPARE(spy.size(), sounds);
    }

    void statisticsKeepTheSelection()
    {
        LibraryRun r;
        TForm1 &f = r.form();
        r.openArticle(7, 11);
        const QStringList articles = itemsOf(f.ComboBoxEx2);
        const QString caption = f.GroupBox7->title();
        f.LibStat->trigger();
        QCOMPARE(paneText(f.RichEdit1).split(u'\n'),
                 (QStringList{QStringLiteral("Статистика библиотеки"), QString(),
                              QStringLiteral("Всего книг: 13"), QString(),
                              QStringLiteral("Всего документов: %1").arg(test::ArticleTotal)}));
        QCOMPARE(f.ComboBoxEx1->currentIndex(), 7);
        QCOMPARE(f.ComboBoxEx2->currentIndex(), 11);
        QCOMPARE(itemsOf(f.ComboBoxEx2), articles);
        QCOMPARE(f.GroupBox7->title(), caption);
        QVERIFY(r.run->messages.isEmpty());

        // Book 0's icons come back too.
        r.openArticle(0, 1);
        f.LibStat->trigger();
        QCOMPARE(f.ComboBoxEx2->currentIndex(), 1);
        QCOMPARE(iconsOf(f.ComboBoxEx2), (QList<int>{1, 2, -1}));
    }

    void aboutEntries_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("side");
        QTest::addColumn<bool>("picture");
        QTest::newRow("entry 3: text, side text and picture")
            << 3 << QStringLiteral("Основной текст 3.") << QStringLiteral("Боковой текст 3.")
            << true;
        QTest::newRow("entry 5: no side text, no picture")
            << 5 << QStringLiteral("Основной текст 5.") << QStringLiteral("ABOUT\\05A.RTF")
            << false;
    }
    void aboutEntries()
    {
        QFETCH(int, entry);
        QFETCH(QString, main);
        QFETCH(QString, side);
        QFETCH(bool, picture);
        LibraryRun r;
        TForm1 &f = r.form();
        QCOMPARE(f.ComboBox4->count(), 7);
        QCOMPARE(f.GroupBox8->title(), QStringLiteral(" Содержание (всего 7 статей): "));
        r.openAbout(entry);
        QCOMPARE(f.ComboBox4->toolTip(),
                 QStringLiteral("ABOUT\\%1.JPG").arg(entry, 2, 10, QLatin1Char('0')));
        QVERIFY2(paneText(f.RichEdit3).contains(main), qPrintable(paneText(f.RichEdit3)));
        QVERIFY2(paneText(f.RichEdit2).contains(side), qPrintable(paneText(f.RichEdit2)));
        QCOMPARE(f.Image17->isVisibleTo(f.Panel3), picture);
        QCOMPARE(f.Image17->hasPicture(), picture);
        QCOMPARE(f.Panel3->findChild<QLabel *>(QStringLiteral("Panel3Caption"))->text(),
                 QStringLiteral("800x600"));
    }

    void aboutUserChoice()
    {
        LibraryRun r;
        TForm1 &f = r.form();
        showPage(*f.PageControl1, Page::About);
        QSignalSpy spy(&r.run->parts().sound(), &SoundService::soundRequested);
        f.CheckBox6->setChecked(true);
        f.ComboBox4->setCurrentIndex(3);
        Q_EMIT f.ComboBox4->activated(3);
        QCOMPARE(f.ComboBox4->toolTip(), QStringLiteral("ABOUT\\03.JPG"));
        QVERIFY(f.Image17->hasPicture());
        QCOMPARE(spy.size(), 0); // no event sound on this page
    }
};

QTEST_MAIN(TestLibrary)
#include "tst_library.moc"
