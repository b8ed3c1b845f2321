#include "album/navigation.h"

#include "album/albumcursor.h"
#include "album/albumplace.h"
#include "platform/widgets/messages.h"
#include "ui/formwidgets.h"
#include "ui/pages.h"

#include <QCursor>

namespace kraeved {

namespace {

// Finds out whether a mouse press on the section list changed its current row; a press that
// did not (the section already selected) still loads the section again, as every click does.
class SectionPressWatch : public QObject {
public:
    explicit SectionPressWatch(QObject *parent) : QObject(parent) {}
    bool rowChanged = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            rowChanged = false;
        return false;
    }
};

} // namespace

Navigation::Navigation(QWidget &window, const SharedControls &shared,
                       const ContentsPage &contentsPage, const AlbumPage &albumPage,
                       AlbumPlace &place, AlbumCursor &cursor)
    : m_window(window), m_shared(shared), m_contentsPage(contentsPage), m_albumPage(albumPage),
      m_place(place), m_cursor(cursor)
{

    connect(m_contentsPage.themeList, &QComboBox::currentIndexChanged, this,
            guard(&m_window, [this](int index) {
                if (index >= 0)
                    onThemeChosen();
            }));

    auto *watch = new SectionPressWatch(this);
    m_contentsPage.sectionList->viewport()->installEventFilter(watch);
    connect(m_contentsPage.sectionList, &QListWidget::currentRowChanged, this,
            guard(&m_window, [this, watch](int row) {
                if (row < 0)
                    return;
                watch->rowChanged = true;
                onSectionChosen();
            }));
    connect(m_contentsPage.sectionList, &QListWidget::itemPressed, this,
            guard(&m_window, [this, watch] {
                if (!watch->rowChanged)
                    onSectionChosen();
                watch->rowChanged = false;
            }));
    connect(m_contentsPage.sectionList, &QListWidget::itemDoubleClicked, this,
            guard(&m_window, [this] { openSectionInAlbum(); }));

    connect(m_albumPage.firstPhotoButton, &QPushButton::clicked, this,
            guard(&m_window, [this] { goToFirstPhoto(); }));
    connect(m_albumPage.previousPhotoButton, &QPushButton::clicked, this,
            guard(&m_window, [this] { goToPreviousPhoto(); }));
    connect(m_albumPage.nextPhotoButton, &QPushButton::clicked, this,
            guard(&m_window, [this] { goToNextPhoto(); }));
    connect(m_albumPage.lastPhotoButton, &QPushButton::clicked, this,
            guard(&m_window, [this] { goToLastPhoto(); }));

    connect(m_albumPage.oldVariantButton, &QToolButton::clicked, this,
            guard(&m_window, [this] { showOldVariant(); }));
    connect(m_albumPage.newVariantButton, &QToolButton::clicked, this,
            guard(&m_window, [this] { showNewVariant(); }));
    connect(m_albumPage.planVariantButton, &QToolButton::clicked, this,
            guard(&m_window, [this] { showPlanVariant(); }));

    connect(m_albumPage.previousSectionButton, &QPushButton::clicked, this,
            guard(&m_window, [this] { goToPreviousSection(); }));
    connect(m_albumPage.nextSectionButton, &QPushButton::clicked, this,
            guard(&m_window, [this] { goToNextSection(); }));

    connect(m_albumPage.photo, &PictureBox::mousePressed, this,
            guard(&m_window, [this](Qt::MouseButton button, QPoint) { onPhotoPressed(button); }));
    // Enter or Space on the focused photograph opens the viewer, the Menu key its menu.
    connect(m_albumPage.photo, &PictureBox::activated, this,
            guard(&m_window, [this] { Q_EMIT viewerRequested(); }));
    connect(m_albumPage.photo, &PictureBox::menuRequested, this,
            guard(&m_window, [this](QPoint pos) {
                m_albumPage.photoMenu->popup(m_albumPage.photo->mapToGlobal(pos));
            }));

    // Switching the show off from its own tick runs the same handler as the user's click.
    connect(m_albumPage.slideShowOption, &QCheckBox::toggled, this,
            guard(&m_window, [this] { onSlideShowToggled(); }));
    connect(m_shared.slideShowTimer, &QTimer::timeout, this,
            guard(&m_window, [this] { slideShowTick(); }));
}

