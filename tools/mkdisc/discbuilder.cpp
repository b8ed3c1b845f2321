/*
 * Turns small content calls into the text, RTF, JPEG, WAV, MP3 and AVI files of a disc folder.
 * Content methods build a backslash path from zero-padded numbers; filePath() maps it under the
 * root, and writeFile() creates the folder and stores the bytes, except for songs and films, whose
 * makers receive the path themselves. photo(), description(), articles() and films() also update
 * the counts that infoBase() takes as defaults, so infoBase() belongs after them. Likewise
 * aboutList() keeps the titles that about() later draws on its pictures.
 */
#include "tools/mkdisc/discbuilder.h"

#include "platform/files/cp1251.h"
#include "platform/files/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kraeved {

namespace {

// The comment lines of the settings file (even lines) and the default values (odd lines).
struct SettingsLine {
    const char *comment;
    const char *value;
};

const SettingsLine kSettings[] = {
    {"Версия файла настроек:", "2"},
    {"Количество запусков программы:", "0"},
    {"Активная вкладка (0 - оглавление ... 5 - настройки):", "0"},
    {"Выбранная тема фотоальбома:", "0"},
    {"Выбранный раздел темы:", "0"},
    {"Фотография на экране (номер в разделе):", "0"},
    {"Вариант фотографии (S - старая, N - новая, P - план-схема):", "S"},
    {"Выбранная книга библиотеки:", "0"},
    {"Выбранная статья книги:", "0"},
    {"Выбранный фильм кинозала:", "0"},
    {"Выбранная статья вкладки \"О программе\":", "0"},
    {"Звуковая поддержка событий (1 - да, 0 - нет):", "1"},
    {"Предпросмотр фотографий:", "1"},
    {"Всплывающие подсказки в предпросмотре:", "1"},
    {"Мигание кнопки новой фотографии:", "1"},
    {"Мигание кнопки план-схемы:", "1"},
    {"Непрерывное воспроизведение музыки:", "0"},
    {"Порядок музыки (0 - случайно, 1 - по порядку):", "0"},
    {"Мигание описания и даты фотографии:", "1"},
    {"Режим мигания (0 - первые 5 раз, 1 - всегда):", "0"},
    {"Количество операций экспорта:", "0"},
    {"Время работы с программой, секунд:", "0"},
    {"Разворачивать окно при запуске:", "0"},
};

// One year per 90 numbers, starting at 1860: 192005 gives 1860, and 205100 gives 1860 + 13100 / 90
// = 2005, just reaching the upper bound. The clamp matters for stray numbers outside that range.
QString yearFromNumber(int number)
{
    // Numbers ascend with the years of the old photographs.
    const int year = std::clamp(1860 + (number - 192000) / 90, 1850, 2005);
    return QStringLiteral("%1 год").arg(year);
}

// Scales up as well as down, keeping the proportions: 600x400 in a 99x66 box gives 99x66, and
// 400x600 gives 44x66.
QSize fitInto(QSize size, QSize box)
{
    // Integer scaling can round the short side of a very long picture to 0 (1000x5 in 99x66 gives
    // 99x0), so each side is kept at 1 pixel or more.
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

} // namespace

DiscBuilder::DiscBuilder(QString root) : m_root(std::move(root))
{
    // mkpath() also succeeds when the folder is already there, so a builder can be opened on an
    // existing disc to add or replace files.
    if (!QDir().mkpath(m_root))
        throw Error(QStringLiteral("Не удалось создать папку диска «%1»").arg(m_root));
}

QString DiscBuilder::filePath(QStringView discPath) const
{
    QString relative = discPath.toString();
    // Disc paths use backslashes, while Qt expects forward slashes on every platform; unconverted,
    // a Unix system would create one file with backslashes in its name.
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(m_root).filePath(relative);
}

void DiscBuilder::writeFile(const QString &filePath, const QByteArray &bytes)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Не удалось создать папку «%1»").arg(folder));
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(QStringLiteral("Не удалось открыть для записи файл «%1»: %2")
                        .arg(filePath, file.errorString()));
    // QFile buffers its writes, so a full disk may show up only at flush(); without that check the
    // destructor would drop the error silently.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw Error(
            QStringLiteral("Не удалось записать файл «%1»: %2").arg(filePath, file.errorString()));
}

