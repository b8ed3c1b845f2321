#pragma once

#include "frame/arrangement.h"
#include "frame/contentchart.h"
#include "frame/workingtime.h"

#include <QObject>

namespace kraeved {

class ProgramExit;
class TForm1;

// The main window's frame: the placement of the controls for the window size, and the
// settings page's reactions (options that act at once, working time, credits, links).
class FrameController : public QObject {
    Q_OBJECT
public:
    FrameController(TForm1 &form, ProgramExit &exit, WorkingTime &workingTime);

    // Places the controls of all pages for the current client size; refuses small screens.
    void ArrangeMainWindow();
    // One tick of the working-time counter.
    void WorkingTimeTick();
    // One step of the credits panel (only while the settings page is in front).
    void AlternateCredits();

    // H:MM:SS with as many hour digits as needed (100 hours read 100:00:00).
    // The pie chart of the album's content.
    ContentChart &contentChart() { return m_contentChart; }

    static QString workingTimeText(qint64 seconds);

Q_SIGNALS:
    // The window was rearranged: the thumbnail cells of the contents page moved.
    void gridChanged(const kraeved::ThumbGrid &grid);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TForm1 &m_form;
    ProgramExit &m_exit;
    WorkingTime &m_workingTime;
    ContentChart m_contentChart;
    bool m_creditsRussian = false;
    bool m_refusalShown = false;
};

} // namespace kraeved
