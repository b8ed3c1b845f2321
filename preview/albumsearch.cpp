#include "preview/albumsearch.h"

#include "album/albumcursor.h"
#include "album/photodisplay.h"
#include "album/picturegate.h"
#include "catalogue/catalogueview.h"
#include "catalogue/disclayout.h"
#include "catalogue/sectionlist.h"
#include "platform/files/textfile.h"
#include "platform/widgets/keypreview.h"
#include "platform/widgets/messages.h"
#include "preview/descriptionscan.h"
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

AlbumSearch::AlbumSearch(TForm1 &form, TForm5 &dialog, const DiscPaths &disc, AlbumCursor &cursor,
                         CatalogueView &catalogue, PhotoDisplay &photo, PictureGate &pictures,
                         ThumbStrip &strip)
    : m_form(form), m_dialog(dialog), m_disc(disc), m_cursor(cursor), m_catalogue(catalogue),
      m_photo(photo), m_pictures(pictures), m_strip(strip)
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
    m_dialog.openModal();
}

void AlbumSearch::FindNextCommand()
{
    m_dialog.showForFindNext();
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
        m_scan.reset();
        m_reachedPlace = currentPlace();
        m_reachedIndex = m_cursor.photoCount() > 0 ? m_cursor.currentIndex() : -1;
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
        // A miss leaves the album on the last photograph of the scope.
        if (result == -1)
            standOn(m_reachedPlace, m_reachedIndex);
        m_scan.reset();
    }
    if (result == -1) {
        finishWalk();
        showMessage(&d, QMessageBox::NoIcon, QString::fromUtf8(uitexts::ApplicationTitle),
                    d.missMessage(ending));
    }
}

int AlbumSearch::AlbumFindInDescription()
{
    // "Отмена" is seen here.
    QCoreApplication::processEvents();
    if (m_stop)
        return 1;
    return searchPane();
}

int AlbumSearch::searchPane()
{
    TForm1 &f = m_form;
    TForm5 &d = m_dialog;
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
    // The description on display is searched from its caret, so a second search goes on after
    // the match before.
    if (AlbumFindInDescription() == 1) {
        finishWalk();
        return 1;
    }
    const QStringList photos = m_cursor.photos().names();
    const int from = m_cursor.currentIndex() + (down ? 1 : -1);
    if (walkPhotos(currentPlace(), photos, from, down, MaxPhotoSteps - 1) == 1) {
        finishWalk();
        return 1;
    }
    return -1;
}

int AlbumSearch::AlbumFindInTheme()
{
    if (AlbumFindInSection() == 1)
        return 1;
    const Place here = currentPlace();
    return walkSections(here.theme, here.section + 1, int(m_form.ListBox1->count()),
                        MaxSectionSteps - 1);
}

int AlbumSearch::AlbumFindInAlbum()
{
    if (AlbumFindInTheme() == 1)
        return 1;
    const QComboBox *themes = m_form.ComboBox1;
    for (int theme = themes->currentIndex() + 1, step = 1;
         theme < themes->count() && step < MaxThemeSteps; ++theme, ++step)
        if (walkSections(theme, 0, sectionCount(theme), MaxSectionSteps) == 1)
            return 1;
    return -1;
}

int AlbumSearch::walkSections(int theme, int first, int count, int limit)
{
    if (count <= 0) {
        // A theme without sections: the album would stand in it, with no photograph.
        m_reachedPlace = {theme, -1};
        m_reachedIndex = -1;
        return -1;
    }
    for (int section = first, step = 0; section < count && step < limit; ++section, ++step) {
        const Place place{theme, section};
        if (walkPhotos(place, sectionPhotos(place), 0, true, MaxPhotoSteps) == 1) {
            finishWalk();
            return 1;
        }
    }
    return -1;
}

int AlbumSearch::walkPhotos(Place place, const QStringList &photos, int from, bool down, int limit)
{
    if (photos.isEmpty()) {
        m_reachedPlace = place;
        m_reachedIndex = -1;
        return -1;
    }
    for (int index = from, step = 0; index >= 0 && index < photos.size() && step < limit;
         index += down ? 1 : -1, ++step) {
        m_reachedPlace = place;
        m_reachedIndex = index;
        // Input and "Отмена" are seen before every step.
        QCoreApplication::processEvents();
        if (m_stop) {
            standOn(place, index);
            return 1;
        }
        if (!scan().mayHold(photos.at(index)))
            continue;
        standOn(place, index);
        if (searchPane() == 1)
            return 1;
    }
    return -1;
}

DescriptionScan &AlbumSearch::scan()
{
    if (!m_scan)
        m_scan = std::make_unique<DescriptionScan>(m_disc, m_dialog.Edit1->text(),
                                                   m_dialog.CheckBox1->isChecked());
    return *m_scan;
}

int AlbumSearch::sectionCount(int theme) const
{
    return int(
        readDiscTextLines(m_disc, disc::twoDigits(theme) + QStringLiteral("\\RAZDEL.INI")).size());
}

QStringList AlbumSearch::sectionPhotos(Place place) const
{
    return loadSectionPhotos(m_disc, photoname::sectionFolder(place.theme, place.section),
                             m_catalogue.rangeStart(), m_catalogue.rangeEnd())
        .photos.names();
}

AlbumSearch::Place AlbumSearch::currentPlace() const
{
    return {m_form.ComboBox1->currentIndex(), m_form.ListBox1->currentRow()};
}

void AlbumSearch::standOn(Place place, int index)
{
    TForm1 &f = m_form;
    // The program's own choices of theme and section: not the user's clicks on the lists.
    if (f.ComboBox1->currentIndex() != place.theme) {
        {
            const QSignalBlocker quiet(f.ComboBox1);
            f.ComboBox1->setCurrentIndex(place.theme);
        }
        m_sectionLeft = true;
        m_catalogue.LoadTheme(false, true);
    }
    if (f.ListBox1->currentRow() != place.section) {
        {
            const QSignalBlocker quiet(f.ListBox1);
            f.ListBox1->setCurrentRow(place.section);
        }
        m_sectionLeft = true;
        m_catalogue.LoadSection(false, true);
    }
    if (index >= 0 && index != m_cursor.currentIndex())
        m_cursor.moveTo(index, PhotoKind::Old);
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