// Works depth first on a listing taken before any renaming in that folder. The root itself keeps
// its name; symbolic links are renamed but not followed, so nothing outside the tree is touched
// through them.
void DiscBuilder::lowerCaseNames(const QString &root)
{
    const QDir dir(root);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        // Children first: the folder's own path stays valid while its contents are renamed.
        if (entry.isDir() && !entry.isSymLink())
            lowerCaseNames(entry.filePath());
        const QString lower = entry.fileName().toLower();
        if (lower == entry.fileName())
            continue;
        // The rename does not overwrite an existing entry, so whatever holds the lower-case name
        // is removed first, a folder with its whole contents.
        const QString target = dir.filePath(lower);
        if (QFileInfo(target).isDir())
            QDir(target).removeRecursively();
        else if (QFileInfo::exists(target))
            QFile::remove(target);
        if (!QDir().rename(entry.filePath(), target))
            throw Error(QStringLiteral("Не удалось переименовать «%1» в «%2»")
                            .arg(entry.filePath(), target));
    }
}

void DiscBuilder::writeTextFile(const QString &filePath, const QStringList &lines)
{
    QByteArray bytes;
    // The last line gets its CR LF too, an empty string becomes a bare CR LF, and an empty list
    // makes an empty file.
    for (const QString &line : lines) {
        bytes += encodeCp1251(line);
        bytes += "\r\n";
    }
    writeFile(filePath, bytes);
}

// The calls follow the dependencies: the lists come before their contents, and infoBase() comes
// last so that it reports one old photograph, one article and no films. The photograph has a
// description and a date, so its S.RTF is written as well.
void DiscBuilder::minimalDisc()
{
    iniPictures();
    iniSounds();
    defaultSettings();
    themes({QStringLiteral("Улицы и площади")});
    sections(0, {QStringLiteral("Соборная площадь")});
    photo(0, 0, 192005, "S",
          {.place = QStringLiteral("Соборная площадь"),
           .description = QStringLiteral("<b>Соборная площадь</b>"),
           .date = QStringLiteral("1905 год")});
    books({QStringLiteral("История города")});
    articles(0, {QStringLiteral("Основание города")});
    article(0, 0, {QStringLiteral("<h>Основание города"), QStringLiteral("Текст статьи.")});
    aboutList({QStringLiteral("О диске")});
    about(0, {.text = {QStringLiteral("О диске")}});
    infoBase();
}

void DiscBuilder::file(QStringView discPath, const QByteArray &bytes)
{
    writeFile(filePath(discPath), bytes);
}

void DiscBuilder::textFile(QStringView discPath, const QStringList &lines)
{
    writeTextFile(filePath(discPath), lines);
}

void DiscBuilder::richText(QStringView discPath, const QStringList &paragraphs,
                           const mkdisc::RtfStyle &style)
{
    file(discPath, mkdisc::richEditRtf(paragraphs, style));
}

void DiscBuilder::jpeg(QStringView discPath, const Picture &picture)
{
    mkdisc::Scene scene;
    scene.size = picture.size;
    scene.seed = picture.seed;
    scene.kind = picture.kind;
    scene.title = picture.title;
    scene.caption = picture.caption;
    // An Error raised while drawing or encoding knows nothing of the disc path, so it is rethrown
    // with the full path in front.
    try {
        file(discPath, mkdisc::jpegOfSize(mkdisc::drawScene(scene), picture.fileBytes,
                                          picture.quality, picture.progressive));
    } catch (const Error &e) {
        throw Error(QStringLiteral("%1: %2").arg(filePath(discPath), e.message()));
    }
}

void DiscBuilder::wav(QStringView discPath, const mkdisc::Tone &tone)
{
    file(discPath, mkdisc::wavTone(tone));
}

// A file that is already absent counts as removed. The counts stay as they were, so a later
// infoBase() still includes a photograph deleted here.
void DiscBuilder::remove(QStringView discPath)
{
    const QString path = filePath(discPath);
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw Error(QStringLiteral("Не удалось удалить файл «%1»").arg(path));
}

