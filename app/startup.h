#pragma once

#include <QObject>
#include <QString>

namespace kraeved {

class MainStage;

// Start and end of the main stage: the main window's creation, the deferred loading sequence
// with the splash's progress, the usage notice and the order of shutdown.
class Startup : public QObject {
    Q_OBJECT
public:
    explicit Startup(MainStage &stage);

    void FormCreate();
    void RunLoadingSequence();
    // Returns false when the program has to end (the information base is missing).
    bool LoadInfoBase();
    // The usage notice; with countExport one more export operation is counted.
    void ShowUsageNotice(const QString &caption, bool countExport);
    void FormClose();

    static bool isNoticeRun(int runCount);
    static QString usageNoticeText();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finishLoading();
    void setProgress(int value);

    MainStage &m_stage;
    bool m_closed = false;
};

} // namespace kraeved
