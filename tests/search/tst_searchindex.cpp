// The whole-encyclopedia search without a window: the query rules over a small disc's index,
// the index's life in the system folder (reuse, rebuild, damage, an unwritable folder, a close
// during the build) and hostile files.

#include "platform/files/discpaths.h"
#include "search/discsources.h"
#include "search/indexhost.h"
#include "search/searchtext.h"
#include "tests/search/searchfixture.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kraeved;
using namespace kraeved::search;

namespace {

// The results' keys: disc paths of the texts, "section:TT\SS\" for sections.
QStringList keysOf(const SearchResult &r)
{
    // The keys keep the order of the hits. rowsSayWhatAndWhere depends on this when it asks which
    // hit comes first.
    QStringList keys;
    for (const SearchHit &h : r.hits)
        keys.append(h.doc.key());
    return keys;
}

// The same keys in a fixed order, for comparing two results where only the set of texts matters,
// as between a one-part and a three-part index.
QStringList sortedKeysOf(const SearchResult &r)
{
    QStringList keys = keysOf(r);
    keys.sort();
    return keys;
}

// Builds the index of a disc in a system folder (in `parts` parts when given) and waits for it.
std::unique_ptr<IndexHost> builtIndex(const QString &disc, const QString &systemDir, int parts = 0)
{
    // Serves a first build and a later opening alike: over a system folder that already holds a
    // fitting index the host opens it, and callers tell the two apart by builtThisRun(). The part
    // count is set before start(), and wait() comes before the host is handed out, so callers can
    // search at once. With 0 the count is left to the host.
    auto host = std::make_unique<IndexHost>(disc, systemDir);
    host->setShardsToBuild(parts);
    host->start();
    host->wait();
    return host;
}

// The small disc with 99 long articles more: enough to keep a build busy for a while.
void busyDisc(DiscBuilder &b)
{
    // The articles go to the second book as numbers 0 to 98, each with the same 1000 paragraphs,
    // 99 000 in all. A query for one paragraph's number therefore has a known answer: one hit per
    // article, 99 in total.
    test::searchDisc(b);
    QStringList titles;
    QStringList paragraphs;
    for (int p = 0; p < 1000; ++p)
        paragraphs.append(QStringLiteral("Абзац %1 о старом городе и его улицах.").arg(p));
    for (int a = 0; a < 99; ++a)
        titles.append(QStringLiteral("Статья %1").arg(a));
    b.articles(1, titles);
    for (int a = 0; a < 99; ++a)
        b.article(1, a, paragraphs);
}

// The index folders under "search" in a system folder, names only. A missing "search" folder gives
// an empty list too, so an empty answer means no index and no leftover folder, whether or not
// "search" itself was made.
QStringList indexFolders(const QString &systemDir)
{
    return QDir(systemDir + QStringLiteral("/search")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

// The tests share one disc and one index, made in initTestCase and only read afterwards. A test
// that changes a disc, damages an index or needs another number of parts makes its own temporary
// folders; keep to this, or the outcome will depend on the order of the tests.
class TestSearchIndex : public QObject {
    Q_OBJECT

    QTemporaryDir m_disc;
    QTemporaryDir m_system;
    // Declared after the two folders and so destroyed before them: the host is gone by the time
    // QTemporaryDir removes the files under it.
    std::unique_ptr<IndexHost> m_index;

private Q_SLOTS:
    // QTest runs this once before the other tests, and a failed check here keeps them from running
    // against a missing index.
    void initTestCase()
    {
        // Switched on before the first host exists, so that a writable place asked of
        // QStandardPaths is a test location and not the user's own.
        QStandardPaths::setTestModeEnabled(true);
        DiscBuilder b(m_disc.path());
        test::searchDisc(b);
        m_index = builtIndex(m_disc.path(), m_system.path());
        QVERIFY(m_index->isReady());
        // An index kept elsewhere would still answer queries, but secondStartReusesTheIndex needs
        // one that was stored in the system folder.
        QCOMPARE(m_index->storage(), IndexHost::Storage::SystemFolder);
    }

    // A space at the end of a query marks its last word as finished; without it the word counts as
    // still being typed and matches as a prefix. "found" lists keys that must be among the hits,
    // not the whole result, so a row may have further hits that it does not name; "notFound" lists
    // keys that must be absent.
    void queries_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QStringList>("notFound");
        // The keys follow the numbers of the fixture, two digits for each folder: theme 1, section
        // 1, photograph 193010 of kind N gives 01\01\193010N.RTF, and article 1 of book 0 gives
        // TEXT\00\01.RTF.
        const QString street = QStringLiteral("01\\01\\193010N.RTF");
        const QString house = QStringLiteral("00\\01\\192100S.RTF");
        const QString furnace = QStringLiteral("01\\01\\193010S.RTF");
        const QString plan = QStringLiteral("01\\00\\193000P.RTF");
        const QString streets = QStringLiteral("TEXT\\00\\01.RTF");
        const QString merchants = QStringLiteral("TEXT\\01\\00.RTF");
        const QString authors = QStringLiteral("ABOUT\\01.RTF");
        QTest::newRow("a word finds its other forms everywhere")
            << QStringLiteral("улица ")
            << QStringList{street, house, furnace, plan, streets, authors} << QStringList{};
        // The furnace text has «улицы» but only «Домна» for the first word. It would be a hit if
        // «дом» were taken as a prefix.
        QTest::newRow("a word before the last is no prefix: дом is not домна")
            << QStringLiteral("дом улица ") << QStringList{house, street, plan}
            << QStringList{furnace};
        QTest::newRow("ё and е are one letter, either way")
            << QStringLiteral("елки ") << QStringList{street} << QStringList{};
        QTest::newRow("ё typed finds е written")
            << QStringLiteral("ёлка ") << QStringList{merchants} << QStringList{};
        // Two different texts: "streets" is the article with «улицей», "street" the photograph
        // with «улица».
        QTest::newRow("letter case does not matter")
            << QStringLiteral("УЛИЦЕЙ ") << QStringList{streets, street} << QStringList{};
        // Each text in the second list has just one of the two words: the merchants' article only
        // «купца», the two photographs only a form of «улица».
        QTest::newRow("every word must be present")
            << QStringLiteral("купца улицы ") << QStringList{house}
            << QStringList{merchants, street, furnace};
        QTest::newRow("words in any order")
            << QStringLiteral("дом старый ") << QStringList{street, plan} << QStringList{};
        // Words inside straight quotes must stand side by side in the order typed. Both texts hold
        // «старый дом» as it stands here.
        QTest::newRow("a phrase only in its order")
            << QStringLiteral("\"старый дом\"") << QStringList{street, plan} << QStringList{};
        // The article has «Соборной площади», the section's name «Соборная площадь»: a phrase
        // fixes the order of its words, not their endings.
        QTest::newRow("a phrase matches its words' other forms in its order")
            << QStringLiteral("\"соборная площадь\"")
            << QStringList{streets, QStringLiteral("section:00\\00\\")} << QStringList{};
        QTest::newRow("a phrase in another order finds nothing")
            << QStringLiteral("\"дом старый\"") << QStringList{} << QStringList{street, plan};
        // «собор» begins «Соборной» and «Соборная». The next row has the same letters with a space
        // after them, and the article is no longer found.
        QTest::newRow("the last word while typed is a prefix")
            << QStringLiteral("собор") << QStringList{streets, QStringLiteral("section:00\\00\\")}
            << QStringList{};
        QTest::newRow("a finished word is no prefix")
            << QStringLiteral("собор ") << QStringList{} << QStringList{streets};
        QTest::newRow("numbers as typed")
            << QStringLiteral("1917") << QStringList{streets} << QStringList{house};
        QTest::newRow("the dating line is searched")
            << QStringLiteral("1898") << QStringList{house} << QStringList{};
        // Angle quotes do not make a phrase: in the house's text «купца» comes before «улицы» with
        // other words between them, and it is still found.
        QTest::newRow("punctuation does not matter")
            << QStringLiteral("«улицы», купца!") << QStringList{house} << QStringList{street};
        // The word stands only in the name of theme 1, «Заводская слобода», so both of that
        // theme's sections are hits.
        QTest::newRow("a theme's name finds its sections")
            << QStringLiteral("слобода ")
            << QStringList{QStringLiteral("section:01\\00\\"), QStringLiteral("section:01\\01\\")}
            << QStringList{};
    }
    void queries()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        QFETCH(QStringList, notFound);
        const SearchResult r = m_index->search(query);
        const QStringList keys = keysOf(r);
        // On a failure the message gives the missing key and the keys that were found instead.
        for (const QString &k : found)
            QVERIFY2(keys.contains(k),
                     qPrintable(k + QStringLiteral(" not in ") + keys.join(u' ')));
        for (const QString &k : notFound)
            QVERIFY2(!keys.contains(k), qPrintable(k + QStringLiteral(" in ") + keys.join(u' ')));
        // Nothing is cut off on a disc this small, so the count told to the user equals the rows
        // returned.
        QCOMPARE(r.total, int(r.hits.size()));
        // A row with both lists empty demands no hits at all, which the two loops above could not
        // check.
        if (found.isEmpty() && notFound.isEmpty())
            QVERIFY(r.hits.isEmpty());
    }

    void rowsSayWhatAndWhere()
    {
        // One hit for each query here, but for the section's, so that row 0 is known to be the
        // text whose place line is compared.
        const SearchResult r = m_index->search(QStringLiteral("домна"));
        QCOMPARE(r.hits.size(), 1);
        QCOMPARE(r.hits[0].doc.placeText(),
                 QStringLiteral("Фото 193010 (старое) — Заводская слобода › Завод"));
        QCOMPARE(r.hits[0].dating, QStringLiteral("1910 г."));
        // The dating line is the row's, not the snippet's.
        QCOMPARE(r.matcher.snippetHtml(r.hits[0].body),
                 QStringLiteral("<b>Домна</b> завода стоит у самой улицы."));
        // The text says «План-схема»: the hyphen parts it into two words, and «схема» is found by
        // itself.
        const SearchResult plan = m_index->search(QStringLiteral("схема новая"));
        QCOMPARE(plan.hits.size(), 1);
        QCOMPARE(plan.hits[0].doc.placeText(),
                 QStringLiteral("Фото 193000 (план-схема) — Заводская слобода › Заречье"));
        const SearchResult article = m_index->search(QStringLiteral("базар"));
        QCOMPARE(article.hits.size(), 1);
        QCOMPARE(article.hits[0].doc.placeText(),
                 QStringLiteral("Статья — История города › Улицы"));
        const SearchResult about = m_index->search(QStringLiteral("авторами"));
        QCOMPARE(about.hits.size(), 1);
        QCOMPARE(about.hits[0].doc.placeText(), QStringLiteral("О программе — Авторы"));
        // A section's name may bring other hits with it; what is asked is that the section itself
        // comes first.
        const SearchResult section = m_index->search(QStringLiteral("заречье"));
        QCOMPARE(keysOf(section).first(), QStringLiteral("section:01\\00\\"));
        QCOMPARE(section.hits[0].doc.placeText(),
                 QStringLiteral("Раздел — Заводская слобода › Заречье"));
    }

    void snippetMarksEveryFormAroundTheBestPlace_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("snippet");
        QTest::newRow("forms and ё")
            << QStringLiteral("елка улица") << QStringLiteral("Ёлки росли вдоль улицы.")
            << QStringLiteral("<b>Ёлки</b> росли вдоль <b>улицы</b>.");
        // The text has 15 words and the window takes 6. «улица» also opens the text, but there
        // «дом» is far away, so words 10 to 15 are shown, where the two stand together. The front
        // is cut and gets the ellipsis; the window reaches the end of the text, so none follows.
        QTest::newRow("cut on both sides around the words that come together")
            << QStringLiteral("улица дом")
            << QStringLiteral("улица раз два три четыре пять шесть семь восемь девять "
                              "десять одиннадцать улица дом конец")
            << QStringLiteral("… девять десять одиннадцать <b>улица</b> <b>дом</b> конец");
        QTest::newRow("a phrase's words in other forms")
            << QStringLiteral("\"соборная площадь\"")
            << QStringLiteral("Дома строили на Соборной площади.")
            << QStringLiteral("Дома строили на <b>Соборной</b> <b>площади</b>.");
        // The tags for a match must stay markup while the text's own brackets and ampersand become
        // entities, so escaping cannot simply be run over the finished snippet.
        QTest::newRow("markup is escaped") << QStringLiteral("дом") << QStringLiteral("<дом> & сад")
                                           << QStringLiteral("&lt;<b>дом</b>&gt; &amp; сад");
        QTest::newRow("no match, no snippet")
            << QStringLiteral("сад") << QStringLiteral("дом") << QString();
    }
    void snippetMarksEveryFormAroundTheBestPlace()
    {
        QFETCH(QString, query);
        QFETCH(QString, text);
        QFETCH(QString, snippet);
        // The added space finishes the last word, so it matches by its forms and not as a prefix.
        // 6 is the length of the snippet in words.
        QCOMPARE(QueryMatcher(parseQuery(query + u' ')).snippetHtml(text, 6), snippet);
    }

