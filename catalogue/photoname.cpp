/*
 * Builds photograph paths such as "00\01\192005S.JPG", swaps their kind letter, derives
 * description names and checks the strict form by position.
 */
#include "catalogue/photoname.h"

#include "catalogue/disclayout.h"

namespace kraeved::photoname {

QString sectionFolder(int theme, int section)
{
    return disc::twoDigits(theme) + u'\\' + disc::twoDigits(section) + u'\\';
}

QString make(const QString &folder, int number, PhotoKind kind)
{
    // Pads to six digits, 5 giving "000005"; a longer number is not cut, and the result then fails
    // isWellFormed.
    return folder + QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0')) + kindLetter(kind)
           + QStringLiteral(".JPG");
}

QString withKind(const QString &name, PhotoKind kind)
{
    QString out = name;
    if (out.size() > KindPos)
        out[KindPos] = kindLetter(kind);
    return out;
}

QChar kindOf(const QString &name)
{
    return name.size() > KindPos ? name[KindPos] : QChar();
}

QString descriptionFor(const QString &name)
{
    // The stem keeps its dot: "00\01\192005S.JPG" gives "00\01\192005S.RTF". Without a dot, RTF is
    // appended directly.
    const qsizetype dot = name.indexOf(u'.');
    const QString stem = dot < 0 ? name : name.left(dot + 1);
    return stem.left(20) + QStringLiteral("RTF");
}

namespace {

template <typename Str>
bool wellFormed(const Str &s)
{
    // Must come first: the fixed indexes below rely on this length. Lower-case letters are
    // rejected.
    if (s.size() != Length)
        return false;
    const auto digit = [&](int i) { return s[i] >= '0' && s[i] <= '9'; };
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9, 10, 11})
        if (!digit(i))
            return false;
    if (s[2] != '\\' || s[5] != '\\')
        return false;
    const auto k = s[12];
    if (!(k == 'S' || k == 'N' || k == 'P' || k == 'I'))
        return false;
    return s[13] == '.' && s[14] == 'J' && s[15] == 'P' && s[16] == 'G';
}

} // namespace

bool isWellFormed(QStringView name)
{
    return wellFormed(name);
}

bool isWellFormed(QByteArrayView name)
{
    return wellFormed(name);
}

} // namespace kraeved::photoname
