// The catalogue's interactive videos as the content service serves them, played on the fake player
// through their first segment: the wire format checked from the app's side.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/video/VideoManager.h"
#include "tests/app/video/support/VideoEngineTest.h"

namespace ovf::test {
namespace {

class CatalogueVideosTest : public VideoEngineTest {
  protected:
    server::ContentServerOptions ServerOptions() const override {
        server::ContentServerOptions options;
        options.dataDir = serverData.path();  // the real catalogue and its generated clips
        return options;
    }

    static std::vector<std::string> VideoIds() {
        std::vector<std::string> ids;
        for (const auto& entry :
             std::filesystem::directory_iterator(server::DefaultContentDir() / "interactivevideo")) {
            ids.push_back(entry.path().filename().string());
        }
        return ids;
    }
};

TEST_F(CatalogueVideosTest, EveryVideoLoadsAndPlaysItsFirstSegmentToTheEnd) {
    const auto ids = VideoIds();
    ASSERT_GE(ids.size(), 4u);
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(Load(id));
        const auto data = manager().InteractiveVideoData();
        ASSERT_TRUE(data);
        EXPECT_TRUE(alerts->alerts.empty());
        EXPECT_FLOAT_EQ(data->TotalDuration, data->Segments->back()->EndTime);
        // Each clip lasts as long as its node, as the catalogue's clips do.
        for (const auto& node : *data->NodeDatas) {
            if (auto video = std::dynamic_pointer_cast<VideoNodeData>(node)) {
                player().lengths[video->VideoPath] = static_cast<int64_t>(video->Duration() * 1000.0f);
            }
        }
        const auto first = data->Segments->front();
        ASSERT_EQ(manager().CurrentVideoSegment(), first);
        ASSERT_EQ(player().Path().rfind(Folder(id) + "/", 0), 0u) << player().Path();
        ASSERT_TRUE(RunFramesUntil([&] { return events->Count("segment- " + first->Name) > 0; }, 2000));
        EXPECT_FLOAT_EQ(manager().CurrentInteractiveVideoTime(), first->EndTime - 0.01f);
    }
}

}  // namespace
}  // namespace ovf::test
