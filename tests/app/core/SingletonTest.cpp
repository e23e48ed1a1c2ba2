/*
 * Checks how Singleton finds, makes and forgets the one instance of a manager in a scene.
 * Instance() returns the known instance, else searches the scene, else makes an element named
 * after the type. Exists() only tells whether an instance is already known. The instance lives in
 * the scene, so destroying its element or the scene ends it. Init is left to the caller.
 */
#include "app/core/Singleton.h"

#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <memory>

namespace ovf {
namespace singleton_test {

// Outside an anonymous namespace, so that its type name is plain.
struct ProbeManager : Singleton<ProbeManager> {
    int initCalls = 0;
    void Init() override { ++initCalls; }
};

}  // namespace singleton_test

namespace {

using singleton_test::ProbeManager;

class SingletonTest : public ::testing::Test {
  protected:
    // Held by pointer so that a test can end the scene before the fixture itself goes away.
    std::unique_ptr<engine::Scene> scene_ = std::make_unique<engine::Scene>();

    // Looks at root elements only, which is where Instance() puts a new manager.
    size_t ElementsNamed(const std::string& name) const {
        size_t count = 0;
        for (const auto& root : scene_->roots()) count += root->name() == name ? 1 : 0;
        return count;
    }
};

TEST_F(SingletonTest, CreatesOneElementNamedAfterTheTypeOnFirstUse) {
    EXPECT_FALSE(ProbeManager::Exists());
    ProbeManager* first = ProbeManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(ProbeManager::Exists());
    EXPECT_EQ(ProbeManager::Instance(), first);
    EXPECT_EQ(ElementsNamed("ProbeManager"), 1u);
    EXPECT_EQ(scene_->rootCount(), 1u);
    EXPECT_EQ(first->element().name(), "ProbeManager");
    EXPECT_TRUE(first->element().survivesSceneChanges());
    EXPECT_EQ(first->initCalls, 0);  // finding or making a manager does not initialise it
}

TEST_F(SingletonTest, ExistsDoesNotSearchTheScene) {
    engine::Element* holder = scene_->CreateElement("Managers");
    auto* placed = holder->AddComponent<ProbeManager>();
    // The component is in the scene, but no one has asked for it through Instance() yet, so it is
    // not known.
    EXPECT_FALSE(ProbeManager::Exists());
    EXPECT_EQ(ProbeManager::Instance(), placed);
    EXPECT_TRUE(ProbeManager::Exists());
    EXPECT_EQ(scene_->rootCount(), 1u);  // found, nothing made
}

TEST_F(SingletonTest, FindsTheFirstActiveInstanceOnly) {
    engine::Element* hidden = scene_->CreateElement("Hidden");
    hidden->AddComponent<ProbeManager>();
    // The hidden element was created first, so taking the first component regardless of its state
    // would return the wrong one.
    hidden->SetActive(false);
    engine::Element* shown = scene_->CreateElement("Shown");
    auto* active = shown->AddComponent<ProbeManager>();
    EXPECT_EQ(ProbeManager::Instance(), active);
}

TEST_F(SingletonTest, ADestroyedInstanceCountsAsAbsent) {
    ProbeManager* first = ProbeManager::Instance();
    engine::DestroyImmediate(&first->element());
    EXPECT_FALSE(ProbeManager::Exists());
    ProbeManager* second = ProbeManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(ProbeManager::Exists());
    // The count of one shows that the new element replaced the destroyed one instead of standing
    // beside it.
    EXPECT_EQ(ElementsNamed("ProbeManager"), 1u);
}

TEST_F(SingletonTest, AnInstanceEndsWithItsScene) {
    ProbeManager::Instance();
    scene_.reset();
    EXPECT_FALSE(ProbeManager::Exists());
    EXPECT_THROW(ProbeManager::Instance(), std::logic_error);  // no scene to look in
}

}  // namespace
}  // namespace ovf
