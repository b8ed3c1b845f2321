/*
 * Turns a command line into one run over a disc and answers with an exit code. run() picks a
 * command function by the first argument; the function reads the rest, opens the disc, calls the
 * catalogue, search or settings code and prints the result to Output. Commands that write to the
 * disc ask openDisc() to refuse images, while the reading ones accept them. Mistakes travel as
 * exceptions up to run(), which prints them to err: UsageFailure for a wrong command line, with
 * the help text after it, and Error for a disc that cannot be used. Work that fails for single
 * sections or pictures does not throw that far but is counted and turns the exit code into
 * Findings.
 */
#include "tools/kraeved-tool/toolcommands.h"

#include "tools/kraeved-tool/exportcommands.h"

#include "catalogue/disclayout.h"
#include "catalogue/discvalidator.h"
#include "catalogue/infobase.h"
#include "catalogue/sectionindex.h"
#include "catalogue/thumbnails.h"
#include "platform/files/discimage.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "search/indexhost.h"
#include "settings/bookmarks.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QTextStream>

namespace kraeved::tool {

namespace {

// Thrown when the command line itself is wrong. It is not derived from Error, so run() can tell
// the two apart and add the help text to this one only. what() is not overridden: the text to show
// is in `message`. The type is local to this source file, so code elsewhere, such as runExport(),
// cannot throw it.
class UsageFailure : public std::exception {
public:
    explicit UsageFailure(QString text) : message(std::move(text)) {}
    QString message;
};

// What parse() found on the command line. After parse() returns, `disc` is not empty and named an
// existing folder or an image file at that moment; an empty `section` means that all sections are
// wanted.
struct Arguments {
    QString command;
    QString disc;
    // The options as typed, each one checked against the command's own list. A repeated option is
    // stored twice, which does no harm because the commands only ask whether the list contains it.
    QStringList flags;
    QString section; // --section TT\SS
};

// Reads a command line that has one disc and, around it, options in any order. `index --section
// 00\03 D:\disc` gives the section "00\03" and the disc "D:\disc"; a second plain argument is
// refused. Commands that take more than one plain argument, such as search, need a reader of their
// own. `sectionOption` is a separate switch because --section carries a value, while the names in
// `allowedFlags` stand alone.
Arguments parse(const QStringList &args, const QStringList &allowedFlags, bool sectionOption)
{
    Arguments a;
    a.command = args.value(0);
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (sectionOption && arg == u"--section") {
            // Steps over the value as well, so the next round does not take it for the disc. The
            // value is taken whatever it begins with; its form is checked by runIndex().
            if (++i >= args.size())
                throw UsageFailure(QStringLiteral("после --section нужен раздел вида TT\\SS"));
            a.section = args[i];
        } else if (sectionOption && arg.startsWith(u"--section=")) {
            // 10 is the length of "--section=", so "--section=00\03" leaves "00\03". The two must
            // change together.
            a.section = arg.mid(10);
        } else if (arg.startsWith(u"-")) {
            // This test has to come after the two for --section, which would otherwise be refused
            // as an unknown option.
            if (!allowedFlags.contains(arg))
                throw UsageFailure(QStringLiteral("неизвестный параметр %1").arg(arg));
            a.flags.append(arg);
        } else if (a.disc.isEmpty()) {
            a.disc = arg;
        } else {
            throw UsageFailure(QStringLiteral("лишний аргумент %1").arg(arg));
        }
    }
    if (a.disc.isEmpty())
        throw UsageFailure(QStringLiteral("не указана папка диска"));
    // An Error and not a UsageFailure: the command line is well formed, so the message goes out
    // without the help text.
    if (!QFileInfo(a.disc).isDir() && !isDiscImageFile(a.disc))
        throw Error(QStringLiteral("Папка диска \"%1\" не найдена.").arg(a.disc));
    return a;
}

// The disc of the command line: a folder, or an image that opens. A command that writes
// refuses an image.
DiscPaths openDisc(const QString &path, bool writes)
{
    // DiscPaths keeps the reason why it could not open the path, and it is turned into an
    // exception here. A command that gets a disc from this function can therefore use it without
    // asking failure() again.
    DiscPaths disc(path);
    if (!disc.failure().isEmpty())
        throw Error(disc.failure());
    // Comes second so that an image that does not open is reported with its own reason, not as
    // being read-only.
    if (writes && disc.isImage())
        throw Error(readOnlyImageMessage());
    return disc;
}

// The number range of INI\KRAEVED.INF, as the program reads it at start.
std::pair<int, int> numberRange(const DiscPaths &disc)
{
    const InfoBase info = readInfoBase(disc);
    return {info.rangeStart(), info.rangeEnd()};
}

// Every section folder the lists name; a missing section list is reported and passed over.
QStringList listedSections(const DiscPaths &disc, Output &o)
{
    QList<Finding> problems;
    const QStringList folders = listedSectionFolders(disc, problems);
    // Findings of other kinds are dropped here without a word. The messages go to err, which keeps
    // them out of a result redirected from out.
    for (const Finding &f : problems)
        if (f.kind == FindingKind::MissingFile)
            o.err << f.path << QStringLiteral(": ") << f.message << Qt::endl;
    return folders;
}

// Shows how far a run over the sections has come. The caller gives the number of sections, calls
// step() exactly once for each, failed ones included, and note() for each error before that step.
// More steps than `total` would give the bar a negative number of dots.
class Progress {
public:
    Progress(Output &o, int total) : m_o(o), m_total(total) {}
    ~Progress()
    {
        // Ends the line of a bar still on screen, so that the shell's prompt does not land on it.
        // After a note() no bar is drawn, and no empty line is added.
        if (m_o.terminal && m_drawn)
            m_o.out << u'\n' << Qt::flush;
    }
    // One step done: on a terminal the bar is redrawn, otherwise the line is printed.
    void step(const QString &line)
    {
        ++m_done;
        if (!m_o.terminal) {
            m_o.out << line << Qt::endl;
            return;
        }
        constexpr int width = 30;
        // Multiplies before dividing, since m_done / m_total alone would be 0 until the last step.
        // With 7 of 20 done, 7 * 30 / 20 gives 10 marks and 20 dots. A total of 0 counts as a full
        // bar and avoids the division by zero.
        const int filled = m_total ? m_done * width / m_total : width;
        // The carriage return goes back to the start of the line and the new bar is written over
        // the old one. Cutting and padding the text to exactly 40 characters wipes what a longer
        // previous line left. The flush is needed because no line end follows.
        m_o.out << u'\r' << u'[' << QString(filled, u'#') << QString(width - filled, u'.')
                << QStringLiteral("] ") << m_done << u'/' << m_total << u' '
                << line.left(40).leftJustified(40) << Qt::flush;
        m_drawn = true;
    }
    // A message that must stay on screen (an error): printed on its own line.
    void note(const QString &line)
    {
        if (m_o.terminal && m_drawn)
            m_o.out << u'\n';
        // The next step() draws a fresh bar below the message.
        m_drawn = false;
        m_o.err << line << Qt::endl;
    }

private:
    // Kept as a reference: the Output must outlive this object, whose destructor still writes to
    // it.
    Output &m_o;
    int m_total;
    int m_done = 0;
    // True while the cursor stands at the end of a bar, that is, after a step() on a terminal and
    // until the next note().
    bool m_drawn = false;
};

// Writes the index of one section or of every listed one. An Error in one section is reported and
// counted, and the loop goes on with the next; an Error before the loop ends the command through
// run().
int runIndex(const QStringList &args, Output &o)
{
    const Arguments a = parse(args, {}, true);
    const DiscPaths disc = openDisc(a.disc, true);
    const auto [start, end] = numberRange(disc);
    QStringList folders;
    if (!a.section.isEmpty()) {
        // Accepts "00\03", "00/03" and either with a closing slash, and brings all of them to the
        // "00\03\" form that indexSection() is given. Both numbers need two digits, so "0\3" is
        // refused. The section is not looked up in the disc's lists here.
        static const QRegularExpression form(QStringLiteral("^(\\d\\d)[\\\\/](\\d\\d)[\\\\/]?$"));
        const auto m = form.match(a.section);
        if (!m.hasMatch())
            throw UsageFailure(QStringLiteral("раздел указывается как TT\\SS, например 00\\03"));
        folders.append(m.captured(1) + u'\\' + m.captured(2) + u'\\');
    } else {
        folders = listedSections(disc, o);
    }
    int failed = 0;
    Progress progress(o, int(folders.size()));
    for (const QString &folder : folders) {
        try {
            const SectionIndexResult r = indexSection(disc, folder, start, end);
            QString line = QStringLiteral("%1: %2 старых, %3 новых, %4 план-схем")
                               .arg(r.indexPath)
                               .arg(r.oldCount())
                               .arg(r.newCount)
                               .arg(r.planCount);
            if (r.leftOut > 0)
                line += QStringLiteral(" (не вошли в индекс: %1)").arg(r.leftOut);
            progress.step(line);
        } catch (const Error &e) {
            ++failed;
            progress.note(e.message());
            // A failed section is a step too; without it the bar would stop short of its total.
            progress.step(folder);
        }
    }
    return failed ? Findings : Clean;
}

// The member is called `news` because `new` is a C++ keyword; the JSON key has the plain word.
QJsonObject countsJson(const PhotoCounts &c)
{
    return {{QStringLiteral("old"), c.old},
            {QStringLiteral("new"), c.news},
            {QStringLiteral("plans"), c.plans},
            {QStringLiteral("total"), c.total()}};
}

// Lines 9 to 19 of the information base as the disc's content gives them, by line number.
QJsonObject infoBaseJson(const DiscCounts &counts)
{
    QJsonObject lines;
    const QStringList values = infoBaseCountLines(counts);
    for (int k = 0; k < values.size(); ++k)
        if (!values[k].isEmpty())
            lines.insert(QString::number(9 + 2 * k), values[k]);
    return lines;
}

// Checks a disc and prints the findings as text or JSON. The exit code is the same for both forms:
// Clean with no findings, otherwise Findings.
int runValidate(const QStringList &args, Output &o)
{
    const Arguments a = parse(args, {QStringLiteral("--json"), QStringLiteral("--decode")}, false);
    const DiscPaths disc = openDisc(a.disc, false);
    ValidateOptions options;
    options.fullDecode = a.flags.contains(u"--decode");
    const ValidationReport report = validateDisc(disc, options);
    if (a.flags.contains(u"--json")) {
        QJsonArray findings;
        for (const Finding &f : report.findings)
            findings.append(QJsonObject{{QStringLiteral("kind"), findingCode(f.kind)},
                                        {QStringLiteral("path"), f.path},
                                        {QStringLiteral("message"), f.message}});
        const QJsonObject root{{QStringLiteral("disc"), disc.root()},
                               {QStringLiteral("findings"), findings},
                               {QStringLiteral("album"), countsJson(report.counts.album.counts)},
                               {QStringLiteral("infoBaseLines"), infoBaseJson(report.counts)}};
        // toJson() returns UTF-8 bytes; they are made a QString again so that the stream does the
        // encoding, as for all other output. In this form nothing else is written to out, which
        // leaves one parseable document.
        o.out << QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
    } else {
        for (const Finding &f : report.findings)
            o.out << u'[' << findingCode(f.kind) << QStringLiteral("] ") << f.path
                  << QStringLiteral(": ") << f.message << Qt::endl;
        if (report.findings.isEmpty())
            o.out << QStringLiteral("Замечаний нет.") << Qt::endl;
        else
            o.out << QStringLiteral("Замечаний: %1.").arg(report.findings.size()) << Qt::endl;
    }
    return report.findings.isEmpty() ? Clean : Findings;
}

// Prints the photograph counts by theme and section, then the information base lines that follow
// from them. Differences are not judged here, so the result is Clean whatever the counts are.
int runStats(const QStringList &args, Output &o)
{
    const Arguments a = parse(args, {}, false);
    const DiscPaths disc = openDisc(a.disc, false);
    const auto [start, end] = numberRange(disc);
    const DiscCounts counts = countDisc(disc, start, end);
    // The letters stand for old (с), new (н) and plans (п): old 7, new 4 and plans 1 end in "7с,
    // 4н, 1п".
    const auto summary = [](const PhotoCounts &c) {
        return QStringLiteral("%1 фото: %2с, %3н, %4п")
            .arg(c.total())
            .arg(c.old)
            .arg(c.news)
            .arg(c.plans);
    };
    for (const ThemeCount &t : counts.album.themes) {
        o.out << QStringLiteral("%1 %2 (разделов: %3): %4")
                     .arg(disc::twoDigits(t.index), t.title)
                     .arg(t.sections.size())
                     .arg(summary(t.counts))
              << Qt::endl;
        // The note in brackets tells where a section's numbers come from: its index, or a search
        // through the number range.
        for (const SectionCount &s : t.sections)
            o.out << QStringLiteral("    %1 %2: %3%4")
                         .arg(s.folder, s.title, summary(s.counts),
                              s.fromIndex ? QStringLiteral(" (по индексу)")
                                          : QStringLiteral(" (поиск по диапазону)"))
                  << Qt::endl;
    }
    o.out << QStringLiteral("Итого: %1").arg(summary(counts.album.counts)) << Qt::endl;
    o.out << QStringLiteral("Строки 9-19 файла %1 по содержимому диска:").arg(disc::infoBaseFile())
          << Qt::endl;
    const QStringList lines = infoBaseCountLines(counts);
    // Goes in step with infoBaseCountLines(): names[k] is read for each line returned, so a
    // further line there needs a further name here. An empty value is printed as a missing film
    // list, whichever line it is on.
    const QString names[] = {
        QStringLiteral("всего фотографий"), QStringLiteral("старых"), QStringLiteral("новых"),
        QStringLiteral("план-схем"),        QStringLiteral("статей"), QStringLiteral("фильмов")};
    for (int k = 0; k < lines.size(); ++k)
        o.out << QStringLiteral("%1: %2")
                     .arg(9 + 2 * k, 2)
                     .arg(lines[k].isEmpty() ? QStringLiteral("(списка фильмов на этом диске нет)")
                                             : lines[k])
              << QStringLiteral("    (%1)").arg(names[k]) << Qt::endl;
    return Clean;
}

// Makes the thumbnails section by section. Pictures that fail come back in the result's list and
// are printed before the section's step; unlike in runIndex(), an Error thrown for a section is
// not caught here and ends the whole command.
int runThumbs(const QStringList &args, Output &o)
{
    const Arguments a = parse(args, {QStringLiteral("--force")}, false);
    const DiscPaths disc = openDisc(a.disc, true);
    const auto [start, end] = numberRange(disc);
    const QStringList folders = listedSections(disc, o);
    const bool force = a.flags.contains(u"--force");
    int made = 0, failed = 0;
    Progress progress(o, int(folders.size()));
    for (const QString &folder : folders) {
        const ThumbnailRun r = makeSectionThumbnails(disc, folder, start, end, force);
        made += r.made;
        failed += int(r.failures.size());
        for (const QString &failure : r.failures)
            progress.note(failure);
        progress.step(QStringLiteral("%1: сделано миниатюр %2, уже были %3")
                          .arg(folder)
                          .arg(r.made)
                          .arg(r.present));
    }
    o.out << QStringLiteral("Сделано миниатюр: %1.").arg(made) << Qt::endl;
    return failed ? Findings : Clean;
}

// The words for "kind" in the JSON output. The switch has no default, so that a compiler which
// warns about unhandled enumerators points here when a DocKind is added.
QString hitKind(search::DocKind kind)
{
    switch (kind) {
    case search::DocKind::OldPhoto:
        return QStringLiteral("old");
    case search::DocKind::NewPhoto:
        return QStringLiteral("new");
    case search::DocKind::PlanPhoto:
        return QStringLiteral("plan");
    case search::DocKind::Article:
        return QStringLiteral("article");
    case search::DocKind::About:
        return QStringLiteral("about");
    case search::DocKind::Section:
        return QStringLiteral("section");
    }
    return QString();
}

// Reads its own arguments because parse() allows only one plain one. Options count only before the
// disc; after it everything is part of the query, so `search D:\disc --json` looks for "--json".
// Finding nothing gives Findings, which lets a script tell it from a hit.
int runSearch(const QStringList &args, Output &o)
{
    bool json = false;
    QString discFolder;
    QStringList words;
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == u"--json" && discFolder.isEmpty())
            json = true;
        else if (arg.startsWith(u"-") && discFolder.isEmpty())
            throw UsageFailure(QStringLiteral("неизвестный параметр %1").arg(arg));
        else if (discFolder.isEmpty())
            discFolder = arg;
        else
            words.append(arg);
    }
    if (discFolder.isEmpty())
        throw UsageFailure(QStringLiteral("не указана папка диска"));
    if (words.isEmpty())
        throw UsageFailure(QStringLiteral("не указано, что искать"));
    // The same test as in parse(), made last so that a missing disc or query is reported first,
    // with the help text.
    if (!QFileInfo(discFolder).isDir() && !isDiscImageFile(discFolder))
        throw Error(QStringLiteral("Папка диска \"%1\" не найдена.").arg(discFolder));
    const DiscPaths disc = openDisc(discFolder, false);

    // The program's own index of the disc, in the system folder (built when missing).
    search::IndexHost index(disc, systemFolder());
    // The order matters: the search may run only after the index has been started and waited for.
    index.start();
    index.wait();
    // Quotes that the shell removes are lost here: "старый город" then arrives as the same query
    // as two separate words. For a phrase the quotation marks must reach the program itself.
    const QString query = words.join(u' ');
    const search::SearchResult r = index.search(query);
    // Lays the HTML out as a document and takes its text, which drops the tags and resolves
    // entities such as &amp;.
    auto plain = [](const QString &html) {
        return QTextDocumentFragment::fromHtml(html).toPlainText();
    };
    if (json) {
        QJsonArray hits;
        for (const search::SearchHit &h : r.hits)
            hits.append(
                QJsonObject{{QStringLiteral("place"), h.doc.placeText()},
                            {QStringLiteral("kind"), hitKind(h.doc.kind)},
                            {QStringLiteral("path"), h.doc.discPath},
                            {QStringLiteral("dating"), h.dating},
                            {QStringLiteral("snippet"), plain(r.matcher.snippetHtml(h.body))},
                            {QStringLiteral("snippetHtml"), r.matcher.snippetHtml(h.body)}});
        QJsonObject root{{QStringLiteral("disc"), QFileInfo(discFolder).absoluteFilePath()},
                         {QStringLiteral("query"), query},
                         {QStringLiteral("total"), r.total},
                         {QStringLiteral("results"), hits}};
        // The key is present only when there is a suggestion.
        if (!r.suggestion.isEmpty())
            root.insert(QStringLiteral("suggestion"), r.suggestion);
        o.out << QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
    } else {
        for (const search::SearchHit &h : r.hits) {
            o.out << h.doc.placeText();
            if (!h.dating.isEmpty())
                o.out << QStringLiteral(" [") << h.dating << u']';
            o.out << Qt::endl;
            QString snippet = r.matcher.snippetHtml(h.body);
            // plain() would drop the <b> tags and the matches with them, so two private-use
            // characters hold their places during the conversion and become escape codes after it.
            // "<b>дом</b> 5" passes through as U+E000, "дом", U+E001, " 5". Escape codes put in
            // earlier would go through the HTML parser. When out is not a terminal the tags are
            // left to plain(), and the text comes out without marks.
            if (o.terminal)
                snippet.replace(QStringLiteral("<b>"), QString(QChar(0xE000)))
                    .replace(QStringLiteral("</b>"), QString(QChar(0xE001)));
            snippet = plain(snippet);
            // Matches in bold on a terminal.
            snippet.replace(QChar(0xE000), QStringLiteral("\x1b[1m"))
                .replace(QChar(0xE001), QStringLiteral("\x1b[0m"));
            if (!snippet.isEmpty())
                o.out << QStringLiteral("    ") << snippet << Qt::endl;
        }
        o.out << (r.total ? QStringLiteral("Найдено: %1").arg(r.total)
                          : QStringLiteral("Ничего не найдено"))
              << Qt::endl;
        if (!r.suggestion.isEmpty())
            o.out << QStringLiteral("Возможно, вы имели в виду: %1").arg(r.suggestion) << Qt::endl;
    }
    return r.total ? Clean : Findings;
}

