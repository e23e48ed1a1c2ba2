#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace ovf {

// A play button that starts an interactive video of the catalogue in a portrait container (its owner,
// a card or a page, names both); with `tutorialFirst` the tutorial plays first and the video after it.
// The button gives way to the video in the container and comes back when the video ends.
class InteractiveVideoStarter : public engine::Component {
  public:
    void HandlePlayButtonClicked();
    void OnDestroy() override;

    void videoId(std::string id) { videoId_ = std::move(id); }
    void tutorialFirst(bool value) { tutorialFirst_ = value; }
    void container(engine::Element* element) { container_ = element; }

  private:
    void HandleVideoEnded_();
    std::string videoId_;
    bool tutorialFirst_ = false;
    engine::Handle<engine::Element> container_;
};

}  // namespace ovf
