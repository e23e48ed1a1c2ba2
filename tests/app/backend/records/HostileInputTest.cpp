// Network data that is broken or hostile decodes or fails cleanly: never a crash, a hang or an
// exhausted stack.

#include <gtest/gtest.h>

#include "app/backend/records/Records.h"
#include "tests/app/backend/records/SampleHomeFeed.h"

namespace ovf {
namespace {

// Walks a compact JSON text and replaces every scalar value (not the keys) by the replacement for its
// kind, so that each member of every record meets a value of a type it does not expect.
std::string ReplaceScalars(std::string_view text, std::string_view forString, std::string_view forNumber,
                           std::string_view forLiteral) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') {
      // Starts past the opening quote and steps over a backslash together with the character after
      // it, so an escaped quote does not end the string. The loop has no bounds test, so every
      // string in the text must be closed.
      std::size_t end = i + 1;
      while (text[end] != '"') end += text[end] == '\\' ? 2 : 1;
      ++end;
      // A key is known only by the colon right behind its closing quote; with a space between them
      // it would be replaced like a value.
      const bool isKey = end < text.size() && text[end] == ':';
      out += isKey ? text.substr(i, end - i) : forString;
      i = end;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      while (i < text.size() && std::string_view("+-.eE0123456789").find(text[i]) != std::string_view::npos) ++i;
      // The whole run of number characters gives one replacement, so -1.5e3 becomes a single
      // value.
      out += forNumber;
    } else if (c == 't' || c == 'f' || c == 'n') {
      // Skips the five letters of false, or the four of true and null.
      i += c == 'f' ? 5 : 4;
      out += forLiteral;
    } else {
      // Brackets, commas and colons are kept, so the nesting stays that of the input and only the
      // leaves change.
      out.push_back(c);
      ++i;
    }
  }
  return out;
}

// Runs what the content client does on arrival over the whole feed, touching every record.
void NormaliseEverything(HomeFeedResponse& feed) {
  // Members are tested before use because a mutated feed may lack them. Array elements are used
  // untested: ReplaceScalars keeps the braces, so an element that was an object is still one.
  if (feed.highlighted_page) {
    feed.highlighted_page->ProcessContent();
    feed.highlighted_page->SetDateTime();
  }
  if (feed.content) {
    for (auto& block : *feed.content) block->ProcessContent();
  }
  if (feed.lints) {
    for (auto& lint : *feed.lints) {
      if (!lint->items) continue;
      for (auto& item : *lint->items) item->SetDateTime();
    }
  }
  if (feed.latest) feed.latest->SetDateTimes();
  if (feed.categorized_recipes) {
    for (auto& row : *feed.categorized_recipes) {
      // The result is dropped; what counts is that the call copes with a category whose values
      // were lost.
      if (row->category) (void)row->category->titleAsID();
    }
  }
  if (feed.highlighted_recipe && feed.highlighted_recipe->suggestions) {
    (void)feed.highlighted_recipe->suggestions->suggestionsAsCategorizedRecipe();
  }
}

TEST(HostileInput, EveryValueOfTheWrongTypeStillDecodes) {
  const std::string sample = json::Encode(testing::MakeSampleHomeFeed(2, 3));
  // Each row replaces strings, numbers and literals in that order. With the second row a text
  // becomes {}, a number becomes "1", and true, false or null becomes [].
  const std::string mutations[] = {
      ReplaceScalars(sample, "null", "null", "null"),
      ReplaceScalars(sample, "{}", "\"1\"", "[]"),
      ReplaceScalars(sample, "[1,{}]", "true", "\"true\""),
      ReplaceScalars(sample, "12", "{\"uid\":1}", "0"),
      ReplaceScalars(sample, "-1e308", "[null]", "\"\""),
  };
  for (const auto& text : mutations) {
    auto feed = json::Decode<HomeFeedResponse>(text);
    ASSERT_TRUE(feed) << feed.error << "\n" << text.substr(0, 200);
    NormaliseEverything(*feed);
    // Encoding after normalising checks that whatever those calls stored can still be written and
    // read back.
    EXPECT_TRUE(json::Decode<HomeFeedResponse>(json::Encode(*feed)));
  }
}

