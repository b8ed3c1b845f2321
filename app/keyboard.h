#pragma once

#include <QObject>

namespace kraeved {

class MainStage;

// The main window's key preview and wheel: navigation keys and F3/F4 act by clicking the
// buttons of the pages; the wheel scrolls the main text pane of a page by one line.
class KeyboardDispatch : public QObject {
    Q_OBJECT
public:
    explicit KeyboardDispatch(MainStage &stage);

private:
    MainStage &m_stage;
};

} // namespace kraeved
