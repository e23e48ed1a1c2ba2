// Pictures: downloaded once through the digest request (or directly for interactive videos), kept as
// files for seven days, announced to every listener, and never announced when they fail.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/core/CorvelUtils.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Paths.h"
#include "engine/render/Texture.h"
#include "tests/app/backend/service_support/ContentClientTest.h"

namespace ovf::test {
namespace {

namespace fs = std::filesystem;
using server::FaultKind;

class WWWImages : public ContentClientTest {
  protected:
    void SetUp() override {
        ContentClientTest::SetUp();
        url = server.BaseAddress() + kApi + "media/bakers/bram-hoekstra.jpg";
        std::error_code ignored;
        fs::remove(WWWManager::ImageCachePath(url), ignored);
        listening = www->OnImageReceived.Add(
            [this](const std::string& id, const std::shared_ptr<engine::Sprite>& sprite) {
                received.emplace_back(id, sprite);
            });
    }

    // Asks for the picture and runs until it was announced or every transfer has ended.
    void Get(const std::string& address, bool useDigest = true) {
        const std::size_t before = received.size();
        www->GetImage(address, false, useDigest);
        // A request is in flight from the call on; the retry after a challenge is sent within the frame
        // that brought the challenge, so an idle client after a frame means the picture's routine is over.
        RunFramesUntil(
            [&] { return received.size() > before || engine::HttpClient::Instance().activeCount() == 0; });
        RunFrames(3);
    }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Age(const fs::path& path, int hours) {
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(hours));
    }

    std::string url;
    engine::EventToken listening;
    std::vector<std::pair<std::string, std::shared_ptr<engine::Sprite>>> received;
};

TEST_F(WWWImages, ADownloadIsAnnouncedAndCachedAsTheBytesReceived) {
    const fs::path cache = WWWManager::ImageCachePath(url);
    EXPECT_EQ(cache, fs::path(engine::Paths::persistentDataPath()) / CorvelUtils::Md5Sum(url));
    Get(url);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, url);
    ASSERT_TRUE(received[0].second);
    EXPECT_EQ(received[0].second->pivot.x, 0);
    EXPECT_EQ(received[0].second->pivot.y, 0);
    ASSERT_FALSE(sent.empty());
    EXPECT_TRUE(sent.back()->isTextureRequest());
    EXPECT_EQ(sent.back()->url(), url);
    ASSERT_TRUE(fs::exists(cache));
    EXPECT_EQ(Read(cache), sent.back()->text());
}

TEST_F(WWWImages, ThePictureComesFromTheFileForSevenDaysAndIsDownloadedAgainAfter) {
    Get(url);
    ASSERT_EQ(received.size(), 1u);
    const fs::path cache = WWWManager::ImageCachePath(url);

    struct AgeCase {
        int hours;
        bool downloaded;
    };
    for (const AgeCase c : {AgeCase{0, false}, AgeCase{167, false}, AgeCase{169, true}}) {
        SCOPED_TRACE(c.hours);
        Age(cache, c.hours);
        const auto ageBefore = fs::last_write_time(cache);
        const std::size_t sends = sent.size();
        const std::size_t announced = received.size();
        Get(url);
        ASSERT_EQ(received.size(), announced + 1);
        EXPECT_EQ(received.back().first, url);
        EXPECT_EQ(sent.size() > sends, c.downloaded);
        EXPECT_EQ(fs::last_write_time(cache) != ageBefore, c.downloaded);  // rewritten only when downloaded
    }
}

TEST_F(WWWImages, FailedPicturesAreNeitherCachedNorAnnounced) {
    const FaultKind faults[] = {FaultKind::TinyPicture, FaultKind::UndecodablePicture, FaultKind::Http500,
                                FaultKind::DropConnection};
    for (FaultKind fault : faults) {
        SCOPED_TRACE(std::string(server::ToString(fault)));
        server.Faults().Clear();
        AddFault(fault, kApi + "media/");
        Get(url);
        EXPECT_TRUE(received.empty());
        EXPECT_FALSE(fs::exists(WWWManager::ImageCachePath(url)));
    }
    EXPECT_TRUE(gateway->alerts.empty());  // pictures report nothing
    server.Faults().Clear();
    Get(server.BaseAddress() + kApi + "media/bakers/nobody.jpg");
    EXPECT_TRUE(received.empty());
}

