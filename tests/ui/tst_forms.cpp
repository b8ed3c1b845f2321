// The five forms: every control exists under its name and class, sits at its design place,
// and starts in its design state.

#include <QtTest>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtCharts/QChart>
#include <QtCharts/QPieSlice>

#include "frame/arrangement.h"
#include "frame/framecontroller.h"
#include "platform/widgets/magnifierlens.h"
#include "ui/albumfinddialog.h"
#include "ui/libraryfinddialog.h"
#include "ui/mainwindow.h"
#include "ui/splashwindow.h"
#include "ui/viewerwindow.h"

using namespace kraeved;

namespace {

// One row of a form's table: the object name, the member's spelling, the live pointer and the
// class. The three strings are literals, so rows can be copied freely, but the pointer is borrowed
// from the form and goes stale when the form is deleted.
struct Entry {
    // Unique within one form only: Image1 stands in the tables of TForm1, TForm2 and TForm3, so a
    // lookup by name needs the form as well.
    const char *name;
    const char *memberText; // the member as the code spells it, from its window
    // Held as the common base, so that widgets, actions, timers, a button group and a pie series
    // fit in one table. A member the form left null is kept as null here and reported by
    // controlsAreNamedMembers.
    QObject *member;
    // Goes to QObject::inherits, so it must be spelt as the meta object spells it, with the
    // namespace for the program's own classes and without it for Qt's.
    const char *className;
};

// A member and the way the code spells it: MEMBER(f.album.nextPhotoButton).
#define MEMBER(expr) #expr, expr

// The table of the main window. MEMBER gives two initialisers from one expression, the text
// "f.album.photo" and the pointer itself, so the spelling cannot drift from the member. The
// parameter has to stay a single name followed by a dot, because overviewListsEveryObjectName cuts
// the text at the first dot. The order of the rows is also the order of the documented table, so
// moving or adding a row means changing docs/OVERVIEW.md too.
QList<Entry> form1Entries(const MainWindow &f)
{
    // Class names that come up repeatedly below, with their namespace because inherits compares
    // full names. The documented table shows them without it.
    const char *rich = "kraeved::RichPane";
    const char *pic = "kraeved::PictureBox";
    const char *bar = "kraeved::PanelStatusBar";
    return {
        {"PageControl1", MEMBER(f.shared.pages), "QTabWidget"},
        {"TabSheet1", MEMBER(f.shared.contentsSheet), "QWidget"},
        {"TabSheet2", MEMBER(f.shared.albumSheet), "QWidget"},
        {"TabSheet3", MEMBER(f.shared.librarySheet), "QWidget"},
        {"TabSheet4", MEMBER(f.shared.cinemaSheet), "QWidget"},
        {"TabSheet5", MEMBER(f.shared.aboutSheet), "QWidget"},
        {"TabSheet6", MEMBER(f.shared.settingsSheet), "QWidget"},
        {"Memo4", MEMBER(f.shared.indexBufferStore), "QPlainTextEdit"},
        {"Memo5", MEMBER(f.shared.infoBaseStore), "QPlainTextEdit"},
        {"ComboBox9", MEMBER(f.shared.settingsLineStore), "QComboBox"},
        {"Timer1", MEMBER(f.shared.pulseTimer), "QTimer"},
        {"Timer2", MEMBER(f.shared.loadingTimer), "QTimer"},
        {"Timer4", MEMBER(f.shared.flashTimer), "QTimer"},
        {"Timer5", MEMBER(f.shared.slideShowTimer), "QTimer"},
        {"Timer6", MEMBER(f.shared.creditsTimer), "QTimer"},
        {"Timer7", MEMBER(f.shared.workingTimeTimer), "QTimer"},
        // contents page
        {"GroupBox5", MEMBER(f.contents.themeFrame), "QGroupBox"},
        {"ComboBox1", MEMBER(f.contents.themeList), "QComboBox"},
        {"Label12", MEMBER(f.contents.themeArrowLabel), "QLabel"},
        {"Panel2", MEMBER(f.contents.sectionPictureFrame), "QFrame"},
        {"Image2", MEMBER(f.contents.sectionPicture), pic},
        {"GroupBox3", MEMBER(f.contents.sectionFrame), "QGroupBox"},
        {"ListBox1", MEMBER(f.contents.sectionList), "QListWidget"},
        {"GroupBox4", MEMBER(f.contents.stripFrame), "QGroupBox"},
        {"Image3", MEMBER(f.contents.thumbnail1), pic},
        {"Image4", MEMBER(f.contents.thumbnail2), pic},
        {"Image5", MEMBER(f.contents.thumbnail3), pic},
        {"Image6", MEMBER(f.contents.thumbnail4), pic},
        {"Image7", MEMBER(f.contents.thumbnail5), pic},
        {"Image8", MEMBER(f.contents.thumbnail6), pic},
        {"Image9", MEMBER(f.contents.thumbnail7), pic},
        {"Image10", MEMBER(f.contents.thumbnail8), pic},
        {"Image11", MEMBER(f.contents.thumbnail9), pic},
        {"Image12", MEMBER(f.contents.thumbnail10), pic},
        {"Image13", MEMBER(f.contents.thumbnail11), pic},
        {"Image14", MEMBER(f.contents.thumbnail12), pic},
        {"Image15", MEMBER(f.contents.thumbnail13), pic},
        {"Image16", MEMBER(f.contents.thumbnail14), pic},
        {"BitBtn5", MEMBER(f.contents.stripUpButton), "QPushButton"},
        {"SpeedButton4", MEMBER(f.contents.previewButton), "QToolButton"},
        {"BitBtn6", MEMBER(f.contents.stripDownButton), "QPushButton"},
        {"Label1", MEMBER(f.contents.previewOffLabel), "QLabel"},
        {"Label2", MEMBER(f.contents.contactLabel), "QLabel"},
        {"Label5", MEMBER(f.contents.authorMailLink), "QLabel"},
        {"RichEdit7", MEMBER(f.contents.hintLayoutPane), rich},
        {"StatusBar2", MEMBER(f.contents.statusBar), bar},
        {"PopupMenu1", MEMBER(f.contents.sectionMenu), "QMenu"},
        {"StatisticTheme", MEMBER(f.contents.themeStatisticsAction), "QAction"},
        {"StatisticAll", MEMBER(f.contents.allStatisticsAction), "QAction"},
        {"StatisticWide", MEMBER(f.contents.wideStatisticsAction), "QAction"},
        {"N1", MEMBER(f.contents.sectionIndexSeparator), "QAction"},
        {"Indeks", MEMBER(f.contents.indexAction), "QAction"},
        // album page
        {"Panel1", MEMBER(f.album.photoFrame), "QFrame"},
        {"Image1", MEMBER(f.album.photo), pic},
        {"PhotoMagnifier", MEMBER(f.album.photoMagnifier), "kraeved::MagnifierLens"},
        {"RichEdit4", MEMBER(f.album.descriptionPane), rich},
        {"GroupBox2", MEMBER(f.album.sectionHeaderFrame), "QGroupBox"},
        {"RichEdit5", MEMBER(f.album.sectionTitlePane), rich},
        {"Button1", MEMBER(f.album.previousSectionButton), "QPushButton"},
        {"Button2", MEMBER(f.album.nextSectionButton), "QPushButton"},
        {"Panel7", MEMBER(f.album.positionPanel), "QFrame"},
        {"Label3", MEMBER(f.album.firstNumberLabel), "QLabel"},
        {"Label6", MEMBER(f.album.currentNumberLabel), "QLabel"},
        {"Label4", MEMBER(f.album.countLabel), "QLabel"},
        {"ProgressBar1", MEMBER(f.album.positionBar), "QProgressBar"},
        {"BitBtn3", MEMBER(f.album.firstPhotoButton), "QPushButton"},
        {"BitBtn1", MEMBER(f.album.previousPhotoButton), "QPushButton"},
        {"BitBtn2", MEMBER(f.album.nextPhotoButton), "QPushButton"},
        {"BitBtn4", MEMBER(f.album.lastPhotoButton), "QPushButton"},
        {"CheckBox9", MEMBER(f.album.slideShowOption), "QCheckBox"},
        {"Edit1", MEMBER(f.album.slideIntervalField), "QLineEdit"},
        {"UpDown1", MEMBER(f.album.slideIntervalArrows), "QSpinBox"},
        {"SpeedButton1", MEMBER(f.album.oldVariantButton), "QToolButton"},
        {"SpeedButton2", MEMBER(f.album.newVariantButton), "QToolButton"},
        {"SpeedButton3", MEMBER(f.album.planVariantButton), "QToolButton"},
        {"VariantButtons", MEMBER(f.album.variantButtons), "QButtonGroup"},
        {"GroupBox11", MEMBER(f.album.gramophoneFrame), "QGroupBox"},
        {"ComboBox6", MEMBER(f.album.songList), "QComboBox"},
        {"BitBtn9", MEMBER(f.album.songPlayButton), "QPushButton"},
        {"BitBtn10", MEMBER(f.album.songPauseButton), "QPushButton"},
        {"BitBtn11", MEMBER(f.album.songStopButton), "QPushButton"},
        {"GroupBox1", MEMBER(f.album.datingFrame), "QGroupBox"},
        {"RichEdit6", MEMBER(f.album.datingPane), rich},
        {"BitBtn12", MEMBER(f.album.descriptionSearchButton), "QPushButton"},
        {"BitBtn7", MEMBER(f.album.saveDescriptionButton), "QPushButton"},
        {"StatusBar1", MEMBER(f.album.statusBar), bar},
        {"PopupMenu2", MEMBER(f.shared.textMenu), "QMenu"},
        {"SaveTextAs", MEMBER(f.shared.saveTextAction), "QAction"},
        {"Copy", MEMBER(f.shared.copyAction), "QAction"},
        {"CopyAll", MEMBER(f.shared.copyAllAction), "QAction"},
        {"N2", MEMBER(f.shared.textSaveSeparator), "QAction"},
        {"FindAt", MEMBER(f.shared.findAction), "QAction"},
        {"FindNext", MEMBER(f.shared.findNextAction), "QAction"},
        {"N3", MEMBER(f.shared.textCopySeparator), "QAction"},
        {"PrintText", MEMBER(f.shared.printTextAction), "QAction"},
        {"N4", MEMBER(f.shared.textFindSeparator), "QAction"},
        {"Attributes", MEMBER(f.shared.attributesAction), "QAction"},
        {"N5", MEMBER(f.shared.textPrintSeparator), "QAction"},
        {"Editor", MEMBER(f.shared.editorAction), "QAction"},
        {"N9", MEMBER(f.shared.textEditorSeparator), "QAction"},
        {"TextHistorySeparator", MEMBER(f.shared.textHistorySeparator), "QAction"},
        {"GoBack", MEMBER(f.shared.backAction), "QAction"},
        {"GoForward", MEMBER(f.shared.forwardAction), "QAction"},
        {"AddBookmark", MEMBER(f.shared.addBookmarkAction), "QAction"},
        {"ShowBookmarks", MEMBER(f.shared.bookmarksAction), "QAction"},
        {"SearchEverywhere", MEMBER(f.shared.searchEverywhereAction), "QAction"},
        {"PopupMenu3", MEMBER(f.album.photoMenu), "QMenu"},
        {"SaveFotoAs", MEMBER(f.album.savePhotoAction), "QAction"},
        {"CopyToClipboard", MEMBER(f.album.copyPhotoAction), "QAction"},
        {"EditPhotoshop", MEMBER(f.album.editPhotoAction), "QAction"},
        {"N6", MEMBER(f.album.photoEditSeparator), "QAction"},
        {"PrintFoto", MEMBER(f.album.printPhotoAction), "QAction"},
        {"N8", MEMBER(f.album.photoPrintSeparator), "QAction"},
        {"CompareThenNow", MEMBER(f.album.compareAction), "QAction"},
        {"PhotoHistorySeparator", MEMBER(f.album.photoHistorySeparator), "QAction"},
        // library page
        {"GroupBox6", MEMBER(f.library.bookFrame), "QGroupBox"},
        {"ComboBoxEx1", MEMBER(f.library.bookList), "QComboBox"},
        {"BitBtn8", MEMBER(f.library.librarySearchButton), "QPushButton"},
        {"GroupBox7", MEMBER(f.library.articleFrame), "QGroupBox"},
        {"ComboBoxEx2", MEMBER(f.library.articleList), "QComboBox"},
        {"RichEdit1", MEMBER(f.library.articlePane), rich},
        {"PopupMenu4", MEMBER(f.library.libraryMenu), "QMenu"},
        {"LibStat", MEMBER(f.library.libraryStatisticsAction), "QAction"},
        {"N7", MEMBER(f.library.libraryWideStatisticsAction), "QAction"},
        // cinema page
        {"Panel5", MEMBER(f.cinema.screenPanel), "QFrame"},
        {"Panel6", MEMBER(f.cinema.secondDiscPanel), "QFrame"},
        {"Label13", MEMBER(f.cinema.secondDiscTitleLabel), "QLabel"},
        {"Label29", MEMBER(f.cinema.secondDiscPromptLabel), "QLabel"},
        {"Button3", MEMBER(f.cinema.checkDiscButton), "QPushButton"},
        {"ProgressBar2", MEMBER(f.cinema.seekBar), "QProgressBar"},
        {"Label22", MEMBER(f.cinema.filmStartLabel), "QLabel"},
        {"Label23", MEMBER(f.cinema.filmEndLabel), "QLabel"},
        {"Label24", MEMBER(f.cinema.codecLabel), "QLabel"},
        {"Label25", MEMBER(f.cinema.frameRateLabel), "QLabel"},
        {"ComboBox7", MEMBER(f.cinema.filmList), "QComboBox"},
        {"BitBtn13", MEMBER(f.cinema.filmPlayButton), "QPushButton"},
        {"BitBtn14", MEMBER(f.cinema.filmPauseButton), "QPushButton"},
        {"BitBtn15", MEMBER(f.cinema.filmStopButton), "QPushButton"},
        {"BitBtn16", MEMBER(f.cinema.desktopPlayerButton), "QPushButton"},
        // about page
        {"GroupBox8", MEMBER(f.about.aboutFrame), "QGroupBox"},
        {"ComboBox4", MEMBER(f.about.aboutEntryList), "QComboBox"},
        {"RichEdit2", MEMBER(f.about.aboutSummaryPane), rich},
        {"Panel3", MEMBER(f.about.aboutPictureFrame), "QFrame"},
        {"Image17", MEMBER(f.about.aboutPicture), pic},
        {"RichEdit3", MEMBER(f.about.aboutTextPane), rich},
        // settings page
        {"Panel8", MEMBER(f.settings.settingsPanel), "QFrame"},
        {"GroupBox9", MEMBER(f.settings.programOptionsFrame), "QGroupBox"},
        {"CheckBox4", MEMBER(f.settings.maximiseOption), "QCheckBox"},
        {"CheckBox2", MEMBER(f.settings.previewOption), "QCheckBox"},
        {"CheckBox7", MEMBER(f.settings.previewHintsOption), "QCheckBox"},
        {"GroupBox10", MEMBER(f.settings.effectsFrame), "QGroupBox"},
        {"CheckBox1", MEMBER(f.settings.blinkNewOption), "QCheckBox"},
        {"CheckBox5", MEMBER(f.settings.blinkPlanOption), "QCheckBox"},
        {"CheckBox8", MEMBER(f.settings.flashDescriptionOption), "QCheckBox"},
        {"ComboBox8", MEMBER(f.settings.flashModeList), "QComboBox"},
        {"GroupBox13", MEMBER(f.settings.soundFrame), "QGroupBox"},
        {"CheckBox6", MEMBER(f.settings.eventSoundOption), "QCheckBox"},
        {"CheckBox3", MEMBER(f.settings.continuousMusicOption), "QCheckBox"},
        {"ComboBox5", MEMBER(f.settings.songOrderList), "QComboBox"},
        {"GroupBox12", MEMBER(f.settings.infoBaseFrame), "QGroupBox"},
        {"Memo10", MEMBER(f.settings.infoBaseDateField), "QLineEdit"},
        {"Memo6", MEMBER(f.settings.photoCountField), "QLineEdit"},
        {"Memo7", MEMBER(f.settings.oldPhotoCountField), "QLineEdit"},
        {"Memo8", MEMBER(f.settings.newPhotoCountField), "QLineEdit"},
        {"Memo9", MEMBER(f.settings.planCountField), "QLineEdit"},
        {"Memo12", MEMBER(f.settings.articleCountField), "QLineEdit"},
        {"Memo11", MEMBER(f.settings.filmCountField), "QLineEdit"},
        {"Label14", MEMBER(f.settings.infoBaseDateCaption), "QLabel"},
        {"Label15", MEMBER(f.settings.photoCountCaption), "QLabel"},
        {"Label16", MEMBER(f.settings.oldPhotoCountCaption), "QLabel"},
        {"Label17", MEMBER(f.settings.newPhotoCountCaption), "QLabel"},
        {"Label18", MEMBER(f.settings.planCountCaption), "QLabel"},
        {"Label19", MEMBER(f.settings.articleCountCaption), "QLabel"},
        {"Label20", MEMBER(f.settings.filmCountCaption), "QLabel"},
        {"Chart1", MEMBER(f.settings.contentChart), "QChartView"},
        {"Series1", MEMBER(f.settings.contentSeries), "QPieSeries"},
        {"GroupBox14", MEMBER(f.settings.programStatsFrame), "QGroupBox"},
        {"Memo13", MEMBER(f.settings.releaseDateField), "QLineEdit"},
        {"Memo2", MEMBER(f.settings.runCountField), "QLineEdit"},
        {"Memo1", MEMBER(f.settings.workingTimeField), "QLineEdit"},
        {"Memo3", MEMBER(f.settings.exportCountField), "QLineEdit"},
        {"Label21", MEMBER(f.settings.releaseDateCaption), "QLabel"},
        {"Label26", MEMBER(f.settings.runCountCaption), "QLabel"},
        {"Label27", MEMBER(f.settings.workingTimeCaption), "QLabel"},
        {"Label28", MEMBER(f.settings.exportCountCaption), "QLabel"},
        {"Label30", MEMBER(f.settings.webSiteLink), "QLabel"},
        {"Label10", MEMBER(f.settings.wishesLabel), "QLabel"},
        {"Label11", MEMBER(f.settings.wishesMailLink), "QLabel"},
        {"Panel4", MEMBER(f.settings.creditsPanel), "QFrame"},
        {"Label7", MEMBER(f.settings.creditsHeadingLabel), "QLabel"},
        {"Label8", MEMBER(f.settings.creditsMakerLabel), "QLabel"},
        {"Label9", MEMBER(f.settings.creditsRightsLabel), "QLabel"},
        {"StatusBar4", MEMBER(f.settings.statusBar), bar},
    };
}

// Five named objects of the viewer. The scroll area's inner widget has a row of its own, since the
// picture's place is given inside it and noStrayDesignNames and the documentation go by these
// tables.
QList<Entry> form2Entries(const ViewerWindow &f)
{
    return {{"ScrollBox", MEMBER(f.scrollArea), "QScrollArea"},
            {"ScrollContents", MEMBER(f.scrollContents), "QWidget"},
            {"Image1", MEMBER(f.viewerPicture), "kraeved::PictureBox"},
            {"ViewerMenu", MEMBER(f.viewerMenu), "QMenu"},
            {"SharpPixels", MEMBER(f.sharpPixelsAction), "QAction"}};
}

// Label1, Image1, GroupBox1 and ProgressBar1 also name controls of the main window. That is no
// clash, because the searches by name start from one form and stay among its descendants.
QList<Entry> form3Entries(const SplashWindow &f)
{
    return {{"GroupBox1", MEMBER(f.splashFrame), "QGroupBox"},
            {"Image1", MEMBER(f.splashPicture), "kraeved::PictureBox"},
            {"Label1", MEMBER(f.titleFirstLineLabel), "QLabel"},
            {"Label2", MEMBER(f.titleSecondLineLabel), "QLabel"},
            {"Label3", MEMBER(f.makerLabel), "QLabel"},
            {"Label4", MEMBER(f.loadingStepLabel), "QLabel"},
            {"ProgressBar1", MEMBER(f.loadingBar), "QProgressBar"}};
}

// Takes the base class of both search dialogs, so one table serves TForm4 and TForm5. The dialogs
// differ in their captions, which initialStates_data lists separately, and not in the names or
// classes of their controls.
QList<Entry> searchEntries(const SearchDialog &f)
{
    return {{"Label1", MEMBER(f.patternLabel), "QLabel"},
            {"Edit1", MEMBER(f.patternField), "QLineEdit"},
            {"Button1", MEMBER(f.findNextButton), "QPushButton"},
            {"Button2", MEMBER(f.cancelButton), "QPushButton"},
            {"GroupBox1", MEMBER(f.directionFrame), "QGroupBox"},
            {"RadioButton1", MEMBER(f.upOption), "QRadioButton"},
            {"RadioButton2", MEMBER(f.downOption), "QRadioButton"},
            {"GroupBox2", MEMBER(f.scopeFrame), "QGroupBox"},
            {"RadioButton3", MEMBER(f.everywhereOption), "QRadioButton"},
            {"RadioButton4", MEMBER(f.groupScopeOption), "QRadioButton"},
            {"RadioButton5", MEMBER(f.currentScopeOption), "QRadioButton"},
            {"CheckBox1", MEMBER(f.matchCaseOption), "QCheckBox"}};
}

#undef MEMBER

} // namespace

