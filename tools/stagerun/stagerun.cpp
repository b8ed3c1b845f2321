/*
 * Starts a main stage inside the test process, waits for its loading to end and shuts it down
 * again. The constructor prepares the process-wide settings and environment, start() installs the
 * message responder and then creates the stage, and close() or the destructor drops it. The
 * lambdas given out in start() write to this object's messages and flags, so it must outlive the
 * stage.
 */
#include "tools/stagerun/stagerun.h"

#include "catalogue/disclayout.h"
#include "ui/mainwindow.h"

#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace kraeved::test {

StageRun::StageRun(const QString &discDir, const QString &systemDir) : m_discDir(discDir)
{
    QStandardPaths::setTestModeEnabled(true);
    if (systemDir.isEmpty()) {
        m_ownSystemDir = std::make_unique<QTemporaryDir>();
        m_systemDir = m_ownSystemDir->path();
    } else {
        m_systemDir = systemDir;
    }
    // Set here, ahead of start(), so the stage finds the variables in place from its first step.
    qputenv("KRAEVED_WINDIR", m_systemDir.toLocal8Bit());
    // Players and sounds never need a display or a sound card in tests.
    qputenv("KRAEVED_MPV_VO", "null");
    qputenv("KRAEVED_MPV_AO", "null");
}

StageRun::~StageRun()
{
    // The stage goes first, so messages asked for while it is torn down still reach the responder;
    // that responder captures this and has to be cleared afterwards.
    m_stage.reset();
    setMessageResponder({});
}

bool StageRun::start(const MainStageOptions &options, int timeoutMs)
{
    setMessageResponder([this](const MessageRequest &r) {
        // Recorded before answering, so `answer` already finds this message last in the list.
        messages.append(r);
        if (answer)
            return answer(r);
        // The order of this list decides, not the order in the box: Yes with Cancel gives Yes,
        // Retry with Cancel gives Retry. A box with none of the four gets Ok.
        for (QMessageBox::StandardButton b :
             {QMessageBox::Ok, QMessageBox::Retry, QMessageBox::Yes, QMessageBox::Cancel})
            if (r.buttons.testFlag(b))
                return b;
        return QMessageBox::Ok;
    });
    m_stage = startMainStage(m_discDir, m_systemDir, options);
    QObject::connect(m_stage.get(), &MainStage::loaded, m_stage.get(), [this] { loaded = true; });
    QObject::connect(m_stage.get(), &MainStage::finished, m_stage.get(),
                     [this] { finished = true; });
    // The sequence may also stop at a failing step with an error box: then neither signal
    // comes, and the message list tells.
    const bool ended = QTest::qWaitFor(
        [this] {
            return loaded || finished ||
                   (!messages.isEmpty() && messages.last().icon == QMessageBox::Critical);
        },
        timeoutMs);
    // Gives events still queued when the wait ended a turn in the event loop.
    QTest::qWait(1);
    return ended;
}

void StageRun::close()
{
    // Makes a second close(), or one before start(), do nothing.
    if (!m_stage)
        return;
    m_stage->form1().close();
    m_stage.reset();
}

QString StageRun::userSettingsFile() const
{
    return QDir(m_systemDir).filePath(disc::userSettingsName());
}

QStringList StageRun::messageTitles() const
{
    QStringList t;
    for (const MessageRequest &m : messages)
        t.append(m.title);
    return t;
}

} // namespace kraeved::test
