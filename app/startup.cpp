#include "app/startup.h"

#include "app/mainstage.h"
#include "catalogue/catalogueview.h"
#include "catalogue/disclayout.h"
#include "library/library.h"
#include "media/cinema.h"
#include "media/musicplayer.h"
#include "platform/files/error.h"
#include "platform/files/textfile.h"
#include "platform/widgets/cursors.h"
#include "platform/widgets/messages.h"
#include "settings/settingscontroller.h"
#include "ui/tform1.h"
#include "ui/tform3.h"
#include "ui/uitexts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScreen>
#include <QTimer>

namespace kraeved {

Startup::Startup(MainStage &stage) : m_stage(stage)
{
    TForm1 &f = m_stage.form1();
    f.installEventFilter(this);
    connect(f.Timer2, &QTimer::timeout, this, [this] {
        m_stage.form1().Timer2->stop();
        RunLoadingSequence();
    });
}

void Startup::FormCreate()
{
    TForm1 &f = m_stage.form1();
    const QScreen *screen = f.screen();
    if (screen) {
        f.StatusBar4->setPanelText(3, QString::number(screen->size().width()));
        f.StatusBar4->setPanelText(4, QString::number(screen->size().height()));
        f.StatusBar4->setPanelText(6, QString::number(qRound(screen->logicalDotsPerInch())));
    }
    f.StatusBar4->setToolTip(QCoreApplication::applicationFilePath());
    registerScreenCursors();
    f.Image1->setCursor(screenCursor(ScreenCursor::MagnifierPlus));
    f.Timer2->start();
}

void Startup::setProgress(int value)
{
    m_stage.form3().ProgressBar1->setValue(value);
    m_stage.form3().ProgressBar1->repaint();
}

bool Startup::LoadInfoBase()
{
    TForm1 &f = m_stage.form1();
    const auto path = m_stage.disc().find(disc::infoBaseFile());
    if (!path) {
        showMessage(&f, QMessageBox::Critical, QStringLiteral("Работа программы невозможна:"),
                    QStringLiteral("Отсутствует необходимый файл конфигурации "
                                   "\"INI\\KRAEVED.INF\""));
        m_stage.quitProgram();
        return false;
    }
    m_stage.infoBase().setLines(readTextLines(*path));
    f.Memo5->setPlainText(m_stage.infoBase().lines().join(u'\n'));
    m_stage.setMaintainerMode(m_stage.options().maintainer);
    if (m_stage.maintainerMode()) {
        f.RichEdit4->setReadOnly(false);
        f.RichEdit6->setReadOnly(false);
        f.BitBtn7->setEnabled(true);
        f.Indeks->setEnabled(true);
        f.Editor->setEnabled(true);
        f.Attributes->setEnabled(true);
    }
    return true;
}

void Startup::RunLoadingSequence()
{
    TForm1 &f = m_stage.form1();
    TForm3 &splash = m_stage.form3();
    // A failing step ends the sequence there: its error is shown and the splash stays.
    bool completed = false;
    runGuarded(&f, [&] {
        QCoreApplication::processEvents();
        if (!LoadInfoBase())
            return;
        setProgress(20);
        m_stage.catalogue().StartCatalogue();
        setProgress(30);
        m_stage.library().LoadBookList();
        setProgress(40);
        m_stage.cinema().LoadFilmList(false);
        setProgress(50);
        splash.Label4->setText(QStringLiteral("Инициализация переменных..."));
        m_stage.library().LoadAboutList();
        setProgress(65);
        if (!m_stage.settingsController().LoadSettings())
            return;
        splash.Label4->setText(QStringLiteral("Установка текущих настроек..."));
        setProgress(80);
        m_stage.cinema().SelectFilm();
        QCoreApplication::processEvents();
        setProgress(100);
        completed = true;
    });
    if (!completed || m_stage.quitting())
        return;
    QTimer::singleShot(500, this, [this] { finishLoading(); });
}

void Startup::finishLoading()
{
    TForm1 &f = m_stage.form1();
    m_stage.form3().hide();
    Q_EMIT m_stage.loaded();
    runGuarded(&f, [this] {
        bool ok = false;
        const int runs = m_stage.form1().Memo2->text().section(u'\n', 0, 0).toInt(&ok);
        if (ok && isNoticeRun(runs))
            ShowUsageNotice(QStringLiteral("Внимание! Важная информация:"), false);
    });
}

bool Startup::isNoticeRun(int runCount)
{
    for (int n : {1, 5, 10, 20, 30, 40, 60, 80, 100})
        if (runCount == n)
            return true;
    return false;
}

QString Startup::usageNoticeText()
{
    const QString product = QString::fromUtf8(uitexts::ProductName);
    return QStringLiteral(
               "Информационная база \"%1\" и программа, которая её обрабатывает, вместе\n"
               "составляют произведение, охраняемое авторским правом.\n"
               "\n"
               "1. Материалы диска предназначены для личного ознакомления; их копирование\n"
               "    и распространение без согласия авторов не допускается.\n"
               "\n"
               "2. При использовании текстов и фотографий в своих работах ссылайтесь на\n"
               "    \"%1\".\n"
               "\n"
               "3. Замечания и дополнения об истории города авторы примут с благодарностью.\n"
               "\n"
               "    С уважением, %2.    Email: %3\n"
               "%4%5")
        .arg(product, QString::fromUtf8(uitexts::AuthorName),
             QString::fromUtf8(uitexts::AuthorEmail), QString(60, u' '),
             QString::fromUtf8(uitexts::WebSite));
}

void Startup::ShowUsageNotice(const QString &caption, bool countExport)
{
    TForm1 &f = m_stage.form1();
    showMessage(&f, QMessageBox::Warning, caption, usageNoticeText());
    if (countExport) {
        bool ok = false;
        const QString first = f.Memo3->text().section(u'\n', 0, 0);
        const int n = first.trimmed().toInt(&ok);
        if (!ok)
            throw Error(QStringLiteral("\"%1\" не является целым числом.").arg(first));
        f.Memo3->setText(QString::number(n + 1));
    }
}

void Startup::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_stage.music().isPlaying())
        m_stage.music().stop();
    if (m_stage.cinema().isPlaying())
        m_stage.cinema().stop();
    // Settings that were never loaded (a close during loading) must not replace the user's file.
    if (m_stage.settings().lineCount() > 0)
        m_stage.settingsController().SaveSettings();
    QCoreApplication::processEvents();
}

bool Startup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_stage.form1() && event->type() == QEvent::Close) {
        if (!m_stage.quitting())
            runGuarded(&m_stage.form1(), [this] { FormClose(); });
        m_stage.form3().hide();
        Q_EMIT m_stage.finished();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kraeved