    // «улиуа» differs from «улица» in one letter. Only that word is replaced: «дом» and the
    // closing space stay, so the suggestion can be searched just as it is. A query that finds
    // something gets no suggestion.
    void misspellingGetsASuggestion()
    {
        const SearchResult r = m_index->search(QStringLiteral("улиуа дом "));
        QVERIFY(r.hits.isEmpty());
        QCOMPARE(r.suggestion, QStringLiteral("улица дом "));
        const SearchResult right = m_index->search(r.suggestion);
        QVERIFY(!right.hits.isEmpty());
        QVERIFY(right.suggestion.isEmpty());
    }

    // A build in several parts (one per core) searches as one index, also at the next start.
    void severalPartsSearchAsOne()
    {
        // A system folder of its own: the shared one already holds this disc's index in one part,
        // which would be opened instead of building three.
        QTemporaryDir system;
        const auto parts = builtIndex(m_disc.path(), system.path(), 3);
        QVERIFY(parts->isReady());
        QCOMPARE(parts->shardCount(), 3);
        QCOMPARE(m_index->shardCount(), 1);
        // The build's processor time is told part by part, beside the worker's own.
        const IndexHost::BuildTimes times = parts->buildTimes();
        QCOMPARE(times.partMs.size(), size_t(3));
        for (double ms : times.partMs)
            QVERIFY(ms > 0);
        QVERIFY(times.serialMs > 0);
        // No part count is asked for here, and the stored three parts are taken as they are.
        const auto next = builtIndex(m_disc.path(), system.path());
        QVERIFY(!next->builtThisRun());
        QCOMPARE(next->shardCount(), 3);
        // An index opened, not built: no parts were built.
        QVERIFY(next->buildTimes().partMs.empty());
        // One query of each sort: word forms, a phrase, a prefix, a number from a dating line and
        // a misspelt word.
        for (const char *query : {"улица ", "\"старый дом\"", "собор", "1898", "улиуа дом "}) {
            const QString q = QString::fromUtf8(query);
            const SearchResult one = m_index->search(q);
            for (IndexHost *index : {parts.get(), next.get()}) {
                const SearchResult r = index->search(q);
                QCOMPARE(sortedKeysOf(r), sortedKeysOf(one));
                QCOMPARE(r.total, one.total);
                QCOMPARE(r.suggestion, one.suggestion); // spelling kept by every part
            }
        }
    }

