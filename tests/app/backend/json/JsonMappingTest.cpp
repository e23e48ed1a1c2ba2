// The field-list mapping on small records of its own: value kinds, nulls and wrong types, key matching,
// polymorphic records and the compact writer.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/backend/json/JsonRead.h"
#include "app/backend/json/JsonWrite.h"

namespace ovf::json {
namespace {

// Exercises the reader and writer that walk the tuple returned by a record's Fields(): Decode
// builds a record from text, Encode turns one into text. Failures come in two grades. A value of
// the wrong kind or out of range leaves its member as if missing, while broken syntax, a fraction
// where a whole number belongs or an unusable "$type" fails the whole text with an error message.
// The last part registers two node families by specialising Polymorphic and switches "$type" on
// through the options, which apply to nested records as well.
enum class Shade : int32_t { Light = 0, Dark = 1, Burnt = 2 };

struct Inner {
  int32_t id = 0;
  std::string label;
  static constexpr auto Fields() {
    return std::make_tuple(Field("id", &Inner::id), Field("label", &Inner::label));
  }
};

// Holds one member of each supported kind. The initialisers matter: a plain member has no way to
// be absent, so its default is what a test finds for a missing value, while an empty optional or
// null pointer does mean absent and is left out when written.
struct Sample {
  int32_t count = 0;
  int64_t big = 0;
  float ratio = 0.0f;
  double weight = 0.0;
  bool done = false;
  std::string name;
  std::optional<std::string> note;
  std::optional<int32_t> maybe;
  std::optional<bool> flag;
  Shade shade = Shade::Light;
  std::shared_ptr<Inner> inner;
  std::shared_ptr<std::vector<std::shared_ptr<Inner>>> inners;
  std::shared_ptr<std::vector<int32_t>> numbers;
  std::vector<std::string> words;

  // Widens before multiplying, since count can be the smallest int32_t: its double, -4294967296,
  // does not fit in 32 bits.
  int64_t twice() const { return int64_t{count} * 2; }

