#pragma once

#include <QTabWidget>

namespace kraeved {

// The six pages of pages, in tab order.
enum class Page {
    Contents, // "Оглавление фотоальбома"
    Album,    // "Фотоальбом: …"
    Library,  // "Библиотека"
    Cinema,   // "Кинозал"
    About,    // "О программе"
    Settings, // "Настройка и статистика"
};

inline constexpr int PageCount = 6;

// The tab position of a page.
constexpr int pageIndex(Page page)
{
    return int(page);
}

// True when `page` is the page in front.
inline bool isPageInFront(const QTabWidget &pages, Page page)
{
    return pages.currentIndex() == pageIndex(page);
}

// Brings `page` to the front (as the program's own change, not asked of the page guard).
inline void showPage(QTabWidget &pages, Page page)
{
    pages.setCurrentIndex(pageIndex(page));
}

} // namespace kraeved
