/*
 * Writes a complete demonstration disc into a folder: a photo album, a library of articles, about
 * pages, songs and films, all invented here and handed to DiscBuilder. The content lives in
 * constant tables and sentence banks, and the write functions walk the tables so that an entry's
 * position becomes its theme, section, book, article or film index. Nothing is random: texts and
 * file dates are computed from place numbers, article numbers and running counters, so a second
 * run yields the same ones. writeDemoDisc() drives it all, and its order matters, because
 * requirements are checked first, and the information base and the lower-casing of names come
 * last.
 */
#include "tools/mkdisc/demodisc.h"

#include "platform/files/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kraeved::mkdisc {

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// Sentences the descriptions and articles are made of; picked by the photo or article number,
// so every text differs a little and stays the same from run to run.
const char *const kOldSentences[] = {
    "Снимок сделан фотографом городского ателье в %2 году.",
    "На фотографии хорошо видны деревянные тротуары и фонарные столбы того времени.",
    "В те годы здесь держали лавки местные купцы и мещане.",
    "Здание построено на средства городского общества и не раз перестраивалось.",
    "Слева виден угол соседнего дома, сгоревшего в большом пожаре 1911 года.",
    "По воскресеньям здесь собирался народ из окрестных сёл.",
    "Одно из самых узнаваемых мест Верхнелуговска.",
    "Мостовая вымощена булыжником, который возили с берегов Луговки.",
    "Вдоль улицы тянулись лавки, трактиры и постоялые дворы.",
    "Этой улицей в 1905 году шла праздничная процессия к Соборной площади.",
    "На углу улицы ещё стоит чугунная тумба для объявлений.",
};

// Used in pairs two apart for 'N' pictures, so the bank needs at least three entries for the two
// sentences to differ. Adding or removing an entry changes the length the index is wrapped by, and
// so shifts the sentences picked for existing places.
const char *const kNewSentences[] = {
    "Современный вид того же места, снятый с той же точки.",
    "Здание сохранилось, хотя его фасад изменили при ремонте.",
    "Сегодня здесь проходит оживлённая улица с автобусным движением.",
    "Деревья, посаженные в 1950-х годах, почти закрывают старый фасад.",
    "Жители Верхнелуговска по-прежнему назначают здесь встречи.",
    "Улица сохранила прежнюю ширину, но булыжник сменил асфальт.",
    "Ёлки у входа посадили школьники к юбилею города.",
};

// Used in neighbouring pairs for 'P' pictures. The index wraps, so after the last sentence comes
// the first.
const char *const kPlanSentences[] = {
    "План-схема составлена по материалам городской управы.",
    "Красным цветом отмечено здание, изображённое на фотографии.",
    "Масштаб плана указан в саженях, как было принято в то время.",
    "Улицы показаны с их прежними названиями.",
    "Пунктиром отмечена граница улицы до пожара 1911 года.",
};

const char *const kSources[] = {
    "Из фондов Верхнелуговского краеведческого музея.",
    "Фотография передана в музей потомками владельцев дома.",
    "Из частного собрания открыток.",
};

// Feeds both the RTF articles and the plain text one. An RTF paragraph takes up to five
// consecutive entries, so with fewer than five a paragraph would repeat itself.
const char *const kArticleSentences[] = {
    "Верхнелуговск стоит на высоком левом берегу Луговки, при впадении в неё ручья Студенца.",
    "Первое упоминание о селе на этом месте относится к концу XVII века.",
    "Торговое село быстро росло благодаря ярмаркам, куда съезжались купцы из соседних уездов.",
    "В 1781 году село получило статус уездного города и свой герб: серебряный луг в зелёном поле.",
    "Регулярный план города, утверждённый в те же годы, определил сетку улиц на столетие вперёд.",
    "Каменные дома строили прежде всего на Соборной площади и на Дворянской улице.",
    "Большой пожар 1911 года уничтожил почти половину деревянной застройки.",
    "После пожара городская дума запретила строить деревянные дома в центре.",
    "Гимназия, открытая в 1870 году, стала первым средним учебным заведением уезда.",
    "Городская библиотека выросла из книжного собрания купца Серебрякова.",
    "Через Луговку долгое время ходил паром, а первый мост построили лишь в начале XX века.",
    "Железная дорога прошла в двенадцати верстах от города, что надолго замедлило его рост.",
    "Краеведы и сегодня находят в архивах новые сведения о старых домах и их владельцах.",
    "Многие улицы несколько раз меняли названия, и старожилы до сих пор зовут их по-старому.",
    "Ярмарка на Покров собирала до десяти тысяч человек.",
    "Купеческие особняки на набережной восстановлены в последние годы.",
    "Воспоминания жителей, собранные в этой книге, записаны в 1990-х годах.",
    "В фондах музея хранится более двух тысяч фотографий города.",
    "В 1905 году Соборная улица первой в городе получила керосиновые фонари.",
    "Улицей Дворянской горожане называли её ещё долго после переименования.",
    "Вдоль улицы стояли ёлки, и зимой здесь устраивали гулянья.",
};

