#pragma once

#include "library/library.h"
#include "library/libraryplace.h"
#include "library/textcommands.h"
#include "tests/support/stagerun.h"
#include "tools/mkdisc/discbuilder.h"
#include "ui/mainwindow.h"
#include "ui/pages.h"

#include <QDir>
#include <QLabel>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

Q_DECLARE_METATYPE(kraeved::Page)

namespace kraeved::test {

// The library disc of these tests:
//   13 books "Книга 0" ... "Книга 12", icon line "1250" (icons 1 2 5 0, the rest none);
//   book 0: three articles, icon line "12x4"; articles 0 and 1 written, article 2 missing;
//   book 7: twelve articles, only 11 written; book 12: four articles, only 3 written;
//   every other book one article title;
//   About: seven entries; entry 3 with main text, side text and picture; entry 5 with its main
//   text only; the album's photograph 192005 with a description dated "1905 год".
inline constexpr int BookCount = 13;
inline constexpr int ArticleTotal = 3 + 12 + 4 + 10;

inline void writeLibraryDisc(const QString &root)
{
    DiscBuilder b(root);
    b.minimalDisc();
    b.photo(
        0, 0, 192005, "S",
        {.description = QStringLiteral("Пристань на реке."), .date = QStringLiteral("1905 год")});
    QStringList books;
    for (int i = 0; i < BookCount; ++i)
        books.append(QStringLiteral("Книга %1").arg(i));
    b.books(books, QStringLiteral("1250"));
    for (int i = 0; i < BookCount; ++i) {
        const int count = i == 0 ? 3 : i == 7 ? 12 : i == 12 ? 4 : 1;
        QStringList titles;
        for (int j = 0; j < count; ++j)
            titles.append(QStringLiteral("Статья %1.%2").arg(i).arg(j));
        b.articles(i, titles, i == 0 ? QStringLiteral("12x4") : QString());
    }
    b.article(0, 0, {QStringLiteral("Основание города"), QStringLiteral("Текст первой статьи.")});
    b.article(0, 1, {QStringLiteral("Вторая статья.")});
    b.remove(u"TEXT\\00\\02.RTF");
    b.article(7, 11, {QStringLiteral("Статья семь-одиннадцать.")});
    b.article(12, 3, {QStringLiteral("Статья двенадцать-три.")});

    QStringList about;
    for (int i = 0; i < 7; ++i)
        about.append(QStringLiteral("Раздел %1").arg(i));
    b.aboutList(about);
    for (int i = 0; i < 7; ++i) {
        DiscBuilder::AboutEntry entry;
        entry.text = {QStringLiteral("Основной текст %1.").arg(i)};
        if (i != 5)
            entry.side = {QStringLiteral("Боковой текст %1.").arg(i)};
        entry.picture = i == 3;
        b.about(i, entry);
    }
    b.infoBase();
}

// A started program on the library disc.
struct LibraryRun {
    QTemporaryDir disc;
    std::unique_ptr<StageRun> run;

    explicit LibraryRun(const MainStageOptions &options = {})
    {
        writeLibraryDisc(disc.path());
        run = std::make_unique<StageRun>(disc.path());
        if (!run->start(options) || !run->loaded)
            throw std::runtime_error("the program did not start on the library disc");
        form().shared.pulseTimer->stop();
        // The usage notice of the first run is not what the tests look at.
        run->messages.clear();
    }

    MainWindow &form() const { return run->stage().form1(); }
    Library &library() const { return run->parts().library(); }
    TextCommands &text() const { return run->parts().textCommands(); }
    int exports() const { return form().settings.exportCountField->text().toInt(); }

    LibraryPlace &place() const { return run->parts().libraryPlace(); }

    // Chooses a book and an article as the program's own steps do, and loads the article:
    // 1, or -1 when its file is missing; 0 for a place outside the lists.
    int openArticle(int book, int article) const
    {
        return place().selectBook(book) ? place().selectArticle(article) : 0;
    }

    bool openAbout(int entry) const { return place().selectAboutEntry(entry); }
};

// A pane's text without the empty lines at its end.
inline QString paneText(const QTextEdit *pane)
{
    QString text = pane->toPlainText();
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

} // namespace kraeved::test
