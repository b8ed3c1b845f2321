/*
 * Lets rules veto a tab change made by mouse or keyboard before it happens. The guard filters the
 * events of a tab widget and its tab bar, predicts which tab an event would select, and swallows
 * the event if an armed rule refuses to leave the current page. It never switches tabs itself, and
 * a direct setCurrentIndex call raises no input event, so the rules are not asked about it.
 */
#include "ui/pageguard.h"

#include "platform/widgets/messages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

namespace kraeved {

PageGuard::PageGuard(QTabWidget &pages) : m_pages(pages)
{
    // Both objects are watched because clicks and arrow keys are handled at the bar, Ctrl+Tab at
    // the tab widget.
    m_pages.installEventFilter(this);
    m_pages.tabBar()->installEventFilter(this);
}

PageGuard::~PageGuard() = default;

// Both callbacks are stored and run during later events, so whatever they capture must outlive the
// guard.
void PageGuard::addRule(std::function<bool()> armed, std::function<bool()> mayLeave)
{
    m_rules.push_back({std::move(armed), std::move(mayLeave)});
}

bool PageGuard::isArmed() const
{
    for (const Rule &r : m_rules)
        if (r.armed())
            return true;
    return false;
}

// Asks armed rules in the order they were added and stops at the first refusal, so later ones are
// not consulted. With no armed rule the answer is true.
bool PageGuard::mayLeave() const
{
    for (const Rule &r : m_rules)
        if (r.armed() && !r.mayLeave())
            return false;
    return true;
}

int PageGuard::nextEnabledTab(int from, int step, bool wrap) const
{
    const QTabBar *bar = m_pages.tabBar();
    const int count = bar->count();
    int index = from;
    // At most count - 1 steps, so the search never comes back to the starting tab.
    for (int pass = 1; pass < count; ++pass) {
        index += step;
        // Adding count keeps the remainder from going negative: with 4 tabs, stepping back from 0
        // gives (-1 + 4) % 4 = 3.
        if (wrap)
            index = (index + count) % count;
        else if (index < 0 || index >= count)
            return -1;
        if (bar->isTabEnabled(index))
            return index;
    }
    return -1;
}

// Returns the index of the tab the event would select, or -1 if it would select none.
int PageGuard::requestedTab(QObject *watched, QEvent *event) const
{
    // What the tab bar and the tab widget do with these events, worked out before they do it.
    QTabBar *bar = m_pages.tabBar();
    const int current = m_pages.currentIndex();
    const QEvent::Type type = event->type();
    if (watched == bar) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
            type == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton)
                return -1;
            const int selectOn =
                bar->style()->styleHint(QStyle::SH_TabBar_SelectMouseType, nullptr, bar);
            // The style decides whether press or release selects. A double click arrives in place
            // of the second press, so it counts as one.
            const bool selects = type == selectOn || (type == QEvent::MouseButtonDblClick &&
                                                      selectOn == QEvent::MouseButtonPress);
            if (!selects)
                return -1;
            const int index = bar->tabAt(mouse->position().toPoint());
            return index >= 0 && bar->isTabEnabled(index) ? index : -1;
        }
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key != Qt::Key_Left && key != Qt::Key_Right)
                return -1;
            // In a right-to-left layout the Right key moves to the lower index.
            const int back = bar->isRightToLeft() ? Qt::Key_Right : Qt::Key_Left;
            return nextEnabledTab(current, key == back ? -1 : 1, false);
        }
        return -1;
    }
    if (watched == &m_pages && type == QEvent::KeyPress) {
        // Ctrl+Tab and Ctrl+Shift+Tab from anywhere on the pages, round the ends.
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const int key = keyEvent->key();
        if ((key != Qt::Key_Tab && key != Qt::Key_Backtab) ||
            !keyEvent->modifiers().testFlag(Qt::ControlModifier) || bar->count() < 2)
            return -1;
        // Shift+Tab usually arrives as Key_Backtab, but Key_Tab with Shift is accepted too.
        const bool back =
            key == Qt::Key_Backtab || keyEvent->modifiers().testFlag(Qt::ShiftModifier);
        return nextEnabledTab(current, back ? -1 : 1, true);
    }
    return -1;
}

bool PageGuard::eventFilter(QObject *watched, QEvent *event)
{
    // Without an armed rule every change is allowed as it comes.
    if ((watched == &m_pages || watched == m_pages.tabBar()) && isArmed()) {
        // While a rule is armed, the wheel over the bar is swallowed without asking any rule.
        if (event->type() == QEvent::Wheel && watched == m_pages.tabBar())
            return true;
        const int target = requestedTab(watched, event);
        if (target >= 0 && target != m_pages.currentIndex()) {
            // Stays false unless mayLeave completes and agrees, so a check cut short keeps the
            // current page.
            bool allowed = false;
            runGuarded(m_pages.window(), [&] { allowed = mayLeave(); });
            if (!allowed)
                return true;
            // The change itself is made by the tab bar or the tab widget, as it would be.
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kraeved
