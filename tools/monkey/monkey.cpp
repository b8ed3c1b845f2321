// kraeved-monkey [--seconds N] [--seed S | --replay S] [--events STEPS] [--disc DIR] [--damaged]
//                [--quiet-ms MS]
//
// A storm of input on the real windows: the main stage runs in-process on the offscreen platform
// on a fixture disc (the demo disc, written into a temporary folder, unless --disc names one),
// and for N seconds (default 60) the monkey sends it a random but plausible mix of what a person
// does: clicks on the enabled controls of the windows that take input, the program's keys, wheel
// notches, tab switches, list and combo choices, context menus and their items, text typed into
// the search fields, double clicks on the pictures (the viewer), clicks along the bars (the
// cinema's seek bar seeks the film playing), window resizes and maximise.
// The input is posted as the window system delivers it (events in the queue), so
// that several events can wait while one is being handled, and the program's own nested event
// loops meet them half way through their work, as they meet a fast user's clicks. Message boxes,
// file and print dialogs and hand-offs to other programs are answered by their layers.
//
// After every event, once the queue has drained, the invariants a user would call a fault are
// checked: the album cursor's photograph is the one the album page shows (status bar, position,
// description, variant buttons) and the viewer shows, the library's lists and reading pane show
// the chosen book and article, each About entry shows the same text every time, at most
// one modal window is open, no error box appeared but a disc's read error of a file that is not
// there (the demo disc lists a film it lacks; --damaged adds the files turned into folders), and
// the event loop answers within 2 s (a watchdog thread; --quiet-ms changes the limit). A failure
// prints the seed, the number of events and the last 50 events, and ends with exit status 1; a
// crash or a sanitizer's report prints the same before it ends.
// --replay S runs seed S again until the failure (the same choices in the same order; timers
// such as the slide show's tick with the clock, so a fault that depends on them may need a
// few runs).
//
// --damaged: every 150 events one file of the disc (a photograph, a description, an article, a
// song) is turned into a folder of the same name, as an odd copy of a disc may have it.
//
// At the end it prints the events sent, the rate, the invariant checks made, the peak resident
// memory and its growth from the first tenth of the run to the end; then, at the tenth and at the
// end, where the resident memory is: the heap's bytes in use, the part of them the JPEG decoder's
// buffer pool keeps for reuse (bounded by its retain limit), and the heap's free bytes that the
// allocator keeps mapped instead of giving back to the system (fragmentation and glibc's dynamic
// mmap threshold; GLIBC_TUNABLES=glibc.malloc.mmap_threshold=131072 shows how much).
// --pool-mb MB sets the pool's retain limit (0 keeps no buffers), to tell its share apart.

#include "album/albumcursor.h"
#include "app/mainstage.h"
#include "catalogue/photoname.h"
#include "library/libraryplace.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/jpeg/jpegdecoder.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/opener.h"
#include "platform/widgets/panelstatusbar.h"
#include "platform/widgets/picturebox.h"
#include "preview/viewer.h"
#include "tools/bench/common/procstatus.h"
#include "tools/mkdisc/demodisc.h"
#include "tools/stagerun/stagerun.h"
#include "ui/formcontrols.h"
#include "ui/mainwindow.h"
#include "ui/viewerwindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>
#include <unistd.h>
#include <utility>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KRAEVED_MONKEY_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KRAEVED_MONKEY_ASAN 1
#endif
#ifdef KRAEVED_MONKEY_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

using namespace kraeved;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The last events, kept where a crash handler can still write them: fixed buffers, written out
// with write(2) only. The handlers of a dying process have no other way to reach them.
struct EventRing {
    static constexpr int Size = 50;
    static constexpr int Width = 200;
    char lines[Size][Width] = {};
    std::atomic<long> count{0};
    unsigned long long seed = 0;
    std::atomic<long> steps{0}; // the monkey's steps (an event or a burst of them, then a check)
    bool echo = false;          // --trace: every event on standard output as well

    void add(const QString &text)
    {
        if (echo)
            std::printf("%ld: %s\n", count.load() + 1, qPrintable(text));
        const long n = count.load();
        const QByteArray line = QByteArray::number(qlonglong(n + 1)) + ": " + text.toUtf8();
        char *slot = lines[n % Size];
        const int len = int(std::min<qsizetype>(line.size(), Width - 1));
        std::memcpy(slot, line.constData(), size_t(len));
        slot[len] = '\0';
        count.store(n + 1);
    }

    static void put(const char *s) { [[maybe_unused]] ssize_t r = ::write(2, s, std::strlen(s)); }

    void dump() const
    {
        char head[160];
        const long n = count.load();
        const long s = steps.load();
        std::snprintf(head, sizeof head,
                      "monkey: seed %llu, fault at step %ld; replay: kraeved-monkey --replay %llu "
                      "--events %ld\nmonkey: the last events:\n",
                      seed, s, seed, s);
        put(head);
        for (long i = std::max(0L, n - Size); i < n; ++i) {
            put("  ");
            put(lines[i % Size]);
            put("\n");
        }
    }
};

EventRing g_ring; // read by the crash handlers and the watchdog, written by the GUI thread only

