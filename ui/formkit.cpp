#include "ui/formkit.h"

#include "platform/widgets/accessibleparts.h"
#include "platform/widgets/cursors.h"
#include "platform/widgets/drawnicon.h"
#include "platform/widgets/messages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QPolygonF>
#include <QStyleOptionToolButton>
#include <QStyleOptionViewItem>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace kraeved::formkit {

QFont pixelFont(const QString &family, int pixels, bool bold, bool italic, bool underline)
{
    // "MS Sans Serif" is drawn with Arial's metrics (Liberation Sans here): the generic
    // substitute fontconfig picks for an unknown family is far wider and breaks the layout.
    QFont f(family == QLatin1String("MS Sans Serif") ? QStringLiteral("Arial") : family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont formFont()
{
    return pixelFont(QStringLiteral("MS Sans Serif"), 11);
}

QFont applicationFont(const QFont &desktopFont)
{
    QFont f = desktopFont;
    f.setFamily(formFont().family());
    f.setStyleHint(QFont::SansSerif);
    return f;
}

namespace {

QPolygonF triangle(QPointF a, QPointF b, QPointF c)
{
    QPolygonF p;
    p << a << b << c;
    return p;
}

void drawGlyph(QPainter &p, Glyph glyph)
{
    const QColor ink(0, 0, 0);
    const QColor blue(0, 0, 160);
    p.setPen(Qt::NoPen);
    switch (glyph) {
    case Glyph::First:
        p.setBrush(blue);
        p.drawRect(QRectF(3, 3, 2, 10));
        p.drawPolygon(triangle({13, 3}, {13, 13}, {6, 8}));
        break;
    case Glyph::Previous:
        p.setBrush(blue);
        p.drawPolygon(triangle({11, 3}, {11, 13}, {4, 8}));
        break;
    case Glyph::Next:
        p.setBrush(blue);
        p.drawPolygon(triangle({5, 3}, {5, 13}, {12, 8}));
        break;
    case Glyph::Last:
        p.setBrush(blue);
        p.drawPolygon(triangle({3, 3}, {3, 13}, {10, 8}));
        p.drawRect(QRectF(11, 3, 2, 10));
        break;
    case Glyph::Up:
        p.setBrush(blue);
        p.drawPolygon(triangle({3, 11}, {13, 11}, {8, 4}));
        break;
    case Glyph::Down:
        p.setBrush(blue);
        p.drawPolygon(triangle({3, 5}, {13, 5}, {8, 12}));
        break;
    case Glyph::Play:
        p.setBrush(QColor(0, 128, 0));
        p.drawPolygon(triangle({4, 2}, {4, 14}, {13, 8}));
        break;
    case Glyph::Pause:
        p.setBrush(ink);
        p.drawRect(QRectF(4, 3, 3, 10));
        p.drawRect(QRectF(9, 3, 3, 10));
        break;
    case Glyph::Stop:
        p.setBrush(QColor(160, 0, 0));
        p.drawRect(QRectF(4, 4, 8, 8));
        break;
    case Glyph::Search: {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 1.6));
        p.drawEllipse(QRectF(2, 2, 8, 8));
        p.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
        break;
    }
    case Glyph::Save:
        p.setBrush(blue);
        p.drawRect(QRectF(2, 2, 12, 12));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 2, 8, 5));
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(QRectF(5, 10, 6, 4));
        break;
    case Glyph::Preview:
        p.setBrush(QColor(0, 0, 128));
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawRect(QRectF(1 + c * 5, 3 + r * 6, 4, 4));
        break;
    }
}

} // namespace

namespace {

// The glyph of a disabled button, drawn the classic way: its shape in grey over a white
// copy shifted one design pixel down and to the right, so that it reads as etched into the
// face. Qt's own disabled form of a coloured glyph stays too dark to tell from an enabled one.
QPixmap disabledGlyph(const QPixmap &normal, qreal ratio)
{
    QImage shape = normal.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    auto tinted = [&shape](const QColor &colour) {
        QImage t = shape;
        QPainter p(&t);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(t.rect(), colour);
        return t;
    };
    QImage out(shape.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    {
        const int shift = std::max(1, qRound(ratio));
        QPainter p(&out);
        p.drawImage(QPoint(shift, shift), tinted(QColor(255, 255, 255)));
        p.drawImage(QPoint(0, 0), tinted(QColor(128, 128, 128)));
    }
    return QPixmap::fromImage(out);
}

} // namespace

QIcon glyphIcon(Glyph glyph)
{
    // Drawn at the device pixels of the screen the button is on.
    return drawnIcon(
        [glyph](QPainter &p) {
            p.setRenderHint(QPainter::Antialiasing);
            drawGlyph(p, glyph);
        },
        16, disabledGlyph);
}

QLabel *label(QWidget *parent, const QString &text, QPoint at)
{
    auto *l = new QLabel(text, parent);
    l->adjustSize();
    l->move(at);
    return l;
}

QLabel *label(QWidget *parent, const QString &text, const QRect &rect, Qt::Alignment align)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(align);
    l->setGeometry(rect);
    return l;
}

