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

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace kraeved {

using L = SettingsFile;

SettingsController::SettingsController(QWidget &window, const SharedControls &shared,
                                       const AlbumControls &albumPage,
                                       const SettingsControls &settingsPage, const DiscPaths &disc,
                                       const QString &systemDir, ProgramExit &exit,
                                       Counters &counters, const Restore &restore)
    : m_window(window), m_shared(shared), m_albumPage(albumPage), m_settingsPage(settingsPage),
      m_disc(disc), m_systemDir(systemDir), m_exit(exit), m_counters(counters), m_restore(restore)
{
}

QString SettingsController::userSettingsPath() const
{
    return QDir(m_systemDir).filePath(disc::userSettingsName());
}

bool SettingsController::LoadSettings()
{
    const QString userPath = userSettingsPath();
    if (!QFileInfo::exists(userPath)) {
        if (!LoadDefaultSettings())
            return false;
    } else {
        const SettingsFile user = SettingsFile::load(userPath);
        if (user.isCompatible()) {
            LoadUserSettings();
        } else {
            showMessage(&m_window, QMessageBox::Warning, QStringLiteral("Несовместимость версий:"),
                        QStringLiteral("Файл настроек пользователя несовместим с данной "
                                       "версией!\n      \nВсе настройки будут установлены по "
                                       "умолчанию."));
            if (!LoadDefaultSettings())
                return false;
        }
    }
    m_settingsPage.ComboBox8->setEnabled(m_settingsPage.CheckBox8->isChecked());
    return true;
}

bool SettingsController::LoadDefaultSettings()
{
    if (!m_disc.isFile(disc::defaultSettingsFile())) {
        showMessage(&m_window, QMessageBox::Critical,
                    QStringLiteral("Работа программы невозможна:"),
                    QStringLiteral("Отсутствует необходимый файл\n    \nнастроек по умолчанию "
                                   "\"INI\\KRAEVED.INI\""));
        m_exit.request();
        return false;
    }
    m_defaultSettings = SettingsFile::load(m_disc, disc::defaultSettingsFile());
    m_settings = m_defaultSettings;
    m_settings.setFallback(nullptr);
    ApplySettings();
    m_shared.StatusBar4->setPanelText(1, disc::defaultSettingsFile());
    return true;
}

void SettingsController::LoadUserSettings()
{
    const QString userPath = userSettingsPath();
    // The disc's defaults complete a short user file and stand in for stale selections.
    if (m_disc.isFile(disc::defaultSettingsFile()))
        m_defaultSettings = SettingsFile::load(m_disc, disc::defaultSettingsFile());
    m_settings = SettingsFile::load(userPath);
    m_settings.setFallback(&m_defaultSettings);
    ApplySettings();
    m_shared.StatusBar4->setPanelText(1, QDir::toNativeSeparators(userPath));
}

int SettingsController::selection(int line, int count) const
{
    const SettingsFile &s = m_settings;
    const int v = s.integer(line);
    if (v < 0)
        return 0;
    if (v < count)
        return v;
    const int d = s.fallbackInteger(line, 0);
    return d >= 0 && d < count ? d : 0;
}

void SettingsController::ApplySettings()
{
    const SettingsFile &s = m_settings;
    const auto flag = [&s](int line) { return s.integer(line) != 0; };

    m_settingsPage.CheckBox4->setChecked(flag(L::Maximise));
    m_settingsPage.CheckBox6->setChecked(flag(L::EventSounds));
    m_settingsPage.CheckBox2->setChecked(flag(L::Preview));
    m_settingsPage.CheckBox7->setChecked(flag(L::PreviewHints));
    m_restore.strip.PreviewApplySetting();
    {
        const int runs = s.integer(L::RunCount);
        const qint64 seconds = s.wideInteger(L::WorkingSeconds);
        m_counters.restore(runs, s.integer(L::Exports), seconds);
    }
    m_settingsPage.CheckBox8->setChecked(flag(L::FlashDescription));
    const int flashMode = s.integer(L::FlashMode);
    if (m_settingsPage.CheckBox4->isChecked())
        m_window.showMaximized();
    m_restore.frame.ArrangeMainWindow();
    m_settingsPage.ComboBox8->setCurrentIndex(flashMode == 0 || flashMode == 1 ? flashMode : 0);

    {
        const QSignalBlocker block(m_shared.PageControl1);
        m_shared.PageControl1->setCurrentIndex(
            selection(L::ActivePage, m_shared.PageControl1->count()));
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
        if (!place.selectTheme(selection(L::Theme, place.themeCount()), Load::Quiet, First::Leave))
            place.reloadTheme(Load::Quiet, First::Leave);
    });
    runGuarded(&m_window, [&] {
        if (!place.selectSection(selection(L::Section, place.sectionCount()), Load::Normal,
                                 First::Leave))
            place.reloadSection(Load::Normal, First::Leave);
    });
    AlbumCursor &cursor = m_restore.cursor;
    const int photo = selection(L::Photo, cursor.photoCount());
    const QString variant = s.text(L::Variant);
    PhotoKind kind = PhotoKind::Old;
    if (variant.startsWith(u'N'))
        kind = PhotoKind::New;
    else if (variant.startsWith(u'P'))
        kind = PhotoKind::Plan;
    // A variant the place no longer has falls back to its old photograph.
    if (cursor.moveTo(photo, kind) < 0 && kind != PhotoKind::Old)
        cursor.moveTo(photo, PhotoKind::Old);

    LibraryPlace &library = m_restore.libraryPlace;
    runGuarded(&m_window, [&] {
        if (!library.selectBook(selection(L::Book, library.bookCount())))
            library.reloadBook();
    });
    runGuarded(&m_window, [&] {
        if (!library.selectArticle(selection(L::Article, library.articleCount())))
            library.reloadArticle();
    });
    m_restore.cinema.chooseFilm(selection(L::Film, m_restore.cinema.filmCount()));
    runGuarded(&m_window, [&] {
        if (!library.selectAboutEntry(selection(L::AboutEntry, library.aboutEntryCount())))
            library.reloadAboutEntry();
    });

    m_settingsPage.CheckBox1->setChecked(flag(L::BlinkNew));
    m_settingsPage.CheckBox5->setChecked(flag(L::BlinkPlan));
    m_settingsPage.CheckBox3->setChecked(flag(L::ContinuousMusic));
    const int order = s.integer(L::MusicOrder);
    m_settingsPage.ComboBox5->setCurrentIndex(order == 0 || order == 1 ? order : 0);
}