extern "C" void onFatalSignal(int signal)
{
    EventRing::put("monkey: the program died (signal)\n");
    g_ring.dump();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

#ifdef KRAEVED_MONKEY_ASAN
extern "C" void onSanitizerDeath()
{
    EventRing::put("monkey: the sanitizer ended the program\n");
    g_ring.dump();
}
#endif

// The resident size in MB (0 where it cannot be read).
double residentMb()
{
    return double(std::max(bench::statusKb("VmRSS:"), 0L)) / 1024.0;
}

// Where the resident memory is, in MB. The heap's figures are glibc's (under a sanitizer its
// own allocator serves the program and they say little).
struct MemoryFigures {
    double resident = 0;
    double heapInUse = 0; // bytes the program holds: small blocks and mmapped large ones
    double heapFree = 0;  // freed bytes the allocator keeps mapped for reuse
    double poolKept = 0;  // freed picture buffers the JPEG decoder's pool keeps (in heapInUse)

    static MemoryFigures now()
    {
        constexpr double mb = 1024.0 * 1024.0;
        const struct mallinfo2 m = mallinfo2();
        MemoryFigures f;
        f.resident = residentMb();
        f.heapInUse = double(m.uordblks + m.hblkhd) / mb;
        f.heapFree = double(m.fordblks) / mb;
        f.poolKept = double(JpegDecoder::bufferStats().retainedBytes) / mb;
        return f;
    }
    void print(const char *when) const
    {
        std::printf("monkey: %s: %.1f MB resident; heap %.1f MB in use (%.1f MB of it freed "
                    "picture buffers the JPEG pool keeps), %.1f MB free but kept by the "
                    "allocator\n",
                    when, resident, heapInUse, poolKept, heapFree);
    }
};

// Watches that the GUI thread's event loop (the outer one or any nested one) keeps answering:
// a timer on the GUI thread stamps the time, this thread looks at the stamp.
class Watchdog {
public:
    explicit Watchdog(int limitMs) : m_limitMs(limitMs)
    {
        m_beat = new QTimer;
        m_beat->setInterval(50);
        QObject::connect(m_beat, &QTimer::timeout, [this] { stamp(); });
        stamp();
        m_beat->start();
        m_thread = std::thread([this] { watch(); });
    }
    ~Watchdog()
    {
        m_stop = true;
        m_thread.join();
        delete m_beat;
    }
    // Long work of the monkey's own (writing the disc) is not the program's.
    void stamp() { m_last = now(); }

private:
    static qint64 now()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void watch()
    {
        while (!m_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const qint64 quiet = now() - m_last;
            if (quiet > m_limitMs) {
                char text[120];
                std::snprintf(text, sizeof text,
                              "monkey: FAULT: the event loop did not answer for %lld ms\n",
                              static_cast<long long>(quiet));
                EventRing::put(text);
                g_ring.dump();
                std::_Exit(1);
            }
        }
    }

    int m_limitMs;
    QTimer *m_beat = nullptr;
    std::atomic<qint64> m_last{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The window system's part of the delivery: input that reaches a window blocked by a modal
// window at the time it is delivered is dropped, as the window system drops a click on the
// main window while a dialog is open, even when the click was made before the dialog opened.
class ModalGate : public QObject {
public:
    // The monkey's own input events, waiting in the queue (a posted event is delivered as a
    // non-spontaneous one, so they are told from the program's own by address). Forgotten once
    // the queue has drained.
    QSet<const QEvent *> pending;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!pending.remove(event) || !watched->isWidgetType())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            break;
        default:
            return false;
        }
        const QWidget *modal = QApplication::activeModalWidget();
        const QWidget *window = static_cast<QWidget *>(watched)->window();
        // A menu is reached when the window it belongs to is: a menu of the main window left
        // open under a dialog that opened since is blocked with its window.
        if (qobject_cast<const QMenu *>(window) && window->parentWidget())
            window = window->parentWidget()->window();
        if (!modal || window == modal || qobject_cast<const QMenu *>(window))
            return false;
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
            g_ring.add(QStringLiteral("(input to %1 dropped: %2 is modal)")
                           .arg(window->objectName(), modal->objectName()));
        return true;
    }
};

struct Options {
    int seconds = 60;
    unsigned long long seed = 0;
    bool seedGiven = false;
    long maxEvents = 0; // 0: until the time is up
    QString disc;
    bool damaged = false;
    int quietMs = 2000;
    bool trace = false;
    int poolMb = -1; // the JPEG pool's retain limit; -1 leaves the program's own
};

// What the monkey knows of the demo disc: the place of each photo number, to check the
// description shown.
struct DemoIndex {
    QHash<int, mkdisc::DemoPlace> places;
    DemoIndex()
    {
        for (const mkdisc::DemoTheme &t : mkdisc::demoAlbum())
            for (const mkdisc::DemoSection &s : t.sections)
                for (const mkdisc::DemoPlace &p : s.places)
                    places.insert(p.number, p);
    }
};

class Monkey {
public:
    Monkey(test::StageRun &run, const Options &options, const QString &discDir, bool demoDisc)
        : m_run(run), m_options(options), m_discDir(discDir), m_demoDisc(demoDisc),
          m_random(options.seed)
    {
        qApp->installEventFilter(&m_gate);
    }

    // Sends one event (or a short burst: a person's double click, a typed word) and lets the
    // program handle it.
    void step();
    // Empty when every invariant holds, else what is wrong.
    QString check();

