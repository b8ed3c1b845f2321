#pragma once

#include <QProgressBar>

namespace kraeved {

// A progress bar a few pixels high, without text: a framed groove and a filled part, drawn flat
// in the palette's colours. The style's own bar is drawn with gradients and rounded outlines,
// which in a bar this thin cost more to paint than the rest of a status row and show nothing
// more; this one stays cheap when the value changes with every step of a walk.
class ThinProgressBar : public QProgressBar {
public:
    explicit ThinProgressBar(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kraeved
