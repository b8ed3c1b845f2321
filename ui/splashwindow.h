#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

#include "platform/widgets/picturebox.h"

namespace kraeved {

// The splash window shown while the program loads: white, frameless, above other windows,
// centred on the screen, with the hourglass over all of it.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget *parent = nullptr);
    ~SplashWindow() override;

    QGroupBox *splashFrame = nullptr;       // 333x105 frame holding everything
    PictureBox *splashPicture = nullptr;    // 69x90 picture, stretched
    QLabel *titleFirstLineLabel = nullptr;  // "Энциклопедия"
    QLabel *titleSecondLineLabel = nullptr; // "Верхнелуговска"
    QLabel *makerLabel = nullptr;           // maker
    QLabel *loadingStepLabel = nullptr;     // the loading step
    QProgressBar *loadingBar = nullptr;

    // The picture of the splash window, drawn in code.
    // Drawn for `ratio` device pixels per logical pixel (69x90 logical pixels).
    static QImage drawSplashPicture(qreal ratio = 1.0);
};

} // namespace kraeved
