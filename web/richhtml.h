#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QTextDocument;

namespace kraeved::web {

// A picture of a rich text as the page will hold it: its original bytes and their type.
struct TextPicture {
    QByteArray bytes;
    QString type;  // "png" or "jpeg"
    int width = 0; // the size the text gives it, in pixels
    int height = 0;
};

// Stores a picture of the text and answers the address the page refers to it by.
using PictureStore = std::function<QString(const TextPicture &picture, int number)>;

struct RichHtml {
    QString html;   // the text as HTML: paragraphs, runs, tables and pictures
    QString plain;  // the same text plain, paragraphs on lines of their own
    QString dating; // the last line when it was taken apart (a description's dating line)
};

// The HTML of a document the RTF reader built: one <p> per paragraph (alignment as a class),
// bold, italic, underline, strike-out, super- and subscript as elements, point sizes as one of
// five size classes, line breaks as <br>, tables as <table> (spans kept), pictures as <img>
// with a text alternative, stored through `store`. Every text is escaped; links, colours and
// fonts are left out (nothing of a page may lead elsewhere or hide text). With `takeDating`
// the last paragraph (one empty paragraph at the very end does not count) is not part of the
// HTML but the dating line.
RichHtml documentHtml(const QTextDocument &doc, const PictureStore &store, bool takeDating);

} // namespace kraeved::web
