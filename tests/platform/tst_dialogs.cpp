/*
 * Runs the dialog, message and opener functions without a person at the screen: responder
 * callbacks take the place of windows and desktop, record what was asked and return prepared
 * answers. A test installs its answers with answerWith or recordOpens, calls a function, then
 * checks both the result and the recorded requests. The record lists are members shared by the
 * tests, so init empties them and cleanup takes the responders away. Some tests check real effects
 * instead: text in a printed PDF, URLs reaching Qt's desktop handlers, a script started as the
 * editor. The temporary folder lives as long as the test object, so files of one test are still
 * there in the next.
 */
#include "platform/widgets/dialogs.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/opener.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace kraeved;

// Test rows carry a DialogRequest through Qt's meta-type system. The macro has to stand outside
// any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(kraeved::DialogRequest)

namespace {

// Literals with Cyrillic go through here as UTF-8, so the result does not depend on the locale of
// the machine.
QString u(const char *s)
{
    return QString::fromUtf8(s);
}

// A file that cannot be opened gives empty bytes, the same as an empty file, so callers compare
// with contents that are not empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces whatever the file held and closes it on return. A failed open marks the test as failed
// but leaves only this helper; the calling test runs on.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Restores an environment variable when the test ends.
class EnvScope {
public:
    // A null value removes the variable, while an empty or blank one is set as it stands; the
    // editor tests need that difference. The name is kept as a bare pointer and must outlive the
    // object, which string literals do.
    EnvScope(const char *name, const QString &value) : m_name(name)
    {
        // Being set is remembered apart from the value, because qgetenv alone returns empty bytes
        // both for an empty variable and for none.
        m_had = qEnvironmentVariableIsSet(name);
        m_old = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    ~EnvScope()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had = false;
    QByteArray m_old;
};

} // namespace

// Receives the links the desktop is asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    // Has to be a slot with exactly this name: QDesktopServices finds it at run time from the
    // string "open" given to setUrlHandler.
    void open(const QUrl &url) { urls.append(url); }
};