// Puts a saved reading place into words. The stored positions count from 0 and the reader's from
// 1, hence the + 1 on each; theme 0, section 2 reads as "тема 1, раздел 3". Only numbers are
// given, since the disc's titles are not looked up.
QString placeText(const ReaderPlace &p)
{
    switch (p.kind) {
    case ReaderPlace::Kind::Contents:
        return QStringLiteral("оглавление, тема %1, раздел %2").arg(p.theme + 1).arg(p.section + 1);
    case ReaderPlace::Kind::Photo:
        return QStringLiteral("фотография %1 раздела %2 темы %3 (%4)")
            .arg(p.photo + 1)
            .arg(p.section + 1)
            .arg(p.theme + 1)
            .arg(kindLetter(p.variant));
    case ReaderPlace::Kind::Article:
        return QStringLiteral("библиотека, книга %1, статья %2").arg(p.book + 1).arg(p.article + 1);
    case ReaderPlace::Kind::About:
        return QStringLiteral("\"О программе\", статья %1").arg(p.entry + 1);
    case ReaderPlace::Kind::Film:
        return QStringLiteral("кинозал, фильм %1").arg(p.film + 1);
    }
    return {};
}

// The reader's bookmarks of a disc, as the program keeps them in the system folder.
int runBookmarks(const QStringList &args, Output &o)
{
    const Arguments a = parse(args, {}, false);
    const DiscPaths disc = openDisc(a.disc, false);
    const QString path = BookmarkStore::filePath(systemFolder(), BookmarkStore::discId(disc));
    const BookmarkStore store = BookmarkStore::load(path);
    o.out << QStringLiteral("Файл закладок: %1").arg(QDir::toNativeSeparators(path)) << Qt::endl;
    o.out << QStringLiteral("Закладок: %1").arg(store.bookmarks.size()) << Qt::endl;
    // Runs from the end, so the bookmark stored last is printed first; the recent places below
    // keep their stored order. The index must be signed: with an empty list it starts at -1 and
    // the loop is skipped.
    for (qsizetype i = store.bookmarks.size() - 1; i >= 0; --i) {
        const Bookmark &b = store.bookmarks[i];
        o.out << QStringLiteral("%1  %2  [%3]")
                     .arg(b.added.toString(QStringLiteral("dd.MM.yyyy H:mm")), b.title,
                          placeText(b.place))
              << Qt::endl;
        // replace() changes the string in place and `b` is const, so it works on a copy. Line
        // breaks become spaces to keep a note on one line.
        if (!b.note.isEmpty())
            o.out << QStringLiteral("    %1").arg(QString(b.note).replace(u'\n', u' ')) << Qt::endl;
    }
    o.out << QStringLiteral("Недавние: %1").arg(store.recent.size()) << Qt::endl;
    for (const Bookmark &b : store.recent)
        o.out << QStringLiteral("%1  [%2]").arg(b.title, placeText(b.place)) << Qt::endl;
    return Clean;
}

} // namespace

