/*
 * Turns text bytes into UTF-16 by code page number. CodePage::get() builds one decoder per page on
 * first request, keeps it and hands the same object to later callers; its constructor either fills
 * a table of 256 characters or settles on a named converter, and decode() follows that choice.
 * codePageForCharset() gives the number to ask for, except that its 0 and -1 are signals, not
 * pages, and have to be dealt with before get(), which would take both for Windows-1252. Bytes in
 * the Symbol encoding bypass CodePage and go through symbolFontChar() one at a time.
 */
#include "platform/rtf/codepages.h"

#include "platform/files/cp1251.h"

#include <QStringDecoder>

#include <map>
#include <memory>
#include <mutex>

namespace kraeved::rtf {
namespace {

// Adobe Symbol encoding, 0x20..0xFF; 0 marks bytes the font leaves undefined.
// clang-format off
constexpr char16_t kSymbol[224] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, // 20
    0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F, // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, // 38
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, // 40
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, // 48
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, // 50
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, // 58
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, // 60
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, // 68
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, // 70
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0,      // 78
    0,      0,      0,      0,      0,      0,      0,      0,      // 80
    0,      0,      0,      0,      0,      0,      0,      0,      // 88
    0,      0,      0,      0,      0,      0,      0,      0,      // 90
    0,      0,      0,      0,      0,      0,      0,      0,      // 98
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, // A0
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193, // A8
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, // B0
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5, // B8
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, // C0
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, // C8
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, // D0
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, // D8
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, // E0
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, // E8
    0,      0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, // F0
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0,      // F8
};
// clang-format on

// clang-format off
bool isDoubleBytePage(int cp)
{
    // Pages where one character may take several bytes (up to four in 54936 and 65001), so that a
    // table indexed by a single byte cannot decode them.
    switch (cp) {
    case 932: case 936: case 949: case 950: case 1361: case 10001: case 10002: case 10003:
    case 10008: case 20932: case 54936: case 65001:
        return true;
    default:
        return false;
    }
}
// clang-format on

QByteArray converterName(int cp)
{
    switch (cp) {
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 1361:
        return "windows-949"; // Johab is rare; Korean at least keeps its Hangul block
    case 10000:
        return "macintosh";
    case 10001:
        return "Shift_JIS";
    case 10002:
        return "Big5";
    case 10003:
        return "EUC-KR";
    case 10006:
        return "x-mac-greek";
    case 10007:
        return "x-mac-cyrillic";
    case 10008:
        return "GB2312";
    case 10029:
        return "x-mac-ce";
    case 10081:
        return "x-mac-turkish";
    case 20866:
        return "KOI8-R";
    case 20932:
        return "EUC-JP";
    case 21866:
        return "KOI8-U";
    case 54936:
        return "GB18030";
    case 65001:
        return "UTF-8";
    default:
        break;
    }
    // The order of these tests matters: the switch has already taken 932 to 950 and the next test
    // takes 874, which the "IBM" rule for numbers below 1000 would otherwise catch.
    if (cp >= 1250 && cp <= 1258)
        return "windows-" + QByteArray::number(cp);
    if (cp == 874)
        return "windows-874";
    // The part of ISO 8859 is the distance from 28590: 28595 gives ISO-8859-5, 28606 gives
    // ISO-8859-16.
    if (cp >= 28591 && cp <= 28606)
        return "ISO-8859-" + QByteArray::number(cp - 28590);
    if (cp > 0 && cp < 1000)
        return "IBM" + QByteArray::number(cp);
    // No number that isKnownPage() accepts gets this far.
    return "windows-" + QByteArray::number(cp);
}

// Code pages RTF files name in practice. Any other number decodes as Windows-1252: an
// arbitrary \ansicpg or \cpg value must not open a converter of its own (a damaged file could
// name thousands).
// clang-format off
bool isKnownPage(int cp)
{
    // A page added here also needs a name in converterName(), and an entry in isDoubleBytePage()
    // if its characters can span bytes; without a valid name the constructor falls back to
    // Windows-1252.
    switch (cp) {
    case 437: case 708: case 720: case 737: case 775: case 850: case 852: case 855: case 857:
    case 860: case 861: case 862: case 863: case 864: case 865: case 866: case 869: case 874:
    case 932: case 936: case 949: case 950: case 1361: case 10000: case 10001: case 10002:
    case 10003: case 10006: case 10007: case 10008: case 10029: case 10081: case 20866:
    case 20932: case 21866: case 54936: case 65001:
        return true;
    default:
        return (cp >= 1250 && cp <= 1258) || (cp >= 28591 && cp <= 28606);
    }
}
// clang-format on

} // namespace

