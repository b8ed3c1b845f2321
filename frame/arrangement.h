#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

namespace kraeved {

// The controls the window's arrangement places, in the order they are placed.
enum class Arranged {
    Pages,
    SectionPictureFrame,
    SectionPicture,
    ThemeFrame,
    ThemeArrowLabel,
    ThemeList,
    SectionFrame,
    SectionList,
    StripFrame,
    StripUpButton,
    PreviewButton,
    StripDownButton,
    PreviewOffLabel,
    ContactLabel,
    AuthorMailLink,
    SectionHeaderFrame,
    PositionPanel,
    OldVariantButton,
    NewVariantButton,
    PlanVariantButton,
    GramophoneFrame,
    DescriptionPane,
    DatingFrame,
    DescriptionSearchButton,
    SaveDescriptionButton,
    PhotoFrame,
    BookFrame,
    BookList,
    LibrarySearchButton,
    ArticleFrame,
    ArticleList,
    ArticlePane,
    ScreenPanel,
    CodecLabel,
    FrameRateLabel,
    SeekBar,
    FilmStartLabel,
    FilmEndLabel,
    FilmList,
    FilmPlayButton,
    FilmPauseButton,
    FilmStopButton,
    DesktopPlayerButton,
    SecondDiscPanel,
    AboutFrame,
    AboutEntryList,
    AboutSummaryPane,
    AboutPictureFrame,
    AboutTextPane,
    SettingsPanel,
};
inline constexpr int ArrangedCount = int(Arranged::SettingsPanel) + 1;

// The geometry of the 14 thumbnail cells of the contents page: two rows of seven.
struct ThumbGrid {
    int cellWidth = 99;
    int cellHeight = 66;
    std::array<int, 7> columnLeft{10, 114, 218, 322, 426, 530, 634};
    std::array<int, 2> rowTop{24, 96};

    bool operator==(const ThumbGrid &) const = default;
};

// New values for some of a control's left, top, width and height; the others stay.
struct Placement {
    Arranged control;
    std::optional<int> left;
    std::optional<int> top;
    std::optional<int> width;
    std::optional<int> height;
};

// Design sizes the rules read from controls they do not place themselves.
struct ArrangementInputs {
    QSize screen;
    QSize client;          // the main window's client area, W x H
    int panel6Width = 300; // the second-disc request inside the video area
    QSize panel8Size{784, 499};
};

// The client area the controls are designed for, the smallest the main window takes.
inline constexpr QSize DesignClient(792, 545);

struct Arrangement {
    // The screen is below 800x600: the program cannot run.
    bool refused = false;
    // The screen is exactly 800x600, the smallest the program runs on: the design places stay.
    bool keepDesign = false;
    // The client area is no larger than the design one: the form's own places stand. The
    // placements are those of the design size, equal to the form's but for the section
    // picture's aspect and the thumbnail cells' rounding.
    bool designSize = false;
    QList<Placement> placements; // in the order they are to be applied
    ThumbGrid grid;              // the computed cells (the design cells with keepDesign)

    const Placement *find(Arranged control) const;
};

// Places the controls of all six pages for a client size, the design places being the
// minimum: a client area narrower or lower than the design one is arranged as if it had the
// design width or height. Widget-free so that any screen size can be checked without one.
Arrangement arrangeMainWindow(const ArrangementInputs &in);

} // namespace kraeved
