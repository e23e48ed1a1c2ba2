// A content request the views wait on: input stays blocked while the service holds the answer back
// and is let through again, with the loading overlay hidden, once the answer has arrived.
#include <condition_variable>
#include <mutex>

#include "app/backend/www/WWWManager.h"
#include "app/ui/LoadingOverlay.h"
#include "app/ui/PopupsManager.h"
#include "app/ui/ViewsManager.h"
#include "tests/e2e/AppTest.h"

namespace ovf::test {
namespace {

// Holds the service's delayed answers until the test lets them go, so that "still waiting" is a
// fact of the test rather than a matter of timing.
class HeldAnswer {
  public:
    void Hold() {
        std::unique_lock lock(mutex_);
        ++held_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return released_; });
    }
    bool IsHeld() {
        std::lock_guard lock(mutex_);
        return held_ > 0;
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int held_ = 0;
    bool released_ = false;
};

class ContentWaitTest : public AppTest {
  protected:
    void TearDown() override {
        // A service thread still holding an answer would keep the service from stopping.
        held.Release();
        AppTest::TearDown();
    }
    HeldAnswer held;
};

TEST_F(ContentWaitTest, APlayerAddressRequestKeepsInputBlockedUntilItsAnswerArrives) {
    serverOptions.faults = {server::Fault{server::FaultKind::Delay, "/video/", 1}};
    serverOptions.sleep = [this](std::chrono::milliseconds) { held.Hold(); };
    StartApp();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
    ViewsManager& views = *ViewsManager::Instance();
    ViewsCanvas* canvas = views.currentViewsCanvas();

    views.DisableInteraction(true);
    WWWManager::Instance()->GetVideoURL("VPWON_1234");
    ASSERT_TRUE(RunFramesUntil([&] { return held.IsHeld(); }));
    // Well past the overlay's own delay, and still within its time-out.
    RunSeconds(1.0);
    EXPECT_FALSE(canvas->isInteractable());
    EXPECT_TRUE(canvas->loadingOverlay()->displayed());

    held.Release();
    ASSERT_TRUE(RunFramesUntil([&] { return canvas->isInteractable(); }));
    EXPECT_FALSE(canvas->loadingOverlay()->displayed());
    EXPECT_EQ(views.currentViewsCanvas(), canvas);
    // Let through by the answer itself, not by an error report.
    EXPECT_EQ(PopupHeader(), "");
}

}  // namespace
}  // namespace ovf::test
