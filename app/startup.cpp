#include "app/startup.h"

#include "catalogue/disclayout.h"
#include "catalogue/infobase.h"
#include "platform/files/discpaths.h"
#include "platform/files/textfile.h"
#include "platform/widgets/cursors.h"
#include "platform/widgets/messages.h"
#include "ui/formwidgets.h"
#include "ui/mainwindow.h"
#include "ui/programexit.h"
#include "ui/splashwindow.h"
#include "ui/usagenotice.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScreen>
#include <QTimer>

namespace kraeved {

Startup::Startup(MainWindow &window, SplashWindow &splash, const DiscPaths &disc,
                 InfoBase &infoBase, bool maintainer, ProgramExit &exit, UsageNotice &usageNotice,
                 StartupSteps steps)
    : m_window(window), m_shared(window.shared), m_contentsPage(window.contents),
      m_albumPage(window.album), m_settingsPage(window.settings), m_splash(splash), m_disc(disc),
      m_infoBase(infoBase), m_maintainer(maintainer), m_exit(exit), m_usageNotice(usageNotice),
      m_steps(std::move(steps))
{
    m_window.installEventFilter(this);
    connect(m_shared.loadingTimer, &QTimer::timeout, this, guard(&m_window, [this] {
                m_shared.loadingTimer->stop();
                if (m_composed)
                    runLoadingSequence();
                else
                    m_loadingDue = true;
            }));
}

void Startup::onComposed()
{
    m_composed = true;
    if (!m_loadingDue)
        return;
    m_loadingDue = false;
    QTimer::singleShot(0, this, guard(&m_window, [this] { runLoadingSequence(); }));
}

void Startup::onMainWindowCreated()
{
    const QScreen *screen = m_window.screen();
    if (screen) {
        // The screen as its user set it up: device pixels, and the dots per inch the desktop's
        // scale stands for (192 at 200 %), not the logical figures the layout works in.
        const qreal ratio = screen->devicePixelRatio();
        m_settingsPage.statusBar->setPanelText(
            3, QString::number(qRound(screen->size().width() * ratio)));
        m_settingsPage.statusBar->setPanelText(
            4, QString::number(qRound(screen->size().height() * ratio)));
        m_settingsPage.statusBar->setPanelText(
            6, QString::number(qRound(screen->logicalDotsPerInch() * ratio)));
    }
    m_settingsPage.statusBar->setToolTip(QCoreApplication::applicationFilePath());
    registerScreenCursors();
    m_albumPage.photo->setCursor(screenCursor(ScreenCursor::MagnifierPlus));
    m_shared.loadingTimer->start();
}

void Startup::setProgress(int value)
{
    m_splash.loadingBar->setValue(value);
    m_splash.loadingBar->repaint();
}

bool Startup::loadInfoBase()
{
    // An image that cannot be read is said as it is, naming the image and why.
    if (!m_disc.failure().isEmpty()) {
        showMessage(&m_window, QMessageBox::Critical,
                    QStringLiteral("Работа программы невозможна:"), m_disc.failure());
        m_exit.request();
        return false;
    }
    if (!m_disc.exists(disc::infoBaseFile())) {
        // On an image, the message names it: the file is missing from that image.
        QString text = QStringLiteral("Отсутствует необходимый файл конфигурации "
                                      "\"INI\\KRAEVED.INF\"");
        if (m_disc.isImage())
            text += QStringLiteral(" на образе диска «%1»").arg(m_disc.root());
        showMessage(&m_window, QMessageBox::Critical,
                    QStringLiteral("Работа программы невозможна:"), text);
        m_exit.request();
        return false;
    }
    m_infoBase.setLines(readDiscTextLines(m_disc, disc::infoBaseFile()));
    if (m_maintainer) {
        m_albumPage.descriptionPane->setReadOnly(false);
        m_albumPage.datingPane->setReadOnly(false);
        m_albumPage.saveDescriptionButton->setEnabled(true);
        m_contentsPage.indexAction->setEnabled(true);
        m_shared.editorAction->setEnabled(true);
        m_shared.attributesAction->setEnabled(true);
    }
    return true;
}

void Startup::runLoadingSequence()
{
    SplashWindow &splash = m_splash;
    // The information base, the theme list and the settings are needed by everything: when
    // one of them fails the sequence ends there, its error is shown and the splash stays. A
    // step that loads something the program can do without (the book, film and About lists)
    // shows its error naming the file and the loading goes on with that list empty.
    const auto optional = [this](const std::function<void()> &step) {
        runGuarded(&m_window, step);
    };
    bool completed = false;
    runGuarded(&m_window, [&] {
        QCoreApplication::processEvents();
        if (!loadInfoBase())
            return;
        setProgress(20);
        m_steps.startCatalogue();
        setProgress(30);
        optional(m_steps.loadBookList);
        setProgress(40);
        optional(m_steps.loadFilmList);
        setProgress(50);
        splash.loadingStepLabel->setText(QStringLiteral("Инициализация переменных..."));
        optional(m_steps.loadAboutList);
        setProgress(65);
        if (!m_steps.loadSettings())
            return;
        splash.loadingStepLabel->setText(QStringLiteral("Установка текущих настроек..."));
        setProgress(80);
        optional(m_steps.selectFilm);
        QCoreApplication::processEvents();
        setProgress(100);
        completed = true;
    });
    if (!completed || m_exit.isRequested())
        return;
    // Held as long as prescribed, not 5 % more or less as a coarse timer may.
    QTimer::singleShot(FullBarMs, Qt::PreciseTimer, this,
                       guard(&m_window, [this] { finishLoading(); }));
}

void Startup::finishLoading()
{
    m_splash.hide();
    Q_EMIT loaded();
    runGuarded(&m_window, [this] {
        if (m_usageNotice.isDueThisRun())
            m_usageNotice.showUsageNotice(QStringLiteral("Внимание! Важная информация:"), false);
    });
}

void Startup::onMainWindowClosed()
{
    if (m_closed)
        return;
    m_closed = true;
    m_steps.close();
    QCoreApplication::processEvents();
}

bool Startup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window && event->type() == QEvent::Close) {
        if (!m_exit.isRequested())
            runGuarded(&m_window, [this] { onMainWindowClosed(); });
        m_splash.hide();
        Q_EMIT finished();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kraeved
