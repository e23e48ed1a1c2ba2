// The gate with both reading rules: the default ones, and those of the interactive video data file
// (keys in any letter case, "$type" members). Answers are read from local files through the HTTP
// client, exactly as the gate meets them.

#include <gtest/gtest.h>

#include <fstream>

#include "app/backend/records/Records.h"
#include "engine/io/HttpClient.h"
#include "tests/app/backend/service_support/ContentClientTest.h"

namespace ovf::test {
namespace {

class GateSettings : public ContentClientTest {
  protected:
    std::shared_ptr<engine::HttpRequest> Answer(const std::string& text) {
        const auto file = dataDir.path() / ("answer" + std::to_string(++files) + ".json");
        std::ofstream(file, std::ios::binary) << text;
        auto www = engine::HttpClient::Instance().Send(engine::HttpRequest::Get("file://" + file.string()));
        EXPECT_TRUE(RunFramesUntil([&] { return www->done(); }));
        return www;
    }
    int files = 0;
};

TEST_F(GateSettings, DefaultRulesMatchKeysExactlyAndVideoRulesInAnyCase) {
    auto www = Answer(R"({"UID": 1017, "Name": "Appeltaart", "uid": 5})");
    auto plain = errors->GetDataOrHandleError<Recipe>(*www);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->uid, 5);
    EXPECT_EQ(plain->name, "");

    auto anyCase = errors->GetDataOrHandleError<Recipe>(*Answer(R"({"UID": 1017, "Name": "Appeltaart"})"),
                                                        ErrorManager::INTERACTIVE_VIDEO_JSON_SETTINGS);
    ASSERT_TRUE(anyCase);
    EXPECT_EQ(anyCase->uid, 1017);
    EXPECT_EQ(anyCase->name, "Appeltaart");
    EXPECT_TRUE(gateway->alerts.empty());
}

TEST_F(GateSettings, TheSameSettingsReadTheErrorRecord) {
    const std::string text = R"({"ERROR": "x", "uid": 3})";
    EXPECT_TRUE(errors->GetDataOrHandleError<Recipe>(*Answer(text)));
    EXPECT_TRUE(gateway->alerts.empty());
    EXPECT_FALSE(
        errors->GetDataOrHandleError<Recipe>(*Answer(text), ErrorManager::INTERACTIVE_VIDEO_JSON_SETTINGS));
    ASSERT_EQ(gateway->alerts.size(), 1u);
    EXPECT_EQ(gateway->alerts[0].title, "Helaas");
}

// Any `error` but null or an empty text marks a backend failure, whatever its JSON type; a fraction
// where a whole number belongs makes the answer undecodable, which is a backend failure too.
TEST_F(GateSettings, NonTextErrorsAndUndecodableNumbersAreBackendErrors) {
    struct GateCase {
        const char* text;
        bool passes;
    };
    const GateCase cases[] = {
        {R"({"error":500,"uid":3})", false},      {R"({"error":true,"uid":3})", false},
        {R"({"error":false,"uid":3})", false},    {R"({"error":{"code":1},"uid":3})", false},
        {R"({"error":[],"uid":3})", false},       {R"({"error":0.5,"uid":3})", false},
        {R"({"error":null,"uid":3})", true},      {R"({"error":"","uid":3})", true},
        {R"({"uid":12.0,"cooktime":1e2})", true}, {R"({"uid":12.5})", false},
        {R"({"categories":[{"uid":1.5}]})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        gateway->alerts.clear();
        auto recipe = errors->GetDataOrHandleError<Recipe>(*Answer(c.text));
        EXPECT_EQ(recipe != nullptr, c.passes);
        ASSERT_EQ(gateway->alerts.size(), c.passes ? 0u : 1u);
        if (!c.passes) {
            EXPECT_EQ(gateway->alerts[0].title, "Helaas");
        }
    }
    auto whole = errors->GetDataOrHandleError<Recipe>(*Answer(R"({"uid":12.0,"cooktime":1e2})"));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->uid, 12);
    EXPECT_EQ(whole->cooktime, 100);
}

TEST_F(GateSettings, AnswersThatAreNoJsonObjectAreWebRequestErrors) {
    const char* answers[] = {"", "<html>500</html>", " {\"uid\":1}", "[1,2]"};
    for (const char* text : answers) {
        SCOPED_TRACE(text);
        gateway->alerts.clear();
        EXPECT_FALSE(errors->GetDataOrHandleError<Recipe>(*Answer(text)));
        EXPECT_EQ(gateway->alerts.size(), 1u);
    }
}

}  // namespace
}  // namespace ovf::test
