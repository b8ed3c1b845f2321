/*
 * Restores the options, counters and reading places from a settings file and gathers them again
 * for saving. loadSettings picks the user's file or the disc's defaults; either way the lines end
 * up in m_settings and applySettings hands their values to the parts in m_restore. The order there
 * matters, because the length of a section, photograph or article list is asked for only after the
 * choice above it is made. saveSettings collects the current values from the same parts and lays
 * them over the lines m_settings already holds.
 */
#include "settings/settingscontroller.h"

#include "album/albumcursor.h"
#include "album/albumplace.h"
#include "catalogue/disclayout.h"
#include "frame/framecontroller.h"
#include "library/libraryplace.h"
#include "media/cinema.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/files/textfile.h"
#include "platform/widgets/messages.h"
#include "preview/thumbstrip.h"
#include "ui/counters.h"
#include "ui/formwidgets.h"
#include "ui/programexit.h"
#include "ui/useroptions.h"

#include <QDir>
#include <QFileInfo>

namespace kraeved {

// The window, controls, disc, exit and counters are held by reference and must outlive this
// object. Restore is copied, but its members are references too, so the same holds for the parts
// it names.
SettingsController::SettingsController(QWidget &window, const SharedControls &shared,
                                       PanelStatusBar &statusBar, const DiscPaths &disc,
                                       const QString &systemDir, ProgramExit &exit,
                                       Counters &counters, const Restore &restore)
    : m_window(window), m_shared(shared), m_statusBar(statusBar), m_disc(disc),
      m_systemDir(systemDir), m_exit(exit), m_counters(counters), m_restore(restore)
{
}

QString SettingsController::userSettingsPath() const
{
    return QDir(m_systemDir).filePath(disc::userSettingsName());
}

bool SettingsController::loadSettings()
{
    const QString userPath = userSettingsPath();
    if (!QFileInfo::exists(userPath)) {
        if (!loadDefaultSettings())
            return false;
    } else {
        // This copy serves the version check alone; loadUserSettings reads the file again and
        // joins the defaults to it.
        const SettingsFile user = SettingsFile::load(userPath);
        if (user.isCompatible()) {
            loadUserSettings();
        } else {
            showMessage(&m_window, QMessageBox::Warning, QStringLiteral("Несовместимость версий:"),
                        QStringLiteral("Файл настроек пользователя несовместим с данной "
                                       "версией!\n      \nВсе настройки будут установлены по "
                                       "умолчанию."));
            if (!loadDefaultSettings())
                return false;
        }
    }
    return true;
}

bool SettingsController::loadDefaultSettings()
{
    if (!m_disc.isFile(disc::defaultSettingsFile())) {
        showMessage(&m_window, QMessageBox::Critical,
                    QStringLiteral("Работа программы невозможна:"),
                    QStringLiteral("Отсутствует необходимый файл\n    \nнастроек по умолчанию "
                                   "\"INI\\KRAEVED.INI\""));
        // Leaving before m_settings is touched means that on a first load isLoaded stays false, so
        // the user's file is not due to be replaced.
        m_exit.request();
        return false;
    }
    m_defaultSettings = SettingsFile::load(m_disc, disc::defaultSettingsFile());
    // A copy, so that later changes by setValues do not alter the defaults. With no fallback
    // behind it, fallbackValues gives 0 for each list position.
    m_settings = m_defaultSettings;
    m_settings.setFallback(nullptr);
    applySettings();
    m_statusBar.setPanelText(1, disc::defaultSettingsFile());
    return true;
}

void SettingsController::loadUserSettings()
{
    const QString userPath = userSettingsPath();
    // The disc's defaults complete a short user file and stand in for stale selections.
    if (m_disc.isFile(disc::defaultSettingsFile()))
        m_defaultSettings = SettingsFile::load(m_disc, disc::defaultSettingsFile());
    // The assignment replaces the whole object, so the fallback has to be set after it and before
    // applySettings reads any value. The fallback is the member m_defaultSettings, which lives as
    // long as m_settings does.
    m_settings = SettingsFile::load(userPath);
    m_settings.setFallback(&m_defaultSettings);
    applySettings();
    m_statusBar.setPanelText(1, QDir::toNativeSeparators(userPath));
}

namespace {

// Paired with storeOptions: an option added to only one of them would be restored without being
// saved, or saved without being restored.
UserOptions::Values optionValues(const Settings &s)
{
    UserOptions::Values v;
    v.maximise = s.maximise;
    v.eventSounds = s.eventSounds;
    v.preview = s.preview;
    v.previewHints = s.previewHints;
    v.flashDescription = s.flashDescription;
    v.flashMode = s.flashMode;
    v.blinkNew = s.blinkNew;
    v.blinkPlan = s.blinkPlan;
    v.continuousMusic = s.continuousMusic;
    v.musicOrder = s.musicOrder;
    return v;
}

void storeOptions(const UserOptions::Values &v, Settings &s)
{
    s.maximise = v.maximise;
    s.eventSounds = v.eventSounds;
    s.preview = v.preview;
    s.previewHints = v.previewHints;
    s.flashDescription = v.flashDescription;
    s.flashMode = v.flashMode;
    s.blinkNew = v.blinkNew;
    s.blinkPlan = v.blinkPlan;
    s.continuousMusic = v.continuousMusic;
    s.musicOrder = v.musicOrder;
}

} // namespace

// With 5 items, stored 3 gives 3; stored 9 gives the fallback 2, but 0 if the fallback is 7. An
// empty list gives 0 as well, so the result may still not exist and callers must cope with a
// refused selection.
int SettingsController::selection(int stored, int fallback, int count)
{
    if (stored < 0)
        return 0;
    if (stored < count)
        return stored;
    return fallback >= 0 && fallback < count ? fallback : 0;
}

void SettingsController::applySettings()
{
    // v has its missing lines filled from the defaults; d holds the default list positions alone,
    // used by selection when a stored one is past the end.
    const Settings v = m_settings.values();
    const Settings d = m_settings.fallbackValues();

    const UserOptions::Values options = optionValues(v);

    // The options go in first because maximise is read back from them a few lines below.
    m_restore.options.restoreViewOptions(options);
    m_restore.strip.previewApplySetting();
    m_counters.restore(v.runCount, v.exports, v.workingSeconds);
    if (m_restore.options.maximise())
        m_window.showMaximized();
    m_restore.frame.arrangeWindow();

    {
        // Keeps the page change from setting off the handlers connected to it while the album and
        // library are not yet restored. The inner braces end the blocking at once.
        const QSignalBlocker block(m_shared.pages);
        m_shared.pages->setCurrentIndex(
            selection(v.activePage, d.activePage, m_shared.pages->count()));
    }

    // The theme loads quietly, its section in full; an album without themes or sections still
    // loads its (empty) place.
    AlbumPlace &place = m_restore.place;
    using Load = AlbumPlace::Load;
    using First = AlbumPlace::FirstPhoto;
    // Each restore below reads files of the disc the program can do without (a section list,
    // a photograph, an article, an About text): one that fails shows its error naming the file
    // and the rest is still restored, with that item empty.
    runGuarded(&m_window, [&] {
        // A refused selection, as with an empty list, falls through to a reload, so the place is
        // loaded in either case. The photograph is left alone here because the cursor picks it
        // further down.
        if (!place.selectTheme(selection(v.theme, d.theme, place.themeCount()), Load::Quiet,
                               First::Leave))
            place.reloadTheme(Load::Quiet, First::Leave);
    });
    runGuarded(&m_window, [&] {
        // sectionCount has to be asked here, after the theme is set; earlier it would not be the
        // length of this theme's list.
        if (!place.selectSection(selection(v.section, d.section, place.sectionCount()),
                                 Load::Normal, First::Leave))
            place.reloadSection(Load::Normal, First::Leave);
    });
    AlbumCursor &cursor = m_restore.cursor;
    // The count is that of the section just selected. A negative result from moveTo leads to a
    // second try only when the stored variant was not already the old one, since that call would
    // be the same.
    const int photo = selection(v.photo, d.photo, cursor.photoCount());
    // A variant the place no longer has falls back to its old photograph.
    if (cursor.moveTo(photo, v.variant) < 0 && v.variant != PhotoKind::Old)
        cursor.moveTo(photo, PhotoKind::Old);

    LibraryPlace &library = m_restore.libraryPlace;
    // The book's article list only: the article chosen next is the one text read.
    runGuarded(&m_window, [&] {
        constexpr auto leave = LibraryPlace::FirstArticle::Leave;
        if (!library.selectBook(selection(v.book, d.book, library.bookCount()), false, leave))
            library.reloadBook(false, leave);
    });
    runGuarded(&m_window, [&] {
        // Must follow the choice of the book, whose articles articleCount counts.
        if (!library.selectArticle(selection(v.article, d.article, library.articleCount())))
            library.reloadArticle();
    });
    m_restore.cinema.chooseFilm(selection(v.film, d.film, m_restore.cinema.filmCount()));
    runGuarded(&m_window, [&] {
        if (!library.selectAboutEntry(
                selection(v.aboutEntry, d.aboutEntry, library.aboutEntryCount())))
            library.reloadAboutEntry();
    });

    // Takes the same option values as restoreViewOptions above, but runs only once the pages have
    // their places.
    m_restore.options.restoreAttentionAndMusic(options);
}

bool SettingsController::saveSettings()
{
    Settings v;
    v.runCount = m_counters.runs();
    v.activePage = m_shared.pages->currentIndex();
    // A list left empty because its file could not be read (-1) does not write over the
    // choice the user made in it.
    v.theme = m_restore.place.theme();
    v.section = m_restore.place.section();
    v.photo = m_restore.cursor.currentIndex();
    v.variant = m_restore.cursor.currentKind();
    v.book = m_restore.libraryPlace.book();
    v.article = m_restore.libraryPlace.article();
    v.film = m_restore.cinema.film();
    v.aboutEntry = m_restore.libraryPlace.aboutEntry();
    // Fills in only the option fields of v; the counters and places around it are set separately.
    storeOptions(m_restore.options.values(), v);
    v.exports = m_counters.exports();
    v.workingSeconds = m_counters.workingSeconds();
    // Lines that setValues does not write, and choices passed as -1, keep what was loaded. This is
    // why the settings must have been read before they are saved.
    m_settings.setValues(v);
    try {
        m_settings.save(userSettingsPath());
    } catch (const Error &e) {
        showMessage(&m_window, QMessageBox::Warning, QStringLiteral("Настройки не сохранены:"),
                    e.message());
        // m_settings already holds the new values at this point, though the file does not.
        return false;
    }
    return true;
}

} // namespace kraeved
