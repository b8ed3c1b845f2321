/*
 * Decides by the run counter whether a start shows the rights notice, builds its text from the
 * fixed strings and shows it over the parent window. Showing comes first, then the optional export
 * count, then the signal. Both the parent and the counters are held by reference, so they must
 * outlive this object.
 */
#include "ui/usagenotice.h"

#include "platform/widgets/messages.h"
#include "ui/counters.h"
#include "ui/uitexts.h"

namespace kraeved {

UsageNotice::UsageNotice(QWidget &parent, Counters &counters)
    : m_parent(parent), m_counters(counters)
{
}

bool UsageNotice::isNoticeRun(int runCount)
{
    // Only exact run numbers match: run 20 shows the notice, run 21 does not, and no run after 100
    // does.
    for (int n : {1, 5, 10, 20, 30, 40, 60, 80, 100})
        if (runCount == n)
            return true;
    return false;
}

bool UsageNotice::isDueThisRun() const
{
    return isNoticeRun(m_counters.runs());
}

QString UsageNotice::usageNoticeText()
{
    const QString product = QString::fromUtf8(uitexts::ProductName);
    // Markers go by argument position, so %4 is the 60 spaces that push the web site, %5, to the
    // right. One call replaces all eight together, so a percent sign inside an inserted value is
    // not expanded again.
    return QStringLiteral(
               "Информационная база \"%1\" и программа, которая её обрабатывает, вместе\n"
               "составляют произведение, охраняемое авторским правом.\n"
               "\n"
               "1. %6\n"
               "\n"
               "2. %7\n"
               "\n"
               "3. %8\n"
               "\n"
               "    С уважением, %2.    Email: %3\n"
               "%4%5")
        .arg(product, QString::fromUtf8(uitexts::AuthorName),
             QString::fromUtf8(uitexts::AuthorEmail), QString(60, u' '),
             QString::fromUtf8(uitexts::WebSite), QString::fromUtf8(uitexts::UsageNoticePoint1),
             QString::fromUtf8(uitexts::UsageNoticePoint2),
             QString::fromUtf8(uitexts::UsageNoticePoint3));
}

void UsageNotice::showUsageNotice(const QString &caption, bool countExport)
{
    showMessage(&m_parent, QMessageBox::Warning, caption, usageNoticeText());
    // The window the notice covered takes the keyboard and a screen reader's focus back, also
    // where no window manager hands it back.
    if (m_parent.isVisible())
        m_parent.activateWindow();
    if (countExport)
        m_counters.countExport();
    // Emitted after the count, so a listener reading the counters finds this export included.
    Q_EMIT shown(caption, countExport);
}

} // namespace kraeved
