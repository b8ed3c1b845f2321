// The album photograph's menu: save, clipboard, image editor, print, and the then-and-now
// comparison, on the album disc of the album tests.

#include "album/albumcursor.h"
#include "album/albumplace.h"
#include "catalogue/catalogueview.h"
#include "platform/jpeg/jpegdecoder.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/opener.h"
#include "preview/comparewindow.h"
#include "preview/photoexport.h"
#include "preview/viewer.h"
#include "tests/album/albumfixture.h"
#include "tests/support/stageaccess.h"
#include "ui/usagenotice.h"
#include "ui/viewerwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>

using namespace kraeved;
using namespace kraeved::test;

namespace {

// A file that cannot be opened reads as empty, so a copy that was not written differs from a
// source that has contents.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The tests share one AlbumRun. Each one puts a photograph on display, arms an answer for the
// dialogs or the opener, triggers a menu action and then looks at the recorded requests, the
// messages and the export counter. Since the run is shared, a test that opens another section goes
// back to theme 0, section 0 at its end.
class TestPhotoExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_album = std::make_unique<AlbumRun>();
        // Several tests call show() without opening a section and count on this one being open.
        m_album->openSection(0, 0);
    }

    void cleanupTestCase()
    {
        // The dialog responder holds a pointer to this object and writes to m_requests, so both
        // responders are removed before the album goes.
        setDialogResponder({});
        setOpenResponder({});
        m_album.reset();
    }

    void init()
    {
        // Qt Test calls init() before every data row as well, so a row sees only its own messages
        // and requests.
        m_album->run->messages.clear();
        m_requests.clear();
        setDialogResponder({});
        setOpenResponder({});
    }

    // The copy is the disc's file byte for byte, also for a file the album shows only as the
    // placeholder; each completed save counts one export.
    void saveWritesTheFileItself_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typedName");
        QTest::newRow("small photograph") << 0 << 0 << QStringLiteral("copy.jpg");
        // The album shows a placeholder for this file, yet the saved copy must hold the
        // photograph's own bytes.
        QTest::newRow("over 1,000,000 bytes") << 2 << 1 << QStringLiteral("big.jpg");
        // The typed extension changes only the name: the bytes are still compared with the JPEG
        // source, so no conversion may take place.
        QTest::newRow("other extension") << 0 << 2 << QStringLiteral("copy.bmp");
    }
    void saveWritesTheFileItself()
    {
        QFETCH(int, section);
        QFETCH(int, index);
        QFETCH(QString, typedName);
        m_album->openSection(0, section);
        QCOMPARE(m_album->show(index), 1);
        const QString target = m_out.filePath(typedName);
        // The answer has to be in place before the trigger, because the dialog is asked and
        // answered within that call.
        answerDialogs(DialogAnswer::file(target));
        // The counter runs on through the tests of the shared run, so only the difference is
        // compared.
        const int before = exports();

        form().album.savePhotoAction->trigger();

        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(m_requests.first().objectName, QStringLiteral("SavePictureDialog1"));
        const QString source = *parts().disc().find(cursor().currentName());
        QCOMPARE(readAll(target), readAll(source));
        QCOMPARE(exports(), before + 1);
        QCOMPARE(m_album->run->messageTitles(), QStringList{PhotoExport::savedCaption()});
        // Later tests call show() with indexes of section 0.
        m_album->openSection(0, 0);
    }

    void cancelledDialogsDoNothing()
    {
        QCOMPARE(m_album->show(0), 1);
        answerDialogs(DialogAnswer::cancel());
        const int before = exports();
        form().album.savePhotoAction->trigger();
        form().album.printPhotoAction->trigger();
        // Two recorded requests show that both commands got as far as their dialog, so the
        // unchanged counter comes from the cancelling and not from a command that didn't run.
        QCOMPARE(m_requests.size(), 2);
        QCOMPARE(exports(), before);
        QVERIFY(m_album->run->messages.isEmpty());
    }

    // The clipboard gets the picture as the album shows it: the photograph, or the placeholder
    // for a file over 1,000,000 bytes.
    void copyPutsThePictureOnTheClipboard_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("index");
        QTest::addColumn<QSize>("size");
        QTest::newRow("photograph 800x600") << 1 << 1 << QSize(800, 600);
        // The limit is inclusive: at 1,000,000 bytes the photograph itself is copied, 800x600, and
        // one byte more gives the 600x400 placeholder of the next row.
        QTest::newRow("exactly 1,000,000 bytes") << 2 << 0 << QSize(800, 600);
        QTest::newRow("placeholder 600x400 for 1,000,001 bytes") << 2 << 1 << QSize(600, 400);
    }
    void copyPutsThePictureOnTheClipboard()
    {
        QFETCH(int, section);
        QFETCH(int, index);
        QFETCH(QSize, size);
        m_album->openSection(0, section);
        QCOMPARE(m_album->show(index), 1);
        // The first two rows expect the same size, so a picture left from the row before could
        // pass for a new copy.
        QApplication::clipboard()->clear();
        const int before = exports();

        form().album.copyPhotoAction->trigger();

        QCOMPARE(QApplication::clipboard()->image().size(), size);
        QCOMPARE(exports(), before + 1);
        QCOMPARE(m_album->run->messageTitles(), QStringList{PhotoExport::copiedCaption()});
        m_album->openSection(0, 0);
    }

    // The editor gets the photograph's absolute path as one argument; nothing is counted.
    void editorGetsTheFileAndCountsNothing()
    {
        QCOMPARE(m_album->show(1, PhotoKind::New), 1);
        QList<OpenRequest> opened;
        // The lambda refers to the local list, so it may be called only while this test runs;
        // init() and cleanupTestCase() put an empty responder in its place.
        setOpenResponder([&](const OpenRequest &r) {
            opened << r;
            return false; // no editor: still silent
        });
        const int before = exports();
        form().album.editPhotoAction->trigger();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().kind, OpenKind::ImageEditor);
        // The expected name is written out in the disc's own form, with backslashes and the N of
        // the new variant; find() turns it into the real path.
        QCOMPARE(opened.first().target,
                 QFileInfo(*parts().disc().find(QStringLiteral("00\\00\\193000N.JPG")))
                     .absoluteFilePath());
        // The path must arrive whole as the last argument, not split into pieces.
        QCOMPARE(opened.first().arguments.last(), opened.first().target);
        QCOMPARE(exports(), before);
        QVERIFY(m_album->run->messages.isEmpty());
    }

    // Printing goes through the viewer into the PDF file the printer dialog names; the viewer
    // is closed again and the album stays where it was.
    void printWritesThePdf_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("index");
        QTest::newRow("photograph") << 0 << 0;
        QTest::newRow("placeholder") << 2 << 1;
    }
    void printWritesThePdf()
    {
        QFETCH(int, section);
        QFETCH(int, index);
        m_album->openSection(0, section);
        QCOMPARE(m_album->show(index), 1);
        // Printing goes through the viewer, so the name is kept to show afterwards that the cursor
        // hasn't moved.
        const QString name = cursor().currentName();
        // The section number in the name gives print0.pdf and print2.pdf, so neither row can pass
        // on the other's file.
        const QString pdf = m_out.filePath(QStringLiteral("print%1.pdf").arg(section));
        answerDialogs(DialogAnswer::pdf(pdf));
        const int before = exports();

        form().album.printPhotoAction->trigger();

        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(m_requests.first().kind, DialogKind::Print);
        const QByteArray bytes = readAll(pdf);
        QVERIFY(bytes.startsWith("%PDF"));
        // A PDF marks an embedded picture with this entry, so a page without a picture would fail
        // here although the file is a valid PDF.
        QVERIFY(bytes.contains("/Subtype /Image"));
        QCOMPARE(exports(), before + 1);
        QCOMPARE(m_album->run->messageTitles(), QStringList{PhotoExport::printedCaption()});
        QVERIFY(!m_album->stage().form2().isVisible());
        QCOMPARE(cursor().currentName(), name);
        m_album->openSection(0, 0);
    }

    // The viewer's picture for printing: the client area on white, the photograph fitted.
    void printImageIsTheViewerOnWhite()
    {
        QCOMPARE(m_album->show(0), 1);
        const QImage page = parts().viewer().printImage();
        QVERIFY(!page.isNull());
        // The pixel lies just inside the corner, where the background is expected and not the
        // fitted photograph.
        QCOMPARE(page.pixelColor(1, 1), QColor(Qt::white));
        QVERIFY(!m_album->stage().form2().isVisible());
    }

    // Without a photograph on display the commands are disabled and do nothing.
    void noPhotographNoCommands()
    {
        // A reload with FirstPhoto::Leave puts no photograph on display, which the next line
        // confirms.
        parts().place().reloadSection(AlbumPlace::Load::Quiet, AlbumPlace::FirstPhoto::Leave);
        QVERIFY(!cursor().hasPhoto());
        for (QAction *a : {form().album.savePhotoAction, form().album.copyPhotoAction,
                           form().album.editPhotoAction, form().album.printPhotoAction,
                           form().album.compareAction})
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        // A dialog that opened in spite of the missing photograph would be answered and recorded,
        // and so show up in m_requests.
        answerDialogs(DialogAnswer::file(m_out.filePath(QStringLiteral("none.jpg"))));
        // A disabled QAction ignores trigger(), so the methods are called directly to test their
        // own check for a photograph.
        parts().photoExport().savePhotoAs();
        parts().photoExport().printPhoto();
        QVERIFY(m_requests.isEmpty());
        m_album->openSection(0, 0);
        QVERIFY(form().album.savePhotoAction->isEnabled());
    }

    // The comparison needs the place's old and new photographs, whichever variant is shown.
    void compareEnabledForOldAndNew_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<char>("kind");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("S only") << 4 << 'S' << false;
        // A second variant is not enough: with P in place of N the command stays disabled.
        QTest::newRow("S+P") << 2 << 'S' << false;
        QTest::newRow("S+N") << 1 << 'S' << true;
        QTest::newRow("S+N, N shown") << 1 << 'N' << true;
        // The displayed variant is neither of the two compared, so the state must come from what
        // the place has and not from what is shown.
        QTest::newRow("S+N+P, P shown") << 0 << 'P' << true;
    }
    void compareEnabledForOldAndNew()
    {
        QFETCH(int, index);
        QFETCH(char, kind);
        QFETCH(bool, enabled);
        // The enumerators of PhotoKind are the variant letters, so the column's char can be cast
        // to one.
        QCOMPARE(m_album->show(index, static_cast<PhotoKind>(char16_t(kind))), 1);
        QCOMPARE(form().album.compareAction->isEnabled(), enabled);
        // All the other commands stay as they are.
        QVERIFY(form().album.savePhotoAction->isEnabled() &&
                form().album.printPhotoAction->isEnabled());
    }

    // The window opens modal over the main window; Esc closes it and the album is exactly as
    // it was.
    void compareOpensAndClosesLeavingTheAlbum()
    {
        QCOMPARE(m_album->show(0, PhotoKind::New), 1);
        const auto state = albumState();

        form().album.compareAction->trigger();
        QVERIFY(m_album->run->messages.isEmpty());
        CompareWindow *window = openComparison();
        QVERIFY(window);
        QCOMPARE(window->windowModality(), Qt::ApplicationModal);
        QCOMPARE(window->parentWidget(), &form());
        // QPointer becomes null when its object is destroyed, so the wait below proves that the
        // window is deleted and not merely hidden. The deletion may need a turn of the event loop,
        // hence QTRY_VERIFY.
        QPointer<CompareWindow> guard(window);
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!guard);

        QCOMPARE(albumState(), state);
    }