namespace {

// A widget's frame lines in device pixels. A line one logical pixel wide drawn with the
// painter's scale lands on a fractional device column at 125 % or 150 %, and the part of it
// outside the widget's whole device pixels is clipped away: the line vanishes for some
// positions of the widget. Here every line is a run of whole device pixels, as thick as the
// scale rounded (one at 100 % and 125 %, two at 150 % and 200 %), and a widget's outer lines
// lie on the outermost device pixels it owns.
class DeviceLines {
public:
    explicit DeviceLines(QPainter &p) : m_painter(p)
    {
        m_painter.save();
        m_painter.resetTransform();
        m_toDevice = m_painter.deviceTransform();
        m_painter.setWorldTransform(m_toDevice.inverted());
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_line = std::max(1, qRound(m_toDevice.m11()));
    }
    ~DeviceLines() { m_painter.restore(); }
    DeviceLines(const DeviceLines &) = delete;
    DeviceLines &operator=(const DeviceLines &) = delete;

    // The device pixels of the logical pixel rectangle `r`: from the first device pixel at or
    // after its start to the last one that ends at or before its end.
    QRect device(const QRect &r) const
    {
        const QPointF a = m_toDevice.map(QPointF(r.left(), r.top()));
        const QPointF b = m_toDevice.map(QPointF(r.left() + r.width(), r.top() + r.height()));
        const int left = int(std::ceil(a.x() - Slack));
        const int top = int(std::ceil(a.y() - Slack));
        const int right = int(std::floor(b.x() + Slack));
        const int bottom = int(std::floor(b.y() + Slack));
        return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }

    int line() const { return m_line; }

    // The four lines along the inside of `box` (device pixels), in `topLeft` on the top and
    // left, in `bottomRight` on the bottom and right.
    void box(const QRect &box, const QColor &topLeft, const QColor &bottomRight)
    {
        const int t = m_line;
        m_painter.fillRect(QRect(box.left(), box.top(), box.width(), t), topLeft);
        m_painter.fillRect(QRect(box.left(), box.top(), t, box.height()), topLeft);
        m_painter.fillRect(QRect(box.left() + t, box.bottom() - t + 1, box.width() - t, t),
                           bottomRight);
        m_painter.fillRect(QRect(box.right() - t + 1, box.top() + t, t, box.height() - t),
                           bottomRight);
    }

private:
    static constexpr double Slack = 1e-6;
    QPainter &m_painter;
    QTransform m_toDevice;
    int m_line = 1;
};

// A group box drawn the classic way: an etched frame whose top line runs through the middle
// of the caption, the caption on the frame near its left end. Its children are placed in the
// box's own coordinates, so the places do not depend on how a style lays out a title.
class EtchedGroupBox : public QGroupBox {
public:
    EtchedGroupBox(const QString &caption, QWidget *parent) : QGroupBox(caption, parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QFontMetrics fm(font());
        {
            // A dark frame and a light one a line further right and down.
            DeviceLines lines(p);
            const int top = fm.height() / 2;
            const QRect outer = lines.device(QRect(0, top, width(), height() - top));
            const int t = lines.line();
            const QRect dark = outer.adjusted(0, 0, -t, -t);
            const QColor darkColour = palette().color(QPalette::Dark);
            const QColor lightColour = palette().color(QPalette::Light);
            lines.box(dark, darkColour, darkColour);
            lines.box(dark.translated(t, t), lightColour, lightColour);
        }
        const QString caption = title();
        if (caption.isEmpty())
            return;
        const QRect text(8, 0, fm.horizontalAdvance(caption), fm.height());
        p.fillRect(text, palette().brush(QPalette::Window));
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    }
};

} // namespace

