#pragma once

#include <QString>

namespace kraeved {

// What a screen reader says of the photograph on display and of the album's pictures, in words.

// The place of a photograph in its section: "фото 2 из 16"; empty for an empty section.
QString positionInWords(int number, int count);

// A photograph as its description names it: its title (the description's first paragraph) and
// its dating line, "Соборная площадь с колокольни, около 1860 года". A photograph without a
// description is "Фото без описания".
QString photoInWords(const QString &title, const QString &dating);

// What is said when a photograph comes on display: the photograph in words and its place,
// "Соборная площадь с колокольни, около 1860 года, фото 2 из 16".
QString photoAnnouncement(const QString &title, const QString &dating, int number, int count);

} // namespace kraeved
