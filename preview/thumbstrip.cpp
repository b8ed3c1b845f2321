#include "preview/thumbstrip.h"

#include "album/albumcursor.h"
#include "album/photowords.h"
#include "catalogue/disclayout.h"
#include "catalogue/photoname.h"
#include "media/soundservice.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/jpeg/devicesize.h"
#include "platform/jpeg/fitsize.h"
#include "platform/jpeg/jpegdecoder.h"
#include "platform/jpeg/picturefile.h"
#include "platform/rtf/richpane.h"
#include "platform/rtf/rtfreader.h"
#include "platform/rtf/textlines.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/picturebox.h"
#include "ui/formwidgets.h"
#include "ui/pages.h"
#include "ui/uitexts.h"
#include "ui/useroptions.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <array>

namespace kraeved {

namespace {

const char *const HintOn = "Выкл. предпросмотр";
const char *const HintOff = "Вкл. предпросмотр";

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Lets pending paint and timer events run. Input that arrives meanwhile waits until the
// current routine has finished, so a click cannot start a second fill inside a fill.
void letPendingMessagesRun()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool isExistingFile(const DiscPaths &disc, const QString &discPath)
{
    return !discPath.isEmpty() && disc.isFile(discPath);
}

} // namespace

ThumbStrip::ThumbStrip(QWidget &window, const SharedControls &shared,
                       const ContentsPage &contentsPage, UserOptions &options,
                       const DiscPaths &disc, AlbumCursor &cursor, SoundService &sound)
    : m_window(window), m_shared(shared), m_contentsPage(contentsPage), m_options(options),
      m_disc(disc), m_cursor(cursor), m_sound(sound)
{
    // The settings page's preview option.
    connect(&m_options, &UserOptions::stripShownChanged, this,
            guard(&m_window, [this] { previewApplySetting(); }));
    connect(m_contentsPage.previewButton, &QToolButton::clicked, this,
            guard(&m_window, [this] { onPreviewToggled(); }));
    connect(m_contentsPage.stripUpButton, &QPushButton::clicked, this,
            guard(&m_window, [this] { onUpPressed(); }));
    connect(m_contentsPage.stripDownButton, &QPushButton::clicked, this,
            guard(&m_window, [this] { onDownPressed(); }));
    const QList<PictureBox *> slots = m_contentsPage.thumbnailSlots();
    for (int s = 0; s < slots.size(); ++s) {
        // Any mouse button opens the photograph.
        connect(slots[s], &PictureBox::mousePressed, this,
                guard(&m_window, [this, s] { onThumbnailPressed(s); }));
        connect(slots[s], &PictureBox::activated, this,
                guard(&m_window, [this, s] { onThumbnailPressed(s); }));
        connect(slots[s], &PictureBox::densityChanged, this,
                guard(&m_window, [this, s] { redecodeSlot(s); }));
    }
}

ThumbStrip::~ThumbStrip() = default;

PictureBox *ThumbStrip::slotPicture(int slot) const
{
    return m_contentsPage.thumbnailSlots().at(slot);
}

void ThumbStrip::previewFill()
{
    {
        HourglassScope hourglass;
        m_contentsPage.stripUpButton->setEnabled(false);
        m_contentsPage.stripDownButton->setEnabled(false);
        previewHide();
        letPendingMessagesRun();

        m_fillErrors.clear();
        // Each slot as previewFillSlot fills it, in two passes: the slots with their hints,
        // then the pictures. Nothing is painted in between, so the page looks the same; the
        // text layout and the decoder each run 14 times in a row, which keeps their code and
        // tables in the processor's caches.
        std::array<std::optional<QString>, SlotCount> photoPaths;
        std::array<QString, SlotCount> names;
        for (int s = 0; s < SlotCount; ++s) {
            photoPaths[s] = startSlot(s, m_previewCursor);
            if (photoPaths[s])
                names[s] = m_cursor.photos().at(m_previewCursor);
            ++m_previewCursor;
        }
        for (int s = 0; s < SlotCount; ++s)
            if (photoPaths[s])
                fillSlotPicture(s, names[s], *photoPaths[s]);
        letPendingMessagesRun();
    }
    reportFillErrors();
}

void ThumbStrip::reportFillErrors()
{
    if (m_fillErrors.isEmpty())
        return;
    const QString message = m_fillErrors.join(u'\n');
    m_fillErrors.clear();
    showErrorBox(&m_window, message);
}

int ThumbStrip::previewFillSlot(int slot, int index)
{
    m_fillErrors.clear();
    const std::optional<QString> photoPath = startSlot(slot, index);
    if (photoPath)
        fillSlotPicture(slot, m_cursor.photos().at(index), *photoPath);
    reportFillErrors();
    return photoPath ? 1 : -1;
}

std::optional<QString> ThumbStrip::startSlot(int slot, int index)
{
    const DiscPaths &disc = m_disc;
    const SectionPhotoList &photos = m_cursor.photos();
    // Entries at 500 and beyond do not exist; at() gives an empty name for them.
    const QString name = index < SectionPhotoList::Capacity ? photos.at(index) : QString();

    if (slot == SlotCount - 1) {
        const QString next =
            index + 1 < SectionPhotoList::Capacity ? photos.at(index + 1) : QString();
        m_contentsPage.stripDownButton->setEnabled(isExistingFile(disc, next));
    }

    if (name.isEmpty() || !disc.isFile(name))
        return std::nullopt;
    const std::optional<QString> photoPath = name;

    PictureBox *box = slotPicture(slot);
    box->setVisible(true);
    try {
        const SlotTexts texts = slotTexts(name);
        box->setToolTip(texts.hint);
        box->setAccessibleName(texts.spoken);
    } catch (const Error &e) {
        box->setToolTip(QString());
        box->setAccessibleName(photoInWords({}, {}));
        m_fillErrors.append(e.message());
    }
    return photoPath;
}

void ThumbStrip::fillSlotPicture(int slot, const QString &name, const QString &photoPath)
{
    const DiscPaths &disc = m_disc;
    PictureBox *box = slotPicture(slot);
    // The grid may have changed since the last fill (the window was rearranged).
    const ThumbGrid grid = m_grid;
    const QString thumbName = photoname::withKind(name, PhotoKind::Thumb);
    SlotSource &source = m_slotSources[size_t(slot)];
    source = SlotSource();
    try {
        if (disc.isFile(thumbName)) {
            source = {thumbName};
            showPicture(slot, readPictureFile(disc, thumbName), thumbName, grid);
            return;
        }
        if (disc.size(photoPath) > PreviewSizeLimit) {
            box->setToolTip(u("Размер файла превышает допустимый для предпросмотра предел"));
            source.placeholder = true;
            showPlaceholder(slot, grid);
        } else {
            source = {photoPath};
            showPicture(slot, readPictureFile(disc, photoPath), photoPath, grid);
        }
        m_sound.beep();
    } catch (const Error &e) {
        // The slot keeps its place, so the photograph can still be opened from it.
        source = SlotSource();
        showImage(slot, QImage(), {grid.cellWidth, grid.cellHeight}, grid);
        m_fillErrors.append(e.message());
    }
}

void ThumbStrip::redecodeSlot(int slot)
{
    // The slot's picture again for the density of the screen the strip is on now, in the cell
    // it was fitted into; a file that can no longer be read leaves the picture held.
    const SlotSource &source = m_slotSources[size_t(slot)];
    if (!slotPicture(slot)->hasPicture())
        return;
    try {
        if (source.placeholder)
            showPlaceholder(slot, m_grid);
        else if (!source.discPath.isEmpty())
            showPicture(slot, readPictureFile(m_disc, source.discPath), source.discPath, m_grid);
    } catch (const Error &) {
    }
}

void ThumbStrip::showPicture(int slot, const QByteArray &bytes, const QString &discPath,
                             const ThumbGrid &grid)
{
    // The header gives the natural size, so the picture is decoded with DCT scaling straight
    // to the size it is shown at.
    // The fitted size is logical; the decode covers it in the screen's device pixels.
    const QSize natural = JpegDecoder::naturalSize(bytes, discPath);
    const qreal ratio = slotPicture(slot)->deviceRatio();
    const DecodedPicture pic = JpegDecoder::forThisThread().decode(
        bytes, discPath, deviceSize(fitInside(natural, {grid.cellWidth, grid.cellHeight}), ratio));
    showImage(slot, pic.image, pic.naturalSize, grid, ratio);
    if (pic.partial)
        slotPicture(slot)->setToolTip(QString::fromUtf8(uitexts::PartialPictureHint));
}

void ThumbStrip::showPlaceholder(int slot, const ThumbGrid &grid)
{
    const QString discPath = disc::placeholderPicture();
    if (!m_disc.exists(discPath))
        throw Error(QStringLiteral("Не найден файл %1").arg(discPath));
    const qint64 size = m_disc.size(discPath);
    const QSize cell(grid.cellWidth, grid.cellHeight);
    const qreal ratio = slotPicture(slot)->deviceRatio();
    Placeholder &p = m_placeholder;
    const qint64 modified = m_disc.modified(discPath).toMSecsSinceEpoch();
    if (p.image.isNull() || p.bytes != size || p.modified != modified || p.cell != cell ||
        p.ratio != ratio) {
        const QByteArray bytes = readPictureFile(m_disc, discPath);
        const QSize natural = JpegDecoder::naturalSize(bytes, discPath);
        const DecodedPicture pic = JpegDecoder::forThisThread().decode(
            bytes, discPath, deviceSize(fitInside(natural, cell), ratio));
        p.bytes = size;
        p.modified = modified;
        p.cell = cell;
        p.ratio = ratio;
        p.image = pic.image;
        p.natural = pic.naturalSize;
    }
    showImage(slot, p.image, p.natural, grid, ratio);
}

void ThumbStrip::showImage(int slot, const QImage &image, QSize natural, const ThumbGrid &grid,
                           qreal ratio)
{
    PictureBox *box = slotPicture(slot);
    const QSize shown = fitInside(natural, {grid.cellWidth, grid.cellHeight});
    box->setAutoSize(false);
    // A picture that fits keeps its own size; a reduced one is stretched to its fitted size.
    box->setStretch(shown != natural);
    box->setImage(image, natural, ratio);
    const int row = slot / SlotsPerRow;
    const int column = slot % SlotsPerRow;
    box->setGeometry(grid.columnLeft[column] + (grid.cellWidth - shown.width()) / 2,
                     grid.rowTop[row] + (grid.cellHeight - shown.height()) / 2, shown.width(),
                     shown.height());
}

QString ThumbStrip::previewHint(const QString &name)
{
    return slotTexts(name).hint;
}

ThumbStrip::SlotTexts ThumbStrip::slotTexts(const QString &name)
{
    const bool hints = m_options.stripHints();
    const QString description = name.left(12) + QStringLiteral("S.RTF");
    if (!m_disc.isFile(description))
        return {hints ? u("Неизвестно") : QString(), photoInWords({}, {})};
    // The lines as the hidden layout box hintLayoutPane lays the description out: its width, font
    // and margin, in a document of its own (the box's editing machinery would only cost time
    // on every slot).
    const QTextDocument &box = *m_contentsPage.hintLayoutPane->document();
    QTextDocument doc;
    doc.setDefaultFont(box.defaultFont());
    doc.setDocumentMargin(box.documentMargin());
    doc.setDefaultTextOption(box.defaultTextOption());
    loadRichTextFile(m_disc, description, doc);

    // A reader hears the photograph's title (the first paragraph) and its dating (the last one),
    // hints or not.
    QStringList paragraphs;
    for (QTextBlock b = doc.firstBlock(); b.isValid(); b = b.next())
        if (!b.text().trimmed().isEmpty())
            paragraphs.append(b.text());
    SlotTexts texts;
    texts.spoken = photoInWords(paragraphs.size() > 1 ? paragraphs.first() : QString(),
                                paragraphs.isEmpty() ? QString() : paragraphs.last());
    if (!hints)
        return texts;
    const QStringList lines = layoutLines(doc, hintLayoutWidth());
    texts.hint = lines.isEmpty() ? QStringLiteral(" - ")
                                 : lines.last() + QStringLiteral(" - ") + lines.first();
    return texts;
}

int ThumbStrip::hintLayoutWidth() const
{
    // The box wraps at a fixed pixel width: its 476 pixels less its frame.
    const RichPane *box = m_contentsPage.hintLayoutPane;
    return box->lineWrapMode() == QTextEdit::FixedPixelWidth ? box->lineWrapColumnOrWidth()
                                                             : box->viewport()->width();
}

void ThumbStrip::previewReset()
{
    m_previewCursor = 0;
    previewFill();
    m_contentsPage.stripUpButton->setEnabled(false);
}

void ThumbStrip::previewHide()
{
    for (PictureBox *box : m_contentsPage.thumbnailSlots())
        box->setVisible(false);
}

void ThumbStrip::previewPageDown()
{
    // The cursor already stands at the next page.
    previewFill();
    m_contentsPage.stripUpButton->setEnabled(true);
}

void ThumbStrip::previewPageUp()
{
    m_previewCursor = std::max(0, m_previewCursor - 2 * SlotCount);
    previewFill();
    // Pages start at multiples of 14, so this holds exactly while the first page is shown.
    m_contentsPage.stripUpButton->setEnabled(m_previewCursor >= 16);
}

void ThumbStrip::setPreviewLabelsVisible(bool visible)
{
    m_contentsPage.previewOffLabel->setVisible(visible);
    m_contentsPage.contactLabel->setVisible(visible);
    m_contentsPage.authorMailLink->setVisible(visible);
}

void ThumbStrip::previewApplySetting()
{
    if (!m_options.stripShown()) {
        setPreviewLabelsVisible(true);
        m_contentsPage.stripUpButton->setEnabled(false);
        m_contentsPage.stripDownButton->setEnabled(false);
        m_contentsPage.previewButton->setToolTip(u(HintOff));
        previewHide();
        m_contentsPage.previewButton->setChecked(false);
    } else {
        setPreviewLabelsVisible(false);
        m_contentsPage.stripUpButton->setEnabled(true);
        m_contentsPage.stripDownButton->setEnabled(true);
        m_contentsPage.previewButton->setToolTip(u(HintOn));
        previewReset();
        m_contentsPage.previewButton->setChecked(true);
    }
}

void ThumbStrip::onPreviewToggled()
{
    // The click has already flipped the button's pressed state.
    const bool on = m_contentsPage.previewButton->isChecked();
    if (!m_contentsPage.previewOffLabel->isHidden()) {
        setPreviewLabelsVisible(false);
        m_contentsPage.previewButton->setToolTip(u(HintOn));
        // Checking previewOption below fills the first page through previewApplySetting; fill
        // here only when the box already shows the state and so runs nothing.
        if (m_options.stripShown() == on)
            previewReset();
    } else {
        setPreviewLabelsVisible(true);
        m_contentsPage.stripUpButton->setEnabled(false);
        m_contentsPage.stripDownButton->setEnabled(false);
        m_contentsPage.previewButton->setToolTip(u(HintOff));
        previewHide();
    }
    m_options.setStripShown(on);
}

void ThumbStrip::onThumbnailPressed(int slot)
{
    m_cursor.moveTo(m_previewCursor - SlotCount + slot, PhotoKind::Old);
    showPage(*m_shared.pages, Page::Album);
}

void ThumbStrip::onSectionLoaded(bool normal)
{
    // The quiet load and a switched-off preview leave the strip as it is.
    if (normal && m_contentsPage.previewOffLabel->isHidden())
        previewReset();
}

void ThumbStrip::setGrid(const ThumbGrid &grid)
{
    m_grid = grid;
    placeThumbCells();
}

void ThumbStrip::placeThumbCells()
{
    const ThumbGrid &grid = m_grid;
    const QList<PictureBox *> slots = m_contentsPage.thumbnailSlots();
    for (int s = 0; s < slots.size(); ++s)
        slots[s]->move(grid.columnLeft[s % SlotsPerRow], grid.rowTop[s / SlotsPerRow]);
}

} // namespace kraeved