    long checks = 0;
    long messagesShown = 0; // the message boxes checked (the list itself is emptied as they are)
    long sent() const { return m_steps; } // inputs sent
    QStringList damagedNames;             // disc paths turned into folders, upper case, with '/'

private:
    int pick(int n)
    {
        return n <= 0 ? 0 : int(std::uniform_int_distribution<int>(0, n - 1)(m_random));
    }
    bool chance(int percent) { return pick(100) < percent; }
    template <typename T> T *pickFrom(const QList<T *> &list)
    {
        return list.isEmpty() ? nullptr : list.at(pick(int(list.size())));
    }

    QList<QWidget *> inputWindows() const;
    template <typename T> QList<T *> controls() const;
    static QString describe(const QObject *o);

    void post(QObject *to, QEvent *event)
    {
        m_gate.pending.insert(event);
        QCoreApplication::postEvent(to, event);
    }
    void postClick(QWidget *w, QPoint at, bool twice = false);
    void postKey(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                 const QString &text = {});
    QWidget *keyTarget();

    void clickButton();
    void pressKey();
    void turnWheel();
    void switchTab();
    void chooseInCombo();
    void chooseInList();
    void openContextMenu();
    void chooseMenuItem();
    void typeText();
    void moveSlider();
    void clickBar();
    void doubleClickPicture();
    void resizeWindow();
    void damageFile();
    void act();
    void drain();

    QString checkAlbum();
    QString checkLibrary();
    QString checkViewer();
    QString checkWindows();
    QString checkMessages();
    bool isReadError(const QString &text) const;

    test::StageRun &m_run;
    ModalGate m_gate;
    const Options &m_options;
    QString m_discDir;
    bool m_demoDisc;
    std::mt19937_64 m_random;
    DemoIndex m_demo;
    QHash<int, QString> m_aboutTexts; // the text each About entry showed first
    long m_steps = 0;
    // The last input opens a window (the viewer): the rest of the burst is not sent. The viewer
    // takes no user input while it opens, so a person's next click waits in the window
    // system's queue until it is open and then meets a blocked main window; posted input would
    // slip into that wait instead.
    bool m_opensWindow = false;
};

QList<QWidget *> Monkey::inputWindows() const
{
    // Input reaches only the modal window while one is open, as a person's clicks do.
    if (QWidget *modal = QApplication::activeModalWidget())
        return {modal};
    QList<QWidget *> out;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops)
        if (w->isVisible() && !qobject_cast<QMenu *>(w) && w->windowType() != Qt::ToolTip)
            out.append(w);
    std::sort(out.begin(), out.end(),
              [](const QWidget *a, const QWidget *b) { return a->objectName() < b->objectName(); });
    return out;
}

template <typename T> QList<T *> Monkey::controls() const
{
    QList<T *> out;
    for (QWidget *window : inputWindows()) {
        if (auto *self = qobject_cast<T *>(window))
            out.append(self);
        const QList<T *> found = window->findChildren<T *>();
        for (T *c : found)
            if (c->isVisible() && c->isEnabled())
                out.append(c);
    }
    return out;
}

QString Monkey::describe(const QObject *o)
{
    if (!o)
        return QStringLiteral("(none)");
    QString name = o->objectName();
    if (name.isEmpty() && o->parent())
        name = o->parent()->objectName() + QStringLiteral("/") + o->metaObject()->className();
    if (const auto *b = qobject_cast<const QAbstractButton *>(o))
        if (!b->text().isEmpty())
            name += QStringLiteral(" «%1»").arg(b->text().left(24));
    return name;
}

void Monkey::postClick(QWidget *w, QPoint at, bool twice)
{
    const QPointF local(at);
    const QPointF global(w->mapToGlobal(at));
    post(w, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier));
    post(w, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier));
    if (twice) {
        post(w, new QMouseEvent(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier));
        post(w, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier));
    }
}

void Monkey::postKey(QWidget *w, int key, Qt::KeyboardModifiers mods, const QString &text)
{
    post(w, new QKeyEvent(QEvent::KeyPress, key, mods, text));
    post(w, new QKeyEvent(QEvent::KeyRelease, key, mods, text));
}

QWidget *Monkey::keyTarget()
{
    const QList<QWidget *> windows = inputWindows();
    QWidget *window = pickFrom(windows);
    if (!window)
        return nullptr;
    // The focus is where the last click left it; a window never clicked takes the key itself.
    QWidget *focus = window->focusWidget();
    return focus && focus->isVisible() ? focus : window;
}

void Monkey::clickButton()
{
    QAbstractButton *b = pickFrom(controls<QAbstractButton>());
    if (!b)
        return;
    // A check box takes the click on its box; the others in their middle.
    const bool boxed = qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b);
    const QPoint at = boxed ? QPoint(7, b->height() / 2) : b->rect().center();
    g_ring.add(QStringLiteral("click %1").arg(describe(b)));
    postClick(b, at);
}

