#pragma once

#include <initializer_list>
#include <utility>

#include "engine/layout/ComponentRegistry.h"

namespace ovf {

// Names a component's button handlers ("Type.Method") for layout files.
template <class T>
void RegisterHandlers(const char* type, std::initializer_list<std::pair<const char*, void (T::*)()>> handlers) {
    for (auto [method, call] : handlers) engine::Handlers::Register<T>(type, method, call);
}

}  // namespace ovf