QGroupBox *groupBox(QWidget *parent, const QString &caption, const QRect &rect)
{
    auto *g = new EtchedGroupBox(caption, parent);
    g->setGeometry(rect);
    return g;
}

namespace {

// A lowered panel: a one-pixel bevel, shadow on the top and left edges, a lighter line on the
// bottom and right ones. The style's own sunken panel draws those two edges in the highlight
// colour, which vanishes on the light page of a tab, so the panel looked cut off there.
class LoweredPanel : public QFrame {
public:
    explicit LoweredPanel(QWidget *parent) : QFrame(parent)
    {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        DeviceLines lines(p);
        lines.box(lines.device(rect()), palette().color(QPalette::Dark),
                  palette().color(QPalette::Mid));
    }
};

} // namespace

QFrame *panel(QWidget *parent, const QRect &rect, bool lowered)
{
    QFrame *f = nullptr;
    if (lowered) {
        f = new LoweredPanel(parent);
    } else {
        f = new QFrame(parent);
        f->setFrameStyle(QFrame::NoFrame);
    }
    f->setGeometry(rect);
    return f;
}

QPushButton *button(QWidget *parent, const QString &caption, const QRect &rect, const QString &hint)
{
    auto *b = new QPushButton(caption, parent);
    b->setGeometry(rect);
    b->setAutoDefault(false);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

QPushButton *bitBtn(QWidget *parent, Glyph glyph, const QRect &rect, const QString &hint,
                    const QString &caption)
{
    QPushButton *b = button(parent, caption, rect, hint);
    b->setIcon(glyphIcon(glyph));
    b->setIconSize(QSize(16, 16));
    return b;
}

QCheckBox *checkBox(QWidget *parent, const QString &caption, const QRect &rect)
{
    auto *c = new QCheckBox(caption, parent);
    c->setGeometry(rect);
    return c;
}

QRadioButton *radioButton(QWidget *parent, const QString &caption, const QRect &rect)
{
    auto *r = new QRadioButton(caption, parent);
    r->setGeometry(rect);
    return r;
}

QComboBox *dropDownList(QWidget *parent, const QRect &rect, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setEditable(false);
    c->addItems(items);
    c->setCurrentIndex(-1);
    c->setGeometry(rect);
    return c;
}

QLineEdit *valueField(QWidget *parent, const QRect &rect, const QString &text)
{
    auto *e = new QLineEdit(text, parent);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = e->font();
    f.setBold(true);
    e->setFont(f);
    e->setGeometry(rect);
    return e;
}

RichPane *richPane(QWidget *parent, const QRect &rect)
{
    auto *r = new RichPane(parent);
    r->setReadOnly(true);
    // Read-only, but with a caret that the keys move, as the reader expects of a text pane.
    r->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    r->setAcceptRichText(true);
    r->setLineWrapMode(QTextEdit::WidgetWidth);
    r->setGeometry(rect);
    return r;
}

void useButtonFace(QWidget *pane)
{
    const QPalette &current = pane->palette();
    // Already so (the usual case when the album moves on): nothing to change or propagate.
    if (current.color(QPalette::Base) == current.color(QPalette::Button) &&
        current.isBrushSet(QPalette::Active, QPalette::Base))
        return;
    QPalette pal = current;
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    pane->setPalette(pal);
}

PictureBox *picture(QWidget *parent, const QRect &rect, bool stretch)
{
    auto *p = new PictureBox(parent);
    p->setStretch(stretch);
    p->setGeometry(rect);
    return p;
}

PanelStatusBar *statusBar(QWidget *parent, const QList<int> &widths, const QList<QString> &captions)
{
    auto *bar = new PanelStatusBar(parent);
    bar->setPanels(widths);
    for (int i = 0; i < captions.size() && i < widths.size(); ++i) {
        if (captions[i].isNull())
            continue;
        bar->setPanelText(i, captions[i]);
        bar->setPanelAlignment(i, Qt::AlignRight);
    }
    return bar;
}

namespace {

// Re-places a docked widget whenever its parent changes size.
class BottomDock : public QObject {
public:
    BottomDock(QWidget *widget) : QObject(widget), m_widget(widget)
    {
        widget->parentWidget()->installEventFilter(this);
        place();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget->parentWidget() && event->type() == QEvent::Resize)
            place();
        return false;
    }

private:
    void place()
    {
        const QWidget *host = m_widget->parentWidget();
        const QRect area = host->contentsRect();
        const int h = m_widget->height();
        m_widget->setGeometry(area.left(), area.bottom() + 1 - h, area.width(), h);
    }

    QWidget *m_widget;
};

} // namespace

