// The program on a damaged disc: one file of the demo disc at a time is replaced by what a
// broken copy or a scratched disc gives (a named pipe, a folder, a 3 GB sparse file, a loop of
// links, a read error part-way, a JPEG cut short), and the program is started on it. It must
// load (unless the file is one without which nothing works), say which file it could not read,
// and still answer its keys. Read errors come from the preload library readfault.c, which this
// test runs under; the last case starts the real executable under it.

#include "album/albumcursor.h"
#include "app/mainstage.h"
#include "catalogue/disclayout.h"
#include "catalogue/photoname.h"
#include "library/librarylists.h"
#include "media/cinema.h"
#include "media/musicplayer.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/widgets/picturebox.h"
#include "preview/viewer.h"
#include "tests/support/stagerun.h"
#include "tools/mkdisc/demodisc.h"
#include "ui/mainwindow.h"
#include "ui/pages.h"
#include "ui/uitexts.h"
#include "ui/viewerwindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <dlfcn.h>
#include <sys/stat.h>

using namespace kraeved;
using kraeved::test::StageRun;

namespace {

// What takes the place of the file, or what its reads do.
enum class Fault { Pipe, Folder, Huge, LinkLoop, ReadError, ReadAgain, Truncated };

// The files of the disc the program reads at start or on a first use.
enum class Item {
    InfoBase,
    ThemeList,
    SectionList,
    Index,
    BookList,
    ArticleList,
    AboutList,
    SongList,
    FilmList,
    Photograph,
    Thumbnail,
    Description,
    Article,
    AboutText,
    Song,
    Film
};

// What the user sees.
enum class Outcome {
    Reported,   // the program loads and a message names the file
    StartStops, // a message names the file and the loading ends there (the file is essential)
    Quiet,      // the program loads as without the file, no message (a missing file's rule)
    Partial     // the photograph is shown in part with the hint of a damaged photograph
};

using Configure = void (*)(const char *suffix, long long after, int code);

Configure faultControl()
{
    return reinterpret_cast<Configure>(dlsym(RTLD_DEFAULT, "readfault_configure"));
}

// Bytes that still read before a read error: inside every file the table damages.
constexpr long long ReadErrorAfter = 40;

} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Item)
Q_DECLARE_METATYPE(Outcome)

