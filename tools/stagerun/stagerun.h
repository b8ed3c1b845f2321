#pragma once

#include "app/mainstage.h"
#include "platform/widgets/messages.h"
#include "tools/stagerun/stageaccess.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace kraeved::test {

// Runs the program's main stage in-process on a disc folder, with a temporary system folder
// (KRAEVED_WINDIR) and message boxes answered instead of shown. Each message asked for is
// recorded; the answer is `answer` (by default the first button the box offers).
class StageRun {
public:
    explicit StageRun(const QString &discDir, const QString &systemDir = {});
    ~StageRun();

    // Creates the windows and waits until the loading sequence has ended (or the program
    // ended early). Returns false on a time-out.
    bool start(const MainStageOptions &options = {}, int timeoutMs = 20000);
    // Closes the main window as the user would (runs the shutdown order) and drops the stage.
    void close();

    MainStage &stage() const { return *m_stage; }
    // The stage's behaviour objects and services.
    StageAccess parts() const { return StageAccess(*m_stage); }
    const QString &systemDir() const { return m_systemDir; }
    QString userSettingsFile() const;

    // Messages shown so far, in order.
    QList<MessageRequest> messages;
    std::function<QMessageBox::StandardButton(const MessageRequest &)> answer;

    bool loaded = false;
    bool finished = false;

    // The titles of the messages shown.
    QStringList messageTitles() const;

private:
    QString m_discDir;
    QString m_systemDir;
    std::unique_ptr<QTemporaryDir> m_ownSystemDir;
    std::unique_ptr<MainStage> m_stage;
};

} // namespace kraeved::test
