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
class PictureBox;
class RichPane;

// The main window's controls, one struct per page of PageControl1 (see ui/pages.h) and one for
// what several pages share. TForm1 is all of them; a behaviour class takes only the structs,
// or the few controls, it uses, so its constructor says what it touches. Every member keeps
// its control's object name.

// The controls several pages share: the page control and its sheets, the hidden line stores,
// the timers, the pages' status bars and the text panes' menu.
struct SharedControls {
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr; // "Оглавление фотоальбома"
    QWidget *TabSheet2 = nullptr; // "Фотоальбом:" (theme title appended at run time)
    QWidget *TabSheet3 = nullptr; // "Библиотека"
    QWidget *TabSheet4 = nullptr; // "Кинозал"
    QWidget *TabSheet5 = nullptr; // "О программе"
    QWidget *TabSheet6 = nullptr; // "Настройка и статистика"

    // Hidden line stores.
    QPlainTextEdit *Memo4 = nullptr; // index-file buffer, 99x66: also the design thumbnail cell
    QPlainTextEdit *Memo5 = nullptr; // the information base
    QComboBox *ComboBox9 = nullptr;  // the settings file's lines

    // Timers (configured, never started here).
    QTimer *Timer1 = nullptr; // 500 ms
    QTimer *Timer2 = nullptr; // 100 ms, single shot
    QTimer *Timer4 = nullptr; // 600 ms at design, the flash sequence changes it
    QTimer *Timer5 = nullptr; // 1000 ms, slide show
    QTimer *Timer6 = nullptr; // 2000 ms, credits
    QTimer *Timer7 = nullptr; // 1000 ms, working time

    // Status bars of the contents, album and settings pages.
    PanelStatusBar *StatusBar2 = nullptr;
    PanelStatusBar *StatusBar1 = nullptr;
    PanelStatusBar *StatusBar4 = nullptr;

    // The text panes' menu (album description, library and about texts).
    QMenu *PopupMenu2 = nullptr; // context menu of the text panes
    QAction *SaveTextAs = nullptr;
    QAction *Copy = nullptr;
    QAction *CopyAll = nullptr;
    QAction *N2 = nullptr;
    QAction *FindAt = nullptr;
    QAction *FindNext = nullptr;
    QAction *N3 = nullptr;
    QAction *PrintText = nullptr;
    QAction *N4 = nullptr;
    QAction *Attributes = nullptr;
    QAction *N5 = nullptr;
    QAction *Editor = nullptr;
    QAction *N9 = nullptr;
    QAction *SearchEverywhere = nullptr; // Ctrl+F anywhere in the window, also in PopupMenu2
};

// The contents page: theme and section lists, the section picture, the thumbnail strip.
struct ContentsControls {
    QGroupBox *GroupBox5 = nullptr;  // theme frame
    QComboBox *ComboBox1 = nullptr;  // themes
    QLabel *Label12 = nullptr;       // ">>"
    QFrame *Panel2 = nullptr;        // section picture frame, lowered
    PictureBox *Image2 = nullptr;    // section picture, stretched
    QGroupBox *GroupBox3 = nullptr;  // section frame
    QListWidget *ListBox1 = nullptr; // sections
    QGroupBox *GroupBox4 = nullptr;  // thumbnail strip frame
    PictureBox *Image3 = nullptr;    // thumbnails: Image3..Image9 row 1, Image10..Image16 row 2
    PictureBox *Image4 = nullptr;
    PictureBox *Image5 = nullptr;
    PictureBox *Image6 = nullptr;
    PictureBox *Image7 = nullptr;
    PictureBox *Image8 = nullptr;
    PictureBox *Image9 = nullptr;
    PictureBox *Image10 = nullptr;
    PictureBox *Image11 = nullptr;
    PictureBox *Image12 = nullptr;
    PictureBox *Image13 = nullptr;
    PictureBox *Image14 = nullptr;
    PictureBox *Image15 = nullptr;
    PictureBox *Image16 = nullptr;
    QPushButton *BitBtn5 = nullptr;      // strip page up
    QToolButton *SpeedButton4 = nullptr; // preview on/off (checkable)
    QPushButton *BitBtn6 = nullptr;      // strip page down
    QLabel *Label1 = nullptr;            // "Предпросмотр выключен."
    QLabel *Label2 = nullptr; // "Вы можете связаться с автором по адресу:"
    QLabel *Label5 = nullptr;      // author's e-mail link
    RichPane *RichEdit7 = nullptr; // hidden, 476 wide: lays out descriptions for hints

