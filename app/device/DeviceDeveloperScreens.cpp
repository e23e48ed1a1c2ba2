/*
 * Drives three test screens whose buttons call the bridge through a manager. Gallery and
 * permission results come back later through the manager's events, which those views join in Awake
 * and leave in OnDestroy; the sharing view listens for nothing. Child widgets are found by path
 * once in Awake and kept in handles, which are tested before use because a widget may be missing
 * or already gone.
 */
#include "app/device/DeviceDeveloperScreens.h"

#include <random>

#include "app/device/GalleryManager.h"
#include "app/device/PermissionManager.h"
#include "app/device/ShareManager.h"
#include "app/device/SharedPicture.h"
#include "app/device/ViewParts.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/InputField.h"

namespace ovf {

// ---- GalleryView

void GalleryView::Awake() {
    GalleryManager& gallery = *GalleryManager::Instance();
    // Init makes a new bridge object and replaces the held one, so it runs here just when no
    // object is bound yet.
    if (gallery.handler() == nullptr) gallery.Init();
    // Camera and gallery results end in the same handler because the screen has one place for a
    // picture and one for a video. Each Add has a matching Remove in OnDestroy; keep the two lists
    // in step, as the events belong to the manager and not to this view.
    gallery.OnCameraImageReceived.Add(this, &GalleryView::HandleImageReceived_);
    gallery.OnGalleryImageReceived.Add(this, &GalleryView::HandleImageReceived_);
    gallery.OnCameraVideoReceived.Add(this, &GalleryView::HandleVideoReceived_);
    gallery.OnGalleryVideoReceived.Add(this, &GalleryView::HandleVideoReceived_);
    image_ = view_parts::Find<engine::Image>(element(), "Content/ImageContainer/Image");
    video_ = view_parts::Find<engine::RawImage>(element(), "Content/VideoContainer/Video");
    // Until something comes, the containers show their captions rather than a blank picture.
    if (engine::Image* image = image_.get()) image->enabled(false);
    if (engine::RawImage* video = video_.get()) video->enabled(false);
}

void GalleryView::OnDestroy() {
    // The manager may be destroyed before this view. Its events are its own members and went with
    // it, so nothing is left to remove.
    if (!GalleryManager::Exists()) return;
    GalleryManager& gallery = *GalleryManager::Instance();
    gallery.OnCameraImageReceived.Remove(this, &GalleryView::HandleImageReceived_);
    gallery.OnGalleryImageReceived.Remove(this, &GalleryView::HandleImageReceived_);
    gallery.OnCameraVideoReceived.Remove(this, &GalleryView::HandleVideoReceived_);
    gallery.OnGalleryVideoReceived.Remove(this, &GalleryView::HandleVideoReceived_);
}

engine::VideoPlayer* GalleryView::videoPlayer() const { return videoPlayer_.get(); }

void GalleryView::Update() {
    engine::VideoPlayer* player = videoPlayer_.get();
    engine::RawImage* video = video_.get();
    // Polling picks up a target texture that appears or changes after playback was started. If the
    // player has no texture any more, the image is hidden again and its caption shows.
    if (player && video && video->texture() != player->targetTexture()) {
        video->texture(player->targetTexture());
        video->enabled(video->texture() != nullptr);
    }
}

void GalleryView::HandleTakePictureButtonClicked() {
    // This starts the pick and returns; the picture arrives later in HandleImageReceived_.
    if (IGallery* gallery = GalleryManager::Instance()->handler()) gallery->GetPictureFromCamera();
}

void GalleryView::HandleChoosePictureButtonClicked() {
    if (IGallery* gallery = GalleryManager::Instance()->handler()) gallery->GetPictureFromStorage();
}

void GalleryView::HandleTakeVideoButtonClicked() {
    if (IGallery* gallery = GalleryManager::Instance()->handler()) gallery->GetVideoFromCamera();
}

void GalleryView::HandleChooseVideoButtonClicked() {
    if (IGallery* gallery = GalleryManager::Instance()->handler()) gallery->GetVideoFromStorage();
}

void GalleryView::HandleImageReceived_(std::shared_ptr<engine::Texture> texture) {
    // The texture is stored before the widget is checked, so picture() is right even without an
    // image element. A null texture, sent when a picture could not be read, drops the previous one
    // and hides the image.
    picture_ = std::move(texture);
    if (engine::Image* image = image_.get()) {
        image->sprite(picture_ ? engine::Sprite::FromTexture(picture_) : nullptr);
        image->enabled(picture_ != nullptr);
    }
}

void GalleryView::HandleVideoReceived_(std::string path) {
    engine::RawImage* video = video_.get();
    // An empty path leaves the present video as it is, whereas a null picture clears the image.
    if (video == nullptr || path.empty()) return;
    engine::VideoPlayer* player = videoPlayer_.get();
    // The first video creates the player on the image's own element. Later videos reuse it, so a
    // second pick changes the source instead of adding another player.
    if (player == nullptr) {
        player = video->element().AddComponent<engine::VideoPlayer>();
        videoPlayer_ = player;
    }
    player->source(std::move(path));
    player->Play();
}

// ---- NativeSharingView

void NativeSharingView::Awake() {
    ShareManager& share = *ShareManager::Instance();
    if (share.handler() == nullptr) share.Init();
    chooserTitleInputField_ = view_parts::Find<engine::InputField>(element(), "Content/TitleInputField");
    textInputField_ = view_parts::Find<engine::InputField>(element(), "Content/TextInputField");
}

// A missing field reads as an empty string, so sharing still goes ahead without it.
std::string NativeSharingView::Field_(const engine::Handle<engine::InputField>& field) const {
    const engine::InputField* input = field.get();
    return input ? input->text() : std::string();
}

void NativeSharingView::HandleShareTextButtonClicked() {
    if (IShare* share = ShareManager::Instance()->handler()) share->ShareText(Field_(chooserTitleInputField_), Field_(textInputField_));
}

void NativeSharingView::HandleShareImageButtonClicked() {
    engine::Bitmap noise;
    noise.width = noise.height = IMAGE_SIZE;
    // Four bytes per pixel: 256 x 256 x 4 = 262144 bytes. The cast makes the whole product use
    // std::size_t rather than int.
    noise.rgba.resize(static_cast<std::size_t>(IMAGE_SIZE) * IMAGE_SIZE * 4);
    std::mt19937 random(std::random_device{}());
    // The standard does not allow this distribution for eight-bit types, so it draws an int from 0
    // to 255, which then fits a byte without loss.
    std::uniform_int_distribution<int> channel(0, 255);
    for (std::size_t i = 0; i < noise.rgba.size(); i += 4) {
        noise.rgba[i] = static_cast<std::uint8_t>(channel(random));
        noise.rgba[i + 1] = static_cast<std::uint8_t>(channel(random));
        noise.rgba[i + 2] = static_cast<std::uint8_t>(channel(random));
        // The fourth byte is alpha, kept at 255 so that the random colours are fully opaque.
        noise.rgba[i + 3] = 255;
    }
    // The picture has to be on disk before its path is handed over; if writing fails, nothing is
    // shared.
    if (!SharedPicture::Write(noise)) return;
    if (IShare* share = ShareManager::Instance()->handler())
        share->ShareFile(Field_(chooserTitleInputField_), Field_(textInputField_), SharedPicture::Path(), "image/jpeg");
}

// ---- PermissionView

void PermissionView::Awake() {
    PermissionManager& permissions = *PermissionManager::Instance();
    if (permissions.handler() == nullptr) permissions.Init();
    permissions.OnPermissionChanged.Add(this, &PermissionView::HandlePermissionChanged_);
    dropdown_ = view_parts::Find<engine::Dropdown>(element(), "Content/PermissionDropdown");
    hasPermissionText_ = view_parts::Find<engine::Text>(element(), "Content/HasPermissionText");
    if (engine::Dropdown* dropdown = dropdown_.get()) {
        // Selected casts the list index straight to Permission, so these entries must stay in the
        // order of the enum's values. Choosing the second entry gives index 1, which has to mean
        // Camera.
        dropdown->options({PermissionDisplayName(Permission::Gallery), PermissionDisplayName(Permission::Camera),
                           PermissionDisplayName(Permission::Location)});
        // The first entry is set silently, before the change handler is added; the call at the end
        // of Awake then shows its answer, so the permission is asked for once.
        dropdown->SetValueWithoutNotify(0);
        dropdown->onValueChanged.Add(this, &PermissionView::HandleDropdownChanged_);
    }
    HandleHasPermissionButtonClicked();
}

void PermissionView::OnDestroy() {
    if (PermissionManager::Exists())
        PermissionManager::Instance()->OnPermissionChanged.Remove(this, &PermissionView::HandlePermissionChanged_);
}

namespace {
// Without a dropdown this falls back to value 0, the same entry that Awake selects at first.
Permission Selected(const engine::Handle<engine::Dropdown>& dropdown) {
    const engine::Dropdown* list = dropdown.get();
    return static_cast<Permission>(list ? list->value() : 0);
}
}  // namespace

void PermissionView::HandleHasPermissionButtonClicked() {
    ShowAnswer_(PermissionManager::Instance()->HasPermission(Selected(dropdown_)));
}

void PermissionView::HandleRequestPermissionButtonClicked() {
    // The answer is not returned here. It arrives through OnPermissionChanged and ends in the same
    // text as a direct query.
    PermissionManager::Instance()->RequestPermission(Selected(dropdown_));
}

void PermissionView::ShowAnswer_(bool granted) { view_parts::SetText(hasPermissionText_, granted ? "True" : "False"); }

void PermissionView::HandlePermissionChanged_(bool granted) { ShowAnswer_(granted); }

void PermissionView::HandleDropdownChanged_(int) { HandleHasPermissionButtonClicked(); }

}  // namespace ovf
