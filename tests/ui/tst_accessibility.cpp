// What a screen reader gets from the five windows, asked through Qt's accessibility interface as
// a reader asks it: every control a user can focus or click, and every pane and list, that is
// shown on a page of the loaded program has a name to say; and the Tab key walks each page in
// the order of its layout.

#include "tests/support/stagerun.h"
#include "tools/mkdisc/discbuilder.h"
#include "ui/accessnames.h"
#include "ui/albumfinddialog.h"
#include "ui/libraryfinddialog.h"
#include "ui/mainwindow.h"
#include "ui/splashwindow.h"
#include "ui/viewerwindow.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>

using namespace kraeved;

namespace {

QString accessibleName(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// What a reader says for the control. On Linux Qt speaks a drop-down list as its current item
// and tells its label through a relation, so there the name set for the list is what counts.
QString spokenName(QWidget *w)
{
    if (qobject_cast<QComboBox *>(w))
        return w->accessibleName();
    return accessibleName(w);
}

// Where a control is on its page.
QRect onPage(QWidget *w, QWidget *page)
{
    return QRect(w->mapTo(page, QPoint(0, 0)), w->size());
}

// The controls of `page` the Tab key stops at, in the order it does: the focus chain from the
// page on, kept to the page's shown controls that take the focus by the keyboard.
QList<QWidget *> tabStops(QWidget *page)
{
    QList<QWidget *> stops;
    QWidget *w = page->nextInFocusChain();
    for (int guard = 0; w != page && guard < 10000; ++guard, w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && !w->objectName().startsWith(u"qt_") &&
            !w->objectName().isEmpty())
            stops.append(w);
    }
    return stops;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_disc.isValid());
        DiscBuilder b(m_disc.path());
        b.minimalDisc();
        m_run = std::make_unique<test::StageRun>(m_disc.path());
        QVERIFY(m_run->start());
        QVERIFY(m_run->loaded);
        MainStage &stage = m_run->stage();
        stage.form1().shared.pulseTimer->stop();
        // Every focusable control enabled, so that none escapes the walk for being greyed out.
        for (QWidget *w : stage.form1().findChildren<QWidget *>())
            w->setEnabled(true);
    }

    void cleanupTestCase() { m_run.reset(); }

    void namesOfEveryControl_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("page");
        for (int page = 0; page < 6; ++page)
            QTest::newRow(qPrintable(QStringLiteral("main window, page %1").arg(page + 1)))
                << QStringLiteral("TForm1") << page;
        QTest::newRow("viewer") << QStringLiteral("TForm2") << -1;
        QTest::newRow("splash") << QStringLiteral("TForm3") << -1;
        QTest::newRow("library search") << QStringLiteral("TForm4") << -1;
        QTest::newRow("album search") << QStringLiteral("TForm5") << -1;
    }

    void namesOfEveryControl()
    {
        QFETCH(QString, window);
        QFETCH(int, page);
        MainStage &stage = m_run->stage();
        QWidget *form = nullptr;
        if (window == u"TForm1") {
            form = &stage.form1();
            stage.form1().shared.pages->setCurrentIndex(page);
            // The parts of the pages the program shows when there is something to show: the
            // strip's thumbnails and the cinema's second-disc request.
            for (PictureBox *slot : stage.form1().contents.thumbnailSlots())
                slot->setVisible(true);
            stage.form1().cinema.secondDiscPanel->setVisible(true);
        } else if (window == u"TForm2") {
            form = &stage.form2();
        } else if (window == u"TForm3") {
            form = &stage.form3();
        } else if (window == u"TForm4") {
            form = &stage.form4();
        } else {
            form = &stage.form5();
        }
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));

        int checked = 0;
        QStringList nameless;
        for (QWidget *w : accessnames::namedControls(form)) {
            if (!w->isVisible())
                continue;
            ++checked;
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
            QVERIFY2(iface && iface->isValid(), qPrintable(w->objectName()));
            if (spokenName(w).trimmed().isEmpty())
                nameless.append(QStringLiteral("%1 (%2)").arg(
                    w->objectName(), QString::fromLatin1(w->metaObject()->className())));
        }
        QVERIFY2(nameless.isEmpty(),
                 qPrintable(QStringLiteral("no name to say: ") + nameless.join(u", ")));
        if (window != u"TForm3")
            QVERIFY(checked > 0);
        if (window != u"TForm1")
            form->hide();
    }

    // The picture-only buttons say what they do, not only "button".
    void pictureButtonsSayWhatTheyDo_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::newRow("previous photo") << "BitBtn1"
                                        << "Предыдущее фото";
        QTest::newRow("next photo") << "BitBtn2"
                                    << "Следующее фото";
        QTest::newRow("first photo") << "BitBtn3"
                                     << "Первое фото";
        QTest::newRow("last photo") << "BitBtn4"
                                    << "Последнее фото";
        QTest::newRow("thumbnails up") << "BitBtn5"
                                       << "Миниатюры выше";
        QTest::newRow("thumbnails down") << "BitBtn6"
                                         << "Миниатюры ниже";
        QTest::newRow("preview on/off") << "SpeedButton4"
                                        << "Предпросмотр";
        QTest::newRow("album search") << "BitBtn12"
                                      << "Поиск в описаниях (F3, далее F4)";
        QTest::newRow("library search") << "BitBtn8"
                                        << "Поиск в библиотеке (F3, далее F4)";
        QTest::newRow("song play") << "BitBtn9"
                                   << "Играть песню";
        QTest::newRow("film play") << "BitBtn13"
                                   << "Смотреть фильм";
        QTest::newRow("film stop") << "BitBtn15"
                                   << "Остановить фильм";
        QTest::newRow("captioned button keeps its caption") << "Button3"
                                                            << "Проверить";
    }

    void pictureButtonsSayWhatTheyDo()
    {
        QFETCH(QString, button);
        QFETCH(QString, name);
        auto *w = m_run->stage().form1().findChild<QWidget *>(button);
        QVERIFY(w);
        QCOMPARE(accessibleName(w), name);
    }

    // Tab goes through the focusable controls of a page in the order of the page's layout: never
    // back up and to the left, only down a column or over into the next column.
    void focusOrderFollowsLayout_data()
    {
        QTest::addColumn<int>("page");
        for (int page = 0; page < 6; ++page)
            QTest::newRow(qPrintable(QStringLiteral("page %1").arg(page + 1))) << page;
    }

    void focusOrderFollowsLayout()
    {
        QFETCH(int, page);
        MainWindow &f = m_run->stage().form1();
        f.shared.pages->setCurrentIndex(page);
        QWidget *sheet = f.shared.pages->widget(page);
        QTest::qWait(1);
        const QList<QWidget *> stops = tabStops(sheet);
        QVERIFY(!stops.isEmpty());
        for (qsizetype i = 1; i < stops.size(); ++i) {
            const QRect a = onPage(stops[i - 1], sheet);
            const QRect b = onPage(stops[i], sheet);
            const bool down = b.top() >= a.top() - 2;
            const bool nextColumn = b.left() > a.right();
            QVERIFY2(down || nextColumn,
                     qPrintable(QStringLiteral("%1 (%2,%3) comes before %4 (%5,%6)")
                                    .arg(stops[i - 1]->objectName())
                                    .arg(a.left())
                                    .arg(a.top())
                                    .arg(stops[i]->objectName())
                                    .arg(b.left())
                                    .arg(b.top())));
        }
    }

private:
    QTemporaryDir m_disc;
    std::unique_ptr<test::StageRun> m_run;
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
