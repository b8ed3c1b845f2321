#pragma once

#include <QList>

class QAction;
class QButtonGroup;
class QCheckBox;
class QChartView;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPieSeries;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;

namespace kraeved {

class PanelStatusBar;
class MagnifierLens;
class PictureBox;
class RichPane;

// The main window's controls, one struct per page of its tab widget (see ui/pages.h) and one for
// what several pages share. The main window holds one of each (ui/mainwindow.h); a behaviour
// class takes only the structs, or the few controls, it uses, so its constructor says what it
// touches. Each page is built in a file of its own (ui/<page>page.cpp), which gives every
// control its object name; docs/OVERVIEW.md lists the object names by member.

// The controls several pages share: the tab widget and its sheets, the hidden line stores, the
// timers and the text panes' menu.
struct SharedControls {
    QTabWidget *pages = nullptr;
    QWidget *contentsSheet = nullptr; // "Оглавление фотоальбома"
    QWidget *albumSheet = nullptr;    // "Фотоальбом:" (theme title appended at run time)
    QWidget *librarySheet = nullptr;  // "Библиотека"
    QWidget *cinemaSheet = nullptr;   // "Кинозал"
    QWidget *aboutSheet = nullptr;    // "О программе"
    QWidget *settingsSheet = nullptr; // "Настройка и статистика"

    // Hidden line stores of the window's design. Nothing reads or writes them: they are kept as
    // objects only, for whoever looks for them by name.
    QPlainTextEdit *indexBufferStore = nullptr; // 99x66, the design thumbnail cell
    QPlainTextEdit *infoBaseStore = nullptr;
    QComboBox *settingsLineStore = nullptr;

    // Timers (configured, never started here).
    QTimer *pulseTimer = nullptr;       // 500 ms: variant blinking, the song and film players
    QTimer *loadingTimer = nullptr;     // 100 ms, single shot: the loading sequence
    QTimer *flashTimer = nullptr;       // 600 ms at design, the flash sequence changes it
    QTimer *slideShowTimer = nullptr;   // 1000 ms, the slide show's countdown
    QTimer *creditsTimer = nullptr;     // 2000 ms, the credits panel
    QTimer *workingTimeTimer = nullptr; // 1000 ms, the working-time counter

    // The text panes' menu (album description, library and about texts).
    QMenu *textMenu = nullptr; // context menu of the text panes
    QAction *saveTextAction = nullptr;
    QAction *copyAction = nullptr;
    QAction *copyAllAction = nullptr;
    QAction *textSaveSeparator = nullptr;
    QAction *findAction = nullptr;
    QAction *findNextAction = nullptr;
    QAction *textCopySeparator = nullptr;
    QAction *printTextAction = nullptr;
    QAction *textFindSeparator = nullptr;
    QAction *attributesAction = nullptr;
    QAction *textPrintSeparator = nullptr;
    QAction *editorAction = nullptr;
    QAction *textEditorSeparator = nullptr;
    QAction *searchEverywhereAction = nullptr; // Ctrl+F anywhere in the window, also in textMenu
    QAction *textHistorySeparator = nullptr;
    // The reader's way back and forth through the places visited: Alt+Left / Alt+Right (and the
    // keyboard's Back and Forward keys) in the main window and the viewer, and in textMenu and
    // album.photoMenu.
    QAction *backAction = nullptr;    // "Назад"
    QAction *forwardAction = nullptr; // "Вперёд"
    // The reader's bookmarks: Ctrl+D keeps the place on display, Ctrl+B opens "Закладки"; also
    // in textMenu and album.photoMenu.
    QAction *addBookmarkAction = nullptr; // "Добавить закладку"
    QAction *bookmarksAction = nullptr;   // "Закладки..."
};

// The contents page: theme and section lists, the section picture, the thumbnail strip.
struct ContentsPage {
    QGroupBox *themeFrame = nullptr;       // theme frame
    QComboBox *themeList = nullptr;        // themes
    QLabel *themeArrowLabel = nullptr;     // ">>"
    QFrame *sectionPictureFrame = nullptr; // section picture frame, lowered
    PictureBox *sectionPicture = nullptr;  // section picture, stretched
    QGroupBox *sectionFrame = nullptr;     // section frame
    QListWidget *sectionList = nullptr;    // sections
    QGroupBox *stripFrame = nullptr;       // thumbnail strip frame
    PictureBox *thumbnail1 = nullptr;      // thumbnails: 1..7 the first row, 8..14 the second
    PictureBox *thumbnail2 = nullptr;
    PictureBox *thumbnail3 = nullptr;
    PictureBox *thumbnail4 = nullptr;
    PictureBox *thumbnail5 = nullptr;
    PictureBox *thumbnail6 = nullptr;
    PictureBox *thumbnail7 = nullptr;
    PictureBox *thumbnail8 = nullptr;
    PictureBox *thumbnail9 = nullptr;
    PictureBox *thumbnail10 = nullptr;
    PictureBox *thumbnail11 = nullptr;
    PictureBox *thumbnail12 = nullptr;
    PictureBox *thumbnail13 = nullptr;
    PictureBox *thumbnail14 = nullptr;
    QPushButton *stripUpButton = nullptr;   // strip page up
    QToolButton *previewButton = nullptr;   // preview on/off (checkable)
    QPushButton *stripDownButton = nullptr; // strip page down
    QLabel *previewOffLabel = nullptr;      // "Предпросмотр выключен."
    QLabel *contactLabel = nullptr; // "Вы можете связаться с автором по адресу:"
    QLabel *authorMailLink = nullptr;   // author's e-mail link
    RichPane *hintLayoutPane = nullptr; // hidden, 476 wide: lays out descriptions for hints