// One heading for every six paragraphs, wrapping after the last. The 40-paragraph article (number
// 20) has seven headings at indices 20 to 26; both 20 and 26 give 2 modulo 6, so its first and
// seventh differ only in the number in front.
const char *const kHeadings[] = {
    "Начало", "Годы роста", "Люди и дома", "Перемены", "Память", "Наши дни",
};

// Returns a bank entry for an index of any size by wrapping it around the bank. count must not be
// zero.
QString pick(const char *const *bank, int count, int index)
{
    // The remainder of a negative number is not positive in C++, so count is added and the
    // remainder taken again: for index -1 and count 11 the steps give -1, 10 and 10, the last
    // entry.
    return u8(bank[((index % count) + count) % count]);
}

// Takes the bank by reference to array so that the compiler supplies its length; a plain pointer
// would lose it, and a hand-written count could go stale when a sentence is added.
template <int N> QString pickFrom(const char *const (&bank)[N], int index)
{
    return pick(bank, N, index);
}

// Builds the marked-up lines of an article: a title line, a blank line, the paragraphs with a
// numbered heading before every sixth, then a blank line and a closing note. The number only
// shifts which headings and sentences are picked and how long the paragraphs are. With zero
// paragraphs the title and the closing note remain.
QStringList articleText(const QString &title, int number, int paragraphs)
{
    QStringList out;
    out.append(QStringLiteral("<h>") + title);
    out.append(QString());
    for (int p = 0; p < paragraphs; ++p) {
        // True for p = 0, 6, 12 and so on, so a heading comes before the first paragraph too. For
        // article number 10 the first heading is entry 10 % 6 = 4, printed with the number 1
        // because the printed number counts from the article's start.
        if (p % 6 == 0)
            out.append(QStringLiteral("<b>%1. %2</b>")
                           .arg(p / 6 + 1)
                           .arg(pickFrom(kHeadings, p / 6 + number)));
        QString paragraph;
        // Three to five sentences, changing from one paragraph to the next: for number 10,
        // paragraphs 0, 1 and 2 get 4, 5 and 3.
        const int sentences = 3 + (p + number) % 3;
        for (int s = 0; s < sentences; ++s) {
            // Each paragraph starts three sentences further on than the one before, so a paragraph
            // of four or five overlaps the next by one or two. Article 10 begins at 70, which
            // wraps to entry 7 of 21.
            QString sentence = pickFrom(kArticleSentences, number * 7 + p * 3 + s);
            // Italics go to the second sentence of paragraphs 1, 5, 9 and so on, bold to the first
            // sentence of paragraphs 2, 7, 12 and so on. The two tests need different values of s,
            // so the tags never nest, though a paragraph such as 17 has both.
            if (s == 1 && p % 4 == 1)
                sentence = QStringLiteral("<i>") + sentence + QStringLiteral("</i>");
            if (s == 0 && p % 5 == 2)
                sentence = QStringLiteral("<b>") + sentence + QStringLiteral("</b>");
            // The space is added before each sentence but the first, so a paragraph neither starts
            // nor ends with one.
            if (!paragraph.isEmpty())
                paragraph += QLatin1Char(' ');
            paragraph += sentence;
        }
        out.append(paragraph);
    }
    out.append(QString());
    out.append(QStringLiteral("<i>Текст подготовлен для диска «Энциклопедия Верхнелуговска».</i>"));
    return out;
}

