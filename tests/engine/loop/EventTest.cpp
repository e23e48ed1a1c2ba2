/*
 * Subscribes methods and lambdas to an event, raises it and compares the order and number of
 * calls. In the fixture tests the receivers append to one shared log, so the order across
 * receivers shows; the RemoveAll test counts calls instead. Subscriptions change between raises,
 * inside a running raise, through a receiver's destruction and through the destruction of the
 * event itself.
 */
#include <gtest/gtest.h>

#include "engine/loop/Event.h"
#include "tests/engine/scene/Recorder.h"

namespace engine::testing {
namespace {

// Handle and Other write different lines, so a test can tell which of a receiver's two
// subscriptions was kept. Set log before the first raise: it starts null and is not checked.
class Listener : public Component {
public:
    Log* log = nullptr;
    std::string tag;
    void Handle(int value) { log->push_back(tag + " " + std::to_string(value)); }
    void Other(int value) { log->push_back(tag + " other " + std::to_string(value)); }
};

// Not a scene object: it removes itself, the event cannot tell when it dies.
struct Plain {
    Log* log;
    void Handle(int value) { log->push_back("plain " + std::to_string(value)); }
};

// Members go in reverse order: event, then log, then the scene with its listeners. That works
// because a Listener writes to log only when it is called, not while being destroyed.
struct EventFixture : ::testing::Test {
    ManualLoop m;
    Log log;
    Event<int> event;
    Listener* Make(const std::string& tag) {
        auto* l = m.scene.CreateElement(tag)->AddComponent<Listener>();
        l->log = &log;
        l->tag = tag;
        return l;
    }
};

TEST_F(EventFixture, HandlersRunInSubscriptionOrderAndAreRemovedByReceiverOrToken) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    Plain plain{&log};
    event.Add(a, &Listener::Handle);
    auto token = event.Add([this](int v) { log.push_back("lambda " + std::to_string(v)); });
    event.Add(b, &Listener::Handle);
    event.Add(b, &Listener::Other);
    event.Add(&plain, &Plain::Handle);
    event.Raise(1);
    EXPECT_EQ(log, (Log{"a 1", "lambda 1", "b 1", "b other 1", "plain 1"}));

    log.clear();
    // Removal matches receiver and method together: b keeps Other, so two of the five entries
    // remain, a's Handle and b's Other.
    event.Remove(b, &Listener::Handle);
    event.Remove(token);
    event.Remove(&plain, &Plain::Handle);
    event.Remove(a, &Listener::Other);  // never added: nothing happens
    event.Raise(2);
    EXPECT_EQ(log, (Log{"a 2", "b other 2"}));
    EXPECT_EQ(event.count(), 2u);
}

TEST_F(EventFixture, ChangesDuringARaise) {
    Listener* a = Make("a");
    Listener* c = Make("c");
    // Declared apart and captured by reference, since the token exists only once Add has returned,
    // after the lambda was made.
    EventToken self;
    self = event.Add([&](int v) {
        log.push_back("first " + std::to_string(v));
        event.Remove(c, &Listener::Handle);  // later in this raise: not called
        event.Remove(self);                   // itself: fine while it runs
        event.Add(a, &Listener::Other);       // not called by this raise, but by the nested one
        if (v == 1) event.Raise(10);          // re-entrant
    });
    event.Add(a, &Listener::Handle);
    event.Add(c, &Listener::Handle);
    // The first handler drops c and itself and adds a's Other, then raises 10, which reaches a's
    // Handle and Other. Back in raise 1 just a's Handle is left to run, as Other was added after
    // that raise began.
    event.Raise(1);
    EXPECT_EQ(log, (Log{"first 1", "a 10", "a other 10", "a 1"}));
    log.clear();
    event.Raise(2);
    EXPECT_EQ(log, (Log{"a 2", "a other 2"}));
}

TEST_F(EventFixture, DestroyedReceiversAreSkippedAndPruned) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    event.Add(a, &Listener::Handle);
    event.Add(b, &Listener::Handle);
    Destroy(&a->element());
    event.Raise(1);
    EXPECT_EQ(log, (Log{"a 1", "b 1"})) << "not yet destroyed until the end of the frame";
    m.loop.Step(0.1);
    log.clear();
    event.Raise(2);
    EXPECT_EQ(log, (Log{"b 2"}));
    // Counted after a raise that met the dead receiver: a's entry is gone by then and b's remains.
    EXPECT_EQ(event.count(), 1u);
}

TEST_F(EventFixture, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    LogCapture capture;
    Listener* b = Make("b");
    // Subscribed first, so b's line can appear only if the raise goes on past the exception.
    event.Add([](int) { throw std::runtime_error("handler broke"); });
    event.Add(b, &Listener::Handle);
    event.Raise(3);
    EXPECT_EQ(log, (Log{"b 3"}));
    EXPECT_NE(capture.text().find("handler broke"), std::string::npos);
}

TEST(Events, AnEventMayBeDestroyedByItsOwnHandler) {
    Log log;
    auto event = std::make_unique<Event<>>();
    event->Add([&] {
        log.push_back("first");
        // The event goes while its Raise is still on the stack, and the handlers after this one
        // are dropped.
        event.reset();
    });
    event->Add([&] { log.push_back("second"); });
    event->Raise();
    EXPECT_EQ(log, (Log{"first"}));
}

}  // namespace
}  // namespace engine::testing

namespace {

// A plain receiver, not a component; the global unnamed namespace keeps it apart from the Listener
// above.
struct Listener {
    int calls = 0;
    void Handle() { ++calls; }
};

}  // namespace

TEST(Event, RemoveAllTakesEverySubscriptionOfTheReceiverWhereverItStands) {
    // The receiver's entries first, in the middle and last: the others keep theirs, in order.
    engine::Event<> event;
    Listener gone, kept1, kept2;
    event.Add(&gone, &Listener::Handle);
    event.Add(&kept1, &Listener::Handle);
    event.Add(&gone, &Listener::Handle);
    event.Add(&kept2, &Listener::Handle);
    event.Add(&gone, &Listener::Handle);
    // Takes the entries at positions 0, 2 and 4 in one call.
    event.RemoveAll(&gone);
    event.Raise();
    EXPECT_EQ(gone.calls, 0);
    EXPECT_EQ(kept1.calls, 1);
    EXPECT_EQ(kept2.calls, 1);
    EXPECT_EQ(event.count(), 2u);
    event.Clear();
    event.Raise();
    // Still 1 from the first raise: the one after Clear reached nobody.
    EXPECT_EQ(kept1.calls, 1);
    EXPECT_TRUE(event.empty());
}
