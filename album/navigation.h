#pragma once

#include <QObject>

namespace kraeved {

class MainStage;

// The album's navigation handlers: theme and section choice, stepping through a section,
// variants, neighbouring sections, the viewer and the slide show.
class Navigation : public QObject {
    Q_OBJECT
public:
    explicit Navigation(MainStage &stage);

private:
    MainStage &m_stage;
};

} // namespace kraeved