// The result is in the time zone of the machine that runs the program. An out-of-range part, such
// as second 60, makes the QTime invalid instead of carrying over into the next minute.
QDateTime localTime(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// Walks themes, sections, places and picture kinds in that nesting. Title lists go to the builder
// before the contents they name, and a section's index is written after its places because the
// loop over them collects the numbers it needs.
void writeAlbum(DiscBuilder &b)
{
    const QList<DemoTheme> &album = demoAlbum();
    QStringList themeTitles;
    for (const DemoTheme &theme : album)
        themeTitles.append(u8(theme.title));
    b.themes(themeTitles);

    // Counts places across the whole album and is not reset per theme or section, so each place
    // has its own day. It moves on once per place, not per picture, so the old, new and plan
    // pictures of one place share a date.
    int placeCounter = 0;
    for (int t = 0; t < album.size(); ++t) {
        const DemoTheme &theme = album[t];
        QStringList sectionTitles;
        for (const DemoSection &section : theme.sections)
            sectionTitles.append(u8(section.title));
        b.sections(t, sectionTitles);

        for (int s = 0; s < theme.sections.size(); ++s) {
            const DemoSection &section = theme.sections[s];
            // Filled from the places alone. The stray files written further down are therefore
            // absent from the section index.
            QList<int> numbers;
            for (const DemoPlace &place : section.places) {
                numbers.append(place.number);
                // Each letter of kinds stands for one picture to write, and the terminating NUL
                // ends the loop. An empty string writes no picture, but the place's number is
                // still listed and its day still used up.
                for (const char *k = place.kinds; *k; ++k) {
                    const char kind = *k;
                    DiscBuilder::Photo photo;
                    photo.size = {place.width, place.height};
                    photo.place = u8(place.name);
                    // The year of the place goes to every kind, also to 'N'. The date that belongs
                    // to a description is worked out separately by demoDate().
                    photo.year = QStringLiteral("%1 год").arg(place.year);
                    // The table has one size for the old photograph and one for the new; the other
                    // kinds get 0.
                    photo.fileBytes = kind == 'S'   ? place.oldBytes
                                      : kind == 'N' ? place.newBytes
                                                    : 0;
                    // The flags belong to the place, but not every flag applies to each of its
                    // pictures: progressive reaches 'S' and 'N', grayscale only 'S', and the
                    // trailing NUL every kind written.
                    photo.progressive = (place.flags & Progressive) && (kind == 'S' || kind == 'N');
                    photo.grayscale = (place.flags & Grayscale) && kind == 'S';
                    photo.trailingNul = place.flags & TrailingNul;
                    // The size is the largest that fits in 120 by 80 with the picture's
                    // proportions kept. A 600 by 400 place gives exactly 120 by 80; a portrait one
                    // is limited by its height.
                    if (kind == 'I' && (place.flags & LargeThumb))
                        photo.thumbSize =
                            QSize(place.width, place.height).scaled(120, 80, Qt::KeepAspectRatio);
                    // The described letters count only for kinds that are also in the kinds
                    // string, because the loop runs over the latter. With "SN" and "S" the new
                    // picture is written without a description. 'I' gets none even if it is
                    // listed.
                    if (kind != 'I' && QByteArray(place.described).contains(kind)) {
                        photo.description = demoDescription(place, kind).join(QLatin1Char('\n'));
                        photo.date = demoDate(place, kind);
                    }
                    // The string view points at the local variable kind and has no terminating
                    // NUL, so it is good only while this loop pass lasts.
                    b.photo(t, s, place.number, std::string_view(&kind, 1), photo);

                    // File dates: one photograph a day through 2005, descriptions written in
                    // December. The very first photograph is dated exactly at midnight, when
                    // the time is left out of the date text.
                    const QString name = DiscBuilder::photoName(t, s, place.number, kind);
                    // Day and time both move on: place 1 gets 2 June 10:16:07, and the last of the
                    // 63 places, counter 62, gets 2 August 10:53:44. Every picture of the first
                    // place has the midnight date.
                    const QDateTime photoTime = placeCounter == 0
                                                    ? localTime(2005, 6, 1, 0, 0, 0)
                                                    : localTime(2005, 6, 1, 10, 15, 30)
                                                          .addDays(placeCounter)
                                                          .addSecs(placeCounter * 37);
                    b.setFileTime(name, photoTime);
                    // Only a picture with a description gets a dated RTF file. An hour is added
                    // per place, so counter 62 falls on 3 December at 23:00.
                    if (!photo.description.isEmpty()) {
                        QString rtf = name;
                        // Swaps the last three characters, which relies on photoName() returning a
                        // name with a three-letter extension.
                        rtf.replace(rtf.size() - 3, 3, QStringLiteral("RTF"));
                        b.setFileTime(rtf,
                                      localTime(2005, 12, 1, 9, 0, 0).addSecs(placeCounter * 3600));
                    }
                }
                ++placeCounter;
            }
            // Strays are written with jpeg() directly, so they get no description and no date
            // here. In the fair section they are 191999 and 205101, one below and one above the
            // smallest and largest numbers of its places.
            for (int stray : section.strays) {
                const QString name = DiscBuilder::photoName(t, s, stray, 'S');
                b.jpeg(name, {.size = {600, 400},
                              .title = QStringLiteral("Номер %1 вне диапазона").arg(stray),
                              .caption = QStringLiteral("Этот файл не должен попасть в раздел"),
                              .kind = 'S',
                              .seed = stray});
            }
            // The seconds are 20 plus the section number, so the time stays valid only up to
            // section 39 of a theme.
            if (section.index) {
                b.sectionIndex(t, s, numbers);
                const QString index =
                    DiscBuilder::sectionFolder(t, s) + QStringLiteral("RAZDEL.IND");
                // The first section's index is dated at midnight; the others in the afternoon.
                b.setFileTime(index, t == 0 && s == 0 ? localTime(2006, 1, 11, 0, 0, 0)
                                                      : localTime(2006, 1, 10, 14, 35, 20 + s));
            }
            if (section.picture)
                b.sectionPicture(t, s, {.title = u8(section.title), .caption = u8(theme.title)});
        }
    }
}

// Writes the book list, then for each book its article list and its articles. The indices i and j
// form the file path, so reordering the table moves texts to other files.
void writeLibrary(DiscBuilder &b)
{
    const QList<DemoBook> &library = demoLibrary();
    QStringList bookTitles;
    for (const DemoBook &book : library)
        bookTitles.append(u8(book.title));
    b.books(bookTitles, demoBookIconLine());
    for (int i = 0; i < library.size(); ++i) {
        const DemoBook &book = library[i];
        QStringList titles;
        for (const DemoArticle &article : book.articles)
            titles.append(u8(article.title));
        // Titles are taken from every article, whatever its kind, so a missing article is still
        // listed and the ones after it keep their numbers.
        b.articles(i, titles, u8(book.iconLine));
        for (int j = 0; j < book.articles.size(); ++j) {
            const DemoArticle &article = book.articles[j];
            const QString path = QStringLiteral("TEXT\\%1\\%2.RTF")
                                     .arg(DiscBuilder::twoDigits(i), DiscBuilder::twoDigits(j));
            switch (article.kind) {
            case DemoArticleKind::Missing:
                // Leaving the file unwritten would not be enough: when the folder already holds a
                // disc, the text from that run would still be there.
                b.remove(path);
                break;
            case DemoArticleKind::PlainText: {
                // Not RTF: the reader shows it as plain Windows-1251 text.
                QStringList lines{u8(article.title), QString()};
                // A step of 5 through 21 sentences does not repeat until all have been used, so
                // the twelve lines of this text are all different.
                for (int p = 0; p < article.paragraphs; ++p)
                    lines.append(pickFrom(kArticleSentences, p * 5 + j));
                b.textFile(path, lines);
                break;
            }
            case DemoArticleKind::Rtf:
                // The number i * 10 + j is unique as long as no book has more than ten articles;
                // article 1 of book 2 becomes 21.
                b.article(i, j, articleText(u8(article.title), i * 10 + j, article.paragraphs));
                break;
            }
        }
    }
}

// The page numbers passed to about() follow the order of demoAboutTitles(). Each page also repeats
// its title as its first line, so a change to a title or to the order has to be made in both
// places.
void writeAbout(DiscBuilder &b)
{
    const QStringList titles = demoAboutTitles();
    b.aboutList(titles);
    b.about(
        0,
        {.text = {QStringLiteral("<h>Энциклопедия Верхнелуговска"), QString(),
                  QStringLiteral(
                      "Мультимедийный справочник о нашем городе: <b>фотоальбом</b> старых и новых "
                      "фотографий, <b>библиотека</b> книг и статей, <b>кинозал</b> и старый "
                      "граммофон."),
                  QStringLiteral(
                      "Фотографии упорядочены по темам и разделам, внутри раздела — по годам."),
                  QStringLiteral(
                      "<i>Демонстрационный диск, созданный программой kraeved-mkdisc.</i>")},
         .side = {QStringLiteral("<b>Диск 1</b>"), QStringLiteral("Фотоальбом, библиотека, музыка"),
                  QStringLiteral("<b>Диск 2</b>"), QStringLiteral("Видеофрагменты")},
         .picture = true});
    b.about(1, {.text = {QStringLiteral("<h>Авторы и составители"), QString(),
                         QStringLiteral("Составитель фотоальбома — <b>И. П. Лавров</b>."),
                         QStringLiteral("Тексты библиотеки — сотрудники краеведческого музея."),
                         QStringLiteral("Программа — <i>группа разработчиков диска</i>.")},
                .side = {QStringLiteral("Все материалы публикуются с разрешения владельцев.")},
                .picture = false});
    b.about(
        2, {.text = {QStringLiteral("<h>Благодарности"), QString(),
                     QStringLiteral("Мы благодарим жителей Верхнелуговска, передавших в музей свои "
                                    "семейные фотографии."),
                     QStringLiteral("Особая благодарность городской библиотеке имени Пушкина.")},
            .side = {},
            .picture = true,
            .pictureSize = {640, 480}});
    // Only the text is given; the side column and the picture are left at the defaults of the page
    // type.
    b.about(3, {.text = {QStringLiteral("<h>Системные требования"), QString(),
                         QStringLiteral("Экран не менее 800x600 точек."),
                         QStringLiteral(
                             "Для фильмов нужен видеокодек DivX, для музыки — поддержка MP3.")}});
}

} // namespace