    void secondStartReusesTheIndex()
    {
        // The first host is still alive and has the same index open, so this also checks that two
        // hosts can read one folder.
        const auto again = builtIndex(m_disc.path(), m_system.path());
        QVERIFY(again->isReady());
        QVERIFY(!again->builtThisRun());
        QCOMPARE(again->indexPath(), m_index->indexPath());
        QVERIFY(!again->search(QStringLiteral("домна")).hits.isEmpty());
    }

    void changedDiscRebuilds()
    {
        QTemporaryDir disc, system;
        DiscBuilder b(disc.path());
        test::searchDisc(b);
        // The temporary host is destroyed at the end of this statement and only its path is kept,
        // so the old index is closed before the second build has to remove it.
        const QString before = builtIndex(disc.path(), system.path())->indexPath();
        b.sections(
            1, {QStringLiteral("Заречье"), QStringLiteral("Завод"), QStringLiteral("Пристань")});
        // Two writes in quick succession can get the same file time. Setting it a minute ahead
        // makes the change visible whatever the file system's time resolution.
        b.setFileTime(u"01\\RAZDEL.INI", QDateTime::currentDateTime().addSecs(60));
        const auto after = builtIndex(disc.path(), system.path());
        QVERIFY(after->builtThisRun());
        // The folder's name changes with the disc's state, so an index of the earlier state is not
        // taken for the new one.
        QVERIFY(after->indexPath() != before);
        QVERIFY(!after->search(QStringLiteral("пристань")).hits.isEmpty());
        // The disc's old index is gone: one index per disc.
        QCOMPARE(indexFolders(system.path()),
                 QStringList{QFileInfo(after->indexPath()).fileName()});
    }

