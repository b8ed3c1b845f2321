#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace kraeved::web {

// The index of the offline search page: every word form of the pages' texts with its Russian
// stem (the program's own stemmer), every stem with the pages that hold it, and each page's
// address, place and text for the snippets.
class SearchData {
public:
    // How much of a page's text the index keeps for its snippet.
    static constexpr int SnippetTextChars = 3000;
    // A typed word found by a stem it begins with: the stem's least length and the longest
    // ending it may leave (Russian endings are at most four letters).
    static constexpr int StemLeast = 3;
    static constexpr int EndingMost = 4;

    void addPage(const QString &url, const QString &place, const QString &text);

    int pageCount() const { return int(m_pages.size()); }
    int formCount() const { return int(m_forms.size()); }

    // The index as a script that sets `window.KRAEVED_SEARCH`: a page opened from a folder may
    // not read a data file, but it may run a script of its own folder.
    QByteArray script() const;

    // The pages a query finds, by the rules the search page applies: each word (folded) is
    // looked up as a form, else as the beginning of forms, else by the longest stem of the
    // texts it begins with (a Russian stem is the word without its ending, so a form that no
    // text holds, "улицам", still finds "улица"); all words must match.
    QList<int> find(const QString &query) const;
    QString pageUrl(int page) const { return m_pages.value(page).url; }

private:
    struct Page {
        QString url;
        QString place;
        QString text;
    };
    QList<int> pagesOfWord(const QString &folded) const;

    QList<Page> m_pages;
    QHash<QString, int> m_forms;   // folded form -> stem number
    QHash<QString, int> m_stemIds; // stem -> stem number
    QList<QList<int>> m_stemPages; // stem number -> ascending pages
    QStringList m_stems;           // stem number -> stem
};

} // namespace kraeved::web
