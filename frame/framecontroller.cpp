#include "frame/framecontroller.h"

#include "app/programexit.h"
#include "frame/arrangement.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/opener.h"
#include "ui/pages.h"
#include "ui/tform1.h"
#include "ui/uitexts.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScreen>

namespace kraeved {

FrameController::FrameController(TForm1 &form, ProgramExit &exit, WorkingTime &workingTime)
    : m_form(form), m_exit(exit), m_workingTime(workingTime),
      m_contentChart(*form.Chart1, *form.Series1)
{
    TForm1 &f = m_form;
    f.installEventFilter(this);

    connect(f.CheckBox8, &QCheckBox::toggled, this,
            [&f](bool on) { f.ComboBox8->setEnabled(on); });
    connect(f.CheckBox3, &QCheckBox::toggled, this,
            [&f](bool on) { f.ComboBox5->setEnabled(on); });
    connect(f.Timer7, &QTimer::timeout, this, [this] { WorkingTimeTick(); });
    connect(f.Timer6, &QTimer::timeout, this, [this] { AlternateCredits(); });
    for (QWidget *link : {static_cast<QWidget *>(f.Label30), static_cast<QWidget *>(f.Label11),
                          static_cast<QWidget *>(f.Panel4), static_cast<QWidget *>(f.Label7),
                          static_cast<QWidget *>(f.Label8), static_cast<QWidget *>(f.Label9),
                          static_cast<QWidget *>(f.Label5)})
        link->installEventFilter(this);
}

bool FrameController::eventFilter(QObject *watched, QEvent *event)
{
    TForm1 &f = m_form;
    if (watched == &f && event->type() == QEvent::Resize) {
        runGuarded(&f, [this] { ArrangeMainWindow(); });
    } else if (event->type() == QEvent::MouseButtonPress && watched != &f) {
        // Any mouse button on a link opens it.
        if (watched == f.Label30)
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
    TForm1 &f = m_form;
    const QScreen *screen = f.screen();
    ArrangementInputs in;
    in.screen = screen ? screen->size() : QSize(800, 600);
    in.client = f.size();
    in.panel6Width = f.Panel6->width();
    in.panel8Size = f.Panel8->size();
    const Arrangement a = arrangeMainWindow(in);
    if (a.refused && !m_refusalShown) {
        m_refusalShown = true;
        showMessage(&f, QMessageBox::Critical, QStringLiteral("Работа программы невозможна:"),
                    QStringLiteral("Разрешение экрана должно быть не менее 800 на 600 "
                                   "точек!\n  \nУстановите соответствующий размер области "
                                   "экрана."));
        m_exit.request();
    }
    if (a.keepDesign)
        return;
    for (const Placement &p : a.placements) {
        QWidget *w = f.findChild<QWidget *>(p.control);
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

void FrameController::WorkingTimeTick()
{
    ++m_workingTime.seconds;
    m_form.Memo1->setText(workingTimeText(m_workingTime.seconds));
}

void FrameController::AlternateCredits()
{
    TForm1 &f = m_form;
    if (!isPageInFront(*f.PageControl1, Page::Settings))
        return;
    m_creditsRussian = !m_creditsRussian;
    const int dir = m_creditsRussian ? 1 : -1;
    f.Label7->move(f.Label7->x() + 8 * dir, f.Label7->y());
    f.Label9->move(f.Label9->x() - 15 * dir, f.Label9->y());
    if (m_creditsRussian) {
        f.Label7->setText(QString::fromUtf8(uitexts::CreditsHeadingRu));
        f.Label8->setText(QString::fromUtf8(uitexts::AuthorName));
        f.Label9->setText(QString::fromUtf8(uitexts::CreditsRightsRu));
    } else {
        f.Label7->setText(QString::fromUtf8(uitexts::CreditsHeadingEn));
        f.Label8->setText(QString::fromUtf8(uitexts::MakerName));
        f.Label9->setText(QString::fromUtf8(uitexts::CreditsRightsEn));
    }
    for (QLabel *l : {f.Label7, f.Label8, f.Label9})
        l->adjustSize();
}

} // namespace kraeved