void DiscBuilder::setFileTime(QStringView discPath, const QDateTime &modified)
{
    // The file must be open for setFileTime(). ReadOnly neither truncates the contents nor creates
    // a missing file, which is reported as an error instead. Call this after the last write to the
    // file, since writing sets a new time.
    QFile file(filePath(discPath));
    if (!file.open(QIODevice::ReadOnly) ||
        !file.setFileTime(modified, QFileDevice::FileModificationTime))
        throw Error(QStringLiteral("Не удалось установить время изменения файла «%1»")
                        .arg(file.fileName()));
}

void DiscBuilder::infoBase(const InfoBase &info)
{
    // A given count replaces the builder's own one by one, and the total is summed from the
    // results: oldPhotos = 500 with 3 new photographs and 2 plans written gives 505. Thumbnails
    // and descriptions are not part of the total.
    const int oldPhotos = info.oldPhotos.value_or(m_counts.oldPhotos);
    const int newPhotos = info.newPhotos.value_or(m_counts.newPhotos);
    const int plans = info.plans.value_or(m_counts.plans);
    QStringList lines{
        QStringLiteral("Информационная база диска \"Энциклопедия Верхнелуговска\""),
        QStringLiteral("Диск 1"),
        QStringLiteral("Первый номер фотографии:"),
        QString::number(info.rangeStart),
        QStringLiteral("Последний номер фотографии:"),
        QString::number(info.rangeEnd),
        QStringLiteral("Дата обновления базы:"),
        info.updated,
        QStringLiteral("Всего фотографий в альбоме:"),
        QString::number(oldPhotos + newPhotos + plans),
        QStringLiteral("Старых фотографий:"),
        QString::number(oldPhotos),
        QStringLiteral("Новых фотографий:"),
        QString::number(newPhotos),
        QStringLiteral("План-схем:"),
        QString::number(plans),
        QStringLiteral("Текстовых документов в библиотеке:"),
        QString::number(info.documents.value_or(m_counts.articles)),
        QStringLiteral("Видеофрагментов в кинозале:"),
        QString::number(info.films.value_or(m_counts.films)),
        QStringLiteral("Конец информационной базы"),
    };
    // The list above has exactly 21 lines, the default lineCount. A larger value pads with empty
    // lines and a smaller one cuts from the end, which lets a test produce a file of an unusual
    // length.
    while (lines.size() < info.lineCount)
        lines.append(QString());
    while (lines.size() > info.lineCount)
        lines.removeLast();
    // Replacements run after the sizing, so they win over computed values (key 9 is the total) and
    // may lengthen the file again: key 25 with lineCount 21 gives 26 lines, those between left
    // empty.
    for (auto it = info.lines.cbegin(); it != info.lines.cend(); ++it) {
        while (lines.size() <= it.key())
            lines.append(QString());
        lines[it.key()] = it.value();
    }
    textFile(u"INI\\KRAEVED.INF", lines);
}

QStringList DiscBuilder::defaultSettingsLines(const QMap<int, QString> &values, int lineCount)
{
    QStringList lines;
    for (const SettingsLine &line : kSettings) {
        lines.append(QString::fromUtf8(line.comment));
        lines.append(QString::fromUtf8(line.value));
    }
    while (lines.size() < lineCount)
        lines.append(QString());
    // The bound is held at 0 because a negative lineCount would otherwise keep the loop calling
    // removeLast() on an empty list.
    while (lines.size() > std::max(lineCount, 0))
        lines.removeLast();
    // As in infoBase(), replacements come after the sizing, so a key past lineCount extends the
    // list up to that line instead of being dropped.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        while (lines.size() <= it.key())
            lines.append(QString());
        lines[it.key()] = it.value();
    }
    return lines;
}

void DiscBuilder::defaultSettings(const QMap<int, QString> &values, int lineCount)
{
    textFile(u"INI\\KRAEVED.INI", defaultSettingsLines(values, lineCount));
}

void DiscBuilder::themes(const QStringList &titles)
{
    textFile(u"INI\\THEME.INI", titles);
}

