#pragma once

#include "frame/arrangement.h"
#include "frame/contentchart.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QWidget;

namespace kraeved {

class Counters;
class ProgramExit;
struct SharedControls;
struct ContentsControls;
struct CinemaControls;
struct SettingsControls;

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
    FrameController(QWidget &window, const SharedControls &shared,
                    const ContentsControls &contentsPage, const CinemaControls &cinemaPage,
                    const SettingsControls &settingsPage, const QList<QWidget *> &arranged,
                    ProgramExit &exit, Counters &counters);

    // Places the controls of all pages for the current client size; refuses small screens.
    void ArrangeMainWindow();
    // One tick of the working-time counter.
    void WorkingTimeTick();
    // The settings page's fields show the counters: runs, working time, exports.
    void ShowCounters();
    // One step of the credits panel (only while the settings page is in front).
    void AlternateCredits();

    // H:MM:SS with as many hour digits as needed (100 hours read 100:00:00).
    // The pie chart of the album's content.
    ContentChart &contentChart() { return m_contentChart; }

    static QString workingTimeText(qint64 seconds);
    // The settings page's statistics of the information base, its chart and the release date.
    void ShowInfoBaseStatistics(const InfoBaseFigures &figures);

Q_SIGNALS:
    // The window was rearranged: the thumbnail cells of the contents page moved.
    void gridChanged(const kraeved::ThumbGrid &grid);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
    const SharedControls &m_shared;
    const ContentsControls &m_contentsPage;
    const CinemaControls &m_cinemaPage;
    const SettingsControls &m_settingsPage;
    // The controls the arrangement places, by object name.
    QHash<QString, QWidget *> m_arranged;
    ProgramExit &m_exit;
    Counters &m_counters;
    ContentChart m_contentChart;
    bool m_creditsRussian = false;
    bool m_refusalShown = false;
};

} // namespace kraeved