TEST(HostileInput, TruncatedTextIsUndecodable) {
  const std::string sample = json::Encode(testing::MakeSampleHomeFeed(1, 2));
  // Tries every length below 1500, then every 61st (1500, 1561, 1622) to limit the number of
  // decodes. The full length is never reached, so each prefix lacks at least the closing brace.
  for (std::size_t length = 0; length < sample.size(); length += (length < 1500 ? 1 : 61)) {
    auto feed = json::Decode<HomeFeedResponse>(std::string_view(sample).substr(0, length));
    EXPECT_FALSE(feed) << length;
    EXPECT_FALSE(feed.error.empty()) << length;
  }
  // The uncut text decodes, so the failures above come from the cutting and not from the sample.
  EXPECT_TRUE(json::Decode<HomeFeedResponse>(sample));
}

TEST(HostileInput, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  const std::size_t depth = 100000;
  const std::string arrays = "{\"x\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
  EXPECT_FALSE(json::Decode<Recipe>(arrays));
  std::string objects = "{";
  for (std::size_t i = 0; i < depth; ++i) objects += "\"suggestions\":{";
  // One brace more than depth closes the outer object too. The text is therefore balanced, and its
  // depth is the reason to refuse it.
  objects += std::string(depth + 1, '}');
  EXPECT_FALSE(json::Decode<Recipe>(objects));
  const std::string unclosed = "{\"x\":" + std::string(depth, '[');
  EXPECT_FALSE(json::Decode<Recipe>(unclosed));
}

// Recipes nest through their suggestions, three levels of JSON per recipe.
std::string NestedSuggestions(int recipes) {
  std::string text;
  // Each recipe opens its own object, the suggestions object and the recipes array, which "]}}"
  // closes again. With the innermost {} the depth is 3 * recipes + 1.
  for (int i = 0; i < recipes; ++i) text += R"({"uid":)" + std::to_string(i) + R"(,"suggestions":{"recipes":[)";
  text += "{}";
  for (int i = 0; i < recipes; ++i) text += "]}}";
  return text;
}

TEST(HostileInput, NestingWithinTheDepthLimitDecodes) {
  auto deep = json::Decode<Recipe>(NestedSuggestions(80));
  ASSERT_TRUE(deep) << deep.error;
  int levels = 0;
  // Follows the first suggestion down until the innermost {}, which has no suggestions and ends
  // the loop.
  for (Ref<Recipe> r = deep.value; r->suggestions; r = r->suggestions->recipes->at(0)) ++levels;
  EXPECT_EQ(levels, 80);
  // 80 recipes nest 241 deep and pass the default limit, while 90 nest 271 deep and do not. The
  // 300 below need 901, within the raised limit of 1024.
  EXPECT_FALSE(json::Decode<Recipe>(NestedSuggestions(90)));
  json::ReadOptions options;
  options.maxDepth = 1024;
  EXPECT_TRUE(json::Decode<Recipe>(NestedSuggestions(300), options));
}

