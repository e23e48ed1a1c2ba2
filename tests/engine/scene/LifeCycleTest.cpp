/*
 * Drives small scenes by hand and checks the exact order of the life-cycle calls their components
 * receive. Most cases are rows of a table: each pairs a closure that builds and steps a scene with
 * the log it must leave, and one test runs the rows, giving each a fresh loop and log. Recorder
 * components and a frame marker write to the same log, so it shows whether a call came at once or
 * inside a step. The remaining tests cover teardown, a throwing Update and which types are updated
 * at all.
 */
#include <gtest/gtest.h>

#include "engine/loop/Event.h"
#include "tests/engine/scene/Recorder.h"

namespace engine::testing {
namespace {

// One row of the table. The whole log is compared for equality, so an extra, missing or swapped
// call fails the row.
struct Scenario {
    const char* name;
    // Builds and drives the scene; returns nothing, everything observable goes to the log.
    std::function<void(ManualLoop&, Log&)> run;
    Log expected;
};

// The marker goes in before the step, so entries after it come from that frame or from calls made
// between it and the next marker; entries before the first marker were made during setup.
void Frame(ManualLoop& m, Log& log) {
    log.push_back("--frame");
    m.loop.Step(0.1);
}

// Logs only what follows its event and its destruction, so Awake, OnEnable and the other calls do
// not appear in the expected list. The log pointer starts null and must be set before the first
// Update.
class Raiser : public Component {
public:
    Event<> raised;
    Log* log = nullptr;
    void Update() override {
        raised.Raise();
        // Reached only when Raise returns, which shows that a handler destroying this element does
        // not cut the running Update short.
        log->push_back("raiser.afterRaise");
    }
    void OnDestroy() override { log->push_back("raiser.OnDestroy"); }
};

// Built once and shared. The run closures capture nothing and get the loop and log as arguments,
// so no row keeps state from a previous run.
const std::vector<Scenario>& Scenarios() {
    static const std::vector<Scenario> scenarios = {
        {"added to an active element",
         [](ManualLoop& m, Log& log) {
             // Awake and OnEnable happen inside AddComponent, ahead of the first marker; Start
             // waits for the first frame and is not repeated in the second.
             m.scene.CreateElement("A")->AddComponent<Recorder>(log, "a");
             Frame(m, log);
             Frame(m, log);
         },
         {"a.Awake", "a.OnEnable", "--frame", "a.Start", "a.Update", "a.LateUpdate", "--frame", "a.Update",
          "a.LateUpdate"}},
        {"added to an inactive element, then activated",
         [](ManualLoop& m, Log& log) {
             Element* e = m.scene.CreateElement("A");
             e->SetActive(false);
             e->AddComponent<Recorder>(log, "a");
             Frame(m, log);
             // Activation wakes and enables the component on the spot, between the two markers;
             // until then it has received nothing.
             e->SetActive(true);
             Frame(m, log);
         },
         {"--frame", "a.Awake", "a.OnEnable", "--frame", "a.Start", "a.Update", "a.LateUpdate"}},
        {"disabled component wakes but does not start until enabled",
         [](ManualLoop& m, Log& log) {
             Element* e = m.scene.CreateElement("A");
             e->SetActive(false);
             auto* r = e->AddComponent<Recorder>(log, "a");
             // Disabled while its element is still inactive, so activation brings Awake alone.
             // OnEnable comes when the flag is set again, and Start in the frame after that.
             r->enabled(false);
             e->SetActive(true);
             Frame(m, log);
             r->enabled(true);
             Frame(m, log);
         },
         {"a.Awake", "--frame", "a.OnEnable", "--frame", "a.Start", "a.Update", "a.LateUpdate"}},
        {"deactivating the parent disables the subtree; reactivating neither wakes nor starts again",
         [](ManualLoop& m, Log& log) {
             Element* parent = m.scene.CreateElement("P");
             parent->AddComponent<Recorder>(log, "p");
             parent->CreateChild("C")->AddComponent<Recorder>(log, "c");
             Frame(m, log);
             // Takes effect immediately: both OnDisable calls land before the second marker,
             // parent first, and the frame that follows is empty.
             parent->SetActive(false);
             Frame(m, log);
             parent->SetActive(true);
             Frame(m, log);
         },
         {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "--frame", "p.Start", "c.Start", "p.Update", "c.Update",
          "p.LateUpdate", "c.LateUpdate", "p.OnDisable", "c.OnDisable", "--frame", "p.OnEnable", "c.OnEnable",
          "--frame", "p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate"}},
        {"an inactive child stays asleep when its parent activates",
         [](ManualLoop& m, Log& log) {
             Element* parent = m.scene.CreateElement("P");
             parent->SetActive(false);
             Element* child = parent->CreateChild("C");
             child->SetActive(false);
             child->AddComponent<Recorder>(log, "c");
             // The child's own inactive flag still holds it back, so the next frame logs nothing
             // for it; it wakes only when activated itself. No frame follows, hence no Start.
             parent->SetActive(true);
             Frame(m, log);
             child->SetActive(true);
         },
         {"--frame", "c.Awake", "c.OnEnable"}},
        {"destroying itself in Update finishes the frame first",
         [](ManualLoop& m, Log& log) {
             auto* r = m.scene.CreateElement("A")->AddComponent<Recorder>(log, "a");
             Frame(m, log);
             // Set after a normal first frame. The second still reaches LateUpdate before
             // OnDisable and OnDestroy, and the third is empty.
             r->onUpdate = [](Recorder& self) { Destroy(&self.element()); };
             Frame(m, log);
             Frame(m, log);
         },
         {"a.Awake", "a.OnEnable", "--frame", "a.Start", "a.Update", "a.LateUpdate", "--frame", "a.Update",
          "a.LateUpdate", "a.OnDisable", "a.OnDestroy", "--frame"}},
        {"DestroyImmediate inside a frame still waits for the frame's end",
         [](ManualLoop& m, Log& log) {
             auto* r = m.scene.CreateElement("A")->AddComponent<Recorder>(log, "a");
             r->onUpdate = [](Recorder& self) { DestroyImmediate(&self.element()); };
             Frame(m, log);
         },
         {"a.Awake", "a.OnEnable", "--frame", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}},
        {"destroying a parent takes the children, parents first",
         [](ManualLoop& m, Log& log) {
             Element* parent = m.scene.CreateElement("P");
             parent->AddComponent<Recorder>(log, "p");
             parent->CreateChild("C")->AddComponent<Recorder>(log, "c");
             // Requested before any frame has run, yet both elements get a full first frame. At
             // its end every OnDisable comes before the first OnDestroy.
             Destroy(parent);
             Frame(m, log);
         },
         {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "--frame", "p.Start", "c.Start", "p.Update", "c.Update",
          "p.LateUpdate", "c.LateUpdate", "p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}},
        {"destroying only a component leaves its element running",
         [](ManualLoop& m, Log& log) {
             Element* e = m.scene.CreateElement("A");
             auto* a = e->AddComponent<Recorder>(log, "a");
             e->AddComponent<Recorder>(log, "b");
             Frame(m, log);
             // Given a component instead of an element, so only this one goes, after one more
             // complete frame; b carries on alone in the third.
             Destroy(a);
             Frame(m, log);
             Frame(m, log);
         },
         {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "--frame", "a.Start", "b.Start", "a.Update", "b.Update",
          "a.LateUpdate", "b.LateUpdate", "--frame", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
          "a.OnDisable", "a.OnDestroy", "--frame", "b.Update", "b.LateUpdate"}},
        {"destroyed during an event it raises: the raiser runs on until the end of the frame",
         [](ManualLoop& m, Log& log) {
             Element* e = m.scene.CreateElement("A");
             auto* raiser = e->AddComponent<Raiser>();
             raiser->log = &log;
             // The handler runs once: the element is gone by the end of the first frame, so
             // nothing raises the event in the second and e is not used again.
             raiser->raised.Add([&log, e] {
                 log.push_back("handler");
                 Destroy(e);
             });
             Frame(m, log);
             Frame(m, log);
         },
         {"--frame", "handler", "raiser.afterRaise", "raiser.OnDestroy", "--frame"}},
        {"a component added during Update starts in the next frame",
         [](ManualLoop& m, Log& log) {
             Element* e = m.scene.CreateElement("A");
             auto* r = e->AddComponent<Recorder>(log, "a");
             r->onUpdate = [&log](Recorder& self) {
                 self.onUpdate = nullptr;
                 self.element().AddComponent<Recorder>(log, "late");
             };
             // The late component wakes in the middle of this frame, but its Start, Update and
             // LateUpdate are all held for the next one, where its Start precedes a.Update.
             Frame(m, log);
             Frame(m, log);
         },
         {"a.Awake", "a.OnEnable", "--frame", "a.Start", "a.Update", "late.Awake", "late.OnEnable", "a.LateUpdate",
          "--frame", "late.Start", "a.Update", "late.Update", "a.LateUpdate", "late.LateUpdate"}},
        {"pause and focus reach components on active elements only, enabled or not",
         [](ManualLoop& m, Log& log) {
             // The component is enabled on being added and disabled straight after, which explains
             // the leading OnEnable and OnDisable. Pause and focus calls still reach it.
             m.scene.CreateElement("A")->AddComponent<Recorder>(log, "a")->enabled(false);
             Element* hidden = m.scene.CreateElement("H");
             hidden->SetActive(false);
             hidden->AddComponent<Recorder>(log, "h");
             m.loop.SetApplicationPaused(true);
             // Repeating the current state is not forwarded: the log holds a single Pause(true).
             m.loop.SetApplicationPaused(true);
             m.loop.SetApplicationPaused(false);
             m.loop.SetApplicationFocused(false);
         },
         {"a.Awake", "a.OnEnable", "a.OnDisable", "a.Pause(true)", "a.Pause(false)", "a.Focus(false)"}},
        {"moving an element under an inactive parent disables it",
         [](ManualLoop& m, Log& log) {
             Element* hidden = m.scene.CreateElement("H");
             hidden->SetActive(false);
             Element* e = m.scene.CreateElement("A");
             e->AddComponent<Recorder>(log, "a");
             // The move itself triggers OnDisable, without a frame. Returning to the root level
             // enables the component again but does not wake it a second time.
             e->SetParent(hidden);
             e->SetParent(nullptr);
         },
         {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}},
    };
    return scenarios;
}

TEST(LifeCycle, ScenariosCallInDocumentedOrder) {
    for (const Scenario& scenario : Scenarios()) {
        SCOPED_TRACE(scenario.name);
        // Declared before the loop so that it outlives it: recorders hold a reference to it and
        // still write while the loop is torn down. Those calls come after the comparison and so
        // are not in the expected lists.
        Log log;
        ManualLoop m;
        scenario.run(m, log);
        EXPECT_EQ(log, scenario.expected);
    }
}

TEST(LifeCycle, TearingDownTheLoopDisablesAndDestroysEverything) {
    Log log;
    {
        ManualLoop m;
        m.scene.CreateElement("A")->AddComponent<Recorder>(log, "a");
        m.loop.Step(0.1);
        // Drops the calls from setup and the frame, leaving just what the loop's destructor causes
        // at the end of this block.
        log.clear();
    }
    EXPECT_EQ(log, (Log{"a.OnDisable", "a.OnDestroy"}));
}

TEST(LifeCycle, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    // Replaces the default logger before the loop exists, so the failure message ends up in its
    // text.
    LogCapture capture;
    Log log;
    ManualLoop m;
    Element* bad = m.scene.CreateElement("Canvas")->CreateChild("Bad");
    // Recorder logs Update before running this action, so the throwing calls are still counted
    // below.
    bad->AddComponent<Recorder>(log, "bad")->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    m.scene.CreateElement("Good")->AddComponent<Recorder>(log, "good");
    m.loop.RunFrames(2, 0.1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "good.LateUpdate"), 2);
    // Two entries in two frames: a component that throws keeps being updated.
    EXPECT_EQ(std::count(log.begin(), log.end(), "bad.Update"), 2);
    EXPECT_NE(capture.text().find("Update of Canvas/Bad (Recorder) failed: boom"), std::string::npos) << capture.text();
}

class Quiet : public Component {
public:
    void Awake() override {}
};
// The override is private, which must not keep it from being recognised or called.
class PrivateUpdate : public Component {
    void Update() override { ++updates; }

public:
    int updates = 0;
};
// Declares no Update of its own; the inherited override has to count.
class Derived : public PrivateUpdate {};

TEST(LifeCycle, OnlyTypesThatOverrideUpdateEnterTheFrameList) {
    ManualLoop m;
    Element* e = m.scene.CreateElement("A");
    e->AddComponent<Quiet>();
    auto* p = e->AddComponent<PrivateUpdate>();
    auto* d = e->AddComponent<Derived>();
    m.loop.RunFrames(3, 0.1);
    // PrivateUpdate and Derived make two; Quiet overrides only Awake and stays out.
    EXPECT_EQ(m.scene.updateCount(), 2u);
    EXPECT_EQ(p->updates, 3);
    EXPECT_EQ(d->updates, 3);
}

}  // namespace
}  // namespace engine::testing
