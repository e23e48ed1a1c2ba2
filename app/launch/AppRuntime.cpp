#include "app/launch/AppRuntime.h"

#include "app/launch/DeviceScreenControl.h"

#include <cmath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/backend/views/ErrorView.h"
#include "app/core/GeneralManager.h"
#include "app/device/DeviceComponents.h"
#include "app/device/SettingsComponents.h"
#include "app/screens/ScreensComponents.h"
#include "app/personal/PersonalComponents.h"
#include "app/ui/SplashPicture.h"
#include "app/ui/UiComponents.h"
#include "app/video/VideoComponents.h"
#include "app/widgets/AppWidgetComponents.h"
#include "engine/input/WindowEvents.h"
#include "engine/io/Log.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/LayoutError.h"
#include "engine/layout/LayoutTemplate.h"
#include "engine/media/AudioDevice.h"
#include "engine/platform/DeviceScreen.h"
#include "engine/platform/gallery/FileChooser.h"
#include "engine/render/Fonts.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/platform/webview/WebView.h"
#include "engine/render/WindowRenderer.h"
#include "engine/ui/Screen.h"

namespace ovf {

void RegisterAppComponents() {
    RegisterUiComponents();
    RegisterAppWidgetComponents();
    RegisterScreensComponents();
    RegisterBackendViews();
    RegisterDeviceComponents();
    RegisterSettingsComponents();
    RegisterVideoComponents();
    RegisterPersonalComponents();
    engine::ComponentRegistry::Get().Register<GeneralManager>("GeneralManager");
}

void StartEarlyWork() {
#if defined(__GLIBC__)
    // Each thread that allocates would get an allocation arena of its own, whose freed memory stays
    // with the process: the start's workers, the picture decoders and the network then keep about
    // 2 MB more at scale 2 than two shared arenas do, and none of them allocates often enough to wait
    // for another's turn. Set before the workers below start.
    mallopt(M_ARENA_MAX, 2);
#endif
    engine::Fonts::Prepare();
    RegisterSplashPicture();
}

AppRuntime::AppRuntime(const Options& options) {
    // Fontconfig reads its configuration and the splash's picture is painted while the window opens
    // and the scene loads.
    StartEarlyWork();
    std::shared_ptr<engine::Clock> clock;
    if (options.manualClock)
        clock = std::make_shared<engine::ManualClock>();
    else
        clock = std::make_shared<engine::RealClock>();
    loop_ = std::make_unique<engine::Loop>(clock);
    engine::AudioDevice::SetSilentOutput(options.headless);

    engine::DeviceScreen::Reset();
    // A headless run has no desktop to show a chooser on: the app's own chooser answers (and the
    // scripted driver's choose-file step).
    engine::FileChooser::UseDesktopRunners(!options.headless);
    ScreenOrientationControl::SetCurrent(std::make_shared<DeviceScreenControl>());
    if (options.headless) {
        const int w = static_cast<int>(std::lround(options.width * options.pixelsPerPoint));
        const int h = static_cast<int>(std::lround(options.height * options.pixelsPerPoint));
        engine::DeviceScreen::portraitSize(w, h);
        auto software = std::make_unique<engine::SoftwareRenderer>(engine::DeviceScreen::width(), engine::DeviceScreen::height());
        engine::SoftwareRenderer* raw = software.get();
        // The memory screen takes the size the orientation gives it, as a window would.
        screenListener_ = engine::DeviceScreen::AddListener([raw] {
            if (raw->pixelWidth() != engine::DeviceScreen::width() || raw->pixelHeight() != engine::DeviceScreen::height())
                raw->Resize(engine::DeviceScreen::width(), engine::DeviceScreen::height());
        });
        renderer_ = std::move(software);
    } else {
        engine::DeviceScreen::portraitSize(options.width, options.height);
        auto window = engine::WindowRenderer::Open("Ovenfeest", options.width, options.height);
        if (!window) return;
        SDL_Window* sdlWindow = window->window();
        renderer_ = std::move(window);
        // The canvases fit themselves in the first frame's start-up, before the UI's first layout
        // would tell them the screen's size.
        engine::Screen::SetSize(renderer_->pixelWidth(), renderer_->pixelHeight());
        ui_ = std::make_unique<engine::UiSystem>(*loop_, *renderer_);
        input_ = std::make_unique<engine::InputSystem>(*loop_);
        tweens_ = std::make_unique<engine::TweenSystem>(*loop_);
        windowEvents_ = std::make_unique<engine::WindowEvents>(*loop_, *input_, sdlWindow);
        // In-app web views are placed over this window; a headless run has none and makes none.
        engine::WebViews::HostWindow(sdlWindow);
        return;
    }
    engine::Screen::SetSize(renderer_->pixelWidth(), renderer_->pixelHeight());
    ui_ = std::make_unique<engine::UiSystem>(*loop_, *renderer_);
    input_ = std::make_unique<engine::InputSystem>(*loop_);
    tweens_ = std::make_unique<engine::TweenSystem>(*loop_);
}

AppRuntime::~AppRuntime() {
    ScreenOrientationControl::SetCurrent(nullptr);
    if (screenListener_ != 0) engine::DeviceScreen::RemoveListener(screenListener_);
    // The scene goes first, while the systems its components talk to still exist.
    if (loop_) loop_->scene().Unload();
    engine::WebViews::HostWindow(nullptr);
    windowEvents_.reset();
    tweens_.reset();
    input_.reset();
    ui_.reset();
    loop_.reset();
    renderer_.reset();
}

bool AppRuntime::LoadMainScene() {
    RegisterAppComponents();
    try {
        auto roots = engine::Resources::LoadScene("scenes/Main", scene());
        return !roots.empty();
    } catch (const engine::LayoutError& e) {
        engine::log::Error("The start-up scene cannot be loaded: {}", e.what());
        return false;
    }
}

}  // namespace ovf
