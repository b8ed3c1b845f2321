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
                       const ContentsControls &contentsPage, const AlbumControls &albumPage,
                       AlbumPlace &place, AlbumCursor &cursor)
    : m_window(window), m_shared(shared), m_contentsPage(contentsPage), m_albumPage(albumPage),
      m_place(place), m_cursor(cursor)
{

    connect(m_contentsPage.ComboBox1, &QComboBox::currentIndexChanged, this,
            guard(&m_window, [this](int index) {
                if (index >= 0)
                    ComboBox1Change();
            }));

    auto *watch = new SectionPressWatch(this);
    m_contentsPage.ListBox1->viewport()->installEventFilter(watch);
    connect(m_contentsPage.ListBox1, &QListWidget::currentRowChanged, this,
            guard(&m_window, [this, watch](int row) {
                if (row < 0)
                    return;
                watch->rowChanged = true;
                ListBox1Click();
            }));
    connect(m_contentsPage.ListBox1, &QListWidget::itemPressed, this,
            guard(&m_window, [this, watch] {
                if (!watch->rowChanged)
                    ListBox1Click();
                watch->rowChanged = false;
            }));
    connect(m_contentsPage.ListBox1, &QListWidget::itemDoubleClicked, this,
            guard(&m_window, [this] { ListBox1DblClick(); }));

    connect(m_albumPage.BitBtn3, &QPushButton::clicked, this,
            guard(&m_window, [this] { BitBtn3Click(); }));
    connect(m_albumPage.BitBtn1, &QPushButton::clicked, this,
            guard(&m_window, [this] { BitBtn1Click(); }));
    connect(m_albumPage.BitBtn2, &QPushButton::clicked, this,
            guard(&m_window, [this] { BitBtn2Click(); }));
    connect(m_albumPage.BitBtn4, &QPushButton::clicked, this,
            guard(&m_window, [this] { BitBtn4Click(); }));

    connect(m_albumPage.SpeedButton1, &QToolButton::clicked, this,
            guard(&m_window, [this] { SpeedButton1Click(); }));
    connect(m_albumPage.SpeedButton2, &QToolButton::clicked, this,
            guard(&m_window, [this] { SpeedButton2Click(); }));
    connect(m_albumPage.SpeedButton3, &QToolButton::clicked, this,
            guard(&m_window, [this] { SpeedButton3Click(); }));

    connect(m_albumPage.Button1, &QPushButton::clicked, this,
            guard(&m_window, [this] { Button1Click(); }));
    connect(m_albumPage.Button2, &QPushButton::clicked, this,
            guard(&m_window, [this] { Button2Click(); }));

    connect(m_albumPage.Image1, &PictureBox::mousePressed, this,
            guard(&m_window, [this](Qt::MouseButton button, QPoint) { Image1MouseDown(button); }));

    // Switching the show off from its own tick runs the same handler as the user's click.
    connect(m_albumPage.CheckBox9, &QCheckBox::toggled, this,
            guard(&m_window, [this] { CheckBox9Click(); }));
    connect(m_shared.Timer5, &QTimer::timeout, this, guard(&m_window, [this] { Timer5Timer(); }));
}

void Navigation::ComboBox1Change()
{
    m_place.reloadTheme();
}

void Navigation::ListBox1Click()
{
    m_place.reloadSection();
}

void Navigation::ListBox1DblClick()
{
    // The click before the double click has loaded the section already.
    showPage(*m_shared.PageControl1, Page::Album);
    // The page switch hands the focus on to the first control of the album page, the
    // description pane, which would keep the paging keys for its caret.
    focusPhotograph();
}

void Navigation::focusPhotograph()
{
    // The frame rather than the picture inside it: the picture is hidden while a photograph's
    // file is missing, and a hidden control passes the focus on to the next one.
    m_albumPage.Panel1->setFocus(Qt::OtherFocusReason);
}

// The moves do not test bounds: the buttons are enabled only where a move is possible.

void Navigation::BitBtn3Click()
{
    m_cursor.moveTo(0, PhotoKind::Old);
}

void Navigation::BitBtn1Click()
{
    m_cursor.moveTo(m_cursor.currentIndex() - 1, PhotoKind::Old);
}

void Navigation::BitBtn2Click()
{
    m_cursor.moveTo(m_cursor.currentIndex() + 1, PhotoKind::Old);
}

void Navigation::BitBtn4Click()
{
    m_cursor.moveTo(m_cursor.photoCount() - 1, PhotoKind::Old);
}

void Navigation::SpeedButton1Click()
{
    m_cursor.showVariant(PhotoKind::Old);
}

void Navigation::SpeedButton2Click()
{
    m_cursor.showVariant(PhotoKind::New);
}

void Navigation::SpeedButton3Click()
{
    m_cursor.showVariant(PhotoKind::Plan);
}

void Navigation::moveSection(int delta)
{
    m_place.selectSection(m_place.section() + delta);
}

void Navigation::Button1Click()
{
    moveSection(-1);
}

void Navigation::Button2Click()
{
    moveSection(1);
}

void Navigation::Image1MouseDown(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        Q_EMIT viewerRequested();
    else if (button == Qt::RightButton)
        m_albumPage.PopupMenu3->popup(QCursor::pos());
}

int Navigation::slideInterval() const
{
    bool ok = false;
    const int seconds = m_albumPage.Edit1->text().trimmed().toInt(&ok);
    return ok ? seconds : m_albumPage.UpDown1->value();
}

void Navigation::CheckBox9Click()
{
    if (m_albumPage.CheckBox9->isChecked()) {
        m_slideCountdown = slideInterval();
        m_albumPage.BitBtn2->setText(QString::number(m_slideCountdown));
        m_shared.Timer5->start();
    } else {
        m_shared.Timer5->stop();
        m_albumPage.BitBtn2->setText(QString());
    }
}

void Navigation::Timer5Timer()
{
    const bool albumInFront = isPageInFront(*m_shared.PageControl1, Page::Album);
    // On another page the show pauses: the countdown stands still.
    if (albumInFront)
        --m_slideCountdown;
    m_albumPage.BitBtn2->setText(QString::number(m_slideCountdown));

    if (m_slideCountdown == 0 && m_albumPage.BitBtn2->isEnabled()) {
        m_slideCountdown = slideInterval();
        m_albumPage.BitBtn2->setText(QString::number(m_slideCountdown));
        // The move a Page Down would make: on the album page, unless a text pane keeps the key
        // for its caret. The end of the section is noticed by the next tick, as a key typed
        // now would have moved only after this tick.
        if (albumInFront && !slideKeyTakenByPane())
            m_cursor.moveTo(m_cursor.currentIndex() + 1, PhotoKind::Old);
        return;
    }

    if (!m_albumPage.BitBtn2->isEnabled()) {
        // The last photograph of the section is on display: the show ends.
        m_albumPage.BitBtn2->setText(QString());
        m_albumPage.CheckBox9->setChecked(false);
        m_shared.Timer5->stop();
    }
}

bool Navigation::slideKeyTakenByPane() const
{
    const QWidget *focus = m_window.focusWidget();
    const auto inside = [focus](const QWidget *pane) {
        return focus && (focus == pane || pane->isAncestorOf(focus));
    };
    return inside(m_albumPage.RichEdit4) || inside(m_albumPage.RichEdit6);
}

} // namespace kraeved
