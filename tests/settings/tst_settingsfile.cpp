// The settings file's values by name: each value read from and written to its own line, the
// lines the program does not use kept, a list left empty keeping the stored choice.

#include "platform/files/error.h"
#include "settings/settingsfile.h"

#include <QTest>

using namespace kraeved;

namespace {

// A whole file whose value lines each hold a number of their own (the flags 1, the variant N),
// and whose text lines say which line they are.
QStringList distinctLines()
{
    QStringList lines;
    // Every line starts as text, so a number line left out of the loop below would still hold
    // "text n", which does not parse as a number.
    for (int i = 0; i < SettingsFile::LineCount; ++i)
        lines << QStringLiteral("text %1").arg(i);
    for (int line :
         {SettingsFile::RunCount, SettingsFile::ActivePage, SettingsFile::Theme,
          SettingsFile::Section, SettingsFile::Photo, SettingsFile::Book, SettingsFile::Article,
          SettingsFile::Film, SettingsFile::AboutEntry, SettingsFile::MusicOrder,
          SettingsFile::FlashMode, SettingsFile::Exports, SettingsFile::WorkingSeconds})
        lines[line] = QString::number(line * 10);
    for (int line : {SettingsFile::EventSounds, SettingsFile::Preview, SettingsFile::PreviewHints,
                     SettingsFile::BlinkNew, SettingsFile::BlinkPlan, SettingsFile::ContinuousMusic,
                     SettingsFile::FlashDescription, SettingsFile::Maximise})
        lines[line] = QStringLiteral("1");
    lines[SettingsFile::VersionLine] = QStringLiteral("2");
    lines[SettingsFile::Variant] = QStringLiteral("N");
    return lines;
}

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyValueStandsOnItsOwnLine()
    {
        const SettingsFile file(distinctLines(), QStringLiteral("KRAEVED.INI"));
        const Settings v = file.values();
        using F = SettingsFile;
        const QList<std::pair<qint64, int>> numbers = {{v.runCount, F::RunCount},
                                                       {v.activePage, F::ActivePage},
                                                       {v.theme, F::Theme},
                                                       {v.section, F::Section},
                                                       {v.photo, F::Photo},
                                                       {v.book, F::Book},
                                                       {v.article, F::Article},
                                                       {v.film, F::Film},
                                                       {v.aboutEntry, F::AboutEntry},
                                                       {v.musicOrder, F::MusicOrder},
                                                       {v.flashMode, F::FlashMode},
                                                       {v.exports, F::Exports},
                                                       {v.workingSeconds, F::WorkingSeconds}};
        for (const auto &[value, line] : numbers)
            QCOMPARE(value, qint64(line * 10));
        for (bool flag : {v.eventSounds, v.preview, v.previewHints, v.blinkNew, v.blinkPlan,
                          v.continuousMusic, v.flashDescription, v.maximise})
            QVERIFY(flag);
        QCOMPARE(v.variant, PhotoKind::New);

        // Written back into a file of zeros, the values give the same lines; the text lines
        // and the version stay as they were.
        QStringList zeros = distinctLines();
        for (int line = 3; line < SettingsFile::LineCount; line += 2)
            zeros[line] = QStringLiteral("0");
        SettingsFile blank(zeros, QStringLiteral("KRAEVED.INI"));
        blank.setValues(v);
        QCOMPARE(blank.lines(), distinctLines());
    }

    void aListLeftEmptyKeepsTheStoredChoice()
    {
        SettingsFile file(distinctLines(), QStringLiteral("KRAEVED.INI"));
        Settings v = file.values();
        // -1 is the index a Qt list reports when nothing is selected. setValues() has to leave the
        // stored line alone for it, so Theme keeps 7 * 10 and Book 15 * 10, while the 3 set for
        // the page is still written and shows that the call did its work.
        v.theme = -1;
        v.book = -1;
        v.activePage = 3;
        file.setValues(v);
        QCOMPARE(file.text(SettingsFile::Theme), QStringLiteral("70"));
        QCOMPARE(file.text(SettingsFile::Book), QStringLiteral("150"));
        QCOMPARE(file.text(SettingsFile::ActivePage), QStringLiteral("3"));
    }

    void aValueThatIsNoNumberNamesItsLine()
    {
        QStringList lines = distinctLines();
        lines[SettingsFile::Film] = QStringLiteral("x");
        const SettingsFile file(lines, QStringLiteral("KRAEVED.INI"));
        // QFAIL records the failure and leaves the test, so a values() that returns normally
        // cannot pass unnoticed.
        try {
            file.values();
            QFAIL("a value that is no number was read");
        } catch (const Error &e) {
            // The message names the bad text, the file name given to the constructor and the line.
            // The number is the same index that was used to plant the "x", with nothing added to
            // it.
            QCOMPARE(e.message(),
                     QStringLiteral("\"x\" не является целым числом (файл \"KRAEVED.INI\", "
                                    "строка %1).")
                         .arg(SettingsFile::Film));
        }
    }
};

// The guiless main creates a QCoreApplication only, so the test runs without a display.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
