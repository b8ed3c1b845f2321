/*
 * Checks the platform widgets and error helpers through what a user would see: cursors, panel
 * texts, painted pixels, clicks and message boxes. Message boxes are replaced by a recorder that
 * is installed before a test and removed after it, so a test can count the errors reported and
 * compare their title and text. The painting tests render widgets into images and compare single
 * pixels or whole pictures, in places against a plain Qt widget or Qt's own grab. The error tests
 * throw from guarded code and then check that later work still runs.
 */
#include "platform/files/error.h"
#include "platform/widgets/cursors.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/panelstatusbar.h"
#include "platform/widgets/picturebox.h"
#include "platform/widgets/windowpicture.h"
#include "ui/formkit.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace kraeved;

// Qt Test calls the private slots by name: init() and cleanup() surround each test run, and a slot
// ending in _data fills the table whose rows feed the test of the same name.
class TestWidgets : public QObject {
    Q_OBJECT

    QList<MessageRequest> m_messages;

private Q_SLOTS:
    void init()
    {
        m_messages.clear();
        // Answering Ok at once keeps a test from waiting on a modal box. The lambda holds this, so
        // cleanup() replaces it with an empty responder before the object can go away.
        setMessageResponder([this](const MessageRequest &r) {
            m_messages.append(r);
            return QMessageBox::Ok;
        });
        setApplicationErrorTitle(QStringLiteral("Энциклопедия Верхнелуговска."));
    }
    void cleanup() { setMessageResponder({}); }

