/*
 * Writes paragraphs with a few inline tags as RTF in the style of a rich edit control. richEditRtf
 * reads the tags into a wanted character state, setState emits the control words that lead from
 * the current state to it, and writeChar encodes the text. All of it passes through one RtfOut,
 * which decides where a separating blank is needed. The state carries over from paragraph to
 * paragraph, so a format word appears only where something changes.
 */
#include "tools/mkdisc/richtext.h"

#include "platform/files/cp1251.h"

namespace kraeved::mkdisc {

namespace {

// The size is in half-points, the unit of \fs. It starts at 0, so the first run with a real size
// writes it.
struct CharState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int size = 0;
};

// Collects the output so that a control word gets its delimiting blank only when a literal
// character follows it, as the control writes "\b\f0\fs20 Text" but "\b0\par".
class RtfOut {
public:
    void control(const QByteArray &word)
    {
        m_bytes += word;
        m_needBlank = true;
    }
    // An escape begins with a backslash, which ends a preceding control word by itself, so no
    // blank is needed.
    void escape(const QByteArray &escaped)
    {
        m_bytes += escaped;
        m_needBlank = false;
    }
    // Without the blank, \b and "Text" would be read as the one word \bText. The reader swallows
    // this blank, so a blank of the text itself is written in addition.
    void literal(char c)
    {
        if (m_needBlank)
            m_bytes += ' ';
        m_bytes += c;
        m_needBlank = false;
    }
    void raw(const QByteArray &bytes)
    {
        m_bytes += bytes;
        m_needBlank = false;
    }
    QByteArray &bytes() { return m_bytes; }

private:
    QByteArray m_bytes;
    bool m_needBlank = false;
};

void writeChar(RtfOut &out, QChar ch)
{
    const char16_t u = ch.unicode();
    if (u == '\\' || u == '{' || u == '}') {
        out.escape(QByteArray("\\") + char(u));
        return;
    }
    if (u == '\t') {
        out.control("\\tab");
        return;
    }
    if (u == '\n') {
        out.control("\\line");
        return;
    }
    if (u >= 0x20 && u < 0x7F) {
        out.literal(char(u));
        return;
    }
    const int byte = cp1251ByteFor(u);
    if (byte >= 0x80) {
        // Two hex digits are required after \': a byte of 198 is written as \'c6.
        out.escape(QByteArray("\\'") + QByteArray::number(byte, 16).rightJustified(2, '0'));
        return;
    }
    // Outside the code page: the Unicode escape with one fallback character.
    out.escape("\\u" + QByteArray::number(qint16(u)) + '?');
}

// Going from bold at 28 to plain at 20 writes \b0\fs20 and nothing else.
void setState(RtfOut &out, CharState &current, const CharState &wanted)
{
    if (current.bold != wanted.bold)
        out.control(wanted.bold ? "\\b" : "\\b0");
    if (current.italic != wanted.italic)
        out.control(wanted.italic ? "\\i" : "\\i0");
    if (current.underline != wanted.underline)
        out.control(wanted.underline ? "\\ul" : "\\ulnone");
    if (current.size != wanted.size)
        out.control("\\fs" + QByteArray::number(wanted.size));
    current = wanted;
}

} // namespace

// With 20 half-points, "<h>A" as the first paragraph gives \qc\b\f0\fs28 A\par, and a plain "B"
// after it gives \pard\b0\fs20 B\par.
QByteArray richEditRtf(const QStringList &paragraphs, const RtfStyle &style)
{
    RtfOut out;
    out.raw("{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 " +
            encodeCp1251(style.font) + ";}}\r\n");
    out.control("\\viewkind4\\uc1\\pard");

    CharState current;
    bool first = true;
    bool centred = false;
    for (const QString &source : paragraphs) {
        QStringView text(source);
        bool heading = false;
        bool centre = false;
        if (text.startsWith(u"<h>")) {
            heading = true;
            centre = true;
            text = text.mid(3);
        } else if (text.startsWith(u"<c>")) {
            centre = true;
            text = text.mid(3);
        }
        // Paragraph formatting: the control writes \pard again when it changes.
        if (centre != centred) {
            // \pard resets the alignment, so leaving a centred paragraph needs no further word.
            // The header has already written one for the first paragraph.
            if (!first)
                out.control("\\pard");
            if (centre)
                out.control("\\qc");
            centred = centre;
        } else if (first && centre) {
            out.control("\\qc");
        }

        CharState wanted;
        // Headings are 8 half-points, that is 4 points, larger than the text.
        wanted.size = heading ? style.halfPoints + 8 : style.halfPoints;
        wanted.bold = heading;
        bool fontWritten = !first;
        auto flushState = [&] {
            // The very first run names the font between the bold flag and the size, as the
            // control does: "\b\f0\fs20".
            if (!fontWritten) {
                CharState withoutSize = wanted;
                withoutSize.size = current.size;
                setState(out, current, withoutSize);
                out.control("\\f0");
                fontWritten = true;
            }
            setState(out, current, wanted);
        };
        // Tags change only this copy. Nothing is written until a character follows, so "<b></b>"
        // in plain text leaves no trace.
        CharState pending = wanted;
        bool stateDirty = true;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'<') {
                static const struct {
                    const char16_t *tag;
                    bool CharState::*flag;
                    bool on;
                } tags[] = {
                    {u"<b>", &CharState::bold, true},      {u"</b>", &CharState::bold, false},
                    {u"<i>", &CharState::italic, true},    {u"</i>", &CharState::italic, false},
                    {u"<u>", &CharState::underline, true}, {u"</u>", &CharState::underline, false}};
                bool matched = false;
                for (const auto &t : tags) {
                    const QStringView tag(t.tag);
                    if (text.mid(i).startsWith(tag)) {
                        pending.*(t.flag) = t.on;
                        stateDirty = true;
                        // The loop's own increment takes the last character of the tag. A "<" that
                        // starts no known tag falls through and is written as text.
                        i += tag.size() - 1;
                        matched = true;
                        break;
                    }
                }
                if (matched)
                    continue;
            }
            if (stateDirty) {
                wanted = pending;
                flushState();
                stateDirty = false;
            }
            writeChar(out, text[i]);
        }
        // Covers closing tags at the end, giving \b0\par, and empty paragraphs, which still need
        // their size and, if first, the font.
        if (stateDirty) {
            wanted = pending;
            flushState();
        }
        out.control("\\par");
        out.raw("\r\n");
        first = false;
    }
    if (first) {
        // An empty document still names its font and size.
        out.control("\\f0\\fs" + QByteArray::number(style.halfPoints));
        out.control("\\par");
        out.raw("\r\n");
    }
    out.raw("}\r\n");
    // The byte is built with an explicit length, as a "\0" literal would count as an empty string.
    if (style.trailingNul)
        out.raw(QByteArray(1, '\0'));
    return out.bytes();
}

} // namespace kraeved::mkdisc
