#pragma once

#include "catalogue/photoname.h"

namespace kraeved::search {

class QueryMatcher;

// Opens the place of a search result in the main window: the album at a photograph, the
// library at an article, the About page at an entry, with the first match selected and
// scrolled into view. The main stage implements it over the album, library and About pages.
class SearchPlaceOpener {
public:
    virtual ~SearchPlaceOpener() = default;
    // The photograph `number` of a section in the variant `kind`; the match is selected in the
    // description pane, or in the date pane when `inDating` (it is only in the dating line).
    virtual void openPhoto(int theme, int section, int number, PhotoKind kind,
                           const QueryMatcher &match, bool inDating) = 0;
    // A section's first photograph.
    virtual void openSection(int theme, int section) = 0;
    virtual void openArticle(int book, int article, const QueryMatcher &match) = 0;
    virtual void openAbout(int entry, const QueryMatcher &match) = 0;
};

} // namespace kraeved::search
