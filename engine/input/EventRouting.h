#pragma once

#include <exception>
#include <vector>

#include "engine/scene/Element.h"
#include "engine/scene/Failure.h"
#include "engine/scene/Handle.h"

namespace engine::events {

// The nearest element at or above `from` with an enabled component implementing H.
template <class H>
Element* HandlerUp(Element* from) {
    for (Element* e = from; e; e = e->parent())
        for (const auto& c : e->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return e;
    return nullptr;
}

// Calls every enabled component of the element implementing H; returns whether there was one. A
// handler may destroy or deactivate things, so the components are held by handle while it runs. An
// exception ends that handler only.
template <class H, class F>
bool Execute(Element* element, F&& call) {
    if (!element) return false;
    std::vector<Handle<Component>> targets;
    for (const auto& c : element->components())
        if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    bool any = false;
    for (auto& handle : targets) {
        Component* c = handle.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        any = true;
        try {
            call(*dynamic_cast<H*>(c));
        } catch (...) {
            ReportFailure(c, "input handler", std::current_exception());
        }
    }
    return any;
}

}  // namespace engine::events
