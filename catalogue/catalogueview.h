#pragma once

#include <QObject>
#include <QString>

namespace kraeved {

class MainStage;

// The album catalogue on the windows: the catalogue step of start-up, theme and section
// loading with the section picture, the contents page's status bar and the album page's
// section header.
class CatalogueView : public QObject {
    Q_OBJECT
public:
    explicit CatalogueView(MainStage &stage);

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

private:
    MainStage &m_stage;
};

} // namespace kraeved
