// The photo view through the real scene, headless, against the content service: the frames the
// service offers (in its order, unknown ones left out), a photo picked through the app's own file
// chooser answered by the script step, the refused gallery permission, cancelled and unreadable picks,
// the framed picture shared twice, the picture's texture released however the view is left, and a
// failing frame request.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/device/BridgeMessages.h"
#include "app/device/DeviceBridge.h"
#include "app/device/DeveloperView.h"
#include "app/device/DeviceDeveloperScreens.h"
#include "app/device/PermissionManager.h"
#include "app/device/GalleryManager.h"
#include "app/device/PhotoFrameButton.h"
#include "app/device/PhotoView.h"
#include "app/device/SharedPicture.h"
#include "app/device/UploadView.h"
#include "app/core/Settings.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"
#include "app/ui/Popup.h"
#include "app/ui/UiAnalytics.h"
#include "app/ui/PopupsManager.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "engine/automation/Driver.h"
#include "engine/automation/Script.h"
#include "engine/io/Base64.h"
#include "engine/io/ImageEncoding.h"
#include "engine/platform/gallery/DeviceCamera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "engine/scene/Element.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/InputField.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/app/device/DeviceTestSupport.h"
#include "tests/e2e/AppTest.h"

namespace ovf::test {
namespace {

namespace fs = std::filesystem;

// Ends in a slash so that element names can be appended directly. The photo view lives on the
// landscape canvas, unlike the upload view, whose paths below start at the portrait one.
constexpr const char* PHOTO = "UIRoot/ViewsCanvasLandscape/ViewsContainer/PhotoView/";
// GREEN fills the test photos. The two colours after it belong to the app's own drawing and are
// looked for in the shared picture.
constexpr std::uint8_t GREEN[3] = {60, 160, 60};
constexpr std::uint8_t CHOCOLATE[3] = {0x3A, 0x2A, 0x22};
constexpr std::uint8_t RASPBERRY[3] = {0xC8, 0x38, 0x5A};

// One opaque colour throughout, so a photo made from it can be recognised at whatever point it is
// sampled, also after scaling.
engine::Bitmap Plain(int width, int height, const std::uint8_t rgb[3]) {
    engine::Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < bitmap.rgba.size(); i += 4) {
        bitmap.rgba[i] = rgb[0];
        bitmap.rgba[i + 1] = rgb[1];
        bitmap.rgba[i + 2] = rgb[2];
        bitmap.rgba[i + 3] = 255;
    }
    return bitmap;
}

void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test lets the app read it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Whether the picture's pixel at (x, y), counted from its top left, is close to the colour.
bool Near(const engine::Bitmap& picture, int x, int y, const std::uint8_t rgb[3], int tolerance = 28) {
    const std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
    // Each channel is compared separately and one miss is enough to refuse. With the default
    // tolerance of 28, a green value of 160 accepts 132 to 188, which leaves room for JPEG loss.
    // The casts to int keep the difference signed.
    for (int c = 0; c < 3; ++c)
        if (std::abs(static_cast<int>(p[c]) - static_cast<int>(rgb[c])) > tolerance) return false;
    return true;
}

// Runs the photo view in the real app with a pictures folder of the test's own and no camera.
// Tests set their server, window and fault options before StartApp(), and put their photos in the
// folder before opening the chooser.
class PhotoViewTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        pictures = dataDir.path() / "Afbeeldingen";
        fs::create_directories(pictures);
        // The folder exists at this point, which is what grants the gallery permission; one test
        // below points the variable elsewhere to have it refused.
        setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
        engine::DeviceCamera::SetDeviceFolder((dataDir.path() / "dev").string());  // no camera
        fs::create_directories(dataDir.path() / "dev");
    }
    void TearDown() override {
        // The base class is torn down first, while the pictures folder and device folder are still
        // the test's own.
        AppTest::TearDown();
        unsetenv("XDG_PICTURES_DIR");
        engine::DeviceCamera::SetDeviceFolder({});
    }

    // The service's frames are these, in this order.
    void OfferFrames(const std::vector<std::string>& ids) {
        // Works on a copy of the content in the test's data folder, so the frames file can be
        // replaced without touching the original.
        const fs::path content = dataDir.path() / "content";
        fs::copy(serverOptions.contentDir, content, fs::copy_options::recursive);
        std::string json = "{\"photo_frames\": [";
        // The uid counts up from 900 in list order whatever the id is: {"03", "12"} becomes uid
        // 900 with id "03" and uid 901 with id "12".
        for (std::size_t i = 0; i < ids.size(); ++i)
            json += (i ? "," : "") + std::string("{\"uid\": ") + std::to_string(900 + i) + ", \"id\": \"" + ids[i] +
                    "\", \"name\": \"Lijst " + ids[i] + "\"}";
        server::testing::WriteFile(content / "photo-frames.json", json + "]}");
        // Takes effect for a server started with these options, so tests call OfferFrames() before
        // the app is started.
        serverOptions.contentDir = content;
    }

    void OpenPhotoView() {
        StartApp();
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
        // The way back is set before the view is shown, as this test enters the photo view
        // directly and not through the upload view.
        ViewsManager::Instance()->SetBackViewForView(View::PHOTO_VIEW, View::MAIN_MENU_VIEW);
        ViewsManager::Instance()->ShowView(View::PHOTO_VIEW, true);
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::PHOTO_VIEW); }));
    }
    PhotoView* view() const { return dynamic_cast<PhotoView*>(ViewsManager::Instance()->FindView(View::PHOTO_VIEW)); }
    // Asked anew at each call, because the current canvas differs between the portrait and the
    // landscape views.
    ViewsCanvas* canvas() const { return ViewsManager::Instance()->currentViewsCanvas(); }
    // Either sign counts as waiting: input switched off or the loading overlay on screen. A pick
    // has ended only when both are gone.
    bool Waiting() const { return !canvas()->isInteractable() || canvas()->loadingOverlay()->displayed(); }
    bool NoPopup() const { return PopupsManager::Instance()->topmostPopup() == nullptr; }

    void RunScriptSteps(const std::string& steps) {
        // A driver on the running app, made for these steps alone, so script steps and direct
        // calls can be mixed within a test.
        engine::Driver driver(app->loop(), app->input(), &app->renderer());
        engine::ScriptResult result = engine::RunScript(driver, steps);
        // Reports the script line that failed together with its message, since a call may pass
        // several steps.
        ASSERT_TRUE(result.ok) << result.line << ": " << result.message;
    }
    // Taps "Kies een foto" and answers the chooser with the step, the file or a cancel.
    void Choose(const std::string& step) {
        Tap(std::string(PHOTO) + "ChoosePhotoButton");
        // The chooser is a popup of the app and must be fully open before the script step can
        // answer it.
        ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
        RunScriptSteps(step + "\n");
        // Holds for a picture, a cancel and a failed pick alike, so the caller still has to check
        // which of them it got.
        ASSERT_TRUE(RunFramesUntil([&] { return !Waiting() && NoPopup(); }));
        RunSeconds(0.3);  // the grow animations
    }
    // The state before a picture is chosen, and the one each failed pick must return to: no
    // texture held, the picture panel hidden, and input working with no overlay left behind.
    void ExpectPicking() {
        EXPECT_FALSE(view()->pictureSelected());
        EXPECT_FALSE(view()->pictureTexture());
        EXPECT_FALSE(app->scene().Find(std::string(PHOTO) + "PicturePanel")->activeSelf());
        EXPECT_TRUE(canvas()->isInteractable());
        EXPECT_FALSE(canvas()->loadingOverlay()->displayed());
    }
    // Lists the names in child order, so comparing with a vector checks the order as well as the
    // set.
    std::vector<std::string> ChildNames(const std::string& path) const {
        std::vector<std::string> names;
        for (const auto& child : app->scene().Find(path)->children()) names.push_back(child->name());
        return names;
    }

    fs::path pictures;
};

