#pragma once

#include <QObject>

namespace kraeved {

class MainStage;

// The main window's frame: the placement of the controls for the window size, and the
// settings page's reactions (options that act at once, working time, credits, links).
class FrameController : public QObject {
    Q_OBJECT
public:
    explicit FrameController(MainStage &stage);

    // Places the controls of all pages for the current client size; refuses small screens.
    void ArrangeMainWindow();
    // One tick of the working-time counter.
    void WorkingTimeTick();
    // One step of the credits panel (only while the settings page is in front).
    void AlternateCredits();

    static QString workingTimeText(int seconds);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainStage &m_stage;
    bool m_creditsRussian = false;
    bool m_refusalShown = false;
};

} // namespace kraeved