// The table is built on the first call and lives until the program ends, so the reference and the
// string pointers in it stay valid. Positions become theme and section numbers in file names, so
// inserting an entry renumbers what follows. Place numbers must be unique within a section, since
// the file name is made from theme, section, number and kind. They also choose the description's
// sentences and the wording of its date, so changing one changes the text. Zeros before a flag
// only fill the two byte sizes.
const QList<DemoTheme> &demoAlbum()
{
    static const QList<DemoTheme> album = {
        {"Улицы и площади",
         {
             {"Соборная площадь",
              true,
              true,
              {
                  {192005, "SNI", "SN", 600, 400, "Соборная площадь с колокольни", 1860},
                  {193000, "SPI", "SP", 800, 600, "Гостиный двор", 1871},
                  {193420, "SNPI", "SNP", 600, 400, "Дом купца Серебрякова", 1876},
                  {193800, "SI", "S", 400, 600, "Городская дума", 1880},
                  {194150, "SN", "S", 480, 640, "Пожарная каланча", 1884},
                  {194600, "SNI", "", 1024, 683, "Присутственные места", 1889},
                  {195010, "SNPI", "SNP", 600, 400, "Часовня Александра Невского", 1893, 0, 0,
                   Progressive},
                  {195400, "SNI", "SN", 1600, 1067, "Аптека Штольца", 1898, 450000, 520000},
                  {195777, "S", "S", 1600, 1200, "Торговый дом Калашниковых", 1902, 650000},
                  {196100, "SPI", "S", 800, 600, "Почтовая контора", 1905},
                  {196480, "SNI", "SN", 600, 400, "Фотоателье Лаврова", 1909},
                  {196900, "SNPI", "SNP", 800, 533, "Соборная площадь в праздник", 1912},
                  {197300, "SNI", "SN", 2000, 1333, "Фонтан на площади", 1916, 1300000, 1050000},
                  {197650, "SI", "", 600, 400, "Трактир «Золотой якорь»", 1920},
                  {198100, "SNI", "SN", 640, 480, "Кинотеатр «Заря»", 1925},
                  {198500, "SNPI", "SNP", 600, 400, "Соборная площадь зимой", 1930},
              },
              {}},
             {"Улица Дворянская",
              false,
              true,
              {
                  {192100, "SNI", "SN", 600, 400, "Дом дворянского собрания", 1861},
                  {192700, "SI", "S", 800, 600, "Усадьба Мещерских", 1867},
                  {193250, "SNPI", "SNP", 600, 400, "Аптека на Дворянской", 1874},
                  {193600, "SNI", "S", 400, 600, "Дом губернского секретаря", 1878},
                  {194000, "SI", "S", 600, 400, "Казённая палата", 1882, 0, 0, LargeThumb},
                  {194550, "SNI", "SN", 1024, 683, "Городской сад", 1889},
                  {194950, "S", "", 600, 400, "Церковно-приходская школа", 1893},
                  {195350, "SNI", "SN", 600, 400, "Дом врача Ордынского", 1897},
                  {195850, "SPI", "SP", 800, 600, "Пожарное депо", 1903},
                  {196300, "SNI", "S", 600, 400, "Клуб приказчиков", 1908, 0, 0, Progressive},
                  {196800, "SNPI", "SNP", 600, 400, "Телеграф", 1913},
                  {197200, "SI", "S", 480, 640, "Дом с атлантами", 1918},
                  {198300, "SNI", "SN", 600, 400, "Кинематограф «Модерн»", 1929},
                  {199200, "SNI", "SN", 800, 533, "Дворянская улица в сумерках", 1939},
              },
              {}},
             {"Набережная Луговки",
              true,
              false,
              {
                  {192300, "SNI", "SN", 600, 400, "Пристань", 1862},
                  {193150, "SI", "S", 800, 600, "Лодочная станция", 1873},
                  {194700, "SNPI", "SNP", 1200, 800, "Купальни", 1890},
                  {196250, "SI", "S", 601, 400, "Набережная у моста", 1907},
                  {197800, "SNI", "S", 400, 600, "Маяк на мысу", 1922},
              },
              {}},
             {"Купеческие особняки",
              false,
              false,
              {
                  {192450, "SNI", "SN", 800, 600, "Особняк Бурова", 1864, 0, 0, Grayscale},
                  {193300, "SN", "SN", 600, 400, "Дом Шапошникова", 1874, 0, 0, Progressive},
                  {194050, "SPI", "SP", 1024, 768, "Усадьба Ливенцовых", 1883},
                  {195200, "SNI", "S", 600, 900, "Дом с мезонином", 1896},
                  {196600, "SNPI", "SNP", 600, 400, "Особняк Кирсанова", 1910, 0, 0, TrailingNul},
                  {197950, "SI", "", 800, 600, "Доходный дом Зайцева", 1924},
                  {199000, "SNI", "S", 600, 400, "Дом учителя", 1936},
              },
              {}},
         }},
        {"Храмы и монастыри",
         {
             {"Успенский собор",
              true,
              true,
              {
                  {192200, "S", "S", 1000, 667, "Успенский собор, западный фасад", 1861, 300000},
                  {193500, "S", "S", 1000, 667, "Успенский собор, алтарная часть", 1877, 300001},
                  {194900, "SNI", "SN", 667, 1000, "Колокольня собора", 1892, 1000000, 1000001},
                  {196700, "SI", "S", 1500, 1000, "Соборная ограда", 1911, 1000001},
                  {198800, "SNPI", "SNP", 2400, 1600, "Собор после реставрации", 1933, 2500000,
                   1800000},
              },
              {}},
             {"Покровский монастырь",
              true,
              false,
              {
                  {195600, "SNPI", "SNP", 800, 600, "Покровский монастырь", 1900},
              },
              {}},
             {"Сельские храмы", false, false, {}, {}},
         }},
        {"Торговля и промыслы",
         {
             {"Торговые ряды",
              true,
              true,
              {
                  {192600, "SNI", "SN", 600, 400, "Мучной ряд", 1866},
                  {193700, "SPI", "SP", 600, 400, "Рыбный ряд", 1879},
                  {194400, "SNI", "S", 800, 600, "Скобяная лавка", 1887},
                  {195900, "SI", "S", 600, 400, "Чайная Бахрушина", 1903},
                  {197100, "SNPI", "SNP", 600, 400, "Торговые ряды после пожара", 1914},
                  {199500, "SNI", "SN", 600, 400, "Универмаг", 1942},
              },
              {}},
             {"Ярмарка",
              false,
              false,
              {
                  {192000, "SI", "S", 600, 400, "Ярмарочное поле", 1860},
                  {194500, "SNI", "SN", 600, 400, "Карусель", 1888},
                  {198000, "SPI", "SP", 600, 400, "Конная ярмарка", 1924},
                  {205100, "SNI", "SN", 600, 400, "Ярмарка наших дней", 2005},
              },
              {191999, 205101}},
         }},
        {"Учебные заведения",
         {
             {"Гимназии и училища",
              true,
              true,
              {
                  {192900, "SNPI", "SNP", 600, 400, "Мужская гимназия", 1870},
                  {194300, "SNI", "SN", 800, 600, "Реальное училище", 1886},
                  {196000, "SI", "S", 600, 400, "Женская гимназия", 1904},
              },
              {}},
             {"Городская библиотека",
              false,
              true,
              {
                  {195300, "SNI", "SN", 600, 400, "Библиотека имени Пушкина", 1897},
                  {199800, "SI", "S", 400, 600, "Читальный зал", 1946},
              },
              {}},
         }},
    };
    return album;
}

