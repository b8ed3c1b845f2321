/*
 * Builds a search dialog from a set of texts and shows it in one of two ways. The constructor
 * makes the controls and checks the starting options; openModal and showForFindNext then set the
 * modality before showing the window. Searching itself is left to whoever connects to the public
 * controls.
 */
#include "ui/searchdialog.h"

#include <QGuiApplication>
#include <QScreen>

#include "ui/accessnames.h"
#include "ui/formkit.h"

namespace kraeved {

using namespace formkit;

// Returns at once, since show() does not wait as exec() would; the choices arrive through the
// controls' signals.
void SearchDialog::openModal()
{
    if (isVisible() && windowModality() != Qt::ApplicationModal)
        hide();
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    // Focus and selection come after activation, so typing replaces the old pattern straight away.
    patternField->setFocus();
    patternField->selectAll();
}

void SearchDialog::showForFindNext()
{
    // A dialog already on screen is left as it is, including its modality and focus.
    if (isVisible())
        return;
    setWindowModality(Qt::NonModal);
    show();
}

// Reads the field at the time of the call, so the message quotes the pattern as it stands then.
QString SearchDialog::missMessage(const QString &scopeEnding) const
{
    return QStringLiteral("Текст \"") + patternField->text() + QStringLiteral("\" ") + scopeEnding;
}

SearchDialog::SearchDialog(const Texts &texts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    auto u = [](const char *text) { return QString::fromUtf8(text); };
    setObjectName(QString::fromLatin1(texts.objectName));
    setFont(formFont());
    setWindowTitle(u(texts.title));
    setFixedSize(425, 153);
    setSizeGripEnabled(false);

    patternLabel = named(label(this, u("Образец:"), QPoint(8, 12)), "Label1");
    patternField = named(new QLineEdit(this), "Edit1");
    patternField->setGeometry(62, 8, 254, 21);
    findNextButton = named(button(this, u("Найти далее"), {328, 7, 89, 25}), "Button1");
    cancelButton = named(button(this, u("Отмена"), {328, 38, 89, 25}), "Button2");

    directionFrame = named(groupBox(this, u(texts.directionFrame), {8, 36, 170, 84}), "GroupBox1");
    upOption = named(radioButton(directionFrame, u(texts.up), {10, 24, 155, 17}), "RadioButton1");
    downOption =
        named(radioButton(directionFrame, u(texts.down), {10, 52, 155, 17}), "RadioButton2");
    // Radio buttons exclude each other within one parent, so the two frames keep direction and
    // scope as separate choices.
    downOption->setChecked(true);

    scopeFrame = named(groupBox(this, u(" Где искать "), {184, 36, 136, 84}), "GroupBox2");
    everywhereOption =
        named(radioButton(scopeFrame, u(texts.everywhere), {8, 18, 124, 17}), "RadioButton3");
    groupScopeOption =
        named(radioButton(scopeFrame, u(texts.group), {8, 40, 124, 17}), "RadioButton4");
    currentScopeOption =
        named(radioButton(scopeFrame, u(texts.current), {8, 62, 124, 17}), "RadioButton5");
    // Checked before SearchCommands can connect to a finished dialog, so this does not trigger its
    // scopeChanged.
    currentScopeOption->setChecked(true);

    matchCaseOption = named(checkBox(this, u("С учетом регистра"), {8, 128, 190, 17}), "CheckBox1");
    patternLabel->setBuddy(patternField);
    describeSearchDialog(*this);

    // On a 1920x1080 screen at the origin this gives (959 - 212, 539 - 76), that is (747, 463).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

SearchDialog::~SearchDialog() = default;

} // namespace kraeved
