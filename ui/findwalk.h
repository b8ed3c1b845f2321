#pragma once

#include <QString>

#include <functional>

namespace kraeved {

class RichPane;
class SearchDialog;

// One "Найти далее" of a search dialog, as the library's and the album's searches run it. The
// walk of the scope checked in the dialog runs with the stop request cleared; a second start
// while it runs (Enter or the button pressed again from inside the walk) is ignored. A walk
// that reaches the end of its scope without a hit is named in a message over the dialog, which
// stays open. The search behind the dialog supplies the walks and reads the stop request at
// each of their steps.
class FindWalk {
public:
    struct Scope {
        // 1 when the search ended (a hit, a stop, an empty pattern), -1 when the scope was
        // walked without a hit.
        std::function<int()> walk;
        // What ends the miss message: Текст "<pattern>" <missEnding>.
        QString missEnding;
    };
    struct Scopes {
        Scope current;    // the current article or section
        Scope group;      // the book or the theme
        Scope everywhere; // the whole library or album
    };

    // `afterMiss`, when given, runs after a miss, once the walk is over and before the message.
    FindWalk(SearchDialog &dialog, Scopes scopes, std::function<void()> afterMiss = {});

    // "Найти далее" and Enter.
    void findNext();
    // "Отмена": the walk under way stops at its next step, and the dialog closes.
    void cancel();

    bool isWalking() const { return m_walking; }
    bool stopRequested() const { return m_stop; }

    // Searches `pane` from its caret for the dialog's pattern and letter case. A hit is selected
    // and scrolled with `linesAbove` lines shown above its line, the pane takes the focus and the
    // dialog closes. The position of the hit; -1 when the pattern is not in the rest of the
    // text; 1 for an empty pattern.
    int findInPane(RichPane &pane, int linesAbove);

private:
    SearchDialog &m_dialog;
    Scopes m_scopes;
    std::function<void()> m_afterMiss;
    bool m_stop = false;
    bool m_walking = false;
};

} // namespace kraeved
