#include "app/capture.h"

#include "album/albumplace.h"
#include "app/mainstage.h"
#include "platform/widgets/messages.h"
#include "preview/viewer.h"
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
    if (text == u"compare") {
        t.kind = Kind::Compare;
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
    std::function<QWidget *()> openSearch; // the search window with a query, once indexed
    bool *saved = nullptr;
};

// Saves `picture` into `path`; a failure is told on standard error and remembered, so that the
// program's exit code says the screenshot was not written.
void savePicture(const QPixmap &picture, const QString &path, bool *saved)
{
    if (picture.save(path))
        return;
    if (saved)
        *saved = false;
    std::fprintf(
        stderr, "kraeved: %s\n",
        qUtf8Printable(QStringLiteral("Невозможно записать снимок окна в файл \"%1\"").arg(path)));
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
        savePicture(box->grab(), path, saved);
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
    QTimer::singleShot(SettleMs, Qt::PreciseTimer, &stage, guard(&stage.form1(), [&stage, path, saved] {
                           saveBoxAndQuit(stage, path, saved);
                       }));
    runGuarded(&stage.form1(), show);
}

// Saves the comparison window open over the main window and closes both.
void saveComparison(QWidget &main, const QString &path, bool *saved)
{
    QWidget *window = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == u"CompareWindow")
            window = w;
    if (window) {
        savePicture(window->grab(), path, saved);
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
    // The window as a user maximises it: a virtual X server has no window manager to do it.
    // The section is shown again at that size, as the photograph and the strip are fitted when
    // they are shown.
    f.setGeometry(f.screen()->availableGeometry());
    QCoreApplication::processEvents();
    runGuarded(&f, parts.reloadSection);
    if (target.kind == CaptureTarget::Kind::MainWindow ||
        target.kind == CaptureTarget::Kind::Page) {
        if (target.kind == CaptureTarget::Kind::Page)
            showPage(*f.shared.pages, Page(target.page));
        QTimer::singleShot(SettleMs, Qt::PreciseTimer, &stage, guard(&f, [&f, path, saved] {
                               savePicture(f.grab(), path, saved);
                               f.close();
                           }));
        return;
    }
    if (target.kind == CaptureTarget::Kind::Compare) {
        // As the user asks for it: the photograph's menu item on the album page.
        showPage(*f.shared.pages, Page::Album);
        f.album.compareAction->trigger();
        QTimer::singleShot(SettleMs, Qt::PreciseTimer, &stage,
                           guard(&f, [&f, path, saved] { saveComparison(f, path, saved); }));
        return;
    }
    if (target.kind == CaptureTarget::Kind::Search) {
        QWidget *window = parts.openSearch();
        QTimer::singleShot(SettleMs, Qt::PreciseTimer, &stage, guard(&f, [&f, window, path, saved] {
                               savePicture(window->grab(), path, saved);
                               window->close();
                               f.close();
                           }));
        return;
    }
    showPage(*f.shared.pages, Page::Album);
    parts.openViewer();
    QTimer::singleShot(SettleMs, Qt::PreciseTimer, &stage, guard(&f, [&stage, path, saved] {
                           savePicture(stage.form2().grab(), path, saved);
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
    parts.openSearch = [&stage]() -> QWidget * {
        // The demo disc is indexed in moments; the picture is of the finished list.
        stage.m_searchIndex->wait();
        search::FormSearchAll &w = *stage.m_searchWindow;
        w.open();
        w.queryField->setText(QStringLiteral("улица"));
        w.runSearch();
        return &w;
    };
    parts.saved = saved;
    QObject::connect(&stage, &MainStage::loaded, &stage,
                     guard(&stage.form1(), [&stage, parts, target, path] {
                         QTimer::singleShot(CaptureTarget::AfterLoadingMs, Qt::PreciseTimer, &stage,
                                            guard(&stage.form1(), [&stage, parts, target, path] {
                                                takeScreenshot(stage, parts, target, path);
                                            }));
                     }));
}

} // namespace kraeved
