/*
 * Builds a photo viewer whose scrollable contents follow the picture. The constructor nests the
 * picture in a contents widget inside the scroll area, then watches the picture and the viewport
 * through an event filter. Each move, resize, show or hide of either one leads to fitContents,
 * which recomputes the contents' size, so code that changes the picture needs no extra call.
 */
#include "ui/tform2.h"

#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/accessnames.h"
#include "ui/formkit.h"

namespace kraeved {

TForm2::TForm2(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TForm2"));
    setFont(formkit::formFont());
    setWindowTitle(QString::fromUtf8("Энциклопедия Верхнелуговска. Фотография - "));
    setSizeGripEnabled(false);
    resize(640, 480);

    NAMED(ScrollBox, new QScrollArea(this));
    ScrollBox->setFrameShape(QFrame::NoFrame);
    // With true here the scroll area would size the contents itself and compete with fitContents.
    ScrollBox->setWidgetResizable(false);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The client area shows the window's colour, so a white window prints on white.
    ScrollBox->viewport()->setBackgroundRole(QPalette::Window);
    ScrollBox->viewport()->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrollBox);

    NAMED(ScrollContents, new QWidget);
    ScrollContents->setAutoFillBackground(false);
    NAMED(Image1, new PictureBox(ScrollContents));
    Image1->setGeometry(0, 0, 100, 100);
    ScrollBox->setWidget(ScrollContents);

    // The filter and fitContents use all three member pointers, so both come after the widgets
    // exist.
    Image1->installEventFilter(this);
    ScrollBox->viewport()->installEventFilter(this);
    fitContents();
    describeViewer(this);
}

TForm2::~TForm2() = default;

bool TForm2::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == Image1 || watched == ScrollBox->viewport())
            fitContents();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm2::fitContents()
{
    // The contents cover the client area and reach as far as the picture does, so the
    // scroll ranges are the picture's extent beyond the client area.
    QSize size = ScrollBox->viewport()->size();
    // A picture that was not explicitly hidden counts even before the dialog is on screen, which
    // isVisible would miss.
    if (!Image1->isHidden()) {
        const QRect extent = Image1->geometry();
        // QRect::right() is the last column inside, hence the + 1: an 800x300 picture at 0,0 in a
        // 640x480 viewport gives contents of 800x480.
        size = size.expandedTo(QSize(extent.right() + 1, extent.bottom() + 1));
    }
    if (ScrollContents->size() != size)
        ScrollContents->resize(size);
}

} // namespace kraeved
