// The program on a desktop that scales, through the desktop's own mechanism: Xft.dpi under an
// X server, an output scale under a Wayland compositor (tests/e2e/desktop_scale.sh starts them
// and runs this test once on each). On each platform a first run at 100 % keeps its screenshots
// and measures in a reference folder (the compositor's window decorations make a Wayland window
// differ from an X one); every scaled run compares with them:
// - the windows' screenshots, scaled down to the logical size, look like the 100 % ones;
// - the album's photograph is decoded for the device pixels it covers;
// - the description's lines stand to the labels as at 100 %;
// - every edge of the program's frames is drawn as at 100 %;
// - a window as large as the screen is filled on every page (on a 1067x600 screen as well).
//
// KRAEVED_SCALE_EXPECTED: the device pixel ratio the run must have (1 for the reference run);
// KRAEVED_SCALE_REFERENCE: the reference folder.

#include "app/mainstage.h"
#include "platform/rtf/richpane.h"
#include "platform/widgets/panelstatusbar.h"
#include "platform/widgets/picturebox.h"
#include "tests/support/stagerun.h"
#include "tools/mkdisc/discbuilder.h"
#include "ui/mainwindow.h"
#include "ui/pages.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

using namespace kraeved;
using kraeved::test::StageRun;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The windows compared: the album with its photograph and description, the library with an
// article, the viewer, the comparison and the search window with its rich-text rows.
const char *const Captures[] = {"page2", "page3", "viewer", "compare", "search"};

void makeDisc(const QString &root)
{
    DiscBuilder b(root);
    b.minimalDisc();
    // Large enough that a decode for the logical size and one for the device size differ.
    b.photo(0, 0, 192005, "SNI",
            {.size = {2400, 1600},
             .place = u("Соборная площадь"),
             .description = u("<b>Соборная площадь с колокольней</b>\nПо воскресеньям здесь "
                              "собирался народ из окрестных сёл.\n<i>Из фондов музея.</i>"),
             .date = u("Около 1860"),
             .quality = 70});
    b.infoBase();
}

double meanDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size() || x.isNull())
        return 255;
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) +
                   std::abs(qGreen(p[col]) - qGreen(q[col])) +
                   std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    return sum / (3.0 * x.width() * x.height());
}

// The mean grey level of the device pixels `row` (or column, when `vertical`) from `from` to
// `to` (device pixels, inclusive) of `image`.
double meanGrey(const QImage &image, bool vertical, int line, int from, int to)
{
    double sum = 0;
    int count = 0;
    for (int i = from; i <= to; ++i) {
        const QPoint at = vertical ? QPoint(line, i) : QPoint(i, line);
        if (!image.rect().contains(at))
            continue;
        sum += qGray(image.pixel(at));
        ++count;
    }
    return count ? sum / count : 255;
}

// How dark a frame's edge is drawn: the darkest device line among those that cover the
// logical lines [first, last] across the edge, each averaged over the middle of the edge's
// length (logical `along0` to `along1`). A frame line that is not drawn reads as the page's
// own grey.
double edgeDarkness(const QImage &image, double scale, bool vertical, int first, int last,
                    int along0, int along1)
{
    const int lineFrom = int(std::floor(first * scale));
    const int lineTo = int(std::ceil((last + 1) * scale)) - 1;
    const int length = along1 - along0;
    const int from = int(std::ceil((along0 + length / 5) * scale));
    const int to = int(std::floor((along1 - length / 5) * scale));
    double darkest = 255;
    for (int l = lineFrom; l <= lineTo; ++l)
        darkest = std::min(darkest, meanGrey(image, vertical, l, from, to));
    return darkest;
}

} // namespace

class TestDesktopScale : public QObject {
    Q_OBJECT

    QTemporaryDir m_work;
    QString m_disc;
    QDir m_reference;
    double m_expected = 1;
    bool m_isReference = true;