// Maps the charset number of a font to a code page. An unlisted charset gives 0, the same answer
// as charset 1, so it too means the document's own page.
int codePageForCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252; // ANSI
    case 1:
        return 0; // default: the document's code page
    case 2:
        return -1; // symbol
    case 77:
        return 10000; // Mac Roman
    case 78:
        return 10001; // Mac Japanese
    case 79:
        return 10003; // Mac Korean
    case 80:
        return 10008; // Mac Simplified Chinese
    case 81:
        return 10002; // Mac Traditional Chinese
    case 83:
        return 10005; // Mac Hebrew
    case 84:
        return 10004; // Mac Arabic
    case 85:
        return 10006; // Mac Greek
    case 86:
        return 10081; // Mac Turkish
    case 87:
        return 10021; // Mac Thai
    case 88:
        return 10029; // Mac Eastern Europe
    case 89:
        return 10007; // Mac Cyrillic
    case 128:
        return 932; // Shift-JIS
    case 129:
        return 949; // Hangul
    case 130:
        return 1361; // Johab
    case 134:
        return 936; // GB2312
    case 136:
        return 950; // Big5
    case 161:
        return 1253; // Greek
    case 162:
        return 1254; // Turkish
    case 163:
        return 1258; // Vietnamese
    case 177:
        return 1255; // Hebrew
    case 178:
        return 1256; // Arabic
    case 179:
        return 1256; // Arabic traditional
    case 180:
        return 1256; // Arabic user
    case 181:
        return 1255; // Hebrew user
    case 186:
        return 1257; // Baltic
    case 204:
        return 1251; // Cyrillic
    case 222:
        return 874; // Thai
    case 238:
        return 1250; // Eastern European
    case 254:
        return 437; // PC 437
    case 255:
        return 850; // OEM
    default:
        return 0;
    }
}

CodePage::CodePage(int number) : m_number(number)
{
    // Windows-1251 takes its table from cp1251Char() and so works whatever converters Qt was built
    // with.
    if (number == 1251) {
        for (int b = 0; b < 256; ++b)
            m_table[b] = cp1251Char(static_cast<unsigned char>(b));
        return;
    }
    m_doubleByte = isDoubleBytePage(number);
    m_converterName = converterName(number);
    // Qt may have no converter of this name. The page is then decoded byte by byte as
    // Windows-1252, even if it was a double-byte one, while m_number keeps the number asked for.
    if (!QStringDecoder(m_converterName.constData()).isValid()) {
        m_doubleByte = false;
        m_converterName = "windows-1252";
    }
    // Single-byte table; double-byte pages still use it for their ASCII half.
    QStringDecoder decoder(m_converterName.constData(), QStringDecoder::Flag::Stateless);
    for (int b = 0; b < 256; ++b) {
        // ASCII is copied unchanged without asking the converter. If even the fallback converter
        // is missing, the upper half is copied too, which makes the table Latin-1: 0xE9 becomes
        // U+00E9.
        if (b < 0x80 || !decoder.isValid()) {
            m_table[b] = char16_t(b);
            continue;
        }
        // Each byte is decoded alone; the stateless decoder carries nothing over from the byte
        // before. A byte that yields no single valid UTF-16 unit, such as the first half of a
        // double-byte character, keeps its own value as the character.
        const char byte = char(b);
        const QString s = decoder.decode(QByteArrayView(&byte, 1));
        m_table[b] =
            s.size() == 1 && s[0] != QChar::ReplacementCharacter ? s[0].unicode() : char16_t(b);
    }
}

// Never returns null. The object belongs to the map, which drops no entry while the program runs,
// so callers may keep the pointer and must not delete it.
const CodePage *CodePage::get(int codePage)
{
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<CodePage>> pages;
    // Held while a page is built as well, so two threads asking for the same new page cannot both
    // construct it.
    std::lock_guard<std::mutex> lock(mutex);
    // Replaced before the lookup, so all unknown numbers share the entry of 1252 and the map
    // cannot grow beyond the known pages.
    if (!isKnownPage(codePage))
        codePage = 1252;
    // The first request for a page inserts an empty pointer here, and the reference lets the next
    // step fill it in place.
    auto &slot = pages[codePage];
    if (!slot)
        slot.reset(new CodePage(codePage));
    return slot.get();
}

QString CodePage::decode(QByteArrayView bytes) const
{
    // With a table, each byte gives exactly one UTF-16 unit, so the result is as long as the input
    // and the loop overwrites all of the uninitialized string. The cast to unsigned char keeps
    // bytes from 0x80 up from becoming negative indexes where char is signed.
    if (!m_doubleByte) {
        QString out(bytes.size(), Qt::Uninitialized);
        char16_t *dst = reinterpret_cast<char16_t *>(out.data());
        for (qsizetype i = 0; i < bytes.size(); ++i)
            dst[i] = m_table[static_cast<unsigned char>(bytes[i])];
        return out;
    }
    // A fresh decoder for each call remembers no unfinished character: a caller must pass both
    // bytes of a double-byte character in the same call, or neither half decodes properly.
    QStringDecoder decoder(m_converterName.constData(), QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

// Gives a character for every byte. Control bytes stay as they are, since the table starts at
// 0x20: byte 0x61 reads entry 0x41, U+03B1 (alpha).
char16_t symbolFontChar(unsigned char byte)
{
    if (byte < 0x20)
        return byte;
    const char16_t c = kSymbol[byte - 0x20];
    // Undefined bytes move to the Private Use Area at U+F000 plus the byte, so they stay distinct
    // and the byte can be recovered: 0x80 becomes U+F080.
    return c ? c : char16_t(0xF000 + byte);
}

} // namespace kraeved::rtf
