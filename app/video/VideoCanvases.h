#pragma once

namespace ovf {

// The two canvases the engine switches between for full screen: the full-screen video canvas (which,
// when shown, allows landscape orientations only) and the canvas of the current portrait views (which
// restores its own orientations). The view framework supplies them; until it does nothing is switched.
class VideoCanvases {
  public:
    virtual ~VideoCanvases() = default;
    virtual void ShowVideoCanvas() = 0;
    virtual void HideVideoCanvas() = 0;
    virtual void ShowPortraitViewsCanvas() = 0;
    virtual void HidePortraitViewsCanvas() = 0;
};

}  // namespace ovf