private:
    MainWindow &form() const { return m_album->form(); }
    AlbumCursor &cursor() const { return m_album->cursor(); }
    StageAccess parts() const { return m_album->run->parts(); }

    // The counter is read from the settings page as the user sees it; text that is not a number
    // would count as 0.
    int exports() const { return form().settings.exportCountField->text().toInt(); }

    void answerDialogs(const DialogAnswer &answer)
    {
        // The answer is captured by value because the callers pass temporaries. It serves all
        // requests until the responder is replaced, and each request is recorded before the answer
        // is returned.
        setDialogResponder([this, answer](const DialogRequest &r) {
            m_requests << r;
            return answer;
        });
    }

    static CompareWindow *openComparison()
    {
        // Top-level windows are searched first, then all widgets, which also finds a comparison
        // window embedded in another one. Hidden windows are passed over, and null means that none
        // is open.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *c = qobject_cast<CompareWindow *>(w); c && c->isVisible())
                return c;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *c = qobject_cast<CompareWindow *>(w); c && c->isVisible())
                return c;
        return nullptr;
    }

    // Flattens what the user sees of the album into strings: index, name, both text panes, then
    // one "name:enabled:checked" entry per button with 1 or 0 for the flags. Two states can then
    // be compared in one step, and a failure can be traced to its entry.
    QStringList albumState() const
    {
        const MainWindow &f = form();
        QStringList s{QString::number(cursor().currentIndex()), cursor().currentName(),
                      f.album.descriptionPane->toPlainText(), f.album.datingPane->toPlainText()};
        // The casts to the common base give the braced list one element type, which the loop
        // needs.
        for (const QAbstractButton *b :
             {static_cast<QAbstractButton *>(f.album.oldVariantButton),
              static_cast<QAbstractButton *>(f.album.newVariantButton),
              static_cast<QAbstractButton *>(f.album.planVariantButton),
              static_cast<QAbstractButton *>(f.album.previousPhotoButton),
              static_cast<QAbstractButton *>(f.album.nextPhotoButton),
              static_cast<QAbstractButton *>(f.album.firstPhotoButton),
              static_cast<QAbstractButton *>(f.album.lastPhotoButton)})
            s << QStringLiteral("%1:%2:%3")
                     .arg(b->objectName())
                     .arg(b->isEnabled())
                     .arg(b->isChecked());
        return s;
    }

    // Held by pointer so that initTestCase() builds it and cleanupTestCase() destroys it, both
    // while the application exists.
    std::unique_ptr<AlbumRun> m_album;
    // Shared by the tests, so the output files have different names; the directory is removed with
    // the test object.
    QTemporaryDir m_out;
    QList<DialogRequest> m_requests;
};

QTEST_MAIN(TestPhotoExport)
#include "tst_photoexport.moc"