TEST_F(PhotoViewTest, OffersTheServicesFramesInItsOrderAndFramesAndSharesThePictureWithoutItsControls) {
    // The order is deliberately not sorted, so a view that sorted its frames would fail. "99" has
    // no design and must be left out of both lists.
    OfferFrames({"03", "12", "01", "99"});
    WriteBytes(pictures / "groen.jpg", engine::EncodeJpeg(Plain(640, 480, GREEN)));
    // An upright window, while the photo view is laid out sideways; the expected size of the
    // shared picture below follows from this.
    appOptions.width = 414;
    appOptions.height = 896;
    OpenPhotoView();
    EXPECT_EQ(ChildNames(std::string(PHOTO) + "FrameButtonsHolder/ScrollRect/ScrollContent"),
              (std::vector<std::string>{"FrameButton_03", "FrameButton_12", "FrameButton_01"}));
    EXPECT_EQ(ChildNames(std::string(PHOTO) + "FramesHolder"), (std::vector<std::string>{"Frame_03", "Frame_12", "Frame_01"}));
    ExpectPicking();

    Choose("choose-file " + (pictures / "groen.jpg").string());
    ASSERT_TRUE(view()->pictureSelected());
    // The texture keeps the width of the file and is not scaled to the window.
    EXPECT_EQ(view()->pictureTexture()->width(), 640);
    EXPECT_TRUE(canvas()->isInteractable());

    // The buttons sit in a horizontal scroll view, where a real tap does not reach them yet; their
    // handler is what the tap calls.
    view()->frameButtons().at("12")->HandleFrameButtonClicked();
    RunSeconds(0.1);
    EXPECT_TRUE(view()->frames().at("12")->activeSelf());
    EXPECT_FALSE(view()->frames().at("03")->activeSelf());
    // Selects another design and then the first one again: the design switched away from must be
    // hidden, so frames do not pile up over the photo.
    view()->frameButtons().at("03")->HandleFrameButtonClicked();
    view()->frameButtons().at("12")->HandleFrameButtonClicked();
    RunSeconds(0.1);
    EXPECT_FALSE(view()->frames().at("03")->activeSelf());
    Screenshot("photo-frame-12");

    const CanvasFitter* fitter = canvas()->canvasFitter();
    // Pixels of the picture for each canvas unit, used to turn layout positions into pixel
    // positions.
    const float units = static_cast<float>(fitter->usedScreenHeight()) / fitter->canvasSize().y;
    // The place of the share button, counted from the picture's top left: x is measured in from
    // the right edge, y down from the top. At 2 pixels a unit, 36 units down would be row 72.
    const int shareX = static_cast<int>((fitter->canvasSize().x - 16 - 74) * units), shareY = static_cast<int>(36 * units);
    // Shares twice, so the second round also proves that the first one left the view and its
    // controls usable.
    for (int share = 0; share < 2; ++share) {
        // Puts text that is no image in the picture's place. If the share did not write a new
        // file, loading it below would give an empty bitmap and not pass with an older picture.
        server::testing::WriteFile(SharedPicture::Path(), "vorige");
        Tap(std::string(PHOTO) + "ShareButton");
        ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
        EXPECT_EQ(PopupHeader(), "DELEN VIA ...");
        EXPECT_EQ(PopupMessage(), "#ovf");
        // The controls are back while the sheet is up.
        EXPECT_TRUE(app->scene().Find(std::string(PHOTO) + "ShareButton")->activeSelf());
        EXPECT_TRUE(app->scene().Find(std::string(PHOTO) + "FrameButtonsHolder")->activeSelf());

        const engine::Bitmap shared = engine::LoadImageFile(SharedPicture::Path());
        ASSERT_FALSE(shared.empty()) << "share " << share;
        EXPECT_EQ(shared.width, fitter->usedScreenWidth());
        EXPECT_EQ(shared.height, fitter->usedScreenHeight());
        // The 414x896 window turned sideways is 896x414, and the picture is twice that: 1792x828.
        EXPECT_EQ(shared.width, 1792);
        EXPECT_EQ(shared.height, 828);
        // The oven door's dark edge on the left, the picture where the frame strip stands on screen,
        // and the door's top, not the raspberry share button, where that button stands.
        EXPECT_TRUE(Near(shared, 8, shared.height / 2, CHOCOLATE));
        EXPECT_TRUE(Near(shared, shared.width / 2, shared.height - static_cast<int>(60 * units), GREEN));
        EXPECT_TRUE(Near(shared, shareX, shareY, CHOCOLATE));
        // The wider tolerance makes this check stricter, as it must not match. The door's red of
        // 58 is 142 away from the button's 200, well beyond 60.
        EXPECT_FALSE(Near(shared, shareX, shareY, RASPBERRY, 60));
        Tap(PopupsManager::Instance()->topmostPopup()->element().path() + "/ButtonsPanel/CancelButton");
        // Waits for input to be enabled again, because the next round starts with a tap.
        ASSERT_TRUE(RunFramesUntil([&] { return NoPopup() && canvas()->isInteractable(); }));
    }
}

