#include "app/core/GeneralManager.h"

#include "app/backend/errors/ErrorManager.h"
#include "app/backend/www/WWWManager.h"
#include "app/core/AudioManager.h"
#include "app/core/ResourcesManager.h"
#include "app/ui/PopupsManager.h"
#include "app/ui/ViewsManager.h"
#include "app/video/VideoManager.h"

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

#include <algorithm>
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

// Every manager's Init, written down as it is called: a stand-in of each manager sits in the scene,
// where the start-up order finds it through Instance().
std::vector<std::string>& InitCalls() {
    static std::vector<std::string> calls;
    return calls;
}

template <class Manager>
class Recorded : public Manager {
  public:
    void Init() override {
        InitCalls().push_back(engine::TypeName<Manager>());
        Manager::Init();
    }
};

// The start-up order as the app must run it, every manager once; those not built yet are left out of
// what is recorded, so the recorded calls must follow this order without gaps among the built ones.
const std::vector<std::string> START_UP_ORDER = {
    "ResourcesManager",   "ViewsManager",        "PopupsManager",    "LanguageManager",   "PluginManager",
    "ErrorManager",       "WWWManager",          "AudioManager",     "TimersManager",     "NewIndicationManager",
    "PollManager",        "SavedRecipesManager", "ShoppingListManager", "VideoManager",   "WebVideoManager",
    "WebPageManager",     "AnalyticsManager",    "NotificationManager", "CategoriesManager", "RatingsManager",
    "GalleryManager",     "ShareManager",        "PermissionManager", "AtTrackerManager",
};

template <class... Managers>
void PlaceRecorded(engine::Scene& scene) {
    (scene.CreateElement(engine::TypeName<Managers>())->template AddComponent<Recorded<Managers>>(), ...);
}

TEST_F(GeneralManagerTest, TheStartUpOrder) {
    PlaceRecorded<ResourcesManager, ViewsManager, PopupsManager, LanguageManager, PluginManager, ErrorManager,
                  WWWManager, AudioManager, VideoManager, CategoriesManager>(scene_);
    InitCalls().clear();
    scene_.CreateElement("GeneralManager")->AddComponent<GeneralManager>();

    const std::vector<std::string> built = {"ResourcesManager", "ViewsManager", "PopupsManager", "LanguageManager",
                                            "PluginManager", "ErrorManager", "WWWManager", "AudioManager",
                                            "VideoManager", "CategoriesManager"};
    std::vector<std::string> expected;
    for (const std::string& name : START_UP_ORDER)
        if (std::find(built.begin(), built.end(), name) != built.end()) expected.push_back(name);
    EXPECT_EQ(InitCalls(), expected);
    // Full screen was left before the first manager's Init, and the Dutch table came after the last.
    EXPECT_FALSE(screen_->fullScreen());
    EXPECT_TRUE(LanguageManager::Instance()->HasLanguage("Dutch"));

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
