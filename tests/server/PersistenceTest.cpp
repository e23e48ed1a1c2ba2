/*
 * Checks what the data folder keeps between two runs of the server, and how a start copes with a
 * damaged store or without a folder setting.
 */
#include <gtest/gtest.h>

#include "tests/server/TestSupport.h"

namespace ovf::server::testing {
namespace {

using ServerPersistence = ServerTest;

TEST_F(ServerPersistence, VotesAndRatingsSurviveARestart) {
  PostJson(kApi + "poll", R"({"uid":701,"vote":712})");
  GetJson(kApi + "rating/?uid=4&rating=5");
  GetJson(kApi + "rating/?uid=4&rating=1");
  // The first server is stopped before the next one starts on the same folder, so the values below
  // can only come from what was stored.
  server.Stop();
  StartServer(FixtureOptions(dir, clock));
  Json home = GetJson(kApi + "home");
  EXPECT_EQ(home["poll"]["answers"].Items()[1]["counter"].AsInt(), 4);
  // Both ratings were kept, although they came from one client; the later one did not replace the
  // earlier one.
  EXPECT_DOUBLE_EQ(GetJson(kApi + "recipe/?uid=4")["rating"].AsDouble(), 3.0) << "(3 + 5 + 1) / 3";
}

TEST(ServerPersistenceStart, DamagedStoreIsMovedAsideAndStartedAnew) {
  TempDir dir;
  ManualClock clock;
  auto options = FixtureOptions(dir, clock);
  // 4096 times 'x' has no SQLite file header, so it cannot be opened as a database.
  WriteFile(options.dataDir / "votes.sqlite", std::string(4096, 'x'));
  ContentServer server;
  std::string error;
  ASSERT_TRUE(server.Start(options, &error)) << error;
  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(options.dataDir)) {
    if (entry.path().filename().string().rfind("votes.sqlite.damaged-", 0) == 0) ++aside;
  }
  // Exactly one file is set aside: the damaged one is kept under a new name, and a single start
  // does not make several copies.
  EXPECT_EQ(aside, 1);
}

TEST(ServerPersistenceStart, MissingDataFolderSettingIsRefused) {
  TempDir dir;
  ManualClock clock;
  auto options = FixtureOptions(dir, clock);
  options.dataDir.clear();
  ContentServer server;
  std::string error;
  EXPECT_FALSE(server.Start(options, &error));
  // A refused start must also say why, since the message is all the caller has to show.
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace ovf::server::testing
