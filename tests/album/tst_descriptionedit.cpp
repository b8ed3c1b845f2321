// The maintainer's description editing: the panes written back to the description file of the
// variant on display, the date as its last line.

#include "album/albumplace.h"
#include "album/descriptionedit.h"
#include "catalogue/catalogueview.h"
#include "platform/rtf/richpane.h"
#include "tests/album/albumfixture.h"
#include "tests/support/stageaccess.h"

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>

using namespace kraeved;
using namespace kraeved::test;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The paragraphs of an RTF file as the program reads it.
QStringList paragraphsOf(const QString &path)
{
    RichPane pane;
    pane.loadFile(path);
    return pane.toPlainText().split(u'\n');
}

} // namespace

class TestDescriptionEdit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        MainStageOptions options;
        options.maintainer = true;
        m_album = std::make_unique<AlbumRun>(QMap<int, QString>{}, options);
        m_album->openSection(0, 0);
        m_album->run->messages.clear(); // the usage notice of a first run
    }
    void cleanup() { m_album.reset(); }

    // The date typed into the date pane becomes the file's last line and comes back into the
    // date pane, not into the description.
    void editedDateIsTheLastLine()
    {
        QCOMPARE(m_album->show(0), 1);
        QVERIFY(form().album.saveDescriptionButton->isEnabled());
        form().album.datingPane->setPlainText(QStringLiteral("1906 год"));
        QTest::mouseClick(form().album.saveDescriptionButton, Qt::LeftButton);

        QVERIFY(m_album->run->messages.isEmpty());
        QCOMPARE(paragraphsOf(file(u"00\\00\\192005S.RTF")).last(), QStringLiteral("1906 год"));
        QCOMPARE(form().album.datingPane->toPlainText(), QStringLiteral("1906 год"));
        QVERIFY(!form().album.descriptionPane->toPlainText().contains(QStringLiteral("1906")));
        QVERIFY(form().album.descriptionPane->toPlainText().contains(
            QStringLiteral("Вид с реки на пристань.")));
        QVERIFY(form().album.descriptionPane->toolTip().startsWith(
            QStringLiteral("Отредактировано: ")));
    }

    // Saving again without changes keeps the text: the date is split off on loading and
    // appended again on saving.
    void savingTwiceKeepsTheText()
    {
        QCOMPARE(m_album->show(0), 1);
        const QString path = file(u"00\\00\\192005S.RTF");
        QCOMPARE(parts().descriptionEdit().saveDescription(), 1);
        const QStringList once = paragraphsOf(path);
        const QByteArray onceBytes = readAll(path);
        QCOMPARE(once.last(), QStringLiteral("1905 год"));
        QCOMPARE(parts().descriptionEdit().saveDescription(), 1);
        QCOMPARE(paragraphsOf(path), once);
        QCOMPARE(readAll(path), onceBytes);
        QCOMPARE(form().album.datingPane->toPlainText(), QStringLiteral("1905 год"));
    }

    // The variant on display is the one whose description is written.
    void newVariantWritesItsOwnFile()
    {
        QCOMPARE(m_album->show(1, PhotoKind::New), 1);
        const QByteArray oldBefore = readAll(file(u"00\\00\\193000S.RTF"));
        QTextCursor c(form().album.descriptionPane->document());
        c.movePosition(QTextCursor::Start);
        c.insertText(QStringLiteral("Сейчас: "));
        QCOMPARE(parts().descriptionEdit().saveDescription(), 1);
        QVERIFY(paragraphsOf(file(u"00\\00\\193000N.RTF"))
                    .first()
                    .startsWith(QStringLiteral("Сейчас: ")));
        QCOMPARE(readAll(file(u"00\\00\\193000S.RTF")), oldBefore);
    }

    // A photograph without a description gets the two lines the panes show.
    void missingDescriptionIsCreated()
    {
        QCOMPARE(m_album->show(4), 1);
        const QString path = m_album->disc.path() + QStringLiteral("/00/00/196000S.RTF");
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(parts().descriptionEdit().saveDescription(), 1);
        QCOMPARE(paragraphsOf(path), (QStringList{QStringLiteral("- Описание отсутствует -"),
                                                  QStringLiteral("Неизвестно")}));
    }

    // A read-only folder: the old file stays byte for byte, a message says so, and the panes
    // keep what was typed.
    void readOnlyFolderKeepsTheOldFile()
    {
        QCOMPARE(m_album->show(0), 1);
        const QString path = file(u"00\\00\\192005S.RTF");
        const QByteArray before = readAll(path);
        const QString folder = QFileInfo(path).absolutePath();
        const auto permissions = QFile::permissions(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadUser | QFileDevice::ExeUser);
        form().album.datingPane->setPlainText(QStringLiteral("1907 год"));
        QTest::mouseClick(form().album.saveDescriptionButton, Qt::LeftButton);
        QFile::setPermissions(folder, permissions);

        QCOMPARE(readAll(path), before);
        QCOMPARE(m_album->run->messageTitles(), QStringList{DescriptionEdit::failureTitle()});
        QVERIFY(
            m_album->run->messages.first().text.contains(QStringLiteral("00\\00\\192005S.RTF")));
        QCOMPARE(form().album.datingPane->toPlainText(), QStringLiteral("1907 год"));
        QVERIFY(!form().album.descriptionPane->toPlainText().contains(QStringLiteral("1907")));
    }

    // Without a photograph on display there is nothing to save into.
    void noPhotographNoSave()
    {
        parts().place().reloadSection(AlbumPlace::Load::Quiet, AlbumPlace::FirstPhoto::Leave);
        QVERIFY(!form().album.saveDescriptionButton->isEnabled());
        QCOMPARE(parts().descriptionEdit().saveDescription(), -1);
        m_album->openSection(0, 0);
        QVERIFY(form().album.saveDescriptionButton->isEnabled());
    }

    void disabledWithoutMaintainerMode()
    {
        m_album.reset();
        m_album = std::make_unique<AlbumRun>();
        m_album->openSection(0, 0);
        QVERIFY(!form().album.saveDescriptionButton->isEnabled());
        QVERIFY(form().album.descriptionPane->isReadOnly());
        QVERIFY(form().album.datingPane->isReadOnly());
    }

private:
    MainWindow &form() const { return m_album->form(); }
    StageAccess parts() const { return m_album->run->parts(); }
    QString file(QStringView discPath) const { return *parts().disc().find(discPath); }

    std::unique_ptr<AlbumRun> m_album;
};

QTEST_MAIN(TestDescriptionEdit)
#include "tst_descriptionedit.moc"
