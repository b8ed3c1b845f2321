/*
 * Restores the program's saved state into the main form and writes it back. LoadSettings() takes
 * the user's file or, when that is missing or incompatible, the disc's defaults; both ways go
 * through ApplySettings(). That method sets the controls in order of dependence (theme, section,
 * photo; then book, article), with the signals of the selection lists blocked and the loaders
 * called by hand between them. SaveSettings() reads the controls back into the same m_settings
 * that loading filled, so what the form shows is what gets stored.
 */
#include "settings/settingscontroller.h"

#include "album/albumcursor.h"
#include "app/programexit.h"
#include "catalogue/catalogueview.h"
#include "catalogue/disclayout.h"
#include "frame/framecontroller.h"
#include "library/library.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/files/textfile.h"
#include "platform/widgets/messages.h"
#include "preview/thumbstrip.h"
#include "ui/tform1.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <limits>

namespace kraeved {

using L = SettingsFile;

SettingsController::SettingsController(TForm1 &form, const DiscPaths &disc,
                                       const QString &systemDir, ProgramExit &exit,
                                       WorkingTime &workingTime, const Restore &restore)
    : m_form(form), m_disc(disc), m_systemDir(systemDir), m_exit(exit), m_workingTime(workingTime),
      m_restore(restore)
{
}

QString SettingsController::userSettingsPath() const
{
    return QDir(m_systemDir).filePath(disc::userSettingsName());
}

// False means that the disc's default settings were needed and not found; the exit has then
// already been requested, and the form has not been filled.
bool SettingsController::LoadSettings()
{
    TForm1 &f = m_form;
    const QString userPath = userSettingsPath();
    if (!QFileInfo::exists(userPath)) {
        if (!LoadDefaultSettings())
            return false;
    } else {
        // This load serves only the check of compatibility; LoadUserSettings() reads the file
        // again together with its fallback.
        const SettingsFile user = SettingsFile::load(userPath);
        if (user.isCompatible()) {
            LoadUserSettings();
        } else {
            showMessage(&f, QMessageBox::Warning, QStringLiteral("Несовместимость версий:"),
                        QStringLiteral("Файл настроек пользователя несовместим с данной "
                                       "версией!\n      \nВсе настройки будут установлены по "
                                       "умолчанию."));
            if (!LoadDefaultSettings())
                return false;
        }
    }
    // These two steps come after the settings are applied, because they read the check boxes and
    // the music order set there.
    f.ComboBox8->setEnabled(f.CheckBox8->isChecked());
    chooseFirstSong();
    return true;
}

void SettingsController::chooseFirstSong()
{
    TForm1 &f = m_form;
    const DiscPaths &disc = m_disc;
    // Without a song list the music controls are hidden or disabled, and continuous music is
    // switched off even if the settings asked for it.
    if (!disc.isFile(disc::songListFile())) {
        f.GroupBox11->hide();
        f.CheckBox3->setChecked(false);
        f.CheckBox3->setEnabled(false);
        f.ComboBox5->setEnabled(false);
        return;
    }
    const QStringList songs = readDiscTextLines(disc, disc::songListFile());
    // Clearing and refilling the box would otherwise report changes of song to its listeners; the
    // signals come back on once the final song is set.
    f.ComboBox6->blockSignals(true);
    f.ComboBox6->clear();
    f.ComboBox6->addItems(songs);
    const int n = int(songs.size());
    int song = 0;
    // Order 0 starts with a random song. The remainder keeps it inside the list: with 7 songs, a
    // generated 23 gives 23 % 7 = 2, the third one. The test of n also prevents a division by zero
    // when the list is empty.
    if (f.ComboBox5->currentIndex() == 0 && n > 0) {
        QRandomGenerator gen{quint32(QDateTime::currentSecsSinceEpoch())};
        song = int(gen.generate() % quint32(n));
    }
    if (f.ComboBox5->currentIndex() == 1)
        song = 0;
    // With continuous music off the box stands at the first song, whatever the order says.
    if (!f.CheckBox3->isChecked())
        song = 0;
    f.ComboBox6->setCurrentIndex(n > 0 ? song : -1);
    f.ComboBox6->blockSignals(false);
    f.ComboBox5->setEnabled(f.CheckBox3->isChecked());
    f.ComboBox6->setToolTip(f.ComboBox6->currentText());
}

bool SettingsController::LoadDefaultSettings()
{
    TForm1 &f = m_form;
    const auto path = m_disc.find(disc::defaultSettingsFile());
    if (!path || !QFileInfo(*path).isFile()) {
        showMessage(&f, QMessageBox::Critical, QStringLiteral("Работа программы невозможна:"),
                    QStringLiteral("Отсутствует необходимый файл\n    \nнастроек по умолчанию "
                                   "\"INI\\KRAEVED.INI\""));
        m_exit.request();
        return false;
    }
    m_defaultSettings = SettingsFile::load(*path, disc::defaultSettingsFile());
    // The working settings are a copy, so that saving changes them and leaves the defaults as they
    // were read. Being the defaults themselves, they need no fallback.
    m_settings = m_defaultSettings;
    m_settings.setFallback(nullptr);
    ApplySettings();
    f.StatusBar4->setPanelText(1, disc::defaultSettingsFile());
    return true;
}

void SettingsController::LoadUserSettings()
{
    TForm1 &f = m_form;
    const QString userPath = userSettingsPath();
    // The disc's defaults complete a short user file and stand in for stale selections.
    if (const auto def = m_disc.find(disc::defaultSettingsFile()); def && QFileInfo(*def).isFile())
        m_defaultSettings = SettingsFile::load(*def, disc::defaultSettingsFile());
    m_settings = SettingsFile::load(userPath);
    // The fallback is set after the load, since the assignment replaces the whole object. It is a
    // pointer to a member, so m_defaultSettings has to stay in place as long as m_settings uses
    // it.
    m_settings.setFallback(&m_defaultSettings);
    ApplySettings();
    f.StatusBar4->setPanelText(1, QDir::toNativeSeparators(userPath));
}

// Turns a stored number into an index for a list of `count` entries. With 5 entries, 3 stays 3 and
// -1 becomes 0; a 9 takes the default if that fits, so a default of 2 gives 2, while a default of
// 7 gives 0. An empty list also yields 0, so the result is not proof that an entry exists.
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
    TForm1 &f = m_form;
    const SettingsFile &s = m_settings;
    const auto flag = [&s](int line) { return s.integer(line) != 0; };

