#include "ui/searchcommands.h"

#include "platform/widgets/keypreview.h"
#include "platform/widgets/messages.h"
#include "ui/searchdialog.h"

namespace kraeved {

SearchCommands::SearchCommands(SearchDialog &dialog, Handlers handlers, QObject *parent)
    : QObject(parent), m_dialog(dialog), m_handlers(std::move(handlers))
{
    SearchDialog &d = m_dialog;
    connect(d.findNextButton, &QPushButton::clicked, this,
            guard(&d, [this] { m_handlers.findNext(); }));
    connect(d.cancelButton, &QPushButton::clicked, this,
            guard(&d, [this] { m_handlers.cancel(); }));
    for (QRadioButton *scope : {d.everywhereOption, d.groupScopeOption, d.currentScopeOption})
        connect(scope, &QRadioButton::toggled, this, guard(&d, [this](bool checked) {
                    if (checked)
                        m_handlers.scopeChanged();
                }));
    m_keys = std::make_unique<KeyPreview>(d, [this](int key) { return keyPressed(key); });
}

// The dialog outlives this object; the key preview goes with it and calls into it no more.
SearchCommands::~SearchCommands() = default;

bool SearchCommands::keyPressed(int key)
{
    if (key == Qt::Key_Escape) {
        // Only the dialog closes: a walk under way goes on to its end.
        m_dialog.close();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        runGuarded(&m_dialog, [this] { m_handlers.findNext(); });
        return true;
    }
    return false;
}

} // namespace kraeved
