#include "app/widgets/Spinner.h"

#include "engine/ui/RectTransform.h"

namespace ovf {

void Spinner::Update() {
    // The rectangle's rotation turns anticlockwise; clockwise is downward.
    if (auto* rect = GetComponent<engine::RectTransform>()) rect->rotation(rect->rotation() - spinningSpeed_);
}

}  // namespace ovf
