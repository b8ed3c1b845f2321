#pragma once

#include <QObject>

namespace kraeved {

class MainStage;

// The attention effects of the album page: the blinking variant buttons and the flash of the
// description and date panes.
class Effects : public QObject {
    Q_OBJECT
public:
    explicit Effects(MainStage &stage);

    void BlinkVariantButtons();
    void FlashDescription(int phase);

    int DescriptionFlashCount = 0;

private:
    MainStage &m_stage;
};

} // namespace kraeved
