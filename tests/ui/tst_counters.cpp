// The program's counters: what a settings file's counts become, and the counts going on from
// there without running over.

#include "ui/counters.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace kraeved;

namespace {
constexpr int IntMax = std::numeric_limits<int>::max();
constexpr qint64 WideMax = std::numeric_limits<qint64>::max();
} // namespace

class TestCounters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void restoredCountsGoOnWithoutRunningOver_data()
    {
        QTest::addColumn<int>("storedRuns");
        QTest::addColumn<int>("exports");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<int>("runs");
        QTest::addColumn<int>("exportsAfterOne");
        QTest::addColumn<qint64>("secondsAfterTick");
        QTest::newRow("a first run") << 0 << 0 << qint64(0) << 1 << 1 << qint64(1);
        QTest::newRow("ordinary counts") << 41 << 7 << qint64(3725) << 42 << 8 << qint64(3726);
        // The two int counts stay at IntMax. The seconds come back from restore as half of WideMax
        // and the tick adds one, hence WideMax / 2 + 1.
        QTest::newRow("counts at the top")
            << IntMax << IntMax << WideMax << IntMax << IntMax << WideMax / 2 + 1;
        // A negative stored time starts again from zero: -5 becomes 0, and the one tick makes it
        // 1.
        QTest::newRow("negative working time") << 3 << 0 << qint64(-5) << 4 << 1 << qint64(1);
    }
    void restoredCountsGoOnWithoutRunningOver()
    {
        QFETCH(int, storedRuns);
        QFETCH(int, exports);
        QFETCH(qint64, seconds);
        Counters c;
        QSignalSpy changed(&c, &Counters::changed);
        c.restore(storedRuns, exports, seconds);
        QTEST(c.runs(), "runs");
        c.countExport();
        QTEST(c.exports(), "exportsAfterOne");
        c.tick();
        QTEST(c.workingSeconds(), "secondsAfterTick");
        // Three signals for the three calls restore, countExport and tick, also in the row where
        // the run and export counts stand still at IntMax. The spy is attached before restore, or
        // that call's signal would be missed.
        QCOMPARE(changed.count(), 3);
    }
};

QTEST_GUILESS_MAIN(TestCounters)
#include "tst_counters.moc"
