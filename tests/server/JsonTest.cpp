/*
 * Pins down how the server's JSON type parses, reads and writes text: member order is kept, broken
 * text gives no value, and a read of the wrong type gives a fallback.
 */
#include <gtest/gtest.h>

#include "server/Json.h"

namespace ovf::server {
namespace {

TEST(ServerJson, RoundTripKeepsKeyOrderAndTypes) {
  const char* text = R"({"$type":"VideoNodeData, Ovenfeest","b":1,"a":[true,null,2.5,-3],"s":"Cr\u00e8me \"x\"\n"})";
  auto json = Json::Parse(text);
  ASSERT_TRUE(json);
  EXPECT_EQ(json->Members().front().first, "$type");
  EXPECT_EQ(json->Dump(), R"({"$type":"VideoNodeData, Ovenfeest","b":1,"a":[true,null,2.5,-3],"s":"Crème \"x\"\n"})");
}

TEST(ServerJson, MalformedTextGivesNothing) {
  // A complete value followed by other text is refused too, and so is a cut-off literal such as
  // "nul".
  for (const char* text : {"", "{", "{\"a\":}", "[1,2", "{\"a\":1} trailing", "nul"}) {
    EXPECT_FALSE(Json::Parse(text)) << text;
  }
}

TEST(ServerJson, TypedReadsFallBackOnWrongTypes) {
  auto json = Json::Parse(R"({"n":"12","i":7,"d":1.5})");
  ASSERT_TRUE(json);
  // A string of digits is not converted to a number; the caller's default of -1 comes back.
  EXPECT_EQ(json->Find("n")->AsInt(-1), -1);
  EXPECT_EQ(json->Find("i")->AsInt(), 7);
  EXPECT_DOUBLE_EQ(json->Find("i")->AsDouble(), 7.0);
  EXPECT_EQ(json->Find("d")->AsString(), "");
  EXPECT_EQ(json->Find("missing"), nullptr);
  EXPECT_TRUE(json->Find("i")->Items().empty());
}

TEST(ServerJson, ControlCharactersAreEscaped) {
  // The literal is split because "\x01b" would be read as a single hexadecimal escape, 0x1b.
  Json json(std::string("a\x01" "b"));
  EXPECT_EQ(json.Dump(), "\"a\\u0001b\"");
}

}  // namespace
}  // namespace ovf::server
