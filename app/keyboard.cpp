#include "app/keyboard.h"

#include "app/findcommands.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/picturebox.h"
#include "ui/formwidgets.h"
#include "ui/pages.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

namespace kraeved {

namespace {

// One notch of a mouse wheel in angleDelta units.
constexpr int kWheelNotch = 120;

bool isInside(const QWidget *pane, const QWidget *w)
{
    return w && (w == pane || pane->isAncestorOf(w));
}

void clickIfEnabled(QAbstractButton *button)
{
    if (button->isEnabled())
        button->click();
}

} // namespace

KeyboardDispatch::KeyboardDispatch(QWidget &window, const SharedControls &shared,
                                   const AlbumPage &albumPage, const LibraryPage &libraryPage,
                                   const AboutPage &aboutPage, FindCommands &find)
    : m_window(window), m_shared(shared), m_albumPage(albumPage), m_libraryPage(libraryPage),
      m_aboutPage(aboutPage), m_find(find)
{
    qApp->installEventFilter(this);
}

KeyboardDispatch::~KeyboardDispatch()
{
    qApp->removeEventFilter(this);
}

bool KeyboardDispatch::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Any other event ends the delivery of the event acted on last.
    if (event != m_lastEvent || type != m_lastType)
        m_lastEvent = nullptr;
    if (type != QEvent::KeyPress && type != QEvent::Wheel)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto *receiver = static_cast<QWidget *>(watched);
    if (receiver->window() != &m_window)
        return false;
    // An event a child ignored goes on to its parents: it was acted on already.
    if (event == m_lastEvent && m_lastReceiver && receiver != m_lastReceiver &&
        receiver->isAncestorOf(m_lastReceiver))
        return false;

    bool consumed = false;
    if (type == QEvent::KeyPress) {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const int key = keyEvent->key();
        QWidget *focus =
            receiver == &m_window && m_window.focusWidget() ? m_window.focusWidget() : receiver;
        const bool menuKey = key == Qt::Key_Menu ||
                             (key == Qt::Key_F10 && keyEvent->modifiers() == Qt::ShiftModifier);
        if (menuKey)
            runGuarded(&m_window, [&] { consumed = openContextMenu(focus); });
        else
            runGuarded(&m_window, [&] { onKeyPressed(key, focus); });
    } else {
        auto *wheel = static_cast<QWheelEvent *>(event);
        runGuarded(&m_window, [&] { consumed = handleWheel(receiver, wheel->angleDelta().y()); });
    }
    // Marked only now: the action itself may have run other events through this filter.
    m_lastEvent = event;
    m_lastType = type;
    m_lastReceiver = receiver;
    return consumed;
}

void KeyboardDispatch::onKeyPressed(int key, QWidget *focus)
{
    switch (Page(m_shared.pages->currentIndex())) {
    case Page::Album: {
        // The text panes keep the navigation keys for their caret.
        const bool inPane =
            isInside(m_albumPage.descriptionPane, focus) || isInside(m_albumPage.datingPane, focus);
        if (!inPane) {
            switch (key) {
            case Qt::Key_Home:
                clickIfEnabled(m_albumPage.firstPhotoButton);
                return;
            case Qt::Key_PageUp:
                clickIfEnabled(m_albumPage.previousPhotoButton);
                return;
            case Qt::Key_PageDown:
                clickIfEnabled(m_albumPage.nextPhotoButton);
                return;
            case Qt::Key_End:
                clickIfEnabled(m_albumPage.lastPhotoButton);
                return;
            default:
                break;
            }
        }
        break;
    }
    case Page::Library:
        break;
    default:
        return;
    }
    // The album and the library have a search: F3 clicks the page's search button, F4 goes on
    // from where the search stands.
    if (key == Qt::Key_F3)
        m_find.findText();
    else if (key == Qt::Key_F4)
        m_find.findNextText();
}

bool KeyboardDispatch::openContextMenu(QWidget *focus)
{
    for (QWidget *w = focus; w && w != &m_window; w = w->parentWidget()) {
        // The photograph takes the key itself (it has its menu on the mouse's press).
        if (qobject_cast<PictureBox *>(w))
            return false;
        if (w->contextMenuPolicy() != Qt::CustomContextMenu)
            continue;
        // Where the mouse would have asked: the current row of a list, else the middle; a
        // scroll area tells positions in its viewport.
        QPoint at = w->rect().center();
        if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            const QRect row = view->visualRect(view->currentIndex());
            at = row.isValid() ? row.center() : view->viewport()->rect().center();
        } else if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
            at = area->viewport()->rect().center();
        }
        Q_EMIT w->customContextMenuRequested(at);
        return true;
    }
    return false;
}

RichPane *KeyboardDispatch::wheelPane() const
{
    switch (Page(m_shared.pages->currentIndex())) {
    case Page::Album:
        // A focused description pane scrolls by its own wheel handling.
        return isInside(m_albumPage.descriptionPane, m_window.focusWidget())
                   ? nullptr
                   : m_albumPage.descriptionPane;
    case Page::Library:
        return m_libraryPage.articlePane;
    case Page::About:
        return m_aboutPage.aboutTextPane;
    default:
        return nullptr;
    }
}

void KeyboardDispatch::scrollByWheel(int lines)
{
    if (RichPane *pane = wheelPane())
        pane->scrollLines(lines);
}

void KeyboardDispatch::onWheelDown()
{
    scrollByWheel(1);
}

void KeyboardDispatch::onWheelUp()
{
    scrollByWheel(-1);
}

bool KeyboardDispatch::handleWheel(QWidget *receiver, int angleDelta)
{
    // Notches are counted from the accumulated turn, so fine-grained wheels and touchpads
    // scroll one line per full notch as well.
    m_wheelRemainder += angleDelta;
    while (m_wheelRemainder >= kWheelNotch) {
        m_wheelRemainder -= kWheelNotch;
        onWheelUp();
    }
    while (m_wheelRemainder <= -kWheelNotch) {
        m_wheelRemainder += kWheelNotch;
        onWheelDown();
    }
    // The wheel belongs to the control with the focus: a main text pane that merely lies under
    // the mouse moves by the handler's line alone, not by its own wheel handling as well.
    RichPane *pane = wheelPane();
    return pane && isInside(pane, receiver) && !isInside(pane, m_window.focusWidget());
}

} // namespace kraeved
