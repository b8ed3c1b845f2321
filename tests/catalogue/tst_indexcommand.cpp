// The maintainer's indexing command on the section list's menu, in the running program.

#include "album/albumcursor.h"
#include "album/albumplace.h"
#include "album/indexcommand.h"
#include "album/navigation.h"
#include "catalogue/catalogueview.h"
#include "platform/files/discpaths.h"
#include "platform/widgets/panelstatusbar.h"
#include "tests/support/stageaccess.h"
#include "tests/support/stagerun.h"
#include "tools/mkdisc/discbuilder.h"
#include "ui/mainwindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>

using namespace kraeved;
using namespace kraeved::test;

namespace {

// An empty result means either an empty file or one that can't be opened, so the test of the empty
// index checks that the file exists separately.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so every case has
// its own disc. A test first finishes changing the disc, then calls start(), selects a section and
// triggers the action.
class TestIndexCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // 00\00 "Площадь": 192005 S+N, 193000 S+P; 00\01 "Пустырь": no photograph.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_builder = std::make_unique<DiscBuilder>(m_dir->path());
        DiscBuilder &b = *m_builder;
        b.minimalDisc();
        b.themes({QStringLiteral("Улицы")});
        b.sections(0, {QStringLiteral("Площадь"), QStringLiteral("Пустырь")});
        b.photo(0, 0, 192005, "SN", {.size = {60, 40}});
        b.photo(0, 0, 193000, "SP", {.size = {60, 40}});
        // Section 1 gets no photo() call, so its folder is made by hand; the empty index is
        // expected inside it.
        QDir().mkpath(b.filePath(u"00\\01\\"));
        b.infoBase();
    }
    void cleanup()
    {
        // The program goes first: deleting the QTemporaryDir removes the disc folder that the
        // program was started on.
        m_run.reset();
        m_builder.reset();
        m_dir.reset();
    }

    // The index of the example section: two records of 19 bytes; after the reload the status
    // bar shows the counts, the index path and the file's date. An older index is replaced.
    void writesTheIndexAndReloads_data()
    {
        QTest::addColumn<bool>("oldIndex");
        QTest::newRow("no index yet") << false;
        QTest::newRow("replaces an index") << true;
    }
    void writesTheIndexAndReloads()
    {
        QFETCH(bool, oldIndex);
        // The older index lists only 192005, so the two records expected below can't come from a
        // file left as it was.
        if (oldIndex)
            m_builder->sectionIndex(0, 0, {192005});
        start(true);
        QVERIFY(form().contents.indexAction->isEnabled());
        selectSection(0);

        form().contents.indexAction->trigger();

        QVERIFY(m_run->messages.isEmpty());
        const QString index = m_builder->filePath(u"00\\00\\RAZDEL.IND");
        // Each photograph gives one record, its S name, although the files were built with N or P
        // too: 17 characters and CR LF make 19 bytes, 38 in all.
        QCOMPARE(readAll(index), QByteArray("00\\00\\192005S.JPG\r\n00\\00\\193000S.JPG\r\n"));
        const PanelStatusBar *bar = form().contents.statusBar;
        // The counts match init(): two photographs, one of them with N and one with P.
        QCOMPARE(bar->panelText(1), QStringLiteral("2"));
        QCOMPARE(bar->panelText(3), QStringLiteral("1"));
        QCOMPARE(bar->panelText(5), QStringLiteral("1"));
        QCOMPARE(bar->panelText(7), QStringLiteral("00\\00\\RAZDEL.IND"));
        QCOMPARE(bar->panelText(9), fileDateText(QFileInfo(index).lastModified()));
        QCOMPARE(m_run->parts().cursor().currentName(), QStringLiteral("00\\00\\192005S.JPG"));
    }

    // A section without a photograph gets an empty index in its own folder, never in the
    // disc's root.
    void emptySectionGetsAnEmptyIndexInItsFolder()
    {
        start(true);
        selectSection(1);
        form().contents.indexAction->trigger();
        QVERIFY(m_run->messages.isEmpty());
        const QString index = m_builder->filePath(u"00\\01\\RAZDEL.IND");
        // QFileInfo::size() is 0 for a missing file as well, so existence has to be checked first.
        QVERIFY(QFileInfo::exists(index));
        QCOMPARE(QFileInfo(index).size(), 0);
        QVERIFY(!QFileInfo::exists(m_dir->path() + QStringLiteral("/RAZDEL.IND")));
        QVERIFY(!QFileInfo::exists(m_dir->path() + QStringLiteral("/00/RAZDEL.IND")));
        QVERIFY(!m_run->parts().cursor().hasPhoto());
    }

    // A read-only disc: a message names the file, the old index stays whole.
    void readOnlyFolderKeepsTheOldIndex()
    {
        m_builder->sectionIndex(0, 0, {192005});
        const QString index = m_builder->filePath(u"00\\00\\RAZDEL.IND");
        const QByteArray before = readAll(index);
        start(true);
        selectSection(0);
        const QString folder = QFileInfo(index).absolutePath();
        const auto permissions = QFile::permissions(folder);
        // Without write permission on the folder, no file in it can be created, renamed or
        // removed; the index file's own permissions stay as they were.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadUser | QFileDevice::ExeUser);
        form().contents.indexAction->trigger();
        // Restored before the checks, because a failed check leaves the function at once and the
        // temporary folder could then not be deleted.
        QFile::setPermissions(folder, permissions);

        QCOMPARE(readAll(index), before);
        QCOMPARE(m_run->messageTitles(), QStringList{IndexCommand::failureTitle()});
        QVERIFY(m_run->messages.first().text.contains(QStringLiteral("00\\00\\RAZDEL.IND")));
        // Exactly one match means that no partly written file with RAZDEL in its name stays beside
        // the index.
        QCOMPARE(QDir(folder).entryList(QDir::Files).filter(QStringLiteral("RAZDEL")).size(), 1);
    }

    // Without the maintainer's mode the item is greyed and does nothing.
    void greyedWithoutMaintainerMode()
    {
        start(false);
        selectSection(0);
        QVERIFY(!form().contents.indexAction->isEnabled());
        form().contents.indexAction->trigger();
        // A disabled QAction ignores trigger(), so the command is also called directly to show
        // that it refuses by itself.
        m_run->parts().indexCommand().indexSections();
        QVERIFY(!QFileInfo::exists(m_builder->filePath(u"00\\00\\RAZDEL.IND")));
    }

private:
    // Valid only between start() and cleanup(), while m_run holds a program.
    MainWindow &form() const { return m_run->stage().form1(); }

    void start(bool maintainer)
    {
        m_run = std::make_unique<StageRun>(m_dir->path());
        MainStageOptions options;
        options.maintainer = maintainer;
        QVERIFY(m_run->start(options));
        QVERIFY(m_run->loaded);
        // Cleared so that the tests see only the messages of the indexing command.
        m_run->messages.clear(); // the usage notice of a first run
    }

    void selectSection(int section) { m_run->parts().place().selectSection(section); }

    // Members are destroyed in reverse order, so the folder outlives the builder and the program
    // here too.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DiscBuilder> m_builder;
    std::unique_ptr<StageRun> m_run;
};

QTEST_MAIN(TestIndexCommand)
#include "tst_indexcommand.moc"
