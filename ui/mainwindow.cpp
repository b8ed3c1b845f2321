#include "ui/mainwindow.h"

#include <QGraphicsLayout>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTextOption>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QPieSlice>

#include "platform/widgets/cursors.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/thinprogressbar.h"
#include "ui/accessnames.h"
#include "ui/formkit.h"
#include "ui/uitexts.h"

namespace kraeved {

using namespace formkit;

namespace {

// The client area of a page at the design window size (what the tab widget gives once it
// is laid out); pages start at this size so that bottom-docked bars sit right before showing.
constexpr QSize kDesignPageSize(788, 517);

// A tab page that paints its own background in the colour the style gives the tab widget's
// pane. It is opaque, so a control that changes on the page (a new photograph's picture, texts
// and counters) repaints the page alone, not the tab widget and the window beneath it too. When
// the style's pane is not one solid colour, the page stays transparent and the style paints it.
class TabPage : public QWidget {
public:
    explicit TabPage(const QColor &pane) : m_pane(pane)
    {
        setAttribute(Qt::WA_OpaquePaintEvent, m_pane.isValid());
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (!m_pane.isValid())
            return;
        QPainter p(this);
        for (const QRect &r : event->region())
            p.fillRect(r, m_pane);
    }

private:
    QColor m_pane;
};

// The colour the style fills the pane of `tabs` with, when it is one solid colour.
QColor tabPaneColour(const QTabWidget *tabs)
{
    constexpr int Side = 48;
    QStyleOptionTabWidgetFrame option;
    option.initFrom(tabs);
    option.rect = QRect(0, 0, Side, Side);
    QImage sample(Side, Side, QImage::Format_ARGB32_Premultiplied);
    sample.fill(Qt::transparent);
    {
        QPainter p(&sample);
        tabs->style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &p, tabs);
    }
    // The inside, away from the frame's edges: one colour, fully opaque.
    const QColor colour = sample.pixelColor(Side / 2, Side / 2);
    for (int y = Side / 4; y < Side * 3 / 4; ++y)
        for (int x = Side / 4; x < Side * 3 / 4; ++x)
            if (sample.pixelColor(x, y) != colour)
                return {};
    return colour.alpha() == 255 ? colour : QColor();
}

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TForm1"));
    setFont(formFont());
    setWindowTitle(s(uitexts::ApplicationTitle) + s(uitexts::RightsLine));
    setMinimumSize(DesignClientWidth, DesignClientHeight);
    resize(DesignClientWidth, DesignClientHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The thumbnails, links and the seek bar show the program's hand cursor.
    registerScreenCursors();

    shared.pages = named(new QTabWidget(this), "PageControl1");
    shared.pages->setGeometry(0, 0, DesignClientWidth, DesignClientHeight);
    const QColor pane = tabPaneColour(shared.pages);
    auto sheet = [&](const char *caption, const char *objectName) {
        auto *page = named(new TabPage(pane), objectName);
        page->resize(kDesignPageSize);
        shared.pages->addTab(page, s(caption));
        return page;
    };
    shared.contentsSheet = sheet("Оглавление фотоальбома", "TabSheet1");
    shared.albumSheet = sheet("Фотоальбом:", "TabSheet2");
    shared.librarySheet = sheet("Библиотека", "TabSheet3");
    shared.cinemaSheet = sheet("Кинозал", "TabSheet4");
    shared.aboutSheet = sheet("О программе", "TabSheet5");
    shared.settingsSheet = sheet("Настройка и статистика", "TabSheet6");

    contents.build(shared.contentsSheet);
    album.build(shared.albumSheet, *this);
    library.build(shared.librarySheet);
    cinema.build(shared.cinemaSheet, *this);
    about.build(shared.aboutSheet);
    settings.build(shared.settingsSheet);
    buildMenus();
    buildTimers();
    buildLineStores();
    describeMainWindow(*this);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus()
{
    auto makeDefault = [](QMenu *menu, QAction *action) {
        QFont f = action->font();
        f.setBold(true);
        action->setFont(f);
        menu->setDefaultAction(action);
    };
    // Shortcuts of the text menu act while the focus is inside a pane that carries the menu.
    auto shortcut = [](QAction *action, Qt::Key key) {
        action->setShortcut(QKeySequence(key));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    };

    contents.sectionMenu = named(new QMenu(this), "PopupMenu1");
    contents.themeStatisticsAction =
        named(contents.sectionMenu->addAction(s("Статистика темы")), "StatisticTheme");
    contents.allStatisticsAction =
        named(contents.sectionMenu->addAction(s("Статистика общая")), "StatisticAll");
    contents.wideStatisticsAction =
        named(contents.sectionMenu->addAction(s("Статистика расширенная")), "StatisticWide");
    contents.sectionIndexSeparator = named(contents.sectionMenu->addSeparator(), "N1");
    contents.indexAction = named(contents.sectionMenu->addAction(s("Индексировать")), "Indeks");
    contents.indexAction->setEnabled(false);
    makeDefault(contents.sectionMenu, contents.themeStatisticsAction);

    shared.textMenu = named(new QMenu(this), "PopupMenu2");
    shared.saveTextAction =
        named(shared.textMenu->addAction(s("Сохранить весь текст в файл...")), "SaveTextAs");
    shared.textSaveSeparator = named(shared.textMenu->addSeparator(), "N2");
    shared.copyAction = named(shared.textMenu->addAction(s("Копировать выделенное")), "Copy");
    shared.copyAllAction = named(shared.textMenu->addAction(s("Копировать весь текст")), "CopyAll");
    shared.textCopySeparator = named(shared.textMenu->addSeparator(), "N3");
    shared.findAction = named(shared.textMenu->addAction(s("Найти...")), "FindAt");
    shortcut(shared.findAction, Qt::Key_F3);
    shared.findNextAction = named(shared.textMenu->addAction(s("Найти далее")), "FindNext");
    shortcut(shared.findNextAction, Qt::Key_F4);
    shared.textFindSeparator = named(shared.textMenu->addSeparator(), "N4");
    shared.printTextAction = named(shared.textMenu->addAction(s("Печать...")), "PrintText");
    shared.textPrintSeparator = named(shared.textMenu->addSeparator(), "N5");
    shared.attributesAction = named(shared.textMenu->addAction(s("Атрибуты...")), "Attributes");
    shortcut(shared.attributesAction, Qt::Key_F9);
    shared.attributesAction->setEnabled(false);
    shared.editorAction = named(shared.textMenu->addAction(s("Редактировать в WordPad")), "Editor");
    shared.editorAction->setEnabled(false);
    shared.textHistorySeparator = named(shared.textMenu->addSeparator(), "TextHistorySeparator");
    shared.backAction = named(new QAction(s("Назад"), this), "GoBack");
    shared.backAction->setShortcuts(
        {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back)});
    shared.forwardAction = named(new QAction(s("Вперёд"), this), "GoForward");
    shared.forwardAction->setShortcuts(
        {QKeySequence(Qt::ALT | Qt::Key_Right), QKeySequence(Qt::Key_Forward)});
    shared.addBookmarkAction = named(new QAction(s("Добавить закладку"), this), "AddBookmark");
    shared.addBookmarkAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    shared.bookmarksAction = named(new QAction(s("Закладки..."), this), "ShowBookmarks");
    shared.bookmarksAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    for (QAction *step : {shared.backAction, shared.forwardAction, shared.addBookmarkAction,
                          shared.bookmarksAction}) {
        // Wherever the focus is in the window.
        step->setShortcutContext(Qt::WindowShortcut);
        addAction(step);
        shared.textMenu->addAction(step);
    }
    // Nothing to go to until the reader has moved.
    shared.backAction->setEnabled(false);
    shared.forwardAction->setEnabled(false);
    shared.textEditorSeparator = named(shared.textMenu->addSeparator(), "N9");
    shared.searchEverywhereAction =
        named(shared.textMenu->addAction(s("Искать во всей энциклопедии...")), "SearchEverywhere");
    shared.searchEverywhereAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Wherever the focus is in the main window.
    shared.searchEverywhereAction->setShortcutContext(Qt::WindowShortcut);
    addAction(shared.searchEverywhereAction);
    makeDefault(shared.textMenu, shared.saveTextAction);

    album.photoMenu = named(new QMenu(this), "PopupMenu3");
    album.savePhotoAction = named(album.photoMenu->addAction(s("Сохранить фото...")), "SaveFotoAs");
    album.copyPhotoAction =
        named(album.photoMenu->addAction(s("Копировать в Буфер Обмена")), "CopyToClipboard");
    album.editPhotoAction =
        named(album.photoMenu->addAction(s("Редактировать в Photoshop")), "EditPhotoshop");
    album.photoEditSeparator = named(album.photoMenu->addSeparator(), "N6");
    album.printPhotoAction =
        named(album.photoMenu->addAction(s("Печать фотографии...")), "PrintFoto");
    album.photoPrintSeparator = named(album.photoMenu->addSeparator(), "N8");
    album.compareAction =
        named(album.photoMenu->addAction(s("Сравнить: тогда и сейчас")), "CompareThenNow");
    album.photoHistorySeparator = named(album.photoMenu->addSeparator(), "PhotoHistorySeparator");
    album.photoMenu->addAction(shared.backAction);
    album.photoMenu->addAction(shared.forwardAction);
    album.photoMenu->addAction(shared.addBookmarkAction);
    album.photoMenu->addAction(shared.bookmarksAction);
    makeDefault(album.photoMenu, album.savePhotoAction);

    library.libraryMenu = named(new QMenu(this), "PopupMenu4");
    library.libraryStatisticsAction =
        named(library.libraryMenu->addAction(s("Статистика")), "LibStat");
    library.libraryWideStatisticsAction =
        named(library.libraryMenu->addAction(s("Статистика расширенная")), "N7");
    makeDefault(library.libraryMenu, library.libraryStatisticsAction);
}

void MainWindow::buildTimers()
{
    auto timer = [this](int interval, bool singleShot) {
        auto *t = new QTimer(this);
        t->setInterval(interval);
        t->setSingleShot(singleShot);
        return t;
    };
    shared.pulseTimer = named(timer(500, false), "Timer1");
    shared.loadingTimer = named(timer(100, true), "Timer2");
    // The loading sequence starts when it is due, not up to 5 % later as a coarse timer may.
    shared.loadingTimer->setTimerType(Qt::PreciseTimer);
    shared.flashTimer = named(timer(600, false), "Timer4");
    shared.slideShowTimer = named(timer(1000, false), "Timer5");
    shared.creditsTimer = named(timer(2000, false), "Timer6");
    shared.workingTimeTimer = named(timer(1000, false), "Timer7");
}

void MainWindow::buildLineStores()
{
    // Index-file buffer; its size is also the design thumbnail cell.
    shared.indexBufferStore =
        named(new QPlainTextEdit(s("Строго 99x66"), contents.stripFrame), "Memo4");
    shared.indexBufferStore->setGeometry(10, 24, 99, 66);
    shared.indexBufferStore->setVisible(false);

    shared.infoBaseStore = named(new QPlainTextEdit(shared.contentsSheet), "Memo5");
    shared.infoBaseStore->setGeometry(0, 0, 100, 40);
    shared.infoBaseStore->setVisible(false);

    // The settings store: an empty list whose shown text tells what it is for.
    shared.settingsLineStore = named(new QComboBox(shared.settingsSheet), "ComboBox9");
    shared.settingsLineStore->setEditable(true);
    shared.settingsLineStore->setInsertPolicy(QComboBox::NoInsert);
    shared.settingsLineStore->setEditText(s("Загрузка файла текущих настроек"));
    shared.settingsLineStore->setGeometry(0, 0, 200, 21);
    shared.settingsLineStore->setVisible(false);
}

} // namespace kraeved
