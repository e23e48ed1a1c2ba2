/*
 * Centres a text column by widening its layout group's side margins to suit the canvas width, at
 * once when enabled and again at each refit until disabled.
 */
#include "app/screens/ReadingMeasure.h"

#include "engine/scene/Element.h"

namespace ovf {

engine::RectOffset ReadingMeasure::Padding(const engine::RectOffset& authored, float blockWidth) {
    // A block of 800 with margins of 20 each leaves 800 - 40 - 560 = 200 to spare, so both margins
    // become 120.
    const float spare = blockWidth - authored.horizontal() - MAX_MEASURE;
    engine::RectOffset padding = authored;
    if (spare > 0) {
        padding.left += spare / 2;
        padding.right += spare / 2;
    }
    return padding;
}

void ReadingMeasure::OnEnable() {
    refit_.Subscribe(this);
    Apply();
}

void ReadingMeasure::OnDisable() { refit_.Unsubscribe(this); }

void ReadingMeasure::Apply() {
    if (!recorded_) {
        layout_ = GetComponent<engine::LayoutGroup>();
        // Read once, before the first widening; read again later, the margins would grow at every
        // refit.
        if (engine::LayoutGroup* layout = layout_.get()) authored_ = layout->padding();
        recorded_ = true;
    }
    engine::LayoutGroup* layout = layout_.get();
    if (layout == nullptr) return;
    float blockWidth = card_sizes::CanvasWidth();
    if (engine::Element* parent = element().parent())
        if (auto* holder = parent->GetComponent<engine::LayoutGroup>()) blockWidth -= holder->padding().horizontal();
    layout->padding(Padding(authored_, blockWidth));
}

}  // namespace ovf
