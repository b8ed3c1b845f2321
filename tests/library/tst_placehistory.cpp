// The reader's history as a browser keeps it: roads appended, the same place twice in a row one
// entry (brought up to date), Back and Forward, Forward gone after a new road, the oldest
// entries dropped beyond the limit.

#include "library/placehistory.h"

#include <QTest>

using namespace kraeved;

namespace {

// A script of steps: "vN" visits photograph N (old variant), "nN" the same photograph's new
// variant, "aN" article N of book 0, "<" Back, ">" Forward.
void play(PlaceHistory &history, const QString &script)
{
    // SkipEmptyParts matters when roads() passes what follows a lone "v0": that is an empty
    // string, which must give no steps. Kept as one empty step, it would make step.at(0) read past
    // its end.
    for (const QString &step : script.split(u' ', Qt::SkipEmptyParts)) {
        // "<" and ">" have nothing after the letter, so n is 0 for them and is not used.
        const int n = step.mid(1).toInt();
        switch (step.at(0).unicode()) {
        case u'v':
            history.visit(ReaderPlace::photograph(0, 0, n, PhotoKind::Old));
            break;
        case u'n':
            history.visit(ReaderPlace::photograph(0, 0, n, PhotoKind::New));
            break;
        case u'a':
            history.visit(ReaderPlace::libraryArticle(0, n));
            break;
        case u'<':
            history.go(-1);
            break;
        case u'>':
            history.go(1);
            break;
        default:
            // QFAIL returns from play() only: the case is marked as failed, but roads() still goes
            // on to its comparisons.
            QFAIL("unknown step");
        }
    }
}

// The entries as the script's letters, the current one in brackets.
QString shown(const PlaceHistory &history)
{
    QStringList out;
    for (int i = 0; i < history.count(); ++i) {
        const ReaderPlace &p = history.entries()[i];
        // Every kind but Article is written as a photograph, so scripts must keep to the places
        // play() can make. The book and the album numbers are left out because play() always
        // passes 0 for them.
        QString s = p.kind == ReaderPlace::Kind::Article
                        ? QStringLiteral("a%1").arg(p.article)
                        : QStringLiteral("%1%2")
                              .arg(QChar(p.variant == PhotoKind::New ? u'n' : u'v'))
                              .arg(p.photo);
        out << (i == history.currentIndex() ? u'[' + s + u']' : s);
    }
    return out.join(u' ');
}

} // namespace

