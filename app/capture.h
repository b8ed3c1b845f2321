#pragma once

#include <QString>

#include <optional>

namespace kraeved {

class MainStage;

// What a screenshot run saves: the main window as it is after loading, one page of it, the
// viewer on the photograph on display, the usage notice, a prompt with standard buttons, the
// search window or the comparison of the photograph on display with its place today.
struct CaptureTarget {
    enum class Kind {
        MainWindow,
        Page,
        Viewer,
        Notice,
        Prompt,
        Search,
        Compare,
        Bookmarks,
        ViewerZoom,
        CompareZoom,
        Magnifier
    };
    Kind kind = Kind::MainWindow;
    int page = 0; // 0-based page of the main window, for Kind::Page

    // "main", "page1" … "page6", "viewer", "notice", "prompt", "search" (the search window on
    // "улица"), "compare" (the album's "Сравнить: тогда и сейчас"), "bookmarks" (the bookmarks
    // window with the photograph on display and the library's article kept, forgotten again
    // before the close), "viewer-zoom" (the viewer at 250 % of the actual size), "compare-zoom"
    // (the comparison zoomed three times in step), "magnifier" (the album page with the middle
    // button's lens); nothing for any other text.
    static std::optional<CaptureTarget> parse(const QString &text);

    // A screenshot run waits this long after loading has ended before it brings up what it
    // saves, and this long again for the windows to settle before it saves them (precise
    // timers: the run's length is these waits and the program's own work, nothing more).
    static constexpr int AfterLoadingMs = 1500;
    static constexpr int SettleMs = 800;
};

// Saves a picture of the target into `path` once the loading sequence has ended and the
// windows have settled, then closes the program. Boxes are saved without their window frame.
// A picture that cannot be written is told on standard error and clears *saved.
void scheduleScreenshot(MainStage &stage, const CaptureTarget &target, const QString &path,
                        bool *saved);

} // namespace kraeved
