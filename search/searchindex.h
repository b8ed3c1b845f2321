#pragma once

#include "search/discsources.h"
#include "search/searchtext.h"

#include <QHash>
#include <QList>
#include <QString>

#include <xapian.h>

#include <deque>
#include <string>

namespace kraeved::search {

// One row of the results.
struct SearchHit {
    SearchDocument doc;
    QString dating; // a description's dating line
    QString body;   // the indexed text, for the snippet
    double weight = 0;
};

struct SearchResult {
    QList<SearchHit> hits; // best first
    int total = 0;         // every matching document, also beyond the hits listed
    QString suggestion;    // the query with its unmatched words corrected, or empty
    QueryMatcher matcher;  // marks the matches in a text (snippets, the opened place)
};

// Adds documents to an index. Every word of a text is indexed by its Russian stem with its
// position ("Z" and the stem: a word matches its other forms, phrases match in order, a typed
// beginning matches as a prefix of the stems); a description's dating line follows the text and
// is also a field of its own. The words as written feed the spelling suggestions where the
// database keeps them (not in memory).
class IndexWriter {
public:
    explicit IndexWriter(Xapian::WritableDatabase db);
    // Adds the document, or replaces the one with the same key; `fresh` when the index cannot
    // hold one yet (a build from nothing). The spelling of a fresh document's words is only
    // counted, and written by writeSpelling(); a replaced document's words are written at once.
    void add(const SearchDocument &doc, const DocumentText &text, bool fresh = false);
    // Writes the spelling of the fresh documents' words, each word once with its count.
    void writeSpelling();

private:
    struct Word {
        std::string term;                // "Z" and the stem
        Xapian::termcount unwritten = 0; // occurrences not yet in the spelling data
    };
    // The entry of a folded word, its stem worked out once per distinct word.
    Word &word(QStringView folded);
    void addWords(Xapian::Document &x, const QString &folded, Xapian::termpos &pos,
                  const std::string &fieldPrefix);

    Xapian::WritableDatabase m_db;
    bool m_spelling = false;
    std::deque<QString> m_wordStore; // owns the words the keys below point into
    QHash<QStringView, Word> m_words;
};

// Runs what the user typed against an index: every word must be present (in any of its forms),
// the words of a phrase in quotes in their order, the last word also as the beginning of a word
// while it is being typed. At most maxHits rows, best first. Throws Xapian::Error for a damaged
// index. The index may be of several parts (one database of several shards).
SearchResult runQuery(const Xapian::Database &db, const QString &text, int maxHits = 200);

// Metadata an index carries: its disc's fingerprint and that it was built whole.
inline const std::string MetaFingerprint = "kraeved.fingerprint";
inline const std::string MetaComplete = "kraeved.complete";
inline const std::string MetaDiscRoot = "kraeved.disc";
inline const std::string MetaShards = "kraeved.shards";

// The record a document of the index keeps of it (SearchDocument::serialize()).
std::string storedDocument(const Xapian::Document &x);

// The term a document is known by, for replacing it: "Q" and its key.
std::string keyTerm(const QString &key);

// The term of a word of a query or a text: "Z" and the Russian stem of the folded word.
std::string stemmedTerm(const QString &foldedWord);

} // namespace kraeved::search