void Monkey::pressKey()
{
    struct Key {
        int key;
        Qt::KeyboardModifiers mods;
        const char *name;
    };
    static const Key keys[] = {
        {Qt::Key_Home, Qt::NoModifier, "Home"},
        {Qt::Key_End, Qt::NoModifier, "End"},
        {Qt::Key_Left, Qt::NoModifier, "Left"},
        {Qt::Key_Right, Qt::NoModifier, "Right"},
        {Qt::Key_Up, Qt::NoModifier, "Up"},
        {Qt::Key_Down, Qt::NoModifier, "Down"},
        {Qt::Key_PageUp, Qt::NoModifier, "PageUp"},
        {Qt::Key_PageDown, Qt::NoModifier, "PageDown"},
        {Qt::Key_Return, Qt::NoModifier, "Return"},
        {Qt::Key_Enter, Qt::NoModifier, "Enter"},
        {Qt::Key_Escape, Qt::NoModifier, "Escape"},
        {Qt::Key_Space, Qt::NoModifier, "Space"},
        {Qt::Key_F3, Qt::NoModifier, "F3"},
        {Qt::Key_F4, Qt::NoModifier, "F4"},
        {Qt::Key_Tab, Qt::NoModifier, "Tab"},
        {Qt::Key_F, Qt::ControlModifier, "Ctrl+F"},
        {Qt::Key_F, Qt::NoModifier, "F"},
        {Qt::Key_Plus, Qt::NoModifier, "+"},
        {Qt::Key_Minus, Qt::NoModifier, "-"},
        {Qt::Key_PageDown, Qt::ControlModifier, "Ctrl+PageDown"},
        {Qt::Key_PageUp, Qt::ControlModifier, "Ctrl+PageUp"},
    };
    const Key &k = keys[pick(int(std::size(keys)))];
    QWidget *to = keyTarget();
    if (!to)
        return;
    g_ring.add(QStringLiteral("key %1 to %2").arg(QLatin1String(k.name), describe(to)));
    const QString text = k.key == Qt::Key_Space                           ? QStringLiteral(" ")
                         : k.key == Qt::Key_F && k.mods == Qt::NoModifier ? QStringLiteral("f")
                                                                          : QString();
    postKey(to, k.key, k.mods, text);
    // Enter or Space on a picture opens the viewer as a click does.
    if (qobject_cast<PictureBox *>(to) &&
        (k.key == Qt::Key_Return || k.key == Qt::Key_Enter || k.key == Qt::Key_Space))
        m_opensWindow = true;
}

void Monkey::turnWheel()
{
    QList<QWidget *> candidates;
    for (QWidget *window : inputWindows()) {
        candidates.append(window);
        const QList<QWidget *> all = window->findChildren<QWidget *>();
        for (QWidget *w : all)
            if (w->isVisible() &&
                (qobject_cast<QTextEdit *>(w) || qobject_cast<PictureBox *>(w) ||
                 qobject_cast<QAbstractItemView *>(w) || qobject_cast<QComboBox *>(w) ||
                 qobject_cast<QAbstractSlider *>(w)))
                candidates.append(w);
    }
    QWidget *w = pickFrom(candidates);
    if (!w)
        return;
    const int notch = chance(50) ? 120 : -120;
    g_ring.add(QStringLiteral("wheel %1 on %2").arg(notch).arg(describe(w)));
    const QPointF at = QPointF(w->rect().center());
    post(w, new QWheelEvent(at, QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, notch),
                            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
}

void Monkey::switchTab()
{
    QTabBar *bar = pickFrom(controls<QTabBar>());
    if (!bar || bar->count() == 0)
        return;
    const int tab = pick(bar->count());
    g_ring.add(QStringLiteral("tab %1 of %2").arg(tab).arg(describe(bar->parent())));
    postClick(bar, bar->tabRect(tab).center());
}

void Monkey::chooseInCombo()
{
    QComboBox *combo = pickFrom(controls<QComboBox>());
    if (!combo)
        return;
    static const int keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End};
    const int key = keys[pick(4)];
    g_ring.add(QStringLiteral("combo %1 key %2").arg(describe(combo)).arg(key, 0, 16));
    postClick(combo, QPoint(combo->width() - 8, combo->height() / 2));            // opens the list
    post(combo, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier)); // and closes it
    postKey(combo, key);
}

void Monkey::chooseInList()
{
    QListWidget *list = pickFrom(controls<QListWidget>());
    if (!list || list->count() == 0)
        return;
    const int row = pick(list->count());
    const QRect r = list->visualItemRect(list->item(row));
    g_ring.add(QStringLiteral("list %1 row %2").arg(describe(list)).arg(row));
    if (r.isEmpty() || !list->viewport()->rect().intersects(r)) {
        postKey(list, chance(50) ? Qt::Key_Down : Qt::Key_Up);
        return;
    }
    postClick(list->viewport(), r.center(), chance(20));
}

void Monkey::openContextMenu()
{
    QList<QWidget *> candidates;
    for (QWidget *window : inputWindows()) {
        const QList<QWidget *> all = window->findChildren<QWidget *>();
        for (QWidget *w : all)
            if (w->isVisible() && w->isEnabled() && w->contextMenuPolicy() == Qt::CustomContextMenu)
                candidates.append(w);
    }
    QWidget *w = pickFrom(candidates);
    if (!w)
        return;
    g_ring.add(QStringLiteral("context menu on %1").arg(describe(w)));
    const QPoint at = w->rect().center();
    // The menu key's reason: a scroll area takes it itself rather than through its viewport.
    post(w, new QContextMenuEvent(QContextMenuEvent::Keyboard, at, w->mapToGlobal(at)));
}

