#include "search/searchtext.h"

#include <xapian.h>

#include <algorithm>

namespace kraeved::search {

namespace {

bool isWordChar(QChar c)
{
    // The common letters answered without the character tables: Latin letters, digits and the
    // Russian alphabet are word characters, other ASCII characters are not.
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
    if ((u >= 0x0410 && u <= 0x044F) || u == 0x0401 || u == 0x0451)
        return true;
    return c.isLetterOrNumber() || c.category() == QChar::Mark_NonSpacing;
}

} // namespace

QString foldText(QStringView text)
{
    QString out = text.toString().toLower();
    for (QChar &c : out)
        if (c == u'ё')
            c = u'е';
    return out;
}

QList<WordSpan> wordsOf(QStringView text)
{
    QList<WordSpan> out;
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        while (i < n && !isWordChar(text[i]))
            ++i;
        if (i >= n)
            break;
        const int start = i;
        while (i < n && isWordChar(text[i]))
            ++i;
        out.append({start, i - start});
    }
    return out;
}

QString stemWord(const QString &foldedWord)
{
    // Xapian's stemmer objects are not shared between threads.
    thread_local Xapian::Stem stemmer("russian");
    const QByteArray utf8 = foldedWord.toUtf8();
    return QString::fromStdString(stemmer(std::string(utf8.constData(), size_t(utf8.size()))));
}

ParsedQuery parseQuery(QStringView text)
{
    ParsedQuery q;
    const QString folded = foldText(text);
    const QStringView all(folded);
    // Quotes split the text: odd pieces are phrases (an unclosed quote runs to the end).
    const QList<QStringView> pieces = all.split(u'"');
    for (int i = 0; i < pieces.size(); ++i) {
        const QStringView piece = pieces[i];
        QStringList words;
        for (const WordSpan &w : wordsOf(piece))
            words.append(piece.mid(w.start, w.length).toString());
        if (i % 2 == 1 && words.size() > 1) {
            q.phrases.append(words);
        } else {
            q.words += words;
        }
    }
    // The last word counts as still being typed when nothing follows it: not a blank, not a
    // closing quote, not punctuation.
    if (!q.words.isEmpty() && !folded.isEmpty() && isWordChar(folded.back()) &&
        pieces.size() % 2 == 1) {
        const QStringView lastPiece = pieces.back();
        const QList<WordSpan> spans = wordsOf(lastPiece);
        q.lastWordIsPrefix =
            !spans.isEmpty() && spans.back().start + spans.back().length == lastPiece.size();
    }
    return q;
}

QueryMatcher::QueryMatcher(const ParsedQuery &query)
{
    for (int i = 0; i < query.words.size(); ++i) {
        const QString &w = query.words[i];
        const bool prefix = query.lastWordIsPrefix && i == query.words.size() - 1;
        m_keys.append({stemWord(w), w, prefix});
    }
    for (const QStringList &phrase : query.phrases)
        for (const QString &w : phrase)
            m_keys.append({stemWord(w), w, false});
}

int QueryMatcher::matchIndex(QStringView word) const
{
    if (word.isEmpty())
        return -1;
    const QString folded = foldText(word);
    QString stem; // computed once, only when a key's stem could match
    bool stemmed = false;
    for (int i = 0; i < m_keys.size(); ++i) {
        const Key &k = m_keys[i];
        if (k.prefix && folded.startsWith(k.exact))
            return i;
        if (folded == k.exact)
            return i;
        // The stemmer only takes endings off, so a word can share a stem only if it starts
        // with it: the cheap test first.
        if (!k.stem.isEmpty() && folded.startsWith(k.stem)) {
            if (!stemmed) {
                stem = stemWord(folded);
                stemmed = true;
            }
            if (stem == k.stem)
                return i;
        }
    }
    return -1;
}

bool QueryMatcher::matches(QStringView word) const
{
    return matchIndex(word) >= 0;
}

std::optional<WordSpan> QueryMatcher::firstMatch(QStringView text) const
{
    for (const WordSpan &w : wordsOf(text))
        if (matchIndex(text.mid(w.start, w.length)) >= 0)
            return w;
    return std::nullopt;
}

QString QueryMatcher::snippetHtml(QStringView text, int words) const
{
    const QList<WordSpan> spans = wordsOf(text);
    const int n = int(spans.size());
    QList<int> keyOf(n, -1);
    bool any = false;
    for (int i = 0; i < n; ++i) {
        keyOf[i] = matchIndex(text.mid(spans[i].start, spans[i].length));
        any = any || keyOf[i] >= 0;
    }
    if (!any)
        return QString();

    // The window of `words` words holding the most different query words; the earliest wins.
    const int width = std::max(1, std::min(words, n));
    QList<int> counts(m_keys.size(), 0);
    int distinct = 0;
    auto add = [&](int i, int delta) {
        const int k = keyOf[i];
        if (k < 0)
            return;
        if (delta > 0 && counts[k]++ == 0)
            ++distinct;
        if (delta < 0 && --counts[k] == 0)
            --distinct;
    };
    for (int i = 0; i < width; ++i)
        add(i, +1);
    int best = 0;
    int bestDistinct = distinct;
    for (int s = 1; s + width <= n; ++s) {
        add(s - 1, -1);
        add(s + width - 1, +1);
        if (distinct > bestDistinct) {
            bestDistinct = distinct;
            best = s;
        }
    }
    // The matches of the window placed in its middle, so that they have words on both sides.
    int firstHit = best;
    while (keyOf[firstHit] < 0)
        ++firstHit;
    int lastHit = best + width - 1;
    while (keyOf[lastHit] < 0)
        --lastHit;
    const int start = std::clamp((firstHit + lastHit) / 2 - width / 2, 0, n - width);
    const int last = start + width - 1;

    // Blanks between words become one blank; a line or paragraph break (a heading before its
    // text) a middle dot, so that the lines do not read as one sentence.
    auto gapText = [](QStringView gap) {
        QString out;
        bool blank = false;
        for (QChar c : gap) {
            if (c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
                if (!out.endsWith(u'·') && !out.endsWith(u'.') && !out.endsWith(u':'))
                    out += QStringLiteral(" ·");
                blank = true;
                continue;
            }
            if (c.isSpace()) {
                blank = true;
                continue;
            }
            if (blank && !out.isEmpty())
                out += u' ';
            blank = false;
            out += c;
        }
        if (blank)
            out += u' ';
        return out.toHtmlEscaped();
    };
    QString html;
    if (start > 0)
        html += QStringLiteral("… ");
    else
        html += gapText(text.left(spans[0].start)).remove(u'·').trimmed();
    for (int i = start; i <= last; ++i) {
        const QString word = text.mid(spans[i].start, spans[i].length).toString().toHtmlEscaped();
        html += keyOf[i] >= 0 ? QStringLiteral("<b>") + word + QStringLiteral("</b>") : word;
        const int from = spans[i].start + spans[i].length;
        const int to = i + 1 < n ? spans[i + 1].start : int(text.size());
        QString gap = gapText(text.mid(from, to - from));
        if (i == last)
            gap = gap.remove(u'·').trimmed();
        html += gap;
    }
    if (last < n - 1)
        html += QStringLiteral(" …");
    return html;
}

} // namespace kraeved::search
