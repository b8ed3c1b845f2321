/*
 * Turns a description of a modal dialog into the user's answer, shown through Qt's dialogs or,
 * while a responder is set, fetched from that function with no dialog shown. The responder is the
 * one piece of state the ask functions share, and each of them looks it up again when called.
 * Saving takes the longest path: a name is asked for, completed to an absolute path with a suffix,
 * tested for being writable and asked for again if refused. The builders at the end fill in the
 * requests, and SaveFileDialog keeps one of them between calls so that the last accepted path is
 * offered next. Cancelling comes back as an empty optional, or as false for the printer.
 */
#include "platform/widgets/dialogs.h"

#include "platform/widgets/messages.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include <algorithm>

namespace kraeved {

namespace {

DialogResponder &responder()
{
    // Built on the first call, so it can be used at any point of start-up. It starts out empty,
    // which tests as false and selects the real dialogs.
    static DialogResponder r;
    return r;
}

// Where a bare name is offered: the user's documents folder (the current folder is the disc,
// which is usually read-only), else the home folder.
QString offeredPath(const QString &initialName)
{
    const QFileInfo info(initialName);
    // A path remembered from an earlier save arrives here absolute and is kept whole, so the
    // dialog opens again in that folder.
    if (info.isAbsolute())
        return initialName;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(initialName);
}

// Completes a chosen name: with the suffix "rtf", "notes" becomes "<current folder>/notes.rtf",
// while "notes.txt" keeps its own suffix. A dot inside the name counts as well: "letter.2" has the
// suffix "2" and gets nothing added.
QString withDefaultSuffix(const QString &name, const QString &suffix)
{
    const QFileInfo info(name);
    QString absolute = info.absoluteFilePath();
    if (!suffix.isEmpty() && info.suffix().isEmpty() && !info.fileName().isEmpty())
        absolute += u'.' + suffix;
    return absolute;
}

// One answer to a save request: the responder's or the real dialog's.
std::optional<QString> askOnce(QWidget *parent, const DialogRequest &request)
{
    if (responder()) {
        // The responder gets the request as the caller built it: a bare initialName has not been
        // joined to a folder here.
        const DialogAnswer answer = responder()(request);
        if (!answer.accepted || answer.fileName.isEmpty())
            return std::nullopt;
        return answer.fileName;
    }
    QFileDialog dialog(parent, request.title, offeredPath(request.initialName), request.filter);
    dialog.setObjectName(request.objectName);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Set here as well as in withDefaultSuffix, because the dialog's overwrite question must be
    // about the final name: "notes" typed beside an existing "notes.rtf" has to ask.
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Qt's own dialog: named, translated, and the same on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return files.first();
}

} // namespace

void setDialogResponder(DialogResponder r)
{
    responder() = std::move(r);
}

std::optional<QString> askSaveFileName(QWidget *parent, const DialogRequest &request)
{
    // Q_ASSERT vanishes from builds with QT_NO_DEBUG, so there the caller alone answers for
    // passing the right kind.
    Q_ASSERT(request.kind == DialogKind::SaveFile);
    // Holds the last refused path. It cannot match in the first round, since askOnce drops empty
    // names and a completed path is therefore never empty.
    QString refused;
    for (;;) {
        const std::optional<QString> chosen = askOnce(parent, request);
        if (!chosen)
            return std::nullopt;
        // Completed before the comparison, so a responder that answers "x" and then "x.rtf" is
        // seen to repeat itself.
        const QString file = withDefaultSuffix(*chosen, request.defaultSuffix);
        // A responder that answers the refused file again would be asked for ever.
        if (responder() && file == refused)
            return std::nullopt;
        const QFileInfo info(file);
        // A read-only file (no write permission for its owner, or none for us) is refused
        // here rather than failing later.
        if (info.exists() && (info.isDir() || !info.isWritable() ||
                              !info.permissions().testFlag(QFileDevice::WriteOwner))) {
            // The request is not changed by a refusal, so the next round offers the same initial
            // name again.
            showMessage(parent, QMessageBox::Warning, request.title,
                        QStringLiteral("Файл «%1» доступен только для чтения.\n"
                                       "Выберите другое имя файла.")
                            .arg(QDir::toNativeSeparators(file)));
            refused = file;
            continue;
        }
        return file;
    }
}

std::optional<QString> askOpenFileName(QWidget *parent, const DialogRequest &request)
{
    Q_ASSERT(request.kind == DialogKind::OpenFile);
    QString chosen;
    if (responder()) {
        const DialogAnswer answer = responder()(request);
        if (!answer.accepted || answer.fileName.isEmpty())
            return std::nullopt;
        chosen = answer.fileName;
    } else {
        QString start = request.initialName.isEmpty()
                            ? QDir::homePath()
                            : QFileInfo(request.initialName).absolutePath();
        // The folder may have gone since the name was remembered, for instance with a removed
        // disc.
        if (!QFileInfo(start).isDir())
            start = QDir::homePath();
        QFileDialog dialog(parent, request.title, start, request.filter);
        dialog.setObjectName(request.objectName);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // ExistingFile makes the dialog itself insist on a file that exists; a responder's answer
        // is passed on without that test.
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setSizeGripEnabled(true);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        chosen = dialog.selectedFiles().first();
    }
    if (chosen.isEmpty())
        return std::nullopt;
    return QFileInfo(chosen).absoluteFilePath();
}

bool askPrinter(QWidget *parent, QPrinter &printer, const DialogRequest &request)
{
    Q_ASSERT(request.kind == DialogKind::Print);
    if (responder()) {
        const DialogAnswer answer = responder()(request);
        if (!answer.accepted || answer.fileName.isEmpty())
            return false;
        // Reached only after the answer is accepted, so a cancelled request leaves the caller's
        // printer as it was.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QFileInfo(answer.fileName).absoluteFilePath());
        return true;
    }
    // Works directly on the caller's printer, so an accepted set-up needs no copying back.
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(request.objectName);
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<ChosenFont> askFont(QWidget *parent, const DialogRequest &request)
{
    Q_ASSERT(request.kind == DialogKind::Font);
    ChosenFont chosen;
    if (responder()) {
        const DialogAnswer answer = responder()(request);
        if (!answer.accepted)
            return std::nullopt;
        chosen.font = answer.font;
        // An answer made by withFont without a colour carries an invalid QColor, and the request's
        // colour then stands in for it.
        chosen.color = answer.color.isValid() ? answer.color : request.initialColor;
    } else {
        QFontDialog dialog(request.initialFont, parent);
        dialog.setObjectName(request.objectName);
        if (!request.title.isEmpty())
            dialog.setWindowTitle(request.title);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        chosen.font = dialog.selectedFont();
        chosen.color = request.initialColor;
    }
    // The dialog cannot limit the sizes it lists, so the limits are kept here.
    const qreal size = chosen.font.pointSizeF();
    // With limits 10 and 18, a size of 24 becomes 18, 8 becomes 10 and 12.5 stays. A font sized in
    // pixels reports -1 and is left alone. A maxPointSize of 0 switches off both limits, and
    // otherwise minPointSize must not exceed it, as std::clamp requires.
    if (size > 0 && request.maxPointSize > 0)
        chosen.font.setPointSizeF(
            std::clamp(size, qreal(request.minPointSize), qreal(request.maxPointSize)));
    return chosen;
}

SaveFileDialog::SaveFileDialog(DialogRequest request) : m_request(std::move(request))
{
}

std::optional<QString> SaveFileDialog::exec(QWidget *parent)
{
    // An accepted path replaces the offered name, "Kraeved" at first, for the life of this object;
    // after a cancel the earlier name stays.
    std::optional<QString> file = askSaveFileName(parent, m_request);
    if (file)
        m_request.initialName = *file;
    return file;
}

namespace {

// A save dialog of the program: every one offers the name "Kraeved" first.
DialogRequest saveDialogRequest(const QString &objectName, const QString &title,
                                const QString &filter, const QString &suffix)
{
    DialogRequest r;
    r.kind = DialogKind::SaveFile;
    r.objectName = objectName;
    r.title = title;
    r.filter = filter;
    r.defaultSuffix = suffix;
    // A bare name, so offeredPath puts it in the documents folder until SaveFileDialog replaces it
    // with a full path.
    r.initialName = QStringLiteral("Kraeved");
    return r;
}

} // namespace

DialogRequest saveTextDialogRequest()
{
    return saveDialogRequest(QStringLiteral("SaveDialog1"), QStringLiteral("Сохранить текст как"),
                             QStringLiteral("Текст в формате RTF (*.rtf)"), QStringLiteral("rtf"));
}

DialogRequest savePictureDialogRequest()
{
    return saveDialogRequest(QStringLiteral("SavePictureDialog1"),
                             QStringLiteral("Сохранить фото как"),
                             QStringLiteral("JPEG Image File (*.jpg)"), QStringLiteral("jpg"));
}

namespace {

DialogRequest discRequest(const QString &objectName, const QString &title)
{
    DialogRequest r;
    r.kind = DialogKind::OpenFile;
    r.objectName = objectName;
    r.title = title;
    // Qt splits this at ";;" into three choices and starts with the first. No initialName is set,
    // so askOpenFileName begins in the home folder.
    r.filter = QStringLiteral("Образы дисков (*.iso *.ISO *.cue *.CUE *.bin *.BIN *.img *.IMG "
                              "*.nrg *.NRG *.toc *.TOC);;"
                              "Папка диска: файл KRAEVED.INF (KRAEVED.INF kraeved.inf);;"
                              "Все файлы (*)");
    return r;
}

} // namespace

DialogRequest openDiscDialogRequest()
{
    return discRequest(QStringLiteral("OpenDiscDialog"),
                       QStringLiteral("Откройте диск энциклопедии или его образ"));
}

DialogRequest secondDiscDialogRequest()
{
    return discRequest(QStringLiteral("SecondDiscDialog"),
                       QStringLiteral("Выберите образ второго диска"));
}

DialogRequest printDialogRequest()
{
    DialogRequest r;
    r.kind = DialogKind::Print;
    r.objectName = QStringLiteral("PrintDialog1");
    r.title = QStringLiteral("Печать");
    return r;
}

DialogRequest fontDialogRequest(const QFont &font, const QColor &color)
{
    DialogRequest r;
    r.kind = DialogKind::Font;
    r.objectName = QStringLiteral("FontDialog1");
    r.title = QStringLiteral("Шрифт");
    r.initialFont = font;
    r.initialColor = color;
    // askFont applies these limits after the choice, so the dialog may still list sizes outside
    // them.
    r.minPointSize = 10;
    r.maxPointSize = 18;
    return r;
}

} // namespace kraeved
