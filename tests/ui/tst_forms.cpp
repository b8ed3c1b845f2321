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
#include "ui/tform1.h"
#include "ui/tform2.h"
#include "ui/tform3.h"
#include "ui/tform4.h"
#include "ui/tform5.h"

using namespace kraeved;

namespace {

struct Entry {
    const char *name;
    QObject *member;
    const char *className;
};

// One row of the name table: the member's own name, the member, the class it must have.
#define E(form, member, cls) (Entry{#member, (form).member, cls})

QList<Entry> form1Entries(const TForm1 &f)
{
    const char *rich = "kraeved::RichPane";
    const char *pic = "kraeved::PictureBox";
    const char *bar = "kraeved::PanelStatusBar";
    return {
        E(f, PageControl1, "QTabWidget"),
        E(f, TabSheet1, "QWidget"),
        E(f, TabSheet2, "QWidget"),
        E(f, TabSheet3, "QWidget"),
        E(f, TabSheet4, "QWidget"),
        E(f, TabSheet5, "QWidget"),
        E(f, TabSheet6, "QWidget"),
        E(f, Memo4, "QPlainTextEdit"),
        E(f, Memo5, "QPlainTextEdit"),
        E(f, ComboBox9, "QComboBox"),
        E(f, Timer1, "QTimer"),
        E(f, Timer2, "QTimer"),
        E(f, Timer4, "QTimer"),
        E(f, Timer5, "QTimer"),
        E(f, Timer6, "QTimer"),
        E(f, Timer7, "QTimer"),
        // contents page
        E(f, GroupBox5, "QGroupBox"),
        E(f, ComboBox1, "QComboBox"),
        E(f, Label12, "QLabel"),
        E(f, Panel2, "QFrame"),
        E(f, Image2, pic),
        E(f, GroupBox3, "QGroupBox"),
        E(f, ListBox1, "QListWidget"),
        E(f, GroupBox4, "QGroupBox"),
        E(f, Image3, pic),
        E(f, Image4, pic),
        E(f, Image5, pic),
        E(f, Image6, pic),
        E(f, Image7, pic),
        E(f, Image8, pic),
        E(f, Image9, pic),
        E(f, Image10, pic),
        E(f, Image11, pic),
        E(f, Image12, pic),
        E(f, Image13, pic),
        E(f, Image14, pic),
        E(f, Image15, pic),
        E(f, Image16, pic),
        E(f, BitBtn5, "QPushButton"),
        E(f, SpeedButton4, "QToolButton"),
        E(f, BitBtn6, "QPushButton"),
        E(f, Label1, "QLabel"),
        E(f, Label2, "QLabel"),
        E(f, Label5, "QLabel"),
        E(f, RichEdit7, rich),
        E(f, StatusBar2, bar),
        E(f, PopupMenu1, "QMenu"),
        E(f, StatisticTheme, "QAction"),
        E(f, StatisticAll, "QAction"),
        E(f, StatisticWide, "QAction"),
        E(f, N1, "QAction"),
        E(f, Indeks, "QAction"),
        // album page
        E(f, Panel1, "QFrame"),
        E(f, Image1, pic),
        E(f, RichEdit4, rich),
        E(f, GroupBox2, "QGroupBox"),
        E(f, RichEdit5, rich),
        E(f, Button1, "QPushButton"),
        E(f, Button2, "QPushButton"),
        E(f, Panel7, "QFrame"),
        E(f, Label3, "QLabel"),
        E(f, Label6, "QLabel"),
        E(f, Label4, "QLabel"),
        E(f, ProgressBar1, "QProgressBar"),
        E(f, BitBtn3, "QPushButton"),
        E(f, BitBtn1, "QPushButton"),
        E(f, BitBtn2, "QPushButton"),
        E(f, BitBtn4, "QPushButton"),
        E(f, CheckBox9, "QCheckBox"),
        E(f, Edit1, "QLineEdit"),
        E(f, UpDown1, "QSpinBox"),
        E(f, SpeedButton1, "QToolButton"),
        E(f, SpeedButton2, "QToolButton"),
        E(f, SpeedButton3, "QToolButton"),
        E(f, VariantButtons, "QButtonGroup"),
        E(f, GroupBox11, "QGroupBox"),
        E(f, ComboBox6, "QComboBox"),
        E(f, BitBtn9, "QPushButton"),
        E(f, BitBtn10, "QPushButton"),
        E(f, BitBtn11, "QPushButton"),
        E(f, GroupBox1, "QGroupBox"),
        E(f, RichEdit6, rich),
        E(f, BitBtn12, "QPushButton"),
        E(f, BitBtn7, "QPushButton"),
        E(f, StatusBar1, bar),
        E(f, PopupMenu2, "QMenu"),
        E(f, SaveTextAs, "QAction"),
        E(f, Copy, "QAction"),
        E(f, CopyAll, "QAction"),
        E(f, N2, "QAction"),
        E(f, FindAt, "QAction"),
        E(f, FindNext, "QAction"),
        E(f, N3, "QAction"),
        E(f, PrintText, "QAction"),
        E(f, N4, "QAction"),
        E(f, Attributes, "QAction"),
        E(f, N5, "QAction"),
        E(f, Editor, "QAction"),
        E(f, N9, "QAction"),
        E(f, SearchEverywhere, "QAction"),
        E(f, PopupMenu3, "QMenu"),
        E(f, SaveFotoAs, "QAction"),
        E(f, CopyToClipboard, "QAction"),
        E(f, EditPhotoshop, "QAction"),
        E(f, N6, "QAction"),
        E(f, PrintFoto, "QAction"),
        E(f, N8, "QAction"),
        E(f, CompareThenNow, "QAction"),
        // library page
        E(f, GroupBox6, "QGroupBox"),
        E(f, ComboBoxEx1, "QComboBox"),
        E(f, BitBtn8, "QPushButton"),
        E(f, GroupBox7, "QGroupBox"),
        E(f, ComboBoxEx2, "QComboBox"),
        E(f, RichEdit1, rich),
        E(f, PopupMenu4, "QMenu"),
        E(f, LibStat, "QAction"),
        E(f, N7, "QAction"),
        // cinema page
        E(f, Panel5, "QFrame"),
        E(f, Panel6, "QFrame"),
        E(f, Label13, "QLabel"),
        E(f, Label29, "QLabel"),
        E(f, Button3, "QPushButton"),
        E(f, ProgressBar2, "QProgressBar"),
        E(f, Label22, "QLabel"),
        E(f, Label23, "QLabel"),
        E(f, Label24, "QLabel"),
        E(f, Label25, "QLabel"),
        E(f, ComboBox7, "QComboBox"),
        E(f, BitBtn13, "QPushButton"),
        E(f, BitBtn14, "QPushButton"),
        E(f, BitBtn15, "QPushButton"),
        E(f, BitBtn16, "QPushButton"),
        // about page
        E(f, GroupBox8, "QGroupBox"),
        E(f, ComboBox4, "QComboBox"),
        E(f, RichEdit2, rich),
        E(f, Panel3, "QFrame"),
        E(f, Image17, pic),
        E(f, RichEdit3, rich),
        // settings page
        E(f, Panel8, "QFrame"),
        E(f, GroupBox9, "QGroupBox"),
        E(f, CheckBox4, "QCheckBox"),
        E(f, CheckBox2, "QCheckBox"),
        E(f, CheckBox7, "QCheckBox"),
        E(f, GroupBox10, "QGroupBox"),
        E(f, CheckBox1, "QCheckBox"),
        E(f, CheckBox5, "QCheckBox"),
        E(f, CheckBox8, "QCheckBox"),
        E(f, ComboBox8, "QComboBox"),
        E(f, GroupBox13, "QGroupBox"),
        E(f, CheckBox6, "QCheckBox"),
        E(f, CheckBox3, "QCheckBox"),
        E(f, ComboBox5, "QComboBox"),
        E(f, GroupBox12, "QGroupBox"),
        E(f, Memo10, "QLineEdit"),
        E(f, Memo6, "QLineEdit"),
        E(f, Memo7, "QLineEdit"),
        E(f, Memo8, "QLineEdit"),
        E(f, Memo9, "QLineEdit"),
        E(f, Memo12, "QLineEdit"),
        E(f, Memo11, "QLineEdit"),
        E(f, Label14, "QLabel"),
        E(f, Label15, "QLabel"),
        E(f, Label16, "QLabel"),
        E(f, Label17, "QLabel"),
        E(f, Label18, "QLabel"),
        E(f, Label19, "QLabel"),
        E(f, Label20, "QLabel"),
        E(f, Chart1, "QChartView"),
        E(f, Series1, "QPieSeries"),
        E(f, GroupBox14, "QGroupBox"),
        E(f, Memo13, "QLineEdit"),
        E(f, Memo2, "QLineEdit"),
        E(f, Memo1, "QLineEdit"),
        E(f, Memo3, "QLineEdit"),
        E(f, Label21, "QLabel"),
        E(f, Label26, "QLabel"),
        E(f, Label27, "QLabel"),
        E(f, Label28, "QLabel"),
        E(f, Label30, "QLabel"),
        E(f, Label10, "QLabel"),
        E(f, Label11, "QLabel"),
        E(f, Panel4, "QFrame"),
        E(f, Label7, "QLabel"),
        E(f, Label8, "QLabel"),
        E(f, Label9, "QLabel"),
        E(f, StatusBar4, bar),
    };
}

QList<Entry> form2Entries(const TForm2 &f)
{
    return {E(f, ScrollBox, "QScrollArea"), E(f, ScrollContents, "QWidget"),
            E(f, Image1, "kraeved::PictureBox")};
}

QList<Entry> form3Entries(const TForm3 &f)
{
    return {E(f, GroupBox1, "QGroupBox"),
            E(f, Image1, "kraeved::PictureBox"),
            E(f, Label1, "QLabel"),
            E(f, Label2, "QLabel"),
            E(f, Label3, "QLabel"),
            E(f, Label4, "QLabel"),
            E(f, ProgressBar1, "QProgressBar")};
}

QList<Entry> searchEntries(const SearchDialog &f)
{
    return {E(f, Label1, "QLabel"),
            E(f, Edit1, "QLineEdit"),
            E(f, Button1, "QPushButton"),
            E(f, Button2, "QPushButton"),
            E(f, GroupBox1, "QGroupBox"),
            E(f, RadioButton1, "QRadioButton"),
            E(f, RadioButton2, "QRadioButton"),
            E(f, GroupBox2, "QGroupBox"),
            E(f, RadioButton3, "QRadioButton"),
            E(f, RadioButton4, "QRadioButton"),
            E(f, RadioButton5, "QRadioButton"),
            E(f, CheckBox1, "QCheckBox")};
}

#undef E

} // namespace

