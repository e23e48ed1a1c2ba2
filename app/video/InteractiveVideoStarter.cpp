#include "app/video/InteractiveVideoStarter.h"

#include <optional>

#include "app/video/InteractiveVideoAddresses.h"
#include "app/video/VideoManager.h"

namespace ovf {

void InteractiveVideoStarter::HandlePlayButtonClicked() {
    if (videoId_.empty()) return;
    VideoManager* manager = VideoManager::Instance();
    const std::string folder = InteractiveVideoFolderUrl(videoId_);
    if (tutorialFirst_) {
        manager->PlayInteractiveVideoTutorial(folder, container_.get());
    } else {
        manager->PlayInteractiveVideo(folder, 0, container_.get(), std::nullopt, false);
    }
}

}  // namespace ovf