void Monkey::chooseMenuItem()
{
    QMenu *menu = nullptr;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops)
        if (auto *m = qobject_cast<QMenu *>(w); m && m->isVisible())
            menu = m;
    if (!menu)
        return;
    QList<QAction *> items;
    const QList<QAction *> all = menu->actions();
    for (QAction *a : all)
        if (a->isVisible() && a->isEnabled() && !a->isSeparator() && !a->menu())
            items.append(a);
    // Escape, or a click beside the menu, closes it as well.
    QAction *a = chance(15) ? nullptr : pickFrom(items);
    if (!a) {
        g_ring.add(QStringLiteral("menu %1 closed").arg(describe(menu)));
        menu->close();
        return;
    }
    g_ring.add(QStringLiteral("menu item «%1»").arg(a->text()));
    const QRect r = menu->actionGeometry(a);
    postClick(menu, r.center());
}

void Monkey::typeText()
{
    QLineEdit *field = pickFrom(controls<QLineEdit>());
    if (!field || field->isReadOnly())
        return;
    static const char *const words[] = {"собор", "улица", "1905", "ряды", "Верх", "х", "площадь"};
    const QString word = u(words[pick(int(std::size(words)))]);
    g_ring.add(QStringLiteral("type «%1» into %2").arg(word, describe(field)));
    postClick(field, field->rect().center());
    if (chance(70))
        postKey(field, Qt::Key_A, Qt::ControlModifier); // the word replaces what was there
    for (const QChar c : word)
        postKey(field, 0, Qt::NoModifier, QString(c));
    if (chance(50))
        postKey(field, Qt::Key_Return);
}

void Monkey::moveSlider()
{
    QAbstractSlider *slider = pickFrom(controls<QAbstractSlider>());
    if (!slider)
        return;
    static const int keys[] = {Qt::Key_Left,     Qt::Key_Right, Qt::Key_PageUp,
                               Qt::Key_PageDown, Qt::Key_Home,  Qt::Key_End};
    const int key = keys[pick(6)];
    g_ring.add(QStringLiteral("slider %1 key %2").arg(describe(slider)).arg(key, 0, 16));
    postKey(slider, key);
}

// A click somewhere along a bar: on the cinema's seek bar it seeks the film playing.
void Monkey::clickBar()
{
    QProgressBar *bar = pickFrom(controls<QProgressBar>());
    if (!bar || bar->width() <= 0)
        return;
    const QPoint at(pick(bar->width()), bar->height() / 2);
    g_ring.add(QStringLiteral("click %1 at x %2").arg(describe(bar)).arg(at.x()));
    postClick(bar, at);
}

void Monkey::doubleClickPicture()
{
    PictureBox *p = pickFrom(controls<PictureBox>());
    if (!p)
        return;
    const QPoint at = p->rect().center();
    if (chance(30)) {
        // The photograph's menu opens on the right button.
        g_ring.add(QStringLiteral("right click %1").arg(describe(p)));
        const QPointF global(p->mapToGlobal(at));
        post(p, new QMouseEvent(QEvent::MouseButtonPress, QPointF(at), global, Qt::RightButton,
                                Qt::RightButton, Qt::NoModifier));
        post(p, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(at), global, Qt::RightButton,
                                Qt::NoButton, Qt::NoModifier));
        return;
    }
    g_ring.add(QStringLiteral("double click %1").arg(describe(p)));
    postClick(p, at, true);
    m_opensWindow = true;
}

void Monkey::resizeWindow()
{
    MainWindow &f = m_run.stage().form1();
    const int what = pick(4);
    if (what == 0) {
        g_ring.add(QStringLiteral("maximise"));
        f.showMaximized();
    } else if (what == 1) {
        g_ring.add(QStringLiteral("restore"));
        f.showNormal();
    } else {
        const QSize size(MainWindow::DesignClientWidth + pick(400),
                         MainWindow::DesignClientHeight + pick(300));
        g_ring.add(QStringLiteral("resize %1x%2").arg(size.width()).arg(size.height()));
        f.resize(size);
    }
}

void Monkey::damageFile()
{
    QStringList files;
    QDirIterator it(m_discDir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString suffix = QFileInfo(path).suffix().toUpper();
        if (suffix == u"JPG" || suffix == u"RTF" || suffix == u"MP3" || suffix == u"TXT")
            files.append(path);
    }
    std::sort(files.begin(), files.end());
    if (files.isEmpty())
        return;
    const QString path = files.at(pick(int(files.size())));
    const QString discPath = QDir(m_discDir).relativeFilePath(path);
    g_ring.add(QStringLiteral("damage %1 (a folder now)").arg(discPath));
    QFile::remove(path);
    QDir().mkpath(path);
    damagedNames.append(discPath.toUpper());
}

void Monkey::drain()
{
    // Everything the event caused, including what it posted in turn, is handled before the
    // invariants are looked at; a timer's tick that falls due meanwhile is a person's waiting.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_gate.pending.clear();
}

void Monkey::step()
{
    // A person in a hurry: now and then several inputs wait in the queue before the program
    // has handled the first, and its nested event loops meet them.
    const int burst = chance(70) ? 1 : 2 + pick(3);
    m_opensWindow = false;
    for (int i = 0; i < burst && !m_opensWindow; ++i)
        act();
    drain();
}

