#pragma once

#include <QObject>

namespace kraeved {

// The program's counters over all its runs: the runs (this one included), the exports a usage
// notice was shown for, and the seconds the program has worked. Read from the settings at
// start, written back at close; the settings page's fields only show them. The seconds are
// 64 bits wide: a settings file may hold anything, and hours beyond 99 must still read right.
class Counters : public QObject {
    Q_OBJECT
public:
    int runs() const { return m_runs; }
    int exports() const { return m_exports; }
    qint64 workingSeconds() const { return m_workingSeconds; }

    // The counts the settings file holds. This run is one more than the runs stored; a count at
    // the top of its range (a damaged file) stays there instead of overflowing.
    void restore(int storedRuns, int exports, qint64 workingSeconds);
    // One more export, shown with the usage notice.
    void countExport();
    // One more second of work (the settings page's clock).
    void tick();

Q_SIGNALS:
    // Any of the three counts changed.
    void changed();

private:
    int m_runs = 0;
    int m_exports = 0;
    qint64 m_workingSeconds = 0;
};

} // namespace kraeved
