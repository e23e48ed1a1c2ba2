#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

// The unqualified class name of a type as written in code: "WWWManager" for ovf::WWWManager,
// "Singleton<GeneralManager>" for a template (namespaces dropped inside the arguments too).
std::string UnqualifiedTypeName(const std::type_info& type);

template <class T>
const std::string& TypeName() {
    static const std::string name = UnqualifiedTypeName(typeid(T));
    return name;
}

}  // namespace engine
