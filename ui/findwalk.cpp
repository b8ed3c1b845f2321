/*
 * Runs the walk of the checked scope and reports a miss, while two flags carry the state between
 * nested calls. The walk runs inside findNext() and may call findInPane() for a text; cancel()
 * reaches it through the stop flag. Only a result of -1 leads to the message.
 */
#include "ui/findwalk.h"

#include "platform/rtf/richpane.h"
#include "platform/widgets/messages.h"
#include "ui/searchdialog.h"
#include "ui/uitexts.h"

#include <QScopeGuard>

namespace kraeved {

FindWalk::FindWalk(SearchDialog &dialog, Scopes scopes, std::function<void()> afterMiss)
    : m_dialog(dialog), m_scopes(std::move(scopes)), m_afterMiss(std::move(afterMiss))
{
}

void FindWalk::findNext()
{
    if (m_walking)
        return;
    SearchDialog &d = m_dialog;
    m_stop = false;
    // With no scope checked this value stays, and the search ends silently.
    int result = 1;
    QString ending;
    {
        // The inner block ends before the miss is handled, so isWalking() is already false in
        // m_afterMiss and during the message.
        m_walking = true;
        const auto done = qScopeGuard([this] { m_walking = false; });
        const Scope *scope = nullptr;
        if (d.currentScopeOption->isChecked())
            scope = &m_scopes.current;
        else if (d.groupScopeOption->isChecked())
            scope = &m_scopes.group;
        else if (d.everywhereOption->isChecked())
            scope = &m_scopes.everywhere;
        if (scope) {
            result = scope->walk();
            ending = scope->missEnding;
        }
    }
    if (result != -1)
        return;
    if (m_afterMiss)
        m_afterMiss();
    showMessage(&d, QMessageBox::NoIcon, QString::fromUtf8(uitexts::ApplicationTitle),
                d.missMessage(ending));
}

void FindWalk::cancel()
{
    // The flag stays set after the walk has ended, until the next findNext() clears it.
    m_stop = true;
    m_dialog.close();
}

int FindWalk::findInPane(RichPane &pane, int linesAbove)
{
    SearchDialog &d = m_dialog;
    const QString pattern = d.patternField->text();
    if (pattern.isEmpty())
        return 1;
    const int p = pane.find(pattern, pane.searchStart(), d.matchCaseOption->isChecked());
    if (p < 0)
        return -1;
    pane.setFocus();
    pane.showMatch(p, int(pattern.size()), linesAbove);
    d.close();
    return p;
}

} // namespace kraeved
