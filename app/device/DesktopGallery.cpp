/*
 * Gets pictures and videos from the file chooser or the camera and reports each outcome as a
 * message to the receiver. Storage requests go through Choose and answer from its callback; camera
 * requests run on detached threads, which take copies of what they need and never touch the
 * gallery object. A recording shares two flags with its thread: stop_ asks it to end, and
 * recording_ tells whether one is running. Init has to come first, since it prepares the cache
 * folder that captures are written to.
 */
#include "app/device/DesktopGallery.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/core/ResourcePaths.h"
#include "app/device/BridgeError.h"
#include "app/device/BridgeMessages.h"
#include "app/device/FileChooserPopup.h"
#include "app/ui/PopupsManager.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/platform/gallery/DeviceCamera.h"
#include "engine/platform/gallery/FileChooser.h"

namespace ovf {

namespace {

// A new file name in the temporary cache for a capture.
std::string CaptureFile(const char* prefix, const char* extension) {
    const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    // The counter keeps names apart when captures fall in the same millisecond: at stamp 5000 the
    // first two photos become photo-5000-1.jpg and photo-5000-2.jpg. It is atomic because capture
    // threads call this function at the same time.
    static std::atomic<unsigned> counter{0};
    return engine::Paths::temporaryCachePath() + "/" + prefix + "-" + std::to_string(stamp) + "-" +
           std::to_string(++counter) + extension;
}

}  // namespace

DesktopGallery::DesktopGallery(std::string receiver)
    : receiver_(std::move(receiver)),
      stop_(std::make_shared<std::atomic<bool>>(false)),
      recording_(std::make_shared<std::atomic<bool>>(false)) {}

// Only raises the flag and does not wait; the recording thread may outlive the gallery because it
// holds its own references to both flags.
DesktopGallery::~DesktopGallery() { StopRecording(); }

void DesktopGallery::Init() {
    std::error_code ec;
    const std::string cache = engine::Paths::temporaryCachePath();
    std::filesystem::create_directories(cache, ec);
    // The folder itself is tested rather than the result of create_directories, which also returns
    // false when the folder already existed.
    if (!std::filesystem::is_directory(cache, ec))
        throw BridgeError("the camera's pictures need the temporary cache folder " + cache);
    // The app's own chooser, for a desktop without another (and headless runs).
    engine::FileChooser::SetInAppRunner(std::make_shared<InAppFileChooser>());
}

void DesktopGallery::GetPictureFromStorage() { Choose(false); }
void DesktopGallery::GetVideoFromStorage() { Choose(true); }

void DesktopGallery::Choose(bool video) {
    engine::ChooserRequest request;
    request.title = video ? "Kies een video" : "Kies een foto";
    request.kind = video ? engine::ChooserKind::Video : engine::ChooserKind::Image;
    const char* handler = video ? "HandleVideoGalleryPathReceived" : "HandleImageGalleryPathReceived";
    // The callback copies the receiver instead of capturing this, so it does not depend on the
    // gallery still existing. The handler pointer refers to a string literal and stays valid. A
    // cancelled choice has no path and becomes an empty text.
    engine::FileChooser::Open(request, [receiver = receiver_, handler](std::optional<std::string> path) {
        SendBridgeMessage(receiver, handler, path.value_or(""));
    });
}

void DesktopGallery::GetPictureFromCamera() {
    auto source = engine::DeviceCamera::FindSource();
    if (!source) {
        TellNoCamera();
        SendBridgeMessage(receiver_, "HandleImagePathReceived", "");
        return;
    }
    // The capture runs on its own thread so that the caller does not wait for the camera. The
    // result stays empty unless the capture succeeds, so a failed file's path is not reported.
    std::thread([receiver = receiver_, source = *source] {
        std::string result;
        const std::string file = CaptureFile("photo", ".jpg");
        std::string error;
        if (engine::DeviceCamera::CapturePhoto(source, file, &error))
            result = file;
        else
            engine::log::Warn("No photo from the camera: {}", error);
        SendBridgeMessage(receiver, "HandleImagePathReceived", result);
    }).detach();
}

void DesktopGallery::GetVideoFromCamera() {
    auto source = engine::DeviceCamera::FindSource();
    // A second request during a recording is answered with an empty path and leaves the running
    // one alone; the alert is shown only when the camera is missing.
    if (!source || recording()) {
        if (!source) TellNoCamera();
        SendBridgeMessage(receiver_, "HandleVideoPathReceived", "");
        return;
    }
    // Each recording gets a new flag. The old one may still be true from an earlier stop, and an
    // earlier popup's listener still holds it, so reusing it could end this recording at once.
    stop_ = std::make_shared<std::atomic<bool>>(false);
    // Set before the thread starts, so that another request arriving in between is already
    // refused.
    recording_->store(true);

    // The viewer stops the recording with the popup's button; a recording that reaches its limit
    // takes the popup down itself.
    std::string popupPath;
    auto* popup = PopupsManager::Exists() ? PopupsManager::Instance()->GetPopupInstance<AlertPopup>(ResourcePaths::ALERT_POPUP)
                                          : nullptr;
    if (popup) {
        popup->SetAlertPopupContent("Video-opname", "De camera neemt op, hoogstens een minuut.", "STOPPEN");
        auto closing = std::make_shared<bool>(false);
        // closing is shared by the two listeners: once the popup has begun to close, the
        // end-of-recording message must not close it again. The handle covers the case where the
        // popup is already gone by then.
        popup->OnCloseStarted.Add([stop = stop_, closing](Popup*) {
            *closing = true;
            stop->store(true);
        });
        engine::Handle<AlertPopup> handle(popup);
        popup->AddMessageHandler("HandleRecordingEnded", [handle, closing](const std::string&) {
            if (AlertPopup* open = handle.get(); open && !*closing) open->Close();
        });
        popup->Open(false);
        popupPath = popup->element().path();
    }
    // Without a popup the path stays empty and no message is sent to it; the recording then ends
    // at its time limit or through StopRecording.
    std::thread([receiver = receiver_, source = *source, stop = stop_, recording = recording_, popupPath] {
        const std::string file = CaptureFile("video", ".mp4");
        std::string error;
        std::string result;
        if (engine::DeviceCamera::RecordVideo(source, file, MAX_VIDEO_SECONDS, *stop, &error))
            result = file;
        else
            engine::log::Warn("No video from the camera: {}", error);
        // Cleared before the messages go out, so a receiver that asks for a new video on getting
        // this result is not refused.
        recording->store(false);
        if (!popupPath.empty()) SendBridgeMessage(popupPath, "HandleRecordingEnded", "");
        SendBridgeMessage(receiver, "HandleVideoPathReceived", result);
    }).detach();
}

// A phone always has its camera; a computer may have none, and a button that seems to do nothing
// would leave the viewer guessing.
void DesktopGallery::TellNoCamera() {
    engine::log::Info("No camera on this machine");
    auto* popup = PopupsManager::Exists() ? PopupsManager::Instance()->GetPopupInstance<AlertPopup>(ResourcePaths::ALERT_POPUP)
                                          : nullptr;
    if (popup == nullptr) return;
    popup->SetAlertPopupContent("Geen camera", "Er is geen camera gevonden op dit apparaat.", "OK");
    popup->Open(false);
}

// The file is not ready on return; its path follows in the recording thread's message. With
// nothing running the call has no effect, since the next recording replaces the flag.
void DesktopGallery::StopRecording() {
    if (stop_) stop_->store(true);
}

}  // namespace ovf
