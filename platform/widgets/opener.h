#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace kraeved {

// Hands things over to other programs: a web link or a mail address to the desktop's browser
// and mail program, a file to the desktop's default application for it, a file to the text or
// image editor. Like showMessage, every hand-off can be answered by a responder (tests): while
// one is installed nothing is opened or started, the responder gets the request and says
// whether it "started".
//
// Editors are started detached, with the file as one argument, never through a shell: a file
// name with blanks, quotes or ';' reaches the editor whole and runs nothing else. The editor
// commands come from the environment:
//   KRAEVED_TEXT_EDITOR   the text editor; unset or empty: the desktop's default application
//                         for the file
//   KRAEVED_IMAGE_EDITOR  the image editor; unset or empty: "gimp"
// A command is a program (a name looked up in PATH, or a path) optionally followed by fixed
// arguments, split as QProcess::splitCommand splits ("code --new-window", quotes group
// words); the file comes last. It is split, not interpreted: no shell ever runs it.
//
// A program that is not there, a link the desktop cannot open, or a file that is missing does
// nothing: the functions only return false, and the caller decides whether to say anything.

enum class OpenKind {
    WebLink,     // a http or https address in the browser
    Mail,        // a mailto: link with a subject in the mail program
    File,        // a file in the desktop's default application
    TextEditor,  // a file in the text editor
    ImageEditor, // a file in the image editor
};

// One hand-off as the program asks for it.
struct OpenRequest {
    OpenKind kind = OpenKind::File;
    // What is opened: the web address, the mail address, or the file's absolute path.
    QString target;
    // Mail only: the subject, as given (not encoded).
    QString subject;
    // The address the desktop is asked to open (WebLink, Mail, File, and TextEditor without
    // KRAEVED_TEXT_EDITOR); empty when a program is started instead. For Mail it is the
    // percent-encoded mailto: link.
    QUrl url;
    // The program started (TextEditor with KRAEVED_TEXT_EDITOR, ImageEditor), as the command
    // names it (before the PATH look-up), and all its arguments, the file last. Empty when the
    // desktop opens url instead.
    QString program;
    QStringList arguments;
};

// Answers a request instead of opening anything: true for "started".
using OpenResponder = std::function<bool(const OpenRequest &)>;
void setOpenResponder(OpenResponder responder);

// Opens a web address (http or https only; anything else is refused) in the browser.
bool openWebLink(const QString &address);
// Opens a new mail to address with the subject in the mail program (mailto:ADDRESS?subject=...,
// the subject percent-encoded as UTF-8).
bool openMail(const QString &address, const QString &subject);
// Opens an existing file in the desktop's default application for it.
bool openFile(const QString &path);
// Opens a file in the text editor (KRAEVED_TEXT_EDITOR, else the desktop's default
// application).
bool openInTextEditor(const QString &path);
// Opens a file in the image editor (KRAEVED_IMAGE_EDITOR, else gimp).
bool openInImageEditor(const QString &path);

// The request each function makes, without carrying it out (for callers that show it, and for
// tests).
OpenRequest webLinkRequest(const QString &address);
OpenRequest mailRequest(const QString &address, const QString &subject);
OpenRequest fileRequest(const QString &path);
OpenRequest textEditorRequest(const QString &path);
OpenRequest imageEditorRequest(const QString &path);

// Carries a request out: the responder answers it when one is installed; otherwise the desktop
// opens url, or program is started detached in the current folder. False when nothing started.
bool carryOut(const OpenRequest &request);

} // namespace kraeved
