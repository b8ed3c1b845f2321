#include "app/capture.h"

#include "album/albumplace.h"
#include "album/photomagnifier.h"
#include "app/bookmarkcommands.h"
#include "app/mainstage.h"
#include "app/readerhistory.h"
#include "frame/screenscale.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/windowpicture.h"
#include "preview/comparewindow.h"
#include "preview/viewer.h"
#include "search/bookmarkswindow.h"
#include "search/indexhost.h"
#include "search/searchwindow.h"
#include "ui/mainwindow.h"
#include "ui/pages.h"
#include "ui/uitexts.h"
#include "ui/usagenotice.h"
#include "ui/viewerwindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace kraeved {

std::optional<CaptureTarget> CaptureTarget::parse(const QString &text)
{
    CaptureTarget t;
    if (text == u"main")
        return t;
    if (text == u"viewer") {
        t.kind = Kind::Viewer;
        return t;
    }
    if (text == u"notice") {
        t.kind = Kind::Notice;
        return t;
    }
    if (text == u"prompt") {
        t.kind = Kind::Prompt;
        return t;
    }
    if (text == u"search") {
        t.kind = Kind::Search;
        return t;
    }
    if (text == u"bookmarks") {
        t.kind = Kind::Bookmarks;
        return t;
    }
    if (text == u"compare") {
        t.kind = Kind::Compare;
        return t;
    }
    if (text == u"viewer-zoom") {
        t.kind = Kind::ViewerZoom;
        return t;
    }
    if (text == u"compare-zoom") {
        t.kind = Kind::CompareZoom;
        return t;
    }
    if (text == u"magnifier") {
        t.kind = Kind::Magnifier;
        return t;
    }
    if (text.startsWith(u"page")) {
        bool ok = false;
        const int n = text.mid(4).toInt(&ok);
        if (ok && n >= 1 && n <= 6) {
            t.kind = Kind::Page;
            t.page = n - 1;
            return t;
        }
    }
    return std::nullopt;
}

namespace {

// What a capture needs of the composed program besides its windows.
struct CaptureParts {
    std::function<void()> showNotice;
    std::function<void()> reloadSection;
    std::function<void()> openViewer;
    std::function<void()> zoomViewer;    // the open viewer to 250 %
    std::function<void()> showMagnifier; // the album page's lens over the photograph

    std::function<QWidget *()> openSearch; // the search window with a query, once indexed
    std::function<QWidget *()> openBookmarks; // the bookmarks window with two bookmarks
    std::function<void()> forgetBookmarks;    // the reader's bookmarks as they were before
    bool *saved = nullptr;
};

// Saves `picture` (a window's, see windowPicture) into `path`; a failure is told on standard
// error and remembered, so that the program's exit code says the screenshot was not written.
void savePicture(const QImage &picture, const QString &path, bool *saved)
{
    if (picture.save(path))
        return;
    if (saved)
        *saved = false;
    std::fprintf(
        stderr, "kraeved: %s\n",
        qUtf8Printable(QStringLiteral("Невозможно записать снимок окна в файл \"%1\"").arg(path)));
}

// Gives the main window the screen's available area as a window manager does when the user
// maximises it (a virtual X server has none to do it); false when it already has that place.
bool maximise(MainWindow &f)
{
    const QRect available = f.screen()->availableGeometry();
    const QRect place(available.topLeft(),
                      fittingWindowSize(available.size(), f.devicePixelRatioF()));
    if (f.geometry() == place)
        return false;
    f.setGeometry(place);
    return true;
}

// Settling time after a window or page was brought up (pictures, the chart, the layout).
constexpr int SettleMs = CaptureTarget::SettleMs;

// A message box that is up (the usage notice of the first run), or nullptr.
QWidget *openBox()
{
    QWidget *w = QApplication::activeModalWidget();
    return qobject_cast<QMessageBox *>(w) ? w : nullptr;
}

// Saves the box that is up, closes it (its escape button answers) and then the program.
void saveBoxAndQuit(MainStage &stage, const QString &path, bool *saved)
{
    if (QWidget *box = openBox()) {
        savePicture(windowPicture(*box), path, saved);
        box->close();
    }
    QTimer::singleShot(0, &stage, guard(&stage.form1(), [&stage] { stage.form1().close(); }));
}

// Shows a box through `show` (which returns when the box is answered) and saves it meanwhile.
void captureBox(MainStage &stage, const QString &path, bool *saved,
                const std::function<void()> &show)
{
    if (openBox()) {
        saveBoxAndQuit(stage, path, saved);
        return;
    }
    QTimer::singleShot(
        SettleMs, Qt::PreciseTimer, &stage,
        guard(&stage.form1(), [&stage, path, saved] { saveBoxAndQuit(stage, path, saved); }));
    runGuarded(&stage.form1(), show);
}

// The comparison window that is up, or nullptr.
CompareWindow *openComparison()
{
    CompareWindow *window = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == u"CompareWindow")
            window = qobject_cast<CompareWindow *>(w);
    return window;
}

