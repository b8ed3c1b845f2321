#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>

#include "ui/formwidgets.h"

namespace kraeved {

// The main window: the six pages of the reference work and every control on them, at their
// design places for the 792x545 client area. The form only builds and names the controls;
// the subsystems connect to them and move them when the window is resized. Every control is
// reachable both through the member of the same name and through findChild by object name.
class TForm1 : public QWidget,
               public SharedControls,
               public ContentsControls,
               public AlbumControls,
               public LibraryControls,
               public CinemaControls,
               public AboutControls,
               public SettingsControls {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    static constexpr int DesignClientWidth = 792;
    static constexpr int DesignClientHeight = 545;

    // The controls are members of the page structs above (ui/formcontrols.h), reachable as
    // members of the form too. The structs by page:
    SharedControls &shared() { return *this; }
    ContentsControls &contents() { return *this; }
    AlbumControls &album() { return *this; }
    LibraryControls &library() { return *this; }
    CinemaControls &cinema() { return *this; }
    AboutControls &about() { return *this; }
    SettingsControls &settings() { return *this; }
    // The controls the window's arrangement moves and sizes (frame/arrangement.h names them
    // by their object names).
    QList<QWidget *> arrangedControls() const;

private:
    void buildContentsPage();
    void buildAlbumPage();
    void buildLibraryPage();
    void buildCinemaPage();
    void buildAboutPage();
    void buildSettingsPage();
    void buildMenus();
    void buildTimers();
    void buildLineStores();
};

} // namespace kraeved
