#pragma once

#include <QString>

namespace kraeved {

class MainStage;

// The log of an unattended run (hidden options of the main stage, used by the tests that start
// the real executable on a damaged disc): every message box the program asks for is written to
// a file instead of being shown, one line each, and answered with its default button, so that
// such a run never waits for a person. Lines, in UTF-8:
//   message <TAB> title <TAB> text      (line breaks of the text written as "\n")
//   loaded                              (the loading sequence reached its end)
//   key <TAB> KEY                       (the key was handled and the program went on)
void logMessagesTo(const QString &path);

// Once the loading sequence has ended: presses KEY (a QKeySequence name such as "Right") in
// the main window, logs it, and closes the program.
void schedulePressAndClose(MainStage &stage, const QString &key);

} // namespace kraeved