// The cases drive PlaceHistory directly, with no window or page behind it. roads() compares whole
// histories written as short strings; the others build places by hand where a string cannot show
// what matters, such as the reading position or the limit.
class TestPlaceHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roads_data()
    {
        // The first word of a script is the starting place and goes to start(), the rest go to
        // play(). The entries column uses the notation of shown().
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("entries");
        QTest::addColumn<bool>("back");
        QTest::addColumn<bool>("forward");
        QTest::newRow("the start alone has no step") << "v0"
                                                     << "[v0]" << false << false;
        QTest::newRow("roads are appended") << "v0 v1 a2"
                                            << "v0 v1 [a2]" << true << false;
        QTest::newRow("the same place twice in a row is one entry") << "v0 v1 v1 v1"
                                                                    << "v0 [v1]" << true << false;
        // n1 is photograph 1 again with its other variant, so v1 is rewritten in place: the count
        // stays 2 and Back still leads to v0.
        QTest::newRow("another variant keeps the entry, as now shown")
            << "v0 v1 n1"
            << "v0 [n1]" << true << false;
        QTest::newRow("back and forward move the current entry") << "v0 v1 v2 < <"
                                                                 << "[v0] v1 v2" << false << true;
        // The current index runs 2, 1, 0 and then 1, which leaves one entry on each side, so both
        // directions are open.
        QTest::newRow("forward returns") << "v0 v1 v2 < < >"
                                         << "v0 [v1] v2" << true << true;
        QTest::newRow("back beyond the first entry stays on it") << "v0 v1 < < <"
                                                                 << "[v0] v1" << false << true;
        QTest::newRow("forward beyond the last entry stays on it") << "v0 v1 >"
                                                                   << "v0 [v1]" << true << false;
        // Two Backs lead to index 0. The visit to a5 then removes v1 and v2 and becomes index 1,
        // the new last entry.
        QTest::newRow("a new road drops what lay ahead") << "v0 v1 v2 < < a5"
                                                         << "v0 [a5]" << true << false;
        // Back has already made v1 current, so visiting it adds nothing and v2 must stay reachable
        // by Forward.
        QTest::newRow("the place back leads to, visited again, is no new road")
            << "v0 v1 v2 < v1"
            << "v0 [v1] v2" << true << true;
        QTest::newRow("a visit in the middle of the way to the same place as Back's")
            << "v0 v1 < v0"
            << "[v0] v1" << false << true;
    }
    void roads()
    {
        QFETCH(QString, script);
        QFETCH(QString, entries);
        QFETCH(bool, back);
        QFETCH(bool, forward);
        PlaceHistory history;
        const QStringList steps = script.split(u' ');
        // Only the number of the first word is read and the variant is always Old, so a script has
        // to begin with "vN".
        history.start(ReaderPlace::photograph(0, 0, steps.first().mid(1).toInt(), PhotoKind::Old));
        play(history, steps.mid(1).join(u' '));
        QCOMPARE(shown(history), entries);
        QCOMPARE(history.canGoBack(), back);
        QCOMPARE(history.canGoForward(), forward);
    }

    void boundedToTheLastEntries()
    {
        PlaceHistory history;
        history.start(ReaderPlace::photograph(0, 0, 0, PhotoKind::Old));
        // With the start this makes 500 different places, 0 to 499, so each visit is a new entry.
        // If the limit were 100, photographs 400 to 499 would remain, the first being 500 - 100.
        // The checks need a limit of at most 500.
        for (int i = 1; i < 500; ++i)
            history.visit(ReaderPlace::photograph(0, 0, i, PhotoKind::Old));
        QCOMPARE(history.count(), PlaceHistory::DefaultLimit);
        QCOMPARE(history.currentIndex(), PlaceHistory::DefaultLimit - 1);
        QCOMPARE(history.entries().first().photo, 500 - PlaceHistory::DefaultLimit);
        QCOMPARE(history.current()->photo, 499);
        int steps = 0;
        // go() gives an empty result once there is nothing further back, which ends the loop. The
        // number of steps is one less than the number of entries, because the walk starts on the
        // last of them.
        while (history.go(-1))
            ++steps;
        QCOMPARE(steps, PlaceHistory::DefaultLimit - 1);
        QCOMPARE(history.current()->photo, 500 - PlaceHistory::DefaultLimit);
    }

    // The position read to belongs to the article's entry: kept as the reader scrolls, given
    // back by Back, and not a place of its own.
    void positionReadToIsKeptWithTheEntry()
    {
        PlaceHistory history;
        history.start(ReaderPlace::libraryArticle(1, 2));
        history.update(ReaderPlace::libraryArticle(1, 2, 340));
        // Another article's scrolling leaves the entry alone.
        history.update(ReaderPlace::libraryArticle(1, 3, 999));
        // The same article with a new position is not a new road, so visit() returns false, yet
        // the entry takes 360 in place of the 340 set by update().
        QVERIFY(!history.visit(ReaderPlace::libraryArticle(1, 2, 360)));
        // A different place is needed here so that Back has an entry to return from.
        QVERIFY(history.visit(ReaderPlace::aboutEntry(0)));
        const std::optional<ReaderPlace> back = history.go(-1);
        QVERIFY(back);
        QCOMPARE(back->position, 360);
        QCOMPARE(history.count(), 2);
    }

    void placesOfEveryKindAreTold()
    {
        // Neighbouring places differ in as little as one number: two articles 1 in books 0 and 1,
        // films 1 and 2, contents with their numbers swapped. About entry 1 and film 1 share a
        // number and differ in kind.
        const QList<ReaderPlace> places{
            ReaderPlace::contents(0, 1),       ReaderPlace::photograph(0, 1, 0, PhotoKind::Old),
            ReaderPlace::contents(1, 0),       ReaderPlace::libraryArticle(0, 1),
            ReaderPlace::libraryArticle(1, 1), ReaderPlace::aboutEntry(1),
            ReaderPlace::cinemaFilm(1),        ReaderPlace::cinemaFilm(2)};
        // Each pair is compared in both orders and each place with itself, so sameAs() must be
        // symmetric and true only on the diagonal.
        for (int i = 0; i < places.size(); ++i)
            for (int j = 0; j < places.size(); ++j)
                QCOMPARE(places[i].sameAs(places[j]), i == j);
    }
};

// PlaceHistory needs no event loop, so no application object is made. The moc file is included
// because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestPlaceHistory)
#include "tst_placehistory.moc"
