#include "preview/albumsearch.h"

#include "album/albumcursor.h"
#include "album/photodisplay.h"
#include "album/picturegate.h"
#include "catalogue/catalogueview.h"
#include "platform/widgets/keypreview.h"
#include "platform/widgets/messages.h"
#include "preview/thumbstrip.h"
#include "ui/tform1.h"
#include "ui/tform5.h"
#include "ui/uitexts.h"

#include <QCoreApplication>
#include <QSignalBlocker>

namespace kraeved {

namespace {

// Keeps a flag set for a scope.
class FlagScope {
public:
    explicit FlagScope(bool &flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &m_flag;
};

} // namespace

AlbumSearch::AlbumSearch(TForm1 &form, TForm5 &dialog, AlbumCursor &cursor,
                         CatalogueView &catalogue, PhotoDisplay &photo, PictureGate &pictures,
                         ThumbStrip &strip)
    : m_form(form), m_dialog(dialog), m_cursor(cursor), m_catalogue(catalogue), m_photo(photo),
      m_pictures(pictures), m_strip(strip)
{
    TForm1 &f = m_form;
    TForm5 &d = m_dialog;
    connect(f.BitBtn12, &QPushButton::clicked, this, guard(&f, [this] { BitBtn12Click(); }));
    connect(d.Button1, &QPushButton::clicked, this, guard(&d, [this] { AlbumFindNext(); }));
    connect(d.Button2, &QPushButton::clicked, this, guard(&d, [this] { Button2Click(); }));
    for (QRadioButton *scope : {d.RadioButton3, d.RadioButton4, d.RadioButton5})
        connect(scope, &QRadioButton::toggled, this, guard(&d, [this](bool checked) {
                    if (checked)
                        AlbumFindScopeChanged();
                }));
    m_keys = new KeyPreview(d, [this](int key) { return keyPressed(key); });
    AlbumFindScopeChanged();
}

AlbumSearch::~AlbumSearch()
{
    // The dialog outlives this object; its key preview must not call into it.
    delete m_keys;
}

bool AlbumSearch::keyPressed(int key)
{
    TForm5 &d = m_dialog;
    if (key == Qt::Key_Escape) {
        // Only the dialog closes: a walk under way goes on to its end.
        d.close();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        runGuarded(&d, [this] { AlbumFindNext(); });
        return true;
    }
    return false;
}

void AlbumSearch::BitBtn12Click()
{
    TForm5 &d = m_dialog;
    // A dialog left open by find-next becomes modal: the modality of a shown window is fixed.
    if (d.isVisible() && d.windowModality() != Qt::ApplicationModal)
        d.hide();
    d.setWindowModality(Qt::ApplicationModal);
    d.show();
    d.raise();
    d.activateWindow();
    d.Edit1->setFocus();
    d.Edit1->selectAll();
}

void AlbumSearch::FindNextCommand()
{
    TForm5 &d = m_dialog;
    if (!d.isVisible()) {
        d.setWindowModality(Qt::NonModal);
        d.show();
    }
    AlbumFindNext();
}

void AlbumSearch::Button2Click()
{
    m_stop = true;
    m_dialog.close();
}

void AlbumSearch::AlbumFindScopeChanged()
{
    TForm5 &d = m_dialog;
    if (d.RadioButton5->isChecked()) {
        d.RadioButton1->setEnabled(true);
    } else {
        d.RadioButton1->setEnabled(false);
        d.RadioButton2->setChecked(true);
    }
}

QString AlbumSearch::missMessage(const QString &pattern, const QString &scopeEnding)
{
    return QStringLiteral("Текст \"") + pattern + QStringLiteral("\" ") + scopeEnding;
}

void AlbumSearch::AlbumFindNext()
{
    // A second start from inside the walk (Enter or the button pressed again) is ignored.
    if (m_walking)
        return;
    TForm5 &d = m_dialog;
    m_stop = false;
    int result = 1;
    QString ending;
    {
        FlagScope walking(m_walking);
        PictureGate::Closed noPictures(m_pictures);
        m_sectionLeft = false;
        if (d.RadioButton5->isChecked()) {
            result = AlbumFindInSection();
            ending = QStringLiteral("в текущем разделе не найден");
        } else if (d.RadioButton4->isChecked()) {
            result = AlbumFindInTheme();
            ending = QStringLiteral("в данной теме не найден");
        } else if (d.RadioButton3->isChecked()) {
            result = AlbumFindInAlbum();
            ending = QStringLiteral("в фотоальбоме не найден");
        }
    }
    if (result == -1) {
        finishWalk();
        showMessage(&d, QMessageBox::NoIcon, QString::fromUtf8(uitexts::ApplicationTitle),
                    missMessage(d.Edit1->text(), ending));
    }
}

int AlbumSearch::AlbumFindInDescription()
{
    TForm1 &f = m_form;
    TForm5 &d = m_dialog;
    // "Отмена" is seen here.
    QCoreApplication::processEvents();
    if (m_stop)
        return 1;
    const QString pattern = d.Edit1->text();
    if (pattern.isEmpty())
        return 1;
    RichPane *pane = f.RichEdit4;
    const int p = pane->find(pattern, pane->searchStart(), d.CheckBox1->isChecked());
    if (p < 0)
        return -1;
    pane->setFocus();
    // The line before the match becomes the first visible line.
    pane->showMatch(p, int(pattern.size()), 1);
    d.close();
    return 1;
}

int AlbumSearch::AlbumFindInSection()
{
    TForm5 &d = m_dialog;
    const bool down = d.RadioButton2->isChecked();
    if (!down && !d.RadioButton1->isChecked())
        return -1;
    for (int step = 0; step < MaxPhotoSteps; ++step) {
        if (AlbumFindInDescription() == 1) {
            finishWalk();
            return 1;
        }
        const int index = m_cursor.currentIndex();
        if (down ? index >= m_cursor.photoCount() - 1 : index <= 0)
            break;
        m_cursor.moveTo(down ? index + 1 : index - 1, PhotoKind::Old);
    }
    return -1;
}

int AlbumSearch::AlbumFindInTheme()
{
    QListWidget *sections = m_form.ListBox1;
    for (int step = 0; step < MaxSectionSteps; ++step) {
        if (AlbumFindInSection() == 1)
            return 1;
        const int row = sections->currentRow();
        if (row >= sections->count() - 1)
            return -1;
        {
            // The program's own choice: not the user's click on the list.
            const QSignalBlocker quiet(sections);
            sections->setCurrentRow(row + 1);
        }
        m_sectionLeft = true;
        m_catalogue.LoadSection(false, true);
    }
    return -1;
}

int AlbumSearch::AlbumFindInAlbum()
{
    QComboBox *themes = m_form.ComboBox1;
    for (int step = 0; step < MaxThemeSteps; ++step) {
        if (AlbumFindInTheme() == 1)
            return 1;
        const int theme = themes->currentIndex();
        if (theme >= themes->count() - 1)
            return -1;
        {
            const QSignalBlocker quiet(themes);
            themes->setCurrentIndex(theme + 1);
        }
        m_sectionLeft = true;
        m_catalogue.LoadTheme(false, true);
    }
    return -1;
}

void AlbumSearch::finishWalk()
{
    TForm1 &f = m_form;
    if (m_sectionLeft) {
        // The quiet loads left the section picture hidden and the strip showing the section the
        // walk started in; both now follow the section the album stands in.
        m_sectionLeft = false;
        m_catalogue.ShowSectionPicture(m_catalogue.sectionFolder());
        m_strip.SectionLoaded(true);
    }
    const QString name = m_cursor.currentName();
    if (name.isEmpty())
        return;
    // The picture was skipped for every photograph passed; the one reached is loaded in full,
    // whatever its size.
    f.Image1->show();
    f.Image1->setToolTip(QString());
    if (!runGuarded(&f, [&] { m_photo.loadPicture(name); }))
        f.Image1->clear();
    m_photo.FitPhotoInPanel(name);
}

} // namespace kraeved
