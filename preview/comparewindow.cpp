#include "preview/comparewindow.h"

#include "album/photodisplay.h"
#include "catalogue/disclayout.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/jpeg/devicesize.h"
#include "platform/jpeg/jpegdecoder.h"
#include "platform/jpeg/picturefile.h"
#include "platform/widgets/messages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>

namespace kraeved {

// The comparison keeps the album's limit on what it decodes.
static_assert(compare::MaxPhotoFileBytes == PhotoDisplay::MaxAlbumFileBytes);

namespace {

constexpr int WheelNotch = 120;

// The picture area: paints through the window, which owns the pictures.
class CompareView : public QWidget {
public:
    explicit CompareView(std::function<void()> paint, QWidget *parent)
        : QWidget(parent), m_paint(std::move(paint))
    {
        // Every pixel is painted on every frame.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(false);
        setCursor(Qt::SplitHCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override { m_paint(); }

private:
    std::function<void()> m_paint;
};

int index(compare::Side side)
{
    return side == compare::Side::Old ? 0 : 1;
}

} // namespace

CompareWindow::CompareWindow(const DiscPaths &disc, compare::Subject subject, QWidget *parent)
    : QWidget(parent, Qt::Window), m_disc(disc), m_subject(std::move(subject))
{
    setObjectName(QStringLiteral("CompareWindow"));
    setWindowTitle(title());
    setWindowModality(Qt::ApplicationModal);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(480, 360);

    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("CaptionLabel"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setWordWrap(true);
    QFont captionFont = m_caption->font();
    captionFont.setBold(true);
    m_caption->setFont(captionFont);
    m_caption->setText(compare::captionText(m_subject.sectionTitle, m_subject.photoNumber,
                                            m_subject.oldDating, m_subject.newDating));

    m_view = new CompareView([this] { paintView(); }, this);
    m_view->setObjectName(QStringLiteral("CompareView"));
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_view->installEventFilter(this);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("NoteLabel"));
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    m_note->hide();

    auto *oldLabel = new QLabel(QStringLiteral("◀ Тогда"), this);
    oldLabel->setObjectName(QStringLiteral("OldLabel"));
    auto *newLabel = new QLabel(QStringLiteral("Сейчас ▶"), this);
    newLabel->setObjectName(QStringLiteral("NewLabel"));

    m_fadeButton = new QPushButton(QStringLiteral("Наплыв (F)"), this);
    m_fadeButton->setObjectName(QStringLiteral("FadeButton"));
    m_fadeButton->setCheckable(true);
    m_fadeButton->setFocusPolicy(Qt::NoFocus);
    m_fadeButton->setToolTip(QStringLiteral("Показать одну фотографию, проступающую в другой"));

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("FadeSlider"));
    m_slider->setRange(0, 100);
    m_slider->setValue(int(m_blend * 100));
    m_slider->setFocusPolicy(Qt::NoFocus);
    m_slider->setEnabled(false);
    m_slider->setToolTip(QStringLiteral("Доля новой фотографии"));

    auto *hint = new QLabel(
        QStringLiteral("Граница: мышь, ← →, Home, End.  F: наплыв.  Esc: закрыть."), this);
    hint->setObjectName(QStringLiteral("HintLabel"));

    auto *close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setFocusPolicy(Qt::NoFocus);

    auto *bar = new QHBoxLayout;
    bar->addWidget(oldLabel);
    bar->addWidget(m_fadeButton);
    bar->addWidget(m_slider, 1);
    bar->addWidget(newLabel);
    bar->addSpacing(12);
    bar->addWidget(hint);
    bar->addSpacing(12);
    bar->addWidget(close);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addWidget(m_caption);
    column->addWidget(m_view, 1);
    column->addWidget(m_note);
    column->addLayout(bar);

