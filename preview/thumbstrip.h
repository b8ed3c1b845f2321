#pragma once

#include <QObject>
#include <QString>

namespace kraeved {

class MainStage;

// The thumbnail strip of the contents page: 14 slots per page of the current section.
class ThumbStrip : public QObject {
    Q_OBJECT
public:
    explicit ThumbStrip(MainStage &stage);

    void PreviewFill();
    void PreviewReset();
    void PreviewHide();
    void PreviewPageDown();
    void PreviewPageUp();
    void PreviewApplySetting();
    // Moves the slots to the cell origins of the current grid.
    void PlaceThumbCells();

    int PreviewCursor = 0;

private:
    MainStage &m_stage;
};

} // namespace kraeved
