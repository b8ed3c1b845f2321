#pragma once

#include "catalogue/photoname.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <optional>

namespace kraeved {
class DiscPaths;
}

namespace kraeved::search {

// What a document of the search index is: one row of the results.
enum class DocKind : quint8 { OldPhoto, NewPhoto, PlanPhoto, Article, About, Section };

// One document of the disc: a description file, an article, an About entry's main text, or a
// section (its theme's and its own name). Its place tells where the result opens.
struct SearchDocument {
    DocKind kind = DocKind::OldPhoto;
    QString discPath; // the text's file ("01\02\192001S.RTF"); empty for a section
    int theme = -1;
    int section = -1;
    int number = -1; // the photograph's number
    int book = -1;
    int article = -1;
    int entry = -1; // the About entry
    QString themeTitle;
    QString sectionTitle;
    QString bookTitle;
    QString articleTitle;
    QString entryTitle;

    // The key the index knows the document by (its file, or the section's folder).
    QString key() const;
    // The photograph's file name TT\SS\NNNNNNK.JPG (photographs only).
    QString photoName() const;
    PhotoKind photoKind() const;
    bool isPhoto() const;
    // The row text: "Фото 192001 (старое) — Тема › Раздел", "Статья — Книга › Статья",
    // "О программе — Раздел", "Раздел — Тема › Раздел".
    QString placeText() const;

    QByteArray serialize() const;
    static SearchDocument deserialize(const QByteArray &bytes);
};

// Every document of a disc, in the order the album, the library and About list them: for each
// section of each theme the section itself, then the description files of its photographs
// (old, new, plan of each place, where both the picture and its description exist); the
// articles of every book; the About entries' main texts. A list file that cannot be read leaves
// out what it lists; nothing throws. `stop`, when set, ends the walk early.
QList<SearchDocument> listDocuments(const DiscPaths &disc, const std::atomic_bool *stop = nullptr);

// The document of one description file ("TT\SS\NNNNNNK.RTF"), its titles read from the
// disc's lists; nothing when the path is not a description's.
std::optional<SearchDocument> describeDescription(const DiscPaths &disc, const QString &discPath);

// The searchable text of a document.
struct DocumentText {
    QString body;         // the text; for a description without its dating line
    QString dating;       // a description's last line (the album's date pane)
    bool skipped = false; // the file was missing, unreadable or not text
};

// Reading limits: no document costs more than this, whatever the disc holds.
struct ReadLimits {
    qint64 fileBytes = 2 * 1024 * 1024; // read at most this much of a file
    int textChars = 200000;             // index at most this much text of a document
};

// Reads a document's text with the program's RTF reader (plain Windows-1251 text for a file
// that is not RTF). Only regular files are read, and only up to the limits: a huge file is
// indexed by its beginning; a file that is neither RTF nor text (binary bytes) is skipped.
// Never throws.
DocumentText readDocumentText(const DiscPaths &disc, const SearchDocument &doc,
                              const ReadLimits &limits = {});

// Splits a description's text (documentPlainText: every paragraph ends with a line end) into its
// description and its dating line, as the album's panes show them: the last line is the date
// (one empty paragraph at the very end does not count).
DocumentText splitDating(const QString &plainText);

// The information base file and the sizes and times of the disc's list files, hashed: the name
// of the disc's index. Another disc, or a changed list, gives another name.
QString discFingerprint(const DiscPaths &disc);

} // namespace kraeved::search
