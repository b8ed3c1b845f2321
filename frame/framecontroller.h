#pragma once

#include "frame/arrangement.h"
#include "frame/contentchart.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <utility>

class QWidget;

namespace kraeved {

class Counters;
class MainWindow;
class ProgramExit;
struct SharedControls;
struct ContentsPage;
struct CinemaPage;
struct SettingsPage;

// The controls the arrangement places, by their keys.
using ArrangedControls = QHash<Arranged, QWidget *>;
// The main window's arranged controls, on every page.
ArrangedControls arrangedControls(const MainWindow &window);

// What the settings page shows of the information base.
struct InfoBaseFigures {
    QString updateDate;
    QString totalPhotos;
    int oldCount = 0;
    int newCount = 0;
    int planCount = 0;
    QString documentCount;
    QString filmCount;
};

// The main window's frame: the placement of the controls for the window size, and the
// settings page's reactions (options that act at once, working time, credits, links).
class FrameController : public QObject {
    Q_OBJECT
public:
    FrameController(QWidget &window, const SharedControls &shared, const ContentsPage &contentsPage,
                    const CinemaPage &cinemaPage, const SettingsPage &settingsPage,
                    const ArrangedControls &arranged, ProgramExit &exit, Counters &counters);

    // Places the controls of all pages for the current client size; refuses small screens.
    void arrangeWindow();
    // One tick of the working-time counter.
    void workingTimeTick();
    // The settings page's fields show the counters: runs, working time, exports.
    void showCounters();
    // One step of the credits panel (only while the settings page is in front).
    void alternateCredits();

    // The pie chart of the album's content.
    ContentChart &contentChart() { return m_contentChart; }

    // H:MM:SS with as many hour digits as needed (100 hours read 100:00:00).
    static QString workingTimeText(qint64 seconds);
    // The settings page's statistics of the information base, its chart and the release date.
    void showInfoBaseStatistics(const InfoBaseFigures &figures);

Q_SIGNALS:
    // The window was rearranged: the thumbnail cells of the contents page moved.
    void gridChanged(const kraeved::ThumbGrid &grid);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restoreDesignPlaces();
    // Opens the web site or the mail link `link` stands for.
    void openLink(const QObject *link);

    QWidget &m_window;
    const SharedControls &m_shared;
    const ContentsPage &m_contentsPage;
    const CinemaPage &m_cinemaPage;
    const SettingsPage &m_settingsPage;
    ArrangedControls m_arranged;
    ProgramExit &m_exit;
    Counters &m_counters;
    ContentChart m_contentChart;
    bool m_creditsRussian = false;
    bool m_refusalShown = false;
    // The form's places of the arranged controls, kept while the window is arranged for a
    // size larger than the design one, so that a window back at the design size gets them again.
    QList<std::pair<Arranged, QRect>> m_designPlaces;
};

} // namespace kraeved
