#pragma once

#include <QObject>

namespace kraeved {

class MainStage;

// The cinema page: the film list, the film player in the window and the second disc.
class Cinema : public QObject {
    Q_OBJECT
public:
    explicit Cinema(MainStage &stage);

    int LoadFilmList(bool checkOnly);
    void SelectFilm();
    void CinemaTick();
    bool isPlaying() const;
    void stop();

    bool VideoDiscMode = false;
    bool FilmUnavailable = false;

private:
    MainStage &m_stage;
};

} // namespace kraeved
