#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace kraeved {

// The program's one error type: a clear Russian message that names the file and the reason.
// Thrown by loaders and readers, caught only at the boundary of an event (handler, timer tick,
// loading step), which shows it in one error box while the program goes on.
class Error : public std::exception {
public:
    explicit Error(QString message, QString unreadableFile = {})
        : m_message(std::move(message)), m_unreadableFile(std::move(unreadableFile)),
          m_utf8(m_message.toUtf8())
    {
    }
    const QString &message() const noexcept { return m_message; }
    // The file that could not be read, as the message names it; empty for other failures.
    const QString &unreadableFile() const noexcept { return m_unreadableFile; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QString m_unreadableFile;
    QByteArray m_utf8;
};

} // namespace kraeved
