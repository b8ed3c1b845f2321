#pragma once

// The product's own names, as the widget-free code prints them (the table of contents, the
// source line of an exported text) and the windows show them. Settings of the build.

namespace kraeved::producttexts {

// Application title (task bar) and product title in the main window's caption.
inline constexpr const char *ApplicationTitle = "Энциклопедия Верхнелуговска.";
inline constexpr const char *ProductName = "Энциклопедия Верхнелуговска";

// The product's web site.
inline constexpr const char *WebSite = "http://www.example.org/kraeved";

// The source line added to a text saved, copied whole or printed from the album or the library.
inline constexpr const char *AttributionLine =
    "Источник: компакт-диск \"Энциклопедия Верхнелуговска\", http://www.example.org/kraeved";

} // namespace kraeved::producttexts
