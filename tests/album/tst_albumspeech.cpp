// What a screen reader hears of the album, asked through Qt's accessibility interface and its
// events as the AT-SPI bridge passes them on: the photograph a move brings, the position in
// words, the status bar's panels, the pictures as named images and the links as links.

#include "album/photowords.h"
#include "platform/widgets/opener.h"
#include "platform/widgets/panelstatusbar.h"
#include "platform/widgets/picturebox.h"
#include "tests/album/albumfixture.h"
#include "ui/viewerwindow.h"

#include <QAccessible>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <QtCharts/QChartView>

using namespace kraeved;
using kraeved::test::AlbumRun;

namespace {

QAccessibleInterface *access(QObject *o)
{
    return QAccessible::queryAccessibleInterface(o);
}

QString nameOf(QObject *o)
{
    return access(o)->text(QAccessible::Name);
}

} // namespace

class TestAlbumSpeech : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wordsForAPhotograph_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("dating");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("title, dating that starts a sentence, place")
            << "Соборная площадь с колокольни"
            << "Около 1860 года" << 2 << 16
            << "Соборная площадь с колокольни, около 1860 года, фото 2 из 16";
        QTest::newRow("a year stays as it is")
            << "Собор"
            << "1910 год" << 1 << 1 << "Собор, 1910 год, фото 1 из 1";
        QTest::newRow("an abbreviation keeps its capitals")
            << "Вокзал"
            << "СССР, 1950-е" << 3 << 4 << "Вокзал, СССР, 1950-е, фото 3 из 4";
        QTest::newRow("no description") << ""
                                        << "" << 5 << 5 << "Фото без описания, фото 5 из 5";
        QTest::newRow("only a dating line")
            << ""
            << "1920 год" << 4 << 5 << "Фото без описания, 1920 год, фото 4 из 5";
        QTest::newRow("line breaks of the rich text are spaces")
            << QStringLiteral("Пристань\u2028у реки") << "1905 год" << 1 << 2
            << "Пристань у реки, 1905 год, фото 1 из 2";
        QTest::newRow("an empty section has no place") << "Собор"
                                                       << "" << 1 << 0 << "Собор";
    }

    void wordsForAPhotograph()
    {
        QFETCH(QString, title);
        QFETCH(QString, dating);
        QFETCH(int, number);
        QFETCH(int, count);
        QFETCH(QString, spoken);
        QCOMPARE(photoAnnouncement(title, dating, number, count), spoken);
    }

    // Each move, by a navigation button or a variant button, changes the description of the
    // control the reader stands on to the new photograph (the event that carries it to a
    // reader's bridge is checked under AT-SPI, tests/e2e/atspi_walk.py: the offscreen platform
    // has no bridge to pass it). The position bar and the labels' group say the place in words.
    void aMoveIsAnnounced_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("startAt");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("next") << "nextPhotoButton" << 0 << "Собор, 1910 год, фото 2 из 5";
        QTest::newRow("previous") << "previousPhotoButton" << 2 << "Собор, 1910 год, фото 2 из 5";
        QTest::newRow("last, without a description")
            << "lastPhotoButton" << 0 << "Фото без описания, фото 5 из 5";
        QTest::newRow("first") << "firstPhotoButton" << 4 << "Пристань, 1905 год, фото 1 из 5";
        QTest::newRow("the new photograph of the place")
            << "newVariantButton" << 0 << "Пристань, 1905 год, фото 1 из 5";
    }

    void aMoveIsAnnounced()
    {
        QFETCH(QString, button);
        QFETCH(int, startAt);
        QFETCH(QString, spoken);
        AlbumRun r;
        r.openSection(0, 0);
        r.show(startAt);
        AlbumPage &a = r.form().album;
        QAbstractButton *pressed = button == u"nextPhotoButton"       ? a.nextPhotoButton
                                   : button == u"previousPhotoButton" ? a.previousPhotoButton
                                   : button == u"lastPhotoButton"     ? a.lastPhotoButton
                                   : button == u"firstPhotoButton"
                                       ? static_cast<QAbstractButton *>(a.firstPhotoButton)
                                       : static_cast<QAbstractButton *>(a.newVariantButton);
        pressed->setFocus();
        pressed->click();
        QCOMPARE(access(pressed)->text(QAccessible::Description), spoken);
        const QString position = spoken.mid(spoken.lastIndexOf(u"фото "));
        QCOMPARE(nameOf(a.positionBar), position);
        QCOMPARE(nameOf(a.positionPanel), position);
        // The value of the bar moves with it, and says so.
        QAccessibleValueInterface *value = access(a.positionBar)->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toInt(), r.cursor().currentIndex() + 1);
    }

    // The album's status bar is read panel by panel, each value with its caption; the contents
    // page's bar likewise.
    void statusBarPanelsAreTexts()
    {
        AlbumRun r;
        r.openSection(0, 0);
        r.show(0);
        QAccessibleInterface *bar = access(r.form().album.statusBar);
        QCOMPARE(bar->role(), QAccessible::StatusBar);
        QStringList names;
        for (int i = 0; i < bar->childCount(); ++i) {
            QAccessibleInterface *panel = bar->child(i);
            QVERIFY(panel && panel->isValid());
            QCOMPARE(panel->role(), QAccessible::StaticText);
            QCOMPARE(panel->parent(), bar);
            QCOMPARE(bar->indexOfChild(panel), i);
            names.append(panel->text(QAccessible::Name));
        }
        QCOMPARE(names.size(), 5);
        QCOMPARE(names[0], QStringLiteral("Ширина: 600"));
        QCOMPARE(names[1], QStringLiteral("Высота: 400"));
        QVERIFY2(names[3].startsWith(u"Файл: ") && names[3].contains(u"192005S.JPG"),
                 qPrintable(names[3]));
        // A later photograph: the same panels say the new values.
        r.form().album.statusBar->setPanelText(1, QStringLiteral("800"));
        QCOMPARE(bar->child(0)->text(QAccessible::Name), QStringLiteral("Ширина: 800"));

        QAccessibleInterface *contents = access(r.form().contents.statusBar);
        QVERIFY(contents->childCount() >= 3);
        QVERIFY2(contents->child(0)
                     ->text(QAccessible::Name)
                     .startsWith(u"Фотографий в разделе, старых: "),
                 qPrintable(contents->child(0)->text(QAccessible::Name)));
    }

    // The pictures are images named by what they show, hints on or off; the album photograph
    // and the thumbnails can be pressed, the photograph's menu asked for.
    void picturesAreNamedImages_data()
    {
        QTest::addColumn<bool>("hints");
        QTest::newRow("hints off") << false;
        QTest::newRow("hints on") << true;
    }

    void picturesAreNamedImages()
    {
        QFETCH(bool, hints);
        AlbumRun r({{25, QStringLiteral("1")}, {27, hints ? QStringLiteral("1") : "0"}});
        MainWindow &f = r.form();
        r.openSection(0, 0, false);
        QTRY_VERIFY(f.contents.thumbnail1->isVisible());
        QCOMPARE(access(f.contents.thumbnail1)->role(), QAccessible::Graphic);
        QCOMPARE(nameOf(f.contents.thumbnail1), QStringLiteral("Пристань, 1905 год"));
        QCOMPARE(nameOf(f.contents.thumbnail3), QStringLiteral("Ряды, около 1915 года"));
        QCOMPARE(nameOf(f.contents.thumbnail4), QStringLiteral("Фото без описания, 1920 год"));
        QCOMPARE(nameOf(f.contents.thumbnail5), QStringLiteral("Фото без описания"));
        QVERIFY(access(f.contents.thumbnail1)
                    ->actionInterface()
                    ->actionNames()
                    .contains(QAccessibleActionInterface::pressAction()));
        QCOMPARE(nameOf(f.contents.sectionPicture), QStringLiteral("Картинка раздела: Центр"));
        QCOMPARE(access(f.contents.sectionPicture)->role(), QAccessible::Graphic);

        showPage(*f.shared.pages, Page::Album);
        r.show(1);
        QAccessibleInterface *photo = access(f.album.photo);
        QCOMPARE(photo->role(), QAccessible::Graphic);
        QCOMPARE(photo->text(QAccessible::Name), QStringLiteral("Собор, 1910 год"));
        const QStringList actions = photo->actionInterface()->actionNames();
        QVERIFY2(actions.contains(QAccessibleActionInterface::pressAction()) &&
                     actions.contains(QAccessibleActionInterface::showMenuAction()),
                 qPrintable(actions.join(u", ")));

        // Pressing the photograph opens the viewer on it, its picture called as the album's.
        photo->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(r.stage().form2().isVisible());
        QCOMPARE(nameOf(r.stage().form2().viewerPicture), QStringLiteral("Собор, 1910 год"));
        QCOMPARE(access(r.stage().form2().viewerPicture)->role(), QAccessible::Graphic);
        r.stage().form2().close();

        showPage(*f.shared.pages, Page::About);
        QCOMPARE(access(f.about.aboutPicture)->role(), QAccessible::Graphic);
        QCOMPARE(nameOf(f.about.aboutPicture), QStringLiteral("Иллюстрация: О диске"));
    }

    // The settings page's web site, its mail address and the credits are links: a reader hears
    // them as links and presses them, which opens them as a click does.
    void linksAreLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("kind");
        QTest::newRow("web site") << "webSiteLink" << int(OpenKind::WebLink);
        QTest::newRow("mail") << "wishesMailLink" << int(OpenKind::Mail);
        QTest::newRow("credits") << "creditsPanel" << int(OpenKind::Mail);
        QTest::newRow("contents page's mail") << "authorMailLink" << int(OpenKind::Mail);
    }

    void linksAreLinks()
    {
        QFETCH(QString, link);
        QFETCH(int, kind);
        AlbumRun r;
        MainWindow &f = r.form();
        QWidget *w = link == u"webSiteLink"      ? f.settings.webSiteLink
                     : link == u"wishesMailLink" ? f.settings.wishesMailLink
                     : link == u"creditsPanel"   ? static_cast<QWidget *>(f.settings.creditsPanel)
                                                 : f.contents.authorMailLink;
        QAccessibleInterface *iface = access(w);
        QCOMPARE(iface->role(), QAccessible::Link);
        QVERIFY(!iface->text(QAccessible::Name).trimmed().isEmpty());
        QList<OpenRequest> requests;
        setOpenResponder([&](const OpenRequest &request) {
            requests.append(request);
            return true;
        });
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        setOpenResponder({});
        QCOMPARE(requests.size(), 1);
        QCOMPARE(int(requests[0].kind), kind);
    }

    // The main window is a window named by its title, not a filler.
    void mainWindowIsAWindow()
    {
        AlbumRun r;
        QAccessibleInterface *window = access(&r.form());
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), r.form().windowTitle());
    }

    // The pie of the settings page is described by its slices, each with its count and share.
    void chartSaysItsSlices()
    {
        AlbumRun r;
        QChartView *chart = r.form().settings.contentChart;
        const QString description = access(chart)->text(QAccessible::Description);
        // Biggest first; each slice as "Старые: 6 (54,55 %)".
        const QRegularExpression slices(
            QStringLiteral("^[^:;]+: \\d+ \\(\\d+,\\d+ %\\)(; [^:;]+: \\d+ \\(\\d+,\\d+ %\\))*$"));
        QVERIFY2(slices.match(description).hasMatch() && description.contains(u"Старые: "),
                 qPrintable(description));
        QCOMPARE(access(chart->viewport())->text(QAccessible::Description), description);
    }

    // The variant buttons are one choice of three: radio buttons with their checked state.
    void variantButtonsAreRadioButtons()
    {
        AlbumRun r;
        r.openSection(0, 0);
        r.show(0);
        AlbumPage &a = r.form().album;
        for (QToolButton *b : {a.oldVariantButton, a.newVariantButton, a.planVariantButton}) {
            QAccessibleInterface *iface = access(b);
            QCOMPARE(iface->role(), QAccessible::RadioButton);
            QCOMPARE(iface->text(QAccessible::Name), b->text());
            QCOMPARE(bool(iface->state().checked), b->isChecked());
        }
        access(a.planVariantButton)
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(r.cursor().currentKind(), PhotoKind::Plan);
        QVERIFY(access(a.planVariantButton)->state().checked);
        QVERIFY(!access(a.oldVariantButton)->state().checked);
    }
};

QTEST_MAIN(TestAlbumSpeech)
#include "tst_albumspeech.moc"
