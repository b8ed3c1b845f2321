/*
 * Computes where the main window's controls go for a given screen and client size, as plain
 * numbers without touching a widget. The sizes are first raised to the design minimum, then each
 * page is worked out in turn, with later positions derived from earlier ones. The result is an
 * ordered list of partial placements plus the thumbnail grid. Most constants are pixel offsets
 * from the design layout, so changing one moves whatever is computed from it.
 */
#include "frame/arrangement.h"

#include <algorithm>
#include <cmath>

namespace kraeved {

namespace {

// trunc(v / divisor) as the layout rules mean it: v times the reciprocal, truncated.
int divTrunc(int v, double divisor)
{
    // Keep the multiplication: dividing directly can round differently when the quotient lies at a
    // whole number, and the truncated result would then shift by a pixel. For example, 792 with
    // 2.9 gives 273.1, so 273.
    return int(std::trunc(double(v) * (1.0 / divisor)));
}

int mulTrunc(int v, double factor)
{
    return int(std::trunc(double(v) * factor));
}

} // namespace

const Placement *Arrangement::find(Arranged control) const
{
    // With keepDesign the list is empty and every search ends in nullptr. The pointer returned is
    // into the list, so it holds only while the list is unchanged.
    for (const Placement &p : placements)
        if (p.control == control)
            return &p;
    return nullptr;
}

Arrangement arrangeMainWindow(const ArrangementInputs &in)
{
    Arrangement a;
    const int sw = in.screen.width();
    const int sh = in.screen.height();
    // This only sets the flag. The layout is still computed, and the caller has to act on the
    // refusal.
    a.refused = sw < 800 || sh < 600;
    // The window fills whatever size it takes, on a screen 600 high as well (a 1920x1080
    // desktop at 180 % is 1067x600 logical pixels); only the design screen keeps the design.
    const int W = std::max(in.client.width(), DesignClient.width());
    const int H = std::max(in.client.height(), DesignClient.height());
    // Leaving here keeps the grid's default cells and an empty placement list, and designSize
    // stays false.
    if (sw == 800 && sh == 600) {
        a.keepDesign = true;
        return a;
    }
    a.designSize = W == DesignClient.width() && H == DesignClient.height();
    auto place = [&a](Arranged control, std::optional<int> left, std::optional<int> top,
                      std::optional<int> width, std::optional<int> height) {
        a.placements.append(Placement{control, left, top, width, height});
    };
    const auto none = std::nullopt;

    place(Arranged::Pages, none, none, W, H);

    // Contents page.
    const int p2w = divTrunc(W, 2.9);
    const int p2h = divTrunc(H, 2.14);
    place(Arranged::SectionPictureFrame, none, none, p2w, p2h);
    int i2w, i2h;
    // The picture keeps 1.07 : 1 inside its frame, with the tighter side giving up 4 pixels. At
    // 792x545 the frame is 273x254, a ratio of 1.075, so the height leads: 250 high, 267 wide,
    // placed at 3, 2.
    if (double(p2w) / double(p2h) > 1.07) {
        i2h = p2h - 4;
        i2w = mulTrunc(i2h, 1.07);
    } else {
        i2w = p2w - 4;
        i2h = divTrunc(i2w, 1.07);
    }
    place(Arranged::SectionPicture, (p2w - i2w) / 2, (p2h - i2h) / 2, i2w, i2h);
    const int gb5w = p2w - 24;
    place(Arranged::ThemeFrame, none, none, gb5w, none);
    place(Arranged::ThemeArrowLabel, gb5w + 5, none, none, none);
    place(Arranged::ThemeList, none, none, gb5w - 16, none);
    const int gb3left = p2w + 7;
    const int gb3w = W - gb3left - 9;
    const int gb3h = p2h + 50;
    place(Arranged::SectionFrame, gb3left, none, gb3w, gb3h);
    place(Arranged::SectionList, none, none, gb3w - 16, gb3h - 24);
    const int gb4top = p2h + 66;
    const int gb4w = W - 9;
    const int gb4h = H - gb4top - 52;
    place(Arranged::StripFrame, none, gb4top, gb4w, gb4h);
    // The three buttons hang from the middle of the strip frame, so they stay together as it
    // grows. At the design height the frame is 173 high and their tops are 19, 75 and 101.
    const int bb5top = gb4h / 2 - 67;
    const int sb4top = bb5top + 56;
    place(Arranged::StripUpButton, W - 40, bb5top, none, none);
    place(Arranged::PreviewButton, W - 40, sb4top, none, none);
    place(Arranged::StripDownButton, W - 40, sb4top + 26, none, none);
    const int l1left = gb4w / 2 - 202;
    const int l1top = gb4h / 2 - 45;
    place(Arranged::PreviewOffLabel, l1left, l1top, none, none);
    place(Arranged::ContactLabel, l1left - 100, l1top + 64, none, none);
    place(Arranged::AuthorMailLink, l1left - 100 + 400, l1top + 64, none, none);
    a.grid.cellWidth = W / 8;
    a.grid.cellHeight = divTrunc(H, 8.26);
    a.grid.rowTop[0] = gb4h / 4 + 10 - a.grid.cellHeight / 2;
    // The half cell is an integer division, but the sum is truncated only at the end. At the
    // design height the cell is 65 high, and the rows start at 21 and 93.
    a.grid.rowTop[1] = int(std::trunc(double(gb4h) * 2.0 / 3.0 + 10 - a.grid.cellHeight / 2));
    a.grid.columnLeft[0] = 10;
    for (int k = 1; k < 7; ++k)
        a.grid.columnLeft[k] = a.grid.columnLeft[k - 1] + a.grid.cellWidth + 7;

    // Album page.
    const int d = (H - 545) / 10;
    const int gb2left = W - 184;
    place(Arranged::SectionHeaderFrame, gb2left, none, none, none);
    place(Arranged::PositionPanel, W - 189, divTrunc(H, 4.16), none, none);
    const int sbTop = divTrunc(H, 2.48);
    place(Arranged::OldVariantButton, gb2left, sbTop, none, none);
    place(Arranged::NewVariantButton, gb2left, sbTop + 27, none, none);
    place(Arranged::PlanVariantButton, gb2left, sbTop + 54, none, none);
    place(Arranged::GramophoneFrame, gb2left, divTrunc(H, 1.76), none, none);
    const int re4top = H - 135 - d;
    const int re4h = 87 + d;
    place(Arranged::DescriptionPane, none, re4top, W - 190, re4h);
    // Half of the pane's extra height is added, which keeps the dating frame level with the pane's
    // middle.
    const int gb1top = re4top + (re4h - 87) / 2 - 5;
    place(Arranged::DatingFrame, gb2left, gb1top, none, none);
    place(Arranged::DescriptionSearchButton, gb2left, gb1top + 61, none, none);
    place(Arranged::SaveDescriptionButton, gb2left + 31, gb1top + 61, none, none);
    place(Arranged::PhotoFrame, none, none, W - 190, H - 143 - d);

    // Library page.
    const int gb6w = divTrunc(W, 2.4);
    place(Arranged::BookFrame, none, none, gb6w, none);
    place(Arranged::BookList, none, none, gb6w - 15, none);
    const int bb8left = gb6w + 5;
    place(Arranged::LibrarySearchButton, bb8left, none, none, none);
    const int gb7left = bb8left + 41;
    const int gb7w = W - gb7left - 9;
    place(Arranged::ArticleFrame, gb7left, none, gb7w, none);
    place(Arranged::ArticleList, none, none, gb7w - 15, none);
    place(Arranged::ArticlePane, none, none, W - 9, H - 89);

    // Cinema page: the video area keeps the proportions 1.32 : 1.
    int p5w = W - 174;
    int p5h = H - 77;
    // The side that limits the picture keeps its full size and the other follows. At 1067x600 the
    // room is 893x523, a ratio of 1.71, so the height stays 523 and the width becomes 690.
    if (double(p5w) / double(p5h) > 1.32) {
        p5h = H - 77;
        p5w = mulTrunc(p5h, 1.32);
    } else {
        p5w = W - 174;
        p5h = divTrunc(p5w, 1.32);
    }
    const int p5left = W / 2 - p5w / 2 - 3;
    const int p5top = H / 2 - p5h / 2 - 33;
    place(Arranged::ScreenPanel, p5left, p5top, p5w, p5h);
    place(Arranged::CodecLabel, p5left - 64, p5top + 3, none, none);
    place(Arranged::FrameRateLabel, p5left + p5w + 6, p5top + 3, none, none);
    // The seek bar, film list and buttons are all measured from the video area, so they follow it
    // when its proportions leave spare room.
    const int pb2top = p5top + p5h + 4;
    place(Arranged::SeekBar, p5left, pb2top, p5w, none);
    place(Arranged::FilmStartLabel, p5left - 64, pb2top - 4, none, none);
    place(Arranged::FilmEndLabel, p5left + p5w + 6, pb2top - 4, none, none);
    const int cb7top = pb2top + 15;
    place(Arranged::FilmList, p5left, cb7top, p5w - 162, none);
    const int bb13left = p5left + p5w - 156;
    place(Arranged::FilmPlayButton, bb13left, cb7top - 2, none, none);
    place(Arranged::FilmPauseButton, bb13left + 52, cb7top - 2, none, none);
    place(Arranged::FilmStopButton, bb13left + 104, cb7top - 2, none, none);
    place(Arranged::DesktopPlayerButton, bb13left + 170, cb7top - 2, none, none);
    // These coordinates count from the video area's own corner, so p5left and p5top are not added.
    place(Arranged::SecondDiscPanel, p5w / 2 - in.panel6Width / 2, p5h / 2 + 60, none, none);

    // About page.
    const int gb8w = divTrunc(W, 2.16);
    place(Arranged::AboutFrame, none, none, gb8w, none);
    place(Arranged::AboutEntryList, none, none, gb8w - 17, none);
    place(Arranged::AboutSummaryPane, none, none, gb8w, none);
    // A quarter of the width beyond 792 goes in front of the picture frame; at the design width
    // only the 9 pixel gap remains.
    place(Arranged::AboutPictureFrame, gb8w + (W - 792) / 4 + 9, none, none, none);
    place(Arranged::AboutTextPane, none, none, W - 9, H - 351);

    // Settings page: the one panel stays centred.
    place(Arranged::SettingsPanel, W / 2 - in.panel8Size.width() / 2 - 3,
          H / 2 - in.panel8Size.height() / 2 - 22, none, none);
    return a;
}

} // namespace kraeved