    f.CheckBox4->setChecked(flag(L::Maximise));
    f.CheckBox6->setChecked(flag(L::EventSounds));
    f.CheckBox2->setChecked(flag(L::Preview));
    f.CheckBox7->setChecked(flag(L::PreviewHints));
    m_restore.strip.PreviewApplySetting();
    // Counts at the top of their range (a damaged file) stay there instead of overflowing.
    const int runs = s.integer(L::RunCount);
    // The present run is added here, in the box, and SaveSettings() reads the box back: a stored
    // 41 is shown as 42 and saved as 42.
    f.Memo2->setText(QString::number(runs < std::numeric_limits<int>::max() ? runs + 1 : runs));
    // A negative count (a damaged file) starts again from nothing; one beyond any real use is
    // cut to half the range, from which the clock can tick on for ever.
    m_workingTime.seconds = std::clamp<qint64>(s.wideInteger(L::WorkingSeconds), 0,
                                               std::numeric_limits<qint64>::max() / 2);
    f.Memo1->setText(FrameController::workingTimeText(m_workingTime.seconds));
    f.Memo3->setText(QString::number(s.integer(L::Exports)));
    f.CheckBox8->setChecked(flag(L::FlashDescription));
    const int flashMode = s.integer(L::FlashMode);
    if (f.CheckBox4->isChecked())
        f.showMaximized();
    m_restore.frame.ArrangeMainWindow();
    // Only 0 and 1 are accepted as modes; any other number selects the first entry.
    f.ComboBox8->setCurrentIndex(flashMode == 0 || flashMode == 1 ? flashMode : 0);

    {
        const QSignalBlocker block(f.PageControl1);
        f.PageControl1->setCurrentIndex(selection(L::ActivePage, f.PageControl1->count()));
    }

    {
        const QSignalBlocker block(f.ComboBox1);
        f.ComboBox1->setCurrentIndex(selection(L::Theme, f.ComboBox1->count()));
    }
    // The theme has to be loaded before the section is chosen, because selection() measures the
    // stored section against the number of rows ListBox1 holds at that moment. The section and its
    // photographs, and the book and its articles, depend on each other in the same way.
    m_restore.catalogue.LoadTheme(false, false);
    {
        const QSignalBlocker block(f.ListBox1);
        f.ListBox1->setCurrentRow(selection(L::Section, f.ListBox1->count()));
    }
    m_restore.catalogue.LoadSection(true, false);
    AlbumCursor &cursor = m_restore.cursor;
    const int photo = selection(L::Photo, cursor.photoCount());
    const QString variant = s.text(L::Variant);
    // Only the first letter counts: N is the new photograph and P the plan. Anything else,
    // including the S that SaveSettings() writes and an empty text, means the old one.
    PhotoKind kind = PhotoKind::Old;
    if (variant.startsWith(u'N'))
        kind = PhotoKind::New;
    else if (variant.startsWith(u'P'))
        kind = PhotoKind::Plan;
    // A variant the place no longer has falls back to its old photograph.
    if (cursor.moveTo(photo, kind) < 0 && kind != PhotoKind::Old)
        cursor.moveTo(photo, PhotoKind::Old);

