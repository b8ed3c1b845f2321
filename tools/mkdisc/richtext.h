#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kraeved::mkdisc {

struct RtfStyle {
    QString font = QStringLiteral("Arial");
    int halfPoints = 20;      // \fs of ordinary text
    bool trailingNul = false; // some Windows programs stream the closing zero byte into the file
};

// RTF the way the Windows rich-text control saves it: the \ansicpg1251 header with one Arial
// font of character set 204, \viewkind4\uc1\pard, characters of Windows-1251 as lower-case
// \'xx escapes (others as \uN?), formatting as state changes (\b ... \b0), every paragraph
// ended by "\par" and CR LF, then "}" and CR LF.
//
// Each string is one paragraph. Inline runs: <b>…</b> bold, <i>…</i> italic, <u>…</u>
// underlined; a paragraph starting with <h> is a centred bold heading in a larger size, one
// starting with <c> is centred. A '\n' inside a paragraph is a line break (\line).
QByteArray richEditRtf(const QStringList &paragraphs, const RtfStyle &style = {});

} // namespace kraeved::mkdisc
