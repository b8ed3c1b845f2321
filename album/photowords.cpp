#include "album/photowords.h"

namespace kraeved {

namespace {

// A dating line starts a sentence on its own ("Около 1860 года"); after the title it goes on
// the same sentence. A capital followed by a capital (an abbreviation) stays.
QString continuingSentence(const QString &text)
{
    if (text.size() >= 2 && text[0].isUpper() && text[1].isLower())
        return text[0].toLower() + text.mid(1);
    return text;
}

QString simplified(const QString &text)
{
    // Paragraph and line separators of a rich text become plain spaces.
    QString out = text;
    out.replace(QChar::ParagraphSeparator, u' ').replace(QChar::LineSeparator, u' ');
    return out.simplified();
}

} // namespace

QString positionInWords(int number, int count)
{
    if (count <= 0)
        return {};
    return QStringLiteral("фото %1 из %2").arg(number).arg(count);
}

QString photoInWords(const QString &title, const QString &dating)
{
    const QString t = simplified(title);
    const QString d = simplified(dating);
    if (t.isEmpty())
        return d.isEmpty() ? QStringLiteral("Фото без описания")
                           : QStringLiteral("Фото без описания, ") + continuingSentence(d);
    return d.isEmpty() ? t : t + QStringLiteral(", ") + continuingSentence(d);
}

QString photoAnnouncement(const QString &title, const QString &dating, int number, int count)
{
    const QString photo = photoInWords(title, dating);
    const QString position = positionInWords(number, count);
    return position.isEmpty() ? photo : photo + QStringLiteral(", ") + position;
}

} // namespace kraeved