// The five forms are built once in initTestCase and shared by the cases. Qt Test runs the private
// slots in the order of their declaration, so a case that moves, shows or changes a shared form
// has to put it back, or a later case sees the change. The _data functions read the live forms
// too; that works because initTestCase runs before them.
class TestForms : public QObject {
    Q_OBJECT

private:
    // Created with the test object and removed with it, so the directory outlives the forms, which
    // cleanupTestCase deletes earlier.
    QTemporaryDir m_windir;
    // This and the four pointers below own their forms. They start as null so that cleanupTestCase
    // can delete them even if initTestCase stopped before building them: deleting null does
    // nothing.
    MainWindow *f1 = nullptr;
    ViewerWindow *f2 = nullptr;
    SplashWindow *f3 = nullptr;
    LibraryFindDialog *f4 = nullptr;
    AlbumFindDialog *f5 = nullptr;

    // Turns a form name from a data row into the shared window. Only the first four names are
    // compared; the last return stands for TForm5 and is reached by any other name as well, so a
    // new form needs its own branch here.
    QWidget *form(const QString &name) const
    {
        if (name == QLatin1String("TForm1"))
            return f1;
        if (name == QLatin1String("TForm2"))
            return f2;
        if (name == QLatin1String("TForm3"))
            return f3;
        if (name == QLatin1String("TForm4"))
            return f4;
        return f5;
    }

