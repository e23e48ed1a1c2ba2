/*
 * Fills the engine's component registry so that layout files can create these screens by name and
 * connect their buttons. A component is registered first and its handlers follow under the same
 * name, which ties the two together. It has to run before a layout that uses these names is built.
 */
#include "app/device/PhotoComponents.h"

#include <utility>

#include "app/device/DeviceDeveloperScreens.h"
#include "app/device/PhotoFrameArt.h"
#include "app/device/PhotoFrameButton.h"
#include "app/device/PhotoView.h"
#include "app/device/UploadView.h"
#include "app/device/HandlerRegistration.h"
#include "engine/layout/ComponentRegistry.h"

namespace ovf {

// The strings are what layout files refer to, so renaming a class or method in the code leaves
// them as they are, while changing a string means changing the layouts too.
void RegisterPhotoComponents() {
    auto& registry = engine::ComponentRegistry::Get();
    registry.Register<PhotoView>("PhotoView");
    registry.Register<UploadView>("UploadView");
    registry.Register<PhotoFrameButton>("PhotoFrameButton");
    // The design attribute is parsed as text and handed to the artwork, so an ID such as "07"
    // keeps its leading zero, which DrawPhotoFrame needs.
    registry.Register<PhotoFrameArtwork>("PhotoFrameArtwork")
        .Property<std::string>("design", engine::parse::String,
                               [](PhotoFrameArtwork& art, const std::string& id, engine::BuildContext&) { art.design(id); });
    // The handler table pairs a name with a member function pointer; a mistyped name still
    // compiles, but a layout asking for the right one won't find it.
    RegisterHandlers<PhotoView>("PhotoView",
                                     {{"HandleOnTakePhotoButtonClicked", &PhotoView::HandleOnTakePhotoButtonClicked},
                                      {"HandleOnChoosePhotoButtonClicked", &PhotoView::HandleOnChoosePhotoButtonClicked},
                                      {"HandleShareButtonClicked", &PhotoView::HandleShareButtonClicked}});
    RegisterHandlers<UploadView>("UploadView",
                                      {{"HandleUploadRecipeButtonClicked", &UploadView::HandleUploadRecipeButtonClicked},
                                       {"HandlePhotoButtonClicked", &UploadView::HandlePhotoButtonClicked}});
    registry.Register<GalleryView>("GalleryView");
    registry.Register<NativeSharingView>("NativeSharingView");
    registry.Register<PermissionView>("PermissionView");
    RegisterHandlers<GalleryView>("GalleryView",
                                       {{"HandleTakePictureButtonClicked", &GalleryView::HandleTakePictureButtonClicked},
                                        {"HandleChoosePictureButtonClicked", &GalleryView::HandleChoosePictureButtonClicked},
                                        {"HandleTakeVideoButtonClicked", &GalleryView::HandleTakeVideoButtonClicked},
                                        {"HandleChooseVideoButtonClicked", &GalleryView::HandleChooseVideoButtonClicked}});
    RegisterHandlers<NativeSharingView>(
        "NativeSharingView", {{"HandleShareTextButtonClicked", &NativeSharingView::HandleShareTextButtonClicked},
                              {"HandleShareImageButtonClicked", &NativeSharingView::HandleShareImageButtonClicked}});
    RegisterHandlers<PermissionView>(
        "PermissionView", {{"HandleHasPermissionButtonClicked", &PermissionView::HandleHasPermissionButtonClicked},
                           {"HandleRequestPermissionButtonClicked", &PermissionView::HandleRequestPermissionButtonClicked}});
    RegisterHandlers<PhotoFrameButton>("PhotoFrameButton",
                                            {{"HandleFrameButtonClicked", &PhotoFrameButton::HandleFrameButtonClicked}});
}

}  // namespace ovf
