#include "app/backend/json/RecordArena.h"

#include <atomic>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define OVF_ARENA_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define OVF_ARENA_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define OVF_ARENA_POISON(address, size) ((void)(address), (void)(size))
#define OVF_ARENA_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace ovf::json::detail {

namespace {

// Every object is preceded by a header naming its block (none for an object from the heap), so that
// giving it back needs no search and no state in the allocator.
constexpr std::size_t OBJECT_HEADER_ = 16;
constexpr std::size_t BLOCK_SIZE_ = 16 * 1024;
// Larger objects come from the heap, so that one of them never wastes most of a block.
constexpr std::size_t LARGEST_CARVED_ = 2 * 1024;

struct Block {
  // Objects not yet given back, plus LIVE_BIAS_ while the block is still being carved. The bias keeps
  // the count above zero while releases on other threads run ahead of the carving thread's own count.
  std::atomic<std::int64_t> live;
};

constexpr std::int64_t LIVE_BIAS_ = std::int64_t{1} << 40;
constexpr std::size_t FIRST_OFFSET_ = (sizeof(Block) + 15) / 16 * 16;

struct Carving {
  int depth = 0;
  Block* block = nullptr;
  char* next = nullptr;
  char* end = nullptr;
  std::int64_t carved = 0;
};

thread_local Carving carving;

void FreeBlock(Block* block) {
  block->~Block();
  ::operator delete(static_cast<void*>(block));
}

// Stops carving from the current block; it is freed now if all its objects are already gone, or by
// the release of its last object.
void Retire(Carving& c) {
  if (c.block == nullptr) return;
  const std::int64_t unused = LIVE_BIAS_ - c.carved;
  if (c.block->live.fetch_sub(unused, std::memory_order_acq_rel) == unused) FreeBlock(c.block);
  c = Carving{c.depth};
}

void StartBlock(Carving& c) {
  char* memory = static_cast<char*>(::operator new(BLOCK_SIZE_));
  c.block = new (memory) Block{LIVE_BIAS_};
  c.next = memory + FIRST_OFFSET_;
  c.end = memory + BLOCK_SIZE_;
  c.carved = 0;
  OVF_ARENA_POISON(c.next, static_cast<std::size_t>(c.end - c.next));
}

}  // namespace

ArenaScope::ArenaScope() { ++carving.depth; }

ArenaScope::~ArenaScope() {
  if (--carving.depth == 0) Retire(carving);
}

void* ArenaAllocate(std::size_t size) {
  const std::size_t rounded = (size + 15) / 16 * 16;
  Carving& c = carving;
  if (c.depth == 0 || size > LARGEST_CARVED_) {
    char* memory = static_cast<char*>(::operator new(OBJECT_HEADER_ + rounded));
    *reinterpret_cast<Block**>(memory) = nullptr;
    return memory + OBJECT_HEADER_;
  }
  const std::size_t needed = OBJECT_HEADER_ + rounded;
  if (c.block == nullptr || static_cast<std::size_t>(c.end - c.next) < needed) {
    Retire(c);
    StartBlock(c);
  }
  char* memory = c.next;
  c.next += needed;
  ++c.carved;
  OVF_ARENA_UNPOISON(memory, needed);
  *reinterpret_cast<Block**>(memory) = c.block;
  return memory + OBJECT_HEADER_;
}

void ArenaDeallocate(void* pointer, std::size_t size) noexcept {
  if (pointer == nullptr) return;
  char* memory = static_cast<char*>(pointer) - OBJECT_HEADER_;
  Block* block = *reinterpret_cast<Block**>(memory);
  if (block == nullptr) {
    ::operator delete(static_cast<void*>(memory));
    return;
  }
  // A record read after its release is caught by the address sanitizer as on the heap.
  OVF_ARENA_POISON(memory, OBJECT_HEADER_ + (size + 15) / 16 * 16);
  if (block->live.fetch_sub(1, std::memory_order_acq_rel) == 1) FreeBlock(block);
}

}  // namespace ovf::json::detail
