#pragma once

namespace ovf {

// Names the shopping lists' view, cards and lines and their handlers for layout files.
void RegisterShoppingListsComponents();

}  // namespace ovf