    // Pairs the form names with their tables, in the order TForm1 to TForm5. The tables are built
    // afresh from the live forms on each call, and the pointers are dereferenced, so it may be
    // called only between initTestCase and cleanupTestCase.
    QList<std::pair<QString, QList<Entry>>> allEntries() const
    {
        return {{QStringLiteral("TForm1"), form1Entries(*f1)},
                {QStringLiteral("TForm2"), form2Entries(*f2)},
                {QStringLiteral("TForm3"), form3Entries(*f3)},
                {QStringLiteral("TForm4"), searchEntries(*f4)},
                {QStringLiteral("TForm5"), searchEntries(*f5)}};
    }

    // Searches the form's descendants at any depth and returns null if the name is not there,
    // which is why the callers check the result. It returns a QObject and not a widget because
    // initialStates reads actions such as Indeks through it; callers that need geometry cast the
    // result themselves.
    QObject *control(const QString &formName, const QString &name) const
    {
        return form(formName)->findChild<QObject *>(name);
    }

private Q_SLOTS:
    // The order matters: the test paths and the directory variable have to be in place before the
    // first form is constructed, so that a constructor reading them gets the test's values.
    void initTestCase()
    {
        // Moves the writable locations of QStandardPaths to test directories, so that a run
        // neither reads nor changes the settings of the person running it.
        QStandardPaths::setTestModeEnabled(true);
        // A failed check returns from the function at once. No form is built then, and Qt Test
        // skips the cases.
        QVERIFY(m_windir.isValid());
        // Set in the process environment and not passed as an argument, so it holds for the forms
        // made below and for the fresh main window a later case builds.
        qputenv("KRAEVED_WINDIR", m_windir.path().toLocal8Bit());
        f1 = new MainWindow;
        f2 = new ViewerWindow;
        f3 = new SplashWindow;
        f4 = new LibraryFindDialog;
        f5 = new AlbumFindDialog;
    }

    // The forms are top-level windows without a parent, so nothing else deletes them. They go in
    // the reverse order of their making.
    void cleanupTestCase()
    {
        delete f5;
        delete f4;
        delete f3;
        delete f2;
        delete f1;
    }

    // docs/OVERVIEW.md lists every object name with its window's class and member: the table
    // a reader of a test that finds a control by name turns to. It is this table, written out.
    void overviewListsEveryObjectName()
    {
        // Object name of the form to the C++ class shown in the table. A form added to allEntries
        // has to be added here too: QHash gives an empty string for an unknown key, and the rows
        // would come out with an empty window column.
        const QHash<QString, QString> windowClass{
            {QStringLiteral("TForm1"), QStringLiteral("MainWindow")},
            {QStringLiteral("TForm2"), QStringLiteral("ViewerWindow")},
            {QStringLiteral("TForm3"), QStringLiteral("SplashWindow")},
            {QStringLiteral("TForm4"), QStringLiteral("LibraryFindDialog")},
            {QStringLiteral("TForm5"), QStringLiteral("AlbumFindDialog")}};
        // Compared with the document letter by letter, spaces included, so a reformatted heading
        // or separator row in the document fails the test as surely as a wrong name.
        QStringList table{QStringLiteral("| Object name | Window | Member | Class |"),
                          QStringLiteral("|---|---|---|---|")};
        for (const auto &[formName, entries] : allEntries()) {
            // The form itself comes first, before its controls. Place marker 2 is used twice,
            // which gives the window's class in both the second and the fourth column: TForm2,
            // ViewerWindow, (the window), ViewerWindow.
            table << QStringLiteral("| `%1` | %2 | (the window) | %2 |")
                         .arg(formName, windowClass.value(formName));
            for (const Entry &e : entries) {
                // Drops the table function's parameter, which is everything up to the first dot:
                // "f.album.photo" becomes "album.photo" and "f.upOption" becomes "upOption".
                const QString member = QString::fromLatin1(e.memberText).section(u'.', 1);
                // The document names the program's own classes without their namespace:
                // "kraeved::PictureBox" is written as PictureBox, while "QLabel" stays as it is.
                const QString cls =
                    QString::fromLatin1(e.className).remove(QStringLiteral("kraeved::"));
                // The four values go in through one call of arg, which replaces the place markers
                // in a single pass, so a value can never be taken for a marker. For the album
                // photo the columns read Image1, MainWindow, album.photo, PictureBox.
                table << QStringLiteral("| `%1` | %2 | `%3` | %4 |")
                             .arg(QString::fromLatin1(e.name), windowClass.value(formName), member,
                                  cls);
            }
        }
        // The two markers are comments in the document's markup, so a reader of the rendered page
        // does not see them. What lies between them belongs to this test; the text around them is
        // free.
        const QString begin = QStringLiteral("<!-- object names: begin -->");
        const QString end = QStringLiteral("<!-- object names: end -->");
        // Built from the directory of the test's source and not from the working directory, so the
        // document is found wherever the test is started.
        QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../docs/OVERVIEW.md"));
        // Text mode turns Windows line ends into plain ones, so that splitting at the newline
        // below gives the same lines on all platforms.
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(file.readAll());
        const qsizetype from = text.indexOf(begin);
        const qsizetype to = text.indexOf(end);
        // One condition covers a missing begin marker, a missing end marker and markers in the
        // wrong order: indexOf gives -1 for a missing one, and -1 can never be greater than a
        // valid start.
        QVERIFY2(from >= 0 && to > from, "docs/OVERVIEW.md has no object-name table");
        // Takes the text strictly between the markers. With the 28-character begin marker at 100
        // and the end marker at 500, it is 372 characters from 128. Trimming removes the line
        // breaks next to the markers, so the first and last entries are table rows; a blank line
        // inside the table would still count as a difference.
        const QStringList documented =
            text.mid(from + begin.size(), to - from - begin.size()).trimmed().split(u'\n');
        // Written before the comparison below, because a failed QVERIFY2 leaves the function. The
        // file then holds the whole expected table, ready to be put between the markers.
        if (documented != table) {
            QFile expected(QStringLiteral(KRAEVED_BINARY_DIR "/object-names.md"));
            QVERIFY(expected.open(QIODevice::WriteOnly | QIODevice::Text));
            // The closing newline does no harm when the file's text is pasted in, since the
            // documented part is trimmed before it is split.
            expected.write(table.join(u'\n').toUtf8() + '\n');
        }
        QVERIFY2(documented == table,
                 "the object-name table of docs/OVERVIEW.md is not the forms' own: the table "
                 "they give is in build/object-names.md");
    }