// Like the album, built once and returned by reference. The entry marked Missing keeps its place
// in the list so that the article after it stays at index 3. An icon line is passed on as it
// stands and may be empty or shorter than the list: the first book has five articles and a line of
// four characters.
const QList<DemoBook> &demoLibrary()
{
    static const QList<DemoBook> library = {
        {"История города",
         "2223",
         {{"Основание Верхнелуговска", 30},
          {"Город в XIX веке", 36},
          {"Революция и гражданская война", 28},
          {"Город в годы войны", 24},
          {"Послевоенное строительство", 20}}},
        {"Знаменитые земляки",
         "3333",
         {{"Купец Серебряков", 22},
          {"Художник Лавров", 26},
          {"Поэт Зайцев", 0, DemoArticleKind::Missing},
          {"Учитель Ливенцов", 18}}},
        {"Краеведческие очерки",
         "",
         {{"Улицы и их названия", 40}, {"Храмы Верхнелуговска", 30}, {"Ярмарки и торговля", 26}}},
        {"Справочные сведения",
         "45",
         {{"Хронология событий", 34}, {"Памятка читателю", 12, DemoArticleKind::PlainText}}},
    };
    return library;
}

QString demoBookIconLine()
{
    return QStringLiteral("1104");
}

// The order fixes the page numbers used in writeAbout().
QStringList demoAboutTitles()
{
    return {QStringLiteral("О диске"), QStringLiteral("Авторы и составители"),
            QStringLiteral("Благодарности"), QStringLiteral("Системные требования")};
}

