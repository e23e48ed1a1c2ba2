#pragma once

#include <functional>
#include <string>

#include "app/ui/AnimatedView.h"
#include "app/ui/CanvasFitter.h"
#include "engine/scene/Handle.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace ovf {

class CanvasFitter;

// The two offers of the bottom bar's upload section: the programme website's upload page and the
// photo frames ("PhotoView"). The two panels stand side by side while the screen is wider than high
// and one above the other otherwise, with a gap of twice the template's offset between them.
class UploadView : public AnimatedView {
  public:
    // Where the upload page opens: the in-app web page once it plugs in (the web page manager's
    // ShowWebPage and CleanupWebPage); until then the system's browser, and nothing to clean up.
    static void WebPageOpener(std::function<void(const std::string& pageURL)> showWebPage,
                              std::function<void()> cleanupWebPage);

    void Init_() override;
    void PrepareForShow() override;
    void Hide() override;
    void GoBack() override;

    void HandleUploadRecipeButtonClicked();
    void HandlePhotoButtonClicked();

    float panelOffset() const { return panelOffset_; }

  private:
    void AdjustLayoutForOrientation_();
    void HandleCanvasRefit_();

    engine::Handle<engine::RectTransform> uploadRecipePanel_, photoPanel_;
    engine::Handle<engine::Text> uploadRecipeHeaderText_, uploadRecipeButtonText_, photoHeaderText_, photoButtonText_;
    engine::Handle<CanvasFitter> refitSource_;
    float panelOffset_ = 0;
};

}  // namespace ovf
