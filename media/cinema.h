#pragma once

#include "platform/files/discpaths.h"
#include "platform/files/localcopies.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

class QEvent;

class QWidget;

namespace kraeved {

class PageGuard;
struct CinemaPage;
class MediaPlayer;
class VideoSurface;

// The cinema page: the film list, the film player in the window and the second disc.
//
// The films VIDEO\NN.AVI are listed in VIDEO\FILMS.INI and play inside screenPanel. cinemaTick
// (every tick of pulseTimer) brings the buttons, the seek bar and the time labels up to date with
// the player. When the list is not on the disc the page asks for the second disc; once that was
// accepted, every tab change the user asks for first asks for the first disc back (a rule of
// the page guard).
// Where the second disc comes from when the first is an image: the disc given at start, else the
// one chosen for this first disc before (remembered in the system folder), else a disc beside the
// first that holds the film list, else the one the user picks in "Выберите образ второго диска".
// Its films then play while every other page keeps reading the first disc, so no tab change asks
// for the first disc back.
struct SecondDiscOptions {
    QString given;     // --second-disc, a folder or an image
    QString systemDir; // where the choice is remembered; empty: not remembered
};

class Cinema : public QObject {
    Q_OBJECT
public:
    // Registers the second-disc rule with the page guard.
    Cinema(QWidget &window, const CinemaPage &cinemaPage, const DiscPaths &disc,
           PageGuard &pageGuard, SecondDiscOptions second = {});
    ~Cinema() override;

    // Reads the film list into filmList (only checks for it when `checkOnly`): 1. Without the
    // list: the empty-list text, secondDiscPanel and the second-disc mode; −1.
    int loadFilmList(bool checkOnly);
    // The film list as shown.
    QStringList filmTitles() const;
    // The film selected in the list, and the list's length.
    int film() const;
    int filmCount() const;
    // Selects film `index` as the program's own step (the restored settings): nothing plays
    // and nothing is shown until selectFilm. An index outside the list is refused.
    bool chooseFilm(int index);
    // The film selected in filmList becomes the one to play; a missing file disables Play and
    // Win.
    void selectFilm();
    // Plays the selected film from its beginning in screenPanel; −1 when the film list is gone.
    // Throws Error when the film cannot be opened.
    int playFilm();
    void cinemaTick();
    void showFilmTimes();
    // Seeks to the frame under `x` on the seek bar and plays from there.
    void seekFilm(int x);

    void onPlayPressed();       // play
    void pauseOrResumeFilm();   // pause / resume
    void stopFilm();            // stop
    void playInDesktopPlayer(); // the desktop's own video player
    void onScreenClicked();
    void checkSecondDisc(); // "Проверить": is the second disc in?
    // Asked before every tab change the user makes; false keeps the current tab.
    bool allowPageChange();

    bool isPlaying() const;
    // Stops the film (the file stays open); used by the shutdown.
    void stop();

    // The film file for a position of the film list ("VIDEO\07.AVI").
    static QString filmPath(int index);
    // A frame count at 25 frames per second as minutes and seconds: "2м.5сек.".
    static QString timeText(qint64 frames);
    // The frame under `x` on a bar `width` pixels wide whose maximum is `maximum`, computed in
    // single precision and truncated toward zero.
    static qint64 seekTarget(int x, int width, int maximum);

    // Where the picture goes inside screenPanel: one pixel inside its border on every side.
    QRect pictureRect() const;
    // Made when the first film is shown; null before that and on platforms that cannot show
    // the picture (the film then plays unseen).
    VideoSurface *surface() const { return m_surface; }

    // The film player (object name "MediaPlayer2"), made with the cinema.
    MediaPlayer &filmPlayer() const;
    // The films are on the second disc, which the program was started from.
    bool videoDiscMode() const { return m_videoDiscMode; }
    // The selected film cannot be played: its file is missing or the second disc is not in.
    bool filmUnavailable() const { return m_filmUnavailable; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool panelClickTarget(const QPoint &pos) const;
    // The disc the films are read from: the second disc once one was found, else the first.
    const DiscPaths &films() const { return m_secondDisc ? *m_secondDisc : m_disc; }
    // Takes `path` as the second disc when it holds the film list.
    bool takeSecondDisc(const QString &path);
    // Looks for the second disc: the given or remembered one; for "Проверить" (`check`) also
    // beside the first, then asking the user.
    bool findSecondDisc(bool check);
    void placePicture();

    QWidget &m_window;
    const CinemaPage &m_cinemaPage;
    const DiscPaths &m_disc;
    SecondDiscOptions m_secondOptions;
    std::optional<DiscPaths> m_secondDisc;
    // Files of an image handed to another program, copied out for this run.
    LocalCopies m_copies;
    // The window's (found there by its name); closed when the cinema goes.
    QPointer<MediaPlayer> m_player;
    bool m_videoDiscMode = false;
    bool m_filmUnavailable = false;
    // screenPanel's child: it goes with the window, before the player.
    VideoSurface *m_surface = nullptr;
    bool m_opening = false;
    bool m_inPlayFilm = false;
    bool m_panelPressed = false;
};

} // namespace kraeved
