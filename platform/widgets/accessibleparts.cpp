#include "platform/widgets/accessibleparts.h"

#include "platform/widgets/panelstatusbar.h"
#include "platform/widgets/picturebox.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>

namespace kraeved {

namespace {

constexpr const char *LinkProperty = "kraevedLink";

// One caption and its values, with the panels they cover.
struct PanelGroup {
    QString text;
    int first = 0;
    int last = 0;
};

bool isCaption(const PanelStatusBar &bar, int panel)
{
    // Captions are right-aligned against the value that follows them.
    return bar.panelText(panel).trimmed().endsWith(u':');
}

QList<PanelGroup> panelGroups(const PanelStatusBar &bar)
{
    QList<PanelGroup> groups;
    PanelGroup current;
    bool open = false;
    const auto close = [&] {
        if (open && !current.text.trimmed().isEmpty())
            groups.append(current);
        open = false;
    };
    for (int i = 0; i < bar.panelCount(); ++i) {
        const QString text = bar.panelText(i).trimmed();
        if (isCaption(bar, i)) {
            close();
            current = {text, i, i};
            open = true;
            continue;
        }
        if (text.isEmpty())
            continue;
        if (!open) {
            current = {text, i, i};
            open = true;
            close();
            continue;
        }
        current.text += u' ' + text;
        current.last = i;
    }
    close();
    return groups;
}

// One caption of a status bar and its values, as a text of its own. It asks the bar for its
// texts each time, so it says what the panels show now.
class PanelGroupInterface : public QAccessibleInterface {
public:
    PanelGroupInterface(PanelStatusBar *bar, int group) : m_bar(bar), m_group(group) {}

    bool isValid() const override { return m_bar && m_group < panelGroups(*m_bar).size(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_bar ? m_bar->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_bar ? QAccessible::queryAccessibleInterface(m_bar.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!m_bar || (t != QAccessible::Name && t != QAccessible::Value))
            return {};
        const QList<PanelGroup> groups = panelGroups(*m_bar);
        return m_group < groups.size() ? groups[m_group].text : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!m_bar)
            return {};
        const QList<PanelGroup> groups = panelGroups(*m_bar);
        if (m_group >= groups.size())
            return {};
        const QRect r =
            m_bar->panelRect(groups[m_group].first).united(m_bar->panelRect(groups[m_group].last));
        return QRect(m_bar->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !m_bar || !m_bar->isVisible();
        return s;
    }

private:
    QPointer<PanelStatusBar> m_bar;
    int m_group;
};

// A status bar: its children are its captions with their values.
class StatusBarInterface : public QAccessibleWidget {
public:
    explicit StatusBarInterface(PanelStatusBar *bar)
        : QAccessibleWidget(bar, QAccessible::StatusBar)
    {
    }
    ~StatusBarInterface() override
    {
        for (QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(panelGroups(bar()).size()); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        while (m_children.size() <= index) {
            auto *iface = new PanelGroupInterface(&bar(), int(m_children.size()));
            m_children.append(QAccessible::registerAccessibleInterface(iface));
        }
        return QAccessible::accessibleInterface(m_children[index]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (qsizetype i = 0; i < m_children.size(); ++i)
            if (QAccessible::accessibleInterface(m_children[i]) == child)
                return int(i);
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface *c = child(i); c && c->rect().contains(x, y))
                return c;
        return nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        // Without a name of its own the bar says what it shows.
        if (t == QAccessible::Name && bar().accessibleName().isEmpty())
            return spokenPanels(bar()).join(u", ");
        // A bar's hint (the settings bar shows the program's own path) is not read out as its
        // description: the panels say what it shows.
        if (t == QAccessible::Description)
            return bar().accessibleDescription();
        return QAccessibleWidget::text(t);
    }

private:
    PanelStatusBar &bar() const { return *static_cast<PanelStatusBar *>(widget()); }
    mutable QList<QAccessible::Id> m_children;
};

// A picture: an image a reader names by what it shows. Where it is clicked (it shows its own
// cursor), it can be pressed; where it has a menu, the menu can be asked for.
class PictureInterface : public QAccessibleWidget {
public:
    explicit PictureInterface(PictureBox *box) : QAccessibleWidget(box, QAccessible::Graphic) {}

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (widget()->testAttribute(Qt::WA_SetCursor))
            names.prepend(pressAction());
        if (widget()->contextMenuPolicy() == Qt::CustomContextMenu)
            names.append(showMenuAction());
        return names;
    }
    void doAction(const QString &action) override
    {
        auto *box = static_cast<PictureBox *>(widget());
        const QPoint centre = box->rect().center();
        if (action == pressAction() && box->testAttribute(Qt::WA_SetCursor)) {
            // What a click with the mouse in the middle of the picture does.
            Q_EMIT box->mousePressed(Qt::LeftButton, centre);
            Q_EMIT box->mouseReleased(Qt::LeftButton, centre);
            Q_EMIT box->clicked();
        } else if (action == showMenuAction() &&
                   box->contextMenuPolicy() == Qt::CustomContextMenu) {
            Q_EMIT box->mousePressed(Qt::RightButton, centre);
            Q_EMIT box->mouseReleased(Qt::RightButton, centre);
        } else {
            QAccessibleWidget::doAction(action);
        }
    }
};

// A label or frame that opens something when clicked: a link, pressed as the mouse presses it.
class LinkInterface : public QAccessibleWidget {
public:
    explicit LinkInterface(QWidget *w) : QAccessibleWidget(w, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            if (!widget()->accessibleName().isEmpty())
                return widget()->accessibleName();
            if (const auto *label = qobject_cast<const QLabel *>(widget());
                label && !label->text().isEmpty())
                return label->text();
            return widget()->toolTip();
        }
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty() &&
            widget()->toolTip() == text(QAccessible::Name))
            return {};
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        return s;
    }
    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        QWidget *w = widget();
        const QPointF centre = QRectF(w->rect()).center();
        const QPointF global = w->mapToGlobal(centre);
        QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &release);
    }
};