  static constexpr auto Fields() {
    // The order of this tuple is the order of the written keys, which the expected texts below
    // spell out. Computed takes a getter and so gives the reader nothing to store into.
    return std::make_tuple(Field("count", &Sample::count), Field("big", &Sample::big), Field("ratio", &Sample::ratio),
                           Field("weight", &Sample::weight), Field("done", &Sample::done),
                           Field("name", &Sample::name), Field("note", &Sample::note), Field("maybe", &Sample::maybe),
                           Field("flag", &Sample::flag), Field("shade", &Sample::shade), Field("inner", &Sample::inner),
                           Field("inners", &Sample::inners), Field("numbers", &Sample::numbers),
                           Field("words", &Sample::words), Computed("twice", &Sample::twice));
  }
};

std::shared_ptr<Sample> Read(std::string_view text, const ReadOptions& options = {}) {
  // A null value is possible after a failure: the EXPECT records it and execution goes on, which
  // is why many callers assert on the pointer before using it.
  auto result = Decode<Sample>(text, options);
  EXPECT_TRUE(result) << result.error << " for " << text;
  return result.value;
}

TEST(JsonMapping, ReadsEveryKindOfValue) {
  auto s = Read(R"({"count":-7,"big":9007199254740993,"ratio":0.5,"weight":12,"done":true,"name":"Taart \u00e9",
    "note":"","maybe":3,"flag":false,"shade":2,"inner":{"id":4,"label":"x"},
    "inners":[{"id":1},{"id":2}],"numbers":[1,2,3],"words":["a","b"],"unknown":{"deep":[1,{"x":null}]}})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->count, -7);
  // This is 2^53 + 1, which a double would round to 9007199254740992; it arrives intact only if
  // whole numbers are not passed through a double.
  EXPECT_EQ(s->big, 9007199254740993LL);
  EXPECT_FLOAT_EQ(s->ratio, 0.5f);
  EXPECT_DOUBLE_EQ(s->weight, 12.0);
  EXPECT_TRUE(s->done);
  EXPECT_EQ(s->name, "Taart \xC3\xA9");
  // An empty text is a present value, and differs from an optional that was never set.
  EXPECT_EQ(s->note, std::optional<std::string>(""));
  EXPECT_EQ(s->maybe, 3);
  EXPECT_EQ(s->flag, false);
  EXPECT_EQ(s->shade, Shade::Burnt);
  ASSERT_TRUE(s->inner);
  EXPECT_EQ(s->inner->label, "x");
  ASSERT_TRUE(s->inners);
  ASSERT_EQ(s->inners->size(), 2u);
  EXPECT_EQ((*s->inners)[1]->id, 2);
  EXPECT_EQ(*s->numbers, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(s->words, (std::vector<std::string>{"a", "b"}));
}

// Each case gives one member a value it cannot hold; that member reads as missing and the rest of the
// record is still read.
TEST(JsonMapping, WrongTypesAndNullsReadAsMissing) {
  // Includes the first values outside int32_t on both sides, 2147483648 and -2147483649, and 2^64
  // - 1, which is too large even for int64_t. They read as missing and are not wrapped or clamped.
  const char* cases[] = {
      R"({"count":"12","name":"n"})",           R"({"count":2147483648.0,"name":"n"})",
      R"({"count":2147483648,"name":"n"})",     R"({"count":-2147483649,"name":"n"})",
      R"({"count":true,"name":"n"})",           R"({"count":null,"name":"n"})",
      R"({"count":[],"name":"n"})",             R"({"count":{},"name":"n"})",
      R"({"count":18446744073709551615,"name":"n"})",
  };
  for (const char* text : cases) {
    auto s = Read(text);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->count, 0) << text;
    // The name comes after the bad member in each text, so finding it shows that reading went on.
    EXPECT_EQ(s->name, "n") << text;
  }
  auto s = Read(R"({"ratio":1e300,"weight":"1","done":1,"name":5,"note":7,"maybe":"x","flag":0,
    "inner":[],"inners":{},"numbers":"1,2","words":null,"shade":"Dark"})");
  ASSERT_TRUE(s);
  // 1e300 is far above the largest float, about 3.4e38. The member keeps its 0 and does not become
  // infinity.
  EXPECT_EQ(s->ratio, 0.0f);
  EXPECT_EQ(s->weight, 0.0);
  EXPECT_FALSE(s->done);
  EXPECT_EQ(s->name, "");
  EXPECT_FALSE(s->note);
  EXPECT_FALSE(s->maybe);
  EXPECT_FALSE(s->flag);
  EXPECT_FALSE(s->inner);
  EXPECT_FALSE(s->inners);
  EXPECT_FALSE(s->numbers);
  EXPECT_TRUE(s->words.empty());
  // An enumeration is read from its number; the name of a value is a wrong type like any other.
  EXPECT_EQ(s->shade, Shade::Light);
}

// Whole numbers read as their value in any JSON notation; a real fraction where a whole number belongs
// (a member, a list element, an optional, an enumeration) makes the whole text undecodable.
TEST(JsonMapping, WholeNumbersInAnyNotationAndFractionsThatMakeTheTextUndecodable) {
  auto s = Read(R"({"count":12.0,"big":1e2,"maybe":-3.0e0,"shade":1.0,"numbers":[1.0,2E1,-0.0],
    "inner":{"id":4.00},"weight":2.5,"ratio":1e-1})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->count, 12);
  EXPECT_EQ(s->big, 100);
  EXPECT_EQ(s->maybe, -3);
  EXPECT_EQ(s->shade, Shade::Dark);
  // Notation does not matter inside a list either: 2E1 is 20 and -0.0 is plain 0.
  EXPECT_EQ(*s->numbers, (std::vector<int32_t>{1, 20, 0}));
  EXPECT_EQ(s->inner->id, 4);
  EXPECT_DOUBLE_EQ(s->weight, 2.5);
  EXPECT_EQ(Read(R"({"big":4.611686018427387904e18})")->big, 4611686018427387904LL);  // 2^62
  // The largest int64_t is about 9.22e18. Too large a whole number costs just this member, whereas
  // a fraction fails the text.
  EXPECT_EQ(Read(R"({"big":9.3e18})")->big, 0);  // beyond the range: missing, as for 2^63

  // The last cases bury the fraction in a list, in a nested record and in a record within a list:
  // the failure has to travel up from each depth.
  const char* undecodable[] = {
      R"({"count":1.5})",          R"({"big":1e-1})",           R"({"maybe":0.25})",
      R"({"shade":1.5})",          R"({"numbers":[1,2.5]})",    R"({"inner":{"id":4.01}})",
      R"({"inners":[{"id":-7.5}]})",
  };
  for (const char* text : undecodable) {
    // Calls Decode directly, as Read would report the intended failure as an error of the test.
    auto result = Decode<Sample>(text);
    EXPECT_FALSE(result) << text;
    EXPECT_NE(result.error, "") << text;
  }
}