// Goes to out for --help and to err after a UsageFailure. The text is written by hand: a command
// added to run(), an option given to parse() or a changed exit code has to be entered here too.
QString usage()
{
    return QStringLiteral(
        "Использование: kraeved-tool КОМАНДА [ПАРАМЕТРЫ] ДИСК\n"
        "\n"
        "ДИСК - папка диска или его образ (ISO, BIN/CUE, NRG, TOC); образ открывается\n"
        "только для чтения: index и thumbs его не принимают.\n"
        "\n"
        "Команды:\n"
        "  index [--section TT\\SS] ДИСК   записать RAZDEL.IND одного или всех разделов\n"
        "  validate [--json] [--decode] ДИСК\n"
        "                                 проверить диск; --decode декодирует рисунки целиком\n"
        "  stats ДИСК                     количество фотографий по темам и разделам и\n"
        "                                 строки 9-19 файла INI\\KRAEVED.INF по диску\n"
        "  thumbs [--force] ДИСК          сделать недостающие миниатюры (I, 99x66);\n"
        "                                 --force переделывает все\n"
        "  search [--json] ДИСК СЛОВА...  найти слова во всей энциклопедии: описаниях\n"
        "                                 фотографий, статьях, разделах, \"О программе\";\n"
        "                                 \"фраза в кавычках\"; --json с путями файлов\n"
        "  site [--no-films] [--second-disc ДИСК2] ДИСК ПАПКА\n"
        "                                 веб-издание: страницы для любого браузера в ПАПКЕ\n"
        "                                 (открыть ПАПКА/index.html); фильмы переводятся в\n"
        "                                 WebM программой FFmpeg, --no-films их не берёт\n"
        "  zim [--no-films] [--second-disc ДИСК2] ДИСК ФАЙЛ.zim\n"
        "                                 те же страницы одним файлом ZIM для Kiwix\n"
        "                                 (kiwix-serve, приложения Kiwix), с поиском\n"
        "  bookmarks ДИСК                 закладки читателя и недавние места этого диска\n"
        "                                 (из системной папки программы)\n"
        "  --help                         эта справка\n"
        "\n"
        "Код выхода: 0 - готово, замечаний нет; 1 - есть замечания или ошибки в разделах\n"
        "(search: ничего не найдено; site, zim: не все файлы диска прочитаны);\n"
        "2 - ошибка в параметрах или диск не читается.\n");
}

