// Records carved from shared blocks: a record outlives the answer it came in, records given back on
// other threads, and memory asked for outside a decode.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/backend/json/JsonRead.h"
#include "app/backend/json/RecordArena.h"

namespace ovf::json {
namespace {

struct Leaf {
  int32_t id = 0;
  std::string label;
  static constexpr auto Fields() { return std::make_tuple(Field("id", &Leaf::id), Field("label", &Leaf::label)); }
};

struct Tree {
  std::shared_ptr<std::vector<std::shared_ptr<Leaf>>> leaves;
  static constexpr auto Fields() { return std::make_tuple(Field("leaves", &Tree::leaves)); }
};

// Enough leaves to fill several blocks.
std::string TreeText(int leaves) {
  std::string text = R"({"leaves":[)";
  for (int i = 0; i < leaves; ++i) {
    if (i > 0) text += ',';
    text += R"({"id":)" + std::to_string(i) + R"(,"label":"blad nummer )" + std::to_string(i) + R"( van de boom"})";
  }
  return text + "]}";
}

TEST(RecordArena, RecordsOutliveTheirAnswerAndTheirNeighbours) {
  std::vector<std::shared_ptr<Leaf>> kept;
  for (int round = 0; round < 3; ++round) {
    auto tree = Decode<Tree>(TreeText(2000));
    ASSERT_TRUE(tree) << tree.error;
    ASSERT_EQ(tree->leaves->size(), 2000u);
    // Every hundredth leaf is kept; the rest go with their answer.
    for (int i = round; i < 2000; i += 100) kept.push_back((*tree->leaves)[static_cast<std::size_t>(i)]);
  }
  for (std::size_t k = 0; k < kept.size(); ++k) {
    const int expected = static_cast<int>(k % 20) * 100 + static_cast<int>(k / 20);
    EXPECT_EQ(kept[k]->id, expected);
    EXPECT_EQ(kept[k]->label, "blad nummer " + std::to_string(expected) + " van de boom");
  }
}

TEST(RecordArena, RecordsAreReleasedOnAnyThread) {
  // One thread decodes while another gives back the answers it was handed, so blocks are retired on
  // one thread and freed on the other in either order.
  std::vector<std::shared_ptr<Tree>> handed;
  for (int i = 0; i < 8; ++i) handed.push_back(Decode<Tree>(TreeText(300)).value);
  std::thread releaser([trees = std::move(handed)]() mutable {
    for (auto& tree : trees) tree.reset();
  });
  for (int i = 0; i < 8; ++i) {
    auto tree = Decode<Tree>(TreeText(300));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->leaves->back()->id, 299);
  }
  releaser.join();
}

TEST(RecordArena, MemoryOutsideADecodeAndLargeObjectsComeFromTheHeap) {
  for (const std::size_t size : {std::size_t{1}, std::size_t{48}, std::size_t{100000}}) {
    void* outside = detail::ArenaAllocate(size);
    std::memset(outside, 0xAB, size);
    detail::ArenaDeallocate(outside, size);

    const detail::ArenaScope scope;
    void* inside = detail::ArenaAllocate(size);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(inside) % 16, 0u);
    std::memset(inside, 0xCD, size);
    detail::ArenaDeallocate(inside, size);
  }
}

}  // namespace
}  // namespace ovf::json
