/*
 * Checks how the scene tree is searched, reordered and emptied. Each test that needs a scene
 * builds a small one on a manual loop and looks at it through handles, name paths, sibling indices
 * or component types. Timing matters in two of them: Destroy takes effect at the end of a frame,
 * while unloading the scene acts at once between frames and is deferred inside one. Raw element
 * pointers are therefore good only until that point, and handles are used to see what is gone.
 */
#include <gtest/gtest.h>

#include "engine/scene/Handle.h"
#include "engine/scene/TypeName.h"
#include "tests/engine/scene/Recorder.h"

namespace probe {
// Lives outside the engine namespace so that TypeName has a foreign qualifier to remove, both on
// its own and as a template argument.
class WWWManager : public engine::Component {};
template <class T>
class Singleton : public engine::Component {};
}  // namespace probe

namespace engine::testing {
namespace {

// The id tells instances apart when a lookup could return more than one.
class Marker : public Component {
public:
    explicit Marker(int id = 0) : id(id) {}
    int id;
};
// A search for Marker must also find this derived type.
class SpecialMarker : public Marker {
public:
    SpecialMarker() : Marker(99) {}
};

// Names in sibling order, so a test can compare the whole order at once.
std::vector<std::string> ChildNames(const Element& e) {
    std::vector<std::string> names;
    for (const auto& c : e.children()) names.push_back(c->name());
    return names;
}

TEST(Handles, ReadEmptyOnlyOnceTheObjectIsReallyDestroyed) {
    ManualLoop m;
    Element* root = m.scene.CreateElement("Root");
    Element* child = root->CreateChild("Child");
    Handle<Element> rootHandle(root), childHandle(child);
    // Only the root is destroyed below, but the handles to its child and to the child's component
    // must empty as well.
    Handle<Marker> marker(child->AddComponent<Marker>(7));
    // A handle converted to the base type follows the same object and empties with it.
    Handle<Component> asBase = marker;

    Destroy(root);
    EXPECT_EQ(rootHandle.get(), root) << "destruction waits for the end of the frame";
    EXPECT_TRUE(root->pendingDestroy());
    // The end of this step carries out the destruction; from here root and child may no longer be
    // dereferenced.
    m.loop.Step(0.1);

    EXPECT_FALSE(rootHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(marker);
    EXPECT_EQ(asBase.get(), nullptr);
    EXPECT_EQ(m.scene.rootCount(), 0u);

    // New objects reuse the slots; the old handles must not see them.
    for (int i = 0; i < 4; ++i) m.scene.CreateElement("New")->AddComponent<Marker>();
    EXPECT_FALSE(rootHandle);
    EXPECT_FALSE(marker);
    EXPECT_FALSE(Handle<Element>());
    EXPECT_TRUE(Handle<Element>(m.scene.GetRoot(0)) == Handle<Element>(m.scene.GetRoot(0)));
}

TEST(Find, WalksNamesThroughInactiveChildrenAndSkipsDeadEnds) {
    ManualLoop m;
    Element* canvas = m.scene.CreateElement("Canvas");
    Element* scroll = canvas->CreateChild("ScrollRect");
    // Find passes through inactive elements, so the content below stays reachable.
    scroll->SetActive(false);
    Element* content = scroll->CreateChild("ScrollContent");
    // A first child of the same name without the rest of the path must not hide the second.
    canvas->CreateChild("Popup");
    Element* popup = canvas->CreateChild("Popup");
    Element* title = popup->CreateChild("Title");

    // A search from an element starts at its children, so its own name is left out; a search from
    // the scene starts at the roots and includes it. A leading slash is accepted there too.
    EXPECT_EQ(canvas->Find("ScrollRect/ScrollContent"), content);
    EXPECT_EQ(m.scene.Find("Canvas/ScrollRect/ScrollContent"), content);
    EXPECT_EQ(m.scene.Find("/Canvas/Popup/Title"), title);
    EXPECT_EQ(canvas->Find("Popup/Title"), title);
    EXPECT_EQ(canvas->Find("Missing"), nullptr);
    EXPECT_EQ(canvas->Find("ScrollRect/Missing"), nullptr);
    EXPECT_EQ(m.scene.Find("Nope"), nullptr);
    EXPECT_EQ(content->path(), "Canvas/ScrollRect/ScrollContent");
}

TEST(Tree, SiblingOrderCanBeReadAndSet) {
    ManualLoop m;
    Element* p = m.scene.CreateElement("P");
    for (const char* n : {"a", "b", "c", "d"}) p->CreateChild(n);
    Element* c = p->Find("c");
    EXPECT_EQ(c->GetSiblingIndex(), 2);
    c->SetAsFirstSibling();
    EXPECT_EQ(ChildNames(*p), (std::vector<std::string>{"c", "a", "b", "d"}));
    c->SetAsLastSibling();
    EXPECT_EQ(ChildNames(*p), (std::vector<std::string>{"a", "b", "d", "c"}));
    c->SetSiblingIndex(1);
    EXPECT_EQ(ChildNames(*p), (std::vector<std::string>{"a", "c", "b", "d"}));
    // An index past the end is clamped: with four children, 99 becomes 3.
    c->SetSiblingIndex(99);
    EXPECT_EQ(c->GetSiblingIndex(), 3);

    Element* other = m.scene.CreateElement("Q");
    EXPECT_TRUE(c->SetParent(other));
    EXPECT_EQ(c->parent(), other);
    // With no index the moved element goes to the end; index 0 puts a in front of c, which moved
    // first.
    EXPECT_TRUE(p->Find("a")->SetParent(other, 0));
    EXPECT_EQ(ChildNames(*other), (std::vector<std::string>{"a", "c"}));
    // A refused move returns false. Accepting it would make a cycle, since c is already a child of
    // Q.
    EXPECT_FALSE(other->SetParent(c)) << "an element cannot move under its own descendant";
    EXPECT_FALSE(other->SetParent(other));
    EXPECT_TRUE(c->IsChildOf(other));
    EXPECT_TRUE(c->SetParent(nullptr));
    // Roots have sibling indices as well: after P and Q, c becomes the third, index 2.
    EXPECT_EQ(m.scene.GetRoot(2), c);
    EXPECT_EQ(c->GetSiblingIndex(), 2);
}

TEST(Components, FoundByTypeAcrossTheTree) {
    ManualLoop m;
    Element* root = m.scene.CreateElement("Root");
    Element* hidden = root->CreateChild("Hidden");
    hidden->SetActive(false);
    auto* hiddenMarker = hidden->AddComponent<Marker>(1);
    Element* shown = root->CreateChild("Shown");
    auto* shownMarker = shown->AddComponent<Marker>(2);
    auto* special = shown->CreateChild("Deep")->AddComponent<SpecialMarker>();

    // Looks at the element itself, not at its children.
    EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(shown->GetComponent<Marker>(), shownMarker);
    // The search upwards begins with the component's own element, so it finds itself; the next
    // line starts one level higher.
    EXPECT_EQ(special->GetComponentInParent<Marker>(), special);
    EXPECT_EQ(special->element().parent()->GetComponentInParent<Marker>(), shownMarker);
    // Hidden comes first in the tree but is inactive, so it is skipped unless true is passed.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), shownMarker);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), hiddenMarker);
    EXPECT_EQ(root->GetComponentInChildren<SpecialMarker>(), special);
    // The starting element gets no exception: being inactive, its own marker is skipped.
    EXPECT_EQ(hidden->GetComponentInChildren<Marker>(), nullptr);

    const auto active = root->GetComponentsInChildren<Marker>();
    EXPECT_EQ(active, (std::vector<Marker*>{shownMarker, special}));
    const auto all = root->GetComponentsInChildren<Marker>(true);
    EXPECT_EQ(all, (std::vector<Marker*>{hiddenMarker, shownMarker, special}));

    EXPECT_EQ(m.scene.FindFirstActive<Marker>(), shownMarker);
    // Deep's own flag is untouched, but it is inactive through its parent, so no marker is left to
    // find.
    shown->SetActive(false);
    EXPECT_EQ(m.scene.FindFirstActive<Marker>(), nullptr);
}

TEST(Components, TypeNameIsTheUnqualifiedClassName) {
    EXPECT_EQ(TypeName<probe::WWWManager>(), "WWWManager");
    // The namespace is removed inside the template argument too.
    EXPECT_EQ(TypeName<probe::Singleton<probe::WWWManager>>(), "Singleton<WWWManager>");
    EXPECT_EQ(TypeName<int>(), "int");
    ManualLoop m;
    auto* c = m.scene.CreateElement("Managers")->AddComponent<probe::WWWManager>();
    EXPECT_EQ(c->DebugPath(), "Managers (WWWManager)");
}

TEST(SceneChanges, UnloadKeepsOnlyTheSurvivors) {
    Log log;  // before the loop, which still writes to it while tearing down
    ManualLoop m;
    Element* manager = m.scene.CreateElement("Manager");
    manager->survivesSceneChanges(true);
    Element* view = m.scene.CreateElement("View");
    view->AddComponent<Recorder>(log, "view");
    Element* nested = view->CreateChild("Nested");
    Handle<Element> viewHandle(view);

    // Marking the child detaches it from View, which is not marked and would otherwise take it
    // along.
    nested->survivesSceneChanges(true);
    EXPECT_EQ(nested->parent(), nullptr) << "only whole trees survive, so a marked child becomes a root";

    m.scene.Unload();
    EXPECT_FALSE(viewHandle) << "between frames the old scene goes at once";
    EXPECT_EQ(log.back(), "view.OnDestroy");

    // Inside a frame it goes at the frame's end, but a scene loaded meanwhile is what lookups find.
    Element* oldCanvas = m.scene.CreateElement("Canvas");
    oldCanvas->AddComponent<Marker>(1);
    Handle<Element> oldHandle(oldCanvas);
    // A phase hook makes the unload run inside a frame, where the old scene must outlast the call.
    m.loop.AddPhaseHook(FramePhase::Input, [&] {
        // Limits the body to frame 1, while the old canvas still exists.
        if (!oldHandle || Time::frameCount() != 1) return;
        m.scene.Unload();
        Element* fresh = m.scene.CreateElement("Canvas");
        fresh->AddComponent<Marker>(2);
        // Both canvases exist at this moment under the same name; the lookups must pass over the
        // old one, and id 2 identifies the new marker.
        EXPECT_TRUE(oldHandle);
        EXPECT_EQ(m.scene.Find("Canvas"), fresh);
        EXPECT_EQ(m.scene.FindFirstActive<Marker>()->id, 2);
    });
    m.loop.Step(0.1);
    EXPECT_FALSE(oldHandle);
    // The manager, the nested element and the new canvas, which was created after the unload and
    // so is not part of it.
    ASSERT_EQ(m.scene.rootCount(), 3u);
    EXPECT_EQ(m.scene.GetRoot(0), manager);
    EXPECT_EQ(m.scene.GetRoot(1), nested);
}

}  // namespace
}  // namespace engine::testing