TEST(JsonMapping, NullClearsWhatAnEarlierDuplicateSet) {
  // Duplicate keys are applied in the order of the text, and a null resets what the earlier one
  // stored. A reader that simply skipped nulls would keep "a", the inner record and 1.
  auto s = Read(R"({"note":"a","note":null,"inner":{"id":1},"inner":null,"maybe":1,"maybe":null})");
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->note);
  EXPECT_FALSE(s->inner);
  EXPECT_FALSE(s->maybe);
}

TEST(JsonMapping, ListElementsOfTheWrongTypeAreLeftOut) {
  // Rejected elements leave no gap or default behind, so positions shift: the record with id 2 is
  // sixth in the text and second in the list.
  auto s = Read(R"({"inners":[{"id":1},null,3,"x",[],{"id":2}],"numbers":[1,null,"2",4],"words":["a",1,null,"b"]})");
  ASSERT_TRUE(s);
  ASSERT_EQ(s->inners->size(), 2u);
  EXPECT_EQ((*s->inners)[0]->id, 1);
  EXPECT_EQ((*s->inners)[1]->id, 2);
  EXPECT_EQ(*s->numbers, (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(s->words, (std::vector<std::string>{"a", "b"}));
}

TEST(JsonMapping, EmptyAndMissingListsStayApart) {
  auto s = Read(R"({"inners":[]})");
  ASSERT_TRUE(s);
  // A null pointer means that the key was absent, and an empty list that the key was there with
  // nothing in it; code using such a member has to check the pointer first.
  ASSERT_TRUE(s->inners);
  EXPECT_TRUE(s->inners->empty());
  EXPECT_FALSE(s->numbers);
}

TEST(JsonMapping, KeysMatchExactlyUnlessCaseIsIgnored) {
  const std::string_view text = R"({"COUNT":3,"Name":"x","inner":{"ID":5}})";
  auto exact = Read(text);
  EXPECT_EQ(exact->count, 0);
  EXPECT_EQ(exact->name, "");
  EXPECT_EQ(exact->inner->id, 0);
  ReadOptions options;
  options.caseInsensitiveKeys = true;
  auto loose = Read(text, options);
  EXPECT_EQ(loose->count, 3);
  EXPECT_EQ(loose->name, "x");
  // The option reaches nested records too: "ID" inside inner matches only with it.
  EXPECT_EQ(loose->inner->id, 5);
}

TEST(JsonMapping, ComputedValuesAreWrittenButNeverRead) {
  auto s = Read(R"({"count":4,"twice":100})");
  EXPECT_EQ(s->count, 4);
  // 8 is twice the count of 4. The 100 in the text was skipped without an error, so a written
  // record can be read back although it contains the computed key.
  EXPECT_NE(Encode(*s).find(R"("twice":8)"), std::string::npos);
}

TEST(JsonMapping, TopLevelMustBeAnObject) {
  // Besides other kinds of JSON value, this rejects empty and blank text, trailing characters and
  // a leading byte order mark. Plain spaces around the object are accepted, as the last check
  // shows.
  for (const char* text : {"[]", "1", "\"x\"", "null", "", "  ", "{", "{}x", "{\"a\":}", "\xEF\xBB\xBF{}"}) {
    auto result = Decode<Sample>(text);
    EXPECT_FALSE(result) << text;
    EXPECT_FALSE(result.error.empty()) << text;
  }
  EXPECT_TRUE(Decode<Sample>(" {} "));
}

TEST(JsonMapping, WritesCompactlyInDeclaredOrderLeavingOutWhatIsAbsent) {
  Sample s;
  // The unset optionals and null pointers are gone, but words is a plain list and appears as [].
  // Zero keeps its ".0" for the two floating-point members, and the enumeration is written as its
  // number.
  EXPECT_EQ(Encode(s),
            R"({"count":0,"big":0,"ratio":0.0,"weight":0.0,"done":false,"name":"","shade":0,"words":[],"twice":0})");
  s.note = "";
  s.maybe = -1;
  s.flag = true;
  s.inner = std::make_shared<Inner>();
  s.inners = std::make_shared<std::vector<std::shared_ptr<Inner>>>();
  s.numbers = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{5});
  // Has to be written as 0.1. Printed with the digits of a double, the same float would read
  // 0.10000000149011612.
  s.ratio = 0.1f;
  s.weight = 1e21;
  EXPECT_EQ(Encode(s), R"({"count":0,"big":0,"ratio":0.1,"weight":1e+21,"done":false,"name":"","note":"",)"
                       R"("maybe":-1,"flag":true,"shade":0,"inner":{"id":0,"label":""},"inners":[],"numbers":[5],)"
                       R"("words":[],"twice":0})");
}

TEST(JsonMapping, NumbersThatJsonCannotHoldAreWrittenAsNull) {
  Sample s;
  s.weight = std::numeric_limits<double>::quiet_NaN();
  s.ratio = std::numeric_limits<float>::infinity();
  const std::string text = Encode(s);
  EXPECT_NE(text.find(R"("ratio":null,"weight":null)"), std::string::npos) << text;
  // The result stays readable: null counts as missing, so both members come back as 0 and not as
  // the values they had.
  EXPECT_TRUE(Decode<Sample>(text));
}

TEST(JsonMapping, TextsAreEscapedAndAlwaysValidUtf8) {
  // The expected texts include the surrounding quotes. Each byte that cannot be part of valid
  // UTF-8 becomes one U+FFFD, the bytes EF BF BD: the overlong pair gives two of them, the three
  // surrogate bytes three and the cut sequence two. Literals such as "a\xFF" "b" are split because
  // the hex escape would otherwise take the b as another digit.
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"a\"b\\c", R"("a\"b\\c")"},
      {"Bak 20 min. \"Klaar\"\tCr\xC3\xA8me", R"("Bak 20 min. \"Klaar\"\tCr)" "\xC3\xA8me\""},
      {std::string("\n\r\t\b\f\x01\x1f", 7), R"("\n\r\t\b\f\u0001\u001f")"},
      {"/ <tag> &", R"("/ <tag> &")"},
      {"\xE2\x80\xA8\xE2\x80\xA9", R"("\u2028\u2029")"},
      {"\xC3\xA9\xF0\x9F\x8D\xB0", "\"\xC3\xA9\xF0\x9F\x8D\xB0\""},
      {"a\xFF" "b", "\"a\xEF\xBF\xBD" "b\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},          // overlong
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // surrogate
      {"\xE2\x82", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},          // cut short
  };
  for (const auto& c : cases) {
    std::string out;
    detail::AppendString(out, c.in);
    EXPECT_EQ(out, c.out);
    Sample s;
    s.name = c.in;
    // Whatever bytes went in, the record as a whole must still be text that Decode accepts.
    EXPECT_TRUE(Decode<Sample>(Encode(s))) << out;
  }
}

