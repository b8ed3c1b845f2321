#pragma once

#include "catalogue/photoname.h"

#include <QList>

#include <optional>

namespace kraeved {

// A place the reader can stand on, as a value: which page shows it and what that page stands
// on. Only the fields of its kind are meaningful.
struct ReaderPlace {
    enum class Kind {
        Contents, // a section on the contents page: theme, section
        Photo,    // a photograph in the album: theme, section, photo (the slot), variant
        Article,  // a library article: book, article, position (the text's scroll position)
        About,    // an About entry: entry
        Film,     // a film in the cinema: film
    };
    Kind kind = Kind::Contents;
    int theme = -1;
    int section = -1;
    int photo = -1;
    PhotoKind variant = PhotoKind::Old;
    int book = -1;
    int article = -1;
    int position = 0;
    int entry = -1;
    int film = -1;

    static ReaderPlace contents(int theme, int section);
    static ReaderPlace photograph(int theme, int section, int photo, PhotoKind variant);
    static ReaderPlace libraryArticle(int book, int article, int position = 0);
    static ReaderPlace aboutEntry(int entry);
    static ReaderPlace cinemaFilm(int film);

    // The same place: the same page on the same thing. The variant of a photograph and the
    // position read to in an article are how the reader left the place, not another place.
    bool sameAs(const ReaderPlace &other) const;
    // Every field of the kind equal, the variant and the position too.
    bool operator==(const ReaderPlace &other) const;
};

// The reader's way back and forth through the places visited, as a browser keeps it: a list
// with a current entry; a new place drops the entries after the current one and becomes the
// current one; Back and Forward move the current entry. Bounded: the oldest entries go first.
// Widget-free; one writer (the history commands of the main window).
class PlaceHistory {
public:
    static constexpr int DefaultLimit = 200;
    explicit PlaceHistory(int limit = DefaultLimit);

    // Forgets everything and stands on `place`: the place the program started on.
    void start(const ReaderPlace &place);
    // The reader arrived at `place`. The same place as the current entry only updates it (the
    // variant, the position); another one drops the entries ahead and is appended. True when
    // an entry was added.
    bool visit(const ReaderPlace &place);
    // Updates the current entry with how the reader stands on it now (same place only).
    void update(const ReaderPlace &place);

    bool isEmpty() const { return m_entries.isEmpty(); }
    int count() const { return int(m_entries.size()); }
    int currentIndex() const { return m_current; }
    const QList<ReaderPlace> &entries() const { return m_entries; }
    std::optional<ReaderPlace> current() const;

    bool canGoBack() const { return m_current > 0; }
    bool canGoForward() const { return m_current >= 0 && m_current < count() - 1; }
    // The place Back (−1) or Forward (+1) would lead to, without moving.
    std::optional<ReaderPlace> peek(int step) const;
    // Moves the current entry by `step` (−1 Back, +1 Forward); the place now current, or nothing
    // when there is no such step.
    std::optional<ReaderPlace> go(int step);

private:
    int m_limit;
    QList<ReaderPlace> m_entries;
    int m_current = -1;
};

} // namespace kraeved