TEST(HostileInput, HugeNumbersFailOrReadAsMissing) {
  const char* cases[] = {
      R"({"uid":1e400,"rating":1})",
      R"({"uid":-1e400,"rating":1})",
      R"({"uid":123456789012345678901234567890,"rating":1})",
      R"({"uid":-123456789012345678901234567890,"rating":1})",
      R"({"uid":99999999999,"rating":1})",
      R"({"uid":1e9999999999999999999,"rating":1})",
      R"({"uid":0.000000000000000000000000000000000000000000000000001e-400,"rating":1})",
      R"({"uid":1)" "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
      R"(,"rating":1})",
  };
  for (const char* text : cases) {
    auto recipe = json::Decode<Recipe>(text);
    // Either outcome is accepted. If the text decodes, uid must hold 0 rather than a clipped or
    // wrapped number, and the rating behind it must still be read.
    if (recipe) {
      EXPECT_EQ(recipe->uid, 0) << text;
      EXPECT_EQ(recipe->rating, 1.0f) << text;
    } else {
      EXPECT_FALSE(recipe.error.empty()) << text;
    }
  }
  // The largest finite double is a valid number but far beyond any date, so SetDateTime has to
  // leave the date empty.
  auto far = json::Decode<Page>(R"({"created":1.7976931348623157e308})");
  ASSERT_TRUE(far);
  far->SetDateTime();
  EXPECT_TRUE(far->createdDateTime.IsEmpty());
  // 1e39 fits a double but exceeds the largest float, about 3.4e38; the members must stay 0 and
  // not become infinite.
  auto floatOverflow = json::Decode<Recipe>(R"({"rating":1e39,"user_rating":-1e39})");
  ASSERT_TRUE(floatOverflow);
  EXPECT_EQ(floatOverflow->rating, 0.0f);
  EXPECT_EQ(floatOverflow->user_rating, 0.0f);
}

TEST(HostileInput, InvalidUtf8IsUndecodable) {
  // In order: a byte UTF-8 never uses, an overlong slash, an encoded surrogate, a code point above
  // U+10FFFF, a sequence cut short, a bad byte in a key, a raw NUL and a malformed escape. The NUL
  // case passes its length, 14, because a plain literal would end at the NUL.
  const std::string cases[] = {
      "{\"name\":\"\xFF\"}",
      "{\"name\":\"\xC0\xAF\"}",
      "{\"name\":\"\xED\xA0\x80\"}",
      "{\"name\":\"\xF4\x90\x80\x80\"}",
      "{\"name\":\"caf\xC3\"}",
      "{\"n\xFF\":\"x\"}",
      std::string("{\"name\":\"a\0b\"}", 14),
      "{\"name\":\"\\uZZZZ\"}",
  };
  for (const auto& text : cases) {
    auto recipe = json::Decode<Recipe>(text);
    EXPECT_FALSE(recipe) << text;
  }
  // Escaped surrogates that do not pair are either refused or read as well-formed text.
  for (const char* text : {R"({"name":"\ud800"})", R"({"name":"\udc00x"})", R"({"name":"\ud800\u0041"})"}) {
    auto recipe = json::Decode<Recipe>(text);
    if (!recipe) continue;
    // Ill-formed bytes are refused on reading, as above, so a name that survives the round trip
    // unchanged was well-formed.
    auto again = json::Decode<Recipe>(json::Encode(*recipe));
    ASSERT_TRUE(again) << text;
    EXPECT_EQ(again->name, recipe->name);
  }
  auto escaped = json::Decode<Recipe>(R"({"name":"caf\u00e9 \ud83c\udf70 \u0000"})");
  ASSERT_TRUE(escaped);
  // The surrogate pair joins into one four-byte character. The 12 bytes are 5 for the word, 4 for
  // the pair, 2 spaces and the NUL, which the explicit length keeps.
  EXPECT_EQ(escaped->name, std::string("caf\xC3\xA9 \xF0\x9F\x8D\xB0 \0", 12));
}

TEST(HostileInput, ManyMembersAndLongTexts) {
  std::string text = "{";
  // Repeats uid 20000 times between as many distinct keys; the name added afterwards makes the
  // last comma valid.
  for (int i = 0; i < 20000; ++i) text += "\"uid\":" + std::to_string(i) + ",\"k" + std::to_string(i) + "\":[],";
  text += "\"name\":\"" + std::string(1 << 20, 'a') + "\"}";
  auto recipe = json::Decode<Recipe>(text);
  ASSERT_TRUE(recipe);
  EXPECT_EQ(recipe->uid, 19999);  // the last of repeated keys wins
  EXPECT_EQ(recipe->name.size(), std::size_t{1} << 20);
}

}  // namespace
}  // namespace ovf