// Saves the comparison window open over the main window and closes both.
void saveComparison(QWidget &main, const QString &path, bool *saved)
{
    QWidget *window = openComparison();
    if (window) {
        savePicture(windowPicture(*window), path, saved);
        window->close();
    } else {
        std::fprintf(stderr, "kraeved: the comparison did not open\n");
        if (saved)
            *saved = false;
    }
    main.close();
}

void takeScreenshot(MainStage &stage, const CaptureParts &parts, const CaptureTarget &target,
                    const QString &path)
{
    bool *saved = parts.saved;
    MainWindow &f = stage.form1();
    if (target.kind == CaptureTarget::Kind::Notice) {
        captureBox(stage, path, saved, parts.showNotice);
        return;
    }
    if (target.kind == CaptureTarget::Kind::Prompt) {
        // The cinema's second-disc request: the prompt of the program with standard buttons.
        captureBox(stage, path, saved, [&f] {
            showMessage(&f, QMessageBox::Critical, QStringLiteral("Внимание!"),
                        QStringLiteral("Для возврата к просмотру других вкладок\nвставьте CD#1 "
                                       "\"%1\".")
                            .arg(QString::fromUtf8(uitexts::ProductName)),
                        QMessageBox::Retry | QMessageBox::Cancel);
        });
        return;
    }
    // The first run's usage notice would stand in front of the pages.
    if (QWidget *box = openBox())
        box->close();
    // The window was maximised when it was shown; should the screen have changed since, it is
    // maximised again and the section shown again at that size, as the photograph and the
    // strip are fitted when they are shown.
    if (maximise(f)) {
        QCoreApplication::processEvents();
        runGuarded(&f, parts.reloadSection);
    }
    if (target.kind == CaptureTarget::Kind::MainWindow ||
        target.kind == CaptureTarget::Kind::Page) {
        if (target.kind == CaptureTarget::Kind::Page)
            showPage(*f.shared.pages, Page(target.page));
        QTimer::singleShot(SettleMs, Qt::PreciseTimer, &stage, guard(&f, [&f, path, saved] {
                               savePicture(windowPicture(f), path, saved);
                               f.close();
                           }));
        return;
    }
    if (target.kind == CaptureTarget::Kind::Compare ||
        target.kind == CaptureTarget::Kind::CompareZoom) {
        // As the user asks for it: the photograph's menu item on the album page.
        showPage(*f.shared.pages, Page::Album);
        f.album.compareAction->trigger();
        const bool zoom = target.kind == CaptureTarget::Kind::CompareZoom;
        QTimer::singleShot(SettleMs, Qt::PreciseTimer, &stage, guard(&f, [&f, path, saved, zoom] {
                               CompareWindow *window = openComparison();
                               if (zoom && window) {
                                   // Three times around a point left of the middle, both in
                                   // step; then a settle for the paint.
                                   const QRect shared = window->sharedRect();
                                   window->zoomAt(3.0, QPointF(shared.left() + shared.width() * 0.4,
                                                               shared.center().y()));
                                   QTimer::singleShot(SettleMs, &f, guard(&f, [&f, path, saved] {
                                                          saveComparison(f, path, saved);
                                                      }));
                                   return;
                               }
                               saveComparison(f, path, saved);
                           }));
        return;
    }
    if (target.kind == CaptureTarget::Kind::Magnifier) {
        showPage(*f.shared.pages, Page::Album);
        QTimer::singleShot(SettleMs, Qt::PreciseTimer, &stage, guard(&f, [&f, parts, path, saved] {
                               parts.showMagnifier();
                               QCoreApplication::processEvents();
                               savePicture(windowPicture(f), path, saved);
                               f.close();
                           }));
        return;
    }
    if (target.kind == CaptureTarget::Kind::Bookmarks) {
        QWidget *window = parts.openBookmarks();
        QTimer::singleShot(SettleMs, Qt::PreciseTimer, &stage,
                           guard(&f, [&f, window, parts, path, saved] {
                               savePicture(windowPicture(*window), path, saved);
                               window->close();
                               parts.forgetBookmarks();
                               f.close();
                           }));
        return;
    }
    if (target.kind == CaptureTarget::Kind::Search) {
        QWidget *window = parts.openSearch();
        QTimer::singleShot(SettleMs, Qt::PreciseTimer, &stage, guard(&f, [&f, window, path, saved] {
                               savePicture(windowPicture(*window), path, saved);
                               window->close();
                               f.close();
                           }));
        return;
    }
    showPage(*f.shared.pages, Page::Album);
    parts.openViewer();
    if (target.kind == CaptureTarget::Kind::ViewerZoom)
        runGuarded(&stage.form2(), parts.zoomViewer);
    QTimer::singleShot(SettleMs, Qt::PreciseTimer, &stage, guard(&f, [&stage, path, saved] {
                           savePicture(windowPicture(stage.form2()), path, saved);
                           stage.form2().close();
                           stage.form1().close();
                       }));
}

} // namespace

