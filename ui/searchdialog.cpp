/*
 * Builds a search dialog from a set of caption texts and shows it in one of two ways: blocking the
 * whole application, or leaving the user free to work. The constructor makes the controls once;
 * the two show methods change only modality, visibility and focus, so the pattern, direction and
 * scope stay as the user left them between showings.
 */
#include "ui/searchdialog.h"

#include <QGuiApplication>
#include <QScreen>

#include "ui/accessnames.h"
#include "ui/formkit.h"

namespace kraeved {

using namespace formkit;

void SearchDialog::openModal()
{
    if (isVisible() && windowModality() != Qt::ApplicationModal)
        hide();
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    Edit1->setFocus();
    Edit1->selectAll();
}

void SearchDialog::showForFindNext()
{
    // A dialog already on screen keeps its modality and the focus stays where it is; only a hidden
    // one is shown.
    if (isVisible())
        return;
    setWindowModality(Qt::NonModal);
    show();
}

QString SearchDialog::missMessage(const QString &scopeEnding) const
{
    return QStringLiteral("Текст \"") + Edit1->text() + QStringLiteral("\" ") + scopeEnding;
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

    NAMED(Label1, label(this, u("Образец:"), QPoint(8, 12)));
    NAMED(Edit1, new QLineEdit(this));
    Edit1->setGeometry(62, 8, 254, 21);
    NAMED(Button1, button(this, u("Найти далее"), {328, 7, 89, 25}));
    NAMED(Button2, button(this, u("Отмена"), {328, 38, 89, 25}));

    // Each direction or scope button is a child of its own frame. Radio buttons exclude one
    // another within one parent, so choosing a scope leaves the direction alone.
    NAMED(GroupBox1, groupBox(this, u(texts.directionFrame), {8, 36, 170, 84}));
    NAMED(RadioButton1, radioButton(GroupBox1, u(texts.up), {10, 24, 155, 17}));
    NAMED(RadioButton2, radioButton(GroupBox1, u(texts.down), {10, 52, 155, 17}));
    RadioButton2->setChecked(true);

    NAMED(GroupBox2, groupBox(this, u(" Где искать "), {184, 36, 136, 84}));
    NAMED(RadioButton3, radioButton(GroupBox2, u(texts.everywhere), {8, 18, 124, 17}));
    NAMED(RadioButton4, radioButton(GroupBox2, u(texts.group), {8, 40, 124, 17}));
    NAMED(RadioButton5, radioButton(GroupBox2, u(texts.current), {8, 62, 124, 17}));
    RadioButton5->setChecked(true);

    NAMED(CheckBox1, checkBox(this, u("С учетом регистра"), {8, 128, 190, 17}));
    Label1->setBuddy(Edit1);
    describeSearchDialog(this);

    // On a 1920x1080 screen at the origin this gives (959, 539) - (212, 76) = (747, 463).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

SearchDialog::~SearchDialog() = default;

} // namespace kraeved