// Chooses the command and is the one place where the exceptions of the command functions become
// messages and exit codes. Without arguments value(0) gives an empty string, which matches no
// command and ends in "не указана команда".
int run(const QStringList &args, Output &o)
{
    const QString command = args.value(0);
    // Help is recognised only as the first argument. `stats --help` reaches parse(), which refuses
    // the option, and the same text then goes to err with exit code 2.
    if (command == u"--help" || command == u"-h" || command == u"help") {
        o.out << usage();
        return Clean;
    }
    try {
        if (command == u"index")
            return runIndex(args, o);
        if (command == u"validate")
            return runValidate(args, o);
        if (command == u"stats")
            return runStats(args, o);
        if (command == u"thumbs")
            return runThumbs(args, o);
        if (command == u"search")
            return runSearch(args, o);
        if (command == u"bookmarks")
            return runBookmarks(args, o);
        if (command == u"site")
            return runExport(args, o, ExportKind::Site);
        if (command == u"zim")
            return runExport(args, o, ExportKind::Zim);
        throw UsageFailure(command.isEmpty()
                               ? QStringLiteral("не указана команда")
                               : QStringLiteral("неизвестная команда %1").arg(command));
    } catch (const UsageFailure &e) {
        // The message comes first and the help after an empty line. The handler below leaves the
        // help out, because there the arguments were understood and the disc was the trouble.
        o.err << QStringLiteral("kraeved-tool: %1\n\n").arg(e.message) << usage() << Qt::flush;
        return UsageError;
    } catch (const Error &e) {
        o.err << QStringLiteral("kraeved-tool: %1").arg(e.message()) << Qt::endl;
        return UsageError;
    }
}

} // namespace kraeved::tool
