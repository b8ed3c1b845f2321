#include "library/library.h"

namespace kraeved {

Library::Library(TForm1 &form, const DiscPaths &disc, SoundService &sound, bool maintainer,
                 UsageNotice &usageNotice)
    : m_form(form), m_disc(disc), m_sound(sound), m_maintainer(maintainer),
      m_usageNotice(usageNotice)
{
}

void Library::LoadBookList() {}
void Library::SelectBook(bool) {}
int Library::LoadArticle(bool)
{
    return -1;
}
void Library::LoadAboutList() {}
void Library::ShowAboutEntry(bool) {}

} // namespace kraeved