TEST_F(PhotoViewTest, ARefusedGalleryPermissionShowsTheAlertAndKeepsTheViewPicking) {
    unsetenv("XDG_PICTURES_DIR");
    // Points to a folder that is not created, so the gallery permission is refused. It must be set
    // before the app asks, which happens at the tap.
    setenv("XDG_PICTURES_DIR", (dataDir.path() / "geen-map").c_str(), 1);
    OpenPhotoView();
    Tap(std::string(PHOTO) + "ChoosePhotoButton");
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
    EXPECT_EQ(PopupHeader(), "GEEN PERMISSIE");
    EXPECT_EQ(PopupMessage(),
              "De app heeft geen toegang tot je gallerij. Ga naar de instellingen van je toestel om dit in te schakelen.");
    Screenshot("photo-no-permission");
    // The refusal comes before a chooser opens, so the view must not be left waiting for an
    // answer.
    ExpectPicking();
}

TEST_F(PhotoViewTest, CancelledAndUnreadablePicksLeaveTheViewPickingWithInputEnabled) {
    // This photo and the next are intact JPEGs that are turned down for their dimensions: 8x8 is
    // too small and 20000x8 is too wide.
    WriteBytes(pictures / "klein.jpg", engine::EncodeJpeg(Plain(8, 8, GREEN)));
    WriteBytes(pictures / "breed.jpg", engine::EncodeJpeg(Plain(20000, 8, GREEN)));
    // Begins like a JPEG and goes on as plain text, so the failure appears only when the picture
    // is decoded.
    WriteBytes(pictures / "kapot.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 'n', 'i', 'e', 't', 's'});
    OpenPhotoView();
    // The five steps run in one app without a restart, so each one also depends on the view having
    // recovered from the step before. The last names a file that does not exist.
    for (const std::string& step : {std::string("cancel-file-chooser"), "choose-file " + (pictures / "klein.jpg").string(),
                                   "choose-file " + (pictures / "breed.jpg").string(),
                                   "choose-file " + (pictures / "kapot.jpg").string(),
                                   "choose-file " + (pictures / "bestaat-niet.jpg").string()}) {
        SCOPED_TRACE(step);
        Choose(step);
        ExpectPicking();
        EXPECT_TRUE(app->scene().Find(std::string(PHOTO) + "ChoosePhotoButton")->GetComponent<engine::Button>()->interactable());
    }
}

TEST_F(PhotoViewTest, ABase64PictureThatDoesNotDecodeEndsTheWaitLikeAFailedPick) {
    OpenPhotoView();
    // Bridge messages find their receiver by element path, so the gallery manager's path is looked
    // up here.
    const std::string receiver = GalleryManager::Instance()->element().path();
    const std::vector<std::uint8_t> png = engine::EncodePng(Plain(30, 20, GREEN));
    // Valid base64 whose content is no picture, so this case passes the text decoding and fails at
    // the image decoding.
    const std::string notAPicture = engine::Base64Encode(std::string_view("koek"));
    for (const std::string& text : {std::string("%%% geen base64 %%%"), notAPicture, std::string()}) {
        SCOPED_TRACE(text);
        // What the view does while the bridge's picker is open.
        ViewsManager::Instance()->DisableInteraction(true, true, false);
        // The message is delivered on a later frame, hence the wait that follows; the wait must
        // end although no picture comes.
        SendBridgeMessage(receiver, "HandleImageGalleryEncodedReceived", text);
        ASSERT_TRUE(RunFramesUntil([&] { return !Waiting(); }, 30));
        ExpectPicking();
    }
    // After the failures a real picture must still come through, here by the manager's other
    // handler. The view is put in the same waiting state first, so the end of the wait can be
    // seen.
    ViewsManager::Instance()->DisableInteraction(true, true, false);
    SendBridgeMessage(receiver, "HandleImageEncodedReceived", engine::Base64Encode(png));
    ASSERT_TRUE(RunFramesUntil([&] { return !Waiting() && view()->pictureSelected(); }, 30));
    EXPECT_EQ(view()->pictureTexture()->width(), 30);
}

TEST_F(PhotoViewTest, ThePicturesTextureIsReleasedHoweverTheViewIsLeft) {
    WriteBytes(pictures / "groen.jpg", engine::EncodeJpeg(Plain(64, 48, GREEN)));
    OpenPhotoView();
    Choose("choose-file " + (pictures / "groen.jpg").string());
    // A weak pointer watches the texture without keeping it alive; a shared one held by the test
    // would itself prevent the release it checks.
    std::weak_ptr<engine::Texture> first = view()->pictureTexture();
    ASSERT_FALSE(first.expired());
    // Back with a picture returns to picking and lets the texture go.
    PressBack();
    RunSeconds(0.3);
    // With a picture on screen, Back only drops the picture. It would take a second Back to leave
    // the view.
    EXPECT_EQ(CurrentViewName(), View::PHOTO_VIEW);
    ExpectPicking();
    EXPECT_TRUE(first.expired());

    // Left another way (a bar, a notification) with a picture on screen.
    Choose("choose-file " + (pictures / "groen.jpg").string());
    // Needs a new pointer, since the first texture has been released and this pick made another.
    std::weak_ptr<engine::Texture> second = view()->pictureTexture();
    ASSERT_FALSE(second.expired());
    ViewsManager::Instance()->ShowView(View::MAIN_MENU_VIEW, true);
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
    EXPECT_TRUE(second.expired());
    // Leaving also clears the frames and their buttons, while the view object itself can still be
    // found.
    EXPECT_TRUE(view()->frames().empty());
    EXPECT_TRUE(view()->frameButtons().empty());
}

TEST_F(PhotoViewTest, AFailingFrameRequestIsReportedAndTheViewNeverShows) {
    server::Fault fault;
    fault.kind = server::FaultKind::Http500;
    fault.pathPrefix = "/qamapi/ovf/1.0.0/photo-frames";
    // The fault is limited to the frames request by its path, so the main menu still loads. It
    // must be in the options before StartApp().
    serverOptions.faults.push_back(fault);
    StartApp();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
    ViewsManager::Instance()->SetBackViewForView(View::PHOTO_VIEW, View::MAIN_MENU_VIEW);
    ViewsManager::Instance()->ShowView(View::PHOTO_VIEW, true);
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
    EXPECT_FALSE(PopupHeader().empty());
    // Runs on for a second, so a view that appeared late, after the error popup, would be caught
    // too.
    RunSeconds(1);
    EXPECT_FALSE(ViewIsShown(View::PHOTO_VIEW));
    EXPECT_TRUE(view()->frames().empty());
}

// The upload section: its cards side by side while the phone is held sideways and stacked upright,
// the upload page in the browser until the in-app page plugs in (then there), the photo view with
// the upload view as its way back.
TEST_F(PhotoViewTest, TheUploadViewTurnsItsCardsWithThePhoneAndOpensTheUploadPageAndThePhotoView) {
    // Two lists for the two ways the page can open: opened records the platform's URL opener,
    // inApp the page opener plugged in later.
    std::vector<std::string> opened, inApp;
    // Stands in for the browser, and returns true to report the page as opened. It refers to a
    // local list, so it is taken out again before the test ends.
    engine::Platform::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    StartApp();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
    const std::string upload = "UIRoot/ViewsCanvasPortrait/ViewsContainer/UploadView/";
    Tap("UIRoot/ViewsCanvasPortrait/BottomBar/UploadButton");
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::UPLOAD_VIEW); }));
    auto* view = dynamic_cast<UploadView*>(ViewsManager::Instance()->FindView(View::UPLOAD_VIEW));
    auto rect = [&](const char* panel) { return app->scene().Find(upload + "CenterPanel/" + panel)->GetComponent<engine::RectTransform>(); };
    const float o = view->panelOffset();
    EXPECT_EQ(o, 8);
    // Anchors are fractions of the centre panel, offsets are units from them. Upright, the recipe
    // card has the upper half and the photo card the lower; sideways they take the left and the
    // right half. Each card stays 8 units from the dividing line, which leaves a gap of 16 between
    // them.
    auto expectLayout = [&](bool sideways) {
        SCOPED_TRACE(sideways ? "sideways" : "upright");
        const engine::RectTransform* up = rect("UploadRecipePanel");
        const engine::RectTransform* photo = rect("PhotoPanel");
        EXPECT_EQ(up->anchorMin(), sideways ? engine::Vector2(0, 0) : engine::Vector2(0, 0.5f));
        EXPECT_EQ(up->anchorMax(), sideways ? engine::Vector2(0.5f, 1) : engine::Vector2(1, 1));
        EXPECT_EQ(up->offsetMin(), sideways ? engine::Vector2(0, 0) : engine::Vector2(0, o));
        EXPECT_EQ(up->offsetMax(), sideways ? engine::Vector2(-o, 0) : engine::Vector2(0, 0));
        EXPECT_EQ(photo->anchorMin(), sideways ? engine::Vector2(0.5f, 0) : engine::Vector2(0, 0));
        EXPECT_EQ(photo->anchorMax(), sideways ? engine::Vector2(1, 1) : engine::Vector2(1, 0.5f));
        EXPECT_EQ(photo->offsetMin(), sideways ? engine::Vector2(o, 0) : engine::Vector2(0, 0));
        EXPECT_EQ(photo->offsetMax(), sideways ? engine::Vector2(0, 0) : engine::Vector2(0, -o));
    };
    expectLayout(false);
    RunScriptSteps("rotate\nwait 0.5\n");
    expectLayout(true);
    Screenshot("upload-sideways");
    // Three more rotations make four with the one above, after which the cards must be stacked
    // again.
    RunScriptSteps("rotate\nrotate\nrotate\nwait 0.5\n");
    expectLayout(false);

    Tap(upload + "CenterPanel/UploadRecipePanel/UploadRecipeButton");
    EXPECT_EQ(opened, std::vector<std::string>{Settings::UPLOAD_RECIPE_URL()});
    // From here the upload page goes to this opener and no longer to the browser. The tap is
    // repeated unchanged, so only the plugged-in opener can make the difference.
    UploadView::WebPageOpener([&](const std::string& url) { inApp.push_back(url); }, nullptr);
    Tap(upload + "CenterPanel/UploadRecipePanel/UploadRecipeButton");
    UploadView::WebPageOpener(nullptr, nullptr);
    engine::Platform::SetUrlOpener(nullptr);
    EXPECT_EQ(inApp, std::vector<std::string>{Settings::UPLOAD_RECIPE_URL()});
    // Still the one address from the first tap, so the second did not open the browser as well.
    EXPECT_EQ(opened.size(), 1u);

    Tap(upload + "CenterPanel/PhotoPanel/PhotoButton");
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::PHOTO_VIEW); }));
    // The photo view was entered from here, so Back leads to the upload view and not to the main
    // menu.
    PressBack();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::UPLOAD_VIEW); }));
}

