#pragma once

#include <QObject>

namespace kraeved {

class MainStage;

// The full-size viewer window.
class Viewer : public QObject {
    Q_OBJECT
public:
    explicit Viewer(MainStage &stage);

private:
    MainStage &m_stage;
};

} // namespace kraeved