    void damagedIndexIsRebuiltSilently_data()
    {
        QTest::addColumn<int>("parts");
        QTest::newRow("one part") << 1;
        QTest::newRow("three parts") << 3;
    }
    void damagedIndexIsRebuiltSilently()
    {
        QFETCH(int, parts);
        QTemporaryDir system;
        // Here too the host is gone before its files are overwritten, so the damage is done to a
        // closed index.
        const QString path = builtIndex(m_disc.path(), system.path(), parts)->indexPath();
        QDirIterator files(path, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            // ReadWrite does not truncate: the first 64 bytes of each file are replaced and the
            // rest stays, which leaves files of a plausible size with a broken beginning.
            QFile f(files.next());
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.write(QByteArray(64, '\xA5'));
        }
        const auto again = builtIndex(m_disc.path(), system.path());
        // "Silently" means that the caller sees only a ready index, rebuilt in the ordinary start.
        QVERIFY(again->builtThisRun());
        QVERIFY(!again->search(QStringLiteral("домна")).hits.isEmpty());
    }

    void unwritableSystemFolderStillSearches()
    {
        QTemporaryDir place;
        // A folder below a file can never be created, whoever runs the test.
        const QString blocker = place.filePath(QStringLiteral("file"));
        // An ordinary file stands where the path needs a folder, so this works even for an
        // administrator, whom permission bits might not stop.
        DiscBuilder::writeFile(blocker, "x");
        const auto index = builtIndex(m_disc.path(), blocker + QStringLiteral("/system"));
        QVERIFY(index->isReady());
        // Which other storage is chosen is left open; it only must not claim the system folder.
        QVERIFY(index->storage() != IndexHost::Storage::SystemFolder);
        QVERIFY(!index->search(QStringLiteral("улицей")).hits.isEmpty());
    }