void DiscBuilder::iniPictures()
{
    jpeg(u"INI\\RAZDEL.JPG", {.size = {270, 250},
                              .title = QStringLiteral("Верхнелуговск"),
                              .caption = QStringLiteral("Нет картинки для раздела"),
                              .seed = 3});
    jpeg(u"INI\\NONE.JPG", {.size = {600, 400},
                            .title = QStringLiteral("Файл слишком велик"),
                            .caption = QStringLiteral("Возможен только увеличенный просмотр"),
                            .seed = 5});
}

void DiscBuilder::iniSounds()
{
    wav(u"INI\\CLICK.WAV",
        {.frequency = 1200, .milliseconds = 60, .sampleRate = 22050, .bits = 16});
    wav(u"INI\\LIST.WAV", {.frequency = 600, .milliseconds = 180, .sampleRate = 11025, .bits = 8});
}

void DiscBuilder::sections(int theme, const QStringList &titles)
{
    // The view refers to a temporary string, which lives until the end of this full expression and
    // so outlasts the call. Storing the view in a variable first would leave it dangling.
    textFile(QStringView(twoDigits(theme) + QStringLiteral("\\RAZDEL.INI")), titles);
}

// Called after the file is written, so a failed write is not counted. The path is the key: writing
// the same photograph twice replaces the file and leaves the count at one.
void DiscBuilder::countPhotoFile(const QString &discPath, char kind)
{
    if (m_counted.contains(discPath))
        return;
    m_counted.insert(discPath);
    switch (kind) {
    case 'S':
        ++m_counts.oldPhotos;
        break;
    case 'N':
        ++m_counts.newPhotos;
        break;
    case 'P':
        ++m_counts.plans;
        break;
    case 'I':
        ++m_counts.thumbnails;
        break;
    // description() passes 'D', which ends up here; photo() has already rejected letters other
    // than S, N, P and I.
    default:
        ++m_counts.descriptions;
        break;
    }
}

void DiscBuilder::photo(int theme, int section, int number, std::string_view kinds,
                        const Photo &photo)
{
    const QString place =
        photo.place.isEmpty() ? QStringLiteral("Место №%1").arg(number) : photo.place;
    // The year drawn on the picture comes from the first source available: the explicit year, then
    // the description's date, then an estimate from the number.
    const QString oldYear = !photo.year.isEmpty()   ? photo.year
                            : !photo.date.isEmpty() ? photo.date
                                                    : yearFromNumber(number);
    // The letters are checked one at a time as they are reached, so with "SX" the S file is
    // already on disk when X throws.
    for (const char kind : kinds) {
        if (kind != 'S' && kind != 'N' && kind != 'P' && kind != 'I')
            throw Error(QStringLiteral("Неизвестный вид фотографии «%1» для номера %2")
                            .arg(QChar(kind))
                            .arg(number));
        const QString name = photoName(theme, section, number, kind);
        mkdisc::Scene scene;
        scene.seed = number;
        scene.title = place;
        // The name has the fixed form TT\SS\NNNNNNK.JPG, so 7 characters from offset 6 are the
        // number and the kind, such as 192005S.
        scene.footnote = name.mid(6, 7);
        // A plan keeps its colours even when the photo asks for grey.
        scene.grayscale = photo.grayscale && kind != 'P';
        QImage image;
        qint64 bytes = photo.fileBytes;
        if (kind == 'I') {
            // The thumbnail is the old photograph drawn at a modest size and reduced, so it
            // looks like the photograph it stands for.
            const QSize thumb =
                photo.thumbSize.isValid() ? photo.thumbSize : fitInto(photo.size, {99, 66});
            scene.kind = 'S';
            // The scene uses the S kind, seed and year at up to 600x600, since drawing directly at
            // 99x66 would not give a reduced copy of the same picture. The final scaling ignores
            // proportions so that an explicit thumbSize is met exactly.
            scene.size = fitInto(photo.size, {600, 600});
            scene.caption = mkdisc::variantLabel('S') + QStringLiteral(" · ") + oldYear;
            image = mkdisc::drawScene(scene).scaled(thumb, Qt::IgnoreAspectRatio,
                                                    Qt::SmoothTransformation);
            bytes = photo.thumbBytes;
        } else {
            scene.kind = kind;
            scene.size = photo.size;
            // New photographs carry the fixed year 2005, whatever year or date the photo gives; S
            // and P use the old year.
            scene.caption = mkdisc::variantLabel(kind) + QStringLiteral(" · ") +
                            (kind == 'N' ? QStringLiteral("2005 год") : oldYear);
            image = mkdisc::drawScene(scene);
        }
        try {
            file(name, mkdisc::jpegOfSize(image, bytes, photo.quality, photo.progressive));
        } catch (const Error &e) {
            throw Error(QStringLiteral("%1: %2").arg(filePath(name), e.message()));
        }
        countPhotoFile(name, kind);
        // A thumbnail has no description file of its own. A date alone is enough for S, N and P to
        // get one.
        if (kind != 'I' && (!photo.description.isEmpty() || !photo.date.isEmpty())) {
            // Splitting an empty string yields one empty paragraph, not none, so the empty case is
            // handled apart to keep a blank line from appearing above the date.
            const QStringList paragraphs = photo.description.isEmpty()
                                               ? QStringList()
                                               : photo.description.split(QLatin1Char('\n'));
            description(theme, section, number, kind, paragraphs, photo.date,
                        {.trailingNul = photo.trailingNul});
        }
    }
}

