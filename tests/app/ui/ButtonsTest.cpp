// Rules every button of the app's templates keeps: a touch target at least 48 units high, and a
// label that stays legible (a contrast of at least 4.5:1 with what lies under it) in every state,
// the disabled one included.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/launch/AppRuntime.h"
#include "engine/automation/HeadlessRuntime.h"
#include "engine/layout/Assets.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"

namespace ovf::test {
namespace {

double Channel(float c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(engine::Color c) { return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b); }
double Contrast(engine::Color a, engine::Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// A colour with its alpha laid over the white of the card or popup that holds the button.
engine::Color OverWhite(engine::Color c) {
    return {c.r * c.a + (1 - c.a), c.g * c.a + (1 - c.a), c.b * c.a + (1 - c.a), 1};
}

TEST(Buttons, AreTallEnoughAndTheirLabelsLegibleInEveryState) {
    RegisterAppComponents();
    const std::filesystem::path ui = std::filesystem::path(engine::Assets::Path("Resources")) / "UI";
    int filled = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ui)) {
        if (entry.path().extension() != ".xml") continue;
        const std::string resource =
            "UI/" + std::filesystem::relative(entry.path(), ui).replace_extension().generic_string();
        SCOPED_TRACE(resource);
        engine::HeadlessRuntime runtime;
        engine::Element* root = runtime.Instantiate(resource);
        ASSERT_NE(root, nullptr);
        runtime.loop().Step(1.0 / 60);
        for (auto* button : root->GetComponentsInChildren<engine::Button>(true)) {
            SCOPED_TRACE(button->element().path());
            EXPECT_GE(button->GetComponent<engine::RectTransform>()->rect().height, 48.0f);
            auto* image = dynamic_cast<engine::Image*>(button->targetGraphic());
            if (image == nullptr || !image->sprite() || image->sprite()->name != "ui:button") continue;
            ++filled;
            auto* label = button->element().GetComponentInChildren<engine::Text>(true);
            ASSERT_NE(label, nullptr);
            const engine::ColorBlock& colors = button->colors();
            for (engine::Color tint : {colors.normalColor, colors.pressedColor, colors.disabledColor}) {
                const engine::Color under = OverWhite(image->color() * tint);
                EXPECT_GE(Contrast(label->color(), under), 4.5)
                    << "tint " << tint.r << " " << tint.g << " " << tint.b << " " << tint.a;
            }
        }
    }
    EXPECT_GE(filled, 4);  // the alert's, the confirmation's, the error view's and the update view's
}

}  // namespace
}  // namespace ovf::test