QList<DiscBuilder::Song> demoSongs()
{
    return {{QStringLiteral("Амурские волны"), 5},
            {QStringLiteral("На сопках Маньчжурии"), 4},
            {QStringLiteral("Дунайские волны"), 3}};
}

// Frame counts are written as products, so the first film has 93 * 25 = 2325 frames. The last film
// has a title but no file; it still takes an index and is counted in the information base.
QList<DiscBuilder::Film> demoFilms()
{
    return {{.title = QStringLiteral("Верхнелуговск с высоты птичьего полёта"), .frames = 93 * 25},
            {.title = QStringLiteral("Крестный ход на Соборной площади"), .frames = 6 * 25},
            {.title = QStringLiteral("Открытие нового моста через Луговку"), .frames = 4 * 25},
            {.title = QStringLiteral("Ярмарка 1912 года (плёнка утрачена)"), .file = false}};
}

// Returns the lines of a picture's description: a heading with the place name, a line of two
// sentences from the bank for that kind and, for old photographs, a source line. Any kind other
// than 'N' and 'P' is treated as an old photograph.
QStringList demoDescription(const DemoPlace &place, char kind)
{
    const QString name = u8(place.name);
    const QString year = QString::number(place.year);
    // Dropping the last digit makes neighbouring numbers such as 192005 and 192009 pick the same
    // sentences. For 192005 n is 19200, which selects old sentences 5 and 8 of 11 and source 0 of
    // 3.
    const int n = place.number / 10;
    QStringList out;
    switch (kind) {
    case 'N':
        out.append(QStringLiteral("<b>%1</b> в наши дни").arg(name));
        out.append(pickFrom(kNewSentences, n) + QLatin1Char(' ') + pickFrom(kNewSentences, n + 2));
        break;
    case 'P':
        out.append(QStringLiteral("<b>%1</b>: план-схема").arg(name));
        out.append(pickFrom(kPlanSentences, n) + QLatin1Char(' ') +
                   pickFrom(kPlanSentences, n + 1));
        break;
    default:
        out.append(QStringLiteral("<b>%1</b>").arg(name));
        // The year is put in with replace() and not arg(), because most sentences have no marker:
        // replace() leaves those unchanged, while arg() would warn about a missing one.
        out.append(pickFrom(kOldSentences, n).replace(QStringLiteral("%2"), year) +
                   QLatin1Char(' ') +
                   pickFrom(kOldSentences, n + 3).replace(QStringLiteral("%2"), year));
        out.append(QStringLiteral("<i>%1</i>").arg(pickFrom(kSources, n)));
        break;
    }
    return out;
}