// What the analytics hear on the way from the upload section through a framed and shared photo and
// back: every button's entry under its view's name, and the tracker's clicks and page views in the
// order the viewer caused them (a take on a machine without a camera, which says so, still counts).
TEST_F(PhotoViewTest, EveryStepOfTheUploadAndPhotoViewsIsLoggedAndTracked) {
    std::vector<std::string> buttons;
    auto tracker = std::make_shared<std::vector<std::string>>();
    // Keeps only the label of each button event, and ignores what the second callback gets.
    UiAnalytics::Install([&](const std::string&, const std::string&, const std::string& label, int) { buttons.push_back(label); },
                         [](const std::string&) {});
    // The factory captures the shared pointer by value, so the call list stays alive as long as
    // the factory or a tracker still holds it. It is installed before StartApp() so the app's own
    // tracker is the recording one.
    DeviceBridge::SetAtTrackerFactory([tracker](const std::string&) { return std::make_unique<RecordingTracker>(tracker); });
    engine::Platform::SetUrlOpener([](const std::string&) { return true; });
    OfferFrames({"03", "01"});
    WriteBytes(pictures / "groen.jpg", engine::EncodeJpeg(Plain(64, 48, GREEN)));
    StartApp();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
    const std::string upload = "UIRoot/ViewsCanvasPortrait/ViewsContainer/UploadView/CenterPanel/";
    Tap("UIRoot/ViewsCanvasPortrait/BottomBar/UploadButton");
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::UPLOAD_VIEW); }));
    // Drops the calls made while starting up and opening the upload section, so the list begins
    // with the first tap below.
    tracker->clear();
    Tap(upload + "UploadRecipePanel/UploadRecipeButton");
    Tap(upload + "PhotoPanel/PhotoButton");
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::PHOTO_VIEW); }));
    Choose("choose-file " + (pictures / "groen.jpg").string());
    ASSERT_TRUE(view()->pictureSelected());
    view()->frameButtons().at("03")->HandleFrameButtonClicked();
    Tap(std::string(PHOTO) + "ShareButton");
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
    Tap(PopupsManager::Instance()->topmostPopup()->element().path() + "/ButtonsPanel/CancelButton");
    ASSERT_TRUE(RunFramesUntil([&] { return NoPopup() && canvas()->isInteractable(); }));
    // This first Back only drops the picture and returns to picking; the one after the camera
    // popup leaves the view. Both log the same label, which is why BackButton appears twice for
    // the photo view.
    PressBack();
    RunSeconds(0.3);
    Tap(std::string(PHOTO) + "TakePhotoButton");
    // A popup alone is not enough: the view must also have stopped waiting, or the check for the
    // picking state could fail.
    ASSERT_TRUE(RunFramesUntil([&] { return !Waiting() && PopupFullyOpen(); }));
    EXPECT_EQ(PopupHeader(), "GEEN CAMERA");
    ExpectPicking();
    Tap(PopupsManager::Instance()->topmostPopup()->element().path() + "/ButtonsPanel/CloseButton");
    ASSERT_TRUE(RunFramesUntil([&] { return NoPopup(); }));
    PressBack();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::UPLOAD_VIEW); }));
    PressBack();
    RunSeconds(1);
    // Removes the callbacks, which refer to the local lists of this test, before the results are
    // read.
    UiAnalytics::Install({}, {});
    DeviceBridge::SetAtTrackerFactory({});
    engine::Platform::SetUrlOpener(nullptr);

    std::vector<std::string> ours;
    for (const std::string& label : buttons)
        if (label.rfind("View.PhotoView.", 0) == 0 || label.rfind("View.UploadView.", 0) == 0) ours.push_back(label);
    EXPECT_EQ(ours, (std::vector<std::string>{"View.UploadView.UploadRecipeButton", "View.UploadView.PhotoButton",
                                              "View.PhotoView.ChoosePhoto", "View.PhotoView.FrameButton_03",
                                              "View.PhotoView.ShareButton", "View.PhotoView.BackButton",
                                              "View.PhotoView.TakePhoto", "View.PhotoView.BackButton",
                                              "View.UploadView.BackButton"}));
    // Chapter and page of each of the photo's hits, as the tracker got them.
    std::vector<std::string> hits;
    for (const std::string& call : *tracker) {
        std::vector<std::string> fields;
        // Splits at each bar and keeps empty fields, so the positions stay fixed. "a||b" gives
        // "a", "" and "b"; at the last field bar is set to the length, which makes start pass the
        // end and stops the loop.
        for (std::size_t start = 0, bar; start <= call.size(); start = bar + 1) {
            bar = call.find('|', start);
            if (bar == std::string::npos) bar = call.size();
            fields.push_back(call.substr(start, bar - start));
        }
        // Following the tracker's parameter order after the leading kind, field 2 is chapter1,
        // field 5 the page and field 10 the event type. A click ends at its page, so field 10 is
        // read for views alone.
        if (fields.size() > 5 && (fields[2] == "foto" || fields[2] == "fotoframes" || fields[2] == "mediapagina"))
            hits.push_back(fields[0] + " " + fields[2] + " " + fields[5] + (fields[0] == "view" ? " " + fields[10] : ""));
    }
    // Compared as one list, so the order counts too. Going back to picking and leaving the views
    // add no entries under these chapters.
    EXPECT_EQ(hits, (std::vector<std::string>{"click mediapagina stuur_je_foto", "view foto kies_een_foto [index]",
                                              "view fotoframes overzicht [index]", "view fotoframes frame_03 [index]",
                                              "view foto deel_je_bakfoto [index]", "view foto maak_een_foto [index]"}));
}