class TestDialogs : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QList<DialogRequest> m_requests;
    QList<MessageRequest> m_messages;
    QList<OpenRequest> m_opens;

    QString file(const QString &name) const { return m_dir.filePath(name); }

    // Answers the dialogs in turn with the given answers; the last one repeats.
    void answerWith(QList<DialogAnswer> answers)
    {
        // The request is appended before the answer is picked, so size() - 1 is its own index.
        // With two answers, the third request has index 2 and takes answer min(2, 1) = 1. The list
        // must not be empty, and a test that installs new answers midway has to clear m_requests
        // first to start again from answer 0.
        setDialogResponder([this, answers](const DialogRequest &r) {
            m_requests.append(r);
            return answers.at(std::min<qsizetype>(m_requests.size() - 1, answers.size() - 1));
        });
    }

    void recordOpens(bool started = true)
    {
        // The value of started becomes the responder's reply, so passing false shows whether a
        // caller hands that reply on.
        setOpenResponder([this, started](const OpenRequest &r) {
            m_opens.append(r);
            return started;
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode points QStandardPaths at separate folders, so a run stays out of the user's
        // own settings and data.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
    }

    // Runs before each test function, and again before each data row. Only messages get a
    // responder here; a test that needs dialogs or opens answered installs its own, and one that
    // wants the real hand-off simply installs none.
    void init()
    {
        m_requests.clear();
        m_messages.clear();
        m_opens.clear();
        setMessageResponder([this](const MessageRequest &r) {
            m_messages.append(r);
            return QMessageBox::Ok;
        });
    }

    void cleanup()
    {
        // The installed lambdas hold this object and its lists. Taking them out here also covers
        // tests that stopped early at a failed check.
        setDialogResponder({});
        setOpenResponder({});
        setMessageResponder({});
    }

    // ---- save dialogs ----------------------------------------------------------------------

    void saveDialogsDescribeThemselves_data()
    {
        QTest::addColumn<DialogRequest>("request");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("text as RTF") << saveTextDialogRequest() << u("SaveDialog1")
                                     << u("Текст в формате RTF (*.rtf)") << u("rtf");
        QTest::newRow("photo as JPEG") << savePictureDialogRequest() << u("SavePictureDialog1")
                                       << u("JPEG Image File (*.jpg)") << u("jpg");
    }
    void saveDialogsDescribeThemselves()
    {
        QFETCH(DialogRequest, request);
        QFETCH(QString, objectName);
        QFETCH(QString, filter);
        QFETCH(QString, suffix);
        // The answer has no suffix on purpose, so the last check can see the request's own suffix
        // being added: "ответ" becomes "ответ.rtf" in one row and "ответ.jpg" in the other.
        answerWith({DialogAnswer::file(file(u("ответ")))});
        const std::optional<QString> chosen = askSaveFileName(nullptr, request);
        QCOMPARE(m_requests.size(), 1);
        const DialogRequest &seen = m_requests.first();
        QCOMPARE(seen.kind, DialogKind::SaveFile);
        QCOMPARE(seen.objectName, objectName);
        // The title's wording is left open; it just may not be empty.
        QVERIFY(!seen.title.isEmpty());
        QCOMPARE(seen.filter, filter);
        QCOMPARE(seen.defaultSuffix, suffix);
        QCOMPARE(seen.initialName, u("Kraeved"));
        QCOMPARE(chosen, file(u("ответ.") + suffix));
    }

    void theDefaultSuffixCompletesABareName_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");
        // The suffix is added only to a name that has none. Another suffix such as .txt is left
        // alone rather than replaced, and .RTF is not doubled to .RTF.rtf.
        QTest::newRow("bare name gets .rtf") << u("статья") << u("статья.rtf");
        QTest::newRow("blanks and no suffix") << u("моя статья") << u("моя статья.rtf");
        QTest::newRow("own suffix kept") << u("статья.txt") << u("статья.txt");
        QTest::newRow("suffix in capitals kept") << u("KRAEVED.RTF") << u("KRAEVED.RTF");
    }
    void theDefaultSuffixCompletesABareName()
    {
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        answerWith({DialogAnswer::file(file(answer))});
        QCOMPARE(askSaveFileName(nullptr, saveTextDialogRequest()), file(expected));
    }

    void theNameChosenLastIsOfferedAgain()
    {
        // One dialog object serves all three calls, because the remembered name lives in its
        // request; askSaveFileName takes a request by itself and would not show this.
        SaveFileDialog dialog(saveTextDialogRequest());
        answerWith({DialogAnswer::file(file(u("первый.rtf"))), DialogAnswer::cancel(),
                    DialogAnswer::file(file(u("второй")))});
        QCOMPARE(dialog.exec(nullptr), file(u("первый.rtf")));
        QCOMPARE(dialog.exec(nullptr), std::nullopt);
        QCOMPARE(dialog.exec(nullptr), file(u("второй.rtf")));
        QCOMPARE(m_requests.size(), 3);
        QCOMPARE(m_requests[0].initialName, u("Kraeved"));
        // A cancel keeps the name chosen before.
        QCOMPARE(m_requests[1].initialName, file(u("первый.rtf")));
        // The third dialog still opens with the first name: the cancel in between did not put
        // "Kraeved" back, and the new choice is stored only after the answer arrives.
        QCOMPARE(m_requests[2].initialName, file(u("первый.rtf")));
        // What is remembered is the completed path with .rtf, not the bare name that was answered.
        QCOMPARE(dialog.request().initialName, file(u("второй.rtf")));
    }

    void aReadOnlyFileIsRefusedAndTheDialogAskedAgain()
    {
        const QString locked = file(u("закрыт.rtf"));
        writeFile(locked, "old");
        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        // Gives write permission back however the test ends, including a return from a failed
        // check, so the locked file does not stay behind in the shared folder.
        const auto unlock = qScopeGuard([&] {
            QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        });
        // The first answer is refused with one message and leads to a second dialog, whose answer
        // is accepted. That makes two requests and one message.
        answerWith({DialogAnswer::file(locked), DialogAnswer::file(file(u("открыт.rtf")))});
        QCOMPARE(askSaveFileName(nullptr, saveTextDialogRequest()), file(u("открыт.rtf")));
        QCOMPARE(m_requests.size(), 2);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].text.contains(u("закрыт.rtf")));
        QCOMPARE(readAll(locked), QByteArray("old"));

        // Insisting on the read-only file ends the request as a cancel.
        m_requests.clear();
        // A single answer repeats, so the second dialog gets the locked file again. The function
        // then gives up after two requests instead of asking without end.
        answerWith({DialogAnswer::file(locked)});
        QCOMPARE(askSaveFileName(nullptr, saveTextDialogRequest()), std::nullopt);
        QCOMPARE(m_requests.size(), 2);
    }

    void cancellingSavesNothing()
    {
        answerWith({DialogAnswer::cancel()});
        QCOMPARE(askSaveFileName(nullptr, savePictureDialogRequest()), std::nullopt);
        // A cancel is a normal outcome and shows no message, unlike the refusal of a read-only
        // file.
        QVERIFY(m_messages.isEmpty());
    }

    // ---- printing --------------------------------------------------------------------------

    void printingGoesToThePdfTheResponderNames()
    {
        const QString pdf = file(u("печать.pdf"));
        answerWith({DialogAnswer::pdf(pdf)});
        QPrinter printer(QPrinter::HighResolution);
        // askPrinter does not print; it sets up the printer passed in, and the checks below read
        // the format and file name back from that object.
        QVERIFY(askPrinter(nullptr, printer, printDialogRequest()));
        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(m_requests[0].kind, DialogKind::Print);
        QCOMPARE(m_requests[0].objectName, u("PrintDialog1"));
        QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
        QCOMPARE(printer.outputFileName(), pdf);

        QTextDocument doc;
        doc.setPlainText(u("Старая мельница на Луговой улице"));
        // The PDF is complete when print returns, so the reader can be started straight after it.
        doc.print(&printer);

        QProcess reader;
        // Needs pdftotext on the PATH; the "-" sends the text to standard output. If the program
        // cannot be started, waitForFinished returns false and the test fails there.
        reader.start(u("pdftotext"), {pdf, u("-")});
        QVERIFY(reader.waitForFinished(30000));
        QCOMPARE(reader.exitCode(), 0);
        // simplified turns line breaks and runs of blanks into single blanks, so the phrase is
        // found even if the page layout broke it across lines.
        const QString text = QString::fromUtf8(reader.readAllStandardOutput()).simplified();
        QVERIFY2(text.contains(u("Старая мельница на Луговой улице")), qPrintable(text));
    }

    void cancellingThePrintDialogLeavesThePrinterAlone()
    {
        // On a cancel askPrinter returns false and must leave the output file name as it was,
        // since the caller goes on owning the printer.
        answerWith({DialogAnswer::cancel()});
        QPrinter printer;
        const QString before = printer.outputFileName();
        QVERIFY(!askPrinter(nullptr, printer, printDialogRequest()));
        QCOMPARE(printer.outputFileName(), before);
    }

    // ---- fonts -----------------------------------------------------------------------------

    void theFontDialogKeepsItsSizeLimits_data()
    {
        QTest::addColumn<int>("answered");
        QTest::addColumn<int>("expected");
        // Sizes are held to the range 10 to 18: 8 becomes 10, 36 becomes 18, and 12 inside the
        // range is untouched.
        QTest::newRow("8 pt rises to 10") << 8 << 10;
        QTest::newRow("12 pt stays") << 12 << 12;
        QTest::newRow("36 pt falls to 18") << 36 << 18;
    }
    void theFontDialogKeepsItsSizeLimits()
    {
        QFETCH(int, answered);
        QFETCH(int, expected);
        // Family, weight and colour all differ from the starting values, so a result that merely
        // returned the starting font could not pass.
        QFont chosen(u("Liberation Serif"), answered);
        chosen.setBold(true);
        answerWith({DialogAnswer::withFont(chosen, Qt::darkRed)});
        // The starting font and colour should reach the request unchanged; the limits are checked
        // on the answer.
        const QFont start(u("Liberation Sans"), 11);
        const std::optional<ChosenFont> got = askFont(nullptr, fontDialogRequest(start, Qt::blue));
        QVERIFY(got);
        QCOMPARE(m_requests[0].objectName, u("FontDialog1"));
        QCOMPARE(m_requests[0].initialFont, start);
        QCOMPARE(m_requests[0].initialColor, QColor(Qt::blue));
        QCOMPARE(got->font.pointSize(), expected);
        QCOMPARE(got->font.family(), u("Liberation Serif"));
        QVERIFY(got->font.bold());
        QCOMPARE(got->color, QColor(Qt::darkRed));
    }

    void aFontAnswerWithoutColourKeepsTheColourAndCancelGivesNothing()
    {
        // The first answer names no colour, so the dark green of the request comes back with the
        // new font. The second answer serves the askFont call at the end.
        answerWith(
            {DialogAnswer::withFont(QFont(u("Liberation Sans"), 14)), DialogAnswer::cancel()});
        const std::optional<ChosenFont> got =
            askFont(nullptr, fontDialogRequest(QFont(), Qt::darkGreen));
        QVERIFY(got);
        QCOMPARE(got->color, QColor(Qt::darkGreen));
        QCOMPARE(askFont(nullptr, fontDialogRequest()), std::nullopt);
    }

    // ---- hand-offs -------------------------------------------------------------------------

    void linksAreCheckedBeforeTheyAreHandedOver_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("handed");
        // Only the http and https rows are handed over. "example.org" parses as a relative URL
        // with an empty scheme, so it is refused too and no scheme is guessed for it.
        QTest::newRow("https site") << u("https://example.org/kraeved") << true;
        QTest::newRow("http site") << u("http://www.example.org") << true;
        QTest::newRow("javascript refused") << u("javascript:alert(1)") << false;
        QTest::newRow("local file refused") << u("file:///etc/passwd") << false;
        QTest::newRow("no scheme refused") << u("example.org") << false;
        QTest::newRow("empty refused") << QString() << false;
    }
    void linksAreCheckedBeforeTheyAreHandedOver()
    {
        QFETCH(QString, address);
        QFETCH(bool, handed);
        recordOpens();
        QCOMPARE(openWebLink(address), handed);
        // A refused link must not reach the responder at all; a false result alone would not show
        // that.
        QCOMPARE(m_opens.size(), handed ? 1 : 0);
        if (handed) {
            QCOMPARE(m_opens[0].kind, OpenKind::WebLink);
            QCOMPARE(m_opens[0].url, QUrl(address));
            QVERIFY(m_opens[0].program.isEmpty());
        }
    }

    void theMailSubjectIsPercentEncoded()
    {
        recordOpens();
        QVERIFY(openMail(u("author@example.org"), u("\"Тест\" & 1?")));
        QCOMPARE(m_opens.size(), 1);
        QCOMPARE(m_opens[0].kind, OpenKind::Mail);
        QCOMPARE(m_opens[0].target, u("author@example.org"));
        QCOMPARE(m_opens[0].subject, u("\"Тест\" & 1?"));
        // The subject is encoded as UTF-8 bytes, Т becoming %D0%A2. The signs & and ? become %26
        // and %3F; left bare, the & would end the subject and begin another header field.
        QCOMPARE(m_opens[0].url.toEncoded(),
                 QByteArray("mailto:author@example.org?subject="
                            "%22%D0%A2%D0%B5%D1%81%D1%82%22%20%26%201%3F"));
        // An address that would smuggle its own query is refused.
        QVERIFY(!openMail(u("a@example.org?cc=b@example.org"), u("x")));
        // The count is still the one from the first mail, so the refusal came before anything was
        // handed over.
        QCOMPARE(m_opens.size(), 1);
    }

    void withoutAResponderTheDesktopGetsTheLink()
    {
        // No open responder is installed, so requests take the path through QDesktopServices,
        // where these handlers catch them before a browser or mail program starts.
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(u("https"), &catcher, "open");
        QDesktopServices::setUrlHandler(u("mailto"), &catcher, "open");
        QDesktopServices::setUrlHandler(u("file"), &catcher, "open");
        // Declared after catcher and therefore destroyed first, so the handlers are gone before
        // the object they point to.
        const auto unset = qScopeGuard([] {
            QDesktopServices::unsetUrlHandler(u("https"));
            QDesktopServices::unsetUrlHandler(u("mailto"));
            QDesktopServices::unsetUrlHandler(u("file"));
        });
        const QString film = file(u("фильм 01.avi"));
        writeFile(film, "RIFF");
        QVERIFY(openWebLink(u("https://example.org/")));
        QVERIFY(openMail(u("author@example.org"), u("Привет")));
        QVERIFY(openFile(film));
        // A file that does not exist gives false and no URL, which is why three calls out of four
        // are counted below.
        QVERIFY(!openFile(file(u("нет такого.avi"))));
        QCOMPARE(catcher.urls.size(), 3);
        QCOMPARE(catcher.urls[0], QUrl(u("https://example.org/")));
        QCOMPARE(catcher.urls[1].scheme(), u("mailto"));
        QCOMPARE(catcher.urls[2], QUrl::fromLocalFile(film));
    }

    void editorsComeFromTheEnvironment_data()
    {
        QTest::addColumn<bool>("image");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("fixedArguments");
        // Without a variable, or with a blank one, the image editor is gimp, while the text editor
        // has an empty program and the file goes to the desktop as a URL.
        QTest::newRow("image editor by default gimp")
            << true << QString() << u("gimp") << QStringList();
        QTest::newRow("image editor empty variable")
            << true << u("  ") << u("gimp") << QStringList();
        // The value is split at blanks unless double quotes hold it together: this path falls
        // apart into "/opt/my" and "editor/paint", while the quoted one in the next row stays
        // whole.
        QTest::newRow("image editor from variable")
            << true << u("/opt/my editor/paint --new") << u("/opt/my")
            << QStringList{u("editor/paint"), u("--new")};
        QTest::newRow("image editor quoted path")
            << true << u("\"/opt/my editor/paint\" --new") << u("/opt/my editor/paint")
            << QStringList{u("--new")};
        QTest::newRow("text editor by default the desktop")
            << false << QString() << QString() << QStringList();
        QTest::newRow("text editor from variable")
            << false << u("abiword") << u("abiword") << QStringList();
    }
    void editorsComeFromTheEnvironment()
    {
        QFETCH(bool, image);
        QFETCH(QString, variable);
        QFETCH(QString, program);
        QFETCH(QStringList, fixedArguments);
        // Also clears the variable for rows with a null value, so an editor set on the machine
        // running the tests does not change the defaults.
        const EnvScope env(image ? "KRAEVED_IMAGE_EDITOR" : "KRAEVED_TEXT_EDITOR", variable);
        const QString target = file(u("01 02; rm.jpg"));
        recordOpens(false);
        const bool started = image ? openInImageEditor(target) : openInTextEditor(target);
        QVERIFY(!started); // the responder's answer is passed on
        QCOMPARE(m_opens.size(), 1);
        const OpenRequest &r = m_opens[0];
        QCOMPARE(r.kind, image ? OpenKind::ImageEditor : OpenKind::TextEditor);
        QCOMPARE(r.target, target);
        QCOMPARE(r.program, program);
        // Exactly one way is used: with no program the file is in the URL and the arguments are
        // empty; with a program the URL is empty and the file comes last, after the fixed
        // arguments.
        if (program.isEmpty()) {
            QCOMPARE(r.url, QUrl::fromLocalFile(target));
            QVERIFY(r.arguments.isEmpty());
        } else {
            QVERIFY(r.url.isEmpty());
            QCOMPARE(r.arguments, fixedArguments + QStringList{target});
        }
    }

    // A real editor: a script that writes how many arguments it got and each of them.
    void theEditorGetsTheFileAsOneArgumentWithoutAShell_data()
    {
        QTest::addColumn<bool>("image");
        QTest::newRow("image editor") << true;
        QTest::newRow("text editor") << false;
    }
    void theEditorGetsTheFileAsOneArgumentWithoutAShell()
    {
        QFETCH(bool, image);
        const QString out = file(u("editor-args.txt"));
        // Both rows write to the same path. Output left by the first would end the wait of the
        // second at once and be taken for its own.
        QFile::remove(out);
        const QString script = file(u("editor script.sh"));
        // The script writes to a .part file and renames it when done, so once the output exists it
        // is complete. The arg call fills in the output path at all three places.
        writeFile(script, QStringLiteral("#!/bin/sh\n"
                                         "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; }"
                                         " > '%1.part' && mv '%1.part' '%1'\n")
                              .arg(out)
                              .toUtf8());
        QVERIFY(QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner));
        // The script's own path contains a blank, so it needs the quotes to be read as one program
        // name.
        const QString quoted = u("\"") + script + u("\"");
        const EnvScope env(image ? "KRAEVED_IMAGE_EDITOR" : "KRAEVED_TEXT_EDITOR", quoted);

        // Were the name handed to a shell, it would create these in the current folder.
        const QString canary = QDir::current().filePath(u("kraeved-canary"));
        // The second name is used in both command substitution forms, $( ) and backquotes; the
        // first follows a plain semicolon.
        const QString canary2 = QDir::current().filePath(u("kraeved-canary2"));
        QFile::remove(canary);
        QFile::remove(canary2);
        const QString target = file(u("фото 01; touch kraeved-canary $(touch kraeved-canary2)"
                                      " `touch kraeved-canary2` 'q\".jpg"));
        writeFile(target, "JPEG");
        QVERIFY(image ? openInImageEditor(target) : openInTextEditor(target));
        // The editor may still be running after the opener returns, so the test polls for its
        // output for up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
        // One argument equal to the whole name gives "1", then the name. The name holds blanks,
        // quotes and shell signs but no backslash, which the echo of some shells would change.
        QCOMPARE(QString::fromUtf8(readAll(out)), u("1\n") + target + u("\n"));
        QVERIFY(!QFile::exists(canary));
        QVERIFY(!QFile::exists(canary2));
    }

    void aMissingEditorStartsNothing()
    {
        // No responder is set, so a real start is attempted and has to fail. One variable holds a
        // bare program name, the other a full path to nothing.
        const EnvScope env("KRAEVED_IMAGE_EDITOR", u("kraeved-no-such-editor-here"));
        QVERIFY(!openInImageEditor(file(u("a.jpg"))));
        const EnvScope env2("KRAEVED_TEXT_EDITOR", file(u("not-there")));
        QVERIFY(!openInTextEditor(file(u("a.rtf"))));
    }
};

// Creates the application object that fonts and printing rely on. The moc output is included after
// the classes because they are declared in this source file and not in a header.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
