// The settings page: the working-time clock, the options that act at once, the credits, the
// links and the pie chart of the album's content.

#include "frame/contentchart.h"
#include "frame/framecontroller.h"
#include "platform/files/textfile.h"
#include "platform/widgets/opener.h"
#include "tests/support/stagerun.h"
#include "tools/mkdisc/discbuilder.h"
#include "ui/mainwindow.h"
#include "ui/pages.h"
#include "ui/uitexts.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>

using namespace kraeved;
using namespace kraeved::test;

namespace {

// These numbers key the overrides passed to writeUserSettings and also index the list from
// readTextLines, so they are zero-based positions in the file. A shift in the layout has to be
// followed here, or the tests would set one line and check another.
constexpr int RunCountLine = 3;
constexpr int WorkingSecondsLine = 43;

// 20 old photographs, 50 new ones and 30 plan-schemes: the chart's order differs from the
// order the slices are added in.
void makeDisc(const QString &root)
{
    DiscBuilder b(root);
    b.minimalDisc();
    // The counts add up to 100, so each one is also its percentage: 50 new photographs give the
    // mark "50 %".
    b.infoBase({.oldPhotos = 20, .newPhotos = 50, .plans = 30});
}

// Writes a full settings file: the default lines with the given ones replaced. Call it before
// run.start(), because the tests expect the started program to show these values.
void writeUserSettings(const StageRun &run, const QMap<int, QString> &values)
{
    DiscBuilder::writeTextFile(run.userSettingsFile(), DiscBuilder::defaultSettingsLines(values));
}

} // namespace

