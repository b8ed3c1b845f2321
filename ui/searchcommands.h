#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace kraeved {

class KeyPreview;
class SearchDialog;

// The commands of a search dialog handed to the search behind it: "Найти далее" and Enter run
// the next step, "Отмена" the stop, a new scope its rule; Esc closes the dialog only (a walk
// under way goes on to its end). The dialog outlives the search: the key preview goes with
// this object.
class SearchCommands : public QObject {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void()> findNext;
        std::function<void()> cancel;
        std::function<void()> scopeChanged;
    };

    SearchCommands(SearchDialog &dialog, Handlers handlers, QObject *parent);
    ~SearchCommands() override;

private:
    bool keyPressed(int key);

    SearchDialog &m_dialog;
    Handlers m_handlers;
    // Last, so that it goes first: no key reaches the handlers once they are gone.
    std::unique_ptr<KeyPreview> m_keys;
};

} // namespace kraeved
