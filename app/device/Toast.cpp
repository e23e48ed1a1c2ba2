/*
 * Puts an instance of the toast template on the portrait canvas, sets its text and schedules its
 * removal, so callers need not keep the result.
 */
#include "app/device/Toast.h"

#include "app/core/ResourcesManager.h"
#include "app/device/ViewParts.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"

namespace ovf {

Toast* Toast::Show(const std::string& text, double seconds) {
    ViewsCanvas* canvas = ViewsManager::Instance()->viewsCanvas(CanvasType::PORTRAIT);
    if (canvas == nullptr) return nullptr;
    engine::Element* instance = ResourcesManager::Instance()->GetResourceInstance(RESOURCE_PATH);
    // Null therefore also comes back when the template gives no instance, besides when the canvas
    // is absent.
    if (instance == nullptr) return nullptr;
    instance->SetParent(&canvas->element());
    if (auto* label = view_parts::Find<engine::Text>(*instance, "Panel/Text")) label->text(text);
    Toast* toast = instance->GetComponent<Toast>();
    // Close_ destroys the whole element, so the returned pointer is not to be used once this time
    // has passed.
    if (toast != nullptr) toast->Invoke(&Toast::Close_, seconds);
    return toast;
}

void Toast::Close_() { engine::Destroy(&element()); }

}  // namespace ovf
