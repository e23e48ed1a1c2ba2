// Texts of records: value behaviour at the edges of the local room and of carving, texts that outlive
// their answer or are released on another thread, reading rules for a text field, and the ways holders
// use a text as they used std::string.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "app/backend/json/JsonRead.h"
#include "app/backend/json/JsonWrite.h"
#include "app/backend/json/RecordArena.h"
#include "app/backend/json/RecordText.h"

namespace ovf::json {
namespace {

struct Note {
  RecordText label;
  static constexpr auto Fields() { return std::make_tuple(Field("label", &Note::label)); }
};

struct Notes {
  std::shared_ptr<std::vector<std::shared_ptr<Note>>> notes;
  static constexpr auto Fields() { return std::make_tuple(Field("notes", &Notes::notes)); }
};

std::string Label(int i) { return "notitie " + std::to_string(i) + " uit het bakboek van de tent"; }

std::string NotesText(int count) {
  std::string text = R"({"notes":[)";
  for (int i = 0; i < count; ++i) text += (i > 0 ? "," : "") + (R"({"label":")" + Label(i) + R"("})");
  return text + "]}";
}

// Lengths around the room inside a text and around the largest carved object, each made inside a
// decode (carved) and outside one (heap).
const std::vector<std::size_t> LENGTHS = {0, 1, RecordText::LOCAL_CAPACITY, RecordText::LOCAL_CAPACITY + 1, 47, 3000};

std::string Bytes(std::size_t length, char first) {
  std::string text(length, ' ');
  for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>(first + static_cast<char>(i % 23));
  return text;
}

void ExpectHolds(const RecordText& text, const std::string& expected) {
  EXPECT_EQ(text.size(), expected.size());
  EXPECT_EQ(text.view(), expected);
  EXPECT_EQ(text.c_str()[expected.size()], '\0');
}

TEST(RecordText, CopiesMovesAndAssignmentsKeepTheirValueAtEveryLength) {
  for (const bool inDecode : {false, true}) {
    std::vector<RecordText> made;
    {
      std::optional<detail::ArenaScope> scope;
      if (inDecode) scope.emplace();
      for (const std::size_t a : LENGTHS) {
        for (const std::size_t b : LENGTHS) {
          const std::string first = Bytes(a, 'a');
          const std::string second = Bytes(b, 'A');
          SCOPED_TRACE(std::to_string(a) + " then " + std::to_string(b) + (inDecode ? " in a decode" : ""));
          RecordText text(first);
          RecordText copy = text;
          ExpectHolds(copy, first);
          text = second;  // copy keeps its own bytes
          ExpectHolds(text, second);
          ExpectHolds(copy, first);
          RecordText moved = std::move(text);
          ExpectHolds(moved, second);
          EXPECT_TRUE(text.empty());  // NOLINT(bugprone-use-after-move): a moved-from text is empty
          copy = std::move(moved);
          ExpectHolds(copy, second);
          copy = copy;  // NOLINT(clang-diagnostic-self-assign-overloaded)
          ExpectHolds(copy, second);
          made.push_back(std::move(copy));
        }
      }
    }
    // The texts made in the decode outlive its scope.
    std::size_t i = 0;
    for (const std::size_t a : LENGTHS) {
      for (const std::size_t b : LENGTHS) {
        (void)a;
        ExpectHolds(made[i++], Bytes(b, 'A'));
      }
    }
  }
}

TEST(RecordText, TakesAPieceOfItself) {
  for (const std::size_t length : LENGTHS) {
    if (length < 4) continue;
    const std::string bytes = Bytes(length, 'a');
    RecordText tail(bytes);
    tail = tail.view().substr(3);
    ExpectHolds(tail, bytes.substr(3));
    RecordText head(bytes);
    head = head.view().substr(0, length - 1);
    ExpectHolds(head, bytes.substr(0, length - 1));
    RecordText same(bytes);
    same = same.view();
    ExpectHolds(same, bytes);
    same.clear();
    ExpectHolds(same, "");
  }
}

TEST(RecordText, DecodedTextsOutliveTheirAnswer) {
  std::vector<RecordText> kept;
  for (int round = 0; round < 3; ++round) {
    auto answer = Decode<Notes>(NotesText(1500));
    ASSERT_TRUE(answer) << answer.error;
    kept.push_back((*answer->notes)[10]->label);             // a copy
    kept.push_back(std::move((*answer->notes)[20]->label));  // the decoded bytes themselves
  }
  for (const auto& text : kept) EXPECT_TRUE(text.starts_with("notitie ")) << text;
  EXPECT_EQ(kept[0], Label(10));
  EXPECT_EQ(kept[5], Label(20));
}

TEST(RecordText, DecodedTextsAreReleasedOnAnyThread) {
  // The texts of several answers go to another thread, which releases them while this one decodes, so
  // the blocks they were carved from are freed on either thread.
  std::vector<RecordText> handed;
  for (int i = 0; i < 6; ++i) {
    auto answer = Decode<Notes>(NotesText(400));
    ASSERT_TRUE(answer);
    for (auto& note : *answer->notes) handed.push_back(std::move(note->label));
  }
  std::thread releaser([texts = std::move(handed)]() mutable {
    while (!texts.empty()) texts.pop_back();
  });
  for (int i = 0; i < 6; ++i) {
    auto answer = Decode<Notes>(NotesText(400));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->notes->back()->label, Label(399));
  }
  releaser.join();
}

TEST(RecordText, ReadingATextField) {
  const std::string longer = Label(1);
  const std::string other = Label(2);  // as long as longer: replaced where it is
  struct Case {
    std::string json;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {R"({"label":"kort"})", "kort"},
      {R"({"label":")" + longer + R"("})", longer},
      {R"({"label":")" + longer + R"(","label":null})", ""},
      {R"({"label":")" + longer + R"(","label":12})", longer},        // the wrong type leaves the text
      {R"({"label":")" + longer + R"(","label":"kort"})", "kort"},
      {R"({"label":")" + longer + R"(","label":")" + other + R"("})", other},
      {R"({"label":"kort","label":")" + longer + R"("})", longer},
      {R"({"label":"a\u0000b"})", std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    auto note = Decode<Note>(c.json);
    ASSERT_TRUE(note) << c.json;
    EXPECT_EQ(note->label, c.expected) << c.json;
    auto again = Decode<Note>(Encode(*note));  // written as a text and read back the same
    ASSERT_TRUE(again);
    EXPECT_EQ(again->label, c.expected) << c.json;
  }
}

TEST(RecordText, HoldersUseItAsAStandardText) {
  const RecordText text("Appeltaart met kaneel en slagroom");
  const std::string standard = text;  // a copy for code that takes a std::string
  EXPECT_EQ(standard, "Appeltaart met kaneel en slagroom");
  EXPECT_TRUE(text == standard && standard == text && text == "Appeltaart met kaneel en slagroom");
  EXPECT_TRUE(text != "Appeltaart" && text > std::string_view("Appel") && text < RecordText("B"));
  EXPECT_EQ(text + "!", "Appeltaart met kaneel en slagroom!");
  EXPECT_EQ("Recept: " + text, "Recept: Appeltaart met kaneel en slagroom");
  EXPECT_EQ(standard + '/' + text.substr(0, 10), "Appeltaart met kaneel en slagroom/Appeltaart");
  const bool none = false;
  const std::string chosen = none ? std::string() : text;  // ?: with a std::string gives a std::string
  EXPECT_EQ(chosen, standard);
  EXPECT_EQ(text.find("kaneel"), 15u);
  std::ostringstream out;
  out << text;
  EXPECT_EQ(out.str(), standard);
  const std::unordered_set<RecordText> set = {text, RecordText("Taart")};
  EXPECT_EQ(set.count(RecordText(standard)), 1u);
  EXPECT_EQ(std::hash<RecordText>{}(text), std::hash<std::string_view>{}(standard));
}

}  // namespace
}  // namespace ovf::json
