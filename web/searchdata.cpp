/*
 * Builds an inverted index of the pages' words in memory, answers queries from it and writes it
 * out as a script. addPage folds a text, splits it into words, gives each new form a stem number
 * and notes the page under that stem. find and script read the same tables, so a page counts in
 * them only once it has been added. Pages and stems are both known by their position in a list, in
 * the order they first came.
 */
#include "web/searchdata.h"

#include "search/searchtext.h"

#include <algorithm>

namespace kraeved::web {

void SearchData::addPage(const QString &url, const QString &place, const QString &text)
{
    const int page = int(m_pages.size());
    QString kept = text.simplified();
    // Just the snippet is cut; the words are taken from the whole text below.
    if (kept.size() > SnippetTextChars)
        kept.truncate(SnippetTextChars);
    m_pages.append({url, place, kept});
    // The place is indexed with the text, so a page is also found by the words of its place. The
    // line end keeps the last word of one from running into the first of the other.
    const QString folded = search::foldText(place + u'\n' + text);
    for (const search::WordSpan &w : search::wordsOf(folded)) {
        const QString form = folded.mid(w.start, w.length);
        auto it = m_forms.constFind(form);
        int stem;
        if (it == m_forms.constEnd()) {
            const QString s = search::stemWord(form);
            auto sit = m_stemIds.constFind(s);
            if (sit == m_stemIds.constEnd()) {
                // m_stemPages and m_stems grow together here, which keeps one number valid for
                // both. The stemmer runs once per distinct form, as later hits take the number
                // from m_forms.
                stem = int(m_stemPages.size());
                m_stemIds.insert(s, stem);
                m_stemPages.append(QList<int>());
                m_stems.append(s);
            } else {
                stem = *sit;
            }
            m_forms.insert(form, stem);
        } else {
            stem = *it;
        }
        QList<int> &pages = m_stemPages[stem];
        // Pages are added in rising order, so a look at the last entry is enough to keep the list
        // ascending and without repeats.
        if (pages.isEmpty() || pages.back() != page)
            pages.append(page);
    }
}

QList<int> SearchData::pagesOfWord(const QString &folded) const
{
    QList<int> stems;
    // A form found as it stands ends the search; beginnings of forms are tried only when there is
    // none.
    if (auto it = m_forms.constFind(folded); it != m_forms.constEnd()) {
        stems.append(*it);
    } else {
        for (auto f = m_forms.constBegin(); f != m_forms.constEnd(); ++f)
            if (f.key().startsWith(folded) && !stems.contains(f.value()))
                stems.append(f.value());
    }
    if (stems.isEmpty()) {
        int best = -1;
        // With a stem "улиц", the word "улицам" leaves an ending of 2 letters, within EndingMost,
        // and matches. Of several fitting stems the longest wins.
        for (int s = 0; s < m_stems.size(); ++s) {
            const QString &stem = m_stems[s];
            if (stem.size() >= StemLeast && folded.size() - stem.size() <= EndingMost &&
                folded.startsWith(stem) && (best < 0 || stem.size() > m_stems[best].size()))
                best = s;
        }
        if (best >= 0)
            stems.append(best);
    }
    QList<int> pages;
    for (int s : stems)
        pages += m_stemPages[s];
    // A page may stand under several of the stems. find needs the list sorted, since
    // set_intersection works on sorted ranges.
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
}

QList<int> SearchData::find(const QString &query) const
{
    const QString folded = search::foldText(query);
    QList<int> result;
    bool first = true;
    for (const search::WordSpan &w : search::wordsOf(folded)) {
        const QList<int> pages = pagesOfWord(folded.mid(w.start, w.length));
        // The first word's pages start the result, since intersecting with an empty list would
        // stay empty. A query without words finds nothing.
        if (first) {
            result = pages;
            first = false;
        } else {
            QList<int> both;
            std::set_intersection(result.begin(), result.end(), pages.begin(), pages.end(),
                                  std::back_inserter(both));
            result = both;
        }
    }
    return result;
}

namespace {

// A JSON string of a text, written straight into the script (the index of a whole disc is
// tens of megabytes; a JSON document of it would hold it several times over).
void appendJsonString(QByteArray &out, const QString &text)
{
    out += '"';
    const QByteArray utf8 = text.toUtf8();
    // Going byte by byte is sound in UTF-8: the bytes of a multi-byte character are 0x80 or more
    // and cannot be taken for a quote or a backslash.
    for (const char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '<':
            // "</script>" never appears in a script.
            out += "\\u003c";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += QByteArray("\\u00") + QByteArray::number(int(c), 16).rightJustified(2, '0');
            else
                out += c;
        }
    }
    out += '"';
}

} // namespace

QByteArray SearchData::script() const
{
    QByteArray out = "window.KRAEVED_SEARCH = {\"pages\":[";
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        const Page &p = m_pages[i];
        out += i ? ",[" : "[";
        appendJsonString(out, p.url);
        out += ',';
        appendJsonString(out, p.place);
        out += ',';
        appendJsonString(out, p.text);
        out += ']';
    }
    // Forms in order, so the same disc gives the same file.
    QStringList forms = m_forms.keys();
    std::sort(forms.begin(), forms.end());
    out += "],\"forms\":{";
    for (qsizetype i = 0; i < forms.size(); ++i) {
        if (i)
            out += ',';
        appendJsonString(out, forms[i]);
        out += ':' + QByteArray::number(m_forms.value(forms[i]));
    }
    // Written by position: entry s of "stems" holds the pages of stem s, entry s of "stemText" its
    // text, and the values in "forms" are such positions.
    out += "},\"stems\":[";
    for (qsizetype s = 0; s < m_stemPages.size(); ++s) {
        out += s ? ",[" : "[";
        const QList<int> &pages = m_stemPages[s];
        for (qsizetype k = 0; k < pages.size(); ++k) {
            if (k)
                out += ',';
            out += QByteArray::number(pages[k]);
        }
        out += ']';
    }
    out += "],\"stemText\":[";
    for (qsizetype s = 0; s < m_stems.size(); ++s) {
        if (s)
            out += ',';
        appendJsonString(out, m_stems[s]);
    }
    out += "],\"stemLeast\":" + QByteArray::number(StemLeast) +
           ",\"endingMost\":" + QByteArray::number(EndingMost) + "};\n";
    return out;
}

} // namespace kraeved::web