void DiscBuilder::description(int theme, int section, int number, char kind,
                              const QStringList &paragraphs, const QString &date,
                              const mkdisc::RtfStyle &style)
{
    QString name = photoName(theme, section, number, kind);
    // Only the extension changes, so the description sits beside its picture: 192005S.JPG gets
    // 192005S.RTF.
    name.replace(name.size() - 3, 3, QStringLiteral("RTF"));
    QStringList all = paragraphs;
    if (!date.isEmpty())
        all.append(date);
    richText(name, all, style);
    countPhotoFile(name, 'D');
}

// Each record is 17 characters of path plus CR LF, 19 bytes, because photoName() pads its numbers
// to a fixed width. Duplicates and numbers without a photograph are written as given. The names
// are plain ASCII, so Latin-1 loses nothing.
void DiscBuilder::sectionIndex(int theme, int section, const QList<int> &numbers)
{
    QByteArray bytes;
    for (int number : numbers) {
        bytes += photoName(theme, section, number, 'S').toLatin1();
        bytes += "\r\n";
    }
    file(QString(sectionFolder(theme, section) + QStringLiteral("RAZDEL.IND")), bytes);
}

void DiscBuilder::sectionPicture(int theme, int section, const Picture &picture)
{
    Picture p = picture;
    if (p.title.isEmpty())
        p.title = QStringLiteral("Тема %1, раздел %2").arg(theme + 1).arg(section + 1);
    // The default seed means "not chosen", so an explicit seed of 1 is replaced too. Theme 2,
    // section 3 gets 1203; sections stop at 99, so no two sections share a derived seed.
    if (p.seed == Picture{}.seed)
        p.seed = 1000 + theme * 100 + section;
    jpeg(QString(sectionFolder(theme, section) + QStringLiteral("RAZDEL.JPG")), p);
}

void DiscBuilder::books(const QStringList &titles, const QString &iconLine)
{
    QStringList lines = titles;
    if (!iconLine.isEmpty())
        lines.append(iconLine);
    textFile(u"TEXT\\TEXT.INI", lines);
}

void DiscBuilder::articles(int book, const QStringList &titles, const QString &iconLine)
{
    QStringList lines = titles;
    if (!iconLine.isEmpty())
        lines.append(iconLine);
    textFile(QString(QStringLiteral("TEXT\\") + twoDigits(book) + QStringLiteral("\\TITLE.INI")),
             lines);
    // Counts the titles without the icon line, and keeps them per book so that listing a book
    // again replaces its share. Books of 5 and 3 titles make 8; relisting the first with 2 makes
    // 5. The articles' RTF files themselves are not counted.
    m_articleTitles[book] = int(titles.size());
    m_counts.articles = 0;
    for (int count : std::as_const(m_articleTitles))
        m_counts.articles += count;
}