    bool readReference(const QString &name, double *value) const
    {
        QFile f(m_reference.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        bool ok = false;
        *value = f.readAll().trimmed().toDouble(&ok);
        return ok;
    }

    void writeReference(const QString &name, double value) const
    {
        QFile f(m_reference.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(value, 'g', 10));
    }

    QString screenshot(const QString &what)
    {
        const QString shot = m_work.filePath(what + QStringLiteral(".png"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KRAEVED_WINDIR"), m_work.filePath(QStringLiteral("system")));
        env.insert(QStringLiteral("KRAEVED_MPV_AO"), QStringLiteral("null"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_disc);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral(KRAEVED_PROGRAM),
                {QStringLiteral("WIN"), QStringLiteral("--screenshot"), shot,
                 QStringLiteral("--capture"), what});
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0)
            return {};
        return shot;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        const QByteArray expected = qgetenv("KRAEVED_SCALE_EXPECTED");
        const QByteArray reference = qgetenv("KRAEVED_SCALE_REFERENCE");
        if (expected.isEmpty() || reference.isEmpty())
            QSKIP("started by tests/e2e/desktop_scale.sh, which sets up the display");
        m_expected = expected.toDouble();
        m_isReference = m_expected == 1;
        m_reference.setPath(QString::fromLocal8Bit(reference));
        QVERIFY(m_reference.mkpath(QStringLiteral(".")));
        QVERIFY(m_work.isValid());
        m_disc = m_work.filePath(QStringLiteral("disc"));
        makeDisc(m_disc);
        qInfo("platform %s, screen %dx%d logical at %.2f",
              qPrintable(QGuiApplication::platformName()),
              QGuiApplication::primaryScreen()->size().width(),
              QGuiApplication::primaryScreen()->size().height(),
              QGuiApplication::primaryScreen()->devicePixelRatio());
    }

    // The desktop's scale reaches the program, fractional factors unrounded.
    void followsTheDesktop()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), m_expected);
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("what");
        for (const char *what : Captures)
            QTest::newRow(what) << QString::fromLatin1(what);
    }

    void screenshots()
    {
        QFETCH(QString, what);
        const QString shot = screenshot(what);
        QVERIFY2(!shot.isEmpty(), "the screenshot run failed");
        const QImage image(shot);
        QVERIFY(!image.isNull());
        const QString name = what + QStringLiteral(".png");
        if (m_isReference) {
            QFile::remove(m_reference.filePath(name));
            QVERIFY(QFile::copy(shot, m_reference.filePath(name)));
            return;
        }
        const QImage reference(m_reference.filePath(name));
        QVERIFY2(!reference.isNull(), "no reference screenshot: the 100 % run did not run");
        // The picture holds the device pixels of the window's logical size at 100 %.
        QCOMPARE(image.width(), int(std::ceil(reference.width() * m_expected - 1e-9)));
        QCOMPARE(image.height(), int(std::ceil(reference.height() * m_expected - 1e-9)));
        const QImage down =
            image.scaled(reference.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        down.save(m_work.filePath(what + QStringLiteral("-down.png")));
        const double difference = meanDifference(down, reference);
        qInfo("%s: mean difference to 100 %%: %.2f", qPrintable(what), difference);
        // A window laid out in device pixels (half the size at 200 %) or with text at another
        // size differs by tens; text drawn at another resolution by a few.
        QVERIFY2(difference < 8.0, qPrintable(QString::number(difference)));
    }

    // The program's own frames (the etched group boxes and the sunken panels) keep every edge
    // at every scale: each edge reads about as dark as at 100 %, wherever the frame stands.
    void frameEdges()
    {
        StageRun run(m_disc);
        QVERIFY(run.start());
        MainWindow &main = run.stage().form1();
        main.setGeometry(main.screen()->availableGeometry());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QMap<QString, double> reference;
        if (!m_isReference) {
            QFile f(m_reference.filePath(QStringLiteral("edges.txt")));
            QVERIFY2(f.open(QIODevice::ReadOnly), "no reference edges: the 100 % run did not run");
            for (const QByteArray &line : f.readAll().split('\n')) {
                const QList<QByteArray> parts = line.split(' ');
                if (parts.size() == 2)
                    reference.insert(QString::fromUtf8(parts[0]), parts[1].toDouble());
            }
            QVERIFY(!reference.isEmpty());
        }
        QByteArray written;
        int compared = 0;
        QStringList faults;
        for (const Page page :
             {Page::Contents, Page::Album, Page::Library, Page::About, Page::Settings}) {
            showPage(*main.shared.pages, page);
            QCoreApplication::processEvents();
            const QImage image = main.grab().toImage();
            const double scale = image.devicePixelRatio();
            QCOMPARE(scale, m_expected);
            QWidget *sheet = main.shared.pages->currentWidget();
            QList<QWidget *> frames;
            for (QWidget *w : sheet->findChildren<QWidget *>()) {
                const auto *frame = qobject_cast<QFrame *>(w);
                const bool lowered =
                    frame &&
                    QByteArray(w->metaObject()->className()) == QByteArrayLiteral("QFrame") &&
                    frame->frameShadow() == QFrame::Sunken;
                if ((lowered || qobject_cast<QGroupBox *>(w)) && w->isVisibleTo(&main))
                    frames.append(w);
            }
            QVERIFY(!frames.isEmpty());
            for (QWidget *w : std::as_const(frames)) {
                const QRect r(w->mapTo(&main, QPoint(0, 0)), w->size());
                int top = r.top();
                int topFrom = r.left();
                if (auto *box = qobject_cast<QGroupBox *>(w)) {
                    const QFontMetrics fm(box->font());
                    top += fm.height() / 2;
                    // The top line runs through the caption: only the part after it counts.
                    topFrom += 8 + fm.horizontalAdvance(box->title()) + 6;
                }
                struct Edge {
                    const char *name;
                    double darkness;
                };
                QList<Edge> edges{
                    {"left",
                     edgeDarkness(image, scale, true, r.left(), r.left() + 1, top, r.bottom())},
                    {"right",
                     edgeDarkness(image, scale, true, r.right() - 2, r.right(), top, r.bottom())},
                    {"bottom", edgeDarkness(image, scale, false, r.bottom() - 2, r.bottom(),
                                            r.left(), r.right())},
                };
                if (r.right() - topFrom > 20)
                    edges.append({"top", edgeDarkness(image, scale, false, top, top + 1, topFrom,
                                                      r.right())});
                for (const Edge &edge : std::as_const(edges)) {
                    const QString key = w->objectName() + u'/' + QString::fromLatin1(edge.name);
                    if (m_isReference) {
                        written += key.toUtf8() + ' ' + QByteArray::number(edge.darkness) + '\n';
                        continue;
                    }
                    if (!reference.contains(key))
                        continue;
                    ++compared;
                    // A missing line reads as the page's grey, tens of levels lighter.
                    if (edge.darkness > reference.value(key) + 20)
                        faults.append(QStringLiteral("%1 %2 (%3 at 100 %)")
                                          .arg(key)
                                          .arg(edge.darkness)
                                          .arg(reference.value(key)));
                }
            }
        }
        if (m_isReference) {
            QFile f(m_reference.filePath(QStringLiteral("edges.txt")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(written);
        } else {
            qInfo("%d frame edges compared with 100 %%", compared);
            QVERIFY(compared > 40);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        }
        run.close();
    }

    // A window as large as the screen is filled on every page: no empty band is left on the
    // right or at the bottom beside what the opposite side leaves (the video area and the
    // settings panel stand centred). Run on the 1280x800 desktops and on 1067x600, a
    // 1920x1080 screen at 180 %.
    void fillsTheWindow()
    {
        StageRun run(m_disc);
        QVERIFY(run.start());
        MainWindow &main = run.stage().form1();
        main.setGeometry(main.screen()->availableGeometry());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        qInfo("window %dx%d logical", main.width(), main.height());
        for (int index = 0; index < PageCount; ++index) {
            showPage(*main.shared.pages, Page(index));
            QCoreApplication::processEvents();
            const QWidget *sheet = main.shared.pages->currentWidget();
            QRect content;
            // The status bars run along the page's foot whatever the arrangement.
            for (const QWidget *w : sheet->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (w->isVisibleTo(sheet) && !qobject_cast<const PanelStatusBar *>(w))
                    content |= QRect(w->mapTo(&main, QPoint(0, 0)), w->size());
            QVERIFY(!content.isEmpty());
            // Measured in the window: a page that kept a smaller size leaves its band too.
            const QRect page =
                QRect(sheet->mapTo(&main, QPoint(0, 0)), sheet->size()) & main.rect();
            const int leftBand = content.left() - page.left();
            const int topBand = content.top() - page.top();
            const int rightBand = main.width() - 1 - content.right();
            const int bottomBand = main.height() - 1 - content.bottom();
            qInfo("page %d: bands left %d, right %d, top %d, bottom %d", index + 1, leftBand,
                  rightBand, topBand, bottomBand);
            QVERIFY2(rightBand <= leftBand + 50, qPrintable(QString::number(rightBand)));
            QVERIFY2(bottomBand <= topBand + 50, qPrintable(QString::number(bottomBand)));
        }
        QCOMPARE(main.shared.pages->size(), main.size());
        run.close();
    }

    void inTheWindow()
    {
        StageRun run(m_disc);
        QVERIFY(run.start());
        MainWindow &main = run.stage().form1();
        main.setGeometry(main.screen()->availableGeometry());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        showPage(*main.shared.pages, Page::Album);
        QCoreApplication::processEvents();
        QCOMPARE(main.devicePixelRatioF(), m_expected);
        // The settings page tells the screen as its user set it up: 1280x800 logical pixels at
        // the scale are so many device pixels, and the scale is so many dots per inch.
        QCOMPARE(main.settings.statusBar->panelText(3), QString::number(qRound(1280 * m_expected)));
        QCOMPARE(main.settings.statusBar->panelText(4), QString::number(qRound(800 * m_expected)));
        QCOMPARE(main.settings.statusBar->panelText(6), QString::number(qRound(96 * m_expected)));

        // The photograph covers the device pixels of its box (as far as the file has them).
        PictureBox *photo = main.album.photo;
        QTRY_VERIFY(!photo->image().isNull());
        QCOMPARE(photo->pictureRatio(), m_expected);
        const QSize shown = photo->size();
        const QSize natural = photo->naturalSize();
        QCOMPARE(natural, QSize(2400, 1600));
        const int wanted = std::min(natural.width(), int(std::ceil(shown.width() * m_expected)));
        qInfo("photograph: shown %dx%d logical, decoded %dx%d", shown.width(), shown.height(),
              photo->image().width(), photo->image().height());
        QVERIFY2(photo->image().width() >= wanted,
                 qPrintable(QStringLiteral("%1 < %2").arg(photo->image().width()).arg(wanted)));

        // The description's first line against a label beside it, both as laid out.
        RichPane *description = main.album.descriptionPane;
        const QTextBlock first = description->document()->firstBlock();
        QVERIFY(first.layout() && first.layout()->lineCount() > 0);
        const double line = first.layout()->lineAt(0).height();
        const double label = main.album.countLabel->fontMetrics().height();
        const double proportion = line / label;
        qInfo("description line %.2f, label %.2f: %.3f", line, label, proportion);
        if (m_isReference) {
            writeReference(QStringLiteral("proportion"), proportion);
        } else {
            double atHundred = 0;
            QVERIFY2(readReference(QStringLiteral("proportion"), &atHundred),
                     "no reference measure: the 100 % run did not run");
            QVERIFY2(std::abs(proportion / atHundred - 1) < 0.03,
                     qPrintable(QStringLiteral("%1 at 100 %").arg(atHundred)));
        }
        // The user's "maximise at the start" as a compositor grants it: the whole output, the
        // decorations included, whatever the position asked for.
        if (QGuiApplication::platformName() == u"wayland") {
            main.showMaximized();
            QTRY_VERIFY(main.isMaximized());
            QTRY_COMPARE(main.frameGeometry().size(), main.screen()->availableGeometry().size());
        }
        run.close();
    }
};

QTEST_MAIN(TestDesktopScale)
#include "tst_desktopscale.moc"