class TestForms : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_windir;
    TForm1 *f1 = nullptr;
    TForm2 *f2 = nullptr;
    TForm3 *f3 = nullptr;
    TForm4 *f4 = nullptr;
    TForm5 *f5 = nullptr;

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

    QList<std::pair<QString, QList<Entry>>> allEntries() const
    {
        return {{QStringLiteral("TForm1"), form1Entries(*f1)},
                {QStringLiteral("TForm2"), form2Entries(*f2)},
                {QStringLiteral("TForm3"), form3Entries(*f3)},
                {QStringLiteral("TForm4"), searchEntries(*f4)},
                {QStringLiteral("TForm5"), searchEntries(*f5)}};
    }

    QObject *control(const QString &formName, const QString &name) const
    {
        return form(formName)->findChild<QObject *>(name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_windir.isValid());
        qputenv("KRAEVED_WINDIR", m_windir.path().toLocal8Bit());
        f1 = new TForm1;
        f2 = new TForm2;
        f3 = new TForm3;
        f4 = new TForm4;
        f5 = new TForm5;
    }

    void cleanupTestCase()
    {
        delete f5;
        delete f4;
        delete f3;
        delete f2;
        delete f1;
    }

    void formsAreNamedTopLevelWindows_data()
    {
        QTest::addColumn<QString>("formName");
        for (const char *name : {"TForm1", "TForm2", "TForm3", "TForm4", "TForm5"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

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
        QTest::addColumn<QObject *>("member");
        QTest::addColumn<QString>("className");
        for (const auto &[formName, entries] : allEntries()) {
            for (const Entry &e : entries) {
                QTest::addRow("%s/%s", qPrintable(formName), e.name)
                    << formName << QString::fromLatin1(e.name) << e.member
                    << QString::fromLatin1(e.className);
            }
        }
    }

    void controlsAreNamedMembers()
    {
        QFETCH(QString, formName);
        QFETCH(QString, name);
        QFETCH(QObject *, member);
        QFETCH(QString, className);
        QVERIFY2(member, "member pointer not set");
        QCOMPARE(member->objectName(), name);
        QVERIFY2(member->inherits(className.toLatin1().constData()),
                 member->metaObject()->className());
        const QList<QObject *> found = form(formName)->findChildren<QObject *>(name);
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
        QFETCH(QString, formName);
        QSet<QString> known;
        for (const auto &[name, entries] : allEntries()) {
            if (name == formName) {
                for (const Entry &e : entries)
                    known.insert(QString::fromLatin1(e.name));
            }
        }
        static const QRegularExpression designName(QStringLiteral(
            "^(Label|Memo|Image|Panel|GroupBox|CheckBox|ComboBox|ComboBoxEx|BitBtn|Button|"
            "SpeedButton|RadioButton|RichEdit|StatusBar|ProgressBar|Timer|PopupMenu|TabSheet|"
            "Edit|UpDown|Chart|Series|ListBox|N)[0-9]+$"));
        const QList<QObject *> all = form(formName)->findChildren<QObject *>();
        for (const QObject *o : all) {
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
        QTest::addColumn<QString>("parentName");
        QTest::addColumn<QRect>("rect");

        auto row = [](const char *form, const char *name, const char *parent, QRect r) {
            QTest::addRow("%s/%s", form, name)
                << QString::fromLatin1(form) << QString::fromLatin1(name)
                << QString::fromLatin1(parent) << r;
        };
        // contents page: the design thumbnail cell and the strip's slots
        row("TForm1", "Memo4", "GroupBox4", {10, 24, 99, 66});
        for (int i = 0; i < 14; ++i) {
            const QByteArray name = "Image" + QByteArray::number(i + 3);
            QTest::addRow("TForm1/%s", name.constData())
                << QStringLiteral("TForm1") << QString::fromLatin1(name)
                << QStringLiteral("GroupBox4")
                << QRect(10 + (i % 7) * 104, i < 7 ? 24 : 96, 99, 66);
        }
        // album page
        row("TForm1", "Edit1", "Panel7", {141, 58, 22, 21});
        row("TForm1", "UpDown1", "Panel7", {163, 58, 16, 21});
        // about page
        row("TForm1", "Image17", "Panel3", {3, 2, 402, 300});
        // settings page
        row("TForm1", "Chart1", "Panel8", {392, 180, 389, 169});
        // splash
        row("TForm3", "GroupBox1", "TForm3", {4, 2, 333, 105});
        row("TForm3", "Image1", "GroupBox1", {4, 9, 69, 90});
        row("TForm3", "Label4", "GroupBox1", {88, 80, 233, 13});
        row("TForm3", "ProgressBar1", "GroupBox1", {74, 94, 257, 9});
    }

    void designGeometry()
    {
        QFETCH(QString, formName);
        QFETCH(QString, name);
        QFETCH(QString, parentName);
        QFETCH(QRect, rect);
        auto *w = qobject_cast<QWidget *>(control(formName, name));
        QVERIFY(w);
        QCOMPARE(w->parentWidget()->objectName(), parentName);
        QCOMPARE(w->geometry(), rect);
    }

    // The parents of the controls the window-size rules place.
    void arrangedControlsParents_data()
    {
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
        const auto *w = f1->findChild<QWidget *>(name);
        QVERIFY(w);
        QCOMPARE(w->parentWidget()->objectName(), parentName);
    }

    // The window-size rules at the design client area and the form as built are two
    // independent sources of the design places: every control the rules place gets, on a
    // screen that lets the rules run, exactly the place the form gave it.
    static Arrangement designArrangement(const TForm1 &f)
    {
        ArrangementInputs in;
        in.screen = QSize(1280, 1024);
        in.client = QSize(TForm1::DesignClientWidth, TForm1::DesignClientHeight);
        in.panel6Width = f.Panel6->width();
        in.panel8Size = f.Panel8->size();
        return arrangeMainWindow(in);
    }

    void arrangementAtDesignSizeIsTheFormsPlacement_data()
    {
        QTest::addColumn<QString>("name");
        const Arrangement a = designArrangement(*f1);
        QVERIFY(!a.keepDesign);
        QStringList seen;
        for (const Placement &p : a.placements)
            if (!seen.contains(p.control)) {
                seen.append(p.control);
                QTest::addRow("%s", qPrintable(p.control)) << p.control;
            }
    }

    void arrangementAtDesignSizeIsTheFormsPlacement()
    {
        QFETCH(QString, name);
        // A fresh form: the other cases may have moved controls of the shared one.
        const TForm1 fresh;
        const auto *w = fresh.findChild<QWidget *>(name);
        QVERIFY(w);
        // The section picture's rule keeps the aspect 1.07, which the design's 269x250 does not
        // have: at the design size the rule gives 267x250, centred in its frame.
        const QMap<QString, QRect> ruleDiffers{{QStringLiteral("Image2"), {3, 2, 267, 250}}};
        QRect arranged = w->geometry();
        for (const Placement &p : designArrangement(fresh).placements) {
            if (p.control != name)
                continue;
            if (p.left)
                arranged.moveLeft(*p.left);
            if (p.top)
                arranged.moveTop(*p.top);
            if (p.width)
                arranged.setWidth(*p.width);
            if (p.height)
                arranged.setHeight(*p.height);
        }
        QCOMPARE(arranged, ruleDiffers.value(name, w->geometry()));
    }

    // Controls whose place is given but whose size follows their text.
    void designPlaces_data()
    {
        QTest::addColumn<QString>("formName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("pos");
        auto row = [](const char *form, const char *name, QPoint p) {
            QTest::addRow("%s/%s", form, name)
                << QString::fromLatin1(form) << QString::fromLatin1(name) << p;
        };
        row("TForm1", "Label12", {254, 20});
        row("TForm1", "Label1", {189, 41});
        row("TForm1", "Label2", {89, 105});
        row("TForm1", "Label5", {489, 105});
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
        QCOMPARE(w->pos(), pos);
    }

    // Every control the window arrangement places exists on the main window under that name
    // and is a widget: a misspelt name would silently leave a control at its design place.
    void arrangementNamesControls_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("client");
        QTest::newRow("1024x768") << QSize(1024, 768) << QSize(1016, 707);
        QTest::newRow("1280x1024 small window") << QSize(1280, 1024) << QSize(792, 500);
        QTest::newRow("1280x1024") << QSize(1280, 1024) << QSize(1272, 963);
        QTest::newRow("1920x1080") << QSize(1920, 1080) << QSize(1912, 1000);
    }

    void arrangementNamesControls()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, client);
        ArrangementInputs in;
        in.screen = screen;
        in.client = client;
        const Arrangement a = arrangeMainWindow(in);
        QVERIFY(!a.placements.isEmpty());
        for (const Placement &p : a.placements)
            QVERIFY2(f1->findChild<QWidget *>(p.control),
                     qPrintable(QStringLiteral("no control named %1").arg(p.control)));
        // The window hands the arrangement exactly the controls it places, and those are the
        // controls of those names.
        QSet<QString> handed;
        for (QWidget *w : f1->arrangedControls()) {
            QVERIFY(w);
            QCOMPARE(f1->findChild<QWidget *>(w->objectName()), w);
            handed.insert(w->objectName());
        }
        QSet<QString> placed;
        for (const Placement &p : a.placements)
            placed.insert(p.control);
        QCOMPARE(handed, placed);
    }

    void windowSizes()
    {
        QCOMPARE(f1->minimumSize(), QSize(792, 545));
        QCOMPARE(f1->size(), QSize(792, 545));
        QCOMPARE(f3->size(), QSize(341, 109));
        QCOMPARE(f4->size(), QSize(425, 153));
        QCOMPARE(f4->minimumSize(), f4->maximumSize());
        QCOMPARE(f5->minimumSize(), f5->maximumSize());
    }

    void windowTitlesAndFlags()
    {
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

        for (QWidget *w :
             {static_cast<QWidget *>(f2), static_cast<QWidget *>(f4), static_cast<QWidget *>(f5)}) {
            const Qt::WindowFlags flags = w->windowFlags();
            QVERIFY(flags & Qt::WindowCloseButtonHint);
            QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
            QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        }
    }

    void tabCaptions()
    {
        const char *captions[] = {
            "Оглавление фотоальбома", "Фотоальбом:", "Библиотека", "Кинозал", "О программе",
            "Настройка и статистика"};
        QCOMPARE(f1->PageControl1->count(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(f1->PageControl1->widget(i)->objectName(),
                     QStringLiteral("TabSheet%1").arg(i + 1));
            QCOMPARE(f1->PageControl1->tabText(i), QString::fromUtf8(captions[i]));
        }
        QCOMPARE(f1->PageControl1->currentIndex(), 0);
    }

    // Captions, hints, enabled and checked states at design.
    void initialStates_data()
    {
        QTest::addColumn<QString>("formName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("expected");
        auto row = [](const char *form, const char *name, const char *property, QVariant v) {
            QTest::addRow("%s/%s.%s", form, name, property)
                << QString::fromLatin1(form) << QString::fromLatin1(name) << QByteArray(property)
                << v;
        };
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
        row("TForm1", "Memo4", "plainText", u("Строго 99x66"));
        row("TForm1", "ComboBox9", "currentText", u("Загрузка файла текущих настроек"));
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
        row("TForm1", "SpeedButton1", "checked", true);
        row("TForm1", "SpeedButton2", "checked", false);
        row("TForm1", "SpeedButton3", "checked", false);
        row("TForm1", "GroupBox11", "title", u(" Старый граммофон "));
        row("TForm1", "ComboBox6", "toolTip", u("Название песни"));
        row("TForm1", "BitBtn9", "toolTip", u("Играть"));
        row("TForm1", "BitBtn9", "enabled", true);
        row("TForm1", "BitBtn10", "toolTip", u("Пауза"));
        row("TForm1", "BitBtn10", "enabled", false);
        row("TForm1", "BitBtn11", "toolTip", u("Стоп"));
        row("TForm1", "BitBtn11", "enabled", false);
        row("TForm1", "GroupBox1", "title", u(" Фотография датируется: "));
        row("TForm1", "RichEdit4", "readOnly", true);
        row("TForm1", "RichEdit6", "readOnly", true);
        row("TForm1", "RichEdit5", "readOnly", true);
        row("TForm1", "BitBtn12", "toolTip", u("Поиск - F3 / Найти далее - F4"));
        row("TForm1", "BitBtn7", "text", u("Сохранить описание"));
        row("TForm1", "BitBtn7", "enabled", false);
        row("TForm1", "SaveTextAs", "text", u("Сохранить весь текст в файл..."));
        row("TForm1", "Copy", "text", u("Копировать выделенное"));
        row("TForm1", "CopyAll", "text", u("Копировать весь текст"));
        row("TForm1", "FindAt", "text", u("Найти..."));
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
        for (const char *box : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5",
                                "CheckBox6", "CheckBox7", "CheckBox8"})
            row("TForm1", box, "checked", false);
        row("TForm1", "ComboBox8", "count", 2);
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
            row(d, "Button1", "autoDefault", false);
            row(d, "Button2", "autoDefault", false);
            row(d, "GroupBox2", "title", u(" Где искать "));
            row(d, "RadioButton1", "checked", false);
            row(d, "RadioButton2", "checked", true);
            row(d, "RadioButton3", "checked", false);
            row(d, "RadioButton4", "checked", false);
            row(d, "RadioButton5", "checked", true);
            row(d, "CheckBox1", "text", u("С учетом регистра"));
            row(d, "CheckBox1", "checked", false);
        }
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
        QObject *o = control(formName, name);
        QVERIFY(o);
        const QVariant actual = o->property(property.constData());
        QVERIFY2(actual.isValid(), "no such property");
        QCOMPARE(actual, expected);
    }

    void hiddenAtDesign_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hidden");
        for (const char *n : {"Memo4", "Memo5", "ComboBox9", "RichEdit7", "Panel6", "Image3",
                              "Image9", "Image10", "Image16"})
            QTest::newRow(n) << QString::fromLatin1(n) << true;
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
        QCOMPARE(w->isHidden(), hidden);
    }

    void statusBarPanels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QStringList>("texts");
        auto u = [](const char *s) { return QString::fromUtf8(s); };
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
        f1->show();
        QVERIFY(QTest::qWaitForWindowExposed(f1));
        for (QSize size : {QSize(792, 545), QSize(1016, 707)}) {
            f1->resize(size);
            f1->PageControl1->setGeometry(0, 0, size.width(), size.height());
            for (int page = 0; page < 6; ++page) {
                f1->PageControl1->setCurrentIndex(page);
                QCoreApplication::processEvents();
            }
            for (PanelStatusBar *bar : {f1->StatusBar1, f1->StatusBar2}) {
                const QWidget *page = bar->parentWidget();
                QCOMPARE(bar->geometry().bottom(), page->height() - 1);
                QCOMPARE(bar->width(), page->width());
            }
            QCOMPARE(f1->StatusBar4->geometry().bottom(), f1->Panel8->contentsRect().bottom());
        }
        f1->resize(792, 545);
        f1->PageControl1->setGeometry(0, 0, 792, 545);
        f1->PageControl1->setCurrentIndex(0);
        f1->hide();
    }

    void timersConfiguredNotStarted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("singleShot");
        QTest::newRow("Timer1") << QStringLiteral("Timer1") << 500 << false;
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
        QCOMPARE(t->parent(), f1);
        QCOMPARE(t->interval(), interval);
        QCOMPARE(t->isSingleShot(), singleShot);
        QVERIFY(!t->isActive());
    }

    void menusInOrderAndDetached()
    {
        const QList<QAction *> text = {
            f1->SaveTextAs, f1->N2,       f1->Copy, f1->CopyAll,         f1->N3,
            f1->FindAt,     f1->FindNext, f1->N4,   f1->PrintText,       f1->N5,
            f1->Attributes, f1->Editor,   f1->N9,   f1->SearchEverywhere};
        QCOMPARE(f1->PopupMenu2->actions(), text);
        for (QAction *sep : {f1->N1, f1->N2, f1->N3, f1->N4, f1->N5, f1->N6, f1->N8, f1->N9})
            QVERIFY(sep->isSeparator());
        QCOMPARE(f1->PopupMenu1->actions(),
                 (QList<QAction *>{f1->StatisticTheme, f1->StatisticAll, f1->StatisticWide, f1->N1,
                                   f1->Indeks}));
        QCOMPARE(f1->PopupMenu3->actions(),
                 (QList<QAction *>{f1->SaveFotoAs, f1->CopyToClipboard, f1->EditPhotoshop, f1->N6,
                                   f1->PrintFoto, f1->N8, f1->CompareThenNow}));
        QCOMPARE(f1->PopupMenu4->actions(), (QList<QAction *>{f1->LibStat, f1->N7}));

        QCOMPARE(f1->PopupMenu1->defaultAction(), f1->StatisticTheme);
        QCOMPARE(f1->PopupMenu2->defaultAction(), f1->SaveTextAs);
        QCOMPARE(f1->PopupMenu3->defaultAction(), f1->SaveFotoAs);
        QCOMPARE(f1->PopupMenu4->defaultAction(), f1->LibStat);
        QVERIFY(f1->SaveTextAs->font().bold());

        for (QMenu *m : {f1->PopupMenu1, f1->PopupMenu2, f1->PopupMenu3, f1->PopupMenu4})
            QCOMPARE(m->parent(), f1);
        // The menus are attached by the behaviour; the form only asks for custom menus.
        for (QWidget *w : std::initializer_list<QWidget *>{f1->ListBox1, f1->RichEdit4,
                                                           f1->RichEdit1, f1->RichEdit3, f1->Image1,
                                                           f1->ComboBoxEx1, f1->ComboBoxEx2})
            QCOMPARE(w->contextMenuPolicy(), Qt::CustomContextMenu);
    }

    void variantButtonsAreExclusive()
    {
        QVERIFY(f1->VariantButtons->exclusive());
        QCOMPARE(f1->VariantButtons->buttons().size(), 3);
        f1->SpeedButton3->setChecked(true);
        QVERIFY(!f1->SpeedButton1->isChecked());
        QVERIFY(!f1->SpeedButton2->isChecked());
        f1->SpeedButton1->setChecked(true);
        QVERIFY(!f1->SpeedButton3->isChecked());
        QVERIFY(f1->SpeedButton4->isCheckable());
        QVERIFY(!f1->VariantButtons->buttons().contains(f1->SpeedButton4));
    }

    // The arrows keep the interval field's number, between 2 and 99 without wrapping.
    void upDownDrivesIntervalField()
    {
        f1->UpDown1->stepUp();
        QCOMPARE(f1->Edit1->text(), QStringLiteral("11"));
        f1->UpDown1->setValue(99);
        f1->UpDown1->stepUp();
        QCOMPARE(f1->Edit1->text(), QStringLiteral("99"));
        f1->UpDown1->setValue(2);
        f1->UpDown1->stepDown();
        QCOMPARE(f1->Edit1->text(), QStringLiteral("2"));
        f1->UpDown1->setValue(10);
        QCOMPARE(f1->Edit1->text(), QStringLiteral("10"));
    }

    void richPanesLook()
    {
        const QColor face = f1->palette().color(QPalette::Button);
        QCOMPARE(f1->RichEdit4->palette().color(QPalette::Base), face);
        QCOMPARE(f1->RichEdit6->palette().color(QPalette::Base), face);
        QCOMPARE(f1->RichEdit4->font().pixelSize(), 13);
        QVERIFY(f1->RichEdit4->font().bold());
        QCOMPARE(f1->RichEdit6->font().pixelSize(), 19);
        QVERIFY(f1->RichEdit6->font().bold());
        QCOMPARE(f1->RichEdit1->font().pixelSize(), 16);
        QCOMPARE(f1->RichEdit4->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(f1->RichEdit1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(f1->RichEdit3->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(f1->RichEdit2->frameShape(), QFrame::NoFrame);
        // A date typed into the date pane is centred.
        f1->RichEdit6->setPlainText(QStringLiteral("1905"));
        QCOMPARE(f1->RichEdit6->document()->firstBlock().layout()->textOption().alignment() &
                     Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        f1->RichEdit6->clear();
        // The hidden hint pane lays text out 476 pixels wide whether or not it is shown.
        QCOMPARE(f1->RichEdit7->lineWrapMode(), QTextEdit::FixedPixelWidth);
        QVERIFY(f1->RichEdit7->lineWrapColumnOrWidth() <= 476);
        QVERIFY(f1->RichEdit7->lineWrapColumnOrWidth() > 460);
    }

    void picturesStretchAsDesigned()
    {
        QVERIFY(f1->Image2->stretch());
        QVERIFY(f1->Image17->stretch());
        QVERIFY(!f1->Image1->stretch());
        QVERIFY(f3->Image1->stretch());
        QVERIFY(f3->Image1->hasPicture());
        QCOMPARE(f3->Image1->image().size(), QSize(69, 90));
    }

    void memoFieldsShowOneBoldValue_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *n : {"Memo1", "Memo2", "Memo3", "Memo6", "Memo7", "Memo8", "Memo9",
                              "Memo10", "Memo11", "Memo12", "Memo13"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }

    void memoFieldsShowOneBoldValue()
    {
        QFETCH(QString, name);
        auto *e = f1->findChild<QLineEdit *>(name);
        QVERIFY(e);
        QVERIFY(e->isReadOnly());
        QVERIFY(e->font().bold());
        QCOMPARE(e->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }

    void splashTitleFitsItsFrame()
    {
        for (QLabel *l : {f3->Label1, f3->Label2}) {
            QCOMPARE(l->font().pixelSize(), 32);
            QVERIFY(l->font().bold());
            QCOMPARE(l->palette().color(QPalette::WindowText), QColor(0, 0, 255));
            QVERIFY2(l->x() + l->sizeHint().width() <= f3->GroupBox1->width(),
                     qPrintable(l->text()));
        }
        QCOMPARE(f3->Label3->palette().color(QPalette::WindowText), QColor(192, 192, 192));
        QCOMPARE(f3->Label4->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }

    void chartPresentation()
    {
        QChart *chart = f1->Chart1->chart();
        QVERIFY(chart);
        QCOMPARE(chart->title(), QString::fromUtf8("Графическое представление содержимого "
                                                   "Фотоальбома"));
        QVERIFY(!chart->legend()->isVisible());
        QCOMPARE(chart->series(), (QList<QAbstractSeries *>{f1->Series1}));
        QCOMPARE(f1->Series1->count(), 0);

        // The slices' order, colours, pulled-out slice and marks are the content chart's
        // (frame/contentchart.h), which fills this series from the album's counts.
    }

    void libraryIcons()
    {
        const QList<QIcon> icons = ImageList1();
        QCOMPARE(icons.size(), 6);
        QList<QImage> images;
        for (const QIcon &icon : icons) {
            QVERIFY(!icon.isNull());
            const QImage img = icon.pixmap(16, 16).toImage();
            QCOMPARE(img.size(), QSize(16, 16));
            images.append(img);
        }
        for (int i = 0; i < images.size(); ++i)
            for (int j = i + 1; j < images.size(); ++j)
                QVERIFY2(images[i] != images[j], qPrintable(QStringLiteral("%1 %2").arg(i).arg(j)));
        QCOMPARE(f1->ComboBoxEx1->iconSize(), QSize(16, 16));
    }

    // The viewer's contents follow the picture: scroll ranges appear when it reaches beyond
    // the client area, scroll positions move it, and they go when it fits again.
    void viewerScrollsWithPicture()
    {
        f2->resize(640, 480);
        f2->show();
        QVERIFY(QTest::qWaitForWindowExposed(f2));
        QScrollBar *h = f2->ScrollBox->horizontalScrollBar();
        QScrollBar *v = f2->ScrollBox->verticalScrollBar();

        f2->Image1->setGeometry(0, 0, 2000, 1500);
        QCoreApplication::processEvents();
        QVERIFY(h->maximum() > 0);
        QVERIFY(v->maximum() > 0);
        h->setValue(100);
        v->setValue(50);
        QCOMPARE(f2->Image1->mapTo(f2->ScrollBox->viewport(), QPoint(0, 0)), QPoint(-100, -50));

        // Wider than the client area only: no vertical range.
        f2->Image1->setGeometry(0, 0, 1200, 200);
        QCoreApplication::processEvents();
        QVERIFY(h->maximum() > 0);
        QCOMPARE(v->maximum(), 0);

        // Centred and smaller than the client area: no ranges at all.
        f2->Image1->setGeometry(100, 80, 300, 200);
        QCoreApplication::processEvents();
        QCOMPARE(h->maximum(), 0);
        QCOMPARE(v->maximum(), 0);
        QCOMPARE(f2->Image1->mapTo(f2->ScrollBox->viewport(), QPoint(0, 0)), QPoint(100, 80));
        f2->hide();
    }
};

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