void DiscBuilder::article(int book, int article, const QStringList &paragraphs,
                          const mkdisc::RtfStyle &style)
{
    richText(QString(QStringLiteral("TEXT\\") + twoDigits(book) + QLatin1Char('\\') +
                     twoDigits(article) + QStringLiteral(".RTF")),
             paragraphs, style);
}

void DiscBuilder::aboutList(const QStringList &titles)
{
    m_aboutTitles = titles;
    textFile(u"ABOUT\\TITLE.INI", titles);
}

void DiscBuilder::about(int entry, const AboutEntry &content)
{
    // twoDigits() throws for an entry below 0 or above 99, so the title lookup further down needs
    // only its upper bound checked.
    const QString base = QStringLiteral("ABOUT\\") + twoDigits(entry);
    if (!content.text.isEmpty())
        richText(QString(base + QStringLiteral(".RTF")), content.text);
    if (!content.side.isEmpty())
        richText(QString(base + QStringLiteral("A.RTF")), content.side);
    if (content.picture) {
        // The title is the one last given to aboutList(), which therefore has to be called first;
        // otherwise the general title is drawn.
        jpeg(QString(base + QStringLiteral(".JPG")),
             {.size = content.pictureSize,
              .title = entry < m_aboutTitles.size() ? m_aboutTitles[entry]
                                                    : QStringLiteral("О программе"),
              .caption = QStringLiteral("Энциклопедия Верхнелуговска"),
              .seed = 500 + entry});
    }
}

void DiscBuilder::songs(const QList<Song> &songs)
{
    QStringList titles;
    for (const Song &song : songs)
        titles.append(song.title);
    textFile(u"MUSIC\\MUSIC.INI", titles);
    // The file number is the position in the list, so an entry without a file leaves a gap: if the
    // second of three songs has none, 00.MP3 and 02.MP3 are made. The maker gets the number
    // counted from 1.
    for (int i = 0; i < songs.size(); ++i) {
        if (!songs[i].file)
            continue;
        const QString path =
            filePath(QString(QStringLiteral("MUSIC\\") + twoDigits(i) + QStringLiteral(".MP3")));
        QDir().mkpath(QFileInfo(path).absolutePath());
        mkdisc::makeSong(path, songs[i].seconds, i + 1, songs[i].title);
    }
}

void DiscBuilder::films(const QList<Film> &films)
{
    QStringList titles;
    for (const Film &film : films)
        titles.append(film.title);
    textFile(u"VIDEO\\FILMS.INI", titles);
    // Each call replaces the previous count. Films listed without an AVI are included, so the
    // count follows FILMS.INI and not the media files present.
    m_counts.films = int(films.size());
    for (int i = 0; i < films.size(); ++i) {
        if (!films[i].file)
            continue;
        const QString path =
            filePath(QString(QStringLiteral("VIDEO\\") + twoDigits(i) + QStringLiteral(".AVI")));
        QDir().mkpath(QFileInfo(path).absolutePath());
        mkdisc::makeFilm(path, films[i].frames, films[i].frameSize, i + 1, films[i].title);
    }
}

// Pads to the fixed width that the folder and file names rely on: 7 gives "07". 100 would need a
// third digit, so it throws.
QString DiscBuilder::twoDigits(int n)
{
    if (n < 0 || n > 99)
        throw Error(QStringLiteral("Номер %1 не записывается двумя цифрами").arg(n));
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString DiscBuilder::sectionFolder(int theme, int section)
{
    return twoDigits(theme) + QLatin1Char('\\') + twoDigits(section) + QLatin1Char('\\');
}

// The number is padded to six digits, so 5 becomes 000005 and the name is always 17 characters
// long. sectionIndex() and the footnote in photo() depend on that width.
QString DiscBuilder::photoName(int theme, int section, int number, char kind)
{
    if (number < 0 || number > 999999)
        throw Error(
            QStringLiteral("Номер фотографии %1 не записывается шестью цифрами").arg(number));
    return sectionFolder(theme, section) +
           QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0')) + QChar(kind) +
           QStringLiteral(".JPG");
}

} // namespace kraeved