void Monkey::act()
{
    ++m_steps;
    if (m_options.damaged && m_steps % 150 == 0)
        damageFile();
    // Weights: what a person does most (clicks, keys) most often.
    const int roll = pick(100);
    if (roll < 30)
        clickButton();
    else if (roll < 48)
        pressKey();
    else if (roll < 55)
        turnWheel();
    else if (roll < 62)
        switchTab();
    else if (roll < 69)
        chooseInCombo();
    else if (roll < 75)
        chooseInList();
    else if (roll < 79)
        openContextMenu();
    else if (roll < 85)
        chooseMenuItem();
    else if (roll < 89)
        typeText();
    else if (roll < 92)
        moveSlider();
    else if (roll < 96)
        doubleClickPicture();
    else if (roll < 98)
        resizeWindow();
    else if (roll < 99)
        clickBar();
    // else: a pause, in which the timers run
}

QString Monkey::checkAlbum()
{
    test::StageAccess parts = m_run.parts();
    const AlbumCursor &cursor = parts.cursor();
    const AlbumPage &page = m_run.stage().form1().album;
    const int count = cursor.photoCount();
    if (cursor.currentIndex() < 0 || (cursor.currentIndex() >= count && cursor.currentIndex() != 0))
        return QStringLiteral("the cursor's index %1 lies outside the %2 photographs")
            .arg(cursor.currentIndex())
            .arg(count);
    if (!cursor.hasPhoto())
        return {};
    const QString name = cursor.currentName();
    const QString listed = cursor.photos().at(cursor.currentIndex());
    const DiscPaths &disc = parts.disc();
    // A move to a photograph whose file is missing leaves the name of the one before and shows
    // no picture; only a file that is there has to be the one named.
    const bool listedPresent = disc.isFile(photoname::withKind(listed, PhotoKind::Old)) &&
                               disc.isFile(photoname::withKind(listed, cursor.currentKind()));
    if (!listedPresent)
        return {};
    if (photoname::withKind(listed, PhotoKind::Old) != photoname::withKind(name, PhotoKind::Old))
        return QStringLiteral("the cursor shows %1 but its index %2 is %3")
            .arg(name)
            .arg(cursor.currentIndex())
            .arg(listed);
    if (photoname::kindOf(name) != kindLetter(cursor.currentKind()))
        return QStringLiteral("the cursor shows %1 as variant %2")
            .arg(name, kindLetter(cursor.currentKind()));
    if (page.currentNumberLabel->text() != QString::number(cursor.currentIndex() + 1))
        return QStringLiteral("the position says %1, the cursor is at %2")
            .arg(page.currentNumberLabel->text())
            .arg(cursor.currentIndex() + 1);
    if (page.countLabel->text() != QString::number(count))
        return QStringLiteral("the count says %1, the section has %2")
            .arg(page.countLabel->text())
            .arg(count);
    if (page.positionBar->value() != cursor.currentIndex() + 1)
        return QStringLiteral("the position bar is at %1, the cursor at %2")
            .arg(page.positionBar->value())
            .arg(cursor.currentIndex() + 1);
    const QToolButton *checked = cursor.currentKind() == PhotoKind::New    ? page.newVariantButton
                                 : cursor.currentKind() == PhotoKind::Plan ? page.planVariantButton
                                                                           : page.oldVariantButton;
    if (!checked->isChecked())
        return QStringLiteral("the variant buttons do not show variant %1 of %2 as chosen")
            .arg(kindLetter(cursor.currentKind()))
            .arg(name);
    const bool damagedHere = !damagedNames.isEmpty();
    if (parts.pictureGate().isOpen() && !damagedHere && page.statusBar->panelText(7) != name)
        return QStringLiteral("the status bar names %1, the cursor shows %2")
            .arg(page.statusBar->panelText(7), name);
    if (damagedHere)
        return {};
    if (page.newVariantButton->isEnabled() !=
        disc.isFile(photoname::withKind(name, PhotoKind::New)))
        return QStringLiteral("the new-photograph button is %1 for %2")
            .arg(page.newVariantButton->isEnabled() ? u("enabled") : u("disabled"), name);
    if (page.planVariantButton->isEnabled() !=
        disc.isFile(photoname::withKind(name, PhotoKind::Plan)))
        return QStringLiteral("the plan button is %1 for %2")
            .arg(page.planVariantButton->isEnabled() ? u("enabled") : u("disabled"), name);
    if (!m_demoDisc)
        return {};
    static const QRegularExpression number(QStringLiteral("(\\d{6})[SNP]\\.JPG$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = number.match(name);
    if (!m.hasMatch())
        return {};
    const auto place = m_demo.places.constFind(m.captured(1).toInt());
    if (place == m_demo.places.cend())
        return {};
    const char kind = char(kindLetter(cursor.currentKind()).unicode());
    const QString text = page.descriptionPane->toPlainText();
    const bool described = std::strchr(place->described, kind) != nullptr;
    const QString expected = described ? u(place->name) : u("- Описание отсутствует -");
    // The description flashes empty for a moment when the option says so; only a text of
    // another photograph is a fault.
    if (!text.isEmpty() && !text.contains(expected))
        return QStringLiteral("the description of %1 does not mention «%2»: «%3»")
            .arg(name, expected, text.left(80));
    return {};
}

QString Monkey::checkViewer()
{
    const Viewer &viewer = m_run.parts().viewer();
    const AlbumCursor &cursor = m_run.parts().cursor();
    if (!m_run.stage().form2().isVisible() || viewer.placeholderShown() ||
        viewer.loadedName().isEmpty() || !damagedNames.isEmpty())
        return {};
    if (viewer.loadedName() != cursor.currentName())
        return QStringLiteral("the viewer shows %1, the cursor is at %2")
            .arg(viewer.loadedName(), cursor.currentName());
    return {};
}

QString Monkey::checkLibrary()
{
    const LibraryPlace &place = m_run.parts().libraryPlace();
    const LibraryPage &page = m_run.stage().form1().library;
    if (place.bookCount() > 0 && page.bookList->currentIndex() != place.book())
        return QStringLiteral("the book list shows %1, the library is in book %2")
            .arg(page.bookList->currentIndex())
            .arg(place.book());
    if (place.articleCount() > 0 && page.articleList->currentIndex() != place.article())
        return QStringLiteral("the article list shows %1, the library is at article %2")
            .arg(page.articleList->currentIndex())
            .arg(place.article());
    if (!damagedNames.isEmpty())
        return {};
    // The About page shows the chosen entry: the same entry, the same text every time.
    const AboutPage &about = m_run.stage().form1().about;
    if (place.aboutEntryCount() > 0) {
        const QString aboutText = about.aboutTextPane->toPlainText();
        const auto seen = m_aboutTexts.constFind(place.aboutEntry());
        if (seen == m_aboutTexts.cend())
            m_aboutTexts.insert(place.aboutEntry(), aboutText);
        else if (*seen != aboutText)
            return QStringLiteral("About entry %1 shows «%2», before «%3»")
                .arg(place.aboutEntry())
                .arg(aboutText.left(60), seen->left(60));
    }
    if (!m_demoDisc)
        return {};
    const QList<mkdisc::DemoBook> &books = mkdisc::demoLibrary();
    if (place.book() < 0 || place.book() >= books.size())
        return {};
    const mkdisc::DemoBook &book = books.at(place.book());
    if (place.article() < 0 || place.article() >= book.articles.size())
        return {};
    const mkdisc::DemoArticle &article = book.articles.at(place.article());
    // A missing article leaves the pane as its error left it; a text search may show any
    // article while it walks, and stands on the one it found.
    // The lists' menu shows the library's statistics in the same pane.
    const QString text = page.articlePane->toPlainText();
    if (text.startsWith(u"Статистика библиотеки"))
        return {};
    if (article.kind != mkdisc::DemoArticleKind::Missing && !text.isEmpty() &&
        !text.contains(u(article.title)))
        return QStringLiteral("the reading pane does not show «%1»: «%2»")
            .arg(u(article.title), text.left(80));
    return {};
}

QString Monkey::checkWindows()
{
    int modal = 0;
    QStringList names;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (const QWidget *w : tops)
        if (w->isVisible() && w->isModal()) {
            ++modal;
            names.append(describe(w));
        }
    if (modal > 1)
        return QStringLiteral("%1 modal windows are open: %2").arg(modal).arg(names.join(u", "));
    return {};
}

bool Monkey::isReadError(const QString &text) const
{
    // A disc's read error names the file in «»: one the disc lacks (the demo disc lists a film
    // it does not hold) or one the monkey damaged. An error about a file that is there and
    // readable is a fault.
    const QString upperText = QString(text).replace(u'\\', u'/').toUpper();
    for (const QString &damaged : damagedNames)
        if (upperText.contains(damaged))
            return true;
    static const QRegularExpression quoted(QStringLiteral("«([^»]+)»"));
    const DiscPaths &disc = m_run.parts().disc();
    for (QRegularExpressionMatchIterator it = quoted.globalMatch(text); it.hasNext();) {
        const QString named = it.next().captured(1);
        const bool absolute = QDir::isAbsolutePath(named);
        if (absolute ? !QFileInfo(named).isFile() : !disc.isFile(named))
            return true;
    }
    return false;
}

QString Monkey::checkMessages()
{
    // The boxes checked are dropped, so that a long run does not keep every one of them: the
    // monkey's own memory stays out of the program's figures.
    const QList<MessageRequest> messages = std::exchange(m_run.messages, {});
    for (const MessageRequest &m : messages) {
        ++messagesShown;
        g_ring.add(QStringLiteral("message «%1»").arg(m.text.left(120)));
        if (m.icon != QMessageBox::Critical)
            continue;
        if (!isReadError(m.text))
            return QStringLiteral("an error box: «%1»").arg(m.text);
    }
    return {};
}

QString Monkey::check()
{
    ++checks;
    for (QString fault :
         {checkMessages(), checkWindows(), checkAlbum(), checkViewer(), checkLibrary()})
        if (!fault.isEmpty())
            return fault;
    return {};
}

bool parse(const QStringList &args, Options &o)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (a == u"--seconds" && hasValue)
            o.seconds = args.at(++i).toInt(&ok);
        else if ((a == u"--seed" || a == u"--replay") && hasValue) {
            o.seed = args.at(++i).toULongLong(&ok);
            o.seedGiven = true;
            if (a == u"--replay" && o.maxEvents == 0)
                o.seconds = 24 * 3600;
        } else if (a == u"--events" && hasValue)
            o.maxEvents = args.at(++i).toLong(&ok);
        else if (a == u"--disc" && hasValue)
            o.disc = args.at(++i);
        else if (a == u"--damaged")
            o.damaged = true;
        else if (a == u"--trace")
            o.trace = true;
        else if (a == u"--quiet-ms" && hasValue)
            o.quietMs = args.at(++i).toInt(&ok);
        else if (a == u"--pool-mb" && hasValue)
            o.poolMb = args.at(++i).toInt(&ok);
        else
            return false;
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Options options;
    if (!parse(app.arguments().mid(1), options)) {
        std::fprintf(stderr, "usage: kraeved-monkey [--seconds N] [--seed S | --replay S] "
                             "[--events N] [--disc DIR] [--damaged] [--quiet-ms MS] [--trace] "
                             "[--pool-mb MB]\n");
        return 2;
    }
    if (!options.seedGiven)
        options.seed = std::random_device{}() % 1000000000ULL;
    g_ring.seed = options.seed;
    g_ring.echo = options.trace;
    if (options.poolMb >= 0)
        JpegDecoder::setBufferRetainLimit(qint64(options.poolMb) << 20);
    // The offscreen platform's remarks on every popup say nothing about the program.
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (text.startsWith(u"This plugin does not support"))
                return;
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
        });
    for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(s, onFatalSignal);