TEST_F(WWWImages, ADamagedCacheFileIsDroppedAndThePictureDownloadedNextTime) {
    const fs::path cache = WWWManager::ImageCachePath(url);
    fs::create_directories(cache.parent_path());
    std::ofstream(cache, std::ios::binary) << "no picture";
    Get(url);
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(fs::exists(cache));
    Get(url);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_FALSE(sent.empty());
    EXPECT_TRUE(fs::exists(cache));
}

TEST_F(WWWImages, InteractiveVideoPicturesComeWithoutAuthentication) {
    const std::string image =
        server.BaseAddress() +
        "/content/public/interactivevideo/3f9a6d21-5c8e-4b7a-9e12-6d4c0b8a7f35/beeld-boter.jpg";
    std::error_code ignored;
    fs::remove(WWWManager::ImageCachePath(image), ignored);
    Get(image, false);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, image);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(fs::exists(WWWManager::ImageCachePath(image)));
}

// Tiles that show the same picture ask for it together: one request serves them all, and a picture
// still on screen is announced again without reading its file anew.
TEST_F(WWWImages, AnAddressOnItsWayIsAskedOnceAndAShownPictureIsAnnouncedAgainAsItIs) {
    Get(server.BaseAddress() + kApi + "media/bakers/daan-kuipers.jpg");  // the challenge is answered
    received.clear();
    sent.clear();
    www->GetImage(url, false, true);
    www->GetImage(url, false, true);
    RunFramesUntil([&] { return !received.empty() || engine::HttpClient::Instance().activeCount() == 0; });
    RunFrames(3);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(sent.size(), 1u);
    Get(url);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].second, received[0].second);
    EXPECT_EQ(sent.size(), 1u);
}

// A picture that only draws is decoded no larger than the box it covers on screen (the baker's
// portrait is 600 x 600). Askers of one address share one decoding, large enough for all of them; a
// larger or readable ask later is decoded anew from the cache file, a smaller one is served as it is.
TEST_F(WWWImages, PicturesAreDecodedForTheLargestBoxAskedAndAgainWhenOneGrows) {
    Get(server.BaseAddress() + kApi + "media/bakers/daan-kuipers.jpg");  // the challenge is answered
    received.clear();
    sent.clear();
    www->GetImage(url, false, true, {150, 150});
    www->GetImage(url, false, true, {290, 100});
    RunFramesUntil([&] { return !received.empty() || engine::HttpClient::Instance().activeCount() == 0; });
    RunFrames(3);
    ASSERT_EQ(received.size(), 1u);  // one announcement, already at the larger size
    EXPECT_EQ(sent.size(), 1u);
    ASSERT_TRUE(received[0].second && received[0].second->texture);
    EXPECT_EQ(received[0].second->texture->width(), 300);  // 4/8: 225 would not cover 290
    EXPECT_EQ(received[0].second->texture->height(), 300);

    struct Ask {
        engine::PictureSize box;
        bool readable;
        int width;          // of the picture announced
        bool sameAsBefore;  // the picture on screen, announced again as it is
    } asks[] = {
        {{100, 100}, false, 300, true},
        {{500, 400}, false, 525, false},
        {{}, false, 600, false},
        {{80, 80}, false, 600, true},
        {{80, 80}, true, 600, false},  // whole already, but its pixels were not kept
    };
    for (const Ask& ask : asks) {
        SCOPED_TRACE(testing::Message() << ask.box.width << "x" << ask.box.height << (ask.readable ? " readable" : ""));
        const std::shared_ptr<engine::Sprite> before = received.back().second;
        www->GetImage(url, ask.readable, true, ask.box);
        RunFramesUntil([&] { return received.back().second != before || engine::HttpClient::Instance().activeCount() == 0; });
        RunFrames(3);
        const std::shared_ptr<engine::Sprite>& now = received.back().second;
        ASSERT_TRUE(now && now->texture);
        EXPECT_EQ(now->texture->width(), ask.width);
        EXPECT_EQ(now == before, ask.sameAsBefore);
        EXPECT_EQ(now->texture->readable(), ask.readable);
    }
    EXPECT_EQ(sent.size(), 1u);  // every later decoding came from the cache file
}

TEST_F(WWWImages, WithoutListenersThePictureIsStillCached) {
    www->OnImageReceived.Remove(listening);
    Get(url);
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(fs::exists(WWWManager::ImageCachePath(url)));
}

}  // namespace
}  // namespace ovf::test
