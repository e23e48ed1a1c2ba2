/*
 * Takes a photo from the picker to the share sheet, moved along by callbacks from the server, the
 * permission prompt, the gallery handler and the tweens. PrepareForShow requests the frame ids,
 * and their arrival fills two maps, frames and buttons, keyed by the same id. A picked texture is
 * kept in pictureTexture_ and shown both large and in the button previews. pictureSelected_
 * decides what back does and whether sharing may start, while sharing_ holds off a second share.
 * Show and Hide pair the subscriptions; the loaded frames and the texture are given up later, once
 * the hide animation ends.
 */
#include "app/device/PhotoView.h"

#include <cmath>

#include "app/backend/www/WWWManager.h"
#include "app/core/LanguageTextIDs.h"
#include "app/core/ResourcePaths.h"
#include "app/core/ResourcesManager.h"
#include "app/device/AnalyticsManager.h"
#include "app/device/GalleryManager.h"
#include "app/device/PermissionManager.h"
#include "app/device/ShareManager.h"
#include "app/device/SharedPicture.h"
#include "app/device/ViewParts.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Element.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fitters.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ScrollRect.h"

namespace ovf {

namespace {

// Null in gives null out, and SetScale, Grow_ and Shrink_ ignore a null rect, so callers can chain
// an emptied handle through without checking it.
engine::RectTransform* RectOf(const engine::Component* component) {
    return component ? component->GetComponent<engine::RectTransform>() : nullptr;
}

engine::RectTransform* RectOf(const engine::Element* element) {
    return element ? element->GetComponent<engine::RectTransform>() : nullptr;
}

void SetScale(engine::RectTransform* rect, float scale) {
    if (rect) rect->localScale({scale, scale, 1});
}

// Null when there is no landscape canvas or its bar is of another type.
TopBarLandscape* LandscapeTopBar() {
    ViewsCanvas* canvas = ViewsManager::Instance()->viewsCanvas(CanvasType::LANDSCAPE);
    return canvas ? dynamic_cast<TopBarLandscape*>(canvas->topBar()) : nullptr;
}

void ToggleBackButton(bool display) {
    if (TopBarLandscape* bar = LandscapeTopBar()) bar->ToggleBackButtonDisplay(display);
}

void HideLoadingOverlay() {
    if (ViewsCanvas* canvas = ViewsManager::Instance()->currentViewsCanvas())
        if (LoadingOverlay* loading = canvas->loadingOverlay()) loading->Hide();
}

}  // namespace

// Paths are relative to the view's own element, so a child renamed or moved in the layout needs
// its path changed here too.
void PhotoView::Init_() {
    AnimatedView::Init_();
    engine::Element& root = element();
    filterPickerText_ = view_parts::Find<engine::Text>(root, "FilterPickerText");
    takePhotoButton_ = view_parts::Find<engine::Button>(root, "TakePhotoButton");
    choosePhotoButton_ = view_parts::Find<engine::Button>(root, "ChoosePhotoButton");
    shareButton_ = view_parts::Find<engine::Button>(root, "ShareButton");
    picturePanel_ = root.Find("PicturePanel");
    picture_ = view_parts::Find<engine::Image>(root, "PicturePanel/Picture");
    pictureAspectRatioFitter_ = view_parts::Find<engine::AspectRatioFitter>(root, "PicturePanel/Picture");
    framesHolder_ = root.Find("FramesHolder");
    frameButtonsHolder_ = root.Find("FrameButtonsHolder");
    frameButtonsScrollRect_ = view_parts::Find<engine::ScrollRect>(root, "FrameButtonsHolder/ScrollRect");
    frameButtonsScrollContent_ = root.Find("FrameButtonsHolder/ScrollRect/ScrollContent");
}

// Sets the picking state directly rather than through tweens. The scales must be written because
// an earlier visit may have ended with the pick buttons shrunk to 0 and the share controls grown
// to 1.
void PhotoView::PrepareForShow() {
    View::PrepareForShow();
    pictureSelected_ = false;
    sharing_ = false;
    if (engine::Element* panel = picturePanel_.get()) panel->SetActive(false);
    SetScale(RectOf(takePhotoButton_.get()), 1);
    SetScale(RectOf(choosePhotoButton_.get()), 1);
    SetPickButtons_(true);
    SetScale(RectOf(shareButton_.get()), 0);
    SetScale(RectOf(frameButtonsHolder_.get()), 0);
    SetScale(RectOf(filterPickerText_.get()), 0);
    ToggleBackButton(true);
    WWWManager& www = *WWWManager::Instance();
    // Removing before adding keeps a single subscription when the view is prepared twice. Both
    // come before the request at the end, so even an answer given within that call is heard.
    www.OnPhotoFrameIDsReceived.Remove(this, &PhotoView::HandlePhotoFrameIDsReceived_);
    www.OnPhotoFrameIDsReceived.Add(this, &PhotoView::HandlePhotoFrameIDsReceived_);
    ViewsManager::Instance()->DisableInteraction(true, false, false);
    www.GetPhotoFrameIDs();
}

// Loads one frame and one button per id, in two passes. An id may end up with only one of the two,
// when the other's resource is not found, which is why the click handler looks in each map
// separately.
void PhotoView::HandlePhotoFrameIDsReceived_() {
    ResourcesManager& resources = *ResourcesManager::Instance();
    // An answer that comes twice replaces the first one's frames rather than adding to them.
    for (auto& [id, frame] : frames_)
        if (engine::Element* instance = frame.get()) resources.RemoveResourceInstance(instance);
    for (auto& [id, button] : frameButtons_)
        if (PhotoFrameButton* instance = button.get()) {
            // Unsubscribed first, so the button keeps no callback into this view whatever becomes
            // of the instance.
            instance->OnPhotoFrameButtonClicked.Remove(this, &PhotoView::HandlePhotoFrameButtonClicked_);
            resources.RemoveResourceInstance(&instance->element());
        }
    frames_.clear();
    frameButtons_.clear();
    const List<std::string>& ids = WWWManager::Instance()->currentPhotoFrameIDs();
    if (ids)
        for (const std::string& id : *ids) {
            engine::Element* frame = resources.GetResourceInstance(std::string(ResourcePaths::PHOTO_FRAME_PREFIX) + id);
            if (frame == nullptr) continue;
            // Frames start hidden; a click on the matching button is what shows one.
            frame->SetActive(false);
            frame->SetParent(framesHolder_.get());
            frames_[id] = frame;
        }
    if (ids)
        for (const std::string& id : *ids) {
            engine::Element* instance =
                resources.GetResourceInstance(std::string(ResourcePaths::PHOTO_FRAME_BUTTON_PREFIX) + id);
            PhotoFrameButton* button = instance ? instance->GetComponent<PhotoFrameButton>() : nullptr;
            if (button == nullptr) {
                // An instance without the button component is handed back at once, since it would
                // enter no map and the later clean-up would not find it.
                if (instance) resources.RemoveResourceInstance(instance);
                continue;
            }
            button->SetContent(id);
            button->OnPhotoFrameButtonClicked.Add(this, &PhotoView::HandlePhotoFrameButtonClicked_);
            instance->SetParent(frameButtonsScrollContent_.get());
            frameButtons_[id] = button;
        }
    // Reached with an absent or empty id list as well, so preparation completes even when there
    // are no frames to offer.
    HandlePrepareForShowCompleted_();
}

void PhotoView::Show() {
    PermissionManager::Instance()->OnPermissionChanged.Add(this, &PhotoView::HandlePermissionsReceived_);
    GalleryManager::Instance()->OnCameraImageReceived.Add(this, &PhotoView::HandleCameraImagePicked_);
    GalleryManager::Instance()->OnGalleryImageReceived.Add(this, &PhotoView::HandleGalleryImagePicked_);
    AnimatedView::Show();
}

// Each manager is asked for with Exists first, so hiding does not depend on them still being
// there. After this a late picture, permission answer or id list no longer reaches the view.
void PhotoView::Hide() {
    if (PermissionManager::Exists())
        PermissionManager::Instance()->OnPermissionChanged.Remove(this, &PhotoView::HandlePermissionsReceived_);
    if (GalleryManager::Exists()) {
        GalleryManager::Instance()->OnCameraImageReceived.Remove(this, &PhotoView::HandleCameraImagePicked_);
        GalleryManager::Instance()->OnGalleryImageReceived.Remove(this, &PhotoView::HandleGalleryImagePicked_);
    }
    if (WWWManager::Exists())
        WWWManager::Instance()->OnPhotoFrameIDsReceived.Remove(this, &PhotoView::HandlePhotoFrameIDsReceived_);
    OnPermissionReceived = nullptr;
    AnimatedView::Hide();
}

// Clean-up waits for the end of the animation, so the photo and its frame are still there while
// the view leaves. The buttons are already gone when ReleasePicture_ runs, which leaves it only
// the large image and the texture to clear.
void PhotoView::HandleHideAnimationCompleted_() {
    engine::Tweens::Stop(&element(), true);
    ResourcesManager& resources = *ResourcesManager::Instance();
    for (auto& [id, frame] : frames_)
        if (engine::Element* instance = frame.get()) resources.RemoveResourceInstance(instance);
    frames_.clear();
    for (auto& [id, button] : frameButtons_)
        if (PhotoFrameButton* instance = button.get()) {
            instance->OnPhotoFrameButtonClicked.Remove(this, &PhotoView::HandlePhotoFrameButtonClicked_);
            resources.RemoveResourceInstance(&instance->element());
        }
    frameButtons_.clear();
    // However the view was left, the picture's texture goes with it, so repeated visits keep none.
    ReleasePicture_();
    pictureSelected_ = false;
    sharing_ = false;
    AnimatedView::HandleHideAnimationCompleted_();
}

// Leaves the view only when no picture is shown. Otherwise it undoes what HandleImagePicked_ did
// and keeps the frames and buttons loaded, so the next photo needs no new request.
void PhotoView::GoBack() {
    if (!pictureSelected_) {
        GoBackToBackView_();
        return;
    }
    LogBackButton_();
    // With a picture on screen, back returns to picking.
    SetPickButtons_(true);
    Grow_(RectOf(takePhotoButton_.get()));
    Grow_(RectOf(choosePhotoButton_.get()));
    if (engine::Element* panel = picturePanel_.get()) panel->SetActive(false);
    if (engine::Button* share = shareButton_.get()) share->interactable(false);
    Shrink_(RectOf(shareButton_.get()));
    Shrink_(RectOf(frameButtonsHolder_.get()));
    Shrink_(RectOf(filterPickerText_.get()));
    pictureSelected_ = false;
    DeselectFrames_();
    ReleasePicture_();
}

// The overlay goes up before the picker is called, and HandleImagePicked_ takes it down, whether
// or not a picture came.
void PhotoView::HandleOnTakePhotoButtonClicked() {
    LogViewButton_("TakePhoto");
    if (ViewsCanvas* canvas = ViewsManager::Instance()->currentViewsCanvas())
        if (LoadingOverlay* loading = canvas->loadingOverlay()) loading->Show(true, true);
    RetrievePicture_(false);
}

void PhotoView::HandleOnChoosePhotoButtonClicked() {
    LogViewButton_("ChoosePhoto");
    if (ViewsCanvas* canvas = ViewsManager::Instance()->currentViewsCanvas())
        if (LoadingOverlay* loading = canvas->loadingOverlay()) loading->Show(true, true);
    RetrievePicture_(true);
}

// The camera is called without a permission check here. For the gallery without permission, the
// request's answer travels through HandlePermissionsReceived_ and
// HandleRetrievePicturePermission_, which calls this method again with true when it was granted.
void PhotoView::RetrievePicture_(bool fromGallery) {
    IGallery* gallery = GalleryManager::Instance()->handler();
    if (!fromGallery || PermissionManager::Instance()->HasPermission(Permission::Gallery)) {
        // Has to precede the pick: HandleImagePicked_ enables interaction again, and without a
        // handler it runs inside this very call. The other order would leave the view blocked.
        ViewsManager::Instance()->DisableInteraction(true, true, false);
        if (gallery == nullptr) {
            HandleImagePicked_(nullptr);  // no bridge: a pick that delivers nothing
        } else if (fromGallery) {
            gallery->GetPictureFromStorage();
        } else {
            gallery->GetPictureFromCamera();
        }
        return;
    }
    // Stored before the request, so an answer given within the call finds it.
    OnPermissionReceived = [this](bool success) { HandleRetrievePicturePermission_(success); };
    PermissionManager::Instance()->RequestPermission(Permission::Gallery);
}

void PhotoView::HandlePermissionsReceived_(bool granted) {
    // Changes that arrive while no request waits are ignored.
    if (OnPermissionReceived) OnPermissionReceived(granted);
}

void PhotoView::HandleRetrievePicturePermission_(bool success) {
    // Cleared before the retry, because RetrievePicture_ may store a new callback that a later
    // reset would wipe out.
    OnPermissionReceived = nullptr;
    if (success) {
        RetrievePicture_(true);
        return;
    }
    ViewsManager& views = *ViewsManager::Instance();
    // A refusal ends the pick here, so the overlay raised by the click has to be taken down before
    // the popup appears.
    views.EnableInteraction();
    HideLoadingOverlay();
    views.ShowMessagePopup(LanguageTextIDs::NO_GALLERY_PERMISSION_POPUP_TITLE,
                           LanguageTextIDs::NO_GALLERY_PERMISSION_POPUP_MESSAGE, "OK");
}

void PhotoView::HandleCameraImagePicked_(std::shared_ptr<engine::Texture> result) {
    AnalyticsManager::TrackView("foto", "", "", "Maak een foto", AnalyticsManager::EVENT_TYPE_INDEX);
    HandleImagePicked_(std::move(result));
}

void PhotoView::HandleGalleryImagePicked_(std::shared_ptr<engine::Texture> result) {
    AnalyticsManager::TrackView("foto", "", "", "Kies een foto", AnalyticsManager::EVENT_TYPE_INDEX);
    HandleImagePicked_(std::move(result));
}

// Both sources end here, with null for a pick that brought nothing. Interaction and overlay are
// restored before the null check, so a cancelled pick does not leave the view blocked.
void PhotoView::HandleImagePicked_(std::shared_ptr<engine::Texture> result) {
    ViewsManager::Instance()->EnableInteraction();
    HideLoadingOverlay();
    if (!result) return;  // cancelled or unreadable: the view stays ready to pick
    AnalyticsManager::TrackView("fotoframes", "", "", "overzicht", AnalyticsManager::EVENT_TYPE_INDEX);
    // The scroll area stays off while its holder grows;
    // HandleFrameButtonsHolderAnimationCompleted_ turns it on again.
    if (engine::ScrollRect* scroll = frameButtonsScrollRect_.get()) scroll->element().SetActive(false);
    SetPickButtons_(false);
    Shrink_(RectOf(takePhotoButton_.get()));
    Shrink_(RectOf(choosePhotoButton_.get()));

    // Must come before the new texture is stored, since it resets pictureTexture_.
    ReleasePicture_();
    pictureTexture_ = std::move(result);
    auto sprite = engine::Sprite::FromTexture(pictureTexture_);
    // The casts keep the fraction: 1600 by 1200 gives 1.33, where whole-number division would give
    // 1.
    const float aspect = static_cast<float>(pictureTexture_->width()) / static_cast<float>(pictureTexture_->height());
    if (engine::Image* picture = picture_.get()) picture->sprite(sprite);
    if (engine::AspectRatioFitter* fitter = pictureAspectRatioFitter_.get()) fitter->aspectRatio(aspect);
    // The previews show each frame around this photo.
    for (auto& [id, button] : frameButtons_)
        if (PhotoFrameButton* instance = button.get()) instance->ShowPicture(sprite, aspect);
    if (engine::Element* panel = picturePanel_.get()) panel->SetActive(true);
    pictureSelected_ = true;

    if (engine::Button* share = shareButton_.get()) share->interactable(true);
    Grow_(RectOf(shareButton_.get()));
    Grow_(RectOf(frameButtonsHolder_.get()), [this] { HandleFrameButtonsHolderAnimationCompleted_(); });
    Grow_(RectOf(filterPickerText_.get()));
}

void PhotoView::HandleFrameButtonsHolderAnimationCompleted_() {
    if (engine::ScrollRect* scroll = frameButtonsScrollRect_.get()) {
        scroll->element().SetActive(true);
        scroll->horizontalNormalizedPosition(0);
    }
}

// Clears every frame and border before setting one, so at most one frame is visible, and clicking
// the chosen frame again leaves it chosen.
void PhotoView::HandlePhotoFrameButtonClicked_(std::string frameID) {
    AnalyticsManager::TrackView("fotoframes", "", "", "frame_" + frameID, AnalyticsManager::EVENT_TYPE_INDEX);
    DeselectFrames_();
    if (auto it = frames_.find(frameID); it != frames_.end())
        if (engine::Element* frame = it->second.get()) frame->SetActive(true);
    if (auto it = frameButtons_.find(frameID); it != frameButtons_.end())
        if (PhotoFrameButton* button = it->second.get()) button->DisplaySelected();
}

void PhotoView::DeselectFrames_() {
    for (auto& [id, frame] : frames_)
        if (engine::Element* instance = frame.get()) instance->SetActive(false);
    for (auto& [id, button] : frameButtons_)
        if (PhotoFrameButton* instance = button.get()) instance->DisplayDefault();
}

// A picture is required but a frame is not: a photo without one can be shared too.
void PhotoView::HandleShareButtonClicked() {
    if (sharing_ || !pictureSelected_) return;
    LogViewButton_("ShareButton");
    AnalyticsManager::TrackView("foto", "", "", "Deel je bakfoto", AnalyticsManager::EVENT_TYPE_INDEX);
    ToggleShareControls_(false);
    // Set before the routine starts, because the routine clears it at its end.
    sharing_ = true;
    StartRoutine(ShareImage_());
}

// Switches elements on and off rather than scaling them, so the controls come back at the scale
// Grow_ gave them.
void PhotoView::ToggleShareControls_(bool display) {
    if (engine::Text* text = filterPickerText_.get()) text->element().SetActive(display);
    if (engine::Element* holder = frameButtonsHolder_.get()) holder->SetActive(display);
    if (engine::Button* share = shareButton_.get()) share->element().SetActive(display);
    ToggleBackButton(display);
}

engine::Routine PhotoView::ShareImage_() {
    // Everything is drawn once more without the hidden controls before the screen is read.
    co_await engine::EndOfFrame{};
    ViewsCanvas* canvas = ViewsManager::Instance()->currentViewsCanvas();
    CanvasFitter* fitter = canvas ? canvas->canvasFitter() : nullptr;
    engine::UiSystem* ui = engine::UiSystem::current();
    // Without a canvas, a UI system or a used area above zero, nothing is read or shared, but
    // control still reaches the last two lines, which bring the controls back and allow another
    // share.
    if (fitter != nullptr && ui != nullptr && fitter->usedScreenWidth() > 0 && fitter->usedScreenHeight() > 0) {
        const int width = fitter->usedScreenWidth(), height = fitter->usedScreenHeight();
        // The used area is centred on the screen; pixel rows count from the bottom.
        const int x = static_cast<int>(std::floor((engine::Screen::width() - width) * 0.5));
        // On a 1921 by 1080 screen with 1440 by 1080 in use, x is 240.5 rounded down to 240 and y
        // is 0.
        const int y = static_cast<int>(std::floor((engine::Screen::height() - height) * 0.5));
        // The pixels are read in this frame and only the writing goes to the background. The loop
        // below checks once a frame, and the controls return after the job has finished.
        shareJob_ = SharedPicture::WriteInBackground(ui->renderer().ReadPixels(x, y, width, height));
        while (!shareJob_.finished()) co_await engine::NextFrame{};
        // A failed write shares nothing and simply returns to the picture.
        if (shareJob_.written()) {
            if (IShare* share = ShareManager::Instance()->handler())
                share->ShareFile(view_parts::Text(LanguageTextIDs::SHARE_TITLE), "#ovf", SharedPicture::Path(), "image/jpeg");
        }
    }
    ToggleShareControls_(true);
    sharing_ = false;
}

// Takes the sprites off the image and previews before dropping the view's own reference to the
// texture. Calling it with no picture is harmless.
void PhotoView::ReleasePicture_() {
    if (engine::Image* picture = picture_.get()) picture->sprite(nullptr);
    for (auto& [id, button] : frameButtons_)
        if (PhotoFrameButton* instance = button.get()) instance->ShowPicture(nullptr, 1);
    pictureTexture_.reset();
}

// Off while a picture is shown, so the buttons cannot start a second pick while they are still
// shrinking.
void PhotoView::SetPickButtons_(bool interactable) {
    if (engine::Button* take = takePhotoButton_.get()) take->interactable(interactable);
    if (engine::Button* choose = choosePhotoButton_.get()) choose->interactable(interactable);
}

// Stops a running tween first, so a shrink in progress does not fight over the scale, then starts
// from 0. OutBack goes slightly past 1 before settling; done runs once the tween completes.
void PhotoView::Grow_(engine::RectTransform* rect, std::function<void()> done) {
    if (rect == nullptr) return;
    engine::Tweens::Stop(rect);
    rect->localScale({0, 0, 1});
    auto tween = engine::Tweens::Scale(rect, {1, 1, 1}, ANIMATION_DURATION_).ease(engine::Ease::OutBack);
    if (done) tween.onComplete(std::move(done));
}

// Starts from full size whatever the current scale, so a rect already at 0 would pop up and shrink
// again: call it only for something shown. The element stays active at scale 0.
void PhotoView::Shrink_(engine::RectTransform* rect) {
    if (rect == nullptr) return;
    engine::Tweens::Stop(rect);
    rect->localScale({1, 1, 1});
    engine::Tweens::Scale(rect, {0, 0, 1}, ANIMATION_DURATION_).ease(engine::Ease::InBack);
}

}  // namespace ovf
