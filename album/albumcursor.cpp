#include "album/albumcursor.h"

#include <exception>

namespace kraeved {

AlbumCursor::AlbumCursor(QObject *parent) : QObject(parent)
{
}

void AlbumCursor::setPresenter(PhotoPresenter *presenter)
{
    m_presenter = presenter;
}

void AlbumCursor::checkInvariants() const
{
    Q_ASSERT(m_index >= 0);
    Q_ASSERT(m_index < photoCount() || m_index == 0);
    // The lookup goes by Old names, so the name of another variant is turned into its Old form
    // first.
    Q_ASSERT(m_name.isEmpty() ||
             m_photos.names().contains(photoname::withKind(m_name, PhotoKind::Old)));
}

void AlbumCursor::clearSection()
{
    m_photos.clear();
    m_index = 0;
    m_name.clear();
    m_kind = PhotoKind::Old;
    checkInvariants();
}

void AlbumCursor::setSection(SectionPhotoList photos)
{
    m_photos = std::move(photos);
    m_index = 0;
    m_name.clear();
    m_kind = PhotoKind::Old;
    checkInvariants();
    Q_EMIT sectionChanged();
}

void AlbumCursor::whenSettled(std::function<void()> work)
{
    if (m_moves == 0)
        work();
    else
        m_whenSettled.append(std::move(work));
}

int AlbumCursor::moveTo(int index, PhotoKind kind)
{
    const Walk move(*this);
    return step(index, kind);
}

void AlbumCursor::endMove()
{
    --m_moves;
    // What waited for the move runs once the outermost one is done, in the order asked; not
    // while an error is on its way out of the move.
    while (m_moves == 0 && std::uncaught_exceptions() == 0 && !m_whenSettled.isEmpty())
        m_whenSettled.takeFirst()();
}

int AlbumCursor::step(int index, PhotoKind kind)
{
    Q_ASSERT(m_presenter);
    // A navigation button left enabled after a missing file must not carry the cursor off the
    // list.
    if (index < 0 || (index >= photoCount() && index != 0))
        return -1;
    m_index = index;
    const std::optional<QString> name = m_presenter->presentPhoto(kind);
    if (!name)
        return -1;
    m_name = *name;
    m_kind = kind;
    checkInvariants();
    m_presenter->photoPresented();
    Q_EMIT photoShown(m_index, m_name, m_kind);
    return 1;
}

} // namespace kraeved
