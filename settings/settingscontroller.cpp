#include "settings/settingscontroller.h"

#include "album/albumcursor.h"
#include "album/albumplace.h"
#include "catalogue/disclayout.h"
#include "frame/framecontroller.h"
#include "library/library.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/files/textfile.h"
#include "platform/widgets/messages.h"
#include "preview/thumbstrip.h"
#include "ui/formwidgets.h"
#include "ui/programexit.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <limits>

namespace kraeved {

using L = SettingsFile;

SettingsController::SettingsController(
    QWidget &window, const SharedControls &shared, const AlbumControls &albumPage,
    const LibraryControls &libraryPage, const CinemaControls &cinemaPage,
    const AboutControls &aboutPage, const SettingsControls &settingsPage, const DiscPaths &disc,
    const QString &systemDir, ProgramExit &exit, WorkingTime &workingTime, const Restore &restore)
    : m_window(window), m_shared(shared), m_albumPage(albumPage), m_libraryPage(libraryPage),
      m_cinemaPage(cinemaPage), m_aboutPage(aboutPage), m_settingsPage(settingsPage), m_disc(disc),
      m_systemDir(systemDir), m_exit(exit), m_workingTime(workingTime), m_restore(restore)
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
    // An unreadable song list leaves the gramophone without songs; the start goes on.
    runGuarded(&m_window, [this] { chooseFirstSong(); });
    return true;
}

void SettingsController::chooseFirstSong()
{
    const DiscPaths &disc = m_disc;
    // Only a missing list means "no music"; anything else in its place is read and, when it is
    // no file, reported as unreadable.
    if (!disc.exists(disc::songListFile())) {
        m_albumPage.GroupBox11->hide();
        m_settingsPage.CheckBox3->setChecked(false);
        m_settingsPage.CheckBox3->setEnabled(false);
        m_settingsPage.ComboBox5->setEnabled(false);
        return;
    }
    m_albumPage.ComboBox6->blockSignals(true);
    m_albumPage.ComboBox6->clear();
    m_albumPage.ComboBox6->blockSignals(false);
    const QStringList songs = readDiscTextLines(disc, disc::songListFile());
    m_albumPage.ComboBox6->blockSignals(true);
    m_albumPage.ComboBox6->addItems(songs);
    const int n = int(songs.size());
    int song = 0;
    if (m_settingsPage.ComboBox5->currentIndex() == 0 && n > 0) {
        QRandomGenerator gen{quint32(QDateTime::currentSecsSinceEpoch())};
        song = int(gen.generate() % quint32(n));
    }
    if (m_settingsPage.ComboBox5->currentIndex() == 1)
        song = 0;
    if (!m_settingsPage.CheckBox3->isChecked())
        song = 0;
    m_albumPage.ComboBox6->setCurrentIndex(n > 0 ? song : -1);
    m_albumPage.ComboBox6->blockSignals(false);
    m_settingsPage.ComboBox5->setEnabled(m_settingsPage.CheckBox3->isChecked());
    m_albumPage.ComboBox6->setToolTip(m_albumPage.ComboBox6->currentText());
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
    // Counts at the top of their range (a damaged file) stay there instead of overflowing.
    const int runs = s.integer(L::RunCount);
    m_settingsPage.Memo2->setText(
        QString::number(runs < std::numeric_limits<int>::max() ? runs + 1 : runs));
    // A negative count (a damaged file) starts again from nothing; one beyond any real use is
    // cut to half the range, from which the clock can tick on for ever.
    m_workingTime.seconds = std::clamp<qint64>(s.wideInteger(L::WorkingSeconds), 0,
                                               std::numeric_limits<qint64>::max() / 2);
    m_settingsPage.Memo1->setText(FrameController::workingTimeText(m_workingTime.seconds));
    m_settingsPage.Memo3->setText(QString::number(s.integer(L::Exports)));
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

    {
        const QSignalBlocker block(m_libraryPage.ComboBoxEx1);
        m_libraryPage.ComboBoxEx1->setCurrentIndex(
            selection(L::Book, m_libraryPage.ComboBoxEx1->count()));
    }
    runGuarded(&m_window, [this] { m_restore.library.SelectBook(false); });
    {
        const QSignalBlocker block(m_libraryPage.ComboBoxEx2);
        m_libraryPage.ComboBoxEx2->setCurrentIndex(
            selection(L::Article, m_libraryPage.ComboBoxEx2->count()));
    }
    runGuarded(&m_window, [this] { m_restore.library.LoadArticle(false); });
    {
        const QSignalBlocker block(m_cinemaPage.ComboBox7);
        m_cinemaPage.ComboBox7->setCurrentIndex(
            selection(L::Film, m_cinemaPage.ComboBox7->count()));
    }
    {
        const QSignalBlocker block(m_aboutPage.ComboBox4);
        m_aboutPage.ComboBox4->setCurrentIndex(
            selection(L::AboutEntry, m_aboutPage.ComboBox4->count()));
    }
    runGuarded(&m_window, [this] { m_restore.library.ShowAboutEntry(false); });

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
    const auto firstLine = [](const QLineEdit *e) { return e->text().section(u'\n', 0, 0); };

    s.setText(L::RunCount, firstLine(m_settingsPage.Memo2));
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
    choice(L::Book, m_libraryPage.ComboBoxEx1->currentIndex());
    choice(L::Article, m_libraryPage.ComboBoxEx2->currentIndex());
    choice(L::Film, m_cinemaPage.ComboBox7->currentIndex());
    choice(L::AboutEntry, m_aboutPage.ComboBox4->currentIndex());
    s.setInteger(L::EventSounds, bit(m_settingsPage.CheckBox6));
    s.setInteger(L::Preview, bit(m_settingsPage.CheckBox2));
    s.setInteger(L::PreviewHints, bit(m_settingsPage.CheckBox7));
    s.setInteger(L::BlinkNew, bit(m_settingsPage.CheckBox1));
    s.setInteger(L::BlinkPlan, bit(m_settingsPage.CheckBox5));
    s.setInteger(L::ContinuousMusic, bit(m_settingsPage.CheckBox3));
    s.setInteger(L::MusicOrder, m_settingsPage.ComboBox5->currentIndex());
    s.setInteger(L::FlashDescription, bit(m_settingsPage.CheckBox8));
    s.setInteger(L::FlashMode, m_settingsPage.ComboBox8->currentIndex());
    s.setText(L::Exports, firstLine(m_settingsPage.Memo3));
    s.setWideInteger(L::WorkingSeconds, m_workingTime.seconds);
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
