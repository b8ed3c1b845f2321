#include "app/mainstage.h"

#include "album/effects.h"
#include "album/navigation.h"
#include "album/photodisplay.h"
#include "app/keyboard.h"
#include "app/startup.h"
#include "catalogue/catalogueview.h"
#include "frame/framecontroller.h"
#include "library/library.h"
#include "media/cinema.h"
#include "media/musicplayer.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/translations.h"
#include "preview/thumbstrip.h"
#include "preview/viewer.h"
#include "settings/settingscontroller.h"
#include "ui/tform1.h"
#include "ui/tform2.h"
#include "ui/tform3.h"
#include "ui/tform4.h"
#include "ui/tform5.h"
#include "ui/uitexts.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

namespace kraeved {

MainStage::MainStage(const QString &discDir, const QString &systemDir,
                     const MainStageOptions &options)
    : m_systemDir(QDir(systemDir).absolutePath()), m_options(options), m_disc(discDir)
{
    QDir().mkpath(m_systemDir);
    // The splash is on the screen before anything else is created or loaded.
    m_form3 = std::make_unique<TForm3>();
    m_form3->show();
    m_form3->repaint();

    m_form1 = std::make_unique<TForm1>();
    m_form2 = std::make_unique<TForm2>();
    m_form4 = std::make_unique<TForm4>();
    m_form5 = std::make_unique<TForm5>();

    m_startup = std::make_unique<Startup>(*this);
    m_frame = std::make_unique<FrameController>(*this);
    m_catalogue = std::make_unique<CatalogueView>(*this);
    m_settingsController = std::make_unique<SettingsController>(*this);
    m_photo = std::make_unique<PhotoDisplay>(*this);
    m_effects = std::make_unique<Effects>(*this);
    m_strip = std::make_unique<ThumbStrip>(*this);
    m_viewer = std::make_unique<Viewer>(*this);
    m_library = std::make_unique<Library>(*this);
    m_music = std::make_unique<MusicPlayer>(*this);
    m_cinema = std::make_unique<Cinema>(*this);
    m_navigation = std::make_unique<Navigation>(*this);
    m_keyboard = std::make_unique<KeyboardDispatch>(*this);

    TForm1 &f = *m_form1;
    connect(f.Timer1, &QTimer::timeout, this, guard(&f, [this] {
                m_effects->BlinkVariantButtons();
                m_music->MusicTick();
                m_cinema->CinemaTick();
            }));
    f.Timer1->start();
    f.Timer6->start();
    f.Timer7->start();

    m_startup->FormCreate();
    f.show();
    if (QGuiApplication::platformName() != u"offscreen")
        m_form3->raise();
}

MainStage::~MainStage()
{
    // Behaviour goes before the windows it works on.
    m_keyboard.reset();
    m_navigation.reset();
    m_cinema.reset();
    m_music.reset();
    m_library.reset();
    m_viewer.reset();
    m_strip.reset();
    m_effects.reset();
    m_photo.reset();
    m_settingsController.reset();
    m_catalogue.reset();
    m_frame.reset();
    m_startup.reset();
}

void MainStage::quitProgram()
{
    if (m_quitting)
        return;
    m_quitting = true;
    m_form1->Timer1->stop();
    m_form1->Timer2->stop();
    QTimer::singleShot(0, this, [this] {
        m_form3->hide();
        m_form1->hide();
        Q_EMIT finished();
    });
}

void MainStage::playEventSound(const QString &discPath, int page)
{
    if (m_form1->CheckBox6->isChecked() && m_form1->PageControl1->currentIndex() == page)
        m_music->playEventSound(discPath);
}

std::unique_ptr<MainStage> startMainStage(const QString &discDir, const QString &systemDir,
                                          const MainStageOptions &options)
{
    QDir::setCurrent(discDir);
    // No application display name: Qt would append it to every window title, and each window
    // carries its own full title. The desktop entry names the program to the desktop instead.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Kraeved"));
    installRussianTranslations();
    setApplicationErrorTitle(QString::fromUtf8(uitexts::ApplicationTitle));
    return std::make_unique<MainStage>(QDir::currentPath(), systemDir, options);
}

} // namespace kraeved
