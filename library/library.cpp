#include "library/library.h"

#include "app/mainstage.h"

namespace kraeved {

Library::Library(MainStage &stage) : m_stage(stage) {}

void Library::LoadBookList() {}
void Library::SelectBook(bool) {}
int Library::LoadArticle(bool)
{
    return -1;
}
void Library::LoadAboutList() {}
void Library::ShowAboutEntry(bool) {}

} // namespace kraeved
