#include "platform/widgets/opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace kraeved {

namespace {

OpenResponder &responder()
{
    static OpenResponder r;
    return r;
}

// The request that starts the command of an environment variable with the file as its last
// argument; without a command, the fallback program, or the desktop when there is none.
OpenRequest editorRequest(OpenKind kind, const QString &path, const char *variable,
                          const QString &fallbackProgram)
{
    OpenRequest r;
    r.kind = kind;
    r.target = QFileInfo(path).absoluteFilePath();
    QStringList command = QProcess::splitCommand(qEnvironmentVariable(variable).trimmed());
    if (command.isEmpty() && !fallbackProgram.isEmpty())
        command = {fallbackProgram};
    if (command.isEmpty()) {
        r.url = QUrl::fromLocalFile(r.target);
        return r;
    }
    r.program = command.takeFirst();
    r.arguments = command;
    r.arguments.append(r.target);
    return r;
}

// The executable a command names: a path as it stands, a bare name looked up in PATH. Empty
// when there is no such executable file.
QString findProgram(const QString &program)
{
    if (program.contains(u'/')) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

} // namespace

void setOpenResponder(OpenResponder r)
{
    responder() = std::move(r);
}

OpenRequest webLinkRequest(const QString &address)
{
    OpenRequest r;
    r.kind = OpenKind::WebLink;
    r.target = address;
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && !url.host().isEmpty() &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        r.url = url;
    return r;
}

OpenRequest mailRequest(const QString &address, const QString &subject)
{
    OpenRequest r;
    r.kind = OpenKind::Mail;
    r.target = address;
    r.subject = subject;
    // A mail address with no '@' or with characters that would start a query of its own
    // names nobody.
    if (!address.contains(u'@') || address.contains(u'?') || address.contains(u'&') ||
        address.contains(u'/'))
        return r;
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    if (!subject.isEmpty())
        url.setQuery(QStringLiteral("subject=") +
                         QString::fromLatin1(QUrl::toPercentEncoding(subject)),
                     QUrl::StrictMode);
    r.url = url;
    return r;
}

OpenRequest fileRequest(const QString &path)
{
    OpenRequest r;
    r.kind = OpenKind::File;
    const QFileInfo info(path);
    r.target = info.absoluteFilePath();
    if (info.exists())
        r.url = QUrl::fromLocalFile(r.target);
    return r;
}

OpenRequest textEditorRequest(const QString &path)
{
    return editorRequest(OpenKind::TextEditor, path, "KRAEVED_TEXT_EDITOR", QString());
}

OpenRequest imageEditorRequest(const QString &path)
{
    return editorRequest(OpenKind::ImageEditor, path, "KRAEVED_IMAGE_EDITOR",
                         QStringLiteral("gimp"));
}

bool carryOut(const OpenRequest &request)
{
    // A refused request (a bad link, a missing file) reaches nobody.
    if (request.url.isEmpty() && request.program.isEmpty())
        return false;
    if (responder())
        return responder()(request);
    if (request.program.isEmpty())
        return QDesktopServices::openUrl(request.url);
    const QString program = findProgram(request.program);
    if (program.isEmpty())
        return false;
    // Started directly with its argument list: no shell parses the file name.
    return QProcess::startDetached(program, request.arguments);
}

bool openWebLink(const QString &address)
{
    return carryOut(webLinkRequest(address));
}

bool openMail(const QString &address, const QString &subject)
{
    return carryOut(mailRequest(address, subject));
}

bool openFile(const QString &path)
{
    return carryOut(fileRequest(path));
}

bool openInTextEditor(const QString &path)
{
    return carryOut(textEditorRequest(path));
}

bool openInImageEditor(const QString &path)
{
    return carryOut(imageEditorRequest(path));
}

} // namespace kraeved
