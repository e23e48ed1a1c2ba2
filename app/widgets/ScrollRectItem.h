#pragma once

#include "engine/scene/Component.h"

namespace ovf {

// The base of list entries that want to know when they scroll into view (recipe cards, page cards):
// the list's ScrollRectOcclusion calls Show() when an entry comes back into range.
class ScrollRectItem : public engine::Component {
  public:
    virtual void Show() {}
};

}  // namespace ovf