    QMenu *sectionMenu = nullptr; // context menu of sectionList
    QAction *themeStatisticsAction = nullptr;
    QAction *allStatisticsAction = nullptr;
    QAction *wideStatisticsAction = nullptr;
    QAction *sectionIndexSeparator = nullptr; // separator
    QAction *indexAction = nullptr;           // "Индексировать", disabled

    PanelStatusBar *statusBar = nullptr;

    // The thumbnail slots in strip order (thumbnail1..thumbnail14).
    QList<PictureBox *> thumbnailSlots() const;

    // Makes the page's controls on `page`, its tab sheet.
    void build(QWidget *page);
};

// The album page: the photograph, its description and header, navigation, variants, the
// gramophone, the dating, the photograph's menu.
struct AlbumPage {
    QFrame *photoFrame = nullptr;                 // photograph frame, lowered, 602x402
    PictureBox *photo = nullptr;                  // the photograph
    MagnifierLens *photoMagnifier = nullptr;      // the middle button's lens, hidden
    RichPane *descriptionPane = nullptr;          // description
    QGroupBox *sectionHeaderFrame = nullptr;      // section header
    RichPane *sectionTitlePane = nullptr;         // section title
    QPushButton *previousSectionButton = nullptr; // previous section
    QPushButton *nextSectionButton = nullptr;     // next section
    QFrame *positionPanel = nullptr;              // position and navigation
    QLabel *firstNumberLabel = nullptr;           // "1"
    QLabel *currentNumberLabel = nullptr;         // current number
    QLabel *countLabel = nullptr;                 // count
    QProgressBar *positionBar = nullptr;
    QPushButton *firstPhotoButton = nullptr;    // first
    QPushButton *previousPhotoButton = nullptr; // previous
    QPushButton *nextPhotoButton = nullptr;     // next (caption: slide-show countdown)
    QPushButton *lastPhotoButton = nullptr;     // last
    QCheckBox *slideShowOption = nullptr;       // "Слайд-шоу; интервал:"
    QLineEdit *slideIntervalField = nullptr;    // slide-show interval, read-only, "10"
    QSpinBox *slideIntervalArrows = nullptr;    // arrows only; keep the field's number (2..99)
    QToolButton *oldVariantButton = nullptr;    // old photograph (checked at design)
    QToolButton *newVariantButton = nullptr;    // new photograph of the same place
    QToolButton *planVariantButton = nullptr;   // plan-scheme
    QButtonGroup *variantButtons = nullptr;     // exclusive group of the three variant buttons
    QGroupBox *gramophoneFrame = nullptr;       // " Старый граммофон "
    QComboBox *songList = nullptr;              // songs
    QPushButton *songPlayButton = nullptr;      // play
    QPushButton *songPauseButton = nullptr;     // pause
    QPushButton *songStopButton = nullptr;      // stop
    QGroupBox *datingFrame = nullptr;           // " Фотография датируется: "
    RichPane *datingPane = nullptr;             // dating text
    QPushButton *descriptionSearchButton = nullptr; // description search
    QPushButton *saveDescriptionButton = nullptr; // "Сохранить описание", disabled

    QMenu *photoMenu = nullptr; // context menu of the photograph
    QAction *savePhotoAction = nullptr;
    QAction *copyPhotoAction = nullptr;
    QAction *editPhotoAction = nullptr;
    QAction *photoEditSeparator = nullptr;
    QAction *printPhotoAction = nullptr;
    QAction *photoPrintSeparator = nullptr;
    QAction *compareAction = nullptr; // "Сравнить: тогда и сейчас", for places with S and N
    QAction *photoHistorySeparator = nullptr; // before shared.backAction and forwardAction

    PanelStatusBar *statusBar = nullptr;

    // Makes the page's controls on `page`; `window` owns the variant buttons' group.
    void build(QWidget *page, QWidget &window);
};

// The library page: book and article lists, the reading pane, the lists' menu.
struct LibraryPage {
    QGroupBox *bookFrame = nullptr;             // book frame
    QComboBox *bookList = nullptr;              // books (with icons)
    QPushButton *librarySearchButton = nullptr; // library search
    QGroupBox *articleFrame = nullptr;          // article frame
    QComboBox *articleList = nullptr;           // articles (with icons)
    RichPane *articlePane = nullptr;            // reading pane

