/*
 * Checks the lookup of files inside a folder, with their content types, and the faults the service
 * can be told to show. Both are called directly, without HTTP, on a temporary folder and a table
 * in memory. A fault is read from its command-line text or from JSON, waits in the table, and is
 * taken by requests whose path starts with its prefix.
 */
#include <gtest/gtest.h>

#include "server/Faults.h"
#include "server/StaticFiles.h"
#include "tests/server/TestSupport.h"

namespace ovf::server {
namespace {

TEST(ServerStaticFiles, ServesOnlyFilesInsideTheFolder) {
  testing::TempDir dir;
  auto root = dir.path() / "root";
  testing::WriteFile(root / "a" / "b.jpg", "x");
  testing::WriteFile(dir.path() / "secret.txt", "s");
  // The link makes "escape/secret.txt" name a file that exists, by a path without any dots; only
  // following the link shows that it leaves the root.
  std::filesystem::create_directory_symlink(dir.path(), root / "escape");
  EXPECT_TRUE(ResolveInside(root, "a/b.jpg"));
  // Some of these would end inside the root, such as "a/../a/b.jpg", and are refused for their
  // form alone; "a" is refused as a folder.
  for (const char* bad : {"", "/etc/passwd", "../secret.txt", "a/../a/b.jpg", "a//b.jpg", "./a/b.jpg", "a\\b.jpg",
                          "a", "missing.jpg", "escape/secret.txt"}) {
    EXPECT_FALSE(ResolveInside(root, bad)) << bad;
  }
  // The length is given because a plain literal would end at the zero byte and leave the good path
  // "a/b.jpg": 7 characters, the zero and the x make 9.
  EXPECT_FALSE(ResolveInside(root, std::string_view("a/b.jpg\0x", 9)));
  EXPECT_EQ(ContentTypeFor("x/Y.JPG"), "image/jpeg");
  EXPECT_EQ(ContentTypeFor("data.json"), "application/json; charset=utf-8");
}

TEST(ServerFaults, CommandLineForms) {
  std::string error;
  // Kind, path prefix and argument, split at the colons; without a path the prefix is "/", as
  // checked further down.
  auto delay = Fault::FromText("delay:/qamapi:1500", &error);
  ASSERT_TRUE(delay) << error;
  EXPECT_EQ(delay->kind, FaultKind::Delay);
  EXPECT_EQ(delay->pathPrefix, "/qamapi");
  EXPECT_EQ(delay->delayMs, 1500);
  auto version = Fault::FromText("min-version:/:2.0.0", &error);
  ASSERT_TRUE(version);
  EXPECT_EQ(version->version, "2.0.0");
  EXPECT_EQ(Fault::FromText("http-500", &error)->pathPrefix, "/");
  for (const char* bad : {"boom:/x", "delay:/x", "delay:/x:soon", "min-version:/x", "http-500:relative"}) {
    EXPECT_FALSE(Fault::FromText(bad, &error)) << bad;
  }
}

TEST(ServerFaults, TableMatchesByPrefixAndCountsDown) {
  FaultTable table;
  // The last value is how many requests the fault serves: 2 here, while 0 below means no limit.
  table.Add(Fault{FaultKind::Http500, "/qamapi/ovf/1.0.0/home", 0, "", 2});
  table.Add(Fault{FaultKind::TinyPicture, "/qamapi/ovf/1.0.0/media/", 0, "", 0});
  EXPECT_TRUE(table.Take("/qamapi/ovf/1.0.0/recipe/", IsAnswerFault).empty());
  EXPECT_EQ(table.Take("/qamapi/ovf/1.0.0/home", IsAnswerFault).size(), 1u);
  EXPECT_EQ(table.Take("/qamapi/ovf/1.0.0/home", IsAnswerFault).size(), 1u);
  EXPECT_TRUE(table.Take("/qamapi/ovf/1.0.0/home", IsAnswerFault).empty()) << "used up after two requests";
  EXPECT_EQ(table.Take("/qamapi/ovf/1.0.0/media/a.jpg", IsAnswerFault).size(), 1u);
  EXPECT_TRUE(table.Take("/qamapi/ovf/1.0.0/media/a.jpg", IsChallengeFault).empty()) << "only the kinds asked for";
  // The used-up fault has left the list; the unlimited one stays although it was taken once.
  EXPECT_EQ(table.List().size(), 1u);
  auto json = table.List().front().ToJson();
  std::string error;
  auto back = Fault::FromJson(json, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->kind, FaultKind::TinyPicture);
  EXPECT_EQ(back->pathPrefix, "/qamapi/ovf/1.0.0/media/");
}

}  // namespace
}  // namespace ovf::server
