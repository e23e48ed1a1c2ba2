#include "engine/scene/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {
namespace {

// Drops every "namespace::" qualifier, also inside template arguments, keeping the rest as written.
std::string StripQualifiers(std::string_view name) {
    std::string out;
    std::size_t segmentStart = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out.resize(segmentStart);
            ++i;
            continue;
        }
        out.push_back(c);
        if (c == '<' || c == ',' || c == ' ' || c == '(' || c == '*' || c == '&') segmentStart = out.size();
    }
    return out;
}

}  // namespace

std::string UnqualifiedTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      std::free);
    return StripQualifiers(status == 0 && demangled ? std::string_view(demangled.get()) : std::string_view(type.name()));
}

}  // namespace engine
