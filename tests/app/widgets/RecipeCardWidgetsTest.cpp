// The recipe card's picture frame and heart: the picture for its own address only, and a heart that
// toggles the saved recipe and still shows it after a restart.
#include <gtest/gtest.h>

#include <memory>

#include "app/backend/www/WWWManager.h"
#include "app/personal/SavedRecipesManager.h"
#include "app/widgets/RecipeImageHolder.h"
#include "app/widgets/SaveRecipeButton.h"
#include "engine/io/Prefs.h"
#include "engine/render/Texture.h"
#include "engine/ui/Fitters.h"
#include "engine/ui/Image.h"
#include "tests/app/widgets/WidgetTestSupport.h"

namespace ovf::test {
namespace {

class RecipeCardWidgetsTest : public WidgetTest {
  protected:
    void SetUp() override {
        card = Load("RecipeCardWidgets.xml");
        ASSERT_NE(card, nullptr);
    }
    engine::Element* card = nullptr;
};

std::shared_ptr<engine::Sprite> Picture(int width, int height) {
    return engine::Sprite::FromTexture(engine::Texture::Create(width, height));
}

TEST_F(RecipeCardWidgetsTest, ImageHolderTakesOnlyItsOwnPictureAtThePicturesProportions) {
    auto* holder = card->Find("ImageHolder")->GetComponent<RecipeImageHolder>();
    auto data = std::make_shared<ImageData>();
    data->url = "http://127.0.0.1:1/images/appeltaart.jpg";
    holder->SetContent(data);
    holder->SetSizes(4.0f / 3);
    EXPECT_FLOAT_EQ(card->Find("ImageHolder")->GetComponent<engine::AspectRatioFitter>()->aspectRatio(), 4.0f / 3);
    const auto placeholder = holder->image()->sprite();

    WWWManager& www = *WWWManager::Instance();
    www.OnImageReceived.Raise(data->url, Picture(300, 200));  // not listening yet
    EXPECT_EQ(holder->image()->sprite(), placeholder);
    holder->Show();
    holder->Show();  // shown again by the list: still one subscription
    www.OnImageReceived.Raise("http://127.0.0.1:1/images/boterkoek.jpg", Picture(100, 100));
    EXPECT_EQ(holder->image()->sprite(), placeholder);
    const auto picture = Picture(300, 200);
    www.OnImageReceived.Raise(data->url, picture);
    EXPECT_EQ(holder->image()->sprite(), picture);
    EXPECT_FLOAT_EQ(card->Find("ImageHolder/Image")->GetComponent<engine::AspectRatioFitter>()->aspectRatio(), 1.5f);

    holder->HandleHideAnimationCompleted();
    www.OnImageReceived.Raise(data->url, Picture(100, 100));
    EXPECT_EQ(holder->image()->sprite(), picture);

    // Without an address nothing is asked for.
    auto empty = std::make_shared<ImageData>();
    holder->SetContent(empty);
    const std::size_t listeners = www.OnImageReceived.count();
    holder->Show();
    EXPECT_EQ(www.OnImageReceived.count(), listeners);
}

// A card and its heart in a run of their own, the settings store being the real one on disk.
struct CardRun {
    engine::HeadlessRuntime runtime;
    SaveRecipeButton* heart = nullptr;
    engine::Image* icon = nullptr;
    CardRun() {
        engine::Element* card =
            runtime.Instantiate(std::string(OVF_SOURCE_DIR) + "/tests/app/widgets/RecipeCardWidgets.xml");
        SavedRecipesManager::Instance()->Init();
        heart = card->Find("ImageHolder/SaveRecipeButton")->GetComponent<SaveRecipeButton>();
        icon = card->Find("ImageHolder/SaveRecipeButton/Icon")->GetComponent<engine::Image>();
        heart->Bind("812");
    }
};

TEST(RecipeHeartTest, TogglesTheSavedRecipeAndShowsItAgainAfterARestart) {
    ClearPrefs();
    RegisterAppComponents();
    {
        CardRun run;
        EXPECT_FALSE(run.heart->displayedAsSelected());
        EXPECT_EQ(run.icon->sprite(), run.heart->normalSprite);

        EXPECT_TRUE(run.heart->Toggle());
        EXPECT_TRUE(run.heart->displayedAsSelected());
        EXPECT_EQ(run.icon->sprite(), run.heart->selectedSprite);
        // Saved or un-saved elsewhere (another card of the same recipe): this heart follows.
        SavedRecipesManager& saved = *SavedRecipesManager::Instance();
        saved.AddIDToSavedRecipes("93");
        saved.RemoveIDFromSavedRecipes("812");
        EXPECT_FALSE(run.heart->displayedAsSelected());
        saved.AddIDToSavedRecipes("812");
        EXPECT_TRUE(run.heart->displayedAsSelected());
        // On disk, as another process opening the store reads it.
        engine::Prefs disk(engine::Prefs::Instance().file());
        EXPECT_EQ(disk.GetString(SavedRecipesManager::SAVED_RECIPES_IDS_), "93 812");
    }
    ASSERT_FALSE(SavedRecipesManager::Exists());
    {
        // The restart: a new manager reads the store, and a new heart shows the recipe saved.
        CardRun run;
        EXPECT_EQ(SavedRecipesManager::Instance()->savedRecipes(), (std::vector<std::string>{"93", "812"}));
        EXPECT_TRUE(run.heart->displayedAsSelected());
        EXPECT_FALSE(run.heart->Toggle());
        EXPECT_FALSE(run.heart->displayedAsSelected());
    }
    {
        CardRun run;
        EXPECT_FALSE(run.heart->displayedAsSelected());
        EXPECT_EQ(SavedRecipesManager::Instance()->savedRecipes(), std::vector<std::string>{"93"});
    }
}

}  // namespace
}  // namespace ovf::test
