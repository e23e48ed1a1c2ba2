#pragma once

namespace ovf {

// Names the shopping lists' view, cards and lines, the offline line of the views that keep offline
// copies, and their handlers for layout files.
void RegisterShoppingListsComponents();

}  // namespace ovf
