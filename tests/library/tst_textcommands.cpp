// The text panes' context menu on the running program: saving, copying and printing a text with
// the additions of its page, the usage notice and export counter, the menu's enabled items, the
// maintainer's font and editor commands, and writes that fail.

#include "tests/library/libraryfixture.h"

#include "album/albumcursor.h"
#include "platform/rtf/rtfreader.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/opener.h"
#include "tests/support/fulldisc.h"
#include "ui/uitexts.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>

using namespace kraeved;
using kraeved::test::LibraryRun;
using kraeved::test::paneText;

namespace {

// Used both as a whole paragraph of a saved file and as a piece of the clipboard text.
const QString Attribution = QString::fromUtf8(uitexts::AttributionLine);

// The paragraphs of an RTF file read back with our reader, without empty ones at the end.
QStringList paragraphsOfFile(const QString &path)
{
    // The file is read into a bare document without a pane, so the result shows what was written
    // and not what is on the screen.
    QTextDocument doc;
    loadRichTextFile(path, doc);
    QStringList paragraphs;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        paragraphs.append(b.text());
    // Only empty paragraphs at the end are dropped; one in the middle stays and would make an
    // exact comparison fail.
    while (!paragraphs.isEmpty() && paragraphs.constLast().isEmpty())
        paragraphs.removeLast();
    return paragraphs;
}

QString pdfText(const QString &pdf)
{
    QProcess p;
    // "-" as the output name makes pdftotext write to its standard output, where it is read below.
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // A program that does not start or runs longer than 20 seconds gives an empty string, and the
    // search for the expected text then fails.
    if (!p.waitForFinished(20000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Answers every dialog: a save or print request with `file`, anything else with a cancel.
struct DialogAnswers {
    // Requests are kept in the order they came, so a case can check which dialog was asked for
    // first, or that none was.
    QList<DialogRequest> requests;
    explicit DialogAnswers(const QString &file)
    {
        // The responder holds a pointer to this object, so the object has to stay where it was
        // made and outlive every command that may open a dialog.
        setDialogResponder([this, file](const DialogRequest &r) {
            requests.append(r);
            // Font is the one kind that is cancelled; a request of any other kind is answered with
            // the file.
            return r.kind == DialogKind::Font ? DialogAnswer::cancel() : DialogAnswer::file(file);
        });
    }
    // The responder is shared by the whole process. Taking it away here, also when a failed check
    // leaves the case early, keeps later dialogs from calling into a destroyed object.
    ~DialogAnswers() { setDialogResponder({}); }
};

// Holds copied values and not the pane itself, so a state taken before a command can still be
// compared after it.
struct PaneState {
    QString text;
    bool selection = false;
    int scroll = 0;
    static PaneState of(const RichPane *pane)
    {
        return {paneText(pane), pane->textCursor().hasSelection(),
                pane->verticalScrollBar()->value()};
    }
};

// The cursor is set before the page is shown, so that the album opens on the photograph whose
// description, date and file name the data rows expect.
void showAlbumPhoto(LibraryRun &r)
{
    r.run->parts().cursor().moveTo(0, PhotoKind::Old);
    showPage(*r.form().shared.pages, Page::Album);
}

} // namespace

// Each case starts its own LibraryRun and triggers the menu's actions as a reader would, then
// looks at the results outside the pane: files, clipboard, messages and the export counter.
// Dialogs and external programs are answered by responders, so nothing waits for a user.
class TestTextCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveAddsThePageLines_data()
    {
        // The expected list is the complete file, paragraph by paragraph, so a line added where
        // none belongs fails as surely as one left out.
        QTest::addColumn<Page>("page");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("library article: text, then the source line")
            << Page::Library
            << QStringList{QStringLiteral("Основание города"),
                           QStringLiteral("Текст первой статьи."), Attribution};
        QTest::newRow("album description: text, date line, source line")
            << Page::Album
            << QStringList{QStringLiteral("Пристань на реке."),
                           QStringLiteral("Фотография датируется: 1905 год"), Attribution};
        QTest::newRow("About text: nothing added")
            << Page::About << QStringList{QStringLiteral("Основной текст 0.")};
    }
    void saveAddsThePageLines()
    {
        QFETCH(Page, page);
        QFETCH(QStringList, expected);
        LibraryRun r;
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("article.rtf"));
        DialogAnswers answers(file);
        if (page == Page::Album)
            showAlbumPhoto(r);
        else
            showPage(*r.form().shared.pages, page);
        RichPane *pane = r.text().paneOf(page);
        // A small selection is made first for two reasons: the file must still hold the whole
        // text, and the check below can tell whether the command touched the pane's selection.
        pane->selectRange(2, 3);
        // The added lines belong to the file only, so the pane's text is remembered to show that
        // they do not stay in it.
        const QString before = paneText(pane);
        const int exports = r.exports();

        r.form().shared.saveTextAction->trigger();

        QCOMPARE(paragraphsOfFile(file), expected);
        QCOMPARE(paneText(pane), before);
        // The album and library panes end at their top without a selection; the About pane
        // is left alone.
        QCOMPARE(pane->textCursor().hasSelection(), page == Page::About);
        QCOMPARE(pane->verticalScrollBar()->value(), 0);
        QCOMPARE(r.run->messageTitles(), QStringList{QStringLiteral("Текст сохранен в файле.")});
        // One save counts as one export, however many lines were added.
        QCOMPARE(r.exports(), exports + 1);
        // The dialog offers the name chosen last next time.
        QCOMPARE(r.text().saveDialog().request().initialName, file);
        QCOMPARE(answers.requests.constFirst().objectName, QStringLiteral("SaveDialog1"));
    }

    void cancelledSaveDoesNothing()
    {
        LibraryRun r;
        showPage(*r.form().shared.pages, Page::Library);
        // Both commands are cancelled in the same run, so neither may leave a message or a count
        // behind.
        setDialogResponder([](const DialogRequest &) { return DialogAnswer::cancel(); });
        const int exports = r.exports();
        r.form().shared.saveTextAction->trigger();
        r.form().shared.printTextAction->trigger();
        // Removed before the checks, because a failed check returns from the function at once.
        setDialogResponder({});
        QVERIFY(r.run->messages.isEmpty());
        QCOMPARE(r.exports(), exports);
    }

    void failingWrite_data()
    {
        // The word in this column chooses how failingWrite() spoils the target.
        QTest::addColumn<QString>("how");
        QTest::newRow("read-only folder") << QStringLiteral("readonly");
        QTest::newRow("full disc") << QStringLiteral("full");
        QTest::newRow("folder is a file") << QStringLiteral("notafolder");
    }
    void failingWrite()
    {
        QFETCH(QString, how);
        LibraryRun r;
        QTemporaryDir out;
        // The folder "locked" is made for every row. The full disc row needs it as an ordinary
        // writable folder, so that there only the writing itself can fail.
        QString file = out.filePath(QStringLiteral("locked/article.rtf"));
        QDir(out.path()).mkdir(QStringLiteral("locked"));
        if (how == u"readonly") {
            // Read and execute without write lets the folder be entered while no file can be
            // created in it.
            QFile::setPermissions(out.filePath(QStringLiteral("locked")),
                                  QFile::ReadOwner | QFile::ExeOwner);
            // Root is not held back by permissions. If the probe can be created, the save would
            // succeed too, so the row is skipped instead of failing.
            QFile probe(out.filePath(QStringLiteral("locked/probe")));
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QSKIP("permissions do not restrict this user (root)");
            }
        } else if (how == u"notafolder") {
            // "plain" is an ordinary file, so a path that goes through it as a folder cannot be
            // opened.
            DiscBuilder::writeFile(out.filePath(QStringLiteral("plain")), "x");
            file = out.filePath(QStringLiteral("plain/article.rtf"));
        }
        DialogAnswers answers(file);
        showPage(*r.form().shared.pages, Page::Library);
        const PaneState before = PaneState::of(r.form().library.articlePane);
        const int exports = r.exports();
        {
            // The inner block limits the life of this object to the command alone, so that it is
            // gone before the permissions are restored and the results are checked.
            std::unique_ptr<FullDisc> full;
            if (how == u"full") {
                full = std::make_unique<FullDisc>();
                if (!full->active())
                    QSKIP("the file-size limit cannot be set here");
            }
            r.form().shared.saveTextAction->trigger();
        }
        // Write access is given back before the first check, since a failed check returns and
        // would leave the folder locked when the temporary directory is removed.
        QFile::setPermissions(out.filePath(QStringLiteral("locked")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // One failure must give exactly one message, and the next check wants the file's name in
        // it.
        QCOMPARE(r.run->messages.size(), 1);
        QVERIFY2(r.run->messages.constFirst().text.contains(QStringLiteral("article.rtf")),
                 qPrintable(r.run->messages.constFirst().text));
        QVERIFY(r.run->messages.constFirst().title != QStringLiteral("Текст сохранен в файле."));
        QCOMPARE(r.exports(), exports);
        // The page's added lines must be gone from the pane after a failed write just as after a
        // good one.
        QCOMPARE(PaneState::of(r.form().library.articlePane).text, before.text);
        // No partly written file may stay behind, which matters most for the full disc, where
        // writing can begin and then stop.
        QVERIFY(!QFile::exists(file));
    }

    void printToPdf_data()
    {
        // The text column holds one paragraph to look for, not the whole page. The notice flag
        // stands for two things that go together, the message and the export count.
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("attribution");
        QTest::addColumn<bool>("notice");
        QTest::newRow("library: source line, notice, counted")
            << Page::Library << QStringLiteral("Текст первой статьи.") << true << true;
        QTest::newRow("About: nothing added, notice, counted")
            << Page::About << QStringLiteral("Основной текст 0.") << false << true;
        QTest::newRow("album: date and source line, no notice, not counted")
            << Page::Album << QStringLiteral("Пристань на реке.") << true << false;
    }
    void printToPdf()
    {
        QFETCH(Page, page);
        QFETCH(QString, text);
        QFETCH(bool, attribution);
        QFETCH(bool, notice);
        // Asked before the program is started, so a machine without the tool skips at once.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        LibraryRun r;
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("print.pdf"));
        DialogAnswers answers(pdf);
        if (page == Page::Album)
            showAlbumPhoto(r);
        else
            showPage(*r.form().shared.pages, page);
        const QString before = paneText(r.text().paneOf(page));
        const int exports = r.exports();

        r.form().shared.printTextAction->trigger();

        // simplified() turns line breaks and runs of spaces into single spaces, so a sentence
        // wrapped by the page layout is still found.
        const QString printed = pdfText(pdf).simplified();
        QVERIFY2(printed.contains(text), qPrintable(printed));
        // Compared with the flag and not just required, so the About row proves that the line is
        // absent.
        QCOMPARE(printed.contains(QStringLiteral("Энциклопедия Верхнелуговска")), attribution);
        QCOMPARE(printed.contains(QStringLiteral("Фотография датируется: 1905 год")),
                 page == Page::Album);
        QCOMPARE(paneText(r.text().paneOf(page)), before);
        // For the album the list must be empty: printing there gives no message of any kind.
        QCOMPARE(r.run->messageTitles(),
                 notice ? QStringList{QStringLiteral("Текст отправлен на принтер.")}
                        : QStringList{});
        QCOMPARE(r.exports(), exports + (notice ? 1 : 0));
        QCOMPARE(answers.requests.constFirst().objectName, QStringLiteral("PrintDialog1"));
    }

    void menuStates()
    {
        LibraryRun r;
        MainWindow &f = r.form();
        showPage(*f.shared.pages, Page::Library);
        // The starting state is set by hand, so that Copy is off because nothing is selected and
        // not by chance. The menu is then refreshed by a direct call, as no menu is opened here.
        f.library.articlePane->collapseSelection();
        r.text().updateTextMenu();
        QVERIFY(!f.shared.copyAction->isEnabled());
        QVERIFY(f.shared.findAction->isEnabled());
        QVERIFY(f.shared.findNextAction->isEnabled());
        f.library.articlePane->selectRange(0, 4);
        r.text().updateTextMenu();
        QVERIFY(f.shared.copyAction->isEnabled());

        // The selection just made is in the article pane; Copy must follow the pane of the page
        // now shown, which has none.
        showPage(*f.shared.pages, Page::About);
        r.text().updateTextMenu();
        QVERIFY(!f.shared.findAction->isEnabled());
        QVERIFY(!f.shared.findNextAction->isEnabled());
        QVERIFY(!f.shared.copyAction->isEnabled());
        // Without the maintainer's mode the font and editor commands stay off.
        QVERIFY(!f.shared.attributesAction->isEnabled());
        QVERIFY(!f.shared.editorAction->isEnabled());
    }

    void copyAndCopyAll()
    {
        LibraryRun r;
        MainWindow &f = r.form();
        showPage(*f.shared.pages, Page::Library);
        const int exports = r.exports();
        // Nine characters are exactly the first word of the heading "Основание города".
        f.library.articlePane->selectRange(0, 9);
        f.shared.copyAction->trigger();
        // The clipboard owns this object and may replace it at the next copy, which is why the
        // pointer is fetched again after Copy All.
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(mime->text(), QStringLiteral("Основание"));
        QVERIFY(mime->hasFormat(QStringLiteral("text/rtf")));
        QCOMPARE(r.exports(), exports + 1);

        // Triggered while the nine characters are still selected: the whole text must be copied
        // all the same, and the selection is gone afterwards.
        f.shared.copyAllAction->trigger();
        mime = QGuiApplication::clipboard()->mimeData();
        QVERIFY(mime->text().contains(QStringLiteral("Текст первой статьи.")));
        QVERIFY(mime->text().contains(Attribution));
        QVERIFY(mime->hasFormat(QStringLiteral("text/rtf")));
        QVERIFY(mime->hasHtml());
        // The source line is on the clipboard but must not remain in the pane.
        QVERIFY(!paneText(f.library.articlePane).contains(Attribution));
        QVERIFY(!f.library.articlePane->textCursor().hasSelection());
        QCOMPARE(r.exports(), exports + 2);
        // The two commands have different messages, listed in the order they were triggered. The
        // extra parentheses keep the macro from splitting the list at its comma.
        QCOMPARE(r.run->messageTitles(),
                 (QStringList{QStringLiteral("Выделенный текст скопирован в Буфер Обмена."),
                              QStringLiteral("Текст скопирован в Буфер Обмена.")}));

        showPage(*f.shared.pages, Page::About);
        f.shared.copyAllAction->trigger();
        // An exact comparison, unlike the one for the library, because nothing is added to an
        // About text. trimmed() ignores a line break at the end.
        QCOMPARE(QGuiApplication::clipboard()->text().trimmed(),
                 QStringLiteral("Основной текст 0."));
        QCOMPARE(r.exports(), exports + 3);
    }

    void commandsDoNothingOnOtherPages()
    {
        LibraryRun r;
        // The responder is there to record: a dialog opened by mistake would show up in requests.
        DialogAnswers answers(QStringLiteral("/nonexistent/x.rtf"));
        showPage(*r.form().shared.pages, Page::Cinema);
        r.form().shared.saveTextAction->trigger();
        r.form().shared.copyAllAction->trigger();
        r.form().shared.printTextAction->trigger();
        QVERIFY(answers.requests.isEmpty());
        QVERIFY(r.run->messages.isEmpty());
    }

    void maintainerEditor_data()
    {
        QTest::addColumn<Page>("page");
        // Paths are relative to the root of the disc and are joined to it in the last comparison.
        QTest::addColumn<QString>("file");
        QTest::newRow("album: the description of the photo shown")
            << Page::Album << QStringLiteral("00/00/192005S.RTF");
        QTest::newRow("library: the article shown")
            << Page::Library << QStringLiteral("TEXT/00/00.RTF");
        QTest::newRow("About: the main text") << Page::About << QStringLiteral("ABOUT/00.RTF");
    }
    void maintainerEditor()
    {
        QFETCH(Page, page);
        QFETCH(QString, file);
        // The value holds a program and an option, so the case also covers splitting it into the
        // two. It is set before the run starts and removed at the end, so that later cases do not
        // see it.
        qputenv("KRAEVED_TEXT_EDITOR", "myeditor --new-window");
        // The maintainer option is what switches the editor command on; menuStates() checks that
        // it is off without it.
        LibraryRun r(MainStageOptions{.maintainer = true});
        QList<OpenRequest> requests;
        setOpenResponder([&](const OpenRequest &q) {
            requests.append(q);
            // Answering true reports the editor as opened, so no message is expected.
            return true;
        });
        if (page == Page::Album)
            showAlbumPhoto(r);
        else
            showPage(*r.form().shared.pages, page);
        QVERIFY(r.form().shared.editorAction->isEnabled());
        r.form().shared.editorAction->trigger();
        // The responder refers to the local list, so it must be gone before this function returns.
        setOpenResponder({});
        qunsetenv("KRAEVED_TEXT_EDITOR");
        QCOMPARE(requests.size(), 1);
        QVERIFY(requests.constFirst().kind == OpenKind::TextEditor);
        QCOMPARE(requests.constFirst().program, QStringLiteral("myeditor"));
        // The option from the variable comes first and the file last, as a full path on the disc.
        QCOMPARE(requests.constFirst().arguments,
                 (QStringList{QStringLiteral("--new-window"), QDir(r.disc.path()).filePath(file)}));
        QVERIFY(r.run->messages.isEmpty());
    }

    void maintainerAttributes()
    {
        LibraryRun r(MainStageOptions{.maintainer = true});
        MainWindow &f = r.form();
        showPage(*f.shared.pages, Page::Library);
        QList<DialogRequest> requests;
        // Family, weight and colour are all set to values that are checked one by one below, so a
        // property lost on the way is noticed.
        QFont chosen(QStringLiteral("DejaVu Serif"));
        chosen.setPointSize(14);
        chosen.setBold(true);
        setDialogResponder([&](const DialogRequest &q) {
            requests.append(q);
            return DialogAnswer::withFont(chosen, Qt::red);
        });
        f.library.articlePane->selectRange(0, 9);
        f.shared.attributesAction->trigger();
        setDialogResponder({});
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.constFirst().objectName, QStringLiteral("FontDialog1"));
        // A cursor of its own reads the document, so the result does not depend on the pane's
        // selection. At position 4 it reports the format of the character before it, the fourth,
        // which lies inside the nine changed ones.
        QTextCursor c(f.library.articlePane->document());
        c.setPosition(4);
        QVERIFY(c.charFormat().font().bold());
        QCOMPARE(c.charFormat().foreground().color(), QColor(Qt::red));
        QCOMPARE(c.charFormat().font().family(), QStringLiteral("DejaVu Serif"));
        QVERIFY(r.run->messages.isEmpty());
        // Changing the look of a text is not an export, and the counter of a new run starts at 0.
        QCOMPARE(r.exports(), 0);
    }
};

// Unlike the history's cases, these need a full application object for the widgets and the
// clipboard.
QTEST_MAIN(TestTextCommands)
#include "tst_textcommands.moc"
