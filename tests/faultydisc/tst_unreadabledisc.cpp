// A disc that became unreadable under a running program: once the program has loaded and its
// search index is built, every file of the disc is replaced by a folder of the same name (as a
// damaged copy can have it). Then every button, drop-down item, list row, picture, slider, menu
// item and key of every page and window is used, the search window's rows among them. Each use
// that needs a file must say which file it could not read, and the program must go on: no
// abort, no error escaping an event. The walk finds the controls itself, so a new control is
// used as soon as it exists.

#include "album/albumplace.h"
#include "catalogue/photoname.h"
#include "platform/files/error.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/opener.h"
#include "platform/widgets/picturebox.h"
#include "preview/viewer.h"
#include "search/indexhost.h"
#include "search/searchwindow.h"
#include "tests/search/searchfixture.h"
#include "tests/support/stagerun.h"
#include "ui/albumfinddialog.h"
#include "ui/libraryfinddialog.h"
#include "ui/mainwindow.h"
#include "ui/viewerwindow.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace kraeved;

namespace {

// The keys a user may press anywhere: the album's and the viewer's navigation, the find keys,
// the page switch, the search window's keys.
const QList<QKeyCombination> &keys()
{
    static const QList<QKeyCombination> list = [] {
        QList<QKeyCombination> k;
        for (const Qt::Key key :
             {Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Left,
              Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Return, Qt::Key_Space, Qt::Key_Plus,
              Qt::Key_Minus, Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_F,
              Qt::Key_Escape})
            k.append(QKeyCombination(key));
        for (int f = Qt::Key_F1; f <= Qt::Key_F12; ++f)
            k.append(QKeyCombination(Qt::Key(f)));
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_F, Qt::Key_C, Qt::Key_A, Qt::Key_P})
            k.append(QKeyCombination(Qt::ControlModifier, key));
        return k;
    }();
    return list;
}

// Lets queued calls, timers of no delay and the repaints run.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The offscreen platform says for every menu and window brought up that it cannot grab the
// keyboard or raise the window; those lines would bury what the test reports.
QtMessageHandler g_qtHandler = nullptr;

void quietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && text.startsWith(u"This plugin does not support"))
        return;
    g_qtHandler(type, context, text);
}

} // namespace