void scheduleScreenshot(MainStage &stage, const CaptureTarget &target, const QString &path,
                        bool *saved)
{
    CaptureParts parts;
    parts.showNotice = [&stage] {
        stage.m_usageNotice->showUsageNotice(QStringLiteral("Внимание! Важная информация:"), false);
    };
    parts.reloadSection = [&stage] { stage.m_place->reloadSection(); };
    parts.openViewer = [&stage] { stage.m_viewer->open(); };
    parts.zoomViewer = [&stage] {
        // From the reduced view, around the middle of the window, to 250 %.
        Viewer &viewer = *stage.m_viewer;
        viewer.zoomIn();
        const QWidget *view = stage.form2().scrollArea->viewport();
        viewer.zoomAt(2.5 / viewer.zoomView().scale(),
                      QPointF(view->width() / 2.0, view->height() / 2.0));
    };
    parts.showMagnifier = [&stage] {
        const QWidget *photo = stage.form1().album.photo;
        stage.m_magnifier->showAt(QPoint(photo->width() * 2 / 5, photo->height() / 2));
    };
    parts.openSearch = [&stage]() -> QWidget * {
        // The demo disc is indexed in moments; the picture is of the finished list.
        stage.m_searchIndex->wait();
        search::FormSearchAll &w = *stage.m_searchWindow;
        w.open();
        w.queryField->setText(QStringLiteral("улица"));
        w.runSearch();
        return &w;
    };
    // The bookmarks of the picture are taken away again before the close writes the file: a
    // screenshot run leaves the reader's bookmarks as they were.
    auto before = std::make_shared<BookmarkStore>();
    parts.forgetBookmarks = [&stage, before] { stage.m_bookmarks->store() = *before; };
    parts.openBookmarks = [&stage, before]() -> QWidget * {
        MainWindow &f = stage.form1();
        BookmarkStore &store = stage.m_bookmarks->store();
        *before = store;
        showPage(*f.shared.pages, Page::Library);
        if (const std::optional<ReaderPlace> here = stage.m_history->placeOnDisplay()) {
            Bookmark b = stage.m_bookmarks->describe(*here);
            b.note = QStringLiteral("прочитать дальше");
            store.bookmarks.append(b);
        }
        showPage(*f.shared.pages, Page::Album);
        if (const std::optional<ReaderPlace> here = stage.m_history->placeOnDisplay()) {
            Bookmark b = stage.m_bookmarks->describe(*here);
            b.note = QStringLiteral("дом прадеда");
            store.bookmarks.append(b);
        }
        stage.m_bookmarks->bookmarksWindow().open(int(store.bookmarks.size()) - 1);
        return &stage.m_bookmarks->bookmarksWindow();
    };
    parts.saved = saved;
    // The window is maximised as soon as it is shown, before the loading sequence, as a window
    // manager maximises a window when it maps it: the section then loads once, at the size it
    // is saved at. The boxes are saved over the window as it was shown.
    if (target.kind != CaptureTarget::Kind::Notice && target.kind != CaptureTarget::Kind::Prompt)
        maximise(stage.form1());
    QObject::connect(&stage, &MainStage::loaded, &stage,
                     guard(&stage.form1(), [&stage, parts, target, path] {
                         QTimer::singleShot(CaptureTarget::AfterLoadingMs, Qt::PreciseTimer, &stage,
                                            guard(&stage.form1(), [&stage, parts, target, path] {
                                                takeScreenshot(stage, parts, target, path);
                                            }));
                     }));
}

} // namespace kraeved
