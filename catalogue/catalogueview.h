#pragma once

#include "catalogue/infobase.h"

#include <QObject>
#include <QString>

namespace kraeved {

class AlbumCursor;
class DiscPaths;
class TForm1;

// The album catalogue on the windows: the catalogue step of start-up, theme and section
// loading with the section picture, the contents page's status bar and the album page's
// section header. A loaded section's list goes to the album cursor.
class CatalogueView : public QObject {
    Q_OBJECT
public:
    CatalogueView(TForm1 &form, const DiscPaths &disc, const InfoBase &infoBase,
                  AlbumCursor &cursor);

    // The photo number range, the index command's caption, the information-base statistics and
    // chart, and the theme list.
    void StartCatalogue();
    // Loads the section list of the selected theme, selects its first section and loads it.
    void LoadTheme(bool normal, bool showFirstPhoto);
    // Builds the photo list of the selected section. The normal form shows the section picture
    // and refreshes the thumbnail strip; the quiet form hides the picture and leaves the strip.
    void LoadSection(bool normal, bool showFirstPhoto);
    // 1 when the section has its own picture, -1 when the disc's default is shown.
    int ShowSectionPicture(const QString &folder);

    // TT\SS\ of the selected theme and section.
    QString sectionFolder() const;

    // The photo number range of the information base (the scan of a section without index).
    int rangeStart() const { return m_rangeStart; }
    int rangeEnd() const { return m_rangeEnd; }
    // Places of the current section's list with a new photograph (N) and a plan-scheme (P).
    int newCount() const { return m_newCount; }
    int planCount() const { return m_planCount; }

Q_SIGNALS:
    // A section was loaded (in its normal or quiet form) and its header written.
    void sectionLoaded(bool normal);

private:
    TForm1 &m_form;
    const DiscPaths &m_disc;
    const InfoBase &m_infoBase;
    AlbumCursor &m_cursor;
    int m_rangeStart = InfoBase::DefaultRangeStart;
    int m_rangeEnd = InfoBase::DefaultRangeEnd;
    int m_newCount = 0;
    int m_planCount = 0;
};

} // namespace kraeved
