// bench-soak [--quick]
//
// Long use of one run of the program, to show that nothing it keeps grows with use. A disc of
// 5,000 places (10 sections of 500; each place with its old, new and planned photograph, a
// thumbnail and a description) and 5 books of 100 articles is written with DiscBuilder; the
// main stage runs in-process on the offscreen platform and
//   - pages through every photograph of every section twice, showing all three variants of
//     each, the thumbnail strip turning its page as the photographs pass it,
//   - opens the viewer on a photograph 200 times,
//   - loads 500 articles, bringing each page of the main window to the front in turn.
// Each part (the viewer, the library, every page) is used once before the first figure: a
// window's first showing takes its memory once for the run, which is not growth. It prints the
// resident memory after the first pass, after the second, after the viewer and at the end; the
// last line is the growth, the end over the first pass (at most 1.05 is the target).
// --quick: 2 sections of 30 places, 20 viewer openings, 50 articles (a few seconds).

#include "album/albumcursor.h"
#include "album/albumplace.h"
#include "app/mainstage.h"
#include "library/libraryplace.h"
#include "platform/files/error.h"
#include "preview/thumbstrip.h"
#include "preview/viewer.h"
#include "tools/mkdisc/discbuilder.h"
#include "tools/stagerun/stagerun.h"
#include "ui/mainwindow.h"
#include "ui/pages.h"
#include "ui/viewerwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

using namespace kraeved;

