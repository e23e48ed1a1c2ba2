#pragma once

#include "engine/scene/Component.h"

namespace ovf {

// Would set up the in-app log viewer; it removes itself as soon as it is created, so the viewer is
// never shown to viewers.
class ReporterInstantiater : public engine::Component {
  public:
    void Awake() override;
};

}  // namespace ovf