    {
        const QSignalBlocker block(f.ComboBoxEx1);
        f.ComboBoxEx1->setCurrentIndex(selection(L::Book, f.ComboBoxEx1->count()));
    }
    m_restore.library.SelectBook(false);
    {
        const QSignalBlocker block(f.ComboBoxEx2);
        f.ComboBoxEx2->setCurrentIndex(selection(L::Article, f.ComboBoxEx2->count()));
    }
    m_restore.library.LoadArticle(false);
    {
        const QSignalBlocker block(f.ComboBox7);
        f.ComboBox7->setCurrentIndex(selection(L::Film, f.ComboBox7->count()));
    }
    {
        const QSignalBlocker block(f.ComboBox4);
        f.ComboBox4->setCurrentIndex(selection(L::AboutEntry, f.ComboBox4->count()));
    }
    m_restore.library.ShowAboutEntry(false);

    f.CheckBox1->setChecked(flag(L::BlinkNew));
    f.CheckBox5->setChecked(flag(L::BlinkPlan));
    f.CheckBox3->setChecked(flag(L::ContinuousMusic));
    const int order = s.integer(L::MusicOrder);
    // chooseFirstSong() reads this box and the check box above after the settings are applied, to
    // pick a random song (0) or the first (1).
    f.ComboBox5->setCurrentIndex(order == 0 || order == 1 ? order : 0);
}

bool SettingsController::SaveSettings()
{
    TForm1 &f = m_form;
    SettingsFile &s = m_settings;
    const auto bit = [](const QAbstractButton *b) { return b->isChecked() ? 1 : 0; };
    // Settings are addressed by line, so a value must not bring a line break of its own: a text of
    // "12", a break and "7" is stored as "12".
    const auto firstLine = [](const QLineEdit *e) { return e->text().section(u'\n', 0, 0); };

    s.setText(L::RunCount, firstLine(f.Memo2));
    s.setInteger(L::ActivePage, f.PageControl1->currentIndex());
    s.setInteger(L::Theme, f.ComboBox1->currentIndex());
    // With no row selected this stores -1, which selection() turns into the first row at the next
    // load.
    s.setInteger(L::Section, f.ListBox1->currentRow());
    s.setInteger(L::Photo, m_restore.cursor.currentIndex());
    QString variant = QStringLiteral("S");
    if (f.SpeedButton2->isChecked())
        variant = QStringLiteral("N");
    else if (f.SpeedButton3->isChecked())
        variant = QStringLiteral("P");
    s.setText(L::Variant, variant);
    s.setInteger(L::Book, f.ComboBoxEx1->currentIndex());
    s.setInteger(L::Article, f.ComboBoxEx2->currentIndex());
    s.setInteger(L::Film, f.ComboBox7->currentIndex());
    s.setInteger(L::AboutEntry, f.ComboBox4->currentIndex());
    s.setInteger(L::EventSounds, bit(f.CheckBox6));
    s.setInteger(L::Preview, bit(f.CheckBox2));
    s.setInteger(L::PreviewHints, bit(f.CheckBox7));
    s.setInteger(L::BlinkNew, bit(f.CheckBox1));
    s.setInteger(L::BlinkPlan, bit(f.CheckBox5));
    s.setInteger(L::ContinuousMusic, bit(f.CheckBox3));
    s.setInteger(L::MusicOrder, f.ComboBox5->currentIndex());
    s.setInteger(L::FlashDescription, bit(f.CheckBox8));
    s.setInteger(L::FlashMode, f.ComboBox8->currentIndex());
    s.setText(L::Exports, firstLine(f.Memo3));
    // The seconds are kept in 64 bits, so they are written by the wide call, matching the wide
    // read in ApplySettings().
    s.setWideInteger(L::WorkingSeconds, m_workingTime.seconds);
    s.setInteger(L::Maximise, bit(f.CheckBox4));
    // A failed write is reported to the user and returned as false. The new values stay in
    // m_settings, and the form is left as it is, so saving can be tried again.
    try {
        s.save(userSettingsPath());
    } catch (const Error &e) {
        showMessage(&f, QMessageBox::Warning, QStringLiteral("Настройки не сохранены:"),
                    e.message());
        return false;
    }
    return true;
}

} // namespace kraeved
