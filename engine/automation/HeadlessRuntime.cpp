/*
 * Builds a complete UI environment that runs without a window. The constructor sizes the simulated
 * screen, then puts a camera and a canvas into the loop's scene, and Instantiate hangs templates
 * below that canvas. A screen listener keeps the software renderer's size in step with the
 * simulated screen until the runtime is destroyed.
 */
#include "engine/automation/HeadlessRuntime.h"

#include "engine/layout/LayoutTemplate.h"
#include "engine/layout/Theme.h"
#include "engine/platform/DeviceScreen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/widgets/WidgetComponents.h"

namespace engine {

HeadlessRuntime::HeadlessRuntime(int width, int height, float referenceWidth)
    : loop_(std::make_shared<ManualClock>()),
      renderer_(width, height),
      ui_(loop_, renderer_),
      input_(loop_),
      tweens_(loop_) {
    RegisterWidgetComponents();
    DeviceScreen::Reset();
    DeviceScreen::portraitSize(width, height);
    renderer_.Resize(DeviceScreen::width(), DeviceScreen::height());
    // The renderer takes the size the screen's orientation gives it, as the window would.
    screenListener_ = DeviceScreen::AddListener([this] {
        if (renderer_.pixelWidth() != DeviceScreen::width() ||
            renderer_.pixelHeight() != DeviceScreen::height())
            renderer_.Resize(DeviceScreen::width(), DeviceScreen::height());
    });
    Scene& s = loop_.scene();
    Element* cameraElement = s.CreateElement("Camera");
    auto* camera = cameraElement->AddComponent<Camera>();
    camera->backgroundColor(Theme::Get().FindColor("background").value_or(Color::White()));
    canvas_ = s.CreateElement("Canvas");
    canvas_->AddComponent<RectTransform>();
    canvas_->AddComponent<Canvas>()->worldCamera(camera);
    auto* scaler = canvas_->AddComponent<CanvasScaler>();
    // The reference keeps the screen's proportions: 828 × 1472 pixels with a referenceWidth of 414
    // gives 414 × 736 units. Matching on width alone then makes a unit two pixels wide while the
    // screen is upright.
    scaler->referenceResolution(
        {referenceWidth, referenceWidth * static_cast<float>(height) / static_cast<float>(width)});
    scaler->matchWidthOrHeight(0);
}

HeadlessRuntime::~HeadlessRuntime() {
    // The listener captures this, so it has to go before the renderer it resizes is destroyed.
    DeviceScreen::RemoveListener(screenListener_);
}

Element* HeadlessRuntime::Instantiate(const std::string& path) {
    auto layout = path.ends_with(".xml") ? LayoutTemplate::FromFile(path) : Resources::Load(path);
    Element* instance = layout->Instantiate(scene());
    if (instance) instance->SetParent(canvas_);
    return instance;
}

}  // namespace engine
