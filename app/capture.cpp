#include "app/capture.h"

#include "app/mainstage.h"
#include "app/startup.h"
#include "catalogue/catalogueview.h"
#include "platform/widgets/messages.h"
#include "preview/viewer.h"
#include "ui/tform1.h"
#include "ui/tform2.h"
#include "ui/uitexts.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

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

// Settling time after a window or page was brought up (pictures, the chart, the layout).
constexpr int SettleMs = 800;

// A message box that is up (the usage notice of the first run), or nullptr.
QWidget *openBox()
{
    QWidget *w = QApplication::activeModalWidget();
    return qobject_cast<QMessageBox *>(w) ? w : nullptr;
}

// Saves the box that is up, closes it (its escape button answers) and then the program.
void saveBoxAndQuit(MainStage &stage, const QString &path)
{
    if (QWidget *box = openBox()) {
        box->grab().save(path);
        box->close();
    }
    QTimer::singleShot(0, &stage, [&stage] { stage.form1().close(); });
}

// Shows a box through `show` (which returns when the box is answered) and saves it meanwhile.
void captureBox(MainStage &stage, const QString &path, const std::function<void()> &show)
{
    if (openBox()) {
        saveBoxAndQuit(stage, path);
        return;
    }
    QTimer::singleShot(SettleMs, &stage, [&stage, path] { saveBoxAndQuit(stage, path); });
    runGuarded(&stage.form1(), show);
}

void takeScreenshot(MainStage &stage, const CaptureTarget &target, const QString &path)
{
    TForm1 &f = stage.form1();
    if (target.kind == CaptureTarget::Kind::Notice) {
        captureBox(stage, path, [&stage] {
            stage.startup().ShowUsageNotice(QStringLiteral("Внимание! Важная информация:"), false);
        });
        return;
    }
    if (target.kind == CaptureTarget::Kind::Prompt) {
        // The cinema's second-disc request: the prompt of the program with standard buttons.
        captureBox(stage, path, [&f] {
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
    runGuarded(&f, [&stage] { stage.catalogue().LoadSection(true, true); });
    if (target.kind == CaptureTarget::Kind::MainWindow ||
        target.kind == CaptureTarget::Kind::Page) {
        if (target.kind == CaptureTarget::Kind::Page)
            f.PageControl1->setCurrentIndex(target.page);
        QTimer::singleShot(SettleMs, &stage, [&f, path] {
            f.grab().save(path);
            f.close();
        });
        return;
    }
    f.PageControl1->setCurrentIndex(1);
    stage.viewer().open();
    QTimer::singleShot(SettleMs, &stage, [&stage, path] {
        stage.form2().grab().save(path);
        stage.form2().close();
        stage.form1().close();
    });
}

} // namespace

void scheduleScreenshot(MainStage &stage, const CaptureTarget &target, const QString &path)
{
    QObject::connect(&stage, &MainStage::loaded, &stage, [&stage, target, path] {
        QTimer::singleShot(1500, &stage,
                           [&stage, target, path] { takeScreenshot(stage, target, path); });
    });
}

} // namespace kraeved
