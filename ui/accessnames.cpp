#include "ui/accessnames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QWidget>

namespace kraeved::accessnames {

namespace {

// Qt's own inner widgets (a scroll area's viewport and bars, a spin box's field, a combo box's
// list) carry names starting "qt_" or none at all; the forms name every control they make.
bool isOwnControl(const QWidget *w)
{
    const QString name = w->objectName();
    return !name.isEmpty() && !name.startsWith(u"qt_");
}

// Inside a Qt widget that speaks for its parts (the spin box's field, the tab bar's buttons).
bool isInnerPart(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p))
            return true;
        if (p->isWindow())
            break;
    }
    return false;
}

QString captionOf(const QWidget *w)
{
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (const auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title().trimmed();
    if (const auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    return {};
}

bool isClickable(const QWidget *w)
{
    // Links, thumbnails, the photograph and the seek bar show their own cursor.
    return qobject_cast<const QAbstractButton *>(w) || w->testAttribute(Qt::WA_SetCursor);
}

bool showsTextOrList(const QWidget *w)
{
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTabWidget *>(w);
}

} // namespace

QList<QWidget *> namedControls(QWidget *form)
{
    QList<QWidget *> controls;
    const QList<QWidget *> all = form->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (!isOwnControl(w) || isInnerPart(w))
            continue;
        if (w->focusPolicy() != Qt::NoFocus || isClickable(w) || showsTextOrList(w))
            controls.append(w);
    }
    return controls;
}

void nameControls(QWidget *form, const NameList &names)
{
    QHash<const QWidget *, QString> table;
    for (const auto &[control, name] : names)
        table.insert(control, QString::fromUtf8(name));
    for (QWidget *w : namedControls(form)) {
        if (!w->accessibleName().isEmpty())
            continue;
        if (const auto it = table.constFind(w); it != table.constEnd()) {
            w->setAccessibleName(*it);
            continue;
        }
        if (!captionOf(w).isEmpty())
            continue;
        if (!w->toolTip().isEmpty())
            w->setAccessibleName(w->toolTip());
    }
}

void orderFocus(const QList<QWidget *> &controls)
{
    QWidget *previous = nullptr;
    for (QWidget *w : controls) {
        Q_ASSERT(w);
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

} // namespace kraeved::accessnames
