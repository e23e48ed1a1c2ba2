// The poll's results filling in: a poll of eight illustrated answers drawn headless at 414 × 736 units
// on a scale-2 screen, every frame of the two-second fill animation (all eight fills and percentages
// change each frame), started again when it ends. One iteration is one changed frame: layout, drawing
// and the tweens.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/core/InitLanguagesCommand.h"
#include "app/core/LanguageManager.h"
#include "app/launch/AppRuntime.h"
#include "app/screens/Pictures.h"
#include "app/screens/PollItem.h"
#include "app/screens/PollOptionItem.h"
#include "engine/automation/HeadlessRuntime.h"
#include "engine/io/Paths.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Texture.h"
#include "engine/scene/Element.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ovf {
namespace {

constexpr int ANSWERS = 8;
constexpr int COUNTS[ANSWERS] = {412, 268, 351, 127, 95, 233, 18, 160};

// A picture of the size the content service serves (400 × 400), a soft gradient.
std::shared_ptr<engine::Sprite> AnswerPicture(int seed) {
    engine::Bitmap bitmap;
    bitmap.width = bitmap.height = 400;
    bitmap.rgba.resize(400 * 400 * 4);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) {
            std::uint8_t* p = &bitmap.rgba[static_cast<std::size_t>((y * 400 + x) * 4)];
            p[0] = static_cast<std::uint8_t>(200 + (x + seed * 13) % 55);
            p[1] = static_cast<std::uint8_t>(120 + y % 100);
            p[2] = static_cast<std::uint8_t>(90 + (x + y) % 80);
            p[3] = 0xFF;
        }
    return engine::Sprite::FromTexture(engine::Texture::FromBitmap(std::move(bitmap), true));
}

struct PollScreen {
    engine::HeadlessRuntime runtime{828, 1472, 414};
    std::vector<PollOptionItem*> options;
    float fractions[ANSWERS] = {};

    PollScreen() {
        RegisterAppComponents();
        LanguageManager::Instance()->Init();
        InitLanguagesCommand::Execute();
        LanguageManager::Instance()->SetCurrentLanguage("Dutch", true);
        engine::Element* root = runtime.Instantiate("UI/Home/PollItem");
        auto* rect = root->GetComponent<engine::RectTransform>();
        // The feed's column: 16 units from either side, hanging from the top.
        rect->anchorMin({0, 1});
        rect->anchorMax({1, 1});
        rect->pivot({0.5f, 1});
        rect->offsetMin({16, -1100});
        rect->offsetMax({-16, -16});
        auto poll = std::make_shared<Poll>();
        poll->uid = 1;
        poll->question = "Wat bak jij dit jaar met de kerst?";
        poll->end = 0;
        poll->answers = MakeList<Ref<Answer>>();
        long long sum = 0;
        for (int count : COUNTS) sum += count;
        for (int i = 0; i < ANSWERS; ++i) {
            auto answer = std::make_shared<Answer>();
            answer->uid = 100 + i;
            answer->title = "Antwoord " + std::to_string(i + 1);
            answer->counter = COUNTS[i];
            poll->answers->push_back(answer);
            fractions[i] = static_cast<float>(COUNTS[i]) / static_cast<float>(sum);
        }
        auto* item = root->GetComponent<PollItem>();
        item->SetContent(poll);
        engine::Element* panel = root->Find("OptionsPanel");
        for (int i = 0; i < ANSWERS; ++i) {
            engine::Element* instance = runtime.Instantiate("UI/Home/PollOptionItem");
            instance->SetParent(panel);
            auto* option = instance->GetComponent<PollOptionItem>();
            option->PrepareForShow();
            option->SetContent((*poll->answers)[static_cast<std::size_t>(i)], i);
            pictures::Show(instance->Find("PictureFrame/PollOptionImage")->GetComponent<engine::Image>(), AnswerPicture(i));
            options.push_back(option);
        }
        for (int i = 0; i < 3; ++i) runtime.loop().Step(1.0 / 60);
    }

    void StartFill() {
        for (int i = 0; i < ANSWERS; ++i) options[static_cast<std::size_t>(i)]->ShowResults(fractions[i], true);
    }
};

void BM_PollFillFrame(benchmark::State& state) {
    engine::Paths::SetDataDir(engine::Paths::temporaryCachePath() + "/poll-bench");
    PollScreen screen;
    screen.StartFill();
    int frame = 0;
    for (auto _ : state) {
        // 2 s at 60 frames a second; the frame after the last starts the next fill.
        if (++frame > 120) {
            frame = 0;
            screen.StartFill();
        }
        screen.runtime.loop().Step(1.0 / 60);
    }
}

// The renderer may draw large areas on helper threads: the CPU column counts the whole process.
BENCHMARK(BM_PollFillFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace ovf

BENCHMARK_MAIN();
