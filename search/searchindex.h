#pragma once

#include "search/discsources.h"
#include "search/searchtext.h"

#include <QList>
#include <QString>

#include <xapian.h>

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

// Adds documents to an index. Texts are indexed with their Russian stems (a Russian word
// matches its other forms) and their words as written (phrases, prefixes, numbers); a
// description's dating line is indexed with the text and as a field of its own. Words also feed
// the spelling suggestions where the database keeps them.
class IndexWriter {
public:
    explicit IndexWriter(Xapian::WritableDatabase db);
    // Adds the document, or replaces the one with the same key; `fresh` when the index cannot
    // hold one yet (a build from nothing).
    void add(const SearchDocument &doc, const DocumentText &text, bool fresh = false);

private:
    Xapian::WritableDatabase m_db;
    Xapian::TermGenerator m_terms;
};

// Runs what the user typed against an index: every word must be present (by its stem or as
// written), phrases in quotes in their order, the last word also as a prefix while it is being
// typed. At most maxHits rows, best first. Throws Xapian::Error for a damaged index.
SearchResult runQuery(const Xapian::Database &db, const QString &text, int maxHits = 200);

// Metadata an index carries: its disc's fingerprint and that it was built whole.
inline const std::string MetaFingerprint = "kraeved.fingerprint";
inline const std::string MetaComplete = "kraeved.complete";
inline const std::string MetaDiscRoot = "kraeved.disc";

} // namespace kraeved::search
