#pragma once

#include "catalogue/infobase.h"
#include "catalogue/sectionlist.h"
#include "frame/arrangement.h"

#include <QString>

namespace kraeved {

// The catalogue variables the album pages share: the current section's photo list and its
// counts, the photograph on display and the photo number range. Owned by the main stage for
// the whole run; behaviour classes receive it explicitly.
struct AlbumState {
    SectionPhotoList photos;           // the current section's old photographs
    int newCount = 0;                  // places of the list with a new photograph (N)
    int planCount = 0;                 // places of the list with a plan-scheme (P)
    int currentIndex = 0;              // slot on display
    QString currentName;               // name of the photograph on display, kind included
    int rangeStart = InfoBase::DefaultRangeStart;
    int rangeEnd = InfoBase::DefaultRangeEnd;
    ThumbGrid grid;                    // thumbnail cells of the contents page

    int photoCount() const { return photos.count(); }
};

} // namespace kraeved
