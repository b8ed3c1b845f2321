#pragma once

#include "preview/comparelayout.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;

namespace kraeved {

class DiscPaths;

// The then-and-now comparison of one place: its old photograph and its new one, taken from the
// same spot, in one rectangle. In the divided view the old photograph is left of a vertical
// divider and the new one right of it; a drag anywhere in the picture moves the divider, Left
// and Right move it by a twentieth of the width, Home and End to the edges. In the blend
// ("Наплыв", key F or the button) the new photograph fades in over the old one by the slider,
// the wheel or Left/Right/Home/End. Esc or Enter closes the window.
//
// The window is modal to the application, over its parent window. Each photograph is read and
// decoded once when the window opens, with DCT scaling to the size it is shown at (a larger
// window later may decode it again); for each size the two pictures are scaled and cut once,
// and every frame is two clipped copies of them. A photograph file longer than
// compare::MaxPhotoFileBytes is not decoded: the album's placeholder picture (INI\NONE.JPG)
// stands in for it, with a note under the picture.
//
// Typical use, from a menu command:
//     const compare::Subject s = compare::subjectFor(disc, sectionTitle, currentName,
//                                                    form.descriptionPane->document());
//     CompareWindow::openFor(disc, s, &form); // deletes itself when closed
class CompareWindow : public QWidget {
    Q_OBJECT
public:
    // disc must outlive the window; parent is the window it opens over.
    CompareWindow(const DiscPaths &disc, compare::Subject subject, QWidget *parent);
    ~CompareWindow() override;

    // Creates a window that deletes itself when closed and opens it. Errors (a photograph or
    // the placeholder missing or unreadable) are thrown as Error before anything is shown.
    static CompareWindow *openFor(const DiscPaths &disc, compare::Subject subject, QWidget *parent);

    // Reads and decodes both photographs, places the window over its parent window and shows it
    // modal to the application; returns at once. Throws Error when a photograph (or the
    // placeholder standing in for it) is missing or cannot be read or decoded.
    void open();

    // The divider: the share of the shared rectangle left of it, 0..1.
    double split() const { return m_split; }
    void setSplit(double split);
    // The blend view and its amount of the new photograph, 0..1.
    bool blendMode() const { return m_blendMode; }
    void setBlendMode(bool on);
    double blend() const { return m_blend; }
    void setBlend(double blend);

    // The picture widget and the rectangle both photographs are shown in, in its coordinates.
    QWidget *view() const;
    QRect sharedRect() const { return m_layout.shared; }
    // True when the placeholder stands in for that photograph.
    bool placeholderShown(compare::Side side) const;
    // How many JPEG decodes the window has made (both photographs together).
    int decodeCount() const { return m_decodes; }

    // The window title.
    static QString title();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct SideData {
        QString discPath; // what is decoded: the photograph or the placeholder
        bool placeholder = false;
        QByteArray bytes; // the file, kept for a later decode at a larger size
        QSize natural;
        QImage decoded;
        int eighths = 0;  // the DCT scale of `decoded`
        QPixmap prepared; // `decoded` fitted and cut to the shared rectangle
    };

    SideData loadSide(const QString &photo) const;
    // Decodes a side again when its picture is smaller than `logicalFitted` in the screen's
    // device pixels and a larger scale exists.
    void decodeFor(SideData &side, QSize logicalFitted);
    // Lays the photographs out for the view's size and prepares their pictures once per size.
    void prepareFor(QSize area);
    void paintView();
    void updateNote();

    const DiscPaths &m_disc;
    compare::Subject m_subject;
    SideData m_sides[2];
    compare::Layout m_layout;
    QSize m_preparedFor;
    qreal m_preparedRatio = 0; // the device pixel ratio the pictures were prepared for
    double m_split = 0.5;
    bool m_blendMode = false;
    double m_blend = 0.5;
    int m_decodes = 0;
    int m_wheelDelta = 0;

    QLabel *m_caption = nullptr;
    QWidget *m_view = nullptr;
    QLabel *m_note = nullptr;
    QPushButton *m_fadeButton = nullptr;
    QSlider *m_slider = nullptr;
};

} // namespace kraeved
