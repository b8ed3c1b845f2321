#include "web/searchdata.h"

#include "search/searchtext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace kraeved::web {

void SearchData::addPage(const QString &url, const QString &place, const QString &text)
{
    const int page = int(m_pages.size());
    QString kept = text.simplified();
    if (kept.size() > SnippetTextChars)
        kept.truncate(SnippetTextChars);
    m_pages.append({url, place, kept});
    const QString folded = search::foldText(place + u'\n' + text);
    for (const search::WordSpan &w : search::wordsOf(folded)) {
        const QString form = folded.mid(w.start, w.length);
        auto it = m_forms.constFind(form);
        int stem;
        if (it == m_forms.constEnd()) {
            const QString s = search::stemWord(form);
            auto sit = m_stemIds.constFind(s);
            if (sit == m_stemIds.constEnd()) {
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
        if (pages.isEmpty() || pages.back() != page)
            pages.append(page);
    }
}

QList<int> SearchData::pagesOfWord(const QString &folded) const
{
    QList<int> stems;
    if (auto it = m_forms.constFind(folded); it != m_forms.constEnd()) {
        stems.append(*it);
    } else {
        for (auto f = m_forms.constBegin(); f != m_forms.constEnd(); ++f)
            if (f.key().startsWith(folded) && !stems.contains(f.value()))
                stems.append(f.value());
    }
    if (stems.isEmpty()) {
        int best = -1;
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

QByteArray SearchData::script() const
{
    QJsonArray pages;
    for (const Page &p : m_pages)
        pages.append(QJsonArray{p.url, p.place, p.text});
    // Forms in order, so the same disc gives the same file.
    QStringList forms = m_forms.keys();
    std::sort(forms.begin(), forms.end());
    QJsonObject formMap;
    for (const QString &f : forms)
        formMap.insert(f, m_forms.value(f));
    QJsonArray stems;
    for (const QList<int> &list : m_stemPages) {
        QJsonArray a;
        for (int p : list)
            a.append(p);
        stems.append(a);
    }
    const QJsonObject root{{QStringLiteral("pages"), pages},
                           {QStringLiteral("forms"), formMap},
                           {QStringLiteral("stems"), stems},
                           {QStringLiteral("stemText"), QJsonArray::fromStringList(m_stems)},
                           {QStringLiteral("stemLeast"), StemLeast},
                           {QStringLiteral("endingMost"), EndingMost}};
    QByteArray json = QJsonDocument(root).toJson(QJsonDocument::Compact);
    // "</" never appears in a script; JSON may write it as "<\/".
    json.replace("</", "<\\/");
    return "window.KRAEVED_SEARCH = " + json + ";\n";
}

} // namespace kraeved::web
