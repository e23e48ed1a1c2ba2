#include "app/core/GeneralManager.h"

#include "app/backend/records/LanguageText.h"
#include "app/backend/www/WWWManager.h"
#include "app/core/CategoriesManager.h"
#include "app/core/LanguageManager.h"
#include "app/core/LanguageTextIDs.h"
#include "app/core/PluginManager.h"
#include "app/core/ReporterInstantiater.h"
#include "app/core/ScreenOrientationControl.h"
#include "app/personal/SavedRecipesManager.h"
#include "engine/io/Prefs.h"
#include "engine/scene/Scene.h"
#include "tests/app/core/TempDataDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ovf {
namespace {

class GeneralManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::ClearPrefs();
        screen_ = std::make_shared<InMemoryScreenOrientationControl>();
        screen_->fullScreen(true);
        ScreenOrientationControl::SetCurrent(screen_);
    }
    void TearDown() override { ScreenOrientationControl::SetCurrent(nullptr); }

    engine::Scene scene_;
    std::shared_ptr<InMemoryScreenOrientationControl> screen_;
};

TEST_F(GeneralManagerTest, TheStartUpOrder) {
    std::vector<std::string> names;
    for (const auto& step : GeneralManager::InitSteps()) names.emplace_back(step.name);
    ASSERT_EQ(names.size(), 28u);
    const std::pair<size_t, const char*> positions[] = {
        {1, "PluginManager.SetFullScreen(false)"},
        {2, "ResourcesManager.Init"},
        {5, "LanguageManager.Init"},
        {8, "WWWManager.Init"},
        {20, "CategoriesManager.Init"},
        {25, "AtTrackerManager.Init"},
        {26, "InitLanguagesCommand.Execute"},
        {27, "InitPhotoFrameIDsCommand.Execute"},
    };
    for (const auto& [index, name] : positions) EXPECT_EQ(names[index], name) << index;
    ASSERT_EQ(GeneralManager::StartSteps().size(), 5u);
    EXPECT_EQ(GeneralManager::StartSteps().front().name,
              "LanguageManager.SetCurrentLanguage(Dutch, forceReset)");
}

TEST_F(GeneralManagerTest, InitialisesWhenCreatedAndSetsDutchBeforeTheFirstFrame) {
    engine::Element* root = scene_.CreateElement("GeneralManager");
    root->AddComponent<GeneralManager>();

    // Created: every manager that exists is initialised, but no language is set yet.
    EXPECT_TRUE(LanguageManager::Exists());
    EXPECT_TRUE(PluginManager::Exists());
    EXPECT_FALSE(screen_->fullScreen());
    EXPECT_TRUE(LanguageManager::Instance()->HasLanguage("Dutch"));
    EXPECT_THROW(LanguageManager::Instance()->GetLanguageText(LanguageTextIDs::OK), LanguageError);
    EXPECT_EQ(scene_.Find("LanguageManager")->GetComponent<LanguageManager>(), LanguageManager::Instance());
    ASSERT_TRUE(CategoriesManager::Exists());
    EXPECT_FALSE(CategoriesManager::Instance()->availableCategoryIDs().empty());
    // The records' own screen texts come from the language table too, which has no texts yet.
    EXPECT_THROW(RecordsLanguageText("MoreFood"), LanguageError);

    scene_.RunStartsAndUpdates();
    EXPECT_EQ(LanguageManager::Instance()->currentLanguageName(), "Dutch");
    EXPECT_EQ(engine::Prefs::Instance().GetString("CurrentLanguage"), "Dutch");
    EXPECT_EQ(LanguageManager::Instance()->GetLanguageText(LanguageTextIDs::MORE_FOOD), "MEER LEKKERS");
    EXPECT_EQ(RecordsLanguageText("MoreFood"), "MEER LEKKERS");
}

TEST_F(GeneralManagerTest, SavedRecipesAreReadAtTheirPlaceAndReachTheContentClient) {
    engine::Prefs::Instance().SetString("SavedRecipesIDs", "12 7 30");
    scene_.CreateElement("GeneralManager")->AddComponent<GeneralManager>();
    const std::vector<std::string> saved = {"12", "7", "30"};
    EXPECT_EQ(SavedRecipesManager::Instance()->savedRecipes(), saved);
    SavedRecipesManager::Instance()->RemoveIDFromSavedRecipes("7");
    EXPECT_EQ(WWWManager::Instance()->partners().savedRecipes(), (std::vector<std::string>{"12", "30"}));
}

TEST_F(GeneralManagerTest, ReporterInstantiaterRemovesItself) {
    engine::Element* element = scene_.CreateElement("Reporter");
    engine::Handle<ReporterInstantiater> reporter = element->AddComponent<ReporterInstantiater>();
    scene_.RunDestroys();
    EXPECT_FALSE(reporter.alive());
    EXPECT_NE(scene_.Find("Reporter"), nullptr);
}

}  // namespace
}  // namespace ovf
