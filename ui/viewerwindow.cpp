/*
 * Shows a picture in a scrolling window whose contents are sized by hand. The constructor nests
 * the picture in the contents widget and that in the scroll area, then watches the picture and the
 * viewport. When either moves, resizes, appears or disappears, the contents are fitted again, and
 * the scroll area derives its bars from their size.
 */
#include "ui/viewerwindow.h"

#include <QEvent>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/accessnames.h"
#include "ui/formkit.h"

namespace kraeved {

using formkit::named;

ViewerWindow::ViewerWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TForm2"));
    setFont(formkit::formFont());
    setWindowTitle(QString::fromUtf8("Энциклопедия Верхнелуговска. Фотография - "));
    setSizeGripEnabled(false);
    resize(640, 480);

    scrollArea = named(new QScrollArea(this), "ScrollBox");
    scrollArea->setFrameShape(QFrame::NoFrame);
    // The scroll area must leave the size of its widget alone, because fitContents sets it.
    scrollArea->setWidgetResizable(false);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The client area shows the window's colour, so a white window prints on white.
    scrollArea->viewport()->setBackgroundRole(QPalette::Window);
    scrollArea->viewport()->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollArea);

    scrollContents = named(new QWidget, "ScrollContents");
    scrollContents->setAutoFillBackground(false);
    viewerPicture = named(new PictureBox(scrollContents), "Image1");
    viewerPicture->setGeometry(0, 0, 100, 100);
    // The contents widget was made without a parent; the scroll area takes ownership of it here.
    scrollArea->setWidget(scrollContents);

    viewerMenu = named(new QMenu(this), "ViewerMenu");
    sharpPixelsAction =
        named(viewerMenu->addAction(QString::fromUtf8("Резкие пиксели")), "SharpPixels");
    sharpPixelsAction->setCheckable(true);

    // The filters go in only after all the widgets exist, because eventFilter and fitContents use
    // their pointers unchecked.
    viewerPicture->installEventFilter(this);
    scrollArea->viewport()->installEventFilter(this);
    fitContents();
    describeViewer(*this);
}

ViewerWindow::~ViewerWindow() = default;

bool ViewerWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == viewerPicture || watched == scrollArea->viewport())
            fitContents();
        break;
    default:
        break;
    }
    // The event is only observed; passing it on lets the watched widget still handle it.
    return QDialog::eventFilter(watched, event);
}

void ViewerWindow::fitContents()
{
    // The contents cover the client area and reach as far as the picture does, so the
    // scroll ranges are the picture's extent beyond the client area.
    QSize size = scrollArea->viewport()->size();
    // isHidden is true only for a picture hidden explicitly, so one in a window not yet shown
    // still counts, as in the constructor's call.
    if (!viewerPicture->isHidden()) {
        const QRect extent = viewerPicture->geometry();
        // QRect's right and bottom are the last pixels inside, hence the 1. A 1000x300 picture at
        // 0,0 in a 640x480 viewport gives contents of 1000x480; the bar that then appears shrinks
        // the viewport, and its Resize event fits the height again.
        size = size.expandedTo(QSize(extent.right() + 1, extent.bottom() + 1));
    }
    if (scrollContents->size() != size)
        scrollContents->resize(size);
}

} // namespace kraeved
