/*
 * Runs the whole app inside the test process on a clock that moves only when a frame is stepped.
 * SetUp prepares the process-wide overrides, StartApp brings up the service and then the runtime,
 * and TearDown undoes both. In between, a test alternates input helpers, which go through a driver
 * on the app's loop, with queries that read the view and popup managers' current state.
 */
#include "tests/e2e/AppTest.h"

#include <cstdlib>

#include "app/core/Settings.h"
#include "app/ui/Popup.h"
#include "app/ui/PopupsManager.h"
#include "app/ui/ViewsManager.h"
#include "engine/automation/Driver.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/ScrollRect.h"

namespace ovf::test {

// The quitter only counts, so confirming the close-app popup leaves the test process running.
// Options set here can still be changed until StartApp reads them.
void AppTest::SetUp() {
    engine::Paths::SetDataDir((dataDir.path() / "app").string());
    engine::Platform::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    serverOptions.dataDir = dataDir.path() / "service";
    std::filesystem::create_directories(serverOptions.dataDir);
    serverOptions.contentDir = std::filesystem::path(OVF_SOURCE_DIR) / "content";
    ViewsManager::AppQuitter([this] { ++quitRequests; });
}

// The app goes first, while the service it talks to still runs. The quitter captures this fixture,
// so it is cleared before the fixture is destroyed.
void AppTest::TearDown() {
    app.reset();
    server.Stop();
    ViewsManager::AppQuitter({});
    engine::Platform::SetReachabilityOverride(std::nullopt);
}

// Order matters: the base address is read from the started service, and it must be in the settings
// before the scene loads and start-up begins fetching.
void AppTest::StartApp() {
    std::string error;
    ASSERT_TRUE(server.Start(serverOptions, &error)) << error;
    Settings::UseContentService(server.BaseAddress());
    app = std::make_unique<AppRuntime>(appOptions);
    ASSERT_TRUE(app->LoadMainScene());
}

// The condition is tested after a step, so at least one frame runs even if it already holds. The
// default 1500 frames are 25 s of app time.
bool AppTest::RunFramesUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        app->loop().Step(1.0 / 60);
        if (condition()) return true;
        engine::HttpClient::Instance().Wait(5);
    }
    return false;
}

void AppTest::RunSeconds(double seconds) {
    // Adding a half rounds to the nearest frame: 0.01 s gives 0.6 + 0.5 = 1.1, so one frame.
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int frame = 0; frame < frames; ++frame) app->loop().Step(1.0 / 60);
}

std::string AppTest::CurrentViewName() const {
    View* view = ViewsManager::Instance()->currentView();
    return view ? view->viewName() : std::string();
}

// The name alone is not enough, since a view is already current while the splash or a fade still
// covers it.
bool AppTest::ViewIsShown(const std::string& name) const {
    ViewsManager& views = *ViewsManager::Instance();
    View* view = views.currentView();
    ViewsCanvas* canvas = views.currentViewsCanvas();
    return view && view->viewName() == name && view->element().activeInHierarchy() && canvas && canvas->isInteractable() &&
           !canvas->fadeOverlay()->animating();
}

namespace {
// A missing popup, element or text component gives "" alike.
std::string TextAt(const char* path) {
    Popup* popup = PopupsManager::Instance()->topmostPopup();
    if (popup == nullptr) return {};
    engine::Element* element = popup->element().Find(path);
    auto* text = element ? element->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : std::string();
}
}  // namespace

std::string AppTest::PopupHeader() const { return TextAt("HeaderPanel/HeaderText"); }
std::string AppTest::PopupMessage() const { return TextAt("ContentPanel/MessageText"); }
std::string AppTest::PopupButtonText(const char* button) const {
    return TextAt((std::string("ButtonsPanel/") + button + "/Text").c_str());
}

bool AppTest::PopupFullyOpen() const {
    Popup* popup = PopupsManager::Instance()->topmostPopup();
    if (popup == nullptr) return false;
    auto* rect = popup->GetComponent<engine::RectTransform>();
    ViewsCanvas* canvas = ViewsManager::Instance()->currentViewsCanvas();
    return rect && rect->localScale().x == 1 && canvas && canvas->isInteractable();
}

bool AppTest::PopupsFullyClosed() const {
    ViewsCanvas* canvas = ViewsManager::Instance()->currentViewsCanvas();
    return PopupsManager::Instance()->openPopupCount() == 0 && canvas && canvas->isInteractable();
}

void AppTest::PressBack() {
    engine::Driver driver(app->loop(), app->input(), &app->renderer());
    driver.Back();
}

void AppTest::Tap(const std::string& path) {
    engine::Driver driver(app->loop(), app->input(), &app->renderer());
    driver.Tap(path);
}

void AppTest::ScrollIntoView(const std::string& path) {
    engine::Element* target = app->scene().Find(path);
    ASSERT_NE(target, nullptr) << path;
    engine::ScrollRect* scroll = nullptr;
    // Starts at the parent and skips horizontal scrollers, so a recipe row inside the feed finds
    // the feed.
    for (engine::Element* e = target->parent(); e && !scroll; e = e->parent())
        if (auto* s = e->GetComponent<engine::ScrollRect>(); s && s->vertical()) scroll = s;
    ASSERT_NE(scroll, nullptr) << path;
    auto* rect = target->GetComponent<engine::RectTransform>();
    engine::RectTransform* view = scroll->viewport();
    engine::RectTransform* content = scroll->content();
    const float top = engine::RectTransform::ConvertPoint(*rect, *view, {rect->rect().x, rect->rect().yMax()}).y;
    // Leftover momentum would carry the content away from the position set next.
    scroll->StopMovement();
    // With y pointing up, a view top of 0 and an element top of -500 raise the content by 500.
    content->anchoredPosition({content->anchoredPosition().x, content->anchoredPosition().y + view->rect().yMax() - top});
    app->loop().Step(1.0 / 60);
    app->loop().Step(1.0 / 60);
}

void AppTest::Screenshot(const std::string& name) {
    const char* folder = std::getenv("OVF_TEST_SCREENSHOTS");
    if (folder == nullptr || *folder == 0) return;
    engine::Driver driver(app->loop(), app->input(), &app->renderer());
    driver.outputFolder(folder);
    driver.Screenshot(name);
}

}  // namespace ovf::test