TEST(JsonMapping, WriteThenReadGivesTheSameValues) {
  Sample s;
  // Both whole number members sit at an end of their range, where a mistake in sign or width would
  // show.
  s.count = std::numeric_limits<int32_t>::min();
  s.big = std::numeric_limits<int64_t>::max();
  s.ratio = 3.14159f;
  s.weight = -0.000123456789;
  s.done = true;
  s.name = "Oud \"en\" nieuw\n";
  s.note = "n";
  s.maybe = 0;
  s.flag = false;
  s.shade = Shade::Dark;
  s.inner = std::make_shared<Inner>(Inner{9, "l"});
  s.inners = std::make_shared<std::vector<std::shared_ptr<Inner>>>();
  s.inners->push_back(std::make_shared<Inner>(Inner{1, "a"}));
  s.numbers = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{-1, 0, 1});
  s.words = {"", "x"};
  auto back = Read(Encode(s));
  ASSERT_TRUE(back);
  // Comparing the two texts covers the whole record in one go, nested ones included.
  EXPECT_EQ(Encode(*back), Encode(s));
  // Compared as values too, because two different numbers could be written as the same text if
  // digits were lost.
  EXPECT_EQ(back->ratio, s.ratio);
  EXPECT_EQ(back->weight, s.weight);
  EXPECT_EQ(back->big, s.big);
}