    QMenu *PopupMenu1 = nullptr; // context menu of ListBox1
    QAction *StatisticTheme = nullptr;
    QAction *StatisticAll = nullptr;
    QAction *StatisticWide = nullptr;
    QAction *N1 = nullptr;     // separator
    QAction *Indeks = nullptr; // "Индексировать", disabled

    // Thumbnail slots in strip order (Image3..Image16).
    QList<PictureBox *> thumbnailSlots() const;
};

// The album page: the photograph, its description and header, navigation, variants, the
// gramophone, the dating, the photograph's menu.
struct AlbumControls {
    QFrame *Panel1 = nullptr;       // photograph frame, lowered, 602x402
    PictureBox *Image1 = nullptr;   // the photograph
    RichPane *RichEdit4 = nullptr;  // description
    QGroupBox *GroupBox2 = nullptr; // section header
    RichPane *RichEdit5 = nullptr;  // section title
    QPushButton *Button1 = nullptr; // previous section
    QPushButton *Button2 = nullptr; // next section
    QFrame *Panel7 = nullptr;       // position and navigation
    QLabel *Label3 = nullptr;       // "1"
    QLabel *Label6 = nullptr;       // current number
    QLabel *Label4 = nullptr;       // count
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *BitBtn3 = nullptr;         // first
    QPushButton *BitBtn1 = nullptr;         // previous
    QPushButton *BitBtn2 = nullptr;         // next (caption: slide-show countdown)
    QPushButton *BitBtn4 = nullptr;         // last
    QCheckBox *CheckBox9 = nullptr;         // "Слайд-шоу; интервал:"
    QLineEdit *Edit1 = nullptr;             // slide-show interval, read-only, "10"
    QSpinBox *UpDown1 = nullptr;            // arrows only; keeps Edit1's number (2..99)
    QToolButton *SpeedButton1 = nullptr;    // old photograph (checked at design)
    QToolButton *SpeedButton2 = nullptr;    // new photograph of the same place
    QToolButton *SpeedButton3 = nullptr;    // plan-scheme
    QButtonGroup *VariantButtons = nullptr; // exclusive group of SpeedButton1..3
    QGroupBox *GroupBox11 = nullptr;        // " Старый граммофон "
    QComboBox *ComboBox6 = nullptr;         // songs
    QPushButton *BitBtn9 = nullptr;         // play
    QPushButton *BitBtn10 = nullptr;        // pause
    QPushButton *BitBtn11 = nullptr;        // stop
    QGroupBox *GroupBox1 = nullptr;         // " Фотография датируется: "
    RichPane *RichEdit6 = nullptr;          // dating text
    QPushButton *BitBtn12 = nullptr;        // description search
    QPushButton *BitBtn7 = nullptr;         // "Сохранить описание", disabled

    QMenu *PopupMenu3 = nullptr; // context menu of the photograph
    QAction *SaveFotoAs = nullptr;
    QAction *CopyToClipboard = nullptr;
    QAction *EditPhotoshop = nullptr;
    QAction *N6 = nullptr;
    QAction *PrintFoto = nullptr;
    QAction *N8 = nullptr;
    QAction *CompareThenNow = nullptr; // "Сравнить: тогда и сейчас", for places with S and N
};

// The library page: book and article lists, the reading pane, the lists' menu.
struct LibraryControls {
    QGroupBox *GroupBox6 = nullptr;   // book frame
    QComboBox *ComboBoxEx1 = nullptr; // books (with icons)
    QPushButton *BitBtn8 = nullptr;   // library search
    QGroupBox *GroupBox7 = nullptr;   // article frame
    QComboBox *ComboBoxEx2 = nullptr; // articles (with icons)
    RichPane *RichEdit1 = nullptr;    // reading pane

    QMenu *PopupMenu4 = nullptr; // context menu of the book and article lists
    QAction *LibStat = nullptr;
    QAction *N7 = nullptr;
};