    void cursorsHaveTheirIdsAndHotSpots_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QPoint>("hotSpot");
        QTest::newRow("1 magnifier plus") << 1 << QPoint(14, 14);
        QTest::newRow("2 magnifier minus") << 2 << QPoint(14, 14);
        QTest::newRow("3 hand") << 3 << QPoint(12, 3);
        QTest::newRow("4 hollow magnifier") << 4 << QPoint(14, 14);
    }
    void cursorsHaveTheirIdsAndHotSpots()
    {
        QFETCH(int, id);
        QFETCH(QPoint, hotSpot);
        registerScreenCursors();
        const QCursor c = screenCursor(id);
        // The shape is checked first because a cursor has a pixmap to compare only when it is a
        // bitmap cursor.
        QCOMPARE(c.shape(), Qt::BitmapCursor);
        QCOMPARE(c.pixmap().size(), QSize(32, 32));
        QCOMPARE(c.hotSpot(), hotSpot);
        // The id can be read back from a widget's cursor.
        QWidget w;
        w.setCursor(c);
        QCOMPARE(screenCursorId(w.cursor()), id);
        // The ids tested start at 1, which leaves 0 to mean a cursor that is not one of these.
        QCOMPARE(screenCursorId(QCursor(Qt::PointingHandCursor)), 0);
    }

    void statusBarPanelsByIndex()
    {
        PanelStatusBar bar;
        // Three panels give the valid indexes 0 to 2, so index 1 is the one 40 wide and index 7
        // below lies outside.
        bar.setPanels({170, 40, 50});
        QCOMPARE(bar.panelCount(), 3);
        QCOMPARE(bar.panelWidth(1), 40);
        bar.setPanelText(1, QStringLiteral("12"));
        QCOMPARE(bar.panelText(1), QStringLiteral("12"));
        // Out of range is ignored, not a crash.
        bar.setPanelText(7, QStringLiteral("x"));
        QCOMPARE(bar.panelText(7), QString());
        bar.resize(400, 19);
        bar.grab(); // paints
    }

    void toggleButtonLooksLikeAToolButton_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QColor>("caption"); // invalid: the default colour
        QTest::newRow("raised") << false << true << QColor();
        QTest::newRow("checked") << true << true << QColor();
        QTest::newRow("disabled") << false << false << QColor();
        QTest::newRow("blinking caption") << false << true << QColor(255, 255, 0);
        QTest::newRow("blinking caption, disabled") << false << false << QColor(255, 255, 0);
    }

    void toggleButtonLooksLikeAToolButton()
    {
        // The bevel and the caption are drawn apart, so that a blinking caption does not
        // draw the bevel afresh; the picture must be the plain tool button's, pixel for pixel.
        QFETCH(bool, checked);
        QFETCH(bool, enabled);
        QFETCH(QColor, caption);
        QToolButton plain;
        formkit::ToggleButton toggle;
        // The cast gives both list elements one pointer type, without which the loop's list type
        // could not be deduced.
        for (QToolButton *b : {&plain, static_cast<QToolButton *>(&toggle)}) {
            b->setText(QStringLiteral("Новое фото этого места"));
            // Must come before setChecked(), which does nothing on a button that is not checkable.
            b->setCheckable(true);
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            b->resize(174, 25);
            b->setChecked(checked);
            b->setEnabled(enabled);
            if (caption.isValid()) {
                QPalette pal = b->palette();
                // Only the active and inactive groups get the colour. The disabled group keeps its
                // own, so the disabled row checks that a blinking caption does not show on a
                // disabled button.
                pal.setColor(QPalette::Active, QPalette::ButtonText, caption);
                pal.setColor(QPalette::Inactive, QPalette::ButtonText, caption);
                b->setPalette(pal);
            }
        }
        // Twice: the second time the bevel comes from the style's cache.
        for (int round = 0; round < 2; ++round)
            QCOMPARE(toggle.grab().toImage(), plain.grab().toImage());
    }

    void pictureBoxNaturalAndStretched()
    {
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::red);
        PictureBox box;
        box.setAutoSize(true);
        // The image has 40 by 20 pixels but stands for a picture of 80 by 40; the box must take
        // its size from the second argument.
        box.setImage(img, QSize(80, 40)); // decoded at half size
        QCOMPARE(box.naturalSize(), QSize(80, 40));
        QCOMPARE(box.size(), QSize(80, 40));
        const QImage natural = box.grab().toImage();
        // The last pixel of the 80 by 40 area: it would not be red if the image were painted at
        // its own 40 by 20.
        QCOMPARE(natural.pixelColor(79, 39), QColor(Qt::red));
        // Auto-size goes off before the resize, so that the box can be smaller than its picture;
        // stretching must then still fill the far corner, pixel (9, 9).
        box.setAutoSize(false);
        box.setStretch(true);
        box.resize(10, 10);
        QCOMPARE(box.grab().toImage().pixelColor(9, 9), QColor(Qt::red));
        QSignalSpy clicked(&box, &PictureBox::clicked);
        QTest::mouseClick(&box, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        // The right button must leave the count at the 1 reached by the left click.
        QTest::mouseClick(&box, Qt::RightButton);
        QCOMPARE(clicked.count(), 1);
    }

    void pictureBoxKeepsPictureWhenALoadFails()
    {
        QTemporaryDir dir;
        QImage img(30, 20, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(dir.filePath("a.jpg")));
        QFile bad(dir.filePath("bad.jpg"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("\xff\xd8\xff\xe0 not really a picture");
        // Closing flushes the bytes to disk, so the load below meets the broken content and not an
        // empty file.
        bad.close();
        PictureBox box;
        box.loadFile(dir.filePath("a.jpg"));
        QCOMPARE(box.naturalSize(), QSize(30, 20));
        QVERIFY_THROWS_EXCEPTION(Error, box.loadFile(dir.filePath("bad.jpg")));
        QCOMPARE(box.naturalSize(), QSize(30, 20));
    }

    void errorBoundaryShowsOneBoxAndGoesOn()
    {
        int after = 0;
        // runGuarded() returns false when the work throws and true when it completes; only the
        // failure adds a message.
        QVERIFY(!runGuarded(nullptr, [] { throw Error(QStringLiteral("Файл \"X\" испорчен.")); }));
        QVERIFY(runGuarded(nullptr, [&] { ++after; }));
        QCOMPARE(after, 1);
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].title, QStringLiteral("Энциклопедия Верхнелуговска."));
        QCOMPARE(m_messages[0].text, QStringLiteral("Файл \"X\" испорчен."));
        QCOMPARE(m_messages[0].icon, QMessageBox::Critical);

        // A handler connected through guard() ends its work at the error; the next click runs.
        QPushButton button;
        int clicks = 0;
        // The handler throws a std::runtime_error, not an Error, so guard() has to catch standard
        // exceptions too. The message total of 2 is one from runGuarded() above and one from the
        // first click.
        QObject::connect(&button, &QPushButton::clicked, &button, guard(&button, [&] {
                             ++clicks;
                             if (clicks == 1)
                                 throw std::runtime_error("first click fails");
                         }));
        button.click();
        button.click();
        QCOMPARE(clicks, 2);
        QCOMPARE(m_messages.size(), 2);
    }

    // The member-function form: the method gets the signal's arguments it takes (none, or the
    // first ones), and its error ends only that call.
    void guardedMemberFunctionTakesTheArgumentsItUses()
    {
        struct Receiver {
            QList<int> values;
            int bare = 0;
            void take(int v)
            {
                values.append(v);
                if (v == 2)
                    throw Error(QStringLiteral("Не удалось прочитать файл 2.RTF: это папка"));
            }
            void count() { ++bare; }
        } receiver;
        // A new spin box stands at 0, so 1, 2 and 3 are each a change and each emit valueChanged.
        // It is declared after receiver and so destroyed first, which keeps the receiver alive as
        // long as the connections.
        QSpinBox spin;
        QObject::connect(&spin, &QSpinBox::valueChanged, &spin,
                         guard(&spin, &receiver, &Receiver::take));
        QObject::connect(&spin, &QSpinBox::valueChanged, &spin,
                         guard(&spin, &receiver, &Receiver::count));
        for (int v : {1, 2, 3})
            spin.setValue(v);
        // take() appends before it throws, so 2 is in the list. count() is connected second and
        // still runs for 2, which makes bare 3 with just one message.
        QCOMPARE(receiver.values, QList<int>({1, 2, 3}));
        QCOMPARE(receiver.bare, 3);
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].text, QStringLiteral("Не удалось прочитать файл 2.RTF: это папка"));
    }

    void windowPictureIsWhatAGrabShows_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown: the backing store's own pixels") << true;
        QTest::newRow("hidden: rendered afresh") << false;
    }
    void windowPictureIsWhatAGrabShows()
    {
        QFETCH(bool, shown);
        QWidget window;
        window.resize(220, 140);
        auto *label = new QLabel(QStringLiteral("Соборная площадь"), &window);
        label->setGeometry(8, 8, 200, 20);
        QImage photo(60, 40, QImage::Format_RGB32);
        // A gradient makes every pixel differ from its neighbours, so a shifted or wrongly scaled
        // picture shows up. The largest values, 59 * 4 = 236 and 39 * 6 = 234, stay within a
        // colour channel.
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb(x * 4, y * 6, 128));
        auto *box = new PictureBox(&window);
        box->setGeometry(8, 36, 150, 97);
        box->setStretch(true);
        box->setImage(photo);
        if (shown) {
            window.show();
            // The backing store can be relied on to hold the window's pixels only once the window
            // has been exposed.
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        // What is on display and only afterwards changed is in the picture too.
        label->setText(QStringLiteral("Гостиный двор"));
        // setText() merely schedules a repaint and no events run in between, so windowPicture()
        // itself has to bring the new text into the picture.
        const QImage picture = windowPicture(window);
        const QImage grabbed = window.grab().toImage();
        QCOMPARE(picture.size(), grabbed.size());
        // The two images may differ in pixel format; converting both leaves only the colours to
        // compare.
        QCOMPARE(picture.convertToFormat(QImage::Format_RGB32),
                 grabbed.convertToFormat(QImage::Format_RGB32));
        if (shown) {
            // No second picture of the window's size: the pixels are the store's.
            const auto *store = static_cast<const QImage *>(window.backingStore()->paintDevice());
            // constBits() is needed here: bits() would detach a shared image, and the copy would
            // have another address.
            QCOMPARE(picture.constBits(), store->constBits());
        }
    }

    void hourglassIsRestoredAfterAnError()
    {
        // overrideCursor() is null while no override is set, which makes the same check at the end
        // proof of the restoring.
        QVERIFY(!QGuiApplication::overrideCursor());
        runGuarded(nullptr, [] {
            HourglassScope hourglass;
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            // The throw leaves the lambda with the hourglass still in scope, so only its
            // destructor, run during unwinding, can take the cursor back.
            throw Error(QStringLiteral("x"));
        });
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

// Supplies main() with a QApplication, which widgets need before they are created. The moc output
// is included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
