/*
 * Places the window's controls, keeps the settings page's fields and credits up to date and opens
 * the links. A resize of the window reaches arrangeWindow through the event filter; it asks
 * arrangeMainWindow for placements, applies them through the key-to-widget table and emits
 * gridChanged. Timers and the counters' changed signal drive the rest, all connected in the
 * constructor. The list of design places ties the arranging steps together: it is filled before
 * controls first move and emptied once they are put back.
 */
#include "frame/framecontroller.h"

#include "frame/arrangement.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/opener.h"
#include "ui/counters.h"
#include "ui/formwidgets.h"
#include "ui/mainwindow.h"
#include "ui/pages.h"
#include "ui/programexit.h"
#include "ui/uitexts.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>

namespace kraeved {

// Builds the table that turns the arrangement's keys into widgets of this window. A key absent
// from it is looked up as null, and arrangeWindow and restoreDesignPlaces then pass over that
// control, so a newly arranged control needs a row here before it moves.
ArrangedControls arrangedControls(const MainWindow &window)
{
    return {
        {Arranged::Pages, window.shared.pages},
        {Arranged::SectionPictureFrame, window.contents.sectionPictureFrame},
        {Arranged::SectionPicture, window.contents.sectionPicture},
        {Arranged::ThemeFrame, window.contents.themeFrame},
        {Arranged::ThemeArrowLabel, window.contents.themeArrowLabel},
        {Arranged::ThemeList, window.contents.themeList},
        {Arranged::SectionFrame, window.contents.sectionFrame},
        {Arranged::SectionList, window.contents.sectionList},
        {Arranged::StripFrame, window.contents.stripFrame},
        {Arranged::StripUpButton, window.contents.stripUpButton},
        {Arranged::PreviewButton, window.contents.previewButton},
        {Arranged::StripDownButton, window.contents.stripDownButton},
        {Arranged::PreviewOffLabel, window.contents.previewOffLabel},
        {Arranged::ContactLabel, window.contents.contactLabel},
        {Arranged::AuthorMailLink, window.contents.authorMailLink},
        {Arranged::SectionHeaderFrame, window.album.sectionHeaderFrame},
        {Arranged::PositionPanel, window.album.positionPanel},
        {Arranged::OldVariantButton, window.album.oldVariantButton},
        {Arranged::NewVariantButton, window.album.newVariantButton},
        {Arranged::PlanVariantButton, window.album.planVariantButton},
        {Arranged::GramophoneFrame, window.album.gramophoneFrame},
        {Arranged::DescriptionPane, window.album.descriptionPane},
        {Arranged::DatingFrame, window.album.datingFrame},
        {Arranged::DescriptionSearchButton, window.album.descriptionSearchButton},
        {Arranged::SaveDescriptionButton, window.album.saveDescriptionButton},
        {Arranged::PhotoFrame, window.album.photoFrame},
        {Arranged::BookFrame, window.library.bookFrame},
        {Arranged::BookList, window.library.bookList},
        {Arranged::LibrarySearchButton, window.library.librarySearchButton},
        {Arranged::ArticleFrame, window.library.articleFrame},
        {Arranged::ArticleList, window.library.articleList},
        {Arranged::ArticlePane, window.library.articlePane},
        {Arranged::ScreenPanel, window.cinema.screenPanel},
        {Arranged::CodecLabel, window.cinema.codecLabel},
        {Arranged::FrameRateLabel, window.cinema.frameRateLabel},
        {Arranged::SeekBar, window.cinema.seekBar},
        {Arranged::FilmStartLabel, window.cinema.filmStartLabel},
        {Arranged::FilmEndLabel, window.cinema.filmEndLabel},
        {Arranged::FilmList, window.cinema.filmList},
        {Arranged::FilmPlayButton, window.cinema.filmPlayButton},
        {Arranged::FilmPauseButton, window.cinema.filmPauseButton},
        {Arranged::FilmStopButton, window.cinema.filmStopButton},
        {Arranged::DesktopPlayerButton, window.cinema.desktopPlayerButton},
        {Arranged::SecondDiscPanel, window.cinema.secondDiscPanel},
        {Arranged::AboutFrame, window.about.aboutFrame},
        {Arranged::AboutEntryList, window.about.aboutEntryList},
        {Arranged::AboutSummaryPane, window.about.aboutSummaryPane},
        {Arranged::AboutPictureFrame, window.about.aboutPictureFrame},
        {Arranged::AboutTextPane, window.about.aboutTextPane},
        {Arranged::SettingsPanel, window.settings.settingsPanel},
    };
}

// The pages, exit and counters are held by reference and must outlive the controller; the table of
// arranged controls is copied. The chart is built from the settings page's view and series by
// dereferencing them, so both must exist by now.
FrameController::FrameController(QWidget &window, const SharedControls &shared,
                                 const ContentsPage &contentsPage, const CinemaPage &cinemaPage,
                                 const SettingsPage &settingsPage, const ArrangedControls &arranged,
                                 ProgramExit &exit, Counters &counters)
    : m_window(window), m_shared(shared), m_contentsPage(contentsPage), m_cinemaPage(cinemaPage),
      m_settingsPage(settingsPage), m_arranged(arranged), m_exit(exit), m_counters(counters),
      m_contentChart(*m_settingsPage.contentChart, *m_settingsPage.contentSeries)
{
    m_window.installEventFilter(this);

    connect(m_shared.workingTimeTimer, &QTimer::timeout, this,
            guard(&m_window, [this] { workingTimeTick(); }));
    connect(&m_counters, &Counters::changed, this, guard(&m_window, [this] { showCounters(); }));
    connect(m_shared.creditsTimer, &QTimer::timeout, this,
            guard(&m_window, [this] { alternateCredits(); }));
    // The casts give the braced list a single element type, which the loop needs to deduce it. A
    // widget listed here answers to clicks and keys through eventFilter, and openLink then decides
    // what it opens.
    for (QWidget *link : {static_cast<QWidget *>(m_settingsPage.webSiteLink),
                          static_cast<QWidget *>(m_settingsPage.wishesMailLink),
                          static_cast<QWidget *>(m_settingsPage.creditsPanel),
                          static_cast<QWidget *>(m_settingsPage.creditsHeadingLabel),
                          static_cast<QWidget *>(m_settingsPage.creditsMakerLabel),
                          static_cast<QWidget *>(m_settingsPage.creditsRightsLabel),
                          static_cast<QWidget *>(m_contentsPage.authorMailLink)})
        link->installEventFilter(this);
}

// The window itself is watched only for resizes, and a resize still goes on to the window
// afterwards. Mouse and key presses count only when they come from the link widgets, hence the
// checks against the window.
bool FrameController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window && event->type() == QEvent::Resize) {
        runGuarded(&m_window, [this] { arrangeWindow(); });
    } else if (event->type() == QEvent::MouseButtonPress && watched != &m_window) {
        // Any mouse button on a link opens it.
        openLink(watched);
        // Returning true ends the event here, so the link widget does not handle the same press
        // itself.
        return true;
    } else if (event->type() == QEvent::KeyPress && watched != &m_window) {
        // Enter or Space on a focused link opens it.
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return is the main key and Enter the one on the keypad. Other keys, such as Tab, go on
        // to the widget, so moving the focus keeps working.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            openLink(watched);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Only the web site link is told apart by its pointer. Every other watched widget, the credits
// panel and its labels included, opens a mail to the author, so a further link with another target
// needs its own branch here.
void FrameController::openLink(const QObject *link)
{
    if (link == m_settingsPage.webSiteLink)
        openWebLink(QString::fromUtf8(uitexts::WebSite));
    else
        openMail(QString::fromUtf8(uitexts::AuthorEmail),
                 u'"' + QString::fromUtf8(uitexts::ProductName) + u'"');
}

void FrameController::arrangeWindow()
{
    const QScreen *screen = m_window.screen();
    ArrangementInputs in;
    // Without a screen the size is taken as 800 by 600, the smallest the refusal message below
    // names as enough.
    in.screen = screen ? screen->size() : QSize(800, 600);
    in.client = m_window.size();
    in.panel6Width = m_cinemaPage.secondDiscPanel->width();
    in.panel8Size = m_settingsPage.settingsPanel->size();
    const Arrangement a = arrangeMainWindow(in);
    // Each resize comes through here, so the flag limits the message and the exit request to one
    // time. It is set before the message is shown, so that a resize handled while the message is
    // open does not bring up a second one.
    if (a.refused && !m_refusalShown) {
        m_refusalShown = true;
        showMessage(&m_window, QMessageBox::Critical,
                    QStringLiteral("Работа программы невозможна:"),
                    QStringLiteral("Разрешение экрана должно быть не менее 800 на 600 "
                                   "точек!\n  \nУстановите соответствующий размер области "
                                   "экрана."));
        m_exit.request();
    }
    // At the design size nothing is computed from the placements: the recorded places are put
    // back, and the grid signal comes from there.
    if (a.keepDesign || a.designSize) {
        restoreDesignPlaces();
        return;
    }
    // Recorded only while the list is empty, that is, before the first move. Recording on a later
    // resize would take already moved places for the design ones.
    if (m_designPlaces.isEmpty())
        for (const Placement &p : a.placements)
            if (QWidget *w = m_arranged.value(p.control))
                m_designPlaces.append({p.control, w->geometry()});
    for (const Placement &p : a.placements) {
        QWidget *w = m_arranged.value(p.control);
        if (!w)
            continue;
        // A coordinate the placement leaves unset keeps its present value. With only left set to
        // 10, a control at 5, 7 sized 100 by 20 ends at 10, 7 with the same size.
        const QRect g = w->geometry();
        w->setGeometry(p.left.value_or(g.x()), p.top.value_or(g.y()),
                       p.width.value_or(g.width()), p.height.value_or(g.height()));
    }
    // Emitted after the loop, so receivers find the controls already in their new places.
    Q_EMIT gridChanged(a.grid);
}

void FrameController::restoreDesignPlaces()
{
    // Nothing moved yet: the controls stand where the form put them.
    if (m_designPlaces.isEmpty())
        return;
    for (const auto &[control, place] : std::as_const(m_designPlaces))
        if (QWidget *w = m_arranged.value(control))
            w->setGeometry(place);
    // An empty list means the controls stand at their design places. Clearing it makes further
    // calls do nothing and lets the next enlargement record afresh.
    m_designPlaces.clear();
    Q_EMIT gridChanged(ThumbGrid());
}

// Hours are whole and unpadded, while minutes and seconds are filled to two digits. For 3725
// seconds: 3725 / 3600 is 1, the remaining 125 seconds give 2 minutes, and 3725 % 60 is 5, so the
// text is 1:02:05.
QString FrameController::workingTimeText(qint64 seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The three photo counts arrive as numbers because the chart needs them too; the other figures are
// ready text and are shown as they come. The release date is a program constant, not one of the
// figures.
void FrameController::showInfoBaseStatistics(const InfoBaseFigures &figures)
{
    m_settingsPage.infoBaseDateField->setText(figures.updateDate);
    m_settingsPage.photoCountField->setText(figures.totalPhotos);
    m_settingsPage.oldPhotoCountField->setText(QString::number(figures.oldCount));
    m_settingsPage.newPhotoCountField->setText(QString::number(figures.newCount));
    m_settingsPage.planCountField->setText(QString::number(figures.planCount));
    m_settingsPage.articleCountField->setText(figures.documentCount);
    m_settingsPage.filmCountField->setText(figures.filmCount);
    ContentChart::fill(*m_settingsPage.contentSeries, figures.oldCount, figures.newCount,
                       figures.planCount);
    m_settingsPage.releaseDateField->setText(QString::fromUtf8(uitexts::ReleaseDate));
}

// Writes no field itself: the settings page follows through showCounters, which runs on the
// counters' changed signal.
void FrameController::workingTimeTick()
{
    m_counters.tick();
}

void FrameController::showCounters()
{
    // The clock runs this every second: a field is written only when its text changes, since
    // every write is a text change a screen reader is told of.
    const auto show = [](QLineEdit *field, const QString &text) {
        if (field->text() != text)
            field->setText(text);
    };
    show(m_settingsPage.runCountField, QString::number(m_counters.runs()));
    show(m_settingsPage.workingTimeField, workingTimeText(m_counters.workingSeconds()));
    show(m_settingsPage.exportCountField, QString::number(m_counters.exports()));
}

void FrameController::alternateCredits()
{
    // Leaving before the flip keeps language and label positions in step, so the credits resume
    // where they stopped when the page is in front again.
    if (!isPageInFront(*m_shared.pages, Page::Settings))
        return;
    m_creditsRussian = !m_creditsRussian;
    // The moves are relative and must cancel out over two steps. The flag starts false, so the
    // first step shows the Russian texts: a heading at x 100 goes to 108 and the rights line from
    // 100 to 85, and the next step returns both to 100.
    const int dir = m_creditsRussian ? 1 : -1;
    m_settingsPage.creditsHeadingLabel->move(m_settingsPage.creditsHeadingLabel->x() + 8 * dir,
                                             m_settingsPage.creditsHeadingLabel->y());
    m_settingsPage.creditsRightsLabel->move(m_settingsPage.creditsRightsLabel->x() - 15 * dir,
                                            m_settingsPage.creditsRightsLabel->y());
    if (m_creditsRussian) {
        m_settingsPage.creditsHeadingLabel->setText(QString::fromUtf8(uitexts::CreditsHeadingRu));
        m_settingsPage.creditsMakerLabel->setText(QString::fromUtf8(uitexts::AuthorName));
        m_settingsPage.creditsRightsLabel->setText(QString::fromUtf8(uitexts::CreditsRightsRu));
    } else {
        m_settingsPage.creditsHeadingLabel->setText(QString::fromUtf8(uitexts::CreditsHeadingEn));
        m_settingsPage.creditsMakerLabel->setText(QString::fromUtf8(uitexts::MakerName));
        m_settingsPage.creditsRightsLabel->setText(QString::fromUtf8(uitexts::CreditsRightsEn));
    }
    // Comes after the texts are set, since the size is worked out from the new text; the top left
    // corner stays where the moves put it.
    for (QLabel *l : {m_settingsPage.creditsHeadingLabel, m_settingsPage.creditsMakerLabel,
                      m_settingsPage.creditsRightsLabel})
        l->adjustSize();
}

} // namespace kraeved
