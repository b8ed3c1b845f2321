#include "frame/framecontroller.h"

#include "frame/arrangement.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/opener.h"
#include "ui/counters.h"
#include "ui/formwidgets.h"
#include "ui/pages.h"
#include "ui/programexit.h"
#include "ui/uitexts.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScreen>

namespace kraeved {

FrameController::FrameController(QWidget &window, const SharedControls &shared,
                                 const ContentsControls &contentsPage,
                                 const CinemaControls &cinemaPage,
                                 const SettingsControls &settingsPage,
                                 const QList<QWidget *> &arranged, ProgramExit &exit,
                                 Counters &counters)
    : m_window(window), m_shared(shared), m_contentsPage(contentsPage), m_cinemaPage(cinemaPage),
      m_settingsPage(settingsPage), m_exit(exit), m_counters(counters),
      m_contentChart(*m_settingsPage.Chart1, *m_settingsPage.Series1)
{
    for (QWidget *control : arranged)
        m_arranged.insert(control->objectName(), control);
    m_window.installEventFilter(this);

    connect(m_shared.Timer7, &QTimer::timeout, this,
            guard(&m_window, [this] { WorkingTimeTick(); }));
    connect(&m_counters, &Counters::changed, this, guard(&m_window, [this] { ShowCounters(); }));
    connect(m_shared.Timer6, &QTimer::timeout, this,
            guard(&m_window, [this] { AlternateCredits(); }));
    for (QWidget *link : {static_cast<QWidget *>(m_settingsPage.Label30),
                          static_cast<QWidget *>(m_settingsPage.Label11),
                          static_cast<QWidget *>(m_settingsPage.Panel4),
                          static_cast<QWidget *>(m_settingsPage.Label7),
                          static_cast<QWidget *>(m_settingsPage.Label8),
                          static_cast<QWidget *>(m_settingsPage.Label9),
                          static_cast<QWidget *>(m_contentsPage.Label5)})
        link->installEventFilter(this);
}

bool FrameController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window && event->type() == QEvent::Resize) {
        runGuarded(&m_window, [this] { ArrangeMainWindow(); });
    } else if (event->type() == QEvent::MouseButtonPress && watched != &m_window) {
        // Any mouse button on a link opens it.
        if (watched == m_settingsPage.Label30)
            openWebLink(QString::fromUtf8(uitexts::WebSite));
        else
            openMail(QString::fromUtf8(uitexts::AuthorEmail),
                     u'"' + QString::fromUtf8(uitexts::ProductName) + u'"');
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void FrameController::ArrangeMainWindow()
{
    const QScreen *screen = m_window.screen();
    ArrangementInputs in;
    in.screen = screen ? screen->size() : QSize(800, 600);
    in.client = m_window.size();
    in.panel6Width = m_cinemaPage.Panel6->width();
    in.panel8Size = m_settingsPage.Panel8->size();
    const Arrangement a = arrangeMainWindow(in);
    if (a.refused && !m_refusalShown) {
        m_refusalShown = true;
        showMessage(&m_window, QMessageBox::Critical,
                    QStringLiteral("Работа программы невозможна:"),
                    QStringLiteral("Разрешение экрана должно быть не менее 800 на 600 "
                                   "точек!\n  \nУстановите соответствующий размер области "
                                   "экрана."));
        m_exit.request();
    }
    if (a.keepDesign)
        return;
    for (const Placement &p : a.placements) {
        QWidget *w = m_arranged.value(p.control);
        if (!w)
            continue;
        const QRect g = w->geometry();
        w->setGeometry(p.left.value_or(g.x()), p.top.value_or(g.y()),
                       p.width.value_or(g.width()), p.height.value_or(g.height()));
    }
    Q_EMIT gridChanged(a.grid);
}

QString FrameController::workingTimeText(qint64 seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void FrameController::ShowInfoBaseStatistics(const InfoBaseFigures &figures)
{
    m_settingsPage.Memo10->setText(figures.updateDate);
    m_settingsPage.Memo6->setText(figures.totalPhotos);
    m_settingsPage.Memo7->setText(QString::number(figures.oldCount));
    m_settingsPage.Memo8->setText(QString::number(figures.newCount));
    m_settingsPage.Memo9->setText(QString::number(figures.planCount));
    m_settingsPage.Memo12->setText(figures.documentCount);
    m_settingsPage.Memo11->setText(figures.filmCount);
    ContentChart::fill(*m_settingsPage.Series1, figures.oldCount, figures.newCount,
                       figures.planCount);
    m_settingsPage.Memo13->setText(QString::fromUtf8(uitexts::ReleaseDate));
}

void FrameController::WorkingTimeTick()
{
    m_counters.tick();
}

void FrameController::ShowCounters()
{
    m_settingsPage.Memo2->setText(QString::number(m_counters.runs()));
    m_settingsPage.Memo1->setText(workingTimeText(m_counters.workingSeconds()));
    m_settingsPage.Memo3->setText(QString::number(m_counters.exports()));
}

void FrameController::AlternateCredits()
{
    if (!isPageInFront(*m_shared.PageControl1, Page::Settings))
        return;
    m_creditsRussian = !m_creditsRussian;
    const int dir = m_creditsRussian ? 1 : -1;
    m_settingsPage.Label7->move(m_settingsPage.Label7->x() + 8 * dir, m_settingsPage.Label7->y());
    m_settingsPage.Label9->move(m_settingsPage.Label9->x() - 15 * dir, m_settingsPage.Label9->y());
    if (m_creditsRussian) {
        m_settingsPage.Label7->setText(QString::fromUtf8(uitexts::CreditsHeadingRu));
        m_settingsPage.Label8->setText(QString::fromUtf8(uitexts::AuthorName));
        m_settingsPage.Label9->setText(QString::fromUtf8(uitexts::CreditsRightsRu));
    } else {
        m_settingsPage.Label7->setText(QString::fromUtf8(uitexts::CreditsHeadingEn));
        m_settingsPage.Label8->setText(QString::fromUtf8(uitexts::MakerName));
        m_settingsPage.Label9->setText(QString::fromUtf8(uitexts::CreditsRightsEn));
    }
    for (QLabel *l : {m_settingsPage.Label7, m_settingsPage.Label8, m_settingsPage.Label9})
        l->adjustSize();
}

} // namespace kraeved
