#include "album/photodisplay.h"

#include "platform/jpeg/picturefile.h"

#include "album/albumcursor.h"
#include "album/effects.h"
#include "album/photowords.h"
#include "album/picturegate.h"
#include "catalogue/disclayout.h"
#include "media/soundservice.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/jpeg/devicesize.h"
#include "platform/jpeg/jpegdecoder.h"
#include "platform/rtf/richpane.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/picturebox.h"
#include "ui/formkit.h"
#include "ui/formwidgets.h"
#include "ui/uitexts.h"
#include "ui/useroptions.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace kraeved {

PhotoDisplay::PhotoDisplay(QWidget &window, const SharedControls &shared,
                           const AlbumPage &albumPage, const UserOptions &options,
                           const PictureGate &pictures, const DiscPaths &disc,
                           const AlbumCursor &cursor, SoundService &sound, Effects &effects)
    : m_window(window), m_shared(shared), m_albumPage(albumPage), m_options(options),
      m_pictures(pictures), m_disc(disc), m_cursor(cursor), m_sound(sound), m_effects(effects)
{
    connect(albumPage.photo, &PictureBox::densityChanged, this,
            guard(&m_window, [this] { pictureDensityChanged(); }));
    albumPage.photoFrame->installEventFilter(this);
    m_datingFont = albumPage.datingPane->font();
}

bool PhotoDisplay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_albumPage.photoFrame && event->type() == QEvent::Resize)
        runGuarded(&m_window, [this] { photoFrameResized(); });
    return QObject::eventFilter(watched, event);
}

void PhotoDisplay::photoFrameResized()
{
    if (!m_albumPage.photo->hasPicture())
        return;
    placePhoto();
    // A window dragged larger sends many sizes: one decode, for the last.
    if (m_redecodeQueued || m_pictureShown.isEmpty())
        return;
    m_redecodeQueued = true;
    QMetaObject::invokeMethod(this, guard(&m_window, [this] { redecodeForFrame(); }),
                              Qt::QueuedConnection);
}

void PhotoDisplay::redecodeForFrame()
{
    m_redecodeQueued = false;
    if (m_pictureShown.isEmpty() || !m_albumPage.photo->hasPicture() || !m_pictures.isOpen())
        return;
    const QSize natural = m_albumPage.photo->naturalSize();
    const PhotoPlacement place = fitInPanel(m_albumPage.photoFrame->size(), natural);
    const QSize wanted =
        place.scaled ? deviceSize(place.rect.size(), m_albumPage.photo->deviceRatio()) : natural;
    const QSize held = m_albumPage.photo->image().size();
    // A picture decoded for a smaller frame is too coarse now; a larger one is still sharp.
    if (held.width() >= std::min(wanted.width(), natural.width()) &&
        held.height() >= std::min(wanted.height(), natural.height()))
        return;
    loadPicture(m_pictureShown);
    placePhoto();
}

PhotoPlacement PhotoDisplay::fitInPanel(QSize panel, QSize picture)
{
    const int pw = panel.width();
    const int ph = panel.height();
    const int w = std::max(picture.width(), 0);
    const int h = std::max(picture.height(), 0);
    PhotoPlacement place;
    if (pw < 5 || ph < 5 || w == 0 || h == 0) {
        place.rect = QRect(QPoint(pw / 2, ph / 2), QSize(0, 0));
        return place;
    }

    // The working size: a picture wider than the panel's inside is first taken down to that
    // width (height in proportion, truncated).
    int w1 = w;
    int h1 = h;
    if (w > pw - 2) {
        place.scaled = true;
        w1 = pw - 2;
        h1 = int(qint64(h) * (pw - 2) / w);
    }
    if (h1 > ph - 2)
        place.scaled = true;

    int shownW = w;
    int shownH = h;
    if (place.scaled) {
        // The aspect ratio in single precision, as the fitting has always been computed.
        const float r = float(w1) / float(std::max(h1, 1));
        if (double(pw) / double(ph) > double(r)) {
            shownH = ph - 4;
            shownW = int(double(ph - 4) * double(r));
        } else {
            shownW = pw - 4;
            shownH = int(double(pw - 4) / double(r));
        }
    }
    place.rect = QRect(QPoint((pw - shownW) / 2, (ph - shownH) / 2), QSize(shownW, shownH));
    return place;
}

