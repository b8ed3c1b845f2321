#include "media/cinema.h"

#include "catalogue/disclayout.h"
#include "platform/files/discchoice.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/files/textfile.h"
#include "platform/media/mediaplayer.h"
#include "platform/media/videosurface.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/handoffcopy.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/opener.h"
#include "ui/formwidgets.h"
#include "ui/pageguard.h"
#include "ui/uitexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTimer>

#include <climits>

namespace kraeved {

namespace {

QString emptyListText()
{
    return QStringLiteral("Список доступных фильмов пуст...");
}

} // namespace

Cinema::Cinema(QWidget &window, const CinemaPage &cinemaPage, const DiscPaths &disc,
               PageGuard &pageGuard, SecondDiscOptions second)
    : m_window(window), m_cinemaPage(cinemaPage), m_disc(disc), m_secondOptions(std::move(second))
{
    // Owned by the main window like its controls, so that it is found there by its name.
    m_player = new MediaPlayer(&m_window);
    m_player->setObjectName(QStringLiteral("MediaPlayer2"));
    // The film's OpenGL surface (and with it the window's OpenGL context) is made when the
    // first film is shown, see placePicture: a start that shows no film needs neither.

    connect(m_cinemaPage.filmPlayButton, &QPushButton::clicked, this,
            guard(&m_window, [this] { onPlayPressed(); }));
    connect(m_cinemaPage.filmPauseButton, &QPushButton::clicked, this,
            guard(&m_window, [this] { pauseOrResumeFilm(); }));
    connect(m_cinemaPage.filmStopButton, &QPushButton::clicked, this,
            guard(&m_window, [this] { stopFilm(); }));
    connect(m_cinemaPage.desktopPlayerButton, &QPushButton::clicked, this,
            guard(&m_window, [this] { playInDesktopPlayer(); }));
    connect(m_cinemaPage.checkDiscButton, &QPushButton::clicked, this,
            guard(&m_window, [this] { checkSecondDisc(); }));
    // Only the user's choice counts; the program's own selections call selectFilm themselves.
    connect(m_cinemaPage.filmList, &QComboBox::activated, this,
            guard(&m_window, [this] { selectFilm(); }));
    // A film that fails while it plays (its open reports by itself). Shown after the event that
    // noticed it, never from inside the media library's event handling.
    connect(m_player, &MediaPlayer::errorOccurred, this,
            guard(&m_window, [this](int, const QString &text) {
                if (m_opening)
                    return;
                QTimer::singleShot(
                    0, this, guard(&m_window, [this, text] { showErrorBox(&m_window, text); }));
            }));

    m_cinemaPage.screenPanel->installEventFilter(this);
    m_cinemaPage.seekBar->installEventFilter(this);
    // In the second-disc mode every tab change the user asks for first asks for the first disc.
    pageGuard.addRule([this] { return m_videoDiscMode; }, [this] { return allowPageChange(); });
}

Cinema::~Cinema()
{
    // The player and the surface are the window's and go with it (the surface first, being a
    // child of a page made before the player). No film plays on without its cinema: the
    // file is closed here, and the surface hides itself with it.
    if (m_player)
        m_player->close();
}

MediaPlayer &Cinema::filmPlayer() const
{
    return *m_player;
}

QString Cinema::filmPath(int index)
{
    return QStringLiteral("VIDEO\\") + disc::twoDigits(index) + QStringLiteral(".AVI");
}

QString Cinema::timeText(qint64 frames)
{
    const qint64 seconds = frames / MediaPlayer::FramesPerSecond;
    return QStringLiteral("%1м.%2сек.").arg(seconds / 60).arg(seconds % 60);
}

qint64 Cinema::seekTarget(int x, int width, int maximum)
{
    if (width <= 0)
        return 0;
    const float target = float(x) / float(width) * float(maximum);
    return qint64(target);
}

QRect Cinema::pictureRect() const
{
    const QWidget *panel = m_cinemaPage.screenPanel;
    return QRect(1, 1, panel->width() - 2, panel->height() - 2);
}

QStringList Cinema::filmTitles() const
{
    QStringList titles;
    for (int i = 0; i < m_cinemaPage.filmList->count(); ++i)
        titles.append(m_cinemaPage.filmList->itemText(i));
    return titles;
}

int Cinema::film() const
{
    return m_cinemaPage.filmList->currentIndex();
}

int Cinema::filmCount() const
{
    return m_cinemaPage.filmList->count();
}

bool Cinema::chooseFilm(int index)
{
    if (index < 0 || index >= filmCount())
        return false;
    const QSignalBlocker block(m_cinemaPage.filmList);
    m_cinemaPage.filmList->setCurrentIndex(index);
    return true;
}

bool Cinema::takeSecondDisc(const QString &path)
{
    if (path.isEmpty())
        return false;
    DiscPaths second(path);
    if (!second.isFile(disc::filmListFile()))
        return false;
    m_secondDisc = std::move(second);
    // Both discs are open at once: the first one never has to come back.
    m_videoDiscMode = false;
    if (!m_secondOptions.systemDir.isEmpty() && path != m_secondOptions.given)
        rememberSecondDisc(m_secondOptions.systemDir, m_disc.root(), m_secondDisc->root());
    return true;
}

bool Cinema::findSecondDisc(bool check)
{
    if (takeSecondDisc(m_secondOptions.given))
        return true;
    // A disc folder is the drive, where the second disc goes in in place of the first.
    if (!m_disc.isImage())
        return false;
    if (!m_secondOptions.systemDir.isEmpty() &&
        takeSecondDisc(rememberedSecondDisc(m_secondOptions.systemDir, m_disc.root())))
        return true;
    if (!check)
        return false;
    if (takeSecondDisc(findDiscBeside(m_disc.root(), disc::filmListFile())))
        return true;
    const std::optional<QString> chosen = askOpenFileName(&m_window, secondDiscDialogRequest());
    return chosen && takeSecondDisc(discOfChoice(*chosen));
}

int Cinema::loadFilmList(bool checkOnly)
{
    // The second disc given at start or chosen before is taken as soon as the first disc is found
    // without the list.
    if (!checkOnly && !m_secondDisc && !m_disc.exists(disc::filmListFile()))
        findSecondDisc(false);
    const DiscPaths &disc = films();
    // Something other than a file in the list's place (a folder, a pipe) is read at loading
    // and reported as unreadable; the check before a film takes only a file.
    if (disc.isFile(disc::filmListFile()) || (!checkOnly && disc.exists(disc::filmListFile()))) {
        if (!checkOnly) {
            const QStringList films = readDiscTextLines(disc, disc::filmListFile());
            m_cinemaPage.filmList->clear();
            m_cinemaPage.filmList->addItems(films);
        }
        return 1;
    }
    m_cinemaPage.filmList->clear();
    m_cinemaPage.filmList->addItem(emptyListText());
    m_cinemaPage.filmList->setCurrentIndex(0);
    m_cinemaPage.filmList->setEnabled(false);
    m_cinemaPage.secondDiscPanel->show();
    m_videoDiscMode = true;
    m_filmUnavailable = true;
    return -1;
}

void Cinema::selectFilm()
{
    const QString path = filmPath(m_cinemaPage.filmList->currentIndex());
    m_cinemaPage.filmList->setToolTip(path);
    if (!films().isFile(path)) {
        m_filmUnavailable = true;
        m_cinemaPage.filmPlayButton->setEnabled(false);
        m_cinemaPage.desktopPlayerButton->setEnabled(false);
        return;
    }
    // The next tick enables the buttons.
    m_filmUnavailable = false;
}

int Cinema::playFilm()
{
    // The steps below let window messages run; a second press of Play then waits its turn.
    if (m_inPlayFilm)
        return 1;
    m_inPlayFilm = true;
    const auto done = qScopeGuard([this] { m_inPlayFilm = false; });

    if (loadFilmList(true) == -1)
        return -1;
    HourglassScope hourglass;
    QCoreApplication::processEvents();
    m_cinemaPage.filmPlayButton->setEnabled(false);
    m_cinemaPage.filmPauseButton->setEnabled(true);
    m_cinemaPage.filmStopButton->setEnabled(true);
    m_cinemaPage.desktopPlayerButton->setEnabled(false);
    m_cinemaPage.filmList->setEnabled(false);

    // Opened anew every time, so Play always starts the film from its beginning.
    m_opening = true;
    const bool opened = m_player->tryOpen(films(), m_cinemaPage.filmList->toolTip());
    m_opening = false;
    if (!opened)
        throw Error(m_player->lastErrorText(), m_player->lastUnreadableFile());
    m_player->play();
    placePicture();
    QCoreApplication::processEvents();
    return 1;
}

void Cinema::placePicture()
{
    const MediaMode mode = m_player->mode();
    if (!m_surface && mode != MediaMode::NotOpen && mode != MediaMode::Stopped)
        m_surface = VideoSurface::create(m_player, m_cinemaPage.screenPanel);
    if (m_surface)
        m_surface->setDisplayRect(m_cinemaPage.screenPanel, pictureRect());
}

void Cinema::cinemaTick()
{
    if (m_filmUnavailable)
        return;
    switch (m_player->mode()) {
    case MediaMode::Playing:
        m_cinemaPage.filmPlayButton->setEnabled(false);
        m_cinemaPage.filmPauseButton->setEnabled(true);
        m_cinemaPage.filmStopButton->setEnabled(true);
        m_cinemaPage.desktopPlayerButton->setEnabled(false);
        m_cinemaPage.filmList->setEnabled(false);
        m_cinemaPage.seekBar->setEnabled(true);
        showFilmTimes();
        break;
    case MediaMode::Stopped:
    case MediaMode::NotReady:
    case MediaMode::NotOpen:
        m_cinemaPage.filmPlayButton->setEnabled(true);
        m_cinemaPage.filmPauseButton->setEnabled(false);
        m_cinemaPage.filmStopButton->setEnabled(false);
        m_cinemaPage.desktopPlayerButton->setEnabled(true);
        m_cinemaPage.filmList->setEnabled(true);
        m_cinemaPage.screenPanel->update();
        m_cinemaPage.seekBar->setValue(0);
        m_cinemaPage.seekBar->setEnabled(false);
        m_cinemaPage.filmStartLabel->setEnabled(false);
        m_cinemaPage.filmStartLabel->setText(QStringLiteral("Начало"));
        m_cinemaPage.filmEndLabel->setEnabled(false);
        m_cinemaPage.filmEndLabel->setText(QStringLiteral("Конец"));
        break;
    case MediaMode::Paused:
    case MediaMode::Seeking:
        break;
    }
}

void Cinema::showFilmTimes()
{
    const qint64 length = m_player->lengthFrames();
    const qint64 position = m_player->positionFrames();
    // A bar whose range is 0 … 0 would turn into a busy indicator.
    m_cinemaPage.seekBar->setMaximum(int(qBound<qint64>(1, length, qint64(INT_MAX))));
    m_cinemaPage.seekBar->setValue(int(qBound<qint64>(0, position, qint64(INT_MAX))));
    m_cinemaPage.filmStartLabel->setEnabled(true);
    m_cinemaPage.filmStartLabel->setText(timeText(position));
    m_cinemaPage.filmEndLabel->setEnabled(true);
    m_cinemaPage.filmEndLabel->setText(timeText(length));
}

void Cinema::seekFilm(int x)
{
    const qint64 target =
        seekTarget(x, m_cinemaPage.seekBar->width(), m_cinemaPage.seekBar->maximum());
    // The frame number stays in the right label until the next tick writes the length again.
    m_cinemaPage.filmEndLabel->setText(QString::number(target));
    m_cinemaPage.seekBar->setValue(int(target));
    HourglassScope hourglass;
    m_player->seekToFrame(target);
    QCoreApplication::processEvents();
    m_player->play();
}

void Cinema::onPlayPressed()
{
    m_cinemaPage.seekBar->setValue(0);
    playFilm();
}

void Cinema::pauseOrResumeFilm()
{
    m_player->togglePause();
}

void Cinema::stopFilm()
{
    m_cinemaPage.filmPlayButton->setEnabled(true);
    m_cinemaPage.desktopPlayerButton->setEnabled(true);
    m_cinemaPage.filmPauseButton->setEnabled(false);
    m_cinemaPage.filmStopButton->setEnabled(false);
    m_cinemaPage.seekBar->setValue(0);
    m_player->stop();
}

void Cinema::playInDesktopPlayer()
{
    // The file itself goes to the desktop, which opens it with the user's video player.
    const QString film = m_cinemaPage.filmList->toolTip();
    if (!films().isFile(film))
        return;
    // From an image, a copy taken out of it for this run.
    openFile(handOffFile(&m_window, m_copies, films(), film));
}

void Cinema::onScreenClicked()
{
    if (m_cinemaPage.filmPauseButton->isEnabled())
        pauseOrResumeFilm();
}

void Cinema::checkSecondDisc()
{
    if (loadFilmList(false) == -1) {
        if (!findSecondDisc(true) || loadFilmList(false) == -1)
            return;
    }
    m_cinemaPage.filmList->setEnabled(true);
    m_cinemaPage.filmList->setCurrentIndex(0);
    m_cinemaPage.secondDiscPanel->hide();
    m_filmUnavailable = false;
    selectFilm();
}

bool Cinema::allowPageChange()
{
    if (!m_videoDiscMode)
        return true;
    if (m_player->mode() == MediaMode::Playing)
        m_player->stop();
    // Released, so that the second disc can be taken out.
    m_player->close();
    // secondDiscPanel hidden: the second disc was accepted and the first one is not back yet.
    while (m_cinemaPage.secondDiscPanel->isHidden()) {
        const QMessageBox::StandardButton answer = showMessage(
            &m_window, QMessageBox::Critical, QStringLiteral("Внимание!"),
            QStringLiteral("Для возврата к просмотру других вкладок\nвставьте CD#1 \"%1\".")
                .arg(QString::fromUtf8(uitexts::ProductName)),
            QMessageBox::Retry | QMessageBox::Cancel);
        if (answer != QMessageBox::Retry)
            return false;
        if (m_disc.isFile(disc::defaultSettingsFile())) {
            m_cinemaPage.secondDiscPanel->show();
            return true;
        }
    }
    return true;
}

bool Cinema::isPlaying() const
{
    return m_player->mode() == MediaMode::Playing;
}

void Cinema::stop()
{
    m_player->stop();
}

bool Cinema::panelClickTarget(const QPoint &pos) const
{
    // Clicks on the second-disc request (its labels, its face) are not clicks on the picture.
    const QWidget *panel6 = m_cinemaPage.secondDiscPanel;
    const QWidget *child = m_cinemaPage.screenPanel->childAt(pos);
    return !(child && (child == panel6 || panel6->isAncestorOf(child)));
}

bool Cinema::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();

    if (watched == m_cinemaPage.screenPanel) {
        if (type == QEvent::Resize) {
            placePicture();
        } else if (type == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            m_panelPressed =
                mouse->button() == Qt::LeftButton && panelClickTarget(mouse->position().toPoint());
        } else if (type == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const bool click =
                m_panelPressed && mouse->button() == Qt::LeftButton &&
                m_cinemaPage.screenPanel->rect().contains(mouse->position().toPoint());
            m_panelPressed = false;
            if (click)
                runGuarded(&m_window, [this] { onScreenClicked(); });
        }
        return QObject::eventFilter(watched, event);
    }

    if (watched == m_cinemaPage.seekBar) {
        // Any mouse button seeks; the bar is enabled only while a film plays or is paused.
        if (type == QEvent::MouseButtonPress && m_cinemaPage.seekBar->isEnabled()) {
            const int x = qRound(static_cast<QMouseEvent *>(event)->position().x());
            runGuarded(&m_window, [this, x] { seekFilm(x); });
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

    return QObject::eventFilter(watched, event);
}

} // namespace kraeved
