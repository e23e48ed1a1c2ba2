/*
 * Keeps the element tree: each element sits in one owning list, its parent's children or the
 * scene's roots, and moves between lists without being copied. Moves and activity changes raise
 * the scene's structureRevision_, then PropagateActive brings activeInHierarchy_ of the subtree in
 * line and has the scene activate or deactivate the components. That can run call-backs which
 * change the tree again, so those loops go by index and re-read their state.
 */
#include "engine/scene/Element.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/scene/Failure.h"
#include "engine/scene/Scene.h"

namespace engine {

Element::Element(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Element::~Element() = default;

std::string Element::path() const {
    std::vector<const Element*> chain;
    // Collected from this element up to the root, then joined in reverse, giving for example
    // "Canvas/Panel/Button".
    for (const Element* e = this; e; e = e->parent_) chain.push_back(e);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->name_;
    }
    return out;
}

Element* Element::CreateChild(std::string name) { return scene_->CreateElement(std::move(name), this); }

std::vector<std::unique_ptr<Element>>& Element::siblings() const {
    return parent_ ? parent_->children_ : scene_->roots_;
}

bool Element::IsChildOf(const Element* ancestor) const {
    for (const Element* e = this; e; e = e->parent_)
        if (e == ancestor) return true;
    return false;
}

bool Element::SetParent(Element* newParent, int siblingIndex) {
    // IsChildOf is also true for the element itself, so this one test refuses both self-parenting
    // and a cycle, in which elements would own each other.
    if (newParent && (newParent->IsChildOf(this) || newParent->scene_ != scene_)) {
        spdlog::error("cannot move {} under {}", path(), newParent->path());
        return false;
    }
    auto& from = siblings();
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& e) { return e.get() == this; });
    if (it == from.end()) return false;
    std::unique_ptr<Element> self = std::move(*it);
    from.erase(it);
    parent_ = newParent;
    // siblings() follows parent_, so this is the new list only because parent_ was changed above.
    auto& to = siblings();
    // The index counts positions after the removal, even within the same parent: moving A to 1 in
    // A, B, C leaves B, C and then gives B, A, C. Larger values are cut to the end.
    const auto index = siblingIndex < 0 ? to.size() : std::min<std::size_t>(std::size_t(siblingIndex), to.size());
    to.insert(to.begin() + std::ptrdiff_t(index), std::move(self));
    ++scene_->structureRevision_;

    const bool shouldBeActive = activeSelf_ && (!parent_ || parent_->activeInHierarchy_) && !destroying_;
    if (shouldBeActive != activeInHierarchy_) PropagateActive(shouldBeActive);
    // Sent after activity has settled, so components just activated by the move hear it too, and a
    // subtree that ended up inactive does not.
    if (activeInHierarchy_) SendToEnabledComponents(&Component::OnTransformParentChanged);
    return true;
}

int Element::GetSiblingIndex() const {
    const auto& list = siblings();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return int(i);
    return -1;
}

void Element::SetSiblingIndex(int index) {
    auto& list = siblings();
    const int from = GetSiblingIndex();
    if (from < 0 || list.empty()) return;
    const int to = std::clamp(index, 0, int(list.size()) - 1);
    if (from == to) return;
    // Rotating shifts only the elements between the two places. In A, B, C, D, moving 0 to 2 gives
    // B, C, A, D, and moving 3 to 1 gives A, D, B, C.
    if (from < to)
        std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
    else
        std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
    ++scene_->structureRevision_;
}

void Element::SetAsLastSibling() { SetSiblingIndex(int(siblings().size()) - 1); }

namespace {

// Cuts the next name off the front of rest. Leading slashes are skipped, so "a//b" yields "a" and
// then "b"; without a slash the whole remainder is the name.
std::string_view NextSegment(std::string_view& rest) {
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    const auto slash = rest.find('/');
    std::string_view segment = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    return segment;
}

}  // namespace

// Several children may share a name; the first one on which the whole path resolves wins.
Element* Element::Find(std::string_view path) const {
    std::string_view rest = path;
    const std::string_view segment = NextSegment(rest);
    // Ends the recursion: once the path is used up, this element is the match. An empty path
    // therefore finds the element itself.
    if (segment.empty()) return const_cast<Element*>(this);
    for (const auto& child : children_) {
        if (child->name_ != segment) continue;
        if (Element* found = child->Find(rest)) return found;
    }
    return nullptr;
}

void Element::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    ++scene_->structureRevision_;
    // During destruction the flag is still recorded, but no component is activated or deactivated
    // from here.
    if (destroying_) return;
    const bool shouldBeActive = active && (!parent_ || parent_->activeInHierarchy_);
    if (shouldBeActive != activeInHierarchy_) PropagateActive(shouldBeActive);
}

// Each step re-reads the current state, so that a call-back that changes activity again leaves the tree
// consistent rather than following a stale plan.
void Element::PropagateActive(bool active) {
    // Set before any component is called, so call-backs see the new state and the loops below can
    // notice when one of them reverses it.
    activeInHierarchy_ = active;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // A nested call has already carried the opposite state through the subtree; going on would
        // undo it.
        if (activeInHierarchy_ != active) return;
        Component& c = *components_[i];
        if (active)
            scene_->ActivateComponent(c);
        else
            scene_->DeactivateComponent(c);
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (activeInHierarchy_ != active) return;
        Element& child = *children_[i];
        // A child switched off by its own flag stays inactive under an active parent, and its
        // subtree is not visited.
        const bool childShould = child.activeSelf_ && active && !child.destroying_;
        if (child.activeInHierarchy_ != childShould) child.PropagateActive(childShould);
    }
}

void Element::SendToEnabledComponents(void (Component::*message)()) {
    if (!activeInHierarchy_ || destroying_) return;
    // By index, re-reading the sizes: a call may add components or children on its way.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // The reference outlives growth of the vector, which moves only the owning pointers.
        Component& c = *components_[i];
        if (!c.isActiveAndEnabled()) continue;
        try {
            (c.*message)();
        } catch (...) {
            ReportFailure(&c, "a message", std::current_exception());
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->SendToEnabledComponents(message);
}

void Element::survivesSceneChanges(bool survive) {
    survives_ = survive;
    // Moves to the end of the roots; clearing the mark later does not move it back.
    if (survive && parent_) SetParent(nullptr);
}

void Element::Attach(std::unique_ptr<Component> component, bool wantsUpdate, bool wantsLateUpdate) {
    // Taken before the move below, which leaves component null.
    Component& c = *component;
    c.element_ = this;
    c.wantsUpdate_ = wantsUpdate;
    c.wantsLateUpdate_ = wantsLateUpdate;
    components_.push_back(std::move(component));
    // Comes last because Awake and OnEnable may run inside it and need element_ and the
    // component's place in the list.
    scene_->ComponentAttached(c);
}

}  // namespace engine