// A small polymorphic family, shaped like the nodes of an interactive video.
struct Node {
  // The virtual destructor makes the family polymorphic, which the dynamic_cast and typeid checks
  // below depend on.
  virtual ~Node() = default;
  std::string Name;
  float StartTime = 0.0f;
  static constexpr auto Fields() { return std::make_tuple(Field("Name", &Node::Name), Field("StartTime", &Node::StartTime)); }
};
struct ButtonNode : Node {
  static constexpr std::string_view JSON_TYPE_NAME = "ButtonNode, Test";
  std::string Text;
  // The base's fields come first, so a button is written as Name, StartTime, Text. Leaving out the
  // tuple_cat would hide the inherited Fields and lose Name and StartTime.
  static constexpr auto Fields() { return std::tuple_cat(Node::Fields(), std::make_tuple(Field("Text", &ButtonNode::Text))); }
};
// Adds a type name and no members, so the Fields inherited from Node serves it unchanged.
struct SegmentNode : Node {
  static constexpr std::string_view JSON_TYPE_NAME = "SegmentNode, Test";
};
struct AbstractNode {
  virtual ~AbstractNode() = default;
  // Being pure virtual, this keeps the reader from falling back on the base: without a usable
  // "$type" there is nothing it could create.
  virtual void Enter() = 0;
  std::string Name;
  static constexpr auto Fields() { return std::make_tuple(Field("Name", &AbstractNode::Name)); }
};
struct ImageNode : AbstractNode {
  static constexpr std::string_view JSON_TYPE_NAME = "ImageNode, Test";
  void Enter() override {}
  std::string ImagePath;
  static constexpr auto Fields() {
    return std::tuple_cat(AbstractNode::Fields(), std::make_tuple(Field("ImagePath", &ImageNode::ImagePath)));
  }
};

}  // namespace

// A specialisation cannot stand in the unnamed namespace, since the template belongs to ovf::json;
// that is why the namespace is closed above and opened again below. It also has to come before the
// first Decode or Encode of a list of Node.
template <>
struct Polymorphic<Node> {
  using Types = std::tuple<ButtonNode, SegmentNode>;
};
template <>
struct Polymorphic<AbstractNode> {
  using Types = std::tuple<ImageNode>;
};

namespace {

// Its lists cover three situations: a base that can itself be created, a base that cannot, and a
// concrete type without a Polymorphic entry of its own.
struct Timeline {
  std::shared_ptr<std::vector<std::shared_ptr<Node>>> Nodes;
  std::shared_ptr<std::vector<std::shared_ptr<AbstractNode>>> Abstract;
  std::shared_ptr<std::vector<std::shared_ptr<SegmentNode>>> Segments;
  static constexpr auto Fields() {
    return std::make_tuple(Field("Nodes", &Timeline::Nodes), Field("Abstract", &Timeline::Abstract),
                           Field("Segments", &Timeline::Segments));
  }
};

ReadOptions VideoOptions() {
  ReadOptions options;
  options.caseInsensitiveKeys = true;
  options.typeMembers = true;
  return options;
}

TEST(JsonPolymorphic, TypeMemberChoosesTheConcreteType) {
  auto result = Decode<Timeline>(
      R"({"nodes":[{"$type":"ButtonNode, Test","name":"b","Text":"Go","StartTime":1.5},{"Name":"plain"},
                   {"$type":"SegmentNode, Test","Name":"s"}],
          "Abstract":[{"$type":"ImageNode, Test","ImagePath":"img/a.png"}],
          "Segments":[{"Name":"one"},{"$type":"SegmentNode, Test","Name":"two"}]})",
      VideoOptions());
  ASSERT_TRUE(result) << result.error;
  // Found although the text spells the key "nodes": matching in any letter case is part of these
  // options.
  const auto& nodes = *result->Nodes;
  ASSERT_EQ(nodes.size(), 3u);
  auto* button = dynamic_cast<ButtonNode*>(nodes[0].get());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Text, "Go");
  EXPECT_EQ(button->StartTime, 1.5f);
  EXPECT_EQ(typeid(*nodes[1]), typeid(Node));  // the base is concrete, so "$type" may be left out
  EXPECT_NE(dynamic_cast<SegmentNode*>(nodes[2].get()), nullptr);
  ASSERT_EQ(result->Abstract->size(), 1u);
  // A static_cast will do here, because ImageNode is the one type registered for this base.
  EXPECT_EQ(static_cast<ImageNode&>(*(*result->Abstract)[0]).ImagePath, "img/a.png");
  ASSERT_EQ(result->Segments->size(), 2u);
  EXPECT_EQ((*result->Segments)[1]->Name, "two");
}

