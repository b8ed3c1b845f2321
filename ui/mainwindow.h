#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>

#include "ui/formwidgets.h"

namespace kraeved {

// The main window: the six pages of the reference work and every control on them, at their
// design places for the 792x545 client area. The window is made of its pages, one struct of
// controls each (ui/formcontrols.h), and builds and names the controls; the subsystems connect
// to them and move them when the window is resized. Every control is reachable through its
// page's member and through findChild by its object name.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    static constexpr int DesignClientWidth = 792;
    static constexpr int DesignClientHeight = 545;

    SharedControls shared; // the tab widget and its sheets, timers, the text panes' menu
    ContentsPage contents;
    AlbumPage album;
    LibraryPage library;
    CinemaPage cinema;
    AboutPage about;
    SettingsPage settings;

private:
    void buildMenus();
    void buildTimers();
    void buildLineStores();
};

} // namespace kraeved
