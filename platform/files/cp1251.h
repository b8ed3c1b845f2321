#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kraeved {

// Windows-1251, the code page of every text file on the disc and of the settings file.
// Decoding is lossless for all 256 byte values: the one byte the code page leaves
// undefined (0x98) decodes to U+0098, so a line written back unchanged is byte-identical.
QString decodeCp1251(QByteArrayView bytes);

// Characters outside the code page are written as '?'.
QByteArray encodeCp1251(QStringView text);

// The byte for one character, or -1 when the code page has no byte for it.
int cp1251ByteFor(char16_t ch);

// The character of one byte.
char16_t cp1251Char(unsigned char byte);

} // namespace kraeved
