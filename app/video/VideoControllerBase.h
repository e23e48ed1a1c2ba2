#pragma once

#include "engine/scene/Component.h"

namespace ovf {

class MediaPlayer;

// What the video engine needs of the player's screen (the picture, the controls and the overlay
// panel). The video controller derives from it; the engine moves the controller's element between
// the portrait container and the full-screen video canvas and shows or hides it.
class VideoControllerBase : public engine::Component {
  public:
    // Once, from the engine's start-up.
    virtual void Init() {}
    // Binds the controller to the player once per video.
    virtual void Prepare(MediaPlayer& /*mediaPlayer*/) {}
    // The duration shown as the total: the current segment's, or a regular video's length (seconds).
    virtual void SetTotalDuration(float /*duration*/) {}
    virtual void SetVideoControlsEnabled(bool /*enabled*/) {}
    // Fits the controller to the container it sits in now.
    virtual void SetScale() {}
    virtual void Stop() {}
    // The panel that only regular videos show.
    virtual void SetRegularVideoPanelEnabled(bool /*enabled*/) {}
};

}  // namespace ovf