void dockBottom(QWidget *widget, int height)
{
    widget->resize(widget->width(), height);
    new BottomDock(widget);
}

ToggleButton::ToggleButton(QWidget *parent) : QToolButton(parent)
{
}

void ToggleButton::focusInEvent(QFocusEvent *event)
{
    QToolButton::focusInEvent(event);
    runGuarded(this, [this] {
        if (QButtonGroup *buttons = group())
            for (QAbstractButton *b : buttons->buttons())
                b->setFocusPolicy(Qt::FocusPolicy(b->focusPolicy() | Qt::TabFocus));
    });
}

void ToggleButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);

    // The bevel: the button's palette with the default caption colour. A palette equal to the
    // one kept is replaced by it, whose cache key the style has seen before.
    QPalette bevelPalette = option.palette;
    const QPalette standard = QApplication::palette(this);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        bevelPalette.setColor(group, QPalette::ButtonText,
                              standard.color(group, QPalette::ButtonText));
    if (!(bevelPalette == m_bevel))
        m_bevel = bevelPalette;
    QStyleOptionToolButton bevel = option;
    bevel.palette = m_bevel;
    bevel.text.clear();
    bevel.icon = QIcon();
    p.drawComplexControl(QStyle::CC_ToolButton, bevel);

    // The caption, in the button's own palette, where and as the style draws a tool button's
    // label.
    QStyle::State state = option.state & ~QStyle::State_Sunken;
    if ((state & QStyle::State_AutoRaise) &&
        (!(state & QStyle::State_MouseOver) || !(state & QStyle::State_Enabled)))
        state &= ~QStyle::State_Raised;
    if ((option.state & QStyle::State_Sunken) && (option.activeSubControls & QStyle::SC_ToolButton))
        state |= QStyle::State_Sunken;
    QStyleOptionToolButton label = option;
    label.state = state;
    const QRect button =
        style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, this);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    label.rect = button.adjusted(frame, frame, -frame, -frame);
    p.drawControl(QStyle::CE_ToolButtonLabel, label);
}

// A link label: blue, bold, underlined, with the hand cursor.
namespace {

// Draws the row as the style does, then, on the current row of a focused list, a dotted frame
// in the colour of the selection's text, which shows on the selection and beside it alike.
class ListFocusDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!(option.state & QStyle::State_HasFocus))
            return;
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->setPen(
            QPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text), 0,
                 Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5));
        painter->restore();
    }
};

} // namespace

void showListFocus(QAbstractItemView *list)
{
    list->setItemDelegate(new ListFocusDelegate(list));
}

namespace {

// Shows a link's keyboard focus: the label's background turns a light shade of the highlight
// colour while it has the focus, and the text keeps its place and colour.
class LinkFocusMark : public QObject {
public:
    explicit LinkFocusMark(QLabel *link) : QObject(link), m_link(link)
    {
        QPalette pal = link->palette();
        pal.setColor(QPalette::Window, pal.color(QPalette::Highlight).lighter(170));
        link->setPalette(pal);
        link->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_link &&
            (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
            const bool focused = event->type() == QEvent::FocusIn;
            runGuarded(m_link, [this, focused] { m_link->setAutoFillBackground(focused); });
        }
        return false;
    }

private:
    QLabel *m_link;
};

} // namespace

void makeLink(QLabel *l, int pixels)
{
    l->setFont(pixelFont(QStringLiteral("MS Sans Serif"), pixels, true, false, true));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    l->setPalette(pal);
    l->setCursor(screenCursor(ScreenCursor::Hand));
    l->adjustSize();
    // A Tab stop: Enter or Space opens it as a click does (its owner's key handling).
    l->setFocusPolicy(Qt::StrongFocus);
    new LinkFocusMark(l);
    markAsLink(l);
}

void setTextColour(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    w->setPalette(pal);
}

QToolButton *toggleButton(QWidget *parent, const QString &caption, const QRect &rect)
{
    auto *b = new ToggleButton(parent);
    b->setText(caption);
    b->setCheckable(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setGeometry(rect);
    return b;
}

} // namespace kraeved::formkit