void PhotoDisplay::loadPicture(const QString &discPath)
{
    if (!m_disc.isFile(discPath))
        throw Error(
            QStringLiteral("Не удалось открыть рисунок «%1»: файл не найден.").arg(discPath));
    // One read of the file serves both the header (for the shown size) and the decode.
    const QByteArray bytes = readPictureFile(m_disc, discPath);
    const QSize natural = JpegDecoder::naturalSize(bytes, discPath);
    const PhotoPlacement place = fitInPanel(m_albumPage.photoFrame->size(), natural);
    // The shown size in the screen's device pixels: at 200 % a reduced photograph keeps twice
    // the pixels of its logical size where the file has them. One that is not reduced is
    // decoded whole (never enlarged in logical size, so the file's pixels are all it has).
    const qreal ratio = m_albumPage.photo->deviceRatio();
    DecodedPicture picture = JpegDecoder::forThisThread().decode(
        bytes, discPath, place.scaled ? deviceSize(place.rect.size(), ratio) : QSize());
    m_albumPage.photo->setImage(picture.image, picture.naturalSize, ratio);
    m_picturePartial = picture.partial;
    m_pictureShown = discPath;
}

void PhotoDisplay::pictureDensityChanged()
{
    // The same picture again for the new screen; the layout is logical and stays.
    if (m_pictureShown.isEmpty() || !m_albumPage.photo->hasPicture() || !m_pictures.isOpen())
        return;
    runGuarded(&m_window, [this] { loadPicture(m_pictureShown); });
}

std::optional<QString> PhotoDisplay::presentPhoto(PhotoKind kind)
{
    const DiscPaths &disc = m_disc;
    HourglassScope hourglass;
    // Queued input and timer ticks run here; a nested move of the cursor may change the slot,
    // which is why the slot is read only afterwards.
    QCoreApplication::processEvents();

    const QString name = photoname::withKind(m_cursor.photos().at(m_cursor.currentIndex()), kind);
    if (name.isEmpty() || !disc.isFile(name)) {
        m_albumPage.photo->hide();
        m_albumPage.descriptionPane->clear();
        m_albumPage.datingPane->clear();
        // The buttons keep telling the variant last shown: a click on a variant button has
        // put that button down before its file turned out to be missing (a file that was
        // there when the buttons were set may be gone since).
        if (m_cursor.hasPhoto())
            markVariantDown(kindLetter(m_cursor.currentKind()));
        return std::nullopt;
    }

    const bool tooLarge = disc.size(name) > MaxAlbumFileBytes;
    m_albumPage.photo->show();
    bool pictureLoaded = true;
    if (m_pictures.isOpen()) {
        // A damaged picture is reported, and the rest of the photograph is still shown so
        // that the index, the buttons and the name on display agree.
        m_picturePartial = false;
        pictureLoaded = runGuarded(
            &m_window, [&] { loadPicture(tooLarge ? disc::placeholderPicture() : name); });
        if (!pictureLoaded) {
            m_albumPage.photo->clear();
            m_pictureShown.clear();
        }
        // A file cut short is shown as far as it decodes, with a word instead of an error box.
        const char *hint = tooLarge           ? uitexts::AlbumPlaceholderHint
                           : m_picturePartial ? uitexts::PartialPictureHint
                                              : "";
        m_albumPage.photo->setToolTip(QString::fromUtf8(hint));
        fitPhotoInPanel(name);
    }

    bool described = false;
    runGuarded(&m_window, [&] { described = loadDescription(name) > 0; });
    updateVariantButtons(name);
    updatePositionIndicator();
    announcePhoto(described);

    // The placeholder's size says nothing about the photograph.
    if (tooLarge || !pictureLoaded) {
        m_albumPage.statusBar->setPanelText(1, QString());
        m_albumPage.statusBar->setPanelText(3, QString());
    }
    return name;
}