    // One row per form, named after it, so that a failure tells which window is meant.
    void formsAreNamedTopLevelWindows_data()
    {
        QTest::addColumn<QString>("formName");
        for (const char *name : {"TForm1", "TForm2", "TForm3", "TForm4", "TForm5"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // The tables of members cannot cover the forms' own names, because findChild looks only at
    // descendants and never returns the object it starts from. This case checks the five names on
    // the windows themselves.
    void formsAreNamedTopLevelWindows()
    {
        QFETCH(QString, formName);
        QWidget *w = form(formName);
        QCOMPARE(w->objectName(), formName);
        QVERIFY(w->isWindow());
        QVERIFY(w->parentWidget() == nullptr);
    }

    // Each member exists, carries its own name, is of the agreed class, and is the one object
    // of that name that findChild returns from its form.
    void controlsAreNamedMembers_data()
    {
        QTest::addColumn<QString>("formName");
        QTest::addColumn<QString>("name");
        // Carries the pointer itself through the data table, so the case can compare the object
        // found by name with the member. It stays valid because the forms live until
        // cleanupTestCase.
        QTest::addColumn<QObject *>("member");
        QTest::addColumn<QString>("className");
        // Turns the tables into test rows named "TForm1/PageControl1" and so on. A new entry in a
        // table is therefore tested without a change here.
        for (const auto &[formName, entries] : allEntries()) {
            for (const Entry &e : entries) {
                QTest::addRow("%s/%s", qPrintable(formName), e.name)
                    << formName << QString::fromLatin1(e.name) << e.member
                    << QString::fromLatin1(e.className);
            }
        }
    }

    // The checks go from the pointer to the name, then the class, then the lookup, and each failed
    // one ends the case. The null check has to come first, as the following ones use the pointer.
    void controlsAreNamedMembers()
    {
        QFETCH(QString, formName);
        QFETCH(QString, name);
        QFETCH(QObject *, member);
        QFETCH(QString, className);
        QVERIFY2(member, "member pointer not set");
        QCOMPARE(member->objectName(), name);
        // Passes for the named class and for classes derived from it, so a control may be replaced
        // by a subclass without a change to the table. On failure the message shows the class the
        // object really has.
        QVERIFY2(member->inherits(className.toLatin1().constData()),
                 member->metaObject()->className());
        // Searches at any depth, so the member must be in its form's object tree. That holds for
        // timers, menus, actions, the button group and the pie series as well as for widgets: an
        // object made without a parent is not found here.
        const QList<QObject *> found = form(formName)->findChildren<QObject *>(name);
        // Exactly one, because findChild would return just one of two objects with the same name.
        // The next line makes sure that the one found is the member and not a stranger with its
        // name.
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first(), member);
    }

    // No object of a form carries a design-style name that is not one of its members: a
    // control named twice or misspelt would be found by findChild instead of the member.
    void noStrayDesignNames_data()
    {
        QTest::addColumn<QString>("formName");
        for (const char *name : {"TForm1", "TForm2", "TForm3", "TForm4", "TForm5"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void noStrayDesignNames()
    {
        // The set takes the names of this form alone. A name that belongs to another form is a
        // stray here, even if it is a proper one there.
        QFETCH(QString, formName);
        QSet<QString> known;
        for (const auto &[name, entries] : allEntries()) {
            if (name == formName) {
                for (const Entry &e : entries)
                    known.insert(QString::fromLatin1(e.name));
            }
        }
        // Matches a whole name made of one of the listed words and a number: Label12, ComboBoxEx1
        // and N7 match, Copy and StatisticTheme do not. Names that Qt gives to the inner parts of
        // its widgets are thus left alone. A new family of numbered names has to be added to the
        // list to be watched. The expression is static, so it is compiled once for the five rows.
        static const QRegularExpression designName(QStringLiteral(
            "^(Label|Memo|Image|Panel|GroupBox|CheckBox|ComboBox|ComboBoxEx|BitBtn|Button|"
            "SpeedButton|RadioButton|RichEdit|StatusBar|ProgressBar|Timer|PopupMenu|TabSheet|"
            "Edit|UpDown|Chart|Series|ListBox|N)[0-9]+$"));
        // QObject and not QWidget, so that numbered timers, menus and actions are looked at too.
        const QList<QObject *> all = form(formName)->findChildren<QObject *>();
        for (const QObject *o : all) {
            // Only unknown names fail here. A known name used twice passes this check and is
            // caught by the count in controlsAreNamedMembers.
            if (designName.match(o->objectName()).hasMatch())
                QVERIFY2(known.contains(o->objectName()), qPrintable(o->objectName()));
        }
    }

    // Design places, relative to each control's parent, for the 792x545 client area, of the
    // controls the window-size rules do not place (the others: the test after the next).
    void designGeometry_data()
    {
        QTest::addColumn<QString>("formName");
        QTest::addColumn<QString>("name");
        // Compared by name before the rectangle is, because a widget's geometry is relative to its
        // parent and the same numbers in another parent would mean another place.
        QTest::addColumn<QString>("parentName");
        QTest::addColumn<QRect>("rect");

        // Names the row "form/control" and converts the literals to the column types. Values go
        // into a row in the order of the columns above, and Qt Test checks their types when the
        // test runs.
        auto row = [](const char *form, const char *name, const char *parent, QRect r) {
            QTest::addRow("%s/%s", form, name)
                << QString::fromLatin1(form) << QString::fromLatin1(name)
                << QString::fromLatin1(parent) << r;
        };
        // contents page: the design thumbnail cell and the strip's slots
        row("TForm1", "Memo4", "GroupBox4", {10, 24, 99, 66});
        // Image3 to Image16 are two rows of seven cells, 99x66 each. The step across is 104, which
        // leaves gaps of 5, and the second row begins at 96, 6 below the end of the first. So i =
        // 0 gives (10, 24), i = 6 gives (634, 24), i = 7 gives (10, 96) and i = 13 gives (634,
        // 96).
        for (int i = 0; i < 14; ++i) {
            const QByteArray name = "Image" + QByteArray::number(i + 3);
            QTest::addRow("TForm1/%s", name.constData())
                << QStringLiteral("TForm1") << QString::fromLatin1(name)
                << QStringLiteral("GroupBox4")
                << QRect(10 + (i % 7) * 104, i < 7 ? 24 : 96, 99, 66);
        }
        // album page
        row("TForm1", "Edit1", "Panel7", {141, 58, 22, 21});
        // The arrows touch the interval field: the field begins at 141 and is 22 wide, which gives
        // 163, and both have the same top and height.
        row("TForm1", "UpDown1", "Panel7", {163, 58, 16, 21});
        // about page
        row("TForm1", "Image17", "Panel3", {3, 2, 402, 300});
        // settings page
        row("TForm1", "Chart1", "Panel8", {392, 180, 389, 169});
        // splash
        row("TForm3", "GroupBox1", "TForm3", {4, 2, 333, 105});
        // The size here, 69x90, is that of the picture itself, which picturesStretchAsDesigned
        // checks. The stretching picture box therefore shows it unscaled.
        row("TForm3", "Image1", "GroupBox1", {4, 9, 69, 90});
        row("TForm3", "Label4", "GroupBox1", {88, 80, 233, 13});
        // Ends at 74 + 257 = 331, just inside the frame's width of 333.
        row("TForm3", "ProgressBar1", "GroupBox1", {74, 94, 257, 9});
    }

    void designGeometry()
    {
        QFETCH(QString, formName);
        QFETCH(QString, name);
        QFETCH(QString, parentName);
        QFETCH(QRect, rect);
        // Gives null both for a missing name and for an object that is not a widget, such as an
        // action, and the next line catches both.
        auto *w = qobject_cast<QWidget *>(control(formName, name));
        QVERIFY(w);
        QCOMPARE(w->parentWidget()->objectName(), parentName);
        // Reads the shared form, so it holds only as long as earlier cases have left that form at
        // its design size.
        QCOMPARE(w->geometry(), rect);
    }

    // The parents of the controls the window-size rules place.
    void arrangedControlsParents_data()
    {
        // Only parents are listed here; the places of the same controls are compared in
        // arrangementAtDesignSizeIsTheFormsPlacement. The two belong together, since a place is
        // relative to the parent, and a control moved to another parent would land elsewhere with
        // unchanged numbers.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parentName");
        QTest::newRow("PageControl1") << QStringLiteral("PageControl1") << QStringLiteral("TForm1");
        QTest::newRow("Panel2") << QStringLiteral("Panel2") << QStringLiteral("TabSheet1");
        QTest::newRow("Image2") << QStringLiteral("Image2") << QStringLiteral("Panel2");
        QTest::newRow("GroupBox5") << QStringLiteral("GroupBox5") << QStringLiteral("TabSheet1");
        QTest::newRow("ComboBox1") << QStringLiteral("ComboBox1") << QStringLiteral("GroupBox5");
        QTest::newRow("GroupBox3") << QStringLiteral("GroupBox3") << QStringLiteral("TabSheet1");
        QTest::newRow("ListBox1") << QStringLiteral("ListBox1") << QStringLiteral("GroupBox3");
        QTest::newRow("GroupBox4") << QStringLiteral("GroupBox4") << QStringLiteral("TabSheet1");
        QTest::newRow("BitBtn5") << QStringLiteral("BitBtn5") << QStringLiteral("GroupBox4");
        QTest::newRow("SpeedButton4")
            << QStringLiteral("SpeedButton4") << QStringLiteral("GroupBox4");
        QTest::newRow("BitBtn6") << QStringLiteral("BitBtn6") << QStringLiteral("GroupBox4");
        QTest::newRow("Panel1") << QStringLiteral("Panel1") << QStringLiteral("TabSheet2");
        QTest::newRow("RichEdit4") << QStringLiteral("RichEdit4") << QStringLiteral("TabSheet2");
        QTest::newRow("Panel7") << QStringLiteral("Panel7") << QStringLiteral("TabSheet2");
        QTest::newRow("GroupBox2") << QStringLiteral("GroupBox2") << QStringLiteral("TabSheet2");
        QTest::newRow("SpeedButton1")
            << QStringLiteral("SpeedButton1") << QStringLiteral("TabSheet2");
        QTest::newRow("SpeedButton2")
            << QStringLiteral("SpeedButton2") << QStringLiteral("TabSheet2");
        QTest::newRow("SpeedButton3")
            << QStringLiteral("SpeedButton3") << QStringLiteral("TabSheet2");
        QTest::newRow("GroupBox11") << QStringLiteral("GroupBox11") << QStringLiteral("TabSheet2");
        QTest::newRow("GroupBox1") << QStringLiteral("GroupBox1") << QStringLiteral("TabSheet2");
        QTest::newRow("BitBtn12") << QStringLiteral("BitBtn12") << QStringLiteral("TabSheet2");
        QTest::newRow("BitBtn7") << QStringLiteral("BitBtn7") << QStringLiteral("TabSheet2");
        QTest::newRow("GroupBox6") << QStringLiteral("GroupBox6") << QStringLiteral("TabSheet3");
        QTest::newRow("ComboBoxEx1")
            << QStringLiteral("ComboBoxEx1") << QStringLiteral("GroupBox6");
        QTest::newRow("BitBtn8") << QStringLiteral("BitBtn8") << QStringLiteral("TabSheet3");
        QTest::newRow("GroupBox7") << QStringLiteral("GroupBox7") << QStringLiteral("TabSheet3");
        QTest::newRow("ComboBoxEx2")
            << QStringLiteral("ComboBoxEx2") << QStringLiteral("GroupBox7");
        QTest::newRow("RichEdit1") << QStringLiteral("RichEdit1") << QStringLiteral("TabSheet3");
        QTest::newRow("Panel5") << QStringLiteral("Panel5") << QStringLiteral("TabSheet4");
        // The panel about the second disc lies on the screen panel and not directly on the page,
        // so its place is counted from the screen panel's corner.
        QTest::newRow("Panel6") << QStringLiteral("Panel6") << QStringLiteral("Panel5");
        QTest::newRow("ProgressBar2")
            << QStringLiteral("ProgressBar2") << QStringLiteral("TabSheet4");
        QTest::newRow("ComboBox7") << QStringLiteral("ComboBox7") << QStringLiteral("TabSheet4");
        QTest::newRow("BitBtn13") << QStringLiteral("BitBtn13") << QStringLiteral("TabSheet4");
        QTest::newRow("BitBtn14") << QStringLiteral("BitBtn14") << QStringLiteral("TabSheet4");
        QTest::newRow("BitBtn15") << QStringLiteral("BitBtn15") << QStringLiteral("TabSheet4");
        QTest::newRow("BitBtn16") << QStringLiteral("BitBtn16") << QStringLiteral("TabSheet4");
        QTest::newRow("GroupBox8") << QStringLiteral("GroupBox8") << QStringLiteral("TabSheet5");
        QTest::newRow("ComboBox4") << QStringLiteral("ComboBox4") << QStringLiteral("GroupBox8");
        QTest::newRow("RichEdit2") << QStringLiteral("RichEdit2") << QStringLiteral("TabSheet5");
        QTest::newRow("Panel3") << QStringLiteral("Panel3") << QStringLiteral("TabSheet5");
        QTest::newRow("RichEdit3") << QStringLiteral("RichEdit3") << QStringLiteral("TabSheet5");
        QTest::newRow("Panel8") << QStringLiteral("Panel8") << QStringLiteral("TabSheet6");
    }

    void arrangedControlsParents()
    {
        QFETCH(QString, name);
        QFETCH(QString, parentName);
        // All rows are about the main window, so the lookup goes to it directly. Asking for a
        // QWidget also makes the search skip objects of the same name that are not widgets.
        const auto *w = f1->findChild<QWidget *>(name);
        QVERIFY(w);
        QCOMPARE(w->parentWidget()->objectName(), parentName);
    }

    // The window-size rules at the design client area and the form as built are two
    // independent sources of the design places: every control the rules place gets, on a
    // screen that lets the rules run, exactly the place the form gave it.
    static Arrangement designArrangement(const MainWindow &f)
    {
        // Takes an argument and returns a value, so Qt Test does not run this function as a case,
        // although it stands among the private slots: it runs only those without arguments that
        // return nothing.
        ArrangementInputs in;
        in.screen = QSize(1280, 1024);
        in.client = QSize(MainWindow::DesignClientWidth, MainWindow::DesignClientHeight);
        // The width of this panel and the size of the settings panel are inputs of the rules and
        // not results alone. They are read from the form passed in, so the rules and the
        // comparison speak of the same window.
        in.panel6Width = f.cinema.secondDiscPanel->width();
        in.panel8Size = f.settings.settingsPanel->size();
        return arrangeMainWindow(in);
    }

    void arrangementAtDesignSizeIsTheFormsPlacement_data()
    {
        QTest::addColumn<Arranged>("control");
        const Arrangement a = designArrangement(*f1);
        // If the rules declined to run, there would be nothing to compare and the case would pass
        // without having tested anything. This check turns that into a failure.
        QVERIFY(!a.keepDesign);
        const ArrangedControls arranged = arrangedControls(*f1);
        // The arrangement may hold several placements for one control, so the controls already met
        // are kept here and each gets one row, in the order of its first placement.
        QList<Arranged> seen;
        for (const Placement &p : a.placements)
            if (!seen.contains(p.control)) {
                seen.append(p.control);
                // The row carries the key and not the widget, because the case below looks the
                // control up again in a form of its own. The object name only serves to make the
                // row readable.
                QTest::addRow("%s", qPrintable(arranged.value(p.control)->objectName()))
                    << p.control;
            }
    }

    void arrangementAtDesignSizeIsTheFormsPlacement()
    {
        QFETCH(Arranged, control);
        // A fresh form: the other cases may have moved controls of the shared one.
        const MainWindow fresh;
        // Looked up in the fresh form, so its geometry is the one the constructor gave it.
        const QWidget *w = arrangedControls(fresh).value(control);
        QVERIFY(w);
        // The section picture's rule keeps the aspect 1.07, which the design's 269x250 does not
        // have: at the design size the rule gives 267x250, centred in its frame.
        const QMap<Arranged, QRect> ruleDiffers{{Arranged::SectionPicture, {3, 2, 267, 250}}};
        // Starts from the place as built and lays the placements over it in their order. A side
        // that no placement sets keeps the form's own value, so the comparison at the end is about
        // the sides the rules do set.
        QRect arranged = w->geometry();
        for (const Placement &p : designArrangement(fresh).placements) {
            if (p.control != control)
                continue;
            // The four values are optional, and an empty one means that the placement says nothing
            // about that side. moveLeft and moveTop shift the rectangle and keep its size, where
            // setLeft and setTop would stretch it; that is why the order of the four steps does
            // not matter.
            if (p.left)
                arranged.moveLeft(*p.left);
            if (p.top)
                arranged.moveTop(*p.top);
            if (p.width)
                arranged.setWidth(*p.width);
            if (p.height)
                arranged.setHeight(*p.height);
        }
        // The expected place is the one as built, except for the section picture, whose own
        // rectangle is given above: 250 high times 1.07 is 267.5, hence the width of 267 instead
        // of 269.
        QCOMPARE(arranged, ruleDiffers.value(control, w->geometry()));
    }

    // Controls whose place is given but whose size follows their text.
    void designPlaces_data()
    {
        QTest::addColumn<QString>("formName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("pos");
        // Takes a point instead of a rectangle. The size is left out because it changes with the
        // font of the machine the test runs on.
        auto row = [](const char *form, const char *name, QPoint p) {
            QTest::addRow("%s/%s", form, name)
                << QString::fromLatin1(form) << QString::fromLatin1(name) << p;
        };
        row("TForm1", "Label12", {254, 20});
        row("TForm1", "Label1", {189, 41});
        row("TForm1", "Label2", {89, 105});
        row("TForm1", "Label5", {489, 105});
        // The four labels from here on share two columns, at 21 and 708, and two heights, 473 for
        // the ends of the film and 8 for the codec and the frame rate.
        row("TForm1", "Label22", {21, 473});
        row("TForm1", "Label23", {708, 473});
        row("TForm1", "Label24", {21, 8});
        row("TForm1", "Label25", {708, 8});
        row("TForm3", "Label1", {107, 10});
        row("TForm3", "Label2", {83, 35});
        row("TForm3", "Label3", {247, 8});
    }

    void designPlaces()
    {
        QFETCH(QString, formName);
        QFETCH(QString, name);
        QFETCH(QPoint, pos);
        auto *w = qobject_cast<QWidget *>(control(formName, name));
        QVERIFY(w);
        // The position is relative to the parent, which this case does not check;
        // controlsAreNamedMembers only makes sure that the control belongs to the form.
        QCOMPARE(w->pos(), pos);
    }

    // Every control the window arrangement places is handed to it by the main window: a key
    // without its control would silently leave a control at its design place.
    void arrangementNamesControls_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("client");
        // The client areas are smaller than their screens, here by 8 across and 61 down. The
        // second row has a client height of 500, below the design height of 545, so that a window
        // too low for the design is covered too.
        QTest::newRow("1024x768") << QSize(1024, 768) << QSize(1016, 707);
        QTest::newRow("1280x1024 small window") << QSize(1280, 1024) << QSize(792, 500);
        QTest::newRow("1280x1024") << QSize(1280, 1024) << QSize(1272, 963);
        QTest::newRow("1920x1080") << QSize(1920, 1080) << QSize(1912, 1000);
    }

    void arrangementNamesControls()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, client);
        // The panel sizes are not filled in: this case compares which controls are placed, not
        // where, so it needs only the screen and the client area.
        ArrangementInputs in;
        in.screen = screen;
        in.client = client;
        const Arrangement a = arrangeMainWindow(in);
        // An empty list would mean that the rules had not run for this size.
        QVERIFY(!a.placements.isEmpty());
        // The window hands the arrangement exactly the controls it places, each a control of
        // its own on the main window.
        const ArrangedControls arranged = arrangedControls(*f1);
        // Two keys pointing to the same widget would merge in this set and make it smaller than
        // ArrangedCount, so the count below proves that the controls are distinct.
        QSet<QWidget *> handed;
        for (QWidget *w : arranged) {
            QVERIFY(w);
            // A control of another window, or one without a parent, would be placed relative to
            // the wrong thing.
            QVERIFY(f1->isAncestorOf(w));
            handed.insert(w);
        }
        QCOMPARE(handed.size(), ArrangedCount);
        // Collects keys, not placements, since a control may be placed in more than one step. If
        // its size reaches ArrangedCount, the rules have left out no key.
        QSet<Arranged> placed;
        for (const Placement &p : a.placements) {
            // The lookup gives null for a key the main window did not hand over. The message is
            // the key's number, as the enumeration has no printable name here.
            QVERIFY2(arranged.value(p.control), qPrintable(QString::number(int(p.control))));
            placed.insert(p.control);
        }
        QCOMPARE(placed.size(), ArrangedCount);
    }

    void windowSizes()
    {
        // The design size is also the smallest size, so the user can enlarge the window but not
        // shrink it below the places the controls were designed for.
        QCOMPARE(f1->minimumSize(), QSize(792, 545));
        QCOMPARE(f1->size(), QSize(792, 545));
        // Leaves an even margin around the splash frame, which is 333x105 at (4, 2): 4 + 333 + 4 =
        // 341 and 2 + 105 + 2 = 109.
        QCOMPARE(f3->size(), QSize(341, 109));
        QCOMPARE(f4->size(), QSize(425, 153));
        // Equal smallest and largest sizes fix the size of the dialog. The same is asked of the
        // album's search dialog, whose measures are not spelt out here.
        QCOMPARE(f4->minimumSize(), f4->maximumSize());
        QCOMPARE(f5->minimumSize(), f5->maximumSize());
    }

    void windowTitlesAndFlags()
    {
        // Only the beginning of the title is fixed. The check below asks that something follows
        // it, without saying what, so that part may change without breaking the test.
        QVERIFY(f1->windowTitle().startsWith(QString::fromUtf8("Энциклопедия Верхнелуговска.")));
        QVERIFY(f1->windowTitle().size() >
                QString::fromUtf8("Энциклопедия Верхнелуговска.").size());
        QCOMPARE(f4->windowTitle(), QString::fromUtf8("Поиск текста в библиотеке"));
        QCOMPARE(f5->windowTitle(),
                 QString::fromUtf8("Поиск текста в описаниях к старым фотографиям"));

        const Qt::WindowFlags splash = f3->windowFlags();
        QVERIFY(splash & Qt::FramelessWindowHint);
        QVERIFY(splash & Qt::WindowStaysOnTopHint);
        QCOMPARE(f3->cursor().shape(), Qt::WaitCursor);
        QCOMPARE(f3->palette().color(QPalette::Window), QColor(Qt::white));

        // The casts give the three pointers one common type, without which the braced list could
        // not be looped over.
        for (QWidget *w :
             {static_cast<QWidget *>(f2), static_cast<QWidget *>(f4), static_cast<QWidget *>(f5)}) {
            const Qt::WindowFlags flags = w->windowFlags();
            QVERIFY(flags & Qt::WindowCloseButtonHint);
            // These windows can be closed but neither minimised nor maximised. The flags are
            // tested one by one, because a whole-value comparison would also depend on the window
            // type bits.
            QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
            QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        }
    }

    void tabCaptions()
    {
        const char *captions[] = {
            "Оглавление фотоальбома", "Фотоальбом:", "Библиотека", "Кинозал", "О программе",
            "Настройка и статистика"};
        // Checked before the loop, because widget(i) gives null beyond the last page and the loop
        // uses the result without a check.
        QCOMPARE(f1->shared.pages->count(), 6);
        for (int i = 0; i < 6; ++i) {
            // Page numbers in the names start at 1 and indexes at 0, so index 0 is TabSheet1. Code
            // that switches pages by index relies on this order.
            QCOMPARE(f1->shared.pages->widget(i)->objectName(),
                     QStringLiteral("TabSheet%1").arg(i + 1));
            QCOMPARE(f1->shared.pages->tabText(i), QString::fromUtf8(captions[i]));
        }
        // Holds while no earlier case has turned a page; the later case that does so returns to
        // page 0.
        QCOMPARE(f1->shared.pages->currentIndex(), 0);
    }

    // Captions, hints, enabled and checked states at design.
    void initialStates_data()
    {
        QTest::addColumn<QString>("formName");
        QTest::addColumn<QString>("name");
        // Held as bytes because QObject::property takes a plain C string.
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("expected");
        // The last argument converts by itself from bool, int or a ready QVariant, so a row can
        // state any kind of property. The row name joins the three parts, as in
        // "TForm1/Label12.text", which keeps several rows for one control apart.
        auto row = [](const char *form, const char *name, const char *property, QVariant v) {
            QTest::addRow("%s/%s.%s", form, name, property)
                << QString::fromLatin1(form) << QString::fromLatin1(name) << QByteArray(property)
                << v;
        };
        // Decodes the UTF-8 literal, so that Russian captions are compared as text. The captions
        // are compared whole, including the spaces at both ends of the group box titles.
        auto u = [](const char *s) { return QVariant(QString::fromUtf8(s)); };

        // contents page
        row("TForm1", "GroupBox3", "title",
            u(" Выберите раздел: ( двойной щелчок - переход к первой фотографии выбранного "
              "раздела ) "));
        row("TForm1", "GroupBox4", "title",
            u(" Фотографии в разделе отсортированы по годам. Для начала просмотра выберите "
              "любую из них: "));
        row("TForm1", "Label12", "text", u(">>"));
        row("TForm1", "Label1", "text", u("Предпросмотр выключен."));
        row("TForm1", "Label2", "text", u("Вы можете связаться с автором по адресу:"));
        row("TForm1", "BitBtn5", "toolTip", u("Вверх"));
        row("TForm1", "BitBtn6", "toolTip", u("Вниз"));
        row("TForm1", "SpeedButton4", "checkable", true);
        row("TForm1", "SpeedButton4", "checked", false);
        // The same 99x66 as the store's own rectangle and the thumbnail cells in
        // designGeometry_data.
        row("TForm1", "Memo4", "plainText", u("Строго 99x66"));
        row("TForm1", "ComboBox9", "currentText", u("Загрузка файла текущих настроек"));
        // No items, and yet a current text in the row above. That is possible only for an editable
        // box, where the text stands in the edit line and belongs to no item.
        row("TForm1", "ComboBox9", "count", 0);
        row("TForm1", "Indeks", "text", u("Индексировать"));
        row("TForm1", "Indeks", "enabled", false);
        row("TForm1", "StatisticTheme", "text", u("Статистика темы"));
        row("TForm1", "StatisticAll", "text", u("Статистика общая"));
        row("TForm1", "StatisticWide", "text", u("Статистика расширенная"));
        // album page
        row("TForm1", "BitBtn3", "toolTip", u("Первое фото"));
        row("TForm1", "BitBtn4", "toolTip", u("Последнее фото"));
        row("TForm1", "BitBtn1", "toolTip", u(""));
        row("TForm1", "BitBtn2", "toolTip", u(""));
        row("TForm1", "BitBtn2", "text", u(""));
        row("TForm1", "Button1", "toolTip", u("Предыдущий раздел"));
        row("TForm1", "Button2", "toolTip", u("Следующий раздел"));
        row("TForm1", "Label3", "text", u("1"));
        row("TForm1", "ProgressBar1", "textVisible", false);
        row("TForm1", "CheckBox9", "text", u("Слайд-шоу; интервал:"));
        row("TForm1", "CheckBox9", "checked", false);
        // Has to agree with the value 10 of UpDown1 below. How the two stay in step afterwards is
        // tested in upDownDrivesIntervalField.
        row("TForm1", "Edit1", "text", u("10"));
        row("TForm1", "Edit1", "readOnly", true);
        row("TForm1", "Edit1", "toolTip", u("Секунды"));
        row("TForm1", "UpDown1", "minimum", 2);
        row("TForm1", "UpDown1", "maximum", 99);
        row("TForm1", "UpDown1", "value", 10);
        row("TForm1", "UpDown1", "wrapping", false);
        row("TForm1", "SpeedButton1", "text", u("Старая фотография"));
        row("TForm1", "SpeedButton2", "text", u("Новое фото этого места"));
        row("TForm1", "SpeedButton3", "text", u("План - схема"));
        // One of the three variant buttons is pressed from the start. They form an exclusive
        // group, so exactly one stays pressed later on.
        row("TForm1", "SpeedButton1", "checked", true);
        row("TForm1", "SpeedButton2", "checked", false);
        row("TForm1", "SpeedButton3", "checked", false);
        row("TForm1", "GroupBox11", "title", u(" Старый граммофон "));
        row("TForm1", "ComboBox6", "toolTip", u("Название песни"));
        row("TForm1", "BitBtn9", "toolTip", u("Играть"));
        // Only the play button can be used at first; pause and stop are off until there is
        // something to pause or stop.
        row("TForm1", "BitBtn9", "enabled", true);
        row("TForm1", "BitBtn10", "toolTip", u("Пауза"));
        row("TForm1", "BitBtn10", "enabled", false);
        row("TForm1", "BitBtn11", "toolTip", u("Стоп"));
        row("TForm1", "BitBtn11", "enabled", false);
        row("TForm1", "GroupBox1", "title", u(" Фотография датируется: "));
        row("TForm1", "RichEdit4", "readOnly", true);
        row("TForm1", "RichEdit6", "readOnly", true);
        row("TForm1", "RichEdit5", "readOnly", true);
        // The hint names F3 and F4, which are the shortcuts of FindAt and FindNext below. If a
        // shortcut changes, this text and the same one on the library's BitBtn8 have to change
        // with it.
        row("TForm1", "BitBtn12", "toolTip", u("Поиск - F3 / Найти далее - F4"));
        row("TForm1", "BitBtn7", "text", u("Сохранить описание"));
        row("TForm1", "BitBtn7", "enabled", false);
        row("TForm1", "SaveTextAs", "text", u("Сохранить весь текст в файл..."));
        row("TForm1", "Copy", "text", u("Копировать выделенное"));
        row("TForm1", "CopyAll", "text", u("Копировать весь текст"));
        row("TForm1", "FindAt", "text", u("Найти..."));
        // The property returns a QKeySequence, so the expected value is wrapped as one. The bare
        // key code would arrive as a number and not as the same type.
        row("TForm1", "FindAt", "shortcut", QVariant::fromValue(QKeySequence(Qt::Key_F3)));
        row("TForm1", "FindNext", "text", u("Найти далее"));
        row("TForm1", "FindNext", "shortcut", QVariant::fromValue(QKeySequence(Qt::Key_F4)));
        row("TForm1", "PrintText", "text", u("Печать..."));
        row("TForm1", "Attributes", "text", u("Атрибуты..."));
        row("TForm1", "Attributes", "shortcut", QVariant::fromValue(QKeySequence(Qt::Key_F9)));
        row("TForm1", "Attributes", "enabled", false);
        row("TForm1", "Editor", "text", u("Редактировать в WordPad"));
        row("TForm1", "Editor", "enabled", false);
        row("TForm1", "SearchEverywhere", "text", u("Искать во всей энциклопедии..."));
        row("TForm1", "SearchEverywhere", "shortcut",
            QVariant::fromValue(QKeySequence(Qt::CTRL | Qt::Key_F)));
        row("TForm1", "SaveTextAs", "enabled", true);
        row("TForm1", "SaveFotoAs", "text", u("Сохранить фото..."));
        row("TForm1", "CopyToClipboard", "text", u("Копировать в Буфер Обмена"));
        row("TForm1", "CompareThenNow", "text", u("Сравнить: тогда и сейчас"));
        row("TForm1", "EditPhotoshop", "text", u("Редактировать в Photoshop"));
        row("TForm1", "PrintFoto", "text", u("Печать фотографии..."));
        // library page
        row("TForm1", "BitBtn8", "toolTip", u("Поиск - F3 / Найти далее - F4"));
        row("TForm1", "ComboBoxEx1", "maxVisibleItems", 8);
        row("TForm1", "ComboBoxEx1", "editable", false);
        row("TForm1", "RichEdit1", "readOnly", true);
        row("TForm1", "LibStat", "text", u("Статистика"));
        row("TForm1", "N7", "text", u("Статистика расширенная"));
        // cinema page
        row("TForm1", "Label13", "text", u("Видеофрагменты находятся на другом диске!"));
        row("TForm1", "Label29", "text",
            u("Пожалуйста, вставьте CD#2 \"Video\" и нажмите кнопку [Проверить]."));
        row("TForm1", "Button3", "text", u("Проверить"));
        row("TForm1", "ProgressBar2", "toolTip", u("Полоса поиска"));
        // The seek bar, the labels and the player buttons are off at the start, while the film
        // list further down stays on, so a film can be chosen before there is anything to play.
        row("TForm1", "ProgressBar2", "enabled", false);
        row("TForm1", "ProgressBar2", "minimum", 0);
        row("TForm1", "ProgressBar2", "maximum", 100);
        row("TForm1", "Label22", "text", u("Начало"));
        row("TForm1", "Label22", "enabled", false);
        row("TForm1", "Label23", "text", u("Конец"));
        row("TForm1", "Label23", "enabled", false);
        row("TForm1", "Label24", "text", u("DivX ®"));
        row("TForm1", "Label24", "enabled", false);
        row("TForm1", "Label25", "text", u("25 fps"));
        row("TForm1", "Label25", "enabled", false);
        row("TForm1", "BitBtn13", "toolTip", u("Воспроизведение"));
        row("TForm1", "BitBtn13", "enabled", false);
        row("TForm1", "BitBtn14", "toolTip", u("Пауза"));
        row("TForm1", "BitBtn14", "enabled", false);
        row("TForm1", "BitBtn15", "toolTip", u("Стоп"));
        row("TForm1", "BitBtn15", "enabled", false);
        row("TForm1", "BitBtn16", "text", u("Win"));
        row("TForm1", "BitBtn16", "toolTip",
            u("Использовать для просмотра стандартный видеоплеер"));
        row("TForm1", "BitBtn16", "enabled", false);
        row("TForm1", "ComboBox7", "enabled", true);
        // about page
        row("TForm1", "RichEdit2", "readOnly", true);
        row("TForm1", "RichEdit3", "readOnly", true);
        // settings page
        row("TForm1", "GroupBox9", "title", u(" Настройка параметров программы: "));
        row("TForm1", "GroupBox10", "title", u(" Визуальные эффекты для привлечения внимания: "));
        row("TForm1", "GroupBox13", "title", u(" Звук: "));
        row("TForm1", "GroupBox12", "title", u(" Статистика информационной базы: "));
        row("TForm1", "GroupBox14", "title", u(" Статистика программы-обработчика: "));
        row("TForm1", "CheckBox4", "text", u("При запуске разворачивать на полный экран"));
        row("TForm1", "CheckBox2", "text", u("Включить предпросмотр фотографий"));
        row("TForm1", "CheckBox2", "toolTip",
            u("Выключение этой опции ускорит загрузку программы"));
        row("TForm1", "CheckBox7", "text", u("Всплывающие подсказки в предпросмотре"));
        row("TForm1", "CheckBox7", "toolTip",
            u("Выключение этой опции ускорит загрузку программы"));
        row("TForm1", "CheckBox1", "text", u("Мигание кнопки   [ Новое фото этого места ]"));
        row("TForm1", "CheckBox5", "text", u("Мигание кнопки   [ План - схема ]"));
        row("TForm1", "CheckBox8", "text", u("Мигание описания и даты фотографии:"));
        row("TForm1", "CheckBox6", "text", u("Звуковая поддержка событий"));
        row("TForm1", "CheckBox3", "text", u("Непрерывное воспроизведение музыки:"));
        // None of the eight options is on in the form itself, so an option found on in the running
        // program was set after construction.
        for (const char *box : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5",
                                "CheckBox6", "CheckBox7", "CheckBox8"})
            row("TForm1", box, "checked", false);
        row("TForm1", "ComboBox8", "count", 2);
        // Two entries and none chosen: -1 is Qt's index for no selection. The same holds for
        // ComboBox5 below, so code reading either list must be ready for -1.
        row("TForm1", "ComboBox8", "currentIndex", -1);
        row("TForm1", "ComboBox5", "count", 2);
        row("TForm1", "ComboBox5", "currentIndex", -1);
        row("TForm1", "Memo13", "text", u("11.01.2006"));
        row("TForm1", "Label14", "text", u("- дата обновления"));
        row("TForm1", "Label15", "text", u("- всего фотографий в Фотоальбоме, из них:"));
        row("TForm1", "Label16", "text", u("- старых фотографий"));
        row("TForm1", "Label17", "text", u("- новых"));
        row("TForm1", "Label18", "text", u("- план-схем"));
        row("TForm1", "Label19", "text", u("- текстовых документов в Библиотеке"));
        row("TForm1", "Label20", "text", u("- видеофрагментов в Кинозале"));
        row("TForm1", "Label21", "text", u("- дата обновления"));
        row("TForm1", "Label26", "text", u("- количество запусков"));
        row("TForm1", "Label27", "text", u("- отработано времени"));
        row("TForm1", "Label28", "text", u("- операций экспорта"));
        row("TForm1", "Label30", "toolTip", u("Сходить на сайт программы"));
        row("TForm1", "Label10", "text", u("Свои пожелания направляйте по адресу:"));
        row("TForm1", "Label11", "toolTip", u("Написать письмо автору"));
        row("TForm1", "Panel4", "toolTip", u("Написать письмо автору"));
        // splash
        row("TForm3", "Label1", "text", u("Энциклопедия"));
        row("TForm3", "Label2", "text", u("Верхнелуговска"));
        row("TForm3", "Label4", "text", u("Загрузка программы ..."));
        row("TForm3", "ProgressBar1", "value", 0);
        row("TForm3", "ProgressBar1", "textVisible", false);
        // search dialogs
        for (const char *d : {"TForm4", "TForm5"}) {
            row(d, "Label1", "text", u("Образец:"));
            row(d, "Edit1", "text", u(""));
            row(d, "Button1", "text", u("Найти далее"));
            row(d, "Button2", "text", u("Отмена"));
            // Inside a QDialog a push button becomes auto-default unless told otherwise, and Enter
            // would then press whichever button has the focus. Both buttons of the dialogs have
            // this switched off.
            row(d, "Button1", "autoDefault", false);
            row(d, "Button2", "autoDefault", false);
            row(d, "GroupBox2", "title", u(" Где искать "));
            row(d, "RadioButton1", "checked", false);
            // This button and RadioButton5 are both checked, which shows that the direction and
            // the scope are two separate choices. If the five buttons excluded one another, only
            // one could be on.
            row(d, "RadioButton2", "checked", true);
            row(d, "RadioButton3", "checked", false);
            row(d, "RadioButton4", "checked", false);
            row(d, "RadioButton5", "checked", true);
            row(d, "CheckBox1", "text", u("С учетом регистра"));
            row(d, "CheckBox1", "checked", false);
        }
        // From here on the captions differ: TForm4 speaks of books and articles, TForm5 of themes
        // and sections. The control behind each name has the same role in both, as searchEntries
        // takes them from the common base.
        row("TForm4", "GroupBox1", "title", u(" Просмотр книги/библиотеки "));
        row("TForm4", "RadioButton1", "text", u("С текущей статьи вверх"));
        row("TForm4", "RadioButton2", "text", u("С текущей статьи вниз"));
        row("TForm4", "RadioButton3", "text", u("Вся библиотека"));
        row("TForm4", "RadioButton4", "text", u("Данная книга"));
        row("TForm4", "RadioButton5", "text", u("Текущая статья"));
        row("TForm5", "GroupBox1", "title", u(" Просмотр фотоальбома "));
        row("TForm5", "RadioButton1", "text", u("С текущего фото вверх"));
        row("TForm5", "RadioButton2", "text", u("С текущего фото вниз"));
        row("TForm5", "RadioButton3", "text", u("Весь фотоальбом"));
        row("TForm5", "RadioButton4", "text", u("Данная тема"));
        row("TForm5", "RadioButton5", "text", u("Текущий раздел"));
    }

    void initialStates()
    {
        QFETCH(QString, formName);
        QFETCH(QString, name);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, expected);
        // May be a widget or an action; both are reached by name and read through Qt's property
        // system, so one case serves both kinds.
        QObject *o = control(formName, name);
        QVERIFY(o);
        const QVariant actual = o->property(property.constData());
        // A property the object does not have comes back as an invalid QVariant. Without this
        // check a misspelt property would show up as a puzzling difference in values.
        QVERIFY2(actual.isValid(), "no such property");
        QCOMPARE(actual, expected);
    }

    void hiddenAtDesign_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hidden");
        // Of the fourteen thumbnails the ends of both rows are taken: Image3 and Image9 above,
        // Image10 and Image16 below.
        for (const char *n : {"Memo4", "Memo5", "ComboBox9", "RichEdit7", "Panel6", "Image3",
                              "Image9", "Image10", "Image16"})
            QTest::newRow(n) << QString::fromLatin1(n) << true;
        // Image1 and Label1 also exist in other forms; the case looks in the main window only.
        for (const char *n : {"Label1", "Label2", "Label5", "Image1", "Image2", "Image17",
                              "GroupBox11", "StatusBar1", "StatusBar2", "StatusBar4"})
            QTest::newRow(n) << QString::fromLatin1(n) << false;
    }

