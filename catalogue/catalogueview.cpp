/*
 * Puts the album catalogue on the form and feeds the album cursor. Start-up takes the number
 * range, the statistics and the theme list; loading a theme fills the section list, selects its
 * first row and goes on to load that section. Loading a section builds its photo list, hands it to
 * the cursor, updates the status bar and header, and then emits sectionLoaded. The current theme
 * and section are read from the selected rows of the two list controls, so these have to be set
 * before a load.
 */
#include "catalogue/catalogueview.h"

#include "album/albumcursor.h"
#include "catalogue/disclayout.h"
#include "frame/contentchart.h"
#include "platform/files/discpaths.h"
#include "platform/files/textfile.h"
#include "platform/widgets/messages.h"
#include "ui/pages.h"
#include "ui/tform1.h"
#include "ui/uitexts.h"

#include <QColor>
#include <QPieSlice>

namespace kraeved {

CatalogueView::CatalogueView(TForm1 &form, const DiscPaths &disc, const InfoBase &infoBase,
                             AlbumCursor &cursor)
    : m_form(form), m_disc(disc), m_infoBase(infoBase), m_cursor(cursor)
{
}

QString CatalogueView::sectionFolder() const
{
    const TForm1 &f = m_form;
    return photoname::sectionFolder(f.ComboBox1->currentIndex(), f.ListBox1->currentRow());
}

// Has to run before the first section load: until then the range stays at the InfoBase defaults,
// and a section without an index would be scanned with those.
void CatalogueView::StartCatalogue()
{
    TForm1 &f = m_form;
    const InfoBase &ib = m_infoBase;

    f.Indeks->setText(QStringLiteral("Индексировать: ") + ib.line(3) + u'-' + ib.line(5));
    m_rangeStart = ib.rangeStart();
    m_rangeEnd = ib.rangeEnd();

    const int oldCount = ib.oldCount();
    const int newCount = ib.newCount();
    const int planCount = ib.planCount();

    f.Memo10->setText(ib.updateDate());
    f.Memo6->setText(ib.totalPhotos());
    f.Memo7->setText(QString::number(oldCount));
    f.Memo8->setText(QString::number(newCount));
    f.Memo9->setText(QString::number(planCount));
    f.Memo12->setText(ib.documentCount());
    f.Memo11->setText(ib.filmCount());
    ContentChart::fill(*f.Series1, oldCount, newCount, planCount);
    f.Memo13->setText(QString::fromUtf8(uitexts::ReleaseDate));

    const QStringList themes = readDiscTextLines(m_disc, disc::themeListFile());
    // Clearing and refilling the box changes its current index. With its signals blocked no slot
    // runs on a half-filled list, and the caller decides when the first theme is loaded.
    f.ComboBox1->blockSignals(true);
    f.ComboBox1->clear();
    f.ComboBox1->addItems(themes);
    f.ComboBox1->setCurrentIndex(themes.isEmpty() ? -1 : 0);
    f.ComboBox1->blockSignals(false);
    f.GroupBox5->setTitle(QStringLiteral(" Выберите тему (%1 вариантов): ").arg(themes.size()));
}

void CatalogueView::LoadTheme(bool normal, bool showFirstPhoto)
{
    TForm1 &f = m_form;
    const int theme = f.ComboBox1->currentIndex();
    f.PageControl1->setTabText(pageIndex(Page::Album),
                               QStringLiteral("Фотоальбом: ") + f.ComboBox1->currentText());
    const QString listFile = disc::sectionListFile(theme);
    const QStringList sections = readDiscTextLines(m_disc, listFile);
    f.ListBox1->blockSignals(true);
    f.ListBox1->clear();
    f.ListBox1->addItems(sections);
    f.ListBox1->setCurrentRow(sections.isEmpty() ? -1 : 0);
    f.ListBox1->blockSignals(false);
    LoadSection(normal, showFirstPhoto);
}

void CatalogueView::LoadSection(bool normal, bool showFirstPhoto)
{
    TForm1 &f = m_form;
    const int theme = f.ComboBox1->currentIndex();
    const int section = f.ListBox1->currentRow();
    {
        HourglassScope hourglass;
        const QString folder = sectionFolder();
        if (normal)
            ShowSectionPicture(folder);
        else
            f.Image2->hide();
        PanelStatusBar *bar = f.StatusBar2;
        bar->setPanelText(1, QStringLiteral("0"));
        bar->setPanelText(3, QStringLiteral("0"));
        bar->setPanelText(5, QStringLiteral("0"));
        bar->setPanelText(7, folder);

        // The former section is dropped before the disc is read, so if the read throws, both
        // counts stay at 0 instead of describing the section shown before.
        m_cursor.clearSection();
        m_newCount = 0;
        m_planCount = 0;

        // With no row selected (an empty section list) the disc is not read, and the empty result
        // runs through the same steps below.
        SectionLoadResult r = section < 0
                                  ? SectionLoadResult{}
                                  : loadSectionPhotos(m_disc, folder, m_rangeStart, m_rangeEnd);
        if (r.fromIndex) {
            bar->setPanelText(7, r.indexPath);
            bar->setPanelText(3, QString::number(r.newCount));
            bar->setPanelText(5, QString::number(r.planCount));
            bar->setPanelText(9, fileDateText(r.indexModified));
        } else {
            // The scanned form shows the new photographs only in its normal form.
            if (normal)
                bar->setPanelText(3, QString::number(r.newCount));
            bar->setPanelText(5, QString::number(r.planCount));
            bar->setPanelText(9, QStringLiteral("Нет даты"));
        }
        bar->repaint();

        m_cursor.setSection(std::move(r.photos));
        m_newCount = r.newCount;
        m_planCount = r.planCount;

        if (showFirstPhoto)
            m_cursor.moveTo(0, PhotoKind::Old);

        bar->setPanelText(1, QString::number(m_cursor.photoCount()));
        bar->repaint();

        f.RichEdit5->clear();
        f.RichEdit5->setPlainText(section >= 0 ? f.ListBox1->item(section)->text() : QString());
        f.GroupBox2->setTitle(
            QStringLiteral(" Тема %1, раздел %2: ").arg(theme + 1).arg(section + 1));
        // The captions count from 1 while section counts from 0. For section 2 the header says 3,
        // this button 2 and the next one 4. In an empty list section is -1, and both buttons are
        // disabled, since -1 > 0 and -1 < 0 - 1 are false.
        f.Button1->setText(QStringLiteral("<- Раздел %1").arg(section));
        f.Button1->setEnabled(section > 0);
        f.Button2->setText(QStringLiteral("Раздел %1 ->").arg(section + 2));
        f.Button2->setEnabled(section < f.ListBox1->count() - 1);
    }
    // Emitted after the block above, so the hourglass object is already destroyed when the
    // connected slots run.
    Q_EMIT sectionLoaded(normal);
}

int CatalogueView::ShowSectionPicture(const QString &folder)
{
    TForm1 &f = m_form;
    const DiscPaths &disc = m_disc;
    f.Image2->show();
    int result = 1;
    auto path = disc.find(folder + disc::sectionPictureName());
    if (path) {
        f.Image2->setToolTip(f.ListBox1->currentItem() ? f.ListBox1->currentItem()->text()
                                                       : QString());
    } else {
        path = disc.find(disc::defaultSectionPicture());
        f.Image2->setToolTip(QStringLiteral("Нет картинки для выбранного раздела"));
        result = -1;
    }
    // Emptied first, so that a failed load, or a disc without the default picture, does not leave
    // the former section's picture on show.
    f.Image2->clear();
    // A damaged picture is reported, but the section still loads.
    if (path)
        runGuarded(&f, [&] { f.Image2->loadFile(*path, f.Image2->size()); });
    f.Image2->repaint();
    return result;
}

} // namespace kraeved
