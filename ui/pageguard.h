#pragma once

#include <QObject>

#include <functional>
#include <vector>

class QEvent;
class QTabWidget;

namespace kraeved {

// The rule "may the user leave the page in front now" for pages. Parts of the program
// register their rules; every tab change the user asks for (a click or a key on the tab bar,
// Ctrl+Tab on the pages) asks the armed rules first, and one that says no keeps the page. The
// program's own changes of the page are not asked about.
class PageGuard : public QObject {
    Q_OBJECT
public:
    explicit PageGuard(QTabWidget &pages);
    ~PageGuard() override;

    // A rule: `armed` says whether it applies now (while one is armed, the wheel does not
    // change tabs either, as it would leap over tabs unasked); `mayLeave` is asked before a
    // change and may ask the user; false keeps the page.
    void addRule(std::function<bool()> armed, std::function<bool()> mayLeave);

    // True while any rule applies.
    bool isArmed() const;
    // Asks the armed rules in the order they were added; true when the page may be left.
    bool mayLeave() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Rule {
        std::function<bool()> armed;
        std::function<bool()> mayLeave;
    };
    // The tab a user's event on the tab bar or the page control would make current, or −1
    // when it changes nothing.
    int requestedTab(QObject *watched, QEvent *event) const;
    int nextEnabledTab(int from, int step, bool wrap) const;

    QTabWidget &m_pages;
    std::vector<Rule> m_rules;
};

} // namespace kraeved