    void savedDescriptionIsSearchedAtOnce_data()
    {
        QTest::addColumn<int>("parts");
        QTest::newRow("one part") << 1;
        QTest::newRow("three parts") << 3;
    }
    void savedDescriptionIsSearchedAtOnce()
    {
        QFETCH(int, parts);
        QTemporaryDir disc, system;
        DiscBuilder b(disc.path());
        test::searchDisc(b);
        const auto index = builtIndex(disc.path(), system.path(), parts);
        QVERIFY(index->search(QStringLiteral("водокачка")).hits.isEmpty());
        // The file is written first and the index told afterwards, by the path that is also the
        // hit's key.
        b.description(0, 1, 192100, 'S', {QStringLiteral("Водокачка у торговых рядов.")},
                      QStringLiteral("1899 г."));
        index->updateDescription(QStringLiteral("00\\01\\192100S.RTF"));
        const SearchResult r = index->search(QStringLiteral("водокачка"));
        QCOMPARE(keysOf(r), QStringList{QStringLiteral("00\\01\\192100S.RTF")});
        QCOMPARE(r.hits[0].dating, QStringLiteral("1899 г."));
        // «Серебрякова» stood only in the former text. Finding it would mean that the new text was
        // added beside the old one and not put in its place.
        QVERIFY(index->search(QStringLiteral("серебрякова")).hits.isEmpty());
        // Also for the next run.
        const auto next = builtIndex(disc.path(), system.path());
        // The description on the disc is newer than the first build, yet no rebuild follows,
        // unlike in changedDiscRebuilds: the update has to reach the stored index together with
        // whatever marks it as current.
        QVERIFY(!next->builtThisRun());
        QCOMPARE(next->search(QStringLiteral("водокачка")).hits.size(), 1);
    }

