#pragma once

#include "app/video/VideoCanvases.h"

namespace engine {
class Element;
}

namespace ovf {

// The full-screen switch on the view framework's canvases: the full-screen video canvas (shown with
// landscape orientations only) and the current portrait views canvas. Does nothing while the views
// are not set up.
class ViewsVideoCanvases : public VideoCanvases {
  public:
    void ShowVideoCanvas() override;
    void HideVideoCanvas() override;
    void ShowPortraitViewsCanvas() override;
    void HidePortraitViewsCanvas() override;

    // The full-screen video canvas's element, where the controller goes in full screen; none without views.
    static engine::Element* VideoCanvasElement();
};

}  // namespace ovf
