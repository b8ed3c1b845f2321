#pragma once

#include "album/albumcursor.h"
#include "album/albumplace.h"
#include "album/effects.h"
#include "album/navigation.h"
#include "album/photodisplay.h"
#include "app/mainstage.h"
#include "tests/support/stagerun.h"
#include "tools/mkdisc/discbuilder.h"
#include "ui/mainwindow.h"
#include "ui/pages.h"

#include <QMap>
#include <QSignalBlocker>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace kraeved::test {

// The album disc of these tests:
//   00\00 "Центр": 192005 S N P, 193000 S N, 194000 S P, 195000 S (one-line description),
//                  196000 S (no description); all 600x400
//   00\01 "Размеры": 600x400, 800x600, 1200x800, 601x400, 400x600, 500x700
//   00\02 "Большие": 800x600 files of exactly 1,000,000 and 1,000,001 bytes
//   01\00 "Соборы": one photograph
// Start-up shows the contents page with the preview and the description flash off, so that a
// test switches on what it looks at.
inline void writeAlbumDisc(const QString &root, const QMap<int, QString> &settings = {})
{
    DiscBuilder b(root);
    b.minimalDisc();
    QMap<int, QString> values{{25, QStringLiteral("0")}, {37, QStringLiteral("0")}};
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        values[it.key()] = it.value();
    b.defaultSettings(values);
    b.themes({QStringLiteral("Улицы"), QStringLiteral("Храмы")});
    b.sections(0, {QStringLiteral("Центр"), QStringLiteral("Размеры"), QStringLiteral("Большие")});
    b.sections(1, {QStringLiteral("Соборы")});

    const QSize small(600, 400);
    b.photo(0, 0, 192005, "SNP",
            {.size = small,
             .description = QStringLiteral("<b>Пристань</b>\nВид с реки на пристань."),
             .date = QStringLiteral("1905 год")});
    b.photo(0, 0, 193000, "SN",
            {.size = small,
             .description = QStringLiteral("Собор"),
             .date = QStringLiteral("1910 год")});
    b.photo(0, 0, 194000, "SP",
            {.size = small,
             .description = QStringLiteral("Ряды"),
             .date = QStringLiteral("Около 1915 года")});
    b.photo(0, 0, 195000, "S", {.size = small});
    b.description(0, 0, 195000, 'S', {}, QStringLiteral("1920 год"));
    b.photo(0, 0, 196000, "S", {.size = small});

    const QSize sizes[] = {{600, 400}, {800, 600}, {1200, 800}, {601, 400}, {400, 600}, {500, 700}};
    int number = 192000;
    for (const QSize &size : sizes) {
        b.photo(0, 1, number, "S", {.size = size, .quality = 60});
        number += 100;
    }

    b.photo(0, 2, 197000, "S", {.size = {800, 600}, .fileBytes = 1'000'000});
    b.photo(0, 2, 198000, "S", {.size = {800, 600}, .fileBytes = 1'000'001});

    b.photo(1, 0, 192200, "S", {.size = small, .date = QStringLiteral("1900 год")});
    b.infoBase();
}

// A started program on the album disc.
struct AlbumRun {
    QTemporaryDir disc;
    std::unique_ptr<StageRun> run;

    explicit AlbumRun(const QMap<int, QString> &settings = {}, const MainStageOptions &options = {})
    {
        writeAlbumDisc(disc.path(), settings);
        run = std::make_unique<StageRun>(disc.path());
        // A program that does not start leaves nothing to test.
        if (!run->start(options) || !run->loaded)
            throw std::runtime_error("the program did not start on the album disc");
        // Ticks are driven by the tests themselves.
        form().shared.pulseTimer->stop();
    }

    MainStage &stage() const { return run->stage(); }
    MainWindow &form() const { return run->stage().form1(); }
    AlbumCursor &cursor() const { return run->parts().cursor(); }
    PhotoDisplay &photo() const { return run->parts().photo(); }
    Navigation &navigation() const { return run->parts().navigation(); }
    Effects &effects() const { return run->parts().effects(); }

    // Selects a theme and section as the user does and brings the album page to the front.
    void openSection(int theme, int section, bool albumPage = true) const
    {
        MainWindow &f = form();
        AlbumPlace &place = run->parts().place();
        place.selectTheme(theme);
        place.selectSection(section);
        if (albumPage)
            showPage(*f.shared.pages, Page::Album);
    }

    int show(int index, PhotoKind kind = PhotoKind::Old) const
    {
        return cursor().moveTo(index, kind);
    }
};

} // namespace kraeved::test
