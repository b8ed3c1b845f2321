#include "search/searchindex.h"

#include <QHash>

#include <cstdlib>

namespace kraeved::search {

namespace {

const std::string DatingPrefix = "XD";
// Stored beside the document's place: its texts, for snippets.
constexpr Xapian::valueno TextSlot = 0;
// The document itself (its kind, place and titles). A value, not the document's data: values
// are stored as they are, while the data is compressed document by document, which costs the
// build more than the small record saves.
constexpr Xapian::valueno DocumentSlot = 1;
// Words longer than this are not words (a run of letters in a damaged file); Xapian's own
// term generator leaves them out alike.
constexpr int MaxWordChars = 64;
// Phrases never run on from a description into its dating line.
constexpr Xapian::termpos DatingGap = 100;

std::string utf8(const QString &s)
{
    return s.toStdString();
}

// The texts of a document as stored: the body's UTF-8 length, a colon, the body, the dating.
std::string encodeTexts(const QString &body, const QString &dating)
{
    const QByteArray b = body.toUtf8();
    const QByteArray d = dating.toUtf8();
    std::string out = std::to_string(b.size());
    out += ':';
    out.append(b.constData(), size_t(b.size()));
    out.append(d.constData(), size_t(d.size()));
    return out;
}

void decodeTexts(const std::string &stored, QString &body, QString &dating)
{
    const size_t colon = stored.find(':');
    if (colon == std::string::npos)
        return;
    const size_t length = std::strtoull(stored.c_str(), nullptr, 10);
    const size_t from = colon + 1;
    if (length > stored.size() - from)
        return;
    body = QString::fromUtf8(stored.data() + from, qsizetype(length));
    dating =
        QString::fromUtf8(stored.data() + from + length, qsizetype(stored.size() - from - length));
}

// How many words a prefix may stand for: the most frequent ones first.
constexpr Xapian::termcount PrefixExpansion = 100;

Xapian::Query wordQuery(const QString &word, bool prefix)
{
    const Xapian::Query stemmed(stemmedTerm(word));
    // One letter typed is too little to stand for words.
    if (!prefix || word.size() < 2)
        return stemmed;
    // The typed beginning of a word is a beginning of its stem, or runs into its ending (then
    // the typed letters have that stem themselves).
    const Xapian::Query begun(Xapian::Query::OP_WILDCARD, "Z" + utf8(word), PrefixExpansion,
                              Xapian::Query::WILDCARD_LIMIT_MOST_FREQUENT);
    return Xapian::Query(Xapian::Query::OP_OR, stemmed, begun);
}

bool indexKnows(const Xapian::Database &db, const QString &word, bool prefix)
{
    if (db.term_exists(stemmedTerm(word)))
        return true;
    if (prefix) {
        const std::string begun = "Z" + utf8(word);
        return db.allterms_begin(begun) != db.allterms_end(begun);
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

std::string storedDocument(const Xapian::Document &x)
{
    return x.get_value(DocumentSlot);
}

std::string keyTerm(const QString &key)
{
    return "Q" + key.toStdString();
}

std::string stemmedTerm(const QString &foldedWord)
{
    return "Z" + utf8(stemWord(foldedWord));
}

IndexWriter::IndexWriter(Xapian::WritableDatabase db) : m_db(std::move(db))
{
    // Spelling data is kept only where the backend can keep it (not in memory).
    try {
        m_db.remove_spelling("-", 0); // throws where the backend keeps none
        m_spelling = true;
    } catch (const Xapian::UnimplementedError &) {
    }
}

IndexWriter::Word &IndexWriter::word(QStringView folded)
{
    const auto it = m_words.find(folded);
    if (it != m_words.end())
        return *it;
    m_wordStore.emplace_back(folded.toString());
    const QString &stored = m_wordStore.back();
    return *m_words.insert(QStringView(stored), Word{stemmedTerm(stored)});
}

void IndexWriter::addWords(Xapian::Document &x, const QString &folded, Xapian::termpos &pos,
                           const std::string &fieldPrefix)
{
    const QStringView text(folded);
    for (const WordSpan &w : wordsOf(text)) {
        if (w.length > MaxWordChars)
            continue;
        Word &entry = word(text.mid(w.start, w.length));
        x.add_posting(entry.term, ++pos);
        if (!fieldPrefix.empty())
            x.add_term(fieldPrefix + entry.term.substr(1));
        if (m_spelling && w.length >= 2)
            ++entry.unwritten;
    }
}

void IndexWriter::add(const SearchDocument &doc, const DocumentText &text, bool fresh)
{
    Xapian::Document x;
    Xapian::termpos pos = 0;
    addWords(x, foldText(text.body), pos, std::string());
    if (!text.dating.isEmpty()) {
        pos += DatingGap;
        addWords(x, foldText(text.dating), pos, DatingPrefix);
    }
    const std::string key = keyTerm(doc.key());
    x.add_boolean_term(key);
    x.add_value(DocumentSlot, doc.serialize().toStdString());
    x.add_value(TextSlot, encodeTexts(text.body, text.dating));
    // A fresh index holds no document of the key yet: no lookup needed.
    if (fresh) {
        m_db.add_document(x);
        return;
    }
    m_db.replace_document(key, x);
    writeSpelling();
}

void IndexWriter::writeSpelling()
{
    for (auto it = m_words.begin(); it != m_words.end(); ++it) {
        if (it->unwritten == 0)
            continue;
        m_db.add_spelling(it.key().toUtf8().toStdString(), it->unwritten);
        it->unwritten = 0;
    }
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
            words.emplace_back(stemmedTerm(w));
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
        hit.doc = SearchDocument::deserialize(QByteArray::fromStdString(storedDocument(x)));
        decodeTexts(x.get_value(TextSlot), hit.body, hit.dating);
        hit.weight = it.get_weight();
        result.hits.append(std::move(hit));
    }
    return result;
}

} // namespace kraeved::search
