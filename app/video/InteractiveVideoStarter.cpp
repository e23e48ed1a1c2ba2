/*
 * Starts the chosen video, or the tutorial before it, and hides the button until the manager
 * reports the end.
 */
#include "app/video/InteractiveVideoStarter.h"

#include <optional>

#include "app/video/InteractiveVideoAddresses.h"
#include "app/video/VideoManager.h"

namespace ovf {

void InteractiveVideoStarter::HandlePlayButtonClicked() {
    if (videoId_.empty()) return;
    VideoManager* manager = VideoManager::Instance();
    const std::string folder = InteractiveVideoFolderUrl(videoId_);
    // Removed before adding, so repeated clicks leave one subscription.
    manager->OnVideoEnded.RemoveAll(this);
    manager->OnVideoEnded.Add(this, &InteractiveVideoStarter::HandleVideoEnded_);
    element().SetActive(false);
    if (tutorialFirst_) {
        manager->PlayInteractiveVideoTutorial(folder, container_.get());
    } else {
        manager->PlayInteractiveVideo(folder, 0, container_.get(), std::nullopt, false);
    }
}

void InteractiveVideoStarter::HandleVideoEnded_() {
    // OnVideoEnded belongs to the shared manager; staying subscribed would make this button react
    // to videos started elsewhere.
    VideoManager::Instance()->OnVideoEnded.RemoveAll(this);
    element().SetActive(true);
}

void InteractiveVideoStarter::OnDestroy() {
    if (VideoManager::Exists()) VideoManager::Instance()->OnVideoEnded.RemoveAll(this);
}

}  // namespace ovf
