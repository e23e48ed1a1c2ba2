#include "app/device/PhotoComponents.h"

#include <utility>

#include "app/device/DeviceDeveloperScreens.h"
#include "app/device/PhotoFrameArt.h"
#include "app/device/PhotoFrameButton.h"
#include "app/device/PhotoView.h"
#include "app/device/UploadView.h"
#include "engine/layout/ComponentRegistry.h"

namespace ovf {

namespace {
template <class T>
void RegisterPhotoHandlers(const char* type, std::initializer_list<std::pair<const char*, void (T::*)()>> handlers) {
    for (auto [method, call] : handlers) engine::Handlers::Register<T>(type, method, call);
}
}  // namespace

void RegisterPhotoComponents() {
    auto& registry = engine::ComponentRegistry::Get();
    registry.Register<PhotoView>("PhotoView");
    registry.Register<UploadView>("UploadView");
    registry.Register<PhotoFrameButton>("PhotoFrameButton");
    registry.Register<PhotoFrameArtwork>("PhotoFrameArtwork")
        .Property<std::string>("design", engine::parse::String,
                               [](PhotoFrameArtwork& art, const std::string& id, engine::BuildContext&) { art.design(id); });
    RegisterPhotoHandlers<PhotoView>("PhotoView",
                                     {{"HandleOnTakePhotoButtonClicked", &PhotoView::HandleOnTakePhotoButtonClicked},
                                      {"HandleOnChoosePhotoButtonClicked", &PhotoView::HandleOnChoosePhotoButtonClicked},
                                      {"HandleShareButtonClicked", &PhotoView::HandleShareButtonClicked}});
    RegisterPhotoHandlers<UploadView>("UploadView",
                                      {{"HandleUploadRecipeButtonClicked", &UploadView::HandleUploadRecipeButtonClicked},
                                       {"HandlePhotoButtonClicked", &UploadView::HandlePhotoButtonClicked}});
    registry.Register<GalleryView>("GalleryView");
    registry.Register<NativeSharingView>("NativeSharingView");
    registry.Register<PermissionView>("PermissionView");
    RegisterPhotoHandlers<GalleryView>("GalleryView",
                                       {{"HandleTakePictureButtonClicked", &GalleryView::HandleTakePictureButtonClicked},
                                        {"HandleChoosePictureButtonClicked", &GalleryView::HandleChoosePictureButtonClicked},
                                        {"HandleTakeVideoButtonClicked", &GalleryView::HandleTakeVideoButtonClicked},
                                        {"HandleChooseVideoButtonClicked", &GalleryView::HandleChooseVideoButtonClicked}});
    RegisterPhotoHandlers<NativeSharingView>(
        "NativeSharingView", {{"HandleShareTextButtonClicked", &NativeSharingView::HandleShareTextButtonClicked},
                              {"HandleShareImageButtonClicked", &NativeSharingView::HandleShareImageButtonClicked}});
    RegisterPhotoHandlers<PermissionView>(
        "PermissionView", {{"HandleHasPermissionButtonClicked", &PermissionView::HandleHasPermissionButtonClicked},
                           {"HandleRequestPermissionButtonClicked", &PermissionView::HandleRequestPermissionButtonClicked}});
    RegisterPhotoHandlers<PhotoFrameButton>("PhotoFrameButton",
                                            {{"HandleFrameButtonClicked", &PhotoFrameButton::HandleFrameButtonClicked}});
}

}  // namespace ovf
