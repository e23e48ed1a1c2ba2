#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace ovf {

// A short notice over the views of the portrait canvas (template UI/Popups/Toast): it takes no input
// and removes itself after its time, whichever view is on screen by then.
class Toast : public engine::Component {
  public:
    static constexpr const char* RESOURCE_PATH = "UI/Popups/Toast";
    static constexpr double SHORT_SECONDS = 2.0;

    // The toast shown, or null when there is no portrait canvas.
    static Toast* Show(const std::string& text, double seconds = SHORT_SECONDS);

    void Close_();
};

}  // namespace ovf