    void closingDuringTheBuildLeavesNoIndex_data()
    {
        QTest::addColumn<int>("parts");
        QTest::newRow("one part") << 1;
        QTest::newRow("two parts") << 2;
    }
    void closingDuringTheBuildLeavesNoIndex()
    {
        QFETCH(int, parts);
        QTemporaryDir disc, system;
        DiscBuilder b(disc.path());
        busyDisc(b);
        IndexHost index(disc.path(), system.path());
        index.setShardsToBuild(parts);
        index.start();
        // Stopping is of interest only once texts are going in, so the test waits for the first
        // one. The busy disc is there to leave plenty of work after it.
        QTRY_VERIFY(index.indexedCount() > 0);
        QElapsedTimer stopping;
        stopping.start();
        index.stop();
        // The time is only reported; no limit is checked, since it depends on the machine.
        qInfo("the worker stopped in %lld ms", qint64(stopping.elapsed()));
        QVERIFY(!index.isReady());
        // Nothing under the index's name, no temporary folder left behind.
        QCOMPARE(indexFolders(system.path()), QStringList{});
        const auto next = builtIndex(disc.path(), system.path(), parts);
        QVERIFY(next->builtThisRun());
        // «150» is a prefix here, but paragraph numbers end at 999, so it matches paragraph 150
        // alone, once in each of the 99 articles. A smaller total would show a build that took
        // over something unfinished.
        QCOMPARE(next->search(QStringLiteral("абзац 150")).total, 99);
    }

    // A description saved while the index is built is found with its new text, whether its part
    // had come to it yet or not.
    void descriptionSavedDuringTheBuild()
    {
        QTemporaryDir disc, system;
        DiscBuilder b(disc.path());
        busyDisc(b);
        IndexHost index(disc.path(), system.path());
        index.setShardsToBuild(2);
        index.start();
        QTRY_VERIFY(index.indexedCount() > 0);
        // Listed in sorted order, because the found keys are sorted before the comparison.
        const QStringList saved = {QStringLiteral("00\\01\\192100S.RTF"),
                                   QStringLiteral("01\\01\\193010S.RTF")};
        b.description(0, 1, 192100, 'S', {QStringLiteral("Водокачка у торговых рядов.")},
                      QStringLiteral("1899 г."));
        b.description(1, 1, 193010, 'S', {QStringLiteral("Водокачка за заводом.")},
                      QStringLiteral("1911 г."));
        // Both files are on the disc before the first call, while the two parts are still being
        // built. The check after wait() must hold whichever text a part had already read.
        for (const QString &path : saved)
            index.updateDescription(path);
        index.wait();
        QVERIFY(index.isReady());
        QStringList found = keysOf(index.search(QStringLiteral("водокачка")));
        found.sort();
        QCOMPARE(found, saved);
        // «Домна» was in the replaced description only, so a hit would be the old text surviving
        // the build.
        QVERIFY(index.search(QStringLiteral("домна")).hits.isEmpty());
    }

