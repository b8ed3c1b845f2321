#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

#include "platform/widgets/picturebox.h"

namespace kraeved {

// The splash window shown while the program loads: white, frameless, above other windows,
// centred on the screen, with the hourglass over all of it.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
    ~TForm3() override;

    QGroupBox *GroupBox1 = nullptr; // 333x105 frame holding everything
    PictureBox *Image1 = nullptr;   // 69x90 picture, stretched
    QLabel *Label1 = nullptr;       // "Энциклопедия"
    QLabel *Label2 = nullptr;       // "Верхнелуговска"
    QLabel *Label3 = nullptr;       // maker
    QLabel *Label4 = nullptr;       // the loading step
    QProgressBar *ProgressBar1 = nullptr;

    // The picture of the splash window, drawn in code.
    // Drawn for `ratio` device pixels per logical pixel (69x90 logical pixels).
    static QImage splashPicture(qreal ratio = 1.0);
};

} // namespace kraeved
