#include "media/cinema.h"

#include "app/mainstage.h"

namespace kraeved {

Cinema::Cinema(MainStage &stage) : m_stage(stage) {}

int Cinema::LoadFilmList(bool)
{
    return -1;
}
void Cinema::SelectFilm() {}
void Cinema::CinemaTick() {}
bool Cinema::isPlaying() const
{
    return false;
}
void Cinema::stop() {}

} // namespace kraeved
