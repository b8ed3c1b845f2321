#include "media/cinema.h"

#include "app/pageguard.h"
#include "catalogue/disclayout.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/files/textfile.h"
#include "platform/media/mediaplayer.h"
#include "platform/media/videosurface.h"
#include "platform/widgets/messages.h"
#include "ui/tform1.h"
#include "ui/uitexts.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>

#include <climits>

namespace kraeved {

namespace {

QString emptyListText()
{
    return QStringLiteral("Список доступных фильмов пуст...");
}

} // namespace

Cinema::Cinema(TForm1 &form, const DiscPaths &disc, PageGuard &pageGuard)
    : m_form(form), m_disc(disc)
{
    TForm1 &f = m_form;
    // Owned by the main window like its controls, so that it is found there by its name.
    MediaPlayer2 = new MediaPlayer(&f);
    MediaPlayer2->setObjectName(QStringLiteral("MediaPlayer2"));
    // Made before the main window is first shown: the OpenGL surface joins the window then.
    m_surface = VideoSurface::create(MediaPlayer2, f.Panel5);

    connect(f.BitBtn13, &QPushButton::clicked, this, guard(&f, [this] { BitBtn13Click(); }));
    connect(f.BitBtn14, &QPushButton::clicked, this, guard(&f, [this] { BitBtn14Click(); }));
    connect(f.BitBtn15, &QPushButton::clicked, this, guard(&f, [this] { BitBtn15Click(); }));
    connect(f.BitBtn16, &QPushButton::clicked, this, guard(&f, [this] { BitBtn16Click(); }));
    connect(f.Button3, &QPushButton::clicked, this, guard(&f, [this] { Button3Click(); }));
    // Only the user's choice counts; the program's own selections call SelectFilm themselves.
    connect(f.ComboBox7, &QComboBox::activated, this, guard(&f, [this] { SelectFilm(); }));
    // A film that fails while it plays (its open reports by itself). Shown after the event that
    // noticed it, never from inside the media library's event handling.
    connect(MediaPlayer2, &MediaPlayer::errorOccurred, this, [this](int, const QString &text) {
        if (m_opening)
            return;
        QTimer::singleShot(0, this, [this, text] { showErrorBox(&m_form, text); });
    });

    f.Panel5->installEventFilter(this);
    f.ProgressBar2->installEventFilter(this);
    // In the second-disc mode every tab change the user asks for first asks for the first disc.
    pageGuard.addRule([this] { return VideoDiscMode; }, [this] { return PageControl1Changing(); });
}

Cinema::~Cinema()
{
    delete m_surface;
    delete MediaPlayer2;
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
    const QWidget *panel = m_form.Panel5;
    return QRect(1, 1, panel->width() - 2, panel->height() - 2);
}

QString Cinema::filmFile(const QString &discPath) const
{
    if (const auto path = m_disc.find(discPath))
        return *path;
    // Nothing there: the player reports the missing file under the name it would have.
    return QDir(m_disc.root()).filePath(QString(discPath).replace(u'\\', u'/'));
}

int Cinema::LoadFilmList(bool checkOnly)
{
    TForm1 &f = m_form;
    const DiscPaths &disc = m_disc;
    if (disc.isFile(disc::filmListFile())) {
        if (!checkOnly) {
            const QStringList films = readDiscTextLines(disc, disc::filmListFile());
            f.ComboBox7->clear();
            f.ComboBox7->addItems(films);
        }
        return 1;
    }
    f.ComboBox7->clear();
    f.ComboBox7->addItem(emptyListText());
    f.ComboBox7->setCurrentIndex(0);
    f.ComboBox7->setEnabled(false);
    f.Panel6->show();
    VideoDiscMode = true;
    FilmUnavailable = true;
    return -1;
}

void Cinema::SelectFilm()
{
    TForm1 &f = m_form;
    const QString path = filmPath(f.ComboBox7->currentIndex());
    f.ComboBox7->setToolTip(path);
    if (!m_disc.isFile(path)) {
        FilmUnavailable = true;
        f.BitBtn13->setEnabled(false);
        f.BitBtn16->setEnabled(false);
        return;
    }
    // The next tick enables the buttons.
    FilmUnavailable = false;
}

int Cinema::PlayFilm()
{
    // The steps below let window messages run; a second press of Play then waits its turn.
    if (m_inPlayFilm)
        return 1;
    m_inPlayFilm = true;
    const auto done = qScopeGuard([this] { m_inPlayFilm = false; });

    if (LoadFilmList(true) == -1)
        return -1;
    TForm1 &f = m_form;
    HourglassScope hourglass;
    QCoreApplication::processEvents();
    f.BitBtn13->setEnabled(false);
    f.BitBtn14->setEnabled(true);
    f.BitBtn15->setEnabled(true);
    f.BitBtn16->setEnabled(false);
    f.ComboBox7->setEnabled(false);

    // Opened anew every time, so Play always starts the film from its beginning.
    const QString file = filmFile(f.ComboBox7->toolTip());
    m_opening = true;
    const bool opened = MediaPlayer2->tryOpen(file);
    m_opening = false;
    if (!opened)
        throw Error(MediaPlayer2->lastErrorText());
    MediaPlayer2->play();
    placePicture();
    QCoreApplication::processEvents();
    return 1;
}

void Cinema::placePicture()
{
    if (m_surface)
        m_surface->setDisplayRect(m_form.Panel5, pictureRect());
}

void Cinema::CinemaTick()
{
    if (FilmUnavailable)
        return;
    TForm1 &f = m_form;
    switch (MediaPlayer2->mode()) {
    case MediaMode::Playing:
        f.BitBtn13->setEnabled(false);
        f.BitBtn14->setEnabled(true);
        f.BitBtn15->setEnabled(true);
        f.BitBtn16->setEnabled(false);
        f.ComboBox7->setEnabled(false);
        f.ProgressBar2->setEnabled(true);
        ShowFilmTimes();
        break;
    case MediaMode::Stopped:
    case MediaMode::NotReady:
    case MediaMode::NotOpen:
        f.BitBtn13->setEnabled(true);
        f.BitBtn14->setEnabled(false);
        f.BitBtn15->setEnabled(false);
        f.BitBtn16->setEnabled(true);
        f.ComboBox7->setEnabled(true);
        f.Panel5->update();
        f.ProgressBar2->setValue(0);
        f.ProgressBar2->setEnabled(false);
        f.Label22->setEnabled(false);
        f.Label22->setText(QStringLiteral("Начало"));
        f.Label23->setEnabled(false);
        f.Label23->setText(QStringLiteral("Конец"));
        break;
    case MediaMode::Paused:
    case MediaMode::Seeking:
        break;
    }
}

void Cinema::ShowFilmTimes()
{
    TForm1 &f = m_form;
    const qint64 length = MediaPlayer2->lengthFrames();
    const qint64 position = MediaPlayer2->positionFrames();
    // A bar whose range is 0 … 0 would turn into a busy indicator.
    f.ProgressBar2->setMaximum(int(qBound<qint64>(1, length, qint64(INT_MAX))));
    f.ProgressBar2->setValue(int(qBound<qint64>(0, position, qint64(INT_MAX))));
    f.Label22->setEnabled(true);
    f.Label22->setText(timeText(position));
    f.Label23->setEnabled(true);
    f.Label23->setText(timeText(length));
}

void Cinema::SeekFilm(int x)
{
    TForm1 &f = m_form;
    const qint64 target = seekTarget(x, f.ProgressBar2->width(), f.ProgressBar2->maximum());
    // The frame number stays in the right label until the next tick writes the length again.
    f.Label23->setText(QString::number(target));
    f.ProgressBar2->setValue(int(target));
    HourglassScope hourglass;
    MediaPlayer2->seekToFrame(target);
    QCoreApplication::processEvents();
    MediaPlayer2->play();
}

void Cinema::BitBtn13Click()
{
    m_form.ProgressBar2->setValue(0);
    PlayFilm();
}

void Cinema::BitBtn14Click()
{
    MediaPlayer2->togglePause();
}

void Cinema::BitBtn15Click()
{
    TForm1 &f = m_form;
    f.BitBtn13->setEnabled(true);
    f.BitBtn16->setEnabled(true);
    f.BitBtn14->setEnabled(false);
    f.BitBtn15->setEnabled(false);
    f.ProgressBar2->setValue(0);
    MediaPlayer2->stop();
}

void Cinema::BitBtn16Click()
{
    // The file itself goes to the desktop, which opens it with the user's video player.
    const auto path = m_disc.find(m_form.ComboBox7->toolTip());
    if (path)
        QDesktopServices::openUrl(QUrl::fromLocalFile(*path));
}

void Cinema::Panel5Click()
{
    if (m_form.BitBtn14->isEnabled())
        BitBtn14Click();
}

void Cinema::Button3Click()
{
    if (LoadFilmList(false) == -1)
        return;
    TForm1 &f = m_form;
    f.ComboBox7->setEnabled(true);
    f.ComboBox7->setCurrentIndex(0);
    f.Panel6->hide();
    FilmUnavailable = false;
    SelectFilm();
}

bool Cinema::PageControl1Changing()
{
    if (!VideoDiscMode)
        return true;
    TForm1 &f = m_form;
    if (MediaPlayer2->mode() == MediaMode::Playing)
        MediaPlayer2->stop();
    // Released, so that the second disc can be taken out.
    MediaPlayer2->close();
    // Panel6 hidden: the second disc was accepted and the first one is not back yet.
    while (f.Panel6->isHidden()) {
        const QMessageBox::StandardButton answer = showMessage(
            &f, QMessageBox::Critical, QStringLiteral("Внимание!"),
            QStringLiteral("Для возврата к просмотру других вкладок\nвставьте CD#1 \"%1\".")
                .arg(QString::fromUtf8(uitexts::ProductName)),
            QMessageBox::Retry | QMessageBox::Cancel);
        if (answer != QMessageBox::Retry)
            return false;
        if (m_disc.isFile(disc::defaultSettingsFile())) {
            f.Panel6->show();
            return true;
        }
    }
    return true;
}

bool Cinema::isPlaying() const
{
    return MediaPlayer2->mode() == MediaMode::Playing;
}

void Cinema::stop()
{
    MediaPlayer2->stop();
}

bool Cinema::panelClickTarget(const QPoint &pos) const
{
    // Clicks on the second-disc request (its labels, its face) are not clicks on the picture.
    const QWidget *panel6 = m_form.Panel6;
    const QWidget *child = m_form.Panel5->childAt(pos);
    return !(child && (child == panel6 || panel6->isAncestorOf(child)));
}

bool Cinema::eventFilter(QObject *watched, QEvent *event)
{
    TForm1 &f = m_form;
    const QEvent::Type type = event->type();

    if (watched == f.Panel5) {
        if (type == QEvent::Resize) {
            placePicture();
        } else if (type == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            m_panelPressed =
                mouse->button() == Qt::LeftButton && panelClickTarget(mouse->position().toPoint());
        } else if (type == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const bool click = m_panelPressed && mouse->button() == Qt::LeftButton &&
                               f.Panel5->rect().contains(mouse->position().toPoint());
            m_panelPressed = false;
            if (click)
                runGuarded(&f, [this] { Panel5Click(); });
        }
        return QObject::eventFilter(watched, event);
    }

    if (watched == f.ProgressBar2) {
        // Any mouse button seeks; the bar is enabled only while a film plays or is paused.
        if (type == QEvent::MouseButtonPress && f.ProgressBar2->isEnabled()) {
            const int x = qRound(static_cast<QMouseEvent *>(event)->position().x());
            runGuarded(&f, [this, x] { SeekFilm(x); });
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

    return QObject::eventFilter(watched, event);
}

} // namespace kraeved
