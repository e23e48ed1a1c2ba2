/*
 * Puts the filled or outlined heart sprite on the image of a child named "Icon", or of the heart
 * itself without one.
 */
#include "app/screens/SaveHeart.h"

#include "engine/scene/Element.h"
#include "engine/ui/Image.h"

namespace ovf {

void SaveHeart::Show(engine::Element* heart, bool saved) {
    if (heart == nullptr) return;
    engine::Element* icon = heart->Find("Icon");
    auto* image = (icon ? icon : heart)->GetComponent<engine::Image>();
    if (image == nullptr) return;
    if (auto face = engine::Sprites::Find(saved ? "icon:heart" : "icon:heart-outline")) image->sprite(face);
}

}  // namespace ovf