    connect(m_fadeButton, &QPushButton::toggled, this,
            guard(this, [this](bool on) { setBlendMode(on); }));
    connect(m_slider, &QSlider::valueChanged, this,
            guard(this, [this](int v) { setBlend(v / 100.0); }));
    connect(close, &QPushButton::clicked, this, guard(this, [this] { QWidget::close(); }));
}

CompareWindow::~CompareWindow() = default;

QString CompareWindow::title()
{
    return QStringLiteral("Сравнить: тогда и сейчас");
}

CompareWindow *CompareWindow::openFor(const DiscPaths &disc, compare::Subject subject,
                                      QWidget *parent)
{
    auto *window = new CompareWindow(disc, std::move(subject), parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    try {
        window->open();
    } catch (...) {
        delete window;
        throw;
    }
    return window;
}

QWidget *CompareWindow::view() const
{
    return m_view;
}

bool CompareWindow::placeholderShown(compare::Side side) const
{
    return m_sides[index(side)].placeholder;
}

CompareWindow::SideData CompareWindow::loadSide(const QString &photo) const
{
    SideData side;
    side.placeholder = m_disc.size(photo) > compare::MaxPhotoFileBytes;
    side.discPath = side.placeholder ? disc::placeholderPicture() : photo;
    if (!m_disc.isFile(side.discPath))
        throw Error(
            QStringLiteral("Не удалось открыть рисунок «%1»: файл не найден.").arg(side.discPath));
    side.bytes = readPictureFile(m_disc, side.discPath);
    side.natural = JpegDecoder::naturalSize(side.bytes, side.discPath);
    return side;
}

void CompareWindow::decodeFor(SideData &side, QSize logicalFitted)
{
    // Decoded for the device pixels of the window's screen.
    const QSize fitted = deviceSize(logicalFitted, m_view->devicePixelRatioF());
    if (fitted.isEmpty())
        return;
    const bool enough = !side.decoded.isNull() && side.decoded.width() >= fitted.width() &&
                        side.decoded.height() >= fitted.height();
    if (enough || (!side.decoded.isNull() && side.eighths >= 8))
        return;
    DecodedPicture picture = JpegDecoder::forThisThread().decode(side.bytes, side.discPath, fitted);
    side.decoded = std::move(picture.image);
    side.eighths = picture.scaleEighths;
    ++m_decodes;
}

void CompareWindow::open()
{
    SideData oldSide = loadSide(m_subject.oldPhoto);
    SideData newSide = loadSide(m_subject.newPhoto);

    // Over the parent window, at its size.
    QWidget *over = parentWidget() ? parentWidget()->window() : nullptr;
    if (over && over->isVisible())
        setGeometry(over->geometry());
    else
        resize(1024, 768);

    // Decoded once for the largest picture area this window can have now: the view is never
    // larger than the window, so laying the window out does not decode again.
    const compare::Layout upper = compare::layoutFor(size(), oldSide.natural, newSide.natural);
    decodeFor(oldSide, upper.fitted[0]);
    decodeFor(newSide, upper.fitted[1]);
    m_sides[0] = std::move(oldSide);
    m_sides[1] = std::move(newSide);
    m_preparedFor = QSize();
    updateNote();

    show();
    raise();
    activateWindow();
    setFocus();
}

void CompareWindow::updateNote()
{
    const bool oldBig = m_sides[0].placeholder;
    const bool newBig = m_sides[1].placeholder;
    QString which;
    if (oldBig && newBig)
        which = QStringLiteral("Обе фотографии больше 1 000 000 байт: вместо них показаны "
                               "заглушки.");
    else if (oldBig)
        which = QStringLiteral("Старая фотография больше 1 000 000 байт: вместо неё показана "
                               "заглушка.");
    else if (newBig)
        which = QStringLiteral("Новая фотография больше 1 000 000 байт: вместо неё показана "
                               "заглушка.");
    if (!which.isEmpty())
        which += QStringLiteral(" Её можно рассмотреть в увеличенном просмотре альбома.");
    if (oldBig && newBig)
        which.replace(QStringLiteral("Её можно"), QStringLiteral("Их можно"));
    m_note->setText(which);
    m_note->setVisible(!which.isEmpty());
}

void CompareWindow::prepareFor(QSize area)
{
    const qreal ratio = m_view->devicePixelRatioF();
    if (area == m_preparedFor && ratio == m_preparedRatio)
        return;
    m_preparedFor = area;
    m_preparedRatio = ratio;
    m_layout = compare::layoutFor(area, m_sides[0].natural, m_sides[1].natural);
    for (int i = 0; i < 2; ++i) {
        SideData &side = m_sides[i];
        if (side.bytes.isEmpty()) {
            side.prepared = QPixmap();
            continue;
        }
        decodeFor(side, m_layout.fitted[i]);
        side.prepared =
            compare::prepareSide(side.decoded, m_layout.fitted[i], m_layout.shared, ratio);
    }
}

void CompareWindow::paintView()
{
    runGuarded(this, [this] { prepareFor(m_view->size()); });
    QPainter p(m_view);
    compare::paintFrame(p, m_view->rect(), m_layout.shared, m_sides[0].prepared,
                        m_sides[1].prepared, m_blendMode, m_split, m_blend);
}

void CompareWindow::setSplit(double split)
{
    split = std::clamp(split, 0.0, 1.0);
    if (split == m_split)
        return;
    const QRect shared = m_layout.shared;
    const int before = compare::dividerX(shared, m_split);
    m_split = split;
    if (m_blendMode)
        return;
    // Only the columns between the old and the new divider change.
    const int after = compare::dividerX(shared, m_split);
    const int left = std::min(before, after) - 2;
    const int right = std::max(before, after) + 2;
    m_view->update(QRect(left, shared.top(), right - left, shared.height()));
}

void CompareWindow::setBlendMode(bool on)
{
    if (on == m_blendMode)
        return;
    m_blendMode = on;
    {
        const QSignalBlocker block(m_fadeButton);
        m_fadeButton->setChecked(on);
    }
    m_slider->setEnabled(on);
    m_view->setCursor(on ? Qt::ArrowCursor : Qt::SplitHCursor);
    m_view->update();
}

void CompareWindow::setBlend(double blend)
{
    blend = std::clamp(blend, 0.0, 1.0);
    {
        const QSignalBlocker block(m_slider);
        m_slider->setValue(int(std::lround(blend * 100)));
    }
    if (blend == m_blend)
        return;
    m_blend = blend;
    if (m_blendMode)
        m_view->update();
}

void CompareWindow::keyPressEvent(QKeyEvent *event)
{
    const auto move = [this](double to) {
        if (m_blendMode)
            setBlend(to);
        else
            setSplit(to);
    };
    const double value = m_blendMode ? m_blend : m_split;
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        close();
        return;
    case Qt::Key_Left:
        move(compare::stepped(value, -1));
        return;
    case Qt::Key_Right:
        move(compare::stepped(value, 1));
        return;
    case Qt::Key_Home:
        move(0.0);
        return;
    case Qt::Key_End:
        move(1.0);
        return;
    case Qt::Key_F:
        setBlendMode(!m_blendMode);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool CompareWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_blendMode && (mouse->buttons() & Qt::LeftButton)) {
            setSplit(compare::splitAt(m_layout.shared, int(mouse->position().x())));
            return true;
        }
        break;
    }
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        m_wheelDelta += wheel->angleDelta().y();
        const int notches = m_wheelDelta / WheelNotch;
        m_wheelDelta -= notches * WheelNotch;
        if (notches != 0) {
            // Turning the wheel away from the user brings in more of the new photograph in
            // the blend and moves the divider to the right in the divided view.
            if (m_blendMode)
                setBlend(compare::stepped(m_blend, notches));
            else
                setSplit(compare::stepped(m_split, notches));
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kraeved
