#include "search/searchindex.h"

#include <QDataStream>
#include <QHash>
#include <QIODevice>

namespace kraeved::search {

namespace {

// The term that names a document for replacement.
std::string keyTerm(const QString &key)
{
    return "Q" + key.toStdString();
}

const std::string DatingPrefix = "XD";
// Stored beside the document's place: its texts, for snippets.
constexpr Xapian::valueno TextSlot = 0;

std::string utf8(const QString &s)
{
    return s.toStdString();
}

// How many words a prefix may stand for: the most frequent ones first.
constexpr Xapian::termcount PrefixExpansion = 100;

Xapian::Query wordQuery(const QString &word, bool prefix)
{
    const std::string exact = utf8(word);
    const std::string stemmed = "Z" + utf8(stemWord(word));
    std::vector<Xapian::Query> alternatives{Xapian::Query(stemmed), Xapian::Query(exact)};
    // One letter typed is too little to stand for words.
    if (prefix && word.size() >= 2)
        alternatives.emplace_back(Xapian::Query::OP_WILDCARD, exact, PrefixExpansion,
                                  Xapian::Query::WILDCARD_LIMIT_MOST_FREQUENT);
    return Xapian::Query(Xapian::Query::OP_OR, alternatives.begin(), alternatives.end());
}

bool indexKnows(const Xapian::Database &db, const QString &word, bool prefix)
{
    const std::string exact = utf8(word);
    if (db.term_exists(exact) || db.term_exists("Z" + utf8(stemWord(word))))
        return true;
    if (prefix) {
        const auto it = db.allterms_begin(exact);
        return it != db.allterms_end(exact);
    }
    return false;
}

// The text as typed with each corrected word replaced by its correction.
QString correctedText(const QString &typed, const QHash<QString, QString> &corrections)
{
    QString out;
    int at = 0;
    for (const WordSpan &w : wordsOf(typed)) {
        out += QStringView(typed).mid(at, w.start - at);
        const QString word = typed.mid(w.start, w.length);
        out += corrections.value(foldText(word), word);
        at = w.start + w.length;
    }
    out += QStringView(typed).mid(at);
    return out;
}

} // namespace

IndexWriter::IndexWriter(Xapian::WritableDatabase db) : m_db(std::move(db))
{
    m_terms.set_stemmer(Xapian::Stem("russian"));
    m_terms.set_stemming_strategy(Xapian::TermGenerator::STEM_SOME);
    // Spelling data is kept only where the backend can keep it (not in memory).
    try {
        m_db.remove_spelling("-", 0); // throws where the backend keeps none
        m_terms.set_database(m_db);
        m_terms.set_flags(Xapian::TermGenerator::FLAG_SPELLING);
    } catch (const Xapian::UnimplementedError &) {
    }
}

void IndexWriter::add(const SearchDocument &doc, const DocumentText &text, bool fresh)
{
    Xapian::Document x;
    m_terms.set_document(x);
    const QString body = foldText(text.body);
    m_terms.index_text(utf8(body));
    if (!text.dating.isEmpty()) {
        // Apart from the text, so that no phrase runs on from the text into the date.
        m_terms.increase_termpos(100);
        const std::string dating = utf8(foldText(text.dating));
        m_terms.index_text(dating);
        m_terms.index_text_without_positions(dating, 1, DatingPrefix);
    }
    const std::string key = keyTerm(doc.key());
    x.add_boolean_term(key);
    x.set_data(doc.serialize().toStdString());
    QByteArray texts;
    {
        QDataStream s(&texts, QIODevice::WriteOnly);
        s << text.body << text.dating;
    }
    x.add_value(TextSlot, texts.toStdString());
    // A fresh index holds no document of the key yet: no lookup needed.
    if (fresh)
        m_db.add_document(x);
    else
        m_db.replace_document(key, x);
}

SearchResult runQuery(const Xapian::Database &db, const QString &text, int maxHits)
{
    SearchResult result;
    const ParsedQuery parsed = parseQuery(text);
    if (parsed.isEmpty())
        return result;
    result.matcher = QueryMatcher(parsed);

    std::vector<Xapian::Query> parts;
    QHash<QString, QString> corrections;
    for (int i = 0; i < parsed.words.size(); ++i) {
        const QString &w = parsed.words[i];
        const bool prefix = parsed.lastWordIsPrefix && i == parsed.words.size() - 1;
        parts.push_back(wordQuery(w, prefix));
        if (!indexKnows(db, w, prefix)) {
            const QString better = QString::fromStdString(db.get_spelling_suggestion(utf8(w)));
            if (!better.isEmpty() && better != w)
                corrections.insert(w, better);
        }
    }
    for (const QStringList &phrase : parsed.phrases) {
        std::vector<Xapian::Query> words;
        for (const QString &w : phrase)
            words.emplace_back(utf8(w));
        parts.emplace_back(Xapian::Query::OP_PHRASE, words.begin(), words.end(),
                           Xapian::termcount(words.size()));
    }
    if (!corrections.isEmpty())
        result.suggestion = correctedText(text, corrections);

    Xapian::Enquire enquire(db);
    enquire.set_query(Xapian::Query(Xapian::Query::OP_AND, parts.begin(), parts.end()));
    // Counted exactly: the index is small enough, and the count is shown.
    const Xapian::MSet matches = enquire.get_mset(0, Xapian::doccount(maxHits), db.get_doccount());
    result.total = int(matches.get_matches_estimated());
    for (auto it = matches.begin(); it != matches.end(); ++it) {
        const Xapian::Document x = it.get_document();
        SearchHit hit;
        const std::string data = x.get_data();
        hit.doc = SearchDocument::deserialize(QByteArray::fromStdString(data));
        const std::string texts = x.get_value(TextSlot);
        QDataStream s(QByteArray::fromStdString(texts));
        s >> hit.body >> hit.dating;
        hit.weight = it.get_weight();
        result.hits.append(std::move(hit));
    }
    return result;
}

} // namespace kraeved::search