    QMenu *libraryMenu = nullptr; // context menu of the book and article lists
    QAction *libraryStatisticsAction = nullptr;
    QAction *libraryWideStatisticsAction = nullptr;

    void build(QWidget *page);
};

// The cinema page: the video area, the second-disc request, the seek bar, films and buttons.
struct CinemaPage {
    QFrame *screenPanel = nullptr;     // video area, 617x468 at 85,5
    QFrame *secondDiscPanel = nullptr; // second-disc request, hidden
    QLabel *secondDiscTitleLabel = nullptr;
    QLabel *secondDiscPromptLabel = nullptr;
    QPushButton *checkDiscButton = nullptr;     // "Проверить"
    QProgressBar *seekBar = nullptr;            // seek bar
    QLabel *filmStartLabel = nullptr;           // "Начало"
    QLabel *filmEndLabel = nullptr;             // "Конец"
    QLabel *codecLabel = nullptr;               // "DivX ®"
    QLabel *frameRateLabel = nullptr;           // "25 fps"
    QComboBox *filmList = nullptr;              // films
    QPushButton *filmPlayButton = nullptr;      // play
    QPushButton *filmPauseButton = nullptr;     // pause
    QPushButton *filmStopButton = nullptr;      // stop
    QPushButton *desktopPlayerButton = nullptr; // system player

    // Makes the page's controls on `page`; the second-disc request takes `window`'s colours.
    void build(QWidget *page, QWidget &window);
};

// The about page: entries, the short and long text, the picture.
struct AboutPage {
    QGroupBox *aboutFrame = nullptr;      // text frame
    QComboBox *aboutEntryList = nullptr;  // entries
    RichPane *aboutSummaryPane = nullptr; // short text
    QFrame *aboutPictureFrame = nullptr;  // picture frame, caption "800x600"
    PictureBox *aboutPicture = nullptr;   // picture, stretched 402x300
    RichPane *aboutTextPane = nullptr;    // long text

    void build(QWidget *page);
};

// The settings and statistics page: options, the information-base statistics and chart, the
// program's statistics, links and credits.
struct SettingsPage {
    QFrame *settingsPanel = nullptr; // the page's panel, 784x499
    QGroupBox *programOptionsFrame = nullptr; // " Настройка параметров программы: "
    QCheckBox *maximiseOption = nullptr;
    QCheckBox *previewOption = nullptr;
    QCheckBox *previewHintsOption = nullptr;
    QGroupBox *effectsFrame = nullptr; // " Визуальные эффекты для привлечения внимания: "
    QCheckBox *blinkNewOption = nullptr;
    QCheckBox *blinkPlanOption = nullptr;
    QCheckBox *flashDescriptionOption = nullptr;
    QComboBox *flashModeList = nullptr;
    QGroupBox *soundFrame = nullptr; // " Звук: "
    QCheckBox *eventSoundOption = nullptr;
    QCheckBox *continuousMusicOption = nullptr;
    QComboBox *songOrderList = nullptr;
    QGroupBox *infoBaseFrame = nullptr; // " Статистика информационной базы: "
    QLineEdit *infoBaseDateField = nullptr;
    QLineEdit *photoCountField = nullptr;
    QLineEdit *oldPhotoCountField = nullptr;
    QLineEdit *newPhotoCountField = nullptr;
    QLineEdit *planCountField = nullptr;
    QLineEdit *articleCountField = nullptr;
    QLineEdit *filmCountField = nullptr;
    QLabel *infoBaseDateCaption = nullptr;
    QLabel *photoCountCaption = nullptr;
    QLabel *oldPhotoCountCaption = nullptr;
    QLabel *newPhotoCountCaption = nullptr;
    QLabel *planCountCaption = nullptr;
    QLabel *articleCountCaption = nullptr;
    QLabel *filmCountCaption = nullptr;
    QChartView *contentChart = nullptr; // 389x169
    QPieSeries *contentSeries = nullptr;
    QGroupBox *programStatsFrame = nullptr; // " Статистика программы-обработчика: "
    QLineEdit *releaseDateField = nullptr;
    QLineEdit *runCountField = nullptr;
    QLineEdit *workingTimeField = nullptr;
    QLineEdit *exportCountField = nullptr;
    QLabel *releaseDateCaption = nullptr;
    QLabel *runCountCaption = nullptr;
    QLabel *workingTimeCaption = nullptr;
    QLabel *exportCountCaption = nullptr;
    QLabel *webSiteLink = nullptr; // web site link
    QLabel *wishesLabel = nullptr; // "Свои пожелания направляйте по адресу:"
    QLabel *wishesMailLink = nullptr; // e-mail link
    QFrame *creditsPanel = nullptr;   // credits
    QLabel *creditsHeadingLabel = nullptr;
    QLabel *creditsMakerLabel = nullptr;
    QLabel *creditsRightsLabel = nullptr;

    PanelStatusBar *statusBar = nullptr;

    void build(QWidget *page);
};

} // namespace kraeved
