/*
 * Ties the names used in layouts to component classes, their properties and their click handlers.
 * RegisterUiComponents runs the steps in turn: the engine's widgets, the types here, the handlers,
 * and last the splash picture and the arrow sprite. The names are plain strings, so the compiler
 * does not notice when one here and one in a layout differ.
 */
#include "app/ui/UiComponents.h"

#include "app/core/AudioManager.h"
#include "app/ui/AnimatedView.h"
#include "app/ui/Bars.h"
#include "app/ui/BarsFitter.h"
#include "app/ui/BottomBarPortrait.h"
#include "app/ui/CanvasFitter.h"
#include "app/ui/FadeOverlay.h"
#include "app/ui/LoadingOverlay.h"
#include "app/ui/Popup.h"
#include "app/ui/PopupsUIRoot.h"
#include "app/ui/SidewaysFrame.h"
#include "app/ui/SplashPicture.h"
#include "app/ui/SplashScreen.h"
#include "app/ui/TopBarPortrait.h"
#include "app/ui/ViewsCanvas.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/media/AudioSource.h"
#include "engine/render/Sprite.h"
#include "engine/widgets/WidgetComponents.h"

namespace ovf {

namespace {

using engine::BuildContext;
using engine::LoadContext;
namespace parse = engine::parse;

// Turns the parser's pair of numbers into the engine's vector for the four reference resolutions
// of CanvasFitter.
engine::Vector2 Size(const parse::Vec2& v) { return {v.x, v.y}; }

CanvasType ParseCanvasType(const std::string& text, LoadContext&) {
    // The position of the word in the list becomes the enum value, so the list must keep the order
    // of CanvasType: "landscape" is at index 1, which is LANDSCAPE. A new canvas type needs its
    // word at the matching place.
    return static_cast<CanvasType>(parse::Choice(text, {"portrait", "landscape"}));
}

// Setter takes a member function that needs nothing but the parsed value. Property takes a
// function that also gets the build context, for values that must be converted or looked up before
// they are applied.
void RegisterTypes(engine::ComponentRegistry& r) {
    r.Register<AnimatedView>("AnimatedView");
    r.Register<ViewsCanvas>("ViewsCanvas");
    r.Register<CanvasFitter>("CanvasFitter")
        .Property<std::string>("camera", parse::String,
                               [](CanvasFitter& f, const std::string& path, BuildContext& context) {
                                   // The layout gives the camera as a path. Parsing keeps it as
                                   // text, and it is resolved to a component only when the
                                   // property is applied, because the lookup needs the build
                                   // context.
                                   f.camera(engine::ResolveComponent<engine::Camera>(context, path));
                               })
        .Property<CanvasType>("canvasType", ParseCanvasType,
                              [](CanvasFitter& f, const CanvasType& t, BuildContext&) { f.canvasType(t); })
        .Property<parse::Vec2>("widestPortraitRefRes", parse::Vector2,
                               [](CanvasFitter& f, const parse::Vec2& v, BuildContext&) { f.widestPortraitRefRes(Size(v)); })
        .Property<parse::Vec2>("narrowestPortraitRefRes", parse::Vector2,
                               [](CanvasFitter& f, const parse::Vec2& v, BuildContext&) { f.narrowestPortraitRefRes(Size(v)); })
        .Property<parse::Vec2>("widestLandscapeRefRes", parse::Vector2,
                               [](CanvasFitter& f, const parse::Vec2& v, BuildContext&) { f.widestLandscapeRefRes(Size(v)); })
        .Property<parse::Vec2>("narrowestLandscapeRefRes", parse::Vector2,
                               [](CanvasFitter& f, const parse::Vec2& v, BuildContext&) { f.narrowestLandscapeRefRes(Size(v)); })
        .Setter<float>("landscapeSizeMultiplier", parse::Float, &CanvasFitter::landscapeSizeMultiplier);
    r.Register<FadeOverlay>("FadeOverlay");
    r.Register<LoadingOverlay>("LoadingOverlay");
    r.Register<SplashScreen>("SplashScreen");
    r.Register<PopupsUIRoot>("PopupsUIRoot");
    r.Register<SidewaysFrame>("SidewaysFrame")
        .Setter<float>("maxWidth", parse::Float, &SidewaysFrame::maxWidth)
        .Setter<float>("top", parse::Float, &SidewaysFrame::top)
        .Setter<float>("height", parse::Float, &SidewaysFrame::height);
    r.Register<PopupOverlay>("PopupOverlay");
    r.Register<AlertPopup>("AlertPopup");
    r.Register<ConfirmPopup>("ConfirmPopup");
    r.Register<TopBar>("TopBar");
    // ViewsCanvas looks for a TopBar on its child, and TopBarPortrait is one, so the name written
    // in the layout decides whether the bar has the portrait fades. No other code has to change
    // for that.
    r.Register<TopBarPortrait>("TopBarPortrait");
    r.Register<TopBarLandscape>("TopBarLandscape");
    // TopBarPortrait looks for this component on its back, settings and search elements. A button
    // without it is passed over when the bar shows and hides its buttons.
    r.Register<TopBarButton>("TopBarButton");
    r.Register<BottomBar>("BottomBar");
    r.Register<BottomBarPortrait>("BottomBarPortrait");
    r.Register<BottomBarLandscape>("BottomBarLandscape");
    r.Register<BarsFitter>("BarsFitter")
        .Setter<float>("compactTopBarHeight", parse::Float, &BarsFitter::compactTopBarHeight)
        .Setter<float>("compactBottomBarHeight", parse::Float, &BarsFitter::compactBottomBarHeight);
    r.Register<BottomBarButton>("BottomBarButton");
    r.Register<VideoCanvasBase>("VideoCanvasBase");
    r.Register<AudioManager>("AudioManager")
        .Setter<std::string>("startMusic", parse::String, &AudioManager::startMusicFile)
        .Setter<std::string>("timerAlarm", parse::String, &AudioManager::timerAlarmFile);
    r.Register<engine::AudioSource>("AudioSource")
        .Property<bool>("loop", parse::Bool, [](engine::AudioSource& s, const bool& v, BuildContext&) { s.loop(v); })
        .Setter<float>("volume", parse::Float, &engine::AudioSource::volume);
}

void RegisterHandlers() {
    using engine::Handlers;
    // An entry joins a class name and a method name to the member function to call. The back
    // button is entered under the base class TopBar, while search and settings are entered under
    // TopBarPortrait, which declares them. Renaming a method in the code leaves these strings as
    // they were, so layouts keep working until the string changes too.
    Handlers::Register<TopBar>("TopBar", "HandleBackButtonClicked", &TopBar::HandleBackButtonClicked);
    Handlers::Register<TopBarPortrait>("TopBarPortrait", "HandleSearchButtonClicked", &TopBarPortrait::HandleSearchButtonClicked);
    Handlers::Register<TopBarPortrait>("TopBarPortrait", "HandleSettingsButtonClicked", &TopBarPortrait::HandleSettingsButtonClicked);
    Handlers::Register<AlertPopup>("AlertPopup", "HandleCloseButtonClicked", &AlertPopup::HandleCloseButtonClicked);
    Handlers::Register<ConfirmPopup>("ConfirmPopup", "HandleCancelButtonClicked", &ConfirmPopup::HandleCancelButtonClicked);
    Handlers::Register<ConfirmPopup>("ConfirmPopup", "HandleConfirmButtonClicked", &ConfirmPopup::HandleConfirmButtonClicked);
    // The braced list needs one common element type, so every method in it must have the same
    // signature. A handler with another signature needs a Register call of its own.
    for (auto [method, call] : {std::pair{"HandleHomeButtonClicked", &BottomBarPortrait::HandleHomeButtonClicked},
                                std::pair{"HandleVideosButtonClicked", &BottomBarPortrait::HandleVideosButtonClicked},
                                std::pair{"HandleArticlesButtonClicked", &BottomBarPortrait::HandleArticlesButtonClicked},
                                std::pair{"HandleSavedRecipesButtonClicked", &BottomBarPortrait::HandleSavedRecipesButtonClicked},
                                std::pair{"HandleUploadButtonClicked", &BottomBarPortrait::HandleUploadButtonClicked},
                                std::pair{"HandleSettingsButtonClicked", &BottomBarPortrait::HandleSettingsButtonClicked}})
        Handlers::Register<BottomBarPortrait>("BottomBarPortrait", method, call);
    Handlers::Register<PopupOverlay>("PopupOverlay", "HandleOverlayClicked", &PopupOverlay::HandleOverlayClicked);
}

}  // namespace

// The arrow is registered only while its name is still free, so a second call leaves the first
// sprite in place. It borrows the chevron icon, which must be known by then; if it is not, the
// name stays unregistered and no message is logged.
void RegisterUiComponents() {
    engine::RegisterWidgetComponents();
    RegisterTypes(engine::ComponentRegistry::Get());
    RegisterHandlers();
    RegisterSplashPicture();
    // The arrow after a page card's teaser.
    if (!engine::Sprites::Find("MoreArrow"))
        if (auto arrow = engine::Sprites::Find("icon:chevron-right")) engine::Sprites::Register("MoreArrow", arrow);
}

}  // namespace ovf