#ifdef KRAEVED_MONKEY_ASAN
    __sanitizer_set_death_callback(onSanitizerDeath);
#endif
    std::printf("monkey: seed %llu%s, %d s\n", options.seed,
                options.damaged ? " (damaged disc)" : "", options.seconds);
    std::fflush(stdout);

    try {
        QTemporaryDir discDir;
        QString disc = options.disc;
        const bool demo = disc.isEmpty();
        if (demo) {
            disc = discDir.path();
            mkdisc::writeDemoDisc(disc);
        }
        test::StageRun run(disc);
        // A person answers a file or print dialog by cancelling it, now and then by saving into
        // a folder of their own.
        QTemporaryDir saves;
        long dialogs = 0;
        setDialogResponder([&](const DialogRequest &r) {
            ++dialogs;
            if (r.kind == DialogKind::SaveFile && dialogs % 3 == 0)
                return DialogAnswer::file(saves.filePath(QStringLiteral("saved-%1").arg(dialogs)));
            return DialogAnswer::cancel();
        });
        setOpenResponder([](const OpenRequest &r) {
            g_ring.add(QStringLiteral("hand-off %1").arg(r.target.right(60)));
            return true;
        });
        const auto unset = qScopeGuard([] {
            setDialogResponder({});
            setOpenResponder({});
        });
        if (!run.start() || !run.loaded) {
            std::fprintf(stderr, "monkey: the main stage did not start\n");
            for (const MessageRequest &m : std::as_const(run.messages))
                std::fprintf(stderr, "  %s\n", qPrintable(m.text));
            return 1;
        }
        run.stage().form1().activateWindow();

        Watchdog watchdog(options.quietMs);
        Monkey monkey(run, options, disc, demo);
        QElapsedTimer clock;
        clock.start();
        const qint64 limit = qint64(options.seconds) * 1000;
        double early = 0;
        MemoryFigures earlyFigures;
        double peak = residentMb();
        bool earlyTaken = false;
        long events = 0;
        while (clock.elapsed() < limit && !run.finished &&
               (options.maxEvents == 0 || events < options.maxEvents)) {
            monkey.step();
            ++events;
            g_ring.steps.store(events);
            const QString fault = monkey.check();
            if (!fault.isEmpty()) {
                std::fprintf(stderr, "monkey: FAULT: %s\n", qPrintable(fault));
                g_ring.dump();
                std::fprintf(stderr,
                             "monkey: until then: %ld events in %.1f s, %ld invariant checks, "
                             "%.1f MB resident at a tenth of the run, %.1f MB at the peak\n",
                             monkey.sent(), double(clock.elapsed()) / 1000.0, monkey.checks, early,
                             std::max(peak, residentMb()));
                return 1;
            }
            if (events % 100 == 0) {
                peak = std::max(peak, residentMb());
                // A tenth of the run: of its time, or of its steps when they end it (a replay).
                const bool tenth = options.maxEvents > 0 ? events > options.maxEvents / 10
                                                         : clock.elapsed() > limit / 10;
                if (!earlyTaken && tenth) {
                    earlyFigures = MemoryFigures::now();
                    early = earlyFigures.resident;
                    earlyTaken = true;
                }
            }
        }
        const double seconds = double(clock.elapsed()) / 1000.0;
        const MemoryFigures endFigures = MemoryFigures::now();
        const double end = endFigures.resident;
        peak = std::max(peak, end);
        if (run.finished) {
            std::fprintf(stderr, "monkey: FAULT: the program ended by itself\n");
            g_ring.dump();
            return 1;
        }
        std::printf("monkey: seed %llu passed: %ld events in %ld steps in %.1f s (%.0f events/s), "
                    "%ld invariant checks, %lld messages, %ld files damaged\n",
                    options.seed, monkey.sent(), events, seconds,
                    double(monkey.sent()) / std::max(seconds, 0.001), monkey.checks,
                    static_cast<long long>(monkey.messagesShown), long(monkey.damagedNames.size()));
        std::printf("monkey: resident memory %.1f MB at a tenth of the run, %.1f MB at the end, "
                    "%.1f MB at the peak (growth %.2f)\n",
                    early, end, peak, early > 0 ? end / early : 0.0);
        if (earlyTaken)
            earlyFigures.print("at a tenth");
        endFigures.print("at the end");
        std::fflush(stdout);
        run.close();
    } catch (const Error &e) {
        std::fprintf(stderr, "monkey: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
