#include "platform/files/cp1251.h"

#include <array>

namespace kraeved {
namespace {

// Upper half of Windows-1251 (0x80..0xFF). 0x98 is undefined in the code page and maps
// to the C1 control U+0098 so that it survives a round trip.
constexpr std::array<char16_t, 128> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

struct Reverse {
    // Characters U+0400..U+045F map through a table; the few others are searched.
    std::array<short, 0x60> cyrillic{};
    Reverse()
    {
        cyrillic.fill(-1);
        for (int i = 0; i < 0x40; ++i)
            cyrillic[0x10 + i] = short(0xC0 + i); // А..я
        for (int i = 0; i < 128; ++i) {
            const char16_t c = i < 64 ? kHigh[i] : char16_t(0);
            if (c >= 0x0400 && c < 0x0460)
                cyrillic[c - 0x0400] = short(0x80 + i);
        }
    }
};

const Reverse &reverse()
{
    static const Reverse r;
    return r;
}

} // namespace

char16_t cp1251Char(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (byte >= 0xC0)
        return char16_t(0x0410 + (byte - 0xC0));
    return kHigh[byte - 0x80];
}

int cp1251ByteFor(char16_t ch)
{
    if (ch < 0x80)
        return ch;
    if (ch >= 0x0400 && ch < 0x0460)
        return reverse().cyrillic[ch - 0x0400];
    for (int i = 0; i < 64; ++i)
        if (kHigh[i] == ch)
            return 0x80 + i;
    return -1;
}

QString decodeCp1251(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = cp1251Char(static_cast<unsigned char>(bytes[i]));
    return out;
}

QByteArray encodeCp1251(QStringView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = cp1251ByteFor(text[i].unicode());
        out[i] = b < 0 ? '?' : char(b);
    }
    return out;
}

} // namespace kraeved