void PhotoDisplay::loadPictureInFull()
{
    const QString name = m_cursor.currentName();
    if (name.isEmpty())
        return;
    m_albumPage.photo->show();
    m_albumPage.photo->setToolTip(QString());
    if (!runGuarded(&m_window, [&] { loadPicture(name); })) {
        m_albumPage.photo->clear();
        m_pictureShown.clear();
    }
    fitPhotoInPanel(name);
}

void PhotoDisplay::photoPresented()
{
    {
        HourglassScope hourglass;
        QCoreApplication::processEvents();
        m_sound.playEventSound(disc::clickSound(), Page::Album);
    }
    if (m_options.descriptionFlashes())
        m_effects.flashDescription(1);
}

void PhotoDisplay::fitPhotoInPanel(const QString &name)
{
    const QSize natural =
        m_albumPage.photo->hasPicture() ? m_albumPage.photo->naturalSize() : QSize(0, 0);
    m_albumPage.photo->setStretch(false);
    showPhotoFileInfo(natural.width(), natural.height(), name);
    placePhoto();
}

void PhotoDisplay::placePhoto()
{
    const QSize natural =
        m_albumPage.photo->hasPicture() ? m_albumPage.photo->naturalSize() : QSize(0, 0);
    const PhotoPlacement place = fitInPanel(m_albumPage.photoFrame->size(), natural);
    m_albumPage.photo->setStretch(place.scaled);
    m_albumPage.photo->setGeometry(place.rect);
    // The picture covers the whole control, stretched or at the control's own size, so the
    // panel and the page beneath need not be painted under it.
    m_albumPage.photo->setAttribute(Qt::WA_OpaquePaintEvent,
                                    m_albumPage.photo->hasPicture() &&
                                        !m_albumPage.photo->image().hasAlphaChannel());
}

void PhotoDisplay::showPhotoFileInfo(int width, int height, const QString &name)
{
    const DiscPaths &disc = m_disc;
    PanelStatusBar *bar = m_albumPage.statusBar;
    bar->setPanelText(1, QString::number(width));
    bar->setPanelText(3, QString::number(height));
    const qint64 size = disc.size(name);
    bar->setPanelText(5, size >= 0 ? QString::number(size) : QString());
    bar->setPanelText(7, name);
    bar->setPanelText(9, fileDateText(disc.modified(name)));
}

int PhotoDisplay::loadDescription(const QString &name)
{
    const DiscPaths &disc = m_disc;
    const QString descName = photoname::descriptionFor(name);

    // Also ends the grey phase of a flash that is under way.
    formkit::useButtonFace(m_albumPage.descriptionPane);
    formkit::useButtonFace(m_albumPage.datingPane);

    // Each pane's text is replaced in one step (emptying them first would lay them out and
    // repaint them once more for nothing); a description that cannot be read leaves both empty.
    if (descName.isEmpty() || !disc.isFile(descName)) {
        m_albumPage.descriptionPane->setPlainText(QStringLiteral("- Описание отсутствует -"));
        showDating(QStringLiteral("Неизвестно"));
        // The caret after the placeholder: a search of the descriptions finds nothing here.
        m_albumPage.descriptionPane->moveCursor(QTextCursor::End);
        return 0;
    }

    QString date;
    try {
        // The last line as the pane lays the text out is the dating line.
        date = m_albumPage.descriptionPane->loadFileTakingLastLine(disc, descName);
    } catch (...) {
        m_albumPage.descriptionPane->clear();
        m_albumPage.datingPane->clear();
        throw;
    }
    showDating(date);
    m_albumPage.descriptionPane->setToolTip(QStringLiteral("Отредактировано: ") +
                                            fileDateText(disc.modified(descName)));
    return 1;
}

