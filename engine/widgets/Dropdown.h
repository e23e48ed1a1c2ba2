#pragma once

#include <string>
#include <vector>

#include "engine/loop/Event.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Selectable.h"

namespace engine {

// A choice among options: the caption shows the chosen one; a tap opens the list above everything on
// the canvas (below the dropdown, or above it when there is no room), a tap on an option chooses it, a
// tap beside the list closes it.
class Dropdown : public Selectable, public PointerClickHandler {
  public:
    const std::vector<std::string>& options() const { return options_; }
    void options(std::vector<std::string> list);
    void AddOptions(const std::vector<std::string>& more);
    void ClearOptions();

    int value() const { return value_; }
    void value(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }

    Text* captionText() const { return caption_.get(); }
    void captionText(Text* t);
    void RefreshShownValue();

    bool expanded() const { return static_cast<bool>(list_); }
    void Show();
    void Hide();
    // The list while it is shown (for tests and the driver): its option elements are "Item 0", "Item 1", ...
    Element* list() const { return list_.get(); }

    Event<int> onValueChanged;

    void OnPointerClick(PointerEventData&) override;
    void Start() override { RefreshShownValue(); }
    void OnDisable() override;
    void OnDestroy() override;

    float itemHeight() const { return itemHeight_; }
    void itemHeight(float h) { itemHeight_ = h; }

  private:
    void Set(int v, bool notify);
    std::vector<std::string> options_;
    int value_ = 0;
    float itemHeight_ = 44;
    Handle<Text> caption_;
    Handle<Element> list_;
};

}  // namespace engine
