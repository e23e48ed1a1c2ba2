#pragma once

#include "app/ui/Bars.h"
#include "app/ui/CanvasFitter.h"
#include "engine/loop/Event.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Canvas.h"

namespace ovf {

using VideoCanvasEvent = engine::Event<>;

// The full-screen landscape canvas that holds the video controller in full screen. Shown, it is fitted
// to the screen like the view canvases and allows landscape orientations only; hidden, it tells whoever
// waits for it. Its child "VideoHolder" is where the controller goes; the popup layer stays above it.
class VideoCanvas : public VideoCanvasBase {
  public:
    static constexpr const char* VIDEO_HOLDER = "VideoHolder";

    void Init() override;
    void Show() override;
    void Hide() override;
    engine::Element* videoHolder() const override;

    VideoCanvasEvent OnHideCompleted;

  private:
    engine::Handle<engine::CanvasGroup> canvasGroup_;
    engine::Handle<CanvasFitter> canvasFitter_;
};

}  // namespace ovf
