#pragma once

#include "settings/bookmarks.h"

#include <QList>
#include <QString>

namespace kraeved::search {

// The bookmarks that hold every word of `filter` in their title or note, by the encyclopedia
// search's rules (Russian word forms, "ё" as "е", the last word also as a prefix): their
// indices in `bookmarks`, the newest first. An empty filter keeps them all.
QList<int> matchingBookmarks(const QList<Bookmark> &bookmarks, const QString &filter);

} // namespace kraeved::search