void Navigation::onThemeChosen()
{
    m_place.reloadTheme();
}

void Navigation::onSectionChosen()
{
    m_place.reloadSection();
}

void Navigation::openSectionInAlbum()
{
    // The click before the double click has loaded the section already.
    showPage(*m_shared.pages, Page::Album);
    // The page switch hands the focus on to the first control of the album page, the
    // description pane, which would keep the paging keys for its caret.
    focusPhotograph();
}

void Navigation::focusPhotograph()
{
    // The frame rather than the picture inside it: the picture is hidden while a photograph's
    // file is missing, and a hidden control passes the focus on to the next one.
    m_albumPage.photoFrame->setFocus(Qt::OtherFocusReason);
}

// The moves do not test bounds: the buttons are enabled only where a move is possible.

void Navigation::goToFirstPhoto()
{
    m_cursor.moveTo(0, PhotoKind::Old);
}

void Navigation::goToPreviousPhoto()
{
    m_cursor.moveTo(m_cursor.currentIndex() - 1, PhotoKind::Old);
}

void Navigation::goToNextPhoto()
{
    m_cursor.moveTo(m_cursor.currentIndex() + 1, PhotoKind::Old);
}

void Navigation::goToLastPhoto()
{
    m_cursor.moveTo(m_cursor.photoCount() - 1, PhotoKind::Old);
}

void Navigation::showOldVariant()
{
    m_cursor.showVariant(PhotoKind::Old);
}

void Navigation::showNewVariant()
{
    m_cursor.showVariant(PhotoKind::New);
}

void Navigation::showPlanVariant()
{
    m_cursor.showVariant(PhotoKind::Plan);
}

void Navigation::moveSection(int delta)
{
    m_place.selectSection(m_place.section() + delta);
}

void Navigation::goToPreviousSection()
{
    moveSection(-1);
}

void Navigation::goToNextSection()
{
    moveSection(1);
}

void Navigation::onPhotoPressed(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        Q_EMIT viewerRequested();
    else if (button == Qt::RightButton)
        m_albumPage.photoMenu->popup(QCursor::pos());
}

int Navigation::slideInterval() const
{
    bool ok = false;
    const int seconds = m_albumPage.slideIntervalField->text().trimmed().toInt(&ok);
    return ok ? seconds : m_albumPage.slideIntervalArrows->value();
}

void Navigation::onSlideShowToggled()
{
    if (m_albumPage.slideShowOption->isChecked()) {
        m_slideCountdown = slideInterval();
        m_albumPage.nextPhotoButton->setText(QString::number(m_slideCountdown));
        m_shared.slideShowTimer->start();
    } else {
        m_shared.slideShowTimer->stop();
        m_albumPage.nextPhotoButton->setText(QString());
    }
}

void Navigation::slideShowTick()
{
    const bool albumInFront = isPageInFront(*m_shared.pages, Page::Album);
    // On another page the show pauses: the countdown stands still.
    if (albumInFront)
        --m_slideCountdown;
    m_albumPage.nextPhotoButton->setText(QString::number(m_slideCountdown));

    // A next photograph exists while one is on display and it is not the section's last.
    const bool hasNext = m_cursor.hasPhoto() && !m_cursor.isLast();
    if (m_slideCountdown == 0 && hasNext) {
        m_slideCountdown = slideInterval();
        m_albumPage.nextPhotoButton->setText(QString::number(m_slideCountdown));
        // The move a Page Down would make: on the album page, unless a text pane keeps the key
        // for its caret. The end of the section is noticed by the next tick, as a key typed
        // now would have moved only after this tick.
        if (albumInFront && !slideKeyTakenByPane())
            m_cursor.moveTo(m_cursor.currentIndex() + 1, PhotoKind::Old);
        return;
    }

    if (!hasNext) {
        // The last photograph of the section is on display: the show ends.
        m_albumPage.nextPhotoButton->setText(QString());
        m_albumPage.slideShowOption->setChecked(false);
        m_shared.slideShowTimer->stop();
    }
}

bool Navigation::slideKeyTakenByPane() const
{
    const QWidget *focus = m_window.focusWidget();
    const auto inside = [focus](const QWidget *pane) {
        return focus && (focus == pane || pane->isAncestorOf(focus));
    };
    return inside(m_albumPage.descriptionPane) || inside(m_albumPage.datingPane);
}

} // namespace kraeved
