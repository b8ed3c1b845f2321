#pragma once

#include <QObject>

namespace kraeved {

class MainStage;

// The full-size viewer window.
class Viewer : public QObject {
    Q_OBJECT
public:
    explicit Viewer(MainStage &stage);

    // Shows TForm2 modal to the application for the photograph on display (CurrentPhotoName).
    // Returns at once; the window blocks input to the main window until it is closed.
    void open();

private:
    MainStage &m_stage;
};

} // namespace kraeved