bool SettingsController::SaveSettings()
{
    SettingsFile &s = m_settings;
    const auto bit = [](const QAbstractButton *b) { return b->isChecked() ? 1 : 0; };

    s.setInteger(L::RunCount, m_counters.runs());
    s.setInteger(L::ActivePage, m_shared.PageControl1->currentIndex());
    // A list left empty because its file could not be read does not write over the choice
    // the user made in it.
    const auto choice = [&s](int line, int index) {
        if (index >= 0)
            s.setInteger(line, index);
    };
    choice(L::Theme, m_restore.place.theme());
    choice(L::Section, m_restore.place.section());
    choice(L::Photo, m_restore.cursor.currentIndex());
    QString variant = QStringLiteral("S");
    if (m_albumPage.SpeedButton2->isChecked())
        variant = QStringLiteral("N");
    else if (m_albumPage.SpeedButton3->isChecked())
        variant = QStringLiteral("P");
    s.setText(L::Variant, variant);
    choice(L::Book, m_restore.libraryPlace.book());
    choice(L::Article, m_restore.libraryPlace.article());
    choice(L::Film, m_restore.cinema.film());
    choice(L::AboutEntry, m_restore.libraryPlace.aboutEntry());
    s.setInteger(L::EventSounds, bit(m_settingsPage.CheckBox6));
    s.setInteger(L::Preview, bit(m_settingsPage.CheckBox2));
    s.setInteger(L::PreviewHints, bit(m_settingsPage.CheckBox7));
    s.setInteger(L::BlinkNew, bit(m_settingsPage.CheckBox1));
    s.setInteger(L::BlinkPlan, bit(m_settingsPage.CheckBox5));
    s.setInteger(L::ContinuousMusic, bit(m_settingsPage.CheckBox3));
    s.setInteger(L::MusicOrder, m_settingsPage.ComboBox5->currentIndex());
    s.setInteger(L::FlashDescription, bit(m_settingsPage.CheckBox8));
    s.setInteger(L::FlashMode, m_settingsPage.ComboBox8->currentIndex());
    s.setInteger(L::Exports, m_counters.exports());
    s.setWideInteger(L::WorkingSeconds, m_counters.workingSeconds());
    s.setInteger(L::Maximise, bit(m_settingsPage.CheckBox4));
    try {
        s.save(userSettingsPath());
    } catch (const Error &e) {
        showMessage(&m_window, QMessageBox::Warning, QStringLiteral("Настройки не сохранены:"),
                    e.message());
        return false;
    }
    return true;
}

} // namespace kraeved
