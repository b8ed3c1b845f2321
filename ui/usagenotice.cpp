/*
 * Composes the usage notice, shows it over the parent window and, on request, adds one to a count
 * kept as text in a line edit. The edit is the only store of that count, so it is parsed again on
 * each counted call. The shown signal comes last, once the counter is updated.
 */
#include "ui/usagenotice.h"

#include "platform/files/error.h"
#include "platform/widgets/messages.h"
#include "ui/uitexts.h"

#include <QLineEdit>

namespace kraeved {

UsageNotice::UsageNotice(QWidget &parent, QLineEdit &exportCounter)
    : m_parent(parent), m_exportCounter(exportCounter)
{
}

bool UsageNotice::isNoticeRun(int runCount)
{
    // Only exact matches count: run 20 shows the notice, run 21 does not, and nothing after 100
    // does.
    for (int n : {1, 5, 10, 20, 30, 40, 60, 80, 100})
        if (runCount == n)
            return true;
    return false;
}

QString UsageNotice::usageNoticeText()
{
    const QString product = QString::fromUtf8(uitexts::ProductName);
    // Markers are matched by number, not by place in the text, so %6 takes the sixth argument. One
    // arg call fills them all together, so a percent sign inside an inserted text is not expanded
    // again.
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

void UsageNotice::ShowUsageNotice(const QString &caption, bool countExport)
{
    showMessage(&m_parent, QMessageBox::Warning, caption, usageNoticeText());
    if (countExport) {
        bool ok = false;
        const QString first = m_exportCounter.text().section(u'\n', 0, 0);
        const int n = first.trimmed().toInt(&ok);
        // An empty counter also fails to parse. The notice has been displayed by then, but the
        // counter stays unchanged and shown is not emitted.
        if (!ok)
            throw Error(QStringLiteral("\"%1\" не является целым числом.").arg(first));
        m_exportCounter.setText(QString::number(n + 1));
    }
    Q_EMIT shown(caption, countExport);
}

} // namespace kraeved
