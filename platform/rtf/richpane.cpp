#include "platform/rtf/richpane.h"

namespace kraeved {

RichPane::RichPane(QWidget *parent) : QTextEdit(parent) {}

} // namespace kraeved
