#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace kraeved {

class Counters;

// The usage notice: the rights of the disc's authors, shown at some starts and before every
// export of a text or a photograph. An export shown with it is counted in the program's
// counters (shown on the settings page, saved with the settings).
class UsageNotice : public QObject {
    Q_OBJECT
public:
    // `parent` is the window the notice is shown over.
    UsageNotice(QWidget &parent, Counters &counters);

    // Shows the notice under `caption`; with countExport one more export is counted.
    void showUsageNotice(const QString &caption, bool countExport);

    // The runs (counted from 1) at whose start the notice is shown.
    static bool isNoticeRun(int runCount);
    // This run is one of them.
    bool isDueThisRun() const;
    static QString usageNoticeText();

Q_SIGNALS:
    // The notice was shown (and the export counted when asked).
    void shown(const QString &caption, bool countExport);

private:
    QWidget &m_parent;
    Counters &m_counters;
};

} // namespace kraeved
