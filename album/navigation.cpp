#include "album/navigation.h"

#include "album/albumcursor.h"
#include "catalogue/catalogueview.h"
#include "platform/widgets/messages.h"
#include "preview/viewer.h"
#include "ui/pages.h"
#include "ui/tform1.h"

#include <QCursor>
#include <QSignalBlocker>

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

Navigation::Navigation(TForm1 &form, CatalogueView &catalogue, AlbumCursor &cursor, Viewer &viewer)
    : m_form(form), m_catalogue(catalogue), m_cursor(cursor), m_viewer(viewer)
{
    TForm1 &f = m_form;

    connect(f.ComboBox1, &QComboBox::currentIndexChanged, this, guard(&f, [this](int index) {
                if (index >= 0)
                    ComboBox1Change();
            }));

    auto *watch = new SectionPressWatch(this);
    f.ListBox1->viewport()->installEventFilter(watch);
    connect(f.ListBox1, &QListWidget::currentRowChanged, this, guard(&f, [this, watch](int row) {
                if (row < 0)
                    return;
                watch->rowChanged = true;
                ListBox1Click();
            }));
    connect(f.ListBox1, &QListWidget::itemPressed, this, guard(&f, [this, watch] {
                if (!watch->rowChanged)
                    ListBox1Click();
                watch->rowChanged = false;
            }));
    connect(f.ListBox1, &QListWidget::itemDoubleClicked, this,
            guard(&f, [this] { ListBox1DblClick(); }));

    connect(f.BitBtn3, &QPushButton::clicked, this, guard(&f, [this] { BitBtn3Click(); }));
    connect(f.BitBtn1, &QPushButton::clicked, this, guard(&f, [this] { BitBtn1Click(); }));
    connect(f.BitBtn2, &QPushButton::clicked, this, guard(&f, [this] { BitBtn2Click(); }));
    connect(f.BitBtn4, &QPushButton::clicked, this, guard(&f, [this] { BitBtn4Click(); }));

    connect(f.SpeedButton1, &QToolButton::clicked, this,
            guard(&f, [this] { SpeedButton1Click(); }));
    connect(f.SpeedButton2, &QToolButton::clicked, this,
            guard(&f, [this] { SpeedButton2Click(); }));
    connect(f.SpeedButton3, &QToolButton::clicked, this,
            guard(&f, [this] { SpeedButton3Click(); }));

    connect(f.Button1, &QPushButton::clicked, this, guard(&f, [this] { Button1Click(); }));
    connect(f.Button2, &QPushButton::clicked, this, guard(&f, [this] { Button2Click(); }));

    connect(f.Image1, &PictureBox::mousePressed, this,
            guard(&f, [this](Qt::MouseButton button, QPoint) { Image1MouseDown(button); }));
    connect(&m_viewer, &Viewer::closed, this, [this] { focusPhotograph(); });

    // Switching the show off from its own tick runs the same handler as the user's click.
    connect(f.CheckBox9, &QCheckBox::toggled, this, guard(&f, [this] { CheckBox9Click(); }));
    connect(f.Timer5, &QTimer::timeout, this, guard(&f, [this] { Timer5Timer(); }));
}

void Navigation::ComboBox1Change()
{
    m_catalogue.LoadTheme(true, true);
}

void Navigation::ListBox1Click()
{
    m_catalogue.LoadSection(true, true);
}

void Navigation::ListBox1DblClick()
{
    // The click before the double click has loaded the section already.
    showPage(*m_form.PageControl1, Page::Album);
    // The page switch hands the focus on to the first control of the album page, the
    // description pane, which would keep the paging keys for its caret.
    focusPhotograph();
}

void Navigation::focusPhotograph()
{
    // The frame rather than the picture inside it: the picture is hidden while a photograph's
    // file is missing, and a hidden control passes the focus on to the next one.
    m_form.Panel1->setFocus(Qt::OtherFocusReason);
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
    TForm1 &f = m_form;
    {
        const QSignalBlocker block(f.ListBox1);
        f.ListBox1->setCurrentRow(f.ListBox1->currentRow() + delta);
    }
    m_catalogue.LoadSection(true, true);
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
        m_viewer.open();
    else if (button == Qt::RightButton)
        m_form.PopupMenu3->popup(QCursor::pos());
}

int Navigation::slideInterval() const
{
    const TForm1 &f = m_form;
    bool ok = false;
    const int seconds = f.Edit1->text().trimmed().toInt(&ok);
    return ok ? seconds : f.UpDown1->value();
}

void Navigation::CheckBox9Click()
{
    TForm1 &f = m_form;
    if (f.CheckBox9->isChecked()) {
        SlideCountdown = slideInterval();
        f.BitBtn2->setText(QString::number(SlideCountdown));
        f.Timer5->start();
    } else {
        f.Timer5->stop();
        f.BitBtn2->setText(QString());
    }
}

void Navigation::Timer5Timer()
{
    TForm1 &f = m_form;
    const bool albumInFront = isPageInFront(*f.PageControl1, Page::Album);
    // On another page the show pauses: the countdown stands still.
    if (albumInFront)
        --SlideCountdown;
    f.BitBtn2->setText(QString::number(SlideCountdown));

    if (SlideCountdown == 0 && f.BitBtn2->isEnabled()) {
        SlideCountdown = slideInterval();
        f.BitBtn2->setText(QString::number(SlideCountdown));
        // The move a Page Down would make: on the album page, unless a text pane keeps the key
        // for its caret. The end of the section is noticed by the next tick, as a key typed
        // now would have moved only after this tick.
        if (albumInFront && !slideKeyTakenByPane())
            m_cursor.moveTo(m_cursor.currentIndex() + 1, PhotoKind::Old);
        return;
    }

    if (!f.BitBtn2->isEnabled()) {
        // The last photograph of the section is on display: the show ends.
        f.BitBtn2->setText(QString());
        f.CheckBox9->setChecked(false);
        f.Timer5->stop();
    }
}

bool Navigation::slideKeyTakenByPane() const
{
    const QWidget *focus = m_form.focusWidget();
    const auto inside = [focus](const QWidget *pane) {
        return focus && (focus == pane || pane->isAncestorOf(focus));
    };
    return inside(m_form.RichEdit4) || inside(m_form.RichEdit6);
}

} // namespace kraeved
