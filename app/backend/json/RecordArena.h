#pragma once

// Memory for the records, list holders and texts (RecordText.h) that one decode creates. A home feed
// holds thousands of small records and texts; carving them one after another from blocks of a few
// kilobytes, instead of asking the heap for each, saves three quarters of the heap calls of a decode
// and of its release. The records stay ordinary std::shared_ptr: the block allocator only decides where
// a record and its reference counts live (std::allocate_shared), so holders see no difference.
//
// A block is given back when everything carved from it has been released, on whichever thread that
// happens. A record or text kept after the rest of its answer is gone keeps its block (a few
// kilobytes) alive.

#include <cstddef>
#include <new>

namespace ovf::json::detail {

// Memory for one object of the given size, 16-byte aligned: from this thread's current block while an
// ArenaScope is open on the thread, from the heap otherwise or when the object is large.
void* ArenaAllocate(std::size_t size);
// Gives back memory from ArenaAllocate with the size it was asked for; any thread may call it.
void ArenaDeallocate(void* pointer, std::size_t size) noexcept;

// Opens carving on this thread for the duration of one decode. The block in use is retired when the
// outermost scope closes, so no thread holds on to a block between decodes.
class ArenaScope {
 public:
  ArenaScope();
  ~ArenaScope();
  ArenaScope(const ArenaScope&) = delete;
  ArenaScope& operator=(const ArenaScope&) = delete;
};

// The allocator std::allocate_shared uses for records read from JSON. It holds no state: the object
// header written by ArenaAllocate says where the memory came from.
template <class T>
struct ArenaAllocator {
  using value_type = T;

  ArenaAllocator() = default;
  template <class U>
  ArenaAllocator(const ArenaAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    static_assert(alignof(T) <= 16, "records are carved at 16-byte alignment");
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(ArenaAllocate(n * sizeof(T)));
  }
  void deallocate(T* pointer, std::size_t n) noexcept { ArenaDeallocate(pointer, n * sizeof(T)); }

  template <class U>
  friend bool operator==(const ArenaAllocator&, const ArenaAllocator<U>&) noexcept {
    return true;
  }
};

}  // namespace ovf::json::detail