// New pictures have a fixed year whatever the place's own year is, and plans are always
// approximate. Old photographs are approximate when the number divides by five: 192005 gives
// "Около 1860 года". In the demo album 195777 is the only number that does not, so only its
// photograph has the exact form, "1902 год".
QString demoDate(const DemoPlace &place, char kind)
{
    if (kind == 'N')
        return QStringLiteral("2005 год");
    if (kind == 'P' || place.number % 5 == 0)
        return QStringLiteral("Около %1 года").arg(place.year);
    return QStringLiteral("%1 год").arg(place.year);
}

// Writes the disc into root and, if a second folder is given, the films into that as well. Films
// end up in one of three ways: on the first disc only, on both, or on the second only. An
// impossible choice of options throws before anything is written; a later failure leaves a partly
// written folder.
void writeDemoDisc(const QString &root, const DemoOptions &options)
{
    if (options.filmsOnSecondDisc && options.secondDisc.isEmpty())
        throw Error(
            QStringLiteral("Фильмы можно перенести только на второй диск: укажите его папку"));

    // Songs and films need ffmpeg: find out before anything is written.
    ffmpegProgram();

    DiscBuilder b(root);
    b.iniPictures();
    b.iniSounds();
    b.defaultSettings();
    writeAlbum(b);
    writeLibrary(b);
    writeAbout(b);
    b.songs(demoSongs());

    const QList<DiscBuilder::Film> films = demoFilms();
    if (options.filmsOnSecondDisc) {
        // Files of an earlier run with the films on the first disc must not stay behind.
        b.remove(u"VIDEO\\FILMS.INI");
        // Goes over every film, including the one without a file, so that an AVI left under its
        // number is removed too.
        for (int i = 0; i < films.size(); ++i)
            b.remove(QString(QStringLiteral("VIDEO\\") + DiscBuilder::twoDigits(i) +
                             QStringLiteral(".AVI")));
        // rmdir() deletes only an empty folder, so VIDEO stays if it holds anything else. The
        // result is ignored because either outcome is acceptable.
        QDir().rmdir(b.filePath(u"VIDEO"));
    }
    // Moving the films requires a second folder, as checked at the start, so the else branch below
    // is reached only when the films belong on the first disc.
    if (!options.secondDisc.isEmpty()) {
        DiscBuilder second(options.secondDisc);
        second.films(films);
        if (!options.filmsOnSecondDisc) {
            // The same films on the first disc: copy them rather than encode them again.
            for (int i = 0; i < films.size(); ++i) {
                const QString name =
                    QStringLiteral("VIDEO\\") + DiscBuilder::twoDigits(i) + QStringLiteral(".AVI");
                // The film without a file is passed over here, as a failed open would abort the
                // run; its title still goes into the list below.
                if (!films[i].file)
                    continue;
                QFile source(second.filePath(name));
                if (!source.open(QIODevice::ReadOnly))
                    throw Error(
                        QStringLiteral("Не удалось прочитать файл «%1»").arg(source.fileName()));
                // The whole film is held in memory while it is copied, which suits clips of this
                // length.
                b.file(name, source.readAll());
            }
            // All titles are listed, also that of the film without a file, because a film's
            // position in the list matches the number in its file name.
            QStringList titles;
            for (const DiscBuilder::Film &film : films)
                titles.append(film.title);
            b.textFile(u"VIDEO\\FILMS.INI", titles);
        }
    } else {
        b.films(films);
    }
    // The information base states what the disc holds, so it is written last.
    b.infoBase({.films = int(films.size())});
    // Renaming has to be the last step: the code above addresses files by upper-case names, which
    // would no longer match on a case-sensitive file system.
    if (options.lowerCaseNames) {
        DiscBuilder::lowerCaseNames(root);
        if (!options.secondDisc.isEmpty())
            DiscBuilder::lowerCaseNames(options.secondDisc);
    }
}

} // namespace kraeved::mkdisc
