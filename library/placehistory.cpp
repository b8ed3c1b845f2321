/*
 * Makes values for the places a reader can stand on and keeps the visited ones in a bounded list
 * with a current index. sameAs decides whether an arrival is a new entry or only refreshes the
 * current one. The index is -1 while the list is empty and otherwise names an existing entry;
 * start, visit and go keep it so.
 */
#include "library/placehistory.h"

namespace kraeved {

// Fields of other kinds keep their defaults in each of these makers, and the comparisons do not
// look at them.
ReaderPlace ReaderPlace::contents(int theme, int section)
{
    ReaderPlace p;
    p.kind = Kind::Contents;
    p.theme = theme;
    p.section = section;
    return p;
}

ReaderPlace ReaderPlace::photograph(int theme, int section, int photo, PhotoKind variant)
{
    ReaderPlace p;
    p.kind = Kind::Photo;
    p.theme = theme;
    p.section = section;
    p.photo = photo;
    p.variant = variant;
    return p;
}

ReaderPlace ReaderPlace::libraryArticle(int book, int article, int position)
{
    ReaderPlace p;
    p.kind = Kind::Article;
    p.book = book;
    p.article = article;
    p.position = position;
    return p;
}

ReaderPlace ReaderPlace::aboutEntry(int entry)
{
    ReaderPlace p;
    p.kind = Kind::About;
    p.entry = entry;
    return p;
}

ReaderPlace ReaderPlace::cinemaFilm(int film)
{
    ReaderPlace p;
    p.kind = Kind::Film;
    p.film = film;
    return p;
}

bool ReaderPlace::sameAs(const ReaderPlace &other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::Contents:
        return theme == other.theme && section == other.section;
    case Kind::Photo:
        return theme == other.theme && section == other.section && photo == other.photo;
    case Kind::Article:
        return book == other.book && article == other.article;
    case Kind::About:
        return entry == other.entry;
    case Kind::Film:
        return film == other.film;
    }
    return false;
}

bool ReaderPlace::operator==(const ReaderPlace &other) const
{
    if (!sameAs(other))
        return false;
    // sameAs has already compared the kinds and the identifying fields; only what it leaves out is
    // compared here.
    switch (kind) {
    case Kind::Photo:
        return variant == other.variant;
    case Kind::Article:
        return position == other.position;
    default:
        return true;
    }
}

// A limit of 0 or less becomes 1, so the place just visited survives the trimming in visit.
PlaceHistory::PlaceHistory(int limit) : m_limit(qMax(1, limit))
{
}

void PlaceHistory::start(const ReaderPlace &place)
{
    m_entries = {place};
    m_current = 0;
}

bool PlaceHistory::visit(const ReaderPlace &place)
{
    if (m_current >= 0 && m_entries[m_current].sameAs(place)) {
        // Entries ahead are kept here, so a reload of the current place does not cost the reader
        // the way forward.
        m_entries[m_current] = place;
        return false;
    }
    // A new road: what lay ahead is gone, as in a browser.
    m_entries.resize(m_current + 1);
    m_entries.append(place);
    if (count() > m_limit)
        m_entries.remove(0, count() - m_limit);
    // Taken from the count because trimming shifts the indexes. From A, B, C with B current,
    // visiting D gives A, B, D and index 2. At a limit of 200 the 201st entry removes the oldest
    // and the index stays 199.
    m_current = count() - 1;
    return true;
}

void PlaceHistory::update(const ReaderPlace &place)
{
    // A report about another place is dropped, so it cannot overwrite the current entry.
    if (m_current >= 0 && m_entries[m_current].sameAs(place))
        m_entries[m_current] = place;
}

std::optional<ReaderPlace> PlaceHistory::current() const
{
    if (m_current < 0)
        return std::nullopt;
    return m_entries[m_current];
}

std::optional<ReaderPlace> PlaceHistory::peek(int step) const
{
    const int target = m_current + step;
    // The current index is tested too: on an empty history a step of +1 gives target 0, and no
    // entry is there.
    if (m_current < 0 || step == 0 || target < 0 || target >= count())
        return std::nullopt;
    return m_entries[target];
}

std::optional<ReaderPlace> PlaceHistory::go(int step)
{
    // peek holds the range check, so a refused step leaves the index where it was.
    const std::optional<ReaderPlace> place = peek(step);
    if (place)
        m_current += step;
    return place;
}

} // namespace kraeved