namespace {

struct Plan {
    int sections = 10;
    int places = 500;
    int viewerOpenings = 200;
    int books = 5;
    int articles = 100;
};

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Resident memory in MB, from /proc/self/statm.
double residentMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    if (fields.size() < 2)
        return 0;
    return double(fields[1].toLongLong()) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The pictures are drawn once per variant and copied: the files differ in name only, which is
// all the program's caches see.
void makeDisc(const QString &root, const Plan &plan)
{
    DiscBuilder b(root);
    b.defaultSettings();
    b.themes({u("Улицы")});
    QStringList titles;
    for (int s = 0; s < plan.sections; ++s)
        titles << u("Раздел %1").arg(s + 1);
    b.sections(0, titles);
    b.iniPictures();
    const char kinds[] = {'S', 'N', 'P', 'I'};
    QByteArray pictures[4];
    for (int k = 0; k < 4; ++k) {
        const QString name = DiscBuilder::photoName(0, 0, 192000, kinds[k]);
        DiscBuilder::Picture picture;
        picture.size = kinds[k] == 'I' ? QSize(120, 80) : QSize(800, 533);
        b.jpeg(name, picture);
        QFile f(b.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Не удалось прочитать %1").arg(f.fileName()));
        pictures[k] = f.readAll();
        b.remove(name);
    }
    int number = 192001; // inside the information base's photo number range
    for (int s = 0; s < plan.sections; ++s) {
        for (int p = 0; p < plan.places; ++p, ++number) {
            for (int k = 0; k < 4; ++k)
                DiscBuilder::writeFile(b.filePath(DiscBuilder::photoName(0, s, number, kinds[k])),
                                       pictures[k]);
            b.description(0, s, number, 'S',
                          {u("Место №%1: вид на торговые ряды с колокольни собора.").arg(number)},
                          QStringLiteral("%1 год").arg(1880 + p % 100));
        }
    }
    QStringList books;
    for (int k = 0; k < plan.books; ++k)
        books << u("Книга %1").arg(k + 1);
    b.books(books);
    QStringList paragraphs;
    for (int i = 0; i < 40; ++i)
        paragraphs << u("Абзац %1 статьи о городе: улицы, площади, храмы, торговые ряды, "
                        "присутственные места и их жители в разные годы.")
                          .arg(i + 1);
    for (int k = 0; k < plan.books; ++k) {
        QStringList articles;
        for (int a = 0; a < plan.articles; ++a)
            articles << u("Статья %1").arg(a + 1);
        b.articles(k, articles);
        for (int a = 0; a < plan.articles; ++a)
            b.article(k, a, paragraphs);
    }
    b.aboutList({u("О диске")});
    b.about(0, {.text = {u("Об энциклопедии.")}});
    b.infoBase();
}

// Every photograph of every section in its three variants, the strip turning its page as the
// photographs pass it.
void photoPass(test::StageRun &run, const Plan &plan)
{
    MainWindow &f = run.stage().form1();
    AlbumCursor &cursor = run.parts().cursor();
    ThumbStrip &strip = run.parts().strip();
    for (int s = 0; s < plan.sections; ++s) {
        run.parts().place().selectSection(s, AlbumPlace::Load::Normal,
                                          AlbumPlace::FirstPhoto::Show);
        for (int i = 0; i < cursor.photoCount(); ++i) {
            cursor.moveTo(i, PhotoKind::Old);
            cursor.showVariant(PhotoKind::New);
            cursor.showVariant(PhotoKind::Plan);
            if (i % 14 == 13 && f.settings.previewOption->isChecked())
                strip.previewPageDown();
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Plan plan;
    const QStringList args = app.arguments().mid(1);
    for (const QString &a : args) {
        if (a == u"--quick") {
            plan.sections = 2;
            plan.places = 30;
            plan.viewerOpenings = 20;
            plan.books = 1;
            plan.articles = 50;
        } else {
            std::fprintf(stderr, "usage: bench-soak [--quick]\n");
            return 2;
        }
    }

    try {
        QTemporaryDir disc;
        QTemporaryDir system;
        QElapsedTimer clock;
        clock.start();
        makeDisc(disc.path(), plan);
        std::printf("disc: %d photographs (x3 variants), %d articles, written in %.1f s\n",
                    plan.sections * plan.places, plan.books * plan.articles,
                    double(clock.elapsed()) / 1000.0);
        std::fflush(stdout);

        test::StageRun run(disc.path(), system.path());
        if (!run.start() || !run.loaded) {
            std::fprintf(stderr, "bench-soak: the main stage did not start\n");
            for (const MessageRequest &m : std::as_const(run.messages))
                std::fprintf(stderr, "  %s\n", qPrintable(m.text));
            return 1;
        }
        MainWindow &f = run.stage().form1();
        f.shared.pages->setCurrentIndex(int(Page::Album));
        f.settings.previewOption->setChecked(true);

        // Every part used below is used once before the first figure, so that the figures
        // compare use with use: the viewer's window, the library's text pane and each page
        // take their memory on their first showing, once for the whole run.
        AlbumCursor &cursor = run.parts().cursor();
        LibraryPlace &library = run.parts().libraryPlace();
        const int pages = f.shared.pages->count();
        cursor.moveTo(0, PhotoKind::Old);
        run.parts().viewer().open();
        QCoreApplication::processEvents();
        run.stage().form2().close();
        library.reloadBook();
        for (int p = 0; p < pages; ++p) {
            f.shared.pages->setCurrentIndex(p);
            QCoreApplication::processEvents();
        }
        f.shared.pages->setCurrentIndex(int(Page::Album));
        std::printf("after one use of each part: %8.1f MB resident\n", residentMb());

        clock.restart();
        photoPass(run, plan);
        const double first = residentMb();
        std::printf("after the first pass:  %8.1f MB resident (%.1f s)\n", first,
                    double(clock.elapsed()) / 1000.0);
        std::fflush(stdout);

        clock.restart();
        photoPass(run, plan);
        const double second = residentMb();
        std::printf("after the second pass: %8.1f MB resident (%.1f s)\n", second,
                    double(clock.elapsed()) / 1000.0);
        std::fflush(stdout);

        clock.restart();
        for (int i = 0; i < plan.viewerOpenings; ++i) {
            cursor.moveTo(i % std::max(1, cursor.photoCount()), PhotoKind::Old);
            run.parts().viewer().open();
            QCoreApplication::processEvents();
            run.stage().form2().close();
        }
        std::printf("after the viewer:      %8.1f MB resident (%d openings, %.1f s)\n",
                    residentMb(), plan.viewerOpenings, double(clock.elapsed()) / 1000.0);
        clock.restart();
        int loaded = 0;
        for (int k = 0; k < plan.books; ++k) {
            if (!library.selectBook(k))
                library.reloadBook();
            for (int a = 0; a < plan.articles; ++a, ++loaded) {
                if (!library.selectArticle(a))
                    library.reloadArticle();
                f.shared.pages->setCurrentIndex(loaded % pages);
                QCoreApplication::processEvents();
            }
        }
        const double end = residentMb();
        std::printf("at the end:            %8.1f MB resident (%d articles, %.1f s)\n", end, loaded,
                    double(clock.elapsed()) / 1000.0);
        std::printf("growth: %.2f\n", first > 0 ? end / first : 0.0);
        run.close();
    } catch (const Error &e) {
        std::fprintf(stderr, "bench-soak: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
