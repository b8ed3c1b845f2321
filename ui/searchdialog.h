#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kraeved {

// The controls both search dialogs share: the pattern, "find next" and "cancel", a frame
// with the two walking directions, a frame with the three scopes and the letter-case option.
// Fixed size 425x153, only a close box. The buttons are not default buttons: Enter and Esc
// are the dialogs' own keys.
class SearchDialog : public QDialog {
    Q_OBJECT
public:
    struct Texts {
        const char *objectName;
        const char *title;
        const char *directionFrame;
        const char *up;
        const char *down;
        const char *everywhere;
        const char *group;
        const char *current;
    };

    SearchDialog(const Texts &texts, QWidget *parent);
    ~SearchDialog() override;

    // Shows the dialog as the search button does: application-modal, the pattern selected. A
    // dialog left open by find-next is hidden first: the modality of a shown window is fixed.
    void openModal();
    // Shows a hidden dialog as find-next does: without modality, the user goes on working.
    void showForFindNext();
    // The message of a miss: Текст "<pattern>" <what names the scope>.
    QString missMessage(const QString &scopeEnding) const;

    QLabel *patternLabel = nullptr;             // "Образец:"
    QLineEdit *patternField = nullptr;          // the pattern
    QPushButton *findNextButton = nullptr;      // "Найти далее"
    QPushButton *cancelButton = nullptr;        // "Отмена"
    QGroupBox *directionFrame = nullptr;        // direction
    QRadioButton *upOption = nullptr;           // up
    QRadioButton *downOption = nullptr;         // down (checked)
    QGroupBox *scopeFrame = nullptr;            // " Где искать "
    QRadioButton *everywhereOption = nullptr;   // everywhere
    QRadioButton *groupScopeOption = nullptr;   // this book / theme
    QRadioButton *currentScopeOption = nullptr; // current article / section (checked)
    QCheckBox *matchCaseOption = nullptr;       // "С учетом регистра"
};

} // namespace kraeved
