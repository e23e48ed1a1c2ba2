#include "engine/scene/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {
namespace {

// Drops every "namespace::" qualifier, also inside template arguments, keeping the rest as written.
std::string StripQualifiers(std::string_view input) {
    // Types in an unnamed namespace demangle with "(anonymous namespace)::", which is no name of theirs.
    std::string name(input);
    static constexpr std::string_view anonymous = "(anonymous namespace)::";
    for (auto at = name.find(anonymous); at != std::string::npos; at = name.find(anonymous))
        name.erase(at, anonymous.size());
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
