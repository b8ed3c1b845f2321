#pragma once

#include <QTextEdit>

namespace kraeved {

// A rich-text pane: QTextEdit with the disc's RTF loading and saving and the line-based
// helpers the album, library and About panes use (lines as laid out, find, scroll by lines).
class RichPane : public QTextEdit {
    Q_OBJECT
public:
    explicit RichPane(QWidget *parent = nullptr);
};

} // namespace kraeved
