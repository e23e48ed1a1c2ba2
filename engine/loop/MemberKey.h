#pragma once

#include <array>
#include <cstring>
#include <type_traits>
#include <typeinfo>

namespace engine {

// Identifies a member function so that it can be found again for removal (Event::Remove, CancelInvoke).
// Member function pointers cannot be ordered or hashed, but two copies of the same pointer have the same
// bytes, and the pointer's type tells apart equal bytes from different classes.
class MemberKey {
public:
    MemberKey() = default;

    template <class M>
        requires std::is_member_function_pointer_v<M>
    static MemberKey Of(M method) {
        static_assert(sizeof(M) <= kSize, "member function pointer larger than expected");
        MemberKey key;
        std::memcpy(key.bytes_.data(), &method, sizeof(M));
        key.type_ = &typeid(M);
        return key;
    }

    bool empty() const { return type_ == nullptr; }

    bool operator==(const MemberKey& other) const {
        if (type_ == nullptr || other.type_ == nullptr) return type_ == other.type_;
        return *type_ == *other.type_ && bytes_ == other.bytes_;
    }

private:
    static constexpr std::size_t kSize = 2 * sizeof(void*);
    std::array<unsigned char, kSize> bytes_{};
    const std::type_info* type_ = nullptr;
};

}  // namespace engine