    void hostileFilesAreBoundedOrSkipped()
    {
        QTemporaryDir disc, system;
        DiscBuilder b(disc.path());
        test::searchDisc(b);
        // Article 0 stays an ordinary one; 1 to 4 get a hostile file or folder each. The last
        // check of the test finds article 0 among them.
        b.articles(1, {QStringLiteral("Купцы"), QStringLiteral("Бомба"), QStringLiteral("Огромная"),
                       QStringLiteral("Мусор"), QStringLiteral("Папка")});
        // Deeply nested groups and an endless run of one control word.
        QByteArray bomb = "{\\rtf1\\ansi ";
        // 200 000 groups, one inside another, would exhaust the stack of a reader that calls
        // itself for each group.
        bomb += QByteArray(200000, '{') + "bombword" + QByteArray(200000, '}');
        bomb += QByteArray(100000, ' ').replace(" ", "\\par ");
        bomb += "}";
        b.file(u"TEXT\\01\\01.RTF", bomb);
        // A 100 MB article: its beginning is searchable.
        {
            // The block closes the file before the index is built. A chunk is 18 bytes taken 65
            // 536 times, about 1.1 MB, so the loop passes the limit after 89 writes.
            QFile huge(b.filePath(u"TEXT\\01\\02.RTF"));
            QVERIFY(huge.open(QIODevice::WriteOnly));
            huge.write("{\\rtf1\\ansi hugestart ");
            const QByteArray chunk = QByteArray("filler words here ").repeated(1 << 16);
            while (huge.size() < 100 * 1024 * 1024)
                huge.write(chunk);
            huge.write(" hugeend}");
        }
        // Binary junk named .RTF.
        QByteArray junk(256 * 1024, '\0');
        // The fixed seed gives the same junk in every run, so a failure can be repeated.
        QRandomGenerator rng(7);
        for (char &c : junk)
            c = char(rng.bounded(256));
        b.file(u"TEXT\\01\\03.RTF", junk);
        // A folder named as an article.
        QVERIFY(QDir().mkpath(b.filePath(u"TEXT\\01\\04.RTF")));

        const auto index = builtIndex(disc.path(), system.path());
        QVERIFY(index->isReady());
        QCOMPARE(index->search(QStringLiteral("hugestart")).total, 1);
        // The last word is not found: reading stops before the end, which bounds the time and
        // memory one file can cost.
        QCOMPARE(index->search(QStringLiteral("hugeend")).total, 0);
        // Both outcomes are accepted, the nested text read or the file passed over; what counts is
        // that the build came through.
        QVERIFY(index->search(QStringLiteral("bombword")).total <= 1);
        QCOMPARE(index->search(QStringLiteral("купца елка")).total, 1);
    }

    // Each paragraph ends with a line break, and at most one empty paragraph at the end is dropped
    // before the last one is taken as the dating. «Текст» with two empty ones after it loses one,
    // and the other becomes an empty date. A single paragraph is all dating and leaves an empty
    // body.
    void datingLineIsTheLastLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("dating");
        QTest::newRow("last paragraph")
            << QStringLiteral("Текст\nещё\n1905 г.\n") << QStringLiteral("Текст\nещё")
            << QStringLiteral("1905 г.");
        QTest::newRow("one empty paragraph at the end does not count")
            << QStringLiteral("Текст\n1905 г.\n\n") << QStringLiteral("Текст")
            << QStringLiteral("1905 г.");
        QTest::newRow("two empty paragraphs: the date is empty")
            << QStringLiteral("Текст\n\n\n") << QStringLiteral("Текст") << QString();
        QTest::newRow("one paragraph only")
            << QStringLiteral("1905 г.\n") << QString() << QStringLiteral("1905 г.");
    }
    void datingLineIsTheLastLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, body);
        QFETCH(QString, dating);
        const DocumentText split = splitDating(text);
        QCOMPARE(split.body, body);
        QCOMPARE(split.dating, dating);
    }
};

// Supplies main() with an application object. The moc output is included after the class because
// the class is declared in this source and not in a header.
QTEST_MAIN(TestSearchIndex)
#include "tst_searchindex.moc"
