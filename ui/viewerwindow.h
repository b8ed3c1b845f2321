#pragma once

#include <QDialog>
#include <QScrollArea>

class QAction;
class QMenu;

#include "platform/widgets/picturebox.h"

namespace kraeved {

// The full-size photo viewer. Its client area is the scroll area `scrollArea`; the picture
// `viewerPicture` is placed inside `scrollContents` (the scroll area's widget) by its geometry in
// client coordinates, as on a scrolling form: the contents grow with the picture's extent and
// never shrink below the client area, so the scroll bars appear exactly when the picture
// reaches beyond it. Scroll positions are those of scrollArea's scroll bars.
class ViewerWindow : public QDialog {
    Q_OBJECT
public:
    explicit ViewerWindow(QWidget *parent = nullptr);
    ~ViewerWindow() override;

    QScrollArea *scrollArea = nullptr;
    QWidget *scrollContents = nullptr;
    PictureBox *viewerPicture = nullptr;
    // The viewer's menu, opened from the keyboard (the menu key, Shift+F10): the right button
    // steps back instead.
    QMenu *viewerMenu = nullptr;
    QAction *sharpPixelsAction = nullptr; // "Резкие пиксели": enlarged without smoothing

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitContents();
};

} // namespace kraeved
