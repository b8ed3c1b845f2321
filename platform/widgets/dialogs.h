#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace kraeved {

// The program's modal dialogs (save a file, set up the printer, choose a font) go through this
// layer, as message boxes go through showMessage. The program describes the dialog it wants in a
// DialogRequest; the layer shows Qt's own dialog for it (QFileDialog, QPrintDialog, QFontDialog,
// named with the request's object name and translated with the rest of Qt), or, while a
// responder is installed (tests), hands the request to the responder instead and shows nothing.
//
// Typical use:
//
//     // a member of the behaviour class, so that the name chosen last is offered again
//     SaveFileDialog m_saveText{saveTextDialogRequest()};
//     ...
//     const std::optional<QString> file = m_saveText.exec(&form);
//     if (!file)
//         return; // cancelled
//     pane->saveRtf(*file);
//
//     QPrinter printer(QPrinter::HighResolution);
//     if (!askPrinter(&form, printer, printDialogRequest()))
//         return; // cancelled
//     pane->printDocument(&printer, title);
//
//     if (const std::optional<ChosenFont> font = askFont(&form, fontDialogRequest(), current))
//         applyFont(font->font, font->color);

enum class DialogKind {
    SaveFile, // a file name to save to
    Print,    // the printer set-up
    Font,     // a font
    OpenFile, // an existing file to open (a disc image, or the disc's own file in a folder)
};

// One dialog as the program asks for it. The object name, the title and the texts are those of
// the dialog a user sees, so a test can check them.
struct DialogRequest {
    DialogKind kind = DialogKind::SaveFile;
    QString objectName; // "SaveDialog1", "SavePictureDialog1", "PrintDialog1", "FontDialog1"
    QString title;      // the window title

    // SaveFile and OpenFile.
    QString filter;        // in Qt's form: "Текст в формате RTF (*.rtf)"
    QString defaultSuffix; // without the dot: "rtf"; added to a name typed without a suffix
    // The name offered: a bare name ("Kraeved", placed in the documents folder) or, once a
    // name was chosen, that whole path.
    QString initialName;

    // Font only.
    QFont initialFont;    // the font the dialog starts with
    QColor initialColor;  // the colour the dialog starts with (kept as it is by the real dialog)
    int minPointSize = 0; // the chosen size is brought into [minPointSize, maxPointSize];
    int maxPointSize = 0; // 0 for no limit
};

// A font chosen in the font dialog.
struct ChosenFont {
    QFont font;
    QColor color;
};

// What a responder answers.
struct DialogAnswer {
    bool accepted = false;
    // SaveFile: the file to save to. Print: a PDF file; the layer sets the printer to PDF output
    // into that file.
    QString fileName;
    // Font: the font and colour chosen.
    QFont font;
    QColor color;

    static DialogAnswer cancel() { return {}; }
    static DialogAnswer file(const QString &name) { return {true, name, {}, {}}; }
    static DialogAnswer pdf(const QString &name) { return {true, name, {}, {}}; }
    static DialogAnswer withFont(const QFont &f, const QColor &c = {}) { return {true, {}, f, c}; }
};

// While a responder is installed, no dialog is shown: the responder answers every request.
// An empty responder removes it.
using DialogResponder = std::function<DialogAnswer(const DialogRequest &)>;
void setDialogResponder(DialogResponder responder);

// Asks for a file name to save to (request.kind must be SaveFile). Returns the absolute file
// name, with the default suffix added when the name has no suffix, or nothing when cancelled.
// A chosen file that exists and cannot be written is refused with a message box, and the
// dialog is asked again (a responder that answers the same file again cancels). The real dialog
// asks before it overwrites an existing file and never changes the current folder.
std::optional<QString> askSaveFileName(QWidget *parent, const DialogRequest &request);

// Asks for an existing file to open (request.kind must be OpenFile), starting in the folder of
// request.initialName (or the home folder). Returns the absolute file name, or nothing when
// cancelled.
std::optional<QString> askOpenFileName(QWidget *parent, const DialogRequest &request);

// Asks for the printer set-up (request.kind must be Print) and sets it on printer. Returns false
// when cancelled; the printer is then unchanged. A responder's answer names a PDF file: the
// printer is set to PDF output into that file.
bool askPrinter(QWidget *parent, QPrinter &printer, const DialogRequest &request);

// Asks for a font (request.kind must be Font). The chosen point size is brought into the
// request's limits. Nothing when cancelled. Qt's font dialog has no colour choice: with it the
// colour stays request.initialColor.
std::optional<ChosenFont> askFont(QWidget *parent, const DialogRequest &request);

// A save-file dialog that offers the name chosen last the next time, as the program's save
// dialogs do. Keep one per dialog for the whole run (a member of the behaviour that uses it).
class SaveFileDialog {
public:
    explicit SaveFileDialog(DialogRequest request);

    // Asks for the file; remembers the answer. Nothing when cancelled (the remembered name is
    // then kept).
    std::optional<QString> exec(QWidget *parent);

    // The request the next exec() makes (initialName is the remembered name once there is one).
    const DialogRequest &request() const { return m_request; }

private:
    DialogRequest m_request;
};

// The program's dialogs.
// SaveDialog1: a rich text saved as RTF ("Текст в формате RTF (*.rtf)", suffix "rtf", "Kraeved").
DialogRequest saveTextDialogRequest();
// SavePictureDialog1: a photograph saved as JPEG ("JPEG Image File (*.jpg)", suffix "jpg",
// "Kraeved").
DialogRequest savePictureDialogRequest();
// OpenDiscDialog: "Откройте диск энциклопедии или его образ", an image file or the disc's
// INI\KRAEVED.INF in a disc folder.
DialogRequest openDiscDialogRequest();
// SecondDiscDialog: "Выберите образ второго диска", the same choice for the films' disc.
DialogRequest secondDiscDialogRequest();
// PrintDialog1: the printer choice.
DialogRequest printDialogRequest();
// FontDialog1: the font of a text selection, sizes 10 to 18 points, starting from font and
// color.
DialogRequest fontDialogRequest(const QFont &font = {}, const QColor &color = Qt::black);

} // namespace kraeved
