#pragma once

#include <QDialog>
#include <QScrollArea>

#include "platform/widgets/picturebox.h"

namespace kraeved {

// The full-size photo viewer. Its client area is the scroll area `ScrollBox`; the picture
// `Image1` is placed inside `ScrollContents` (the scroll area's widget) by its geometry in
// client coordinates, as on a scrolling form: the contents grow with the picture's extent and
// never shrink below the client area, so the scroll bars appear exactly when the picture
// reaches beyond it. Scroll positions are those of ScrollBox's scroll bars.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

    QScrollArea *ScrollBox = nullptr;
    QWidget *ScrollContents = nullptr;
    PictureBox *Image1 = nullptr;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitContents();
};

} // namespace kraeved