// The developer screens of the gallery, the share sheet and the permissions, opened from the
// developer view as a developer would.
class DeviceDeveloperScreensTest : public PhotoViewTest {
  protected:
    template <class Screen>
    Screen* Open(void (DeveloperView::*button)()) {
        StartApp();
        // EXPECT and not ASSERT, because this function returns a value. Callers check the returned
        // pointer instead.
        EXPECT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
        ViewsManager::Instance()->ShowView(View::DEVELOPER_VIEW, false);
        EXPECT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::DEVELOPER_VIEW); }));
        auto* developer = dynamic_cast<DeveloperView*>(ViewsManager::Instance()->FindView(View::DEVELOPER_VIEW));
        (developer->*button)();
        RunSeconds(0.1);
        // Finds the screen by its type among the active elements, so callers need no path; it
        // gives null when the button opened nothing of that type.
        return app->scene().FindFirstActive<Screen>();
    }
    void Type(engine::Component& screen, const char* field, const std::string& text) {
        // Sets the text directly, without taps or key presses, so the field needs no focus.
        screen.element().Find(std::string("Content/") + field)->GetComponent<engine::InputField>()->text(text);
    }
};

TEST_F(DeviceDeveloperScreensTest, TheSharingScreenSharesTheTypedTextAndARandomPictureThatReplacesTheLast) {
    auto* screen = Open<NativeSharingView>(&DeveloperView::HandleNativeSharingButtonClicked);
    ASSERT_NE(screen, nullptr);
    Type(*screen, "TitleInputField", "Deel het");
    Type(*screen, "TextInputField", "Mijn taart");
    screen->HandleShareTextButtonClicked();
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
    // The title typed as "Deel het" appears in capitals in the popup, while the message keeps its
    // spelling.
    EXPECT_EQ(PopupHeader(), "DEEL HET");
    EXPECT_EQ(PopupMessage(), "Mijn taart");
    Tap(PopupsManager::Instance()->topmostPopup()->element().path() + "/ButtonsPanel/CancelButton");
    ASSERT_TRUE(RunFramesUntil([&] { return NoPopup() && canvas()->isInteractable(); }));

    std::vector<std::uint8_t> previous;
    for (int share = 0; share < 2; ++share) {
        screen->HandleShareImageButtonClicked();
        ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
        std::ifstream in(SharedPicture::Path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const engine::Bitmap picture = engine::DecodeImage(bytes);
        EXPECT_EQ(picture.width, NativeSharingView::IMAGE_SIZE);
        EXPECT_EQ(picture.height, NativeSharingView::IMAGE_SIZE);
        // The first round compares with an empty list; the second proves that a different picture
        // has taken the place of the first in the same file.
        EXPECT_NE(bytes, previous);
        previous = bytes;
        Tap(PopupsManager::Instance()->topmostPopup()->element().path() + "/ButtonsPanel/CancelButton");
        ASSERT_TRUE(RunFramesUntil([&] { return NoPopup() && canvas()->isInteractable(); }));
    }
}

TEST_F(DeviceDeveloperScreensTest, ThePermissionScreenNamesThePermissionsAndShowsTheAnswerEveryListenerGets) {
    auto* screen = Open<PermissionView>(&DeveloperView::HandlePermissionButtonClicked);
    ASSERT_NE(screen, nullptr);
    auto* dropdown = screen->element().Find("Content/PermissionDropdown")->GetComponent<engine::Dropdown>();
    auto* answer = screen->element().Find("Content/HasPermissionText")->GetComponent<engine::Text>();
    EXPECT_EQ(dropdown->options(), (std::vector<std::string>{"Gallery", "Camera", "Location"}));
    EXPECT_EQ(answer->text(), "True");  // the pictures folder can be read
    // The options are indexed from 0, so 2 selects Location, which is refused. Changing the value
    // updates the answer without a request.
    dropdown->value(2);
    EXPECT_EQ(answer->text(), "False");

    // A second listener while the request is pending gets the same single answer.
    std::vector<bool> heard;
    PermissionManager::Instance()->OnPermissionChanged.Add([&](bool granted) { heard.push_back(granted); });
    dropdown->value(0);
    // Emptied so that the "True" below can only come from the answer to the request and not from
    // the earlier display.
    answer->text("");
    screen->HandleRequestPermissionButtonClicked();
    // The answer arrives by message on a later frame, so the text must still be empty directly
    // after the click.
    EXPECT_EQ(answer->text(), "");
    RunSeconds(0.1);
    EXPECT_EQ(answer->text(), "True");
    EXPECT_EQ(heard, std::vector<bool>{true});
}

TEST_F(DeviceDeveloperScreensTest, TheGalleryScreenShowsAChosenPhotoAndClearsItWhenNoneComes) {
    WriteBytes(pictures / "groen.jpg", engine::EncodeJpeg(Plain(40, 30, GREEN)));
    auto* screen = Open<GalleryView>(&DeveloperView::HandleGalleryButtonClicked);
    ASSERT_NE(screen, nullptr);
    auto* image = screen->element().Find("Content/ImageContainer/Image")->GetComponent<engine::Image>();
    EXPECT_FALSE(image->enabled());  // the container's caption shows, not a blank picture
    screen->HandleChoosePictureButtonClicked();
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
    RunScriptSteps("choose-file " + (pictures / "groen.jpg").string() + "\n");
    // Waits for the sprite itself, since the picture may arrive some frames after the chooser has
    // closed.
    ASSERT_TRUE(RunFramesUntil([&] { return image->sprite() != nullptr; }));
    EXPECT_EQ(screen->picture()->width(), 40);
    EXPECT_TRUE(image->enabled());

    screen->HandleChoosePictureButtonClicked();
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
    RunScriptSteps("cancel-file-chooser\n");
    // A cancel is treated as no picture: the earlier photo is cleared from the screen and
    // released, not kept.
    ASSERT_TRUE(RunFramesUntil([&] { return image->sprite() == nullptr; }));
    EXPECT_FALSE(screen->picture());
    EXPECT_FALSE(image->enabled());
}

}  // namespace
}  // namespace ovf::test
