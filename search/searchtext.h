#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace kraeved::search {

// Folds a text for matching: lower case, "ё" as "е". Both the indexed texts and the queries go
// through it, so neither letter case nor the two spellings of "е" decide a match.
QString foldText(QStringView text);

// One word of a text: where it starts and how long it is (letters and digits, with an inner
// apostrophe or combining mark kept). Punctuation and blanks separate words.
struct WordSpan {
    int start = 0;
    int length = 0;
};
QList<WordSpan> wordsOf(QStringView text);

// What the user typed, read as the search box reads it: words that must all be present, the
// last of them also as a prefix while it is being typed, and phrases in quotes.
struct ParsedQuery {
    QStringList words;             // folded single words, in order
    QList<QStringList> phrases;    // folded words of each phrase in quotes
    bool lastWordIsPrefix = false; // the text ends in the middle of the last of `words`

    bool isEmpty() const { return words.isEmpty() && phrases.isEmpty(); }
};
ParsedQuery parseQuery(QStringView text);

// Decides which words of a text match a query, by the rules the index applies: a word, also one
// of a phrase, matches by its Russian stem, the last word also as a prefix. The snippets and the
// selection of a match in an opened text use it.
class QueryMatcher {
public:
    QueryMatcher() = default;
    explicit QueryMatcher(const ParsedQuery &query);

    bool isEmpty() const { return m_keys.isEmpty(); }
    // True when the word (as it stands in a text) matches one of the query's words.
    bool matches(QStringView word) const;
    // The first matching word of a text, or nothing.
    std::optional<WordSpan> firstMatch(QStringView text) const;
    // About `words` words of the text around the place where most different query words come
    // together, as HTML: matches in <b>, the rest escaped, "…" where the text is cut. Empty
    // when nothing in the text matches.
    QString snippetHtml(QStringView text, int words = 20) const;

private:
    // The query word a text word matches (its index in m_keys), or -1.
    int matchIndex(QStringView word) const;

    struct Key {
        QString stem;  // the Russian stem
        QString exact; // the folded word as typed
        bool prefix = false;
    };
    QList<Key> m_keys;
};

// The Russian stem of a folded word, as the index stores it.
QString stemWord(const QString &foldedWord);

} // namespace kraeved::search
