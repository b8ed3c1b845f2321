#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kraeved {

// The kind letter of a photo file: the old photograph, the new photograph of the same place,
// the plan-scheme and the thumbnail.
enum class PhotoKind : char16_t { Old = u'S', New = u'N', Plan = u'P', Thumb = u'I' };

inline QChar kindLetter(PhotoKind kind) { return QChar(char16_t(kind)); }

// A photo name is the 17-character path TT\SS\NNNNNNK.JPG relative to the disc folder.
namespace photoname {

constexpr int Length = 17;
constexpr int KindPos = 12;

// The section folder TT\SS\ of a theme and section index.
QString sectionFolder(int theme, int section);

// folder + six-digit number + kind + ".JPG".
QString make(const QString &folder, int number, PhotoKind kind);

// The same name with another kind letter.
QString withKind(const QString &name, PhotoKind kind);

// The kind letter of a name (position 12), or a null QChar.
QChar kindOf(const QString &name);

// The description file: the name up to and including the first point, then "RTF".
QString descriptionFor(const QString &name);

// True for exactly two digits, backslash, two digits, backslash, six digits, one of the kind
// letters S N P I, and ".JPG". Nothing else may come from an index file: such a name can only
// ever point at a photo inside the disc folder.
bool isWellFormed(QStringView name);
bool isWellFormed(QByteArrayView name);

} // namespace photoname
} // namespace kraeved