    void hiddenAtDesign()
    {
        QFETCH(QString, name);
        QFETCH(bool, hidden);
        auto *w = qobject_cast<QWidget *>(control(QStringLiteral("TForm1"), name));
        QVERIFY(w);
        // isHidden tells whether the widget itself was hidden. isVisible would be false for every
        // control here, because the window has not been shown yet.
        QCOMPARE(w->isHidden(), hidden);
    }

    void statusBarPanels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QStringList>("texts");
        auto u = [](const char *s) { return QString::fromUtf8(s); };
        // Captions and values alternate: panels 0, 2, 4, 6 and 8 hold the fixed texts, and the odd
        // ones after them start empty. Code that fills in a value must use the odd index. The ten
        // widths add up to 730, as they do for StatusBar2.
        QTest::newRow("StatusBar1")
            << QStringLiteral("StatusBar1") << QList<int>{50, 50, 50, 50, 50, 60, 50, 180, 130, 60}
            << QStringList{u("Ширина:"),
                           {},
                           u("Высота:"),
                           {},
                           u("Размер:"),
                           {},
                           u("Файл:"),
                           {},
                           u("Фото занесено в базу:"),
                           {}};
        QTest::newRow("StatusBar2")
            << QStringLiteral("StatusBar2") << QList<int>{170, 40, 50, 40, 60, 40, 50, 140, 80, 60}
            << QStringList{u("Фотографий в разделе, старых:"),
                           {},
                           u("новых:"),
                           {},
                           u("план-схем:"),
                           {},
                           u("Файл:"),
                           {},
                           u("Обновление:"),
                           {}};
        // The pattern differs here: the captions are panels 0, 2 and 5. The screen size and the
        // resolution each have two value panels after them, 3 and 4, then 6 and 7.
        QTest::newRow("StatusBar4")
            << QStringLiteral("StatusBar4") << QList<int>{90, 240, 150, 50, 50, 150, 30, 50}
            << QStringList{u("Настройки:"),
                           {},
                           u("Размеры экрана:"),
                           {},
                           {},
                           u("Разрешение, dpi:"),
                           {},
                           {}};
    }

    void statusBarPanels()
    {
        QFETCH(QString, name);
        QFETCH(QList<int>, widths);
        QFETCH(QStringList, texts);
        auto *bar = f1->findChild<PanelStatusBar *>(name);
        QVERIFY(bar);
        // Checked first, so that the loop asks the bar only for panels it has. The loop runs over
        // the widths and uses the same index for the texts, so a data row needs as many texts as
        // widths.
        QCOMPARE(bar->panelCount(), int(widths.size()));
        for (int i = 0; i < widths.size(); ++i) {
            QCOMPARE(bar->panelWidth(i), widths[i]);
            QCOMPARE(bar->panelText(i), texts[i]);
        }
    }

    // Status bars stay at the bottom of their page at full width once the window is laid
    // out, also after the window grows.
    void statusBarsDockAtPageBottom()
    {
        // Layouts of a window that was never shown are not settled, so the form has to be on
        // screen before the bars are measured.
        f1->show();
        QVERIFY(QTest::qWaitForWindowExposed(f1));
        for (QSize size : {QSize(792, 545), QSize(1016, 707)}) {
            f1->resize(size);
            // The test places the tab widget itself, so that the page size follows from the two
            // sizes in the list and from nothing else.
            f1->shared.pages->setGeometry(0, 0, size.width(), size.height());
            // A page that is not the current one is not laid out, so each is brought to the front
            // once. processEvents lets the posted layout requests take effect before the next page
            // is turned.
            for (int page = 0; page < 6; ++page) {
                f1->shared.pages->setCurrentIndex(page);
                QCoreApplication::processEvents();
            }
            for (PanelStatusBar *bar : {f1->album.statusBar, f1->contents.statusBar}) {
                const QWidget *page = bar->parentWidget();
                // QRect counts the last row as part of the rectangle, so the bottom of a bar that
                // touches the end of a page 500 high is 499.
                QCOMPARE(bar->geometry().bottom(), page->height() - 1);
                QCOMPARE(bar->width(), page->width());
            }
            // This bar lies inside the settings panel and not on the page, so it is measured
            // against the inside of the panel's frame.
            QCOMPARE(f1->settings.statusBar->geometry().bottom(),
                     f1->settings.settingsPanel->contentsRect().bottom());
        }
        // Puts the shared form back as it was: design size, first page, hidden. Later cases read
        // this form.
        f1->resize(792, 545);
        f1->shared.pages->setGeometry(0, 0, 792, 545);
        f1->shared.pages->setCurrentIndex(0);
        f1->hide();
    }

    void timersConfiguredNotStarted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("singleShot");
        QTest::newRow("Timer1") << QStringLiteral("Timer1") << 500 << false;
        // The one timer here that fires once per start; the others repeat until they are stopped.
        QTest::newRow("Timer2") << QStringLiteral("Timer2") << 100 << true;
        QTest::newRow("Timer4") << QStringLiteral("Timer4") << 600 << false;
        QTest::newRow("Timer5") << QStringLiteral("Timer5") << 1000 << false;
        QTest::newRow("Timer6") << QStringLiteral("Timer6") << 2000 << false;
        QTest::newRow("Timer7") << QStringLiteral("Timer7") << 1000 << false;
    }

    void timersConfiguredNotStarted()
    {
        QFETCH(QString, name);
        QFETCH(int, interval);
        QFETCH(bool, singleShot);
        auto *t = f1->findChild<QTimer *>(name);
        QVERIFY(t);
        // The main window is the parent, so the timers are deleted along with it.
        QCOMPARE(t->parent(), f1);
        QCOMPARE(t->interval(), interval);
        QCOMPARE(t->isSingleShot(), singleShot);
        // Construction sets the timers up but must not start them; otherwise they would fire in a
        // form that is still being prepared.
        QVERIFY(!t->isActive());
    }

    void menusInOrderAndDetached()
    {
        // The separators are listed by member, and the position counts, not the name:
        // textEditorSeparator comes after the bookmark actions, just before the search of the
        // whole encyclopedia, while textHistorySeparator follows the editor action.
        const QList<QAction *> text = {f1->shared.saveTextAction,
                                       f1->shared.textSaveSeparator,
                                       f1->shared.copyAction,
                                       f1->shared.copyAllAction,
                                       f1->shared.textCopySeparator,
                                       f1->shared.findAction,
                                       f1->shared.findNextAction,
                                       f1->shared.textFindSeparator,
                                       f1->shared.printTextAction,
                                       f1->shared.textPrintSeparator,
                                       f1->shared.attributesAction,
                                       f1->shared.editorAction,
                                       f1->shared.textHistorySeparator,
                                       f1->shared.backAction,
                                       f1->shared.forwardAction,
                                       f1->shared.addBookmarkAction,
                                       f1->shared.bookmarksAction,
                                       f1->shared.textEditorSeparator,
                                       f1->shared.searchEverywhereAction};
        // actions() gives the entries in their order on screen, so this one comparison finds a
        // missing, an extra and a misplaced entry.
        QCOMPARE(f1->shared.textMenu->actions(), text);
        // The lists are compared by pointer, which would also pass for an ordinary action in a
        // separator's place. This loop asks the kind.
        for (QAction *sep : {f1->contents.sectionIndexSeparator, f1->shared.textSaveSeparator,
                             f1->shared.textCopySeparator, f1->shared.textFindSeparator,
                             f1->shared.textPrintSeparator, f1->album.photoEditSeparator,
                             f1->album.photoPrintSeparator, f1->shared.textEditorSeparator,
                             f1->shared.textHistorySeparator, f1->album.photoHistorySeparator})
            QVERIFY(sep->isSeparator());
        // The outer brackets around the list are needed: without them the preprocessor would take
        // the commas inside the braces as separating macro arguments.
        QCOMPARE(
            f1->contents.sectionMenu->actions(),
            (QList<QAction *>{f1->contents.themeStatisticsAction, f1->contents.allStatisticsAction,
                              f1->contents.wideStatisticsAction, f1->contents.sectionIndexSeparator,
                              f1->contents.indexAction}));
        // The last four entries are the same objects as in the text menu. An action may stand in
        // several menus, so disabling or renaming one of them changes it in both.
        QCOMPARE(f1->album.photoMenu->actions(),
                 (QList<QAction *>{f1->album.savePhotoAction, f1->album.copyPhotoAction,
                                   f1->album.editPhotoAction, f1->album.photoEditSeparator,
                                   f1->album.printPhotoAction, f1->album.photoPrintSeparator,
                                   f1->album.compareAction, f1->album.photoHistorySeparator,
                                   f1->shared.backAction, f1->shared.forwardAction,
                                   f1->shared.addBookmarkAction, f1->shared.bookmarksAction}));
        QCOMPARE(f1->library.libraryMenu->actions(),
                 (QList<QAction *>{f1->library.libraryStatisticsAction,
                                   f1->library.libraryWideStatisticsAction}));

        // In the four menus the default action is the first entry.
        QCOMPARE(f1->contents.sectionMenu->defaultAction(), f1->contents.themeStatisticsAction);
        QCOMPARE(f1->shared.textMenu->defaultAction(), f1->shared.saveTextAction);
        QCOMPARE(f1->album.photoMenu->defaultAction(), f1->album.savePhotoAction);
        QCOMPARE(f1->library.libraryMenu->defaultAction(), f1->library.libraryStatisticsAction);
        // The bold font is a property of the action itself, so it is checked separately from the
        // menu's default action.
        QVERIFY(f1->shared.saveTextAction->font().bold());

        for (QMenu *m : {f1->contents.sectionMenu, f1->shared.textMenu, f1->album.photoMenu,
                         f1->library.libraryMenu})
            QCOMPARE(m->parent(), f1);
        // The menus are attached by the behaviour; the form only asks for custom menus.
        for (QWidget *w : std::initializer_list<QWidget *>{
                 f1->contents.sectionList, f1->album.descriptionPane, f1->library.articlePane,
                 f1->about.aboutTextPane, f1->album.photo, f1->library.bookList,
                 f1->library.articleList})
            QCOMPARE(w->contextMenuPolicy(), Qt::CustomContextMenu);
    }

    void variantButtonsAreExclusive()
    {
        // Qt itself releases the other buttons of an exclusive group, so the code that reacts to a
        // button need not do it.
        QVERIFY(f1->album.variantButtons->exclusive());
        QCOMPARE(f1->album.variantButtons->buttons().size(), 3);
        f1->album.planVariantButton->setChecked(true);
        QVERIFY(!f1->album.oldVariantButton->isChecked());
        QVERIFY(!f1->album.newVariantButton->isChecked());
        // Shows the change in the other direction and also leaves the shared form with the old
        // variant pressed, as it was designed.
        f1->album.oldVariantButton->setChecked(true);
        QVERIFY(!f1->album.planVariantButton->isChecked());
        QVERIFY(f1->contents.previewButton->isCheckable());
        // The preview button can be pressed too but must stay out of the group; inside it,
        // switching the preview on would release the variant button of the album page.
        QVERIFY(!f1->album.variantButtons->buttons().contains(f1->contents.previewButton));
    }

    // The arrows keep the interval field's number, between 2 and 99 without wrapping.
    void upDownDrivesIntervalField()
    {
        // Starts from the design value 10, so one step gives 11. The field is read only for the
        // user, and its text follows the arrows.
        f1->album.slideIntervalArrows->stepUp();
        QCOMPARE(f1->album.slideIntervalField->text(), QStringLiteral("11"));
        f1->album.slideIntervalArrows->setValue(99);
        // At the upper end the step changes nothing. If the arrows wrapped, the field would show 2
        // here, and the step down from 2 below would show 99.
        f1->album.slideIntervalArrows->stepUp();
        QCOMPARE(f1->album.slideIntervalField->text(), QStringLiteral("99"));
        f1->album.slideIntervalArrows->setValue(2);
        f1->album.slideIntervalArrows->stepDown();
        QCOMPARE(f1->album.slideIntervalField->text(), QStringLiteral("2"));
        // Returns the shared form to its design value and checks once more that the field follows.
        f1->album.slideIntervalArrows->setValue(10);
        QCOMPARE(f1->album.slideIntervalField->text(), QStringLiteral("10"));
    }

    void richPanesLook()
    {
        // The description and date panes take the colour of a button face as their background, so
        // they look like part of the window and not like fields to type in.
        const QColor face = f1->palette().color(QPalette::Button);
        QCOMPARE(f1->album.descriptionPane->palette().color(QPalette::Base), face);
        QCOMPARE(f1->album.datingPane->palette().color(QPalette::Base), face);
        // Font sizes are fixed in pixels, so they do not change with the screen's resolution as
        // point sizes would.
        QCOMPARE(f1->album.descriptionPane->font().pixelSize(), 13);
        QVERIFY(f1->album.descriptionPane->font().bold());
        QCOMPARE(f1->album.datingPane->font().pixelSize(), 19);
        QVERIFY(f1->album.datingPane->font().bold());
        QCOMPARE(f1->library.articlePane->font().pixelSize(), 16);
        QCOMPARE(f1->album.descriptionPane->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(f1->library.articlePane->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(f1->about.aboutTextPane->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(f1->about.aboutSummaryPane->frameShape(), QFrame::NoFrame);
        // A date typed into the date pane is centred.
        f1->album.datingPane->setPlainText(QStringLiteral("1905"));
        // Reads the alignment the block was actually laid out with, so it does not matter whether
        // it came from the document's default or from the block's format. The mask drops the
        // vertical flags, which would otherwise spoil the comparison.
        QCOMPARE(f1->album.datingPane->document()->firstBlock().layout()->textOption().alignment() &
                     Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        // Removes the sample date, so the shared form's pane is empty again.
        f1->album.datingPane->clear();
        // The hidden hint pane lays text out 476 pixels wide whether or not it is shown.
        QCOMPARE(f1->contents.hintLayoutPane->lineWrapMode(), QTextEdit::FixedPixelWidth);
        // Together with the next line this accepts 461 to 476 pixels: the wrap width may be a
        // little less than the pane's 476 but not more.
        QVERIFY(f1->contents.hintLayoutPane->lineWrapColumnOrWidth() <= 476);
        QVERIFY(f1->contents.hintLayoutPane->lineWrapColumnOrWidth() > 460);
    }

    void picturesStretchAsDesigned()
    {
        QVERIFY(f1->contents.sectionPicture->stretch());
        QVERIFY(f1->about.aboutPicture->stretch());
        // The album photo is the exception among these boxes: it is drawn at the picture's own
        // size, so a size for it has to be chosen elsewhere, while the others fit any picture to
        // the box.
        QVERIFY(!f1->album.photo->stretch());
        QVERIFY(f3->splashPicture->stretch());
        QVERIFY(f3->splashPicture->hasPicture());
        // The same as the box's design size, 69x90, so stretching changes nothing for the picture
        // that comes with the form.
        QCOMPARE(f3->splashPicture->image().size(), QSize(69, 90));
    }

    void memoFieldsShowOneBoldValue_data()
    {
        QTest::addColumn<QString>("name");
        // Memo4 and Memo5 are left out because they are plain text stores of several lines; the
        // names listed here belong to one-line fields.
        for (const char *n : {"Memo1", "Memo2", "Memo3", "Memo6", "Memo7", "Memo8", "Memo9",
                              "Memo10", "Memo11", "Memo12", "Memo13"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }

    void memoFieldsShowOneBoldValue()
    {
        QFETCH(QString, name);
        // Asks for a QLineEdit by type, so a control of the right name but another class gives
        // null and fails on the next line.
        auto *e = f1->findChild<QLineEdit *>(name);
        QVERIFY(e);
        QVERIFY(e->isReadOnly());
        QVERIFY(e->font().bold());
        // Only the horizontal part is compared, as the alignment value also carries a vertical
        // flag.
        QCOMPARE(e->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }

    void splashTitleFitsItsFrame()
    {
        for (QLabel *l : {f3->titleFirstLineLabel, f3->titleSecondLineLabel}) {
            QCOMPARE(l->font().pixelSize(), 32);
            QVERIFY(l->font().bold());
            QCOMPARE(l->palette().color(QPalette::WindowText), QColor(0, 0, 255));
            // Uses the width the text needs and not the label's present width, so a text that
            // would be cut off is found. In the frame 333 wide the first line starts at 107 and
            // has 226 pixels, the second starts at 83 and has 250. A wider font on the test
            // machine can make this fail.
            QVERIFY2(l->x() + l->sizeHint().width() <= f3->splashFrame->width(),
                     qPrintable(l->text()));
        }
        QCOMPARE(f3->makerLabel->palette().color(QPalette::WindowText), QColor(192, 192, 192));
        QCOMPARE(f3->loadingStepLabel->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }

    void chartPresentation()
    {
        QChart *chart = f1->settings.contentChart->chart();
        QVERIFY(chart);
        QCOMPARE(chart->title(), QString::fromUtf8("Графическое представление содержимого "
                                                   "Фотоальбома"));
        QVERIFY(!chart->legend()->isVisible());
        // The chart holds this one series and no other, and it is the same object as the member,
        // so filling the member changes what the chart shows.
        QCOMPARE(chart->series(), (QList<QAbstractSeries *>{f1->settings.contentSeries}));
        // No slices at the start; the counts come from the information base and not from the form.
        QCOMPARE(f1->settings.contentSeries->count(), 0);

        // The slices' order, colours, pulled-out slice and marks are the content chart's
        // (frame/contentchart.h), which fills this series from the album's counts.
    }

    void libraryIcons()
    {
        // The namespace is needed, because inside this class the plain name means the test case
        // itself and would hide the function.
        const QList<QIcon> icons = kraeved::libraryIcons();
        QCOMPARE(icons.size(), 6);
        QList<QImage> images;
        for (const QIcon &icon : icons) {
            QVERIFY(!icon.isNull());
            // Turned into an image because QIcon offers no comparison of content, while QImage
            // compares the pixels.
            const QImage img = icon.pixmap(16, 16).toImage();
            // An icon may give a smaller pixmap than asked for, so the exact size shows that a
            // picture of 16x16 is really there.
            QCOMPARE(img.size(), QSize(16, 16));
            images.append(img);
        }
        // Compares each pair once, 15 pairs for six icons, so an icon used twice by mistake is
        // found. The message gives the two positions in the list.
        for (int i = 0; i < images.size(); ++i)
            for (int j = i + 1; j < images.size(); ++j)
                QVERIFY2(images[i] != images[j], qPrintable(QStringLiteral("%1 %2").arg(i).arg(j)));
        // The same size as the icons, so the book list shows them without scaling.
        QCOMPARE(f1->library.bookList->iconSize(), QSize(16, 16));
    }

    // The viewer's contents follow the picture: scroll ranges appear when it reaches beyond
    // the client area, scroll positions move it, and they go when it fits again.
    void viewerScrollsWithPicture()
    {
        // The window's size decides what counts as too large for it below, so it is fixed before
        // it is shown.
        f2->resize(640, 480);
        f2->show();
        QVERIFY(QTest::qWaitForWindowExposed(f2));
        QScrollBar *h = f2->scrollArea->horizontalScrollBar();
        QScrollBar *v = f2->scrollArea->verticalScrollBar();

        f2->viewerPicture->setGeometry(0, 0, 2000, 1500);
        // The scroll ranges follow the picture through posted events, so they are up to date only
        // after this call. It is repeated after each change of the picture's place.
        QCoreApplication::processEvents();
        QVERIFY(h->maximum() > 0);
        QVERIFY(v->maximum() > 0);
        h->setValue(100);
        v->setValue(50);
        // Scrolling by 100 and 50 moves the contents the other way, so the picture's corner lies
        // at (-100, -50) as seen from the visible area.
        QCOMPARE(f2->viewerPicture->mapTo(f2->scrollArea->viewport(), QPoint(0, 0)),
                 QPoint(-100, -50));

        // Wider than the client area only: no vertical range.
        f2->viewerPicture->setGeometry(0, 0, 1200, 200);
        QCoreApplication::processEvents();
        QVERIFY(h->maximum() > 0);
        // 200 is well below the window's height of 480, so only the width of 1200 needs scrolling.
        QCOMPARE(v->maximum(), 0);

        // Centred and smaller than the client area: no ranges at all.
        f2->viewerPicture->setGeometry(100, 80, 300, 200);
        QCoreApplication::processEvents();
        // The picture ends at 100 + 300 = 400 across and 80 + 200 = 280 down, both inside 640x480.
        // With no range left, the earlier scroll positions of 100 and 50 must be gone as well.
        QCOMPARE(h->maximum(), 0);
        QCOMPARE(v->maximum(), 0);
        // Without scrolling the corner is seen exactly where the picture was put, which shows that
        // no offset was left over from the first part.
        QCOMPARE(f2->viewerPicture->mapTo(f2->scrollArea->viewport(), QPoint(0, 0)),
                 QPoint(100, 80));
        // The viewer is shared like the other forms, so it is hidden again at the end.
        f2->hide();
    }
};

// Creates the QApplication before the test object, which the forms need, as widgets cannot be
// built without one. The generated file included below has to come after the class, because its
// Q_OBJECT stands in a source file and not in a header.
QTEST_MAIN(TestForms)
#include "tst_forms.moc"