class TestUnreadableDisc : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_disc;
    std::unique_ptr<test::StageRun> m_run;
    QStringList m_replaced;      // the disc's files, now folders
    QStringList m_used;          // what the walk used, for the failure's report
    QList<OpenRequest> m_opened; // hand-offs to other programs

    MainWindow &form() { return m_run->stage().form1(); }

    // The controls of kind T that `window` shows itself (not those of Qt's own making).
    template <typename T> static QList<QPointer<T>> controls(QWidget *window)
    {
        QList<QPointer<T>> list;
        for (T *w : window->findChildren<T *>())
            if (w->window() == window && !w->objectName().startsWith(u"qt_"))
                list.append(w);
        return list;
    }

    // Brings the control's window to the front again (a button may have closed it) and, on
    // the main window, the page it stands on; false when it cannot be used now.
    bool usable(QWidget *w, int page)
    {
        if (!w)
            return false;
        QWidget *window = w->window();
        if (!window->isVisible())
            window->show();
        if (window == &form() && page >= 0 && form().shared.pages->currentIndex() != page)
            form().shared.pages->setCurrentIndex(page);
        settle();
        return w->isVisible() && w->isEnabled();
    }

    void note(const QObject *o, const QString &what)
    {
        const QString name = o->objectName().isEmpty()
                                 ? QString::fromLatin1(o->metaObject()->className())
                                 : o->objectName();
        m_used.append(name + u' ' + what);
    }

    // Uses every control of `window` that is shown (on the main window: of page `page`): the
    // list rows first, while the lists still hold what was loaded, then the pictures, buttons,
    // drop-down items, sliders, menus and keys. A window that closes on the way (a window
    // deleted on close among them) is shown again, or left once it is gone.
    void useEverything(const QPointer<QWidget> &window, int page)
    {
        if (!window)
            return;
        for (const QPointer<QListWidget> &list : controls<QListWidget>(window)) {
            for (int r = 0; usable(list, page) && r < list->count(); ++r) {
                note(list, QStringLiteral("row %1").arg(r));
                list->setCurrentRow(r);
                settle();
                if (!usable(list, page) || r >= list->count())
                    break;
                list->scrollToItem(list->item(r));
                const QPoint at = list->visualItemRect(list->item(r)).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                settle();
                if (usable(list, page) && r < list->count())
                    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                settle();
            }
        }
        for (const QPointer<QListView> &view : controls<QListView>(window)) {
            if (!view || qobject_cast<QListWidget *>(view) || !view->model())
                continue;
            for (int r = 0; usable(view, page) && r < view->model()->rowCount(); ++r) {
                note(view, QStringLiteral("row %1").arg(r));
                view->setFocus();
                view->setCurrentIndex(view->model()->index(r, 0));
                QTest::keyClick(view, Qt::Key_Return);
                settle();
            }
        }
        if (!window)
            return;
        for (const QPointer<PictureBox> &picture : controls<PictureBox>(window)) {
            for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
                if (!usable(picture, page))
                    break;
                note(picture, QStringLiteral("clicked"));
                QTest::mouseClick(picture, button, {}, picture->rect().center());
                settle();
            }
        }
        if (!window)
            return;
        for (const QPointer<QAbstractButton> &button : controls<QAbstractButton>(window)) {
            if (!usable(button, page))
                continue;
            note(button, QStringLiteral("clicked"));
            button->click();
            settle();
        }
        if (!window)
            return;
        for (const QPointer<QComboBox> &box : controls<QComboBox>(window)) {
            for (int i = 0; usable(box, page) && i < box->count(); ++i) {
                note(box, QStringLiteral("item %1").arg(i));
                box->setCurrentIndex(i);
                Q_EMIT box->activated(i);
                settle();
            }
        }
        if (!window)
            return;
        for (const QPointer<QAbstractSlider> &slider : controls<QAbstractSlider>(window)) {
            if (!usable(slider, page))
                continue;
            note(slider, QStringLiteral("moved"));
            slider->setValue(slider->maximum());
            slider->setValue(slider->minimum());
            settle();
        }
        if (!window)
            return;
        for (const QPointer<QSpinBox> &spin : controls<QSpinBox>(window)) {
            if (!usable(spin, page))
                continue;
            note(spin, QStringLiteral("stepped"));
            spin->stepUp();
            spin->stepDown();
            settle();
        }
        useMenus(window, page);
        for (const QKeyCombination key : keys()) {
            if (!usable(window, page))
                break;
            QWidget *target = window->focusWidget() ? window->focusWidget() : window.data();
            note(window, QStringLiteral("key ") + QKeySequence(key).toString());
            QTest::keyClick(target, key.key(), key.keyboardModifiers());
            settle();
        }
    }

    // Opens each menu of the window (so that it updates its items) and triggers every item it
    // offers; then every action of the window outside the menus (the shortcuts).
    void useMenus(const QPointer<QWidget> &window, int page)
    {
        if (!window)
            return;
        QSet<QAction *> inMenus;
        for (QMenu *m : window->findChildren<QMenu *>()) {
            QList<QPointer<QAction>> actions;
            for (QAction *a : m->actions()) {
                inMenus.insert(a);
                actions.append(a);
            }
            QPointer<QMenu> menu(m);
            if (!usable(window, page))
                return;
            menu->popup(window->mapToGlobal(QPoint(10, 10)));
            settle();
            for (const QPointer<QAction> &action : actions) {
                if (!menu || !usable(window, page))
                    break;
                if (action && action->isEnabled() && !action->isSeparator() && !action->menu()) {
                    note(action, QStringLiteral("triggered"));
                    action->trigger();
                    settle();
                }
            }
            if (menu)
                menu->hide();
        }
        if (!window)
            return;
        QList<QPointer<QAction>> shortcuts;
        for (QAction *a : window->findChildren<QAction *>())
            if (!inMenus.contains(a) && !a->objectName().isEmpty() &&
                !a->objectName().startsWith(u"_q_"))
                shortcuts.append(a);
        for (const QPointer<QAction> &action : shortcuts) {
            if (!usable(window, page) || !action || !action->isEnabled())
                continue;
            note(action, QStringLiteral("triggered"));
            action->trigger();
            settle();
        }
    }

    // A message that tells which file could not be read: it names one of the replaced files.
    bool namesReplacedFile(const QString &text) const
    {
        for (const QString &path : m_replaced) {
            const QString relative = QDir(m_disc).relativeFilePath(path);
            if (text.contains(QDir::toNativeSeparators(path)) || text.contains(path) ||
                text.contains(relative, Qt::CaseInsensitive) ||
                text.contains(QString(relative).replace(u'/', u'\\'), Qt::CaseInsensitive))
                return true;
        }
        return false;
    }

    QString shown() const
    {
        QStringList lines;
        for (const MessageRequest &m : std::as_const(m_run->messages))
            lines.append(m.title + QStringLiteral(" | ") + m.text);
        return lines.join(u'\n');
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        g_qtHandler = qInstallMessageHandler(quietPlatform);
        qputenv("KRAEVED_MPV_VO", "null");
        qputenv("KRAEVED_MPV_AO", "null");
        QVERIFY(m_dir.isValid());
        m_disc = m_dir.filePath(QStringLiteral("cdrom"));
        DiscBuilder b(m_disc);
        test::searchDisc(b);
        b.iniPictures();
        b.iniSounds();
        b.sectionPicture(0, 0);
        b.about(0, {.text = {QStringLiteral("О диске.")},
                    .side = {QStringLiteral("Справка.")},
                    .picture = true});
        try {
            b.songs({{QStringLiteral("Вальс"), 1}});
            b.films({{.title = QStringLiteral("Полёт"), .frames = 10}});
        } catch (const Error &) {
            // Without ffmpeg the disc has no music and no films; the rest is walked alike.
        }
        b.infoBase();

        // Every dialog is answered as a user who goes on would answer it.
        setDialogResponder([this](const DialogRequest &r) {
            switch (r.kind) {
            case DialogKind::SaveFile:
                return DialogAnswer::file(
                    m_dir.filePath(QStringLiteral("saved.") + r.defaultSuffix));
            case DialogKind::Print:
                return DialogAnswer::pdf(m_dir.filePath(QStringLiteral("printed.pdf")));
            case DialogKind::Font:
                return DialogAnswer::withFont(r.initialFont, Qt::darkRed);
            case DialogKind::OpenFile:
                return DialogAnswer::cancel();
            }
            return DialogAnswer::cancel();
        });
        setOpenResponder([this](const OpenRequest &r) {
            m_opened.append(r);
            return true;
        });

        m_run = std::make_unique<test::StageRun>(m_disc);
        QVERIFY(m_run->start({.maintainer = true}));
        QVERIFY(m_run->loaded);
        for (const MessageRequest &m : std::as_const(m_run->messages))
            QVERIFY2(m.icon != QMessageBox::Critical, qPrintable(m.title + u'\n' + m.text));
        QTRY_VERIFY_WITH_TIMEOUT(m_run->parts().searchIndex().isReady(), 60000);
    }

    void cleanupTestCase()
    {
        if (m_run)
            m_run->close();
        m_run.reset();
        setDialogResponder({});
        setOpenResponder({});
    }

    void everyUseReportsTheFileAndTheProgramGoesOn()
    {
        MainWindow &f = form();
        // The windows a user can have open beside the main window, opened while the disc was
        // still whole: the viewer, the two find dialogs, the search window with rows.
        QVERIFY(m_run->parts().place().showPhoto(1, 1, 0, PhotoKind::Old));
        f.album.compareAction->trigger();
        m_run->parts().viewer().open();
        f.library.librarySearchButton->click();
        f.album.descriptionSearchButton->click();
        search::FormSearchAll &searchWindow = m_run->parts().searchWindow();
        f.shared.searchEverywhereAction->trigger();
        searchWindow.queryField->setText(QStringLiteral("улица"));
        searchWindow.runSearch();
        const int rows = searchWindow.model().rowCount();
        QVERIFY(rows >= 3);
        settle();
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != &f && w->isVisible() && !qobject_cast<QMenu *>(w))
                windows.append(w);
        for (const char *name : {"TForm2", "TForm4", "TForm5", "FormSearchAll", "CompareWindow"})
            QVERIFY2(std::any_of(windows.cbegin(), windows.cend(),
                                 [name](const QPointer<QWidget> &w) {
                                     return w->objectName() == QLatin1String(name);
                                 }),
                     name);
        m_run->messages.clear();

        QDirIterator files(m_disc, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext())
            m_replaced.append(files.next());
        QVERIFY(m_replaced.size() > 30);
        for (const QString &path : std::as_const(m_replaced))
            QVERIFY2(QFile::remove(path) && QDir().mkdir(path), qPrintable(path));

        for (int page = 0; page < f.shared.pages->count(); ++page)
            useEverything(&f, page);
        for (const QPointer<QWidget> &w : std::as_const(windows))
            useEverything(w, -1);

        // Every box that tells of a failure names the file; at least the rows of the search
        // window and the album's lists told of theirs.
        QVERIFY2(!m_run->messages.isEmpty(), qPrintable(m_used.join(u'\n')));
        int errors = 0;
        for (const MessageRequest &m : std::as_const(m_run->messages)) {
            if (m.icon != QMessageBox::Critical)
                continue;
            ++errors;
            QVERIFY2(namesReplacedFile(m.text), qPrintable(m.title + u'\n' + m.text));
        }
        QVERIFY2(errors > 0, qPrintable(shown()));
        // Each file that cannot be read is told in one box, however many controls read it;
        // each other file gets its own.
        const QRegularExpression unreadable(QStringLiteral("^Не удалось прочитать файл (.+?): "));
        QMap<QString, int> boxesPerFile;
        for (const MessageRequest &m : std::as_const(m_run->messages))
            if (const QRegularExpressionMatch match = unreadable.match(m.text);
                m.icon == QMessageBox::Critical && match.hasMatch())
                ++boxesPerFile[match.captured(1).toUpper()];
        QVERIFY2(boxesPerFile.size() >= 2, qPrintable(shown()));
        for (auto it = boxesPerFile.cbegin(); it != boxesPerFile.cend(); ++it)
            QVERIFY2(it.value() == 1,
                     qPrintable(QStringLiteral("%1: %2 boxes").arg(it.key()).arg(it.value())));
        // The search window's rows, among them photographs whose section list is now a folder.
        QVERIFY2(m_used.contains(QStringLiteral("SearchAllResults row %1").arg(rows - 1)),
                 qPrintable(m_used.join(u'\n')));

        // The program goes on: not ended, and it still answers its keys.
        QVERIFY(!m_run->finished);
        QVERIFY(f.isVisible());
        f.shared.pages->setCurrentIndex(0);
        f.activateWindow();
        QTest::keyClick(f.shared.pages, Qt::Key_Tab, Qt::ControlModifier);
        QTRY_COMPARE(f.shared.pages->currentIndex(), 1);
    }
};

QTEST_MAIN(TestUnreadableDisc)
#include "tst_unreadabledisc.moc"
