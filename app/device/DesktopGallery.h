#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "app/device/IGallery.h"

namespace ovf {

// The gallery on the desktop (engine/platform/gallery). Choosing a photo or video opens the desktop's
// file chooser (the portal, zenity, or the app's own FileChooserPopup); taking a photo grabs one frame
// of the first camera into the temporary cache; taking a video records from it until the viewer
// presses stop on the recording popup, at most 60 seconds. Every call ends in its result message:
// the file's path, or an empty text when the viewer cancelled, there is no camera (the "Geen camera"
// alert tells the viewer) or the capture failed, so that whoever waits learns that no picture comes.
class DesktopGallery : public IGallery {
  public:
    static constexpr double MAX_VIDEO_SECONDS = 60;

    explicit DesktopGallery(std::string receiver);
    ~DesktopGallery() override;

    void Init() override;
    void GetPictureFromCamera() override;
    void GetPictureFromStorage() override;
    void GetVideoFromCamera() override;
    void GetVideoFromStorage() override;

    // Ends a recording that is running (the recording popup's stop button).
    void StopRecording();
    bool recording() const { return recording_ && *recording_; }

  private:
    void Choose(bool video);
    void TellNoCamera();

    std::string receiver_;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::shared_ptr<std::atomic<bool>> recording_;
};

}  // namespace ovf
