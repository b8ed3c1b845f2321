#pragma once

#include <QByteArrayView>
#include <QString>

namespace kraeved::rtf {

// Windows code page of an RTF \fcharset value; 0 when the charset names no code page of its
// own (DEFAULT_CHARSET: use the document's \ansicpg), -1 for symbol fonts.
int codePageForCharset(int charset);

// A code page as the reader decodes it. Single-byte pages decode through a 256-entry table
// (Windows-1251 through the project's lossless codec); double-byte pages (932, 936, 949, 950,
// Mac Japanese) go through the system's converter a run of bytes at a time. Unknown pages fall
// back to Windows-1252.
class CodePage {
public:
    // The shared decoder of one code page; never null. Thread-safe.
    static const CodePage *get(int codePage);

    int number() const { return m_number; }
    bool isDoubleByte() const { return m_doubleByte; }
    // Single-byte pages only.
    const char16_t *table() const { return m_table; }
    // Whole byte runs; any page.
    QString decode(QByteArrayView bytes) const;

private:
    explicit CodePage(int number);

    int m_number = 0;
    bool m_doubleByte = false;
    QByteArray m_converterName;
    char16_t m_table[256] = {};
};

// Characters of the Symbol font's own encoding (bullets, Greek letters, arrows, maths).
char16_t symbolFontChar(unsigned char byte);

} // namespace kraeved::rtf