class TestFaultyDisc : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("KRAEVED_MPV_VO", "null");
        qputenv("KRAEVED_MPV_AO", "null");
        QVERIFY(m_dir.isValid());
        m_disc = m_dir.filePath(QStringLiteral("cdrom"));
        try {
            mkdisc::writeDemoDisc(m_disc);
        } catch (const Error &e) {
            QSKIP(qPrintable(QStringLiteral("no demo disc: ") + e.message()));
        }
        m_configure = faultControl();
        // The items the start shows, as a clean start shows them.
        StageRun run(m_disc);
        QVERIFY(run.start());
        QVERIFY(run.loaded);
        for (const MessageRequest &m : std::as_const(run.messages))
            QVERIFY2(m.icon != QMessageBox::Critical, qPrintable(m.title + u' ' + m.text));
        const MainWindow &f = run.stage().form1();
        m_photo = run.parts().cursor().currentName();
        QVERIFY(!m_photo.isEmpty());
        m_theme = f.contents.themeList->currentIndex();
        m_book = f.library.bookList->currentIndex();
        m_article = f.library.articleList->currentIndex();
        m_about = f.about.aboutEntryList->currentIndex();
        m_song = qMax(0, f.album.songList->currentIndex());
        m_film = qMax(0, f.cinema.filmList->currentIndex());
        m_stripShowsThumbs = f.settings.previewOption->isChecked();
        run.close();
    }

    void faultyFile_data()
    {
        QTest::addColumn<Item>("item");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<Outcome>("outcome");
        const auto row = [](const char *name, Item item, Fault fault, Outcome outcome) {
            QTest::newRow(name) << item << fault << outcome;
        };
        using I = Item;
        using F = Fault;
        using O = Outcome;
        // The files without which nothing works stop the start, as they always did.
        row("information base: read error", I::InfoBase, F::ReadError, O::StartStops);
        row("information base: pipe", I::InfoBase, F::Pipe, O::StartStops);
        row("theme list: read error", I::ThemeList, F::ReadError, O::StartStops);
        row("theme list: 3 GB", I::ThemeList, F::Huge, O::StartStops);
        // The lists: a read error, and each of the things that are no file.
        row("section list: read error", I::SectionList, F::ReadError, O::Reported);
        row("section list: pipe", I::SectionList, F::Pipe, O::Reported);
        row("section list: 3 GB", I::SectionList, F::Huge, O::Reported);
        row("index: read error", I::Index, F::ReadError, O::Reported);
        row("index: 3 GB", I::Index, F::Huge, O::Quiet); // only its first records are read
        row("book list: read error", I::BookList, F::ReadError, O::Reported);
        row("book list: folder", I::BookList, F::Folder, O::Reported);
        row("article list: read error", I::ArticleList, F::ReadError, O::Reported);
        row("article list: link loop", I::ArticleList, F::LinkLoop, O::Reported);
        row("About list: read error", I::AboutList, F::ReadError, O::Reported);
        row("About list: 3 GB", I::AboutList, F::Huge, O::Reported);
        row("song list: read error", I::SongList, F::ReadError, O::Reported);
        row("song list: pipe", I::SongList, F::Pipe, O::Reported);
        row("film list: read error", I::FilmList, F::ReadError, O::Reported);
        row("film list: folder", I::FilmList, F::Folder, O::Reported);
        // The photograph on display, its thumbnail and its description.
        row("photograph: read error", I::Photograph, F::ReadError, O::Reported);
        row("photograph: try again for ever", I::Photograph, F::ReadAgain, O::Reported);
        row("photograph: pipe", I::Photograph, F::Pipe, O::Quiet);
        row("photograph: cut short", I::Photograph, F::Truncated, O::Partial);
        row("thumbnail: read error", I::Thumbnail, F::ReadError, O::Reported);
        row("thumbnail: cut short", I::Thumbnail, F::Truncated, O::Partial);
        row("description: read error", I::Description, F::ReadError, O::Reported);
        row("description: 3 GB", I::Description, F::Huge, O::Reported);
        row("description: folder", I::Description, F::Folder, O::Quiet);
        // The texts of the library and the About page.
        row("article: read error", I::Article, F::ReadError, O::Reported);
        row("article: try again for ever", I::Article, F::ReadAgain, O::Reported);
        row("article: 3 GB", I::Article, F::Huge, O::Reported);
        row("article: pipe", I::Article, F::Pipe, O::Reported);
        row("About text: read error", I::AboutText, F::ReadError, O::Reported);
        row("About text: link loop", I::AboutText, F::LinkLoop, O::Reported);
        // A song and a film, played through the media library.
        row("song: pipe", I::Song, F::Pipe, O::Reported);
        row("song: read error", I::Song, F::ReadError, O::Reported);
        row("film: folder", I::Film, F::Folder, O::Quiet); // as a missing film: Play stays off
        row("film: read error", I::Film, F::ReadError, O::Reported);
    }

    void faultyFile()
    {
        QFETCH(Item, item);
        QFETCH(Fault, fault);
        QFETCH(Outcome, outcome);
        if (item == Item::Thumbnail && !m_stripShowsThumbs)
            QSKIP("the strip shows no thumbnails at start");
        const bool readFault = fault == Fault::ReadError || fault == Fault::ReadAgain;
        if (readFault && !m_configure)
            QSKIP("not run under the read-fault library (LD_PRELOAD)");

        const QString discPath = discPathOf(item);
        const std::optional<QString> fsPath = DiscPaths(m_disc).find(discPath);
        QVERIFY2(fsPath, qPrintable(discPath));
        Damage damage(*fsPath, fault, m_configure);
        QVERIFY2(damage.ok, qPrintable(discPath));

        StageRun run(m_disc);
        // start() returns at the first error box; the loading may go on after it.
        QVERIFY(run.start());
        if (outcome == Outcome::StartStops)
            QTest::qWait(1000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(run.loaded, 20000);
        MainWindow &f = run.stage().form1();
        if (item == Item::Song)
            f.album.songPlayButton->click();
        if (item == Item::Film) {
            f.shared.pages->setCurrentIndex(int(Page::Cinema));
            // The play button is enabled by the cinema's next tick.
            QTRY_VERIFY_WITH_TIMEOUT(
                f.cinema.filmPlayButton->isEnabled() || !run.messages.isEmpty(), 3000);
            if (f.cinema.filmPlayButton->isEnabled())
                f.cinema.filmPlayButton->click();
        }
        QTest::qWait(50);

        const bool named = namesFile(run.messages, discPath, *fsPath);
        switch (outcome) {
        case Outcome::StartStops:
            QVERIFY(!run.loaded);
            QVERIFY2(named, qPrintable(shown(run)));
            return; // the splash stays; nothing more answers by design
        case Outcome::Reported:
            QVERIFY(run.loaded);
            QVERIFY2(named, qPrintable(shown(run)));
            break;
        case Outcome::Quiet:
            QVERIFY(run.loaded);
            QVERIFY2(!named, qPrintable(shown(run)));
            break;
        case Outcome::Partial: {
            QVERIFY(run.loaded);
            QVERIFY2(!named, qPrintable(shown(run)));
            const QString hint = QString::fromUtf8(uitexts::PartialPictureHint);
            if (item == Item::Photograph) {
                QVERIFY(f.album.photo->hasPicture());
                QCOMPARE(f.album.photo->toolTip(), hint);
                // The viewer shows the same part with the same word.
                run.parts().viewer().open();
                QCOMPARE(run.stage().form2().viewerPicture->toolTip(), hint);
                QVERIFY(run.stage().form2().viewerPicture->hasPicture());
                run.stage().form2().close();
            } else {
                bool stripHint = false;
                for (const PictureBox *box : f.findChildren<PictureBox *>())
                    stripHint = stripHint || (box->toolTip() == hint && box->hasPicture());
                QVERIFY(stripHint);
            }
            break;
        }
        }
        // The program still answers: Ctrl+Tab brings the next page to the front.
        const int page = f.shared.pages->currentIndex();
        QTest::keyClick(f.shared.pages, Qt::Key_Tab, Qt::ControlModifier);
        QTRY_VERIFY(f.shared.pages->currentIndex() != page);
        run.close();
    }

    // The user's settings are needed by the start: a read error in them stops it, and nothing
    // is written over them at the close.
    void unreadableUserSettingsAreKept()
    {
        if (!m_configure)
            QSKIP("not run under the read-fault library (LD_PRELOAD)");
        QTemporaryDir system;
        {
            StageRun first(m_disc, system.path());
            QVERIFY(first.start());
            QVERIFY(first.loaded);
            first.close();
        }
        const QString settings = QDir(system.path()).filePath(QStringLiteral("KRAEVED.INI"));
        QFile file(settings);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        QVERIFY(!before.isEmpty());

        m_configure(settings.toUtf8().constData(), ReadErrorAfter, EIO);
        {
            StageRun run(m_disc, system.path());
            QVERIFY(run.start());
            QTest::qWait(500);
            m_configure("", 0, EIO);
            QVERIFY(!run.loaded);
            QVERIFY2(namesFile(run.messages, settings, settings), qPrintable(shown(run)));
            run.close();
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    // The real executable under the read-fault library: an article that cannot be read at start
    // is reported, the start goes on, and a key is answered.
    void realProgramGoesOnPastAnUnreadableArticle()
    {
        const QString discPath = library::articleFile(qMax(0, m_book), qMax(0, m_article));
        const std::optional<QString> fsPath = DiscPaths(m_disc).find(discPath);
        QVERIFY(fsPath);
        QTemporaryDir win;
        const QString log = win.filePath(QStringLiteral("messages.log"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("KRAEVED_WINDIR", win.path());
        env.insert("KRAEVED_MPV_VO", "null");
        env.insert("KRAEVED_MPV_AO", "null");
        env.insert("LD_PRELOAD", KRAEVED_READFAULT);
        env.insert("KRAEVED_FAULT_FILE", suffixOf(*fsPath));
        env.insert("KRAEVED_FAULT_AFTER", QString::number(ReadErrorAfter));
        env.insert("KRAEVED_FAULT_ERRNO", "EIO");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_disc);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral(KRAEVED_PROGRAM),
                {QStringLiteral("WIN"), QStringLiteral("--messages"), log,
                 QStringLiteral("--press"), QStringLiteral("Ctrl+Tab")});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        const qsizetype message = indexOf(lines, [&](const QString &l) {
            return l.startsWith(u"message\t") &&
                   (l.contains(discPath, Qt::CaseInsensitive) || l.contains(*fsPath)) &&
                   l.contains(QStringLiteral("Input/output error"));
        });
        const qsizetype loaded = lines.indexOf(QStringLiteral("loaded"));
        const qsizetype key = lines.indexOf(QStringLiteral("key\tCtrl+Tab"));
        QVERIFY2(message >= 0, qPrintable(lines.join(u'\n')));
        QVERIFY2(loaded > message, qPrintable(lines.join(u'\n')));
        QVERIFY2(key > loaded, qPrintable(lines.join(u'\n')));
    }

private:
    // Replaces or damages one file for the life of the object; the disc is whole again after.
    struct Damage {
        Damage(const QString &path, Fault fault, Configure configure)
            : m_path(path), m_backup(path + QStringLiteral(".whole")), m_configure(configure)
        {
            const QByteArray native = QFile::encodeName(path);
            switch (fault) {
            case Fault::ReadError:
            case Fault::ReadAgain:
                m_configure(suffixOf(path).toUtf8().constData(), ReadErrorAfter,
                            fault == Fault::ReadError ? EIO : EAGAIN);
                ok = true;
                return;
            case Fault::Truncated: {
                ok = QFile::copy(path, m_backup);
                QFile f(path);
                ok = ok && f.resize(f.size() * 3 / 5);
                return;
            }
            default:
                break;
            }
            ok = QFile::rename(path, m_backup);
            if (!ok)
                return;
            switch (fault) {
            case Fault::Pipe:
                ok = ::mkfifo(native.constData(), 0644) == 0;
                break;
            case Fault::Folder:
                ok = QDir().mkdir(path);
                break;
            case Fault::Huge: {
                QFile f(path);
                // Sparse: no block of it is ever written.
                ok = f.open(QIODevice::WriteOnly) && f.resize(qint64(3) << 30);
                break;
            }
            case Fault::LinkLoop:
                ok = QFile::link(QFileInfo(path).fileName(), path);
                break;
            default:
                break;
            }
        }
        ~Damage()
        {
            if (m_configure)
                m_configure("", 0, EIO);
            if (!QFileInfo::exists(m_backup))
                return;
            if (QFileInfo(m_path).isDir())
                QDir(m_path).removeRecursively();
            else
                QFile::remove(m_path);
            QFile::rename(m_backup, m_path);
        }
        bool ok = false;

    private:
        QString m_path;
        QString m_backup;
        Configure m_configure;
    };

    static QString suffixOf(const QString &fsPath)
    {
        // The last two components: unique on the demo disc, and what /proc/self/fd ends with.
        return u'/' + fsPath.section(u'/', -2);
    }

    template <typename P> static qsizetype indexOf(const QStringList &lines, P pred)
    {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (pred(lines[i]))
                return i;
        return -1;
    }

    static bool namesFile(const QList<MessageRequest> &messages, const QString &discPath,
                          const QString &fsPath)
    {
        // One message for every way a disc file cannot be read, naming the file.
        for (const MessageRequest &m : messages)
            if (m.text.startsWith(QStringLiteral("Не удалось прочитать файл ")) &&
                (m.text.contains(discPath, Qt::CaseInsensitive) || m.text.contains(fsPath)))
                return true;
        return false;
    }

    static QString shown(const StageRun &run)
    {
        QStringList texts;
        for (const MessageRequest &m : run.messages)
            texts << m.title + u' ' + m.text;
        return QStringLiteral("messages: ") + texts.join(QStringLiteral(" | "));
    }

    QString discPathOf(Item item) const
    {
        const QString folder = m_photo.left(6);
        switch (item) {
        case Item::InfoBase:
            return disc::infoBaseFile();
        case Item::ThemeList:
            return disc::themeListFile();
        case Item::SectionList:
            return disc::twoDigits(m_theme) + QStringLiteral("\\RAZDEL.INI");
        case Item::Index:
            return folder + QStringLiteral("RAZDEL.IND");
        case Item::BookList:
            return disc::bookListFile();
        case Item::ArticleList:
            return library::articleListFile(qMax(0, m_book));
        case Item::AboutList:
            return disc::aboutListFile();
        case Item::SongList:
            return disc::songListFile();
        case Item::FilmList:
            return disc::filmListFile();
        case Item::Photograph:
            return m_photo;
        case Item::Thumbnail:
            return photoname::withKind(m_photo, PhotoKind::Thumb);
        case Item::Description:
            return photoname::descriptionFor(m_photo);
        case Item::Article:
            return library::articleFile(qMax(0, m_book), qMax(0, m_article));
        case Item::AboutText:
            return library::aboutText(qMax(0, m_about));
        case Item::Song:
            return MusicPlayer::songPath(m_song);
        case Item::Film:
            return Cinema::filmPath(m_film);
        }
        return {};
    }

    QTemporaryDir m_dir;
    QString m_disc;
    Configure m_configure = nullptr;
    QString m_photo;
    int m_theme = 0;
    int m_book = 0;
    int m_article = 0;
    int m_about = 0;
    int m_song = 0;
    int m_film = 0;
    bool m_stripShowsThumbs = false;
};

QTEST_MAIN(TestFaultyDisc)
#include "tst_faultydisc.moc"
