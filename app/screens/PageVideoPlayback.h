#pragma once

#include <string>

#include "app/screens/ElementPaths.h"
#include "app/video/InteractiveVideoAddresses.h"
#include "app/video/VideoManager.h"
#include "engine/scene/Element.h"

namespace ovf {

// How a page card or a page's video block plays in its own centre panel: the picture holder makes
// way for the portrait player, and the owner hears when the video ends. The owner T has
// HandleOnVideoEnded_.
namespace page_video {

// Plays the regular video at videoUrl, or the interactive one (after the tutorial) when videoUrl is
// empty.
template <class T>
void Play(T* owner, engine::Element* imageHolder, engine::Element* container, const std::string& videoUrl,
          const std::string& interactiveVideoId) {
    SetActive(imageHolder, false);
    VideoManager& videos = *VideoManager::Instance();
    videos.OnVideoEnded.Remove(owner, &T::HandleOnVideoEnded_);
    videos.OnVideoEnded.Add(owner, &T::HandleOnVideoEnded_);
    if (videoUrl.empty())
        videos.PlayInteractiveVideoTutorial(InteractiveVideoFolderUrl(interactiveVideoId), container);
    else
        videos.PlayRegularVideo(videoUrl, container);
}

// Drops the owner's subscription, stops the player and shows the picture again.
template <class T>
void Stop(T* owner, engine::Element* imageHolder) {
    if (VideoManager::Exists()) {
        VideoManager& videos = *VideoManager::Instance();
        videos.OnVideoEnded.Remove(owner, &T::HandleOnVideoEnded_);
        videos.StopVideo();
    }
    SetActive(imageHolder, true);
}

// After the video ended: out of full screen.
inline void LeaveFullScreen() {
    if (VideoManager::Exists()) VideoManager::Instance()->SetFullScreen(false);
}

}  // namespace page_video
}  // namespace ovf
