/*
 * Fills the component registry and the handler table so that layout files can create the video
 * components by name, set their properties and bind events to their methods. It has to run before
 * a layout that uses these names is built. The strings are the contract with those files, so
 * changing one here breaks the layouts that still use the old one.
 */
#include "app/video/VideoComponents.h"

#include "app/video/EngineMediaPlayer.h"
#include "app/video/InteractiveVideoPanel.h"
#include "app/video/InteractiveVideoStarter.h"
#include "app/video/NavigationBar.h"
#include "app/video/VideoCanvas.h"
#include "app/video/VideoController.h"
#include "app/video/VideoOverlays.h"
#include "app/video/VideoPanels.h"
#include "app/video/WebPageManager.h"
#include "app/video/WebPagePanel.h"
#include "app/video/WebVideoManager.h"
#include "engine/layout/ComponentRegistry.h"

namespace ovf {

void RegisterVideoComponents() {
    namespace parse = engine::parse;
    using engine::BuildContext;
    auto& r = engine::ComponentRegistry::Get();
    r.Register<VideoCanvas>("VideoCanvas");
    r.Register<EngineMediaPlayer>("EngineMediaPlayer");
    // Setter passes the parsed value straight to a member function; Property takes a lambda, for
    // values that must be converted or looked up first.
    r.Register<VideoController>("VideoController")
        .Setter<bool>("hideControls", parse::Bool, &VideoController::hideControls)
        .Setter<int>("secondsToHideScreen", parse::Int, &VideoController::secondsToHideScreen)
        .Property<parse::Vec2>("referenceResolution", parse::Vector2,
                               [](VideoController& c, const parse::Vec2& v, BuildContext&) {
                                   // The parser's vector is unpacked into the controller's own
                                   // type. VideoController::SetScale divides the container width
                                   // by its x.
                                   c.referenceResolution({v.x, v.y});
                               });
    r.Register<InteractiveVideoPanel>("InteractiveVideoPanel");
    r.Register<VideoButton>("VideoButton");
    r.Register<VideoTextPanel>("VideoTextPanel");
    r.Register<VideoImage>("VideoImage");
    r.Register<VideoPerspectiveButton>("VideoPerspectiveButton");
    r.Register<SegmentEndPanel>("SegmentEndPanel");
    r.Register<VideoEndPanel>("VideoEndPanel");
    r.Register<VideoStillPanel>("VideoStillPanel");
    r.Register<NavigationBar>("NavigationBar");
    r.Register<InteractiveVideoStarter>("InteractiveVideoStarter")
        .Setter<std::string>("videoId", parse::String, &InteractiveVideoStarter::videoId)
        .Setter<bool>("tutorialFirst", parse::Bool, &InteractiveVideoStarter::tutorialFirst)
        .Property<std::string>("container", parse::String,
                               [](InteractiveVideoStarter& s, const std::string& path, BuildContext& context) {
                                   // The layout gives a path, which is resolved within the build
                                   // context to the element itself.
                                   s.container(engine::ResolveElement(context, path));
                               });
    // Handlers are registered apart from the components, under a component name and a method name;
    // both strings must match what the layout writes.
    engine::Handlers::Register<InteractiveVideoStarter>("InteractiveVideoStarter", "HandlePlayButtonClicked",
                                                        &InteractiveVideoStarter::HandlePlayButtonClicked);
    r.Register<WebVideoManager>("WebVideoManager")
        .Property<std::string>("webViewRectTransform", parse::String,
                               [](WebVideoManager& m, const std::string& path, BuildContext& context) {
                                   m.webViewRectTransform(engine::ResolveComponent<engine::RectTransform>(context, path));
                               });
    r.Register<WebPageManager>("WebPageManager")
        .Property<std::string>("webPagePanel", parse::String,
                               [](WebPageManager& m, const std::string& path, BuildContext& context) {
                                   // Resolved as a WebPagePanel, so the path has to lead to that
                                   // component.
                                   m.webPagePanel(engine::ResolveComponent<WebPagePanel>(context, path));
                               });
    r.Register<WebPagePanel>("WebPagePanel");
    engine::Handlers::Register<WebPagePanel>("WebPagePanel", "HandleCloseButtonClicked",
                                             &WebPagePanel::HandleCloseButtonClicked);
    engine::Handlers::Register<WebPagePanel>("WebPagePanel", "HandleBackButtonClicked",
                                             &WebPagePanel::HandleBackButtonClicked);
    // These two replace the selected colours the class starts with. The default colours have no
    // property, as NavigationButton reads them from its own image and text when first prepared.
    r.Register<NavigationButton>("NavigationButton")
        .Setter<engine::Color>("selectedBackgroundColor", parse::Colour, &NavigationButton::selectedBackgroundColor)
        .Setter<engine::Color>("selectedTextColor", parse::Colour, &NavigationButton::selectedTextColor);
}

}  // namespace ovf
