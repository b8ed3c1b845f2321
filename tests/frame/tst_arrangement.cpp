/*
 * Feeds screen and client sizes to arrangeMainWindow() and compares the returned Arrangement with
 * tables of expected pixels. No window is created: a row's sizes go through at() into
 * ArrangementInputs, and the result is read as placements found by control name, as the thumbnail
 * grid, or as the refused and keepDesign flags. The screen size decides whether anything is
 * arranged, and the client size decides the figures. Two client sizes recur, 792x545 as the design
 * size and 1016x707 for a 1024x768 screen, so figures in different tables can be checked against
 * each other.
 */
#include "frame/arrangement.h"

#include <QTest>

using namespace kraeved;

class TestArrangement : public QObject {
    Q_OBJECT

    static Arrangement at(QSize screen, QSize client)
    {
        ArrangementInputs in;
        in.screen = screen;
        in.client = client;
        return arrangeMainWindow(in);
    }

private Q_SLOTS:
    void placements_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // -1: the rule leaves that value alone.
        const QSize design(792, 545);
        // Panel1 is the client less 190 in width and less 143 + d in height, where d is the growth
        // tested in descriptionGrowth(): 792 - 190 = 602 and 545 - 143 - 0 = 402, then 1016 - 190
        // = 826 and 707 - 143 - 16 = 548.
        QTest::newRow("design Panel1 602x402") << design << "Panel1" << -1 << -1 << 602 << 402;
        QTest::newRow("design RichEdit4 top 410 h 87") << design << "RichEdit4" << -1 << 410
                                                       << 602 << 87;
        QTest::newRow("design Panel7 603,131") << design << "Panel7" << 603 << 131 << -1 << -1;
        QTest::newRow("design Panel2 273x254") << design << "Panel2" << -1 << -1 << 273 << 254;
        QTest::newRow("design Panel5 617x468 at 85,5") << design << "Panel5" << 85 << 5 << 617
                                                       << 468;
        QTest::newRow("design Panel8 centred") << design << "Panel8" << 1 << 1 << -1 << -1;
        const QSize big(1016, 707);
        QTest::newRow("1024x768 Panel1 826x548") << big << "Panel1" << -1 << -1 << 826 << 548;
        QTest::newRow("1024x768 RichEdit4 top 556 h 103") << big << "RichEdit4" << -1 << 556
                                                          << 826 << 103;
        QTest::newRow("1024x768 Panel7 827,169") << big << "Panel7" << 827 << 169 << -1 << -1;
        QTest::newRow("1024x768 SpeedButton1 285") << big << "SpeedButton1" << 832 << 285 << -1
                                                   << -1;
        QTest::newRow("1024x768 SpeedButton2 312") << big << "SpeedButton2" << 832 << 312 << -1
                                                   << -1;
        QTest::newRow("1024x768 SpeedButton3 339") << big << "SpeedButton3" << 832 << 339 << -1
                                                   << -1;
        QTest::newRow("1024x768 Panel5 831x630 at 90,5") << big << "Panel5" << 90 << 5 << 831
                                                         << 630;
        // Half of what the client has gained over the design size, plus 1: (1016 - 792) / 2 + 1 =
        // 113 and (707 - 545) / 2 + 1 = 82. The design row gives 1,1 by the same sum.
        QTest::newRow("1024x768 Panel8 113,82") << big << "Panel8" << 113 << 82 << -1 << -1;
        QTest::newRow("1024x768 PageControl1") << big << "PageControl1" << -1 << -1 << 1016
                                               << 707;
        // In the two wide clients Panel5 is as high as the client less 77 (545 - 77 = 468, 707 -
        // 77 = 630). In a square one the width is the limit, 900 - 174 = 726, and the height drops
        // to 550, which keeps the proportion of about 1.32.
        QTest::newRow("narrow video keeps width W-174") << QSize(900, 900) << "Panel5" << 84 << 142
                                                        << 726 << 550;
    }

    void placements()
    {
        QFETCH(QSize, client);
        QFETCH(QString, control);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, height);
        // The screen must be one that gets arranged, see screenRules_data(); with keepDesign the
        // placements are empty and the lookup below would find nothing.
        const Arrangement a = at(QSize(1024, 768), client);
        const Placement *p = a.find(control);
        QVERIFY2(p, qPrintable(control));
        // An expected -1 skips the comparison; for other figures the optional must be set as well
        // as equal.
        const auto check = [](const std::optional<int> &v, int expected) {
            return expected == -1 || (v && *v == expected);
        };
        QVERIFY2(check(p->width, width), qPrintable(QString::number(p->width.value_or(-1))));
        QVERIFY2(check(p->height, height), qPrintable(QString::number(p->height.value_or(-1))));
        QVERIFY2(check(p->left, left), qPrintable(QString::number(p->left.value_or(-1))));
        QVERIFY2(check(p->top, top), qPrintable(QString::number(p->top.value_or(-1))));
    }

    void thumbGrid_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<int>("cellWidth");
        QTest::addColumn<int>("cellHeight");
        QTest::addColumn<int>("column2");
        QTest::addColumn<int>("column7");
        QTest::addColumn<int>("row1");
        QTest::addColumn<int>("row2");
        // Columns are a cell width plus 7 apart, starting at 10: 99 + 7 = 106 gives 116 for the
        // second and 10 + 6 * 106 = 646 for the seventh. At 1016 the step is 134, giving 144 and
        // 814.
        QTest::newRow("design size") << QSize(792, 545) << 99 << 65 << 116 << 646 << 21 << 93;
        QTest::newRow("1024x768 maximised") << QSize(1016, 707) << 127 << 85 << 144 << 814 << 32
                                            << 140;
    }

    void thumbGrid()
    {
        QFETCH(QSize, client);
        QFETCH(int, cellWidth);
        QFETCH(int, cellHeight);
        QFETCH(int, column2);
        QFETCH(int, column7);
        QFETCH(int, row1);
        QFETCH(int, row2);
        const ThumbGrid g = at(QSize(1024, 768), client).grid;
        QCOMPARE(g.cellWidth, cellWidth);
        QCOMPARE(g.cellHeight, cellHeight);
        QCOMPARE(g.columnLeft[0], 10);
        QCOMPARE(g.columnLeft[1], column2);
        QCOMPARE(g.columnLeft[6], column7);
        QCOMPARE(g.rowTop[0], row1);
        QCOMPARE(g.rowTop[1], row2);
    }

    void descriptionGrowth_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("d");
        QTest::newRow("545") << 545 << 0;
        // 554 and 555 stand on either side of the first step: the description gains one pixel for
        // each full ten above 545, so 707 gives 162 / 10 = 16.
        QTest::newRow("554") << 554 << 0;
        QTest::newRow("555") << 555 << 1;
        QTest::newRow("707") << 707 << 16;
    }

    void descriptionGrowth()
    {
        QFETCH(int, height);
        QFETCH(int, d);
        const Arrangement a = at(QSize(1280, 1024), QSize(792, height));
        QCOMPARE(*a.find("RichEdit4")->height, 87 + d);
        // Top and height together come to the client height less 48 whatever d is, so the
        // description grows upwards, and Panel1 gives up the same d.
        QCOMPARE(*a.find("RichEdit4")->top, height - 135 - d);
        QCOMPARE(*a.find("Panel1")->height, height - 143 - d);
    }

    void screenRules_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("keepDesign");
        QTest::newRow("640x480 refused") << QSize(640, 480) << true << false;
        // The width alone refuses this screen, as its height is that of the next row, which is
        // accepted.
        QTest::newRow("799x800 refused") << QSize(799, 800) << true << false;
        QTest::newRow("800x800 keeps design") << QSize(800, 800) << false << true;
        QTest::newRow("1024x600 keeps design") << QSize(1024, 600) << false << true;
        QTest::newRow("1024x768 arranges") << QSize(1024, 768) << false << false;
    }

    void screenRules()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, refused);
        QFETCH(bool, keepDesign);
        const Arrangement a = at(screen, QSize(1016, 707));
        QCOMPARE(a.refused, refused);
        QCOMPARE(a.keepDesign, keepDesign);
        if (keepDesign) {
            QVERIFY(a.placements.isEmpty());
            QCOMPARE(a.grid, ThumbGrid());
        }
    }
};

// Only sizes and numbers are handled, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestArrangement)
#include "tst_arrangement.moc"
