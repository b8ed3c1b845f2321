#pragma once

#include "platform/producttexts.h"

// Fixed texts of the windows: titles, credits and the build's contact settings. The addresses
// and names are settings of the build; everything that shows them reads them from here.

namespace kraeved::uitexts {

// The product's names, web site and source line (widget-free code reads them there too).
using producttexts::ApplicationTitle;
using producttexts::AttributionLine;
using producttexts::ProductName;
using producttexts::WebSite;

inline constexpr const char *RightsLine = " © 2006 Все права защищены.";

// Build settings: author's e-mail, names shown in the credits.
inline constexpr const char *AuthorEmail = "author@example.org";
inline constexpr const char *AuthorName = "А. Н. Краевед";
inline constexpr const char *MakerName = "Quillmark Ltd.";

// Credits panel of the settings page, English (design) and Russian states.
inline constexpr const char *CreditsHeadingEn = "Created by";
inline constexpr const char *CreditsHeadingRu = "Автор";
inline constexpr const char *CreditsRightsEn = "All rights reserved 2004-2006";
inline constexpr const char *CreditsRightsRu = "Все права защищены 2004-2006";

// The three points of the usage notice.
inline constexpr const char *UsageNoticePoint1 =
    "Материалы диска предназначены для личного ознакомления; их копирование\n"
    "    и распространение без согласия авторов не допускается.";
inline constexpr const char *UsageNoticePoint2 =
    "При использовании текстов и фотографий в своих работах ссылайтесь на\n"
    "    \"Энциклопедию Верхнелуговска\".";
inline constexpr const char *UsageNoticePoint3 =
    "Замечания и дополнения об истории города авторы примут с благодарностью.";

// The program's release date shown on the settings page.
inline constexpr const char *ReleaseDate = "11.01.2006";

// Hints that are switched on and off at run time (empty while switched off).
inline constexpr const char *AlbumPlaceholderHint = "Возможен только \"Увеличенный просмотр\"";
inline constexpr const char *ViewerPlaceholderHint = "Возможен просмотр только в реальном масштабе";

// Caption of the cinema's display while no picture covers it.
inline constexpr const char *VideoCodecCaption =
    "Для просмотра необходим видеокодек DivX5_02.exe (находится на диске в папке \"_SETUP\")";

} // namespace kraeved::uitexts
