/*
 * Checks the layout that arrangeMainWindow computes from a screen size and a client size, working
 * on numbers alone with no window opened. A helper packs the two sizes into the inputs, and the
 * tests look up single controls in the result or read its thumbnail grid and flags. Tables of
 * sizes and expected pixels feed the tests, except the last one, which spells its single case out.
 * The design client of 792x545 is the baseline, and larger clients show where the extra pixels go.
 * One table holds the client fixed and varies the screen, to show when the layout is refused or
 * left at its design places.
 */
#include "frame/arrangement.h"

#include <QTest>

using namespace kraeved;

// Qt Test calls a slot named X_data first and then runs X once per row it added. The values of a
// row are streamed in the order of the addColumn calls, and QFETCH finds them by column name and
// type, so a renamed or retyped column must change in both slots.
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
        QTest::addColumn<Arranged>("control");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // -1: the rule leaves that value alone.
        const QSize design(792, 545);
        QTest::newRow("design photoFrame 602x402")
            << design << Arranged::PhotoFrame << -1 << -1 << 602 << 402;
        QTest::newRow("design descriptionPane top 410 h 87")
            << design << Arranged::DescriptionPane << -1 << 410 << 602 << 87;
        QTest::newRow("design positionPanel 603,131")
            << design << Arranged::PositionPanel << 603 << 131 << -1 << -1;
        QTest::newRow("design sectionPictureFrame 273x254")
            << design << Arranged::SectionPictureFrame << -1 << -1 << 273 << 254;
        QTest::newRow("design screenPanel 617x468 at 85,5")
            << design << Arranged::ScreenPanel << 85 << 5 << 617 << 468;
        QTest::newRow("design settingsPanel centred")
            << design << Arranged::SettingsPanel << 1 << 1 << -1 << -1;
        // The client area used for a maximised window on a 1024x768 screen. It is 224 wider and
        // 162 higher than the design: the photo frame takes all of the width (602 + 224 = 826),
        // while the height is split, 146 to the photo frame (402 to 548) and 16 to the description
        // (87 to 103).
        const QSize big(1016, 707);
        QTest::newRow("1024x768 photoFrame 826x548")
            << big << Arranged::PhotoFrame << -1 << -1 << 826 << 548;
        QTest::newRow("1024x768 descriptionPane top 556 h 103")
            << big << Arranged::DescriptionPane << -1 << 556 << 826 << 103;
        QTest::newRow("1024x768 positionPanel 827,169")
            << big << Arranged::PositionPanel << 827 << 169 << -1 << -1;
        QTest::newRow("1024x768 oldVariantButton 285")
            << big << Arranged::OldVariantButton << 832 << 285 << -1 << -1;
        // The three variant buttons share the left edge 832 and stand 27 pixels apart: 285, 312,
        // 339.
        QTest::newRow("1024x768 newVariantButton 312")
            << big << Arranged::NewVariantButton << 832 << 312 << -1 << -1;
        QTest::newRow("1024x768 planVariantButton 339")
            << big << Arranged::PlanVariantButton << 832 << 339 << -1 << -1;
        QTest::newRow("1024x768 screenPanel 831x630 at 90,5")
            << big << Arranged::ScreenPanel << 90 << 5 << 831 << 630;
        QTest::newRow("1024x768 settingsPanel 113,82")
            << big << Arranged::SettingsPanel << 113 << 82 << -1 << -1;
        QTest::newRow("1024x768 pages") << big << Arranged::Pages << -1 << -1 << 1016 << 707;
        // Here the width is the limit: 900 - 174 = 726, and the height follows at the same
        // proportion, 726 / 1.32 = 550. In the rows above the height is the limit: 707 - 77 = 630
        // gives 630 * 1.32 = 831 after the fraction is dropped. The top of 142 comes from
        // centring, 450 - 275 - 33.
        QTest::newRow("narrow video keeps width W-174")
            << QSize(900, 900) << Arranged::ScreenPanel << 84 << 142 << 726 << 550;
    }

    void placements()
    {
        QFETCH(QSize, client);
        QFETCH(Arranged, control);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, height);
        // The screen stays at 1024x768 for all rows, even where the client is larger than it, so
        // differences between rows come from the client size alone.
        const Arrangement a = at(QSize(1024, 768), client);
        const Placement *p = a.find(control);
        // A failed QVERIFY leaves the test method, so the lines below do not dereference a null
        // placement.
        QVERIFY(p);
        // An expected -1 passes whatever the placement holds, so a row pins just the values it
        // gives. For any other number the optional must be set and equal; an unset value fails the
        // check.
        const auto check = [](const std::optional<int> &v, int expected) {
            return expected == -1 || (v && *v == expected);
        };
        // An unset value is printed as -1, which tells a missing width from a wrong one in the
        // failure text.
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
        // The cell width is an eighth of the client width, 792 / 8 = 99, and columns follow one
        // another at the cell width plus 7. From the first column at 10 that gives 10 + 106 = 116
        // for the second and 10 + 6 * 106 = 646 for the seventh. The wider client works alike: 127
        // + 7 = 134, so 144 and 814.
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
        // The first column stays at 10 whatever the client size, so it is a constant here and not
        // a table column. The column names count from one and the arrays from zero: column7 is
        // index 6.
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
        // These two rows hold the step in place: the description gains one pixel for each full ten
        // of client height above 545, so 9 extra pixels give 0 and 10 give 1. At 707 the surplus
        // of 162 gives 16.
        QTest::newRow("554") << 554 << 0;
        QTest::newRow("555") << 555 << 1;
        QTest::newRow("707") << 707 << 16;
    }

    void descriptionGrowth()
    {
        QFETCH(int, height);
        QFETCH(int, d);
        const Arrangement a = at(QSize(1280, 1024), QSize(792, height));
        QCOMPARE(*a.find(Arranged::DescriptionPane)->height, 87 + d);
        // The pane grows upwards: top plus height is always the client height less 48, whatever d
        // is. The photo frame gives up the same d, which keeps the gap of 8 between its height and
        // the pane's top. For 707 the three values are 103, 556 and 548.
        QCOMPARE(*a.find(Arranged::DescriptionPane)->top, height - 135 - d);
        QCOMPARE(*a.find(Arranged::PhotoFrame)->height, height - 143 - d);
    }

    void screenRules_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("keepDesign");
        QTest::newRow("640x480 refused") << QSize(640, 480) << true << false;
        QTest::newRow("799x800 refused") << QSize(799, 800) << true << false;
        // The design is kept when the screen is exactly 800 by 600. The rows after it match in one
        // direction at most and must be arranged.
        QTest::newRow("800x600 keeps design") << QSize(800, 600) << false << true;
        // A larger window fills its size on a screen 800 wide or 600 high as anywhere.
        QTest::newRow("800x800 arranges") << QSize(800, 800) << false << false;
        QTest::newRow("1024x600 arranges") << QSize(1024, 600) << false << false;
        QTest::newRow("1067x600 arranges") << QSize(1067, 600) << false << false;
        QTest::newRow("1024x768 arranges") << QSize(1024, 768) << false << false;
    }

    void screenRules()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, refused);
        QFETCH(bool, keepDesign);
        // The client is larger than the design in both directions, so an unarranged result can
        // come only from the screen size.
        const Arrangement a = at(screen, QSize(1016, 707));
        QCOMPARE(a.refused, refused);
        QCOMPARE(a.keepDesign, keepDesign);
        // Keeping the design is expressed by giving no placements at all and a default grid, so a
        // caller has nothing to apply.
        if (keepDesign) {
            QVERIFY(a.placements.isEmpty());
            QCOMPARE(a.grid, ThumbGrid());
        }
    }

    // The design places are the minimum: a client area at or below the design one keeps the
    // form's places, one larger in a single direction is arranged with the design size in the
    // other.
    void designIsTheMinimum_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<bool>("designSize");
        QTest::addColumn<QSize>("pages");
        QTest::newRow("design client") << QSize(792, 545) << true << QSize(792, 545);
        QTest::newRow("smaller client") << QSize(700, 500) << true << QSize(792, 545);
        // Each direction is raised to the design size separately: 1067 stays, while 530 becomes
        // 545.
        QTest::newRow("wider, design height") << QSize(1067, 545) << false << QSize(1067, 545);
        QTest::newRow("wider, lower than design") << QSize(1067, 530) << false << QSize(1067, 545);
        QTest::newRow("higher, narrower than design")
            << QSize(780, 700) << false << QSize(792, 700);
    }

    void designIsTheMinimum()
    {
        QFETCH(QSize, client);
        QFETCH(bool, designSize);
        QFETCH(QSize, pages);
        const Arrangement a = at(QSize(1920, 1080), client);
        // Two different flags: keepDesign follows from a small screen, which 1920x1080 is not, and
        // designSize from a client no larger than the design in either direction. With designSize
        // set the placements are still filled in, as the lookup of the pages below requires.
        QVERIFY(!a.keepDesign);
        QCOMPARE(a.designSize, designSize);
        const Placement *p = a.find(Arranged::Pages);
        QVERIFY(p);
        QCOMPARE(QSize(*p->width, *p->height), pages);
    }

    // A maximised window on a 1067x600 screen (1920x1080 at 180 %) is filled to its right and
    // bottom edges: the photograph and the description to the album's side column, the
    // article and the strip to the right margin, the video area and the settings panel
    // centred.
    void fillsAScreen600High()
    {
        const QSize client(1067, 573);
        ArrangementInputs in;
        in.screen = QSize(1067, 600);
        in.client = client;
        const Arrangement a = arrangeMainWindow(in);
        QVERIFY(!a.keepDesign);
        // Gives the right edge of a control, or -1 if it has no placement or lacks a left or a
        // width. The comparison then fails with a readable number instead of dereferencing an
        // empty optional.
        const auto right = [&a](Arranged c) {
            const Placement *p = a.find(c);
            return p && p->left && p->width ? *p->left + *p->width : -1;
        };
        QCOMPARE(*a.find(Arranged::Pages)->width, client.width());
        QCOMPARE(*a.find(Arranged::Pages)->height, client.height());
        QCOMPARE(*a.find(Arranged::PhotoFrame)->width, client.width() - 190);
        QCOMPARE(*a.find(Arranged::StripFrame)->width, client.width() - 9);
        QCOMPARE(*a.find(Arranged::ArticlePane)->width, client.width() - 9);
        QCOMPARE(right(Arranged::SectionFrame), client.width() - 9);
        QCOMPARE(right(Arranged::ArticleFrame), client.width() - 9);
        // Integer halves, as pixels need: 533 - 392 - 3 = 138, where 784 is the panel's width.
        QCOMPARE(*a.find(Arranged::SettingsPanel)->left, client.width() / 2 - 784 / 2 - 3);
    }
};

// The guiless main creates a QCoreApplication, so the test runs without a display; adding a widget
// to it would need a different main.
QTEST_GUILESS_MAIN(TestArrangement)
#include "tst_arrangement.moc"
