#pragma once

#include "app/backend/records/Records.h"
#include "engine/scene/Component.h"

namespace ovf {

// The home feed's poll block; until the answers are built it shows the running poll's question.
class PollItem : public engine::Component {
  public:
    void Init() {}
    void SetContent(const Ref<Poll>& poll);
    void Show() {}
    void Hide() {}
    void HandleHideAnimationCompleted() {}
};

}  // namespace ovf