// Each test that needs the program builds its own disc and stage. The temporary folder is declared
// before the run, so it is destroyed after it and the files outlive the program that uses them.
class TestSettingsPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The responder outlives a single test, and the link test installs one that holds a reference
    // to a local list. Clearing it before and after every test and data row keeps a later opening
    // from calling into a list that is gone.
    void init() { setOpenResponder({}); }
    void cleanup() { setOpenResponder({}); }

    void workingTimeText_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing yet") << qint64(0) << QStringLiteral("0:00:00");
        QTest::newRow("59 s") << qint64(59) << QStringLiteral("0:00:59");
        QTest::newRow("3600 s") << qint64(3600) << QStringLiteral("1:00:00");
        // 3907 = 3600 + 5 * 60 + 7. Minutes and seconds are padded to two digits, the hours are
        // not.
        QTest::newRow("1 h 5 min 7 s") << qint64(3907) << QStringLiteral("1:05:07");
        QTest::newRow("100 h") << qint64(360000) << QStringLiteral("100:00:00");
        // Above 2147483647, so a signed 32-bit count would fail here: 833333 hours take 2999998800
        // seconds, and the 1200 left over are 20 minutes.
        QTest::newRow("beyond 32 bits") << qint64(3000000000) << QStringLiteral("833333:20:00");
    }
    void workingTimeText()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(FrameController::workingTimeText(seconds), text);
    }

    void workingTimeCountsPastTheSigned32BitLimit()
    {
        QTemporaryDir disc;
        makeDisc(disc.path());
        StageRun run(disc.path());
        writeUserSettings(run, {{WorkingSecondsLine, QStringLiteral("2147483647")}});
        QVERIFY(run.start());
        MainWindow &f = run.stage().form1();
        // With the timer stopped only the direct call to workingTimeTick() moves the clock, so the
        // exact loaded + 1 below holds however slowly the test runs.
        f.shared.workingTimeTimer->stop();
        // The clock may have ticked while the stage started.
        const qint64 loaded = run.parts().workingSeconds();
        QVERIFY(loaded >= 2147483647);
        QCOMPARE(f.settings.workingTimeField->text(), FrameController::workingTimeText(loaded));
        run.parts().frame().workingTimeTick();
        QCOMPARE(run.parts().workingSeconds(), loaded + 1);
        QCOMPARE(f.settings.workingTimeField->text(), FrameController::workingTimeText(loaded + 1));
        // 2147483647 s is 596523 h and 847 s, that is 596523:14:07. The seconds are left out of
        // the check because the clock may already have ticked; the prefix holds for another 52
        // seconds.
        QVERIFY(f.settings.workingTimeField->text().startsWith(QStringLiteral("596523:14:")));
        run.close();
        // Read after close(), by which time the advanced count must be in the file.
        QCOMPARE(readTextLines(run.userSettingsFile()).value(WorkingSecondsLine),
                 QString::number(loaded + 1));
    }

    // A damaged settings file with its counters at the top of their range: the run count and
    // the clock stay where they are instead of overflowing into negative figures.
    void countersAtTheTopOfTheirRangeDoNotOverflow()
    {
        QTemporaryDir disc;
        makeDisc(disc.path());
        StageRun run(disc.path());
        // The largest int for the run count and the largest qint64 for the seconds, so adding one
        // to either as it stands would overflow.
        writeUserSettings(run, {{RunCountLine, QStringLiteral("2147483647")},
                                {WorkingSecondsLine, QStringLiteral("9223372036854775807")}});
        QVERIFY(run.start());
        MainWindow &f = run.stage().form1();
        f.shared.workingTimeTimer->stop();
        QCOMPARE(f.settings.runCountField->text(), QStringLiteral("2147483647"));
        const qint64 loaded = run.parts().workingSeconds();
        // The bound is loose, 2^61 being a quarter of the qint64 range, so loading may lower the
        // figure but may not drop it to zero or a small number.
        QVERIFY(loaded > qint64(1) << 61);
        run.parts().frame().workingTimeTick();
        // The tick still adds one, so the loaded figure has to lie below the qint64 maximum; at
        // the maximum, loaded + 1 would overflow in the test itself.
        QCOMPARE(run.parts().workingSeconds(), loaded + 1);
        QVERIFY(!f.settings.workingTimeField->text().startsWith(u'-'));
        run.close();
        const QStringList saved = readTextLines(run.userSettingsFile());
        QCOMPARE(saved.value(RunCountLine), QStringLiteral("2147483647"));
        QCOMPARE(saved.value(WorkingSecondsLine), QString::number(loaded + 1));
    }

    void flashOptionGreysItsModeKeepingTheChoice()
    {
        QTemporaryDir disc;
        makeDisc(disc.path());
        StageRun run(disc.path());
        QVERIFY(run.start());
        MainWindow &f = run.stage().form1();
        showPage(*f.shared.pages, Page::Settings);
        // Sets a known start whatever the defaults are: the first click then unticks the option
        // and the second ticks it again. Index 1 is chosen so that a list falling back to its
        // first entry would be noticed.
        f.settings.flashDescriptionOption->setChecked(true);
        f.settings.flashModeList->setCurrentIndex(1);
        QTest::mouseClick(f.settings.flashDescriptionOption, Qt::LeftButton);
        QVERIFY(!f.settings.flashDescriptionOption->isChecked());
        QVERIFY(!f.settings.flashModeList->isEnabled());
        QCOMPARE(f.settings.flashModeList->currentIndex(), 1);
        QTest::mouseClick(f.settings.flashDescriptionOption, Qt::LeftButton);
        QVERIFY(f.settings.flashModeList->isEnabled());
        QCOMPARE(f.settings.flashModeList->currentIndex(), 1);
    }

    void creditsStandStillWhileThePageIsHidden()
    {
        QTemporaryDir disc;
        makeDisc(disc.path());
        StageRun run(disc.path());
        QVERIFY(run.start());
        MainWindow &f = run.stage().form1();
        // From here only the direct calls to alternateCredits() can change the credits.
        f.shared.creditsTimer->stop();
        FrameController &frame = run.parts().frame();
        showPage(*f.shared.pages, Page::Contents);
        // The starting positions are kept because the later checks are offsets from them, not
        // fixed coordinates.
        const QPoint heading = f.settings.creditsHeadingLabel->pos();
        const QPoint rights = f.settings.creditsRightsLabel->pos();
        const QString maker = QString::fromUtf8(uitexts::MakerName);
        QCOMPARE(f.settings.creditsMakerLabel->text(), maker);
        // Half a minute of ticks with the page hidden: nothing moves.
        for (int i = 0; i < 15; ++i)
            frame.alternateCredits();
        // The 15 ticks are an odd number on purpose of the check: if hidden ticks still swapped
        // the names, an even number would end on the maker again and hide it.
        QCOMPARE(f.settings.creditsMakerLabel->text(), maker);
        QCOMPARE(f.settings.creditsHeadingLabel->pos(), heading);

        showPage(*f.shared.pages, Page::Settings);
        frame.alternateCredits();
        QCOMPARE(f.settings.creditsMakerLabel->text(), QString::fromUtf8(uitexts::AuthorName));
        QCOMPARE(f.settings.creditsHeadingLabel->text(),
                 QString::fromUtf8(uitexts::CreditsHeadingRu));
        QCOMPARE(f.settings.creditsRightsLabel->text(),
                 QString::fromUtf8(uitexts::CreditsRightsRu));
        QCOMPARE(f.settings.creditsHeadingLabel->pos(), heading + QPoint(8, 0));
        QCOMPARE(f.settings.creditsRightsLabel->pos(), rights - QPoint(15, 0));

        showPage(*f.shared.pages, Page::Album);
        frame.alternateCredits();
        // The hidden tick is tried in the second state too, so the credits must pause where they
        // are and not return to the first name.
        QCOMPARE(f.settings.creditsMakerLabel->text(), QString::fromUtf8(uitexts::AuthorName));

        showPage(*f.shared.pages, Page::Settings);
        frame.alternateCredits();
        QCOMPARE(f.settings.creditsMakerLabel->text(), maker);
        QCOMPARE(f.settings.creditsHeadingLabel->text(),
                 QString::fromUtf8(uitexts::CreditsHeadingEn));
        // The second visible tick undoes the shift exactly; otherwise the labels would drift a
        // little further with each cycle.
        QCOMPARE(f.settings.creditsHeadingLabel->pos(), heading);
        QCOMPARE(f.settings.creditsRightsLabel->pos(), rights);
    }

    void linksOpenOnAnyMouseButton_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<Qt::MouseButton>("button");
        // True expects the web site, false a letter to the author. The control column holds object
        // names, which findChild looks up.
        QTest::addColumn<bool>("web");
        QTest::newRow("site, left button") << "Label30" << Qt::LeftButton << true;
        QTest::newRow("site, right button") << "Label30" << Qt::RightButton << true;
        QTest::newRow("mail, left button") << "Label11" << Qt::LeftButton << false;
        QTest::newRow("mail, right button") << "Label11" << Qt::RightButton << false;
        QTest::newRow("credits panel") << "Panel4" << Qt::LeftButton << false;
        QTest::newRow("credits name, middle button") << "Label8" << Qt::MiddleButton << false;
        QTest::newRow("contents page address") << "Label5" << Qt::RightButton << false;
    }
    void linksOpenOnAnyMouseButton()
    {
        QFETCH(QString, control);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, web);
        QTemporaryDir disc;
        makeDisc(disc.path());
        StageRun run(disc.path());
        QVERIFY(run.start());
        MainWindow &f = run.stage().form1();
        QList<OpenRequest> requests;
        setOpenResponder([&requests](const OpenRequest &r) {
            requests.append(r);
            return true;
        });
        auto *widget = f.findChild<QWidget *>(control);
        QVERIFY(widget);
        // Press and release are sent separately and exactly one request is expected, so a control
        // that opened on both would fail.
        QTest::mousePress(widget, button, {}, QPoint(2, 2));
        QTest::mouseRelease(widget, button, {}, QPoint(2, 2));
        // Also guards requests[0] below, since a failed QCOMPARE leaves the test at once.
        QCOMPARE(requests.size(), 1);
        const OpenRequest &r = requests[0];
        if (web) {
            QCOMPARE(r.kind, OpenKind::WebLink);
            QCOMPARE(r.url, QUrl(QString::fromUtf8(uitexts::WebSite)));
        } else {
            QCOMPARE(r.kind, OpenKind::Mail);
            QCOMPARE(r.target, QString::fromUtf8(uitexts::AuthorEmail));
            QCOMPARE(r.subject, u'"' + QString::fromUtf8(uitexts::ProductName) + u'"');
            QCOMPARE(r.url.scheme(), QStringLiteral("mailto"));
        }
    }

    void pieChartShowsTheAlbumBiggestFirst()
    {
        QTemporaryDir disc;
        makeDisc(disc.path());
        StageRun run(disc.path());
        QVERIFY(run.start());
        MainWindow &f = run.stage().form1();
        showPage(*f.shared.pages, Page::Settings);

        const QList<QPieSlice *> slices = f.settings.contentSeries->slices();
        QCOMPARE(slices.size(), 3);
        // Labels, values and colours are parallel lists in the expected order, largest share
        // first: 50, 30, 20.
        const QStringList labels{QStringLiteral("Новые"), QStringLiteral("План-схемы"),
                                 QStringLiteral("Старые")};
        const QList<qreal> values{50, 30, 20};
        const QList<QColor> colours{QColor(255, 0, 0), QColor(255, 255, 0), QColor(192, 192, 192)};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(slices[i]->label(), labels[i]);
            QCOMPARE(slices[i]->value(), values[i]);
            QCOMPARE(slices[i]->brush().color(), colours[i]);
            QCOMPARE(slices[i]->isExploded(), i == 0);
        }
        // Qt Charts uses 0.15 by default, so 0.25 shows that the chart sets the distance itself.
        QCOMPARE(slices[0]->explodeDistanceFactor(), 0.25);

        ContentChart &chart = run.parts().frame().contentChart();
        // Retries while events are processed, because the marks need not be ready as soon as the
        // page is shown.
        QTRY_COMPARE(chart.markTexts(),
                     (QStringList{QStringLiteral("Новые 50 %"), QStringLiteral("План-схемы 30 %"),
                                  QStringLiteral("Старые 20 %")}));
        QVERIFY(chart.depth() >= 3);
    }

    void percentText_data()
    {
        // The share is a fraction of one, not a percentage.
        QTest::addColumn<double>("share");
        QTest::addColumn<QString>("text");
        QTest::newRow("half") << 0.5 << QStringLiteral("50 %");
        // At most two decimals after a comma, with trailing zeros dropped: 33.333 gives "33,33",
        // 12.5 gives "12,5" and 100 has no decimals.
        QTest::newRow("third") << 1.0 / 3 << QStringLiteral("33,33 %");
        QTest::newRow("eighth") << 0.125 << QStringLiteral("12,5 %");
        QTest::newRow("all") << 1.0 << QStringLiteral("100 %");
    }
    void percentText()
    {
        QFETCH(double, share);
        QFETCH(QString, text);
        QCOMPARE(ContentChart::percentText(share), text);
    }
};

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included after it.
QTEST_MAIN(TestSettingsPage)
#include "tst_settingspage.moc"