// A checkable button of an exclusive group (the album's variant buttons): one choice of several,
// said as a radio button with its state.
class RadioInterface : public QAccessibleWidget {
public:
    explicit RadioInterface(QAbstractButton *b) : QAccessibleWidget(b, QAccessible::RadioButton) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return button().text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button().isChecked();
        return s;
    }
    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (action == pressAction())
            button().click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton &button() const { return *static_cast<QAbstractButton *>(widget()); }
};

bool isOneOfAGroup(const QWidget *w)
{
    const auto *b = qobject_cast<const QAbstractButton *>(w);
    return b && b->isCheckable() && b->group() && b->group()->exclusive() &&
           !qobject_cast<const QRadioButton *>(w);
}

QAccessibleInterface *programInterfaces(const QString &className, QObject *object)
{
    auto *w = qobject_cast<QWidget *>(object);
    if (!w)
        return nullptr;
    if (w->property(LinkProperty).toBool())
        return new LinkInterface(w);
    // A window of the program's own made of a plain widget (the main window, the search window)
    // is a window to a reader, named by its title, as Qt's dialogs are; Qt alone calls it a
    // filler.
    if (w->isWindow() && w->metaObject()->superClass() == &QWidget::staticMetaObject)
        return new QAccessibleWidget(w, QAccessible::Window);
    if (isOneOfAGroup(w))
        return new RadioInterface(static_cast<QAbstractButton *>(w));
    if (className == u"kraeved::PanelStatusBar")
        return new StatusBarInterface(static_cast<PanelStatusBar *>(w));
    if (className == u"kraeved::PictureBox")
        return new PictureInterface(static_cast<PictureBox *>(w));
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(programInterfaces);
}

void markAsLink(QWidget *widget)
{
    widget->setProperty(LinkProperty, true);
    renewAccessibleInterface(widget);
}

void renewAccessibleInterface(QWidget *widget)
{
    // Qt makes a control's interface on its first event (a text set while the form is built)
    // and keeps it; the next query after this one makes it anew.
    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

QList<QString> spokenPanels(const PanelStatusBar &bar)
{
    QList<QString> texts;
    for (const PanelGroup &g : panelGroups(bar))
        texts.append(g.text);
    return texts;
}

} // namespace kraeved
