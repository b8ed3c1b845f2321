#pragma once

#include "tools/mkdisc/discbuilder.h"

#include <QString>

namespace kraeved::test {

// A small disc whose texts show the search's rules: word forms of "улица" across photographs,
// an article and an About entry, "дом" beside "домна", "ё", a phrase, a number.
// Photographs (theme, section, number):
//   0/0/192005 S  "Соборная площадь" (the minimal disc's), dated "1905 год"
//   0/1/192100 S  "Дом купца на углу улицы" + date "1898 г."
//   1/1/193010 S  "Домна завода стоит у самой улицы."        (no "дом")
//   1/1/193010 N  "Та же улица сегодня; ёлки у старый дом."
//   1/0/193000 P  "План-схема: старый дом и новая улица."
inline void searchDisc(DiscBuilder &b)
{
    b.minimalDisc();
    b.themes({QStringLiteral("Улицы и площади"), QStringLiteral("Заводская слобода")});
    b.sections(0, {QStringLiteral("Соборная площадь"), QStringLiteral("Торговые ряды")});
    b.sections(1, {QStringLiteral("Заречье"), QStringLiteral("Завод")});
    b.photo(0, 1, 192100, "S",
            {.description = QStringLiteral("Дом купца Серебрякова на углу улицы."),
             .date = QStringLiteral("1898 г.")});
    b.photo(1, 1, 193010, "SN",
            {.description = QStringLiteral("Домна завода стоит у самой улицы."),
             .date = QStringLiteral("1910 г.")});
    b.description(1, 1, 193010, 'N', {QStringLiteral("Та же улица сегодня; ёлки у старый дом.")},
                  QStringLiteral("2005 г."));
    b.photo(
        1, 0, 193000, "SP",
        {.description = QStringLiteral("Окраина за рекой."), .date = QStringLiteral("1925 г.")});
    b.description(1, 0, 193000, 'P', {QStringLiteral("План-схема: старый дом и новая улица.")},
                  QStringLiteral("1925 г."));
    b.books({QStringLiteral("История города"), QStringLiteral("Люди")});
    b.articles(0, {QStringLiteral("Основание города"), QStringLiteral("Улицы")});
    b.article(0, 1,
              {QStringLiteral("<h>Улицы"), QStringLiteral("Первая строка статьи."),
               QStringLiteral("Каменные дома строили на Соборной площади."),
               QStringLiteral("Ёлочный базар стоял перед улицей Дворянской до 1917 года.")});
    b.articles(1, {QStringLiteral("Купцы")});
    b.article(1, 0, {QStringLiteral("<h>Купцы"), QStringLiteral("Елка у дома купца.")});
    b.aboutList({QStringLiteral("О диске"), QStringLiteral("Авторы")});
    b.about(1, {.text = {QStringLiteral("Снимки улиц города собраны авторами.")}});
    b.infoBase();
}

} // namespace kraeved::test
