/*
 * Builds one matcher per filter word and walks the bookmarks backwards, keeping the indices where
 * each word matches.
 */
#include "search/bookmarkfilter.h"

#include "search/searchtext.h"

#include <algorithm>

namespace kraeved::search {

QList<int> matchingBookmarks(const QList<Bookmark> &bookmarks, const QString &filter)
{
    const ParsedQuery query = parseQuery(filter);
    QList<QueryMatcher> words;
    for (int i = 0; i < query.words.size(); ++i) {
        ParsedQuery one;
        one.words = {query.words[i]};
        // Only the last word of the whole filter may be a prefix.
        one.lastWordIsPrefix = query.lastWordIsPrefix && i == query.words.size() - 1;
        words.append(QueryMatcher(one));
    }
    QList<int> out;
    for (int i = int(bookmarks.size()) - 1; i >= 0; --i) {
        const Bookmark &b = bookmarks[i];
        // Words are tested separately, so one may match the title and another the note.
        const bool all = std::all_of(words.begin(), words.end(), [&](const QueryMatcher &m) {
            return m.firstMatch(b.title) || m.firstMatch(b.note);
        });
        if (all)
            out.append(i);
    }
    return out;
}

} // namespace kraeved::search