void PhotoDisplay::showDating(const QString &text)
{
    RichPane *pane = m_albumPage.datingPane;
    QFont font = m_datingFont;
    pane->setFont(font);
    pane->replaceText(text);
    // The whole date in the pane: one too long for the pane's line at the design size ("Около
    // 1860 года") is shown smaller rather than cut.
    constexpr int SmallestPixels = 11;
    const QTextDocument *doc = pane->document();
    while (font.pixelSize() > SmallestPixels &&
           (doc->size().height() > pane->viewport()->height() ||
            doc->idealWidth() > pane->viewport()->width())) {
        font.setPixelSize(font.pixelSize() - 1);
        pane->setFont(font);
    }
}

void PhotoDisplay::updateVariantButtons(const QString &name)
{
    const DiscPaths &disc = m_disc;

    markVariantDown(photoname::kindOf(name));
    m_albumPage.oldVariantButton->setEnabled(true);

    // A blink step for each variant the place has, applied together: the buttons are painted
    // only when their captions end up changed (two steps in phase cancel out).
    const Effects::BlinkBatch blinks(m_effects);
    const bool hasNew = disc.isFile(photoname::withKind(name, PhotoKind::New));
    m_albumPage.newVariantButton->setEnabled(hasNew);
    if (hasNew)
        m_effects.blinkVariantButtons();

    const bool hasPlan = disc.isFile(photoname::withKind(name, PhotoKind::Plan));
    m_albumPage.planVariantButton->setEnabled(hasPlan);
    if (hasPlan)
        m_effects.blinkVariantButtons();

    const bool notFirst = m_cursor.currentIndex() > 0;
    m_albumPage.firstPhotoButton->setEnabled(notFirst);
    m_albumPage.previousPhotoButton->setEnabled(notFirst);
    const bool notLast = m_cursor.currentIndex() < m_cursor.photoCount() - 1;
    m_albumPage.lastPhotoButton->setEnabled(notLast);
    m_albumPage.nextPhotoButton->setEnabled(notLast);
}

void PhotoDisplay::markVariantDown(QChar kind)
{
    if (kind == kindLetter(PhotoKind::Old))
        m_albumPage.oldVariantButton->setChecked(true);
    else if (kind == kindLetter(PhotoKind::New))
        m_albumPage.newVariantButton->setChecked(true);
    else if (kind == kindLetter(PhotoKind::Plan))
        m_albumPage.planVariantButton->setChecked(true);
}

void PhotoDisplay::updatePositionIndicator()
{
    const int count = m_cursor.photoCount();
    // A progress bar repaints itself at once on every new value, which would paint the whole
    // page in the middle of showing the photograph; it is painted with the rest instead.
    m_albumPage.positionBar->setUpdatesEnabled(false);
    // A range of 0..0 would turn the bar into a busy indicator.
    m_albumPage.positionBar->setRange(0, std::max(count, 1));
    m_albumPage.positionBar->setValue(
        std::clamp(m_cursor.currentIndex() + 1, 0, std::max(count, 1)));
    m_albumPage.positionBar->setUpdatesEnabled(true);
    m_albumPage.currentNumberLabel->setText(QString::number(m_cursor.currentIndex() + 1));
    m_albumPage.countLabel->setText(QString::number(count));
}

void PhotoDisplay::announcePhoto(bool described)
{
    const int count = m_cursor.photoCount();
    const int number = m_cursor.currentIndex() + 1;
    const QString position = positionInWords(number, count);
    m_albumPage.positionPanel->setAccessibleName(position);
    m_albumPage.positionBar->setAccessibleName(position);

    // The title is the description's first paragraph; the dating line was taken off its end.
    const QString title =
        described ? m_albumPage.descriptionPane->document()->firstBlock().text() : QString();
    const QString dating = described ? m_albumPage.datingPane->toPlainText() : QString();
    m_albumPage.photo->setAccessibleName(photoInWords(title, dating));
    const QString spoken = photoAnnouncement(title, dating, number, count);
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_albumPage.photo, m_albumPage.photoFrame, m_albumPage.firstPhotoButton,
             m_albumPage.previousPhotoButton, m_albumPage.nextPhotoButton,
             m_albumPage.lastPhotoButton, m_albumPage.oldVariantButton,
             m_albumPage.newVariantButton, m_albumPage.planVariantButton})
        w->setAccessibleDescription(spoken);
}

} // namespace kraeved
