// What a user sees of the interface as a whole: window titles exactly as given, Qt's standard
// buttons in Russian, boxes wide enough for hand-broken lines, greyed glyphs on disabled buttons.

#include "app/mainstage.h"
#include "platform/widgets/messages.h"
#include "tests/support/stagerun.h"
#include "tools/mkdisc/discbuilder.h"
#include "ui/albumfinddialog.h"
#include "ui/formkit.h"
#include "ui/libraryfinddialog.h"
#include "ui/mainwindow.h"
#include "ui/usagenotice.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kraeved;
using kraeved::test::StageRun;

class TestInterface : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Test mode redirects the standard paths, so the stage runs below do not touch the real
        // settings of whoever runs the tests.
        QStandardPaths::setTestModeEnabled(true);
        // A locale other than Russian: the interface must not follow it.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void titlesAndStandardButtonsAreRussian()
    {
        QTemporaryDir disc;
        DiscBuilder(disc.path()).minimalDisc();
        StageRun run(disc.path());
        QVERIFY(run.start());
        QVERIFY(run.loaded);

        // Qt appends the application display name to every window title when one is set.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        QCOMPARE(run.stage().form1().windowTitle(),
                 QStringLiteral("Энциклопедия Верхнелуговска. © 2006 Все права защищены."));
        // The run has no settings file from earlier, so it counts as run 1, and the usage notice
        // is the one box expected.
        QCOMPARE(run.messageTitles(), QStringList{QStringLiteral("Внимание! Важная информация:")});

        // Qt's own texts of the standard buttons, whatever the locale.
        QDialogButtonBox buttons(QDialogButtonBox::Retry | QDialogButtonBox::Cancel |
                                 QDialogButtonBox::Ok);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
        // Only the absence of the English word is checked, which leaves the exact Russian wording
        // to the translation in use.
        QVERIFY2(!buttons.button(QDialogButtonBox::Retry)->text().contains(u"Retry"),
                 qPrintable(buttons.button(QDialogButtonBox::Retry)->text()));
        const auto box =
            makeMessageBox(nullptr, QMessageBox::Critical, QStringLiteral("Внимание!"),
                           QStringLiteral("Текст"), QMessageBox::Retry | QMessageBox::Cancel);
        QCOMPARE(box->button(QMessageBox::Cancel)->text(), QStringLiteral("Отмена"));
    }

    // One typeface family in every window: the main window's, the message boxes', the
    // comparison's and the search window's (these take the application's font).
    void oneTypefaceFamily()
    {
        QTemporaryDir disc;
        DiscBuilder(disc.path()).minimalDisc();
        StageRun run(disc.path());
        QVERIFY(run.start());
        const QString family = QFontInfo(run.stage().form1().font()).family();
        QVERIFY(!family.isEmpty());
        QCOMPARE(QFontInfo(QApplication::font()).family(), family);
        const auto box = makeMessageBox(nullptr, QMessageBox::Warning, QStringLiteral("Внимание!"),
                                        QStringLiteral("Текст"), QMessageBox::Ok);
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        QCOMPARE(QFontInfo(label->font()).family(), family);
        run.close();
    }

    void handBrokenLinesAreNotWrappedAgain_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("usage notice") << UsageNotice::usageNoticeText();
        QTest::newRow("two long lines")
            << QStringLiteral("Разрешение экрана должно быть не менее 800 на 600 точек, иначе "
                              "окно программы не поместится!\n  \nУстановите соответствующий "
                              "размер области экрана в настройках вашего рабочего стола.");
    }

    void handBrokenLinesAreNotWrappedAgain()
    {
        QFETCH(QString, text);
        const auto box = makeMessageBox(nullptr, QMessageBox::Warning, QStringLiteral("Внимание!"),
                                        text, QMessageBox::Ok);
        box->show();
        // The label gets its final size only when the box is laid out and shown, so the
        // measurements have to wait for this.
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        // This is the object name Qt itself gives the text label of a QMessageBox.
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        // Widths are measured with the label's own font, so the comparison holds whatever fonts
        // the machine has.
        const QFontMetrics fm(label->font());
        const QStringList lines = text.split(u'\n');
        int longest = 0;
        for (const QString &line : lines)
            longest = std::max(longest, fm.horizontalAdvance(line));
        // Guards the case itself: with short lines the box would be wide enough anyway and the
        // width check would prove nothing.
        QVERIFY2(longest > 500, "the case must be wider than Qt's preferred width");
        QVERIFY2(label->width() >= longest,
                 qPrintable(QStringLiteral("%1 < %2").arg(label->width()).arg(longest)));
        // No line was wrapped: the label is as high as its lines, not more.
        QVERIFY2(
            label->height() < (lines.size() + 1) * fm.lineSpacing(),
            qPrintable(
                QStringLiteral("%1 pixels for %2 lines").arg(label->height()).arg(lines.size())));
        // Leading blanks of an indented line are kept.
        QVERIFY(label->text().contains(QStringLiteral("white-space:pre")));
    }

    // Lines too long for the widest box the screen allows are wrapped, not cut off at its
    // edge: the whole text is in the box, and the box is on the screen.
    void linesLongerThanTheScreenWrap()
    {
        const QString longLine = QStringLiteral(
            "Этот диск содержит фотографии, тексты, фильмы и песни, которая едва ли поместится "
            "в одну строку окна, и копирование его частей разрешено только для личного "
            "пользования без права распространения");
        const QString text = longLine + QStringLiteral("\n  \n") + longLine;
        const auto box = makeMessageBox(nullptr, QMessageBox::Warning, QStringLiteral("Внимание!"),
                                        text, QMessageBox::Ok);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        const QRect screen = box->screen()->availableGeometry();
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(longLine) > screen.width(),
                 "the case must be wider than the screen");
        QVERIFY2(box->frameGeometry().width() <= screen.width(),
                 qPrintable(QString::number(box->frameGeometry().width())));
        // Nothing is cut: the label is as wide as its text needs at least, and wrapped.
        QVERIFY2(label->minimumSizeHint().width() <= label->width(),
                 qPrintable(QStringLiteral("%1 > %2")
                                .arg(label->minimumSizeHint().width())
                                .arg(label->width())));
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
        QVERIFY(label->height() > 4 * QFontMetrics(label->font()).lineSpacing());
        QVERIFY(label->text().contains(QStringLiteral("white-space:pre-wrap")));
    }

    void disabledGlyphsAreGrey_data()
    {
        QTest::addColumn<int>("glyph");
        QTest::newRow("play") << int(formkit::Glyph::Play);
        QTest::newRow("pause") << int(formkit::Glyph::Pause);
        QTest::newRow("stop") << int(formkit::Glyph::Stop);
    }

    void disabledGlyphsAreGrey()
    {
        QFETCH(int, glyph);
        const QIcon icon = formkit::glyphIcon(formkit::Glyph(glyph));
        const QImage normal = icon.pixmap(16, 16, QIcon::Normal).toImage();
        const QImage disabled = icon.pixmap(16, 16, QIcon::Disabled).toImage();
        // An icon that ignored the disabled mode would return the same picture twice.
        QVERIFY(normal != disabled);
        // Shows that colouredPixels does find ink in the enabled glyph; otherwise its zero for the
        // disabled one would say nothing.
        QVERIFY(colouredPixels(normal) > 10);
        verifyGreyedOut(disabled);
    }

    void playerButtonsUseGreyedGlyphs()
    {
        MainWindow f;
        const QList<QPushButton *> buttons{f.album.songPlayButton,   f.album.songPauseButton,
                                           f.album.songStopButton,   f.cinema.filmPlayButton,
                                           f.cinema.filmPauseButton, f.cinema.filmStopButton};
        for (QPushButton *b : buttons) {
            b->setEnabled(false);
            verifyGreyedOut(b->icon().pixmap(b->iconSize(), QIcon::Disabled).toImage());
        }
    }

    // Every caption of a check box or radio button fits its control, and no control runs into
    // the next one on its row, at the fonts the machine has.
    void captionsFitTheirControls()
    {
        MainWindow f1;
        LibraryFindDialog f4;
        AlbumFindDialog f5;
        QStringList faults;
        for (QWidget *form : std::initializer_list<QWidget *>{&f1, &f4, &f5}) {
            QList<QAbstractButton *> boxes;
            for (QCheckBox *c : form->findChildren<QCheckBox *>())
                boxes << c;
            for (QRadioButton *r : form->findChildren<QRadioButton *>())
                boxes << r;
            for (QAbstractButton *b : std::as_const(boxes)) {
                const QString where =
                    QString::fromLatin1(form->metaObject()->className()) + u' ' + b->objectName();
                if (b->sizeHint().width() > b->width())
                    faults << where + QStringLiteral(": needs %1, has %2")
                                          .arg(b->sizeHint().width())
                                          .arg(b->width());
                for (QWidget *other :
                     b->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                    if (other != b && !other->isHidden() &&
                        other->geometry().intersects(b->geometry()))
                        faults << where + QStringLiteral(" overlaps ") + other->objectName();
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

private:
    // Counts nearly opaque pixels that are not a light neutral grey. With alpha 255, (128,128,128)
    // is not counted, (40,40,40) is counted as dark ink because red is below 100, and
    // (200,120,120) is counted because its channels differ. Pixels with alpha below 200 are passed
    // over, so soft edges do not matter.
    static int colouredPixels(const QImage &image)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.alpha() >= 200 &&
                     (c.red() < 100 || c.red() != c.green() || c.green() != c.blue());
            }
        return n;
    }

    // Drawn, but only in grey and white: no colour and no dark ink of the enabled glyph.
    static void verifyGreyedOut(const QImage &image)
    {
        // Without this count a wholly transparent picture would pass, since it has no coloured
        // pixels either. A failed check returns from this helper only: the test is marked as
        // failed, but the caller's loop goes on.
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += image.pixelColor(x, y).alpha() >= 200;
        QVERIFY(inked > 10);
        QCOMPARE(colouredPixels(image), 0);
    }
};

QTEST_MAIN(TestInterface)
#include "tst_interface.moc"