// The cinema page: the video area, the second-disc request, the seek bar, films and buttons.
struct CinemaControls {
    QFrame *Panel5 = nullptr; // video area, 617x468 at 85,5
    QFrame *Panel6 = nullptr; // second-disc request, hidden
    QLabel *Label13 = nullptr;
    QLabel *Label29 = nullptr;
    QPushButton *Button3 = nullptr;       // "Проверить"
    QProgressBar *ProgressBar2 = nullptr; // seek bar
    QLabel *Label22 = nullptr;            // "Начало"
    QLabel *Label23 = nullptr;            // "Конец"
    QLabel *Label24 = nullptr;            // "DivX ®"
    QLabel *Label25 = nullptr;            // "25 fps"
    QComboBox *ComboBox7 = nullptr;       // films
    QPushButton *BitBtn13 = nullptr;      // play
    QPushButton *BitBtn14 = nullptr;      // pause
    QPushButton *BitBtn15 = nullptr;      // stop
    QPushButton *BitBtn16 = nullptr;      // system player
};

// The about page: entries, the short and long text, the picture.
struct AboutControls {
    QGroupBox *GroupBox8 = nullptr; // text frame
    QComboBox *ComboBox4 = nullptr; // entries
    RichPane *RichEdit2 = nullptr;  // short text
    QFrame *Panel3 = nullptr;       // picture frame, caption "800x600"
    PictureBox *Image17 = nullptr;  // picture, stretched 402x300
    RichPane *RichEdit3 = nullptr;  // long text
};

// The settings and statistics page: options, the information-base statistics and chart, the
// program's statistics, links and credits.
struct SettingsControls {
    QFrame *Panel8 = nullptr;       // the page's panel, 784x499
    QGroupBox *GroupBox9 = nullptr; // " Настройка параметров программы: "
    QCheckBox *CheckBox4 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QCheckBox *CheckBox7 = nullptr;
    QGroupBox *GroupBox10 = nullptr; // " Визуальные эффекты для привлечения внимания: "
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *CheckBox5 = nullptr;
    QCheckBox *CheckBox8 = nullptr;
    QComboBox *ComboBox8 = nullptr;
    QGroupBox *GroupBox13 = nullptr; // " Звук: "
    QCheckBox *CheckBox6 = nullptr;
    QCheckBox *CheckBox3 = nullptr;
    QComboBox *ComboBox5 = nullptr;
    QGroupBox *GroupBox12 = nullptr; // " Статистика информационной базы: "
    QLineEdit *Memo10 = nullptr;
    QLineEdit *Memo6 = nullptr;
    QLineEdit *Memo7 = nullptr;
    QLineEdit *Memo8 = nullptr;
    QLineEdit *Memo9 = nullptr;
    QLineEdit *Memo12 = nullptr;
    QLineEdit *Memo11 = nullptr;
    QLabel *Label14 = nullptr;    // caption of Memo10
    QLabel *Label15 = nullptr;    // caption of Memo6
    QLabel *Label16 = nullptr;    // caption of Memo7
    QLabel *Label17 = nullptr;    // caption of Memo8
    QLabel *Label18 = nullptr;    // caption of Memo9
    QLabel *Label19 = nullptr;    // caption of Memo12
    QLabel *Label20 = nullptr;    // caption of Memo11
    QChartView *Chart1 = nullptr; // 389x169
    QPieSeries *Series1 = nullptr;
    QGroupBox *GroupBox14 = nullptr; // " Статистика программы-обработчика: "
    QLineEdit *Memo13 = nullptr;
    QLineEdit *Memo2 = nullptr;
    QLineEdit *Memo1 = nullptr;
    QLineEdit *Memo3 = nullptr;
    QLabel *Label21 = nullptr; // caption of Memo13
    QLabel *Label26 = nullptr; // caption of Memo2
    QLabel *Label27 = nullptr; // caption of Memo1
    QLabel *Label28 = nullptr; // caption of Memo3
    QLabel *Label30 = nullptr; // web site link
    QLabel *Label10 = nullptr; // "Свои пожелания направляйте по адресу:"
    QLabel *Label11 = nullptr; // e-mail link
    QFrame *Panel4 = nullptr;  // credits
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;
};

} // namespace kraeved