TEST(JsonPolymorphic, UnknownMissingOrMisplacedTypesMakeTheTextUndecodable) {
  // Type names are compared exactly, even though the options ignore the case of keys. "$type" also
  // has to be the first member, since the object must exist before its other members can be
  // stored, and the named type must belong to the family of the list it stands in.
  const char* cases[] = {
      R"({"Nodes":[{"$type":"Unknown, Test"}]})",
      R"({"Nodes":[{"$type":"buttonnode, test"}]})",
      R"({"Nodes":[{"$type":7}]})",
      R"({"Abstract":[{"Name":"no type"}]})",
      R"({"Abstract":[{"Name":"late","$type":"ImageNode, Test"}]})",
      R"({"Abstract":[{"$type":"ButtonNode, Test"}]})",
      R"({"Segments":[{"$type":"ButtonNode, Test"}]})",
  };
  for (const char* text : cases) {
    auto result = Decode<Timeline>(text, VideoOptions());
    EXPECT_FALSE(result) << text;
    EXPECT_FALSE(result.error.empty()) << text;
  }
}

TEST(JsonPolymorphic, WithoutTypeMembersTheTypeKeyIsAnOrdinaryUnknownKey) {
  auto result = Decode<Timeline>(R"({"Nodes":[{"$type":"ButtonNode, Test","Name":"b","Text":"t"}]})");
  ASSERT_TRUE(result) << result.error;
  // The button becomes a plain Node and its Text is skipped as an unknown key.
  EXPECT_EQ(typeid(*(*result->Nodes)[0]), typeid(Node));
  // Here the ignored "$type" leaves only the abstract base, which cannot be created, so the whole
  // text fails.
  EXPECT_FALSE(Decode<Timeline>(R"({"Abstract":[{"$type":"ImageNode, Test"}]})"));
}

TEST(JsonPolymorphic, WritesTheConcreteTypeWithItsNameFirstWhenAsked) {
  Timeline timeline;
  timeline.Nodes = std::make_shared<std::vector<std::shared_ptr<Node>>>();
  auto button = std::make_shared<ButtonNode>();
  button->Name = "b";
  button->Text = "t";
  timeline.Nodes->push_back(button);
  // Even without type names the members of the concrete type are written, but nothing in this text
  // says that it was a button.
  EXPECT_EQ(Encode(timeline), R"({"Nodes":[{"Name":"b","StartTime":0.0,"Text":"t"}]})");
  WriteOptions options;
  options.typeMembers = true;
  const std::string text = Encode(timeline, options);
  EXPECT_EQ(text, R"({"Nodes":[{"$type":"ButtonNode, Test","Name":"b","StartTime":0.0,"Text":"t"}]})");
  auto back = Decode<Timeline>(text, VideoOptions());
  ASSERT_TRUE(back) << back.error;
  // Text that comes out the same after a round trip shows that the button was restored as one;
  // read as a plain Node it would have lost "Text".
  EXPECT_EQ(Encode(*back, options), text);
}

}  // namespace
}  // namespace ovf::json
