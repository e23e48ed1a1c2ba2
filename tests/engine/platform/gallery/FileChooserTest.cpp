/*
 * Tests how FileChooser passes a request along its choosers and brings the result back to the
 * caller. Scripted choosers check the order, the cancelling and the answering from outside; the
 * zenity and portal choosers run against a fake program and a fake portal on a private bus.
 * Answers may come from other threads, so each test waits for them in an Answer. The choosers are
 * static settings and some tests change environment variables, so these are reset after use.
 */
#include "engine/platform/gallery/FileChooser.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "tests/engine/platform/support/PrivateSessionBus.h"
#include "tests/server/TestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ovf::server::testing::TempDir;
using ovf::server::testing::WriteFile;

// The chooser's answer, waited for (the desktop's choosers answer from threads of their own).
class Answer {
  public:
    // The callback keeps a pointer to this Answer, which therefore has to outlive the request.
    FileChooser::Result Callback() {
        return [this](std::optional<std::string> path) {
            std::lock_guard lock(mutex_);
            path_ = std::move(path);
            done_ = true;
            wake_.notify_all();
        };
    }
    // The answer; fails the test when none comes in good time.
    std::optional<std::string> Get() {
        std::unique_lock lock(mutex_);
        // The predicate is checked under the lock before waiting, so an answer that came earlier,
        // even inside Open itself, is not missed. After 20 seconds without one the expectation
        // fails and the empty path is returned.
        EXPECT_TRUE(wake_.wait_for(lock, std::chrono::seconds(20), [this] { return done_; }));
        return path_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    // Kept apart from path_, because a cancelled choice is an answer with no path and would
    // otherwise look like no answer yet.
    bool done_ = false;
    std::optional<std::string> path_;
};

// A chooser of the test's own that answers as it is told.
class ScriptedRunner : public ChooserRunner {
  public:
    ScriptedRunner(ChooserOutcome outcome, std::string path) : outcome_(outcome), path_(std::move(path)) {}
    std::string name() const override { return "scripted"; }
    // Notes the title first, whatever the outcome, so the tests can count how often this chooser
    // was asked. An outcome of Chosen with an empty path means staying open: the answer is stored
    // in `held` for the test to call.
    void Open(const ChooserRequest& request, ChooserAnswer answer) override {
        titles.push_back(request.title);
        if (outcome_ == ChooserOutcome::Chosen && path_.empty()) {
            held = std::move(answer);  // stays open until the test answers
            return;
        }
        // Answers before Open returns, on the caller's own thread.
        answer(outcome_, path_);
    }
    void Dismiss() override { ++dismissed; }

    std::vector<std::string> titles;
    ChooserAnswer held;
    int dismissed = 0;

  private:
    ChooserOutcome outcome_;
    std::string path_;
};

class FileChooserTest : public ::testing::Test {
  protected:
    // The settings are static and would carry over into the next test. It runs after a failed
    // assertion too.
    void TearDown() override {
        FileChooser::SetDesktopRunners({});
        FileChooser::SetInAppRunner(nullptr);
        FileChooser::UseDesktopRunners(true);
    }
    TempDir dir;
};

TEST_F(FileChooserTest, TheFirstAvailableChooserAnswersAndTheInAppOneComesLast) {
    auto unavailable = std::make_shared<ScriptedRunner>(ChooserOutcome::Unavailable, "");
    auto chooses = std::make_shared<ScriptedRunner>(ChooserOutcome::Chosen, "/foto/taart.jpg");
    auto inApp = std::make_shared<ScriptedRunner>(ChooserOutcome::Cancelled, "");
    FileChooser::SetDesktopRunners({unavailable, chooses});
    FileChooser::SetInAppRunner(inApp);
    Answer answer;
    FileChooser::Open({"Kies een foto", ChooserKind::Image}, answer.Callback());
    EXPECT_EQ(answer.Get(), "/foto/taart.jpg");
    // It was asked once, and its Unavailable passed the request on to the second chooser. The
    // in-app one was not reached, since a choice had been made.
    EXPECT_EQ(unavailable->titles.size(), 1u);
    EXPECT_TRUE(inApp->titles.empty());
    EXPECT_FALSE(FileChooser::IsOpen());

    // Headless: only the in-app chooser, and its cancel answers nothing.
    FileChooser::UseDesktopRunners(false);
    Answer cancelled;
    FileChooser::Open({"Kies een foto", ChooserKind::Image}, cancelled.Callback());
    EXPECT_EQ(cancelled.Get(), std::nullopt);
    EXPECT_EQ(inApp->titles.size(), 1u);
}

TEST_F(FileChooserTest, AnOpenChooserIsAnsweredFromOutsideAndTakenOffTheScreenOnce) {
    // Chosen without a path keeps this one open, see ScriptedRunner::Open.
    auto waiting = std::make_shared<ScriptedRunner>(ChooserOutcome::Chosen, "");
    FileChooser::UseDesktopRunners(false);
    FileChooser::SetInAppRunner(waiting);
    // With nothing open there is nobody to give the path to, and the call says so.
    EXPECT_FALSE(FileChooser::AnswerOpen("/nothing/open.jpg"));
    Answer answer;
    FileChooser::Open({"Kies een video", ChooserKind::Video}, answer.Callback());
    ASSERT_TRUE(FileChooser::IsOpen());
    EXPECT_TRUE(FileChooser::AnswerOpen("/video/bak.mp4"));
    EXPECT_EQ(answer.Get(), "/video/bak.mp4");
    // The answer came from outside, so the dialog itself still had to be taken away.
    EXPECT_EQ(waiting->dismissed, 1);
    waiting->held(ChooserOutcome::Chosen, "/te/laat.jpg");  // a late answer of the dialog is ignored
    EXPECT_FALSE(FileChooser::AnswerOpen(std::nullopt));
}

TEST_F(FileChooserTest, ZenityAnswersWithItsOutputCancelsWithOneAndIsSkippedWhenItCannotRun) {
    const fs::path bin = dir.path() / "bin";
    const fs::path arguments = dir.path() / "arguments";
    // Writes a shell script called zenity that first stores its arguments, one to a line, and then
    // does what `body` says. The mode 0755 is needed for it to be run as a program.
    auto fakeZenity = [&](const std::string& body) {
        WriteFile(bin / "zenity", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + arguments.string() + "\"\n" + body);
        chmod((bin / "zenity").c_str(), 0755);
    };
    const char* oldPath = std::getenv("PATH");
    // Copied into a string, because the pointer from getenv may no longer hold once setenv changes
    // the variable.
    const std::string keptPath = oldPath ? oldPath : "/usr/bin:/bin";
    // The folder of the fake goes in front so that it is found before an installed zenity. The old
    // path stays behind it.
    setenv("PATH", (bin.string() + ":" + keptPath).c_str(), 1);
    // Names a display without one having to exist: the script never opens it.
    setenv("DISPLAY", ":99", 1);
    auto inApp = std::make_shared<ScriptedRunner>(ChooserOutcome::Chosen, "/in/app.jpg");
    FileChooser::SetDesktopRunners({MakeZenityChooser()});
    FileChooser::SetInAppRunner(inApp);
    // The exit status decides. With 0 the printed line is the path, its spaces kept and its
    // newline dropped. With 1 the viewer cancelled, which is a final answer, so the in-app chooser
    // is not tried. With 255 the program could not do its work, and the in-app chooser gives
    // /in/app.jpg.
    struct Case {
        const char* script;
        std::optional<std::string> expected;
    } cases[] = {
        {"echo '/home/bakker/Afbeeldingen/taart met room.jpg'\nexit 0\n", "/home/bakker/Afbeeldingen/taart met room.jpg"},
        {"exit 1\n", std::nullopt},
        {"echo 'cannot open display' >&2\nexit 255\n", "/in/app.jpg"},  // falls through to the in-app chooser
    };
    for (const Case& c : cases) {
        fakeZenity(c.script);
        Answer answer;
        FileChooser::Open({"Kies een foto", ChooserKind::Image}, answer.Callback());
        EXPECT_EQ(answer.Get(), c.expected) << c.script;
    }
    // Each run overwrites this file, so it holds the arguments of the last one. The title has
    // spaces but was passed as one argument, and so it stands on one line.
    std::ifstream in(arguments);
    std::string first, title;
    std::getline(in, first);
    std::getline(in, title);
    EXPECT_EQ(first, "--file-selection");
    EXPECT_EQ(title, "--title=Kies een foto");
    setenv("PATH", keptPath.c_str(), 1);
    unsetenv("DISPLAY");
}

// A session bus of the test's own with a file chooser portal on it that answers every request with one
// file, as the desktop's portal answers once the viewer has chosen.
class PrivatePortal {
  public:
    // Without a file to answer with, the bus has no portal on it.
    explicit PrivatePortal(std::optional<std::string> uri) : uri_(uri.value_or("")) {
        address_ = bus_.address();
        // In both cases no thread is started: serving_ stays false and loop_ and context_ stay
        // null, which the destructor allows for.
        if (address_.empty() || !uri) return;
        thread_ = std::thread([this] { Serve(); });
        std::unique_lock lock(mutex_);
        // Returns as soon as Serve has reported either way, so a failure does not cost the full 20
        // seconds.
        ready_.wait_for(lock, std::chrono::seconds(20), [this] { return serving_ || failed_; });
    }
    ~PrivatePortal() {
        // Quitting from inside the loop's own context cannot come before the loop runs.
        if (serving_)
            g_main_context_invoke(context_, [](gpointer loop) -> gboolean {
                // Runs on the portal's thread. Serve made the context its thread's default, which
                // makes that thread its owner, so the call is queued there instead of being run by
                // the destructor's thread.
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            }, loop_);
        // The thread has to end before the loop and context are released, since Serve uses both up
        // to its last line.
        if (thread_.joinable()) thread_.join();
        if (loop_) g_main_loop_unref(loop_);
        if (context_) g_main_context_unref(context_);
    }
    const std::string& address() const { return address_; }
    bool serving() const { return serving_; }
    // Written on the portal's thread before it replies, so a test should read it after the answer
    // has come.
    std::string title;

  private:
    // Answers OpenFile the way the portal does, in two steps: the call returns the path of a
    // request object, and the result follows as a Response signal on that path. Here both go out
    // at once.
    static void OnCall(GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*, const gchar*,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<PrivatePortal*>(data);
        const gchar* parent = nullptr;
        const gchar* title = nullptr;
        GVariant* options = nullptr;
        // The two strings are borrowed from `parameters`, while `options` is a reference of our
        // own that is released at the end.
        g_variant_get(parameters, "(&s&s@a{sv})", &parent, &title, &options);
        self->title = title;
        // Stays "t" when the caller sent no handle_token. A token that is found is borrowed from
        // `options`, which must live until the handle is built.
        const gchar* token = "t";
        g_variant_lookup(options, "handle_token", "&s", &token);
        // The request path holds the caller's bus name without its colon and with dots as
        // underscores: \":1.42\" with token \"t\" ends in /request/1_42/t. A caller can work this
        // out beforehand and listen before it calls.
        std::string name = sender + 1;
        for (char& c : name)
            if (c == '.') c = '_';
        const std::string handle = "/org/freedesktop/portal/desktop/request/" + name + "/" + token;
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));
        GVariantBuilder results;
        g_variant_builder_init(&results, G_VARIANT_TYPE("a{sv}"));
        const gchar* uris[] = {self->uri_.c_str(), nullptr};
        g_variant_builder_add(&results, "{sv}", "uris", g_variant_new_strv(uris, -1));
        // Sent to the caller alone, with response code 0 and the file under \"uris\". Building the
        // tuple uses up `results`, so the builder needs no clearing.
        g_dbus_connection_emit_signal(bus, sender, handle.c_str(), "org.freedesktop.portal.Request", "Response",
                                      g_variant_new("(ua{sv})", 0u, &results), nullptr);
        g_variant_unref(options);
    }

    // Body of the portal's thread: connects to the bus, registers the object, takes the portal's
    // name, reports how that went, and then handles calls until told to quit.
    void Serve() {
        context_ = g_main_context_new();
        // Has to come before the object is registered, because GDBus delivers calls to the context
        // that is the thread's default at that moment.
        g_main_context_push_thread_default(context_);
        loop_ = g_main_loop_new(context_, FALSE);
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
            "<node><interface name='org.freedesktop.portal.FileChooser'><method name='OpenFile'>"
            "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='a{sv}' direction='in'/>"
            "<arg type='o' direction='out'/></method></interface></node>",
            nullptr);
        static const GDBusInterfaceVTable vtable = {&PrivatePortal::OnCall, nullptr, nullptr, {}};
        // Checked from left to right, so a missing bus or node is never used. Registering returns
        // 0 when it fails.
        bool ok = bus && node &&
                  g_dbus_connection_register_object(bus, "/org/freedesktop/portal/desktop", node->interfaces[0],
                                                    &vtable, this, nullptr, nullptr) > 0;
        if (ok) {
            // The name is asked for after the object is registered, so whoever finds the name also
            // finds something behind it.
            GVariant* reply = g_dbus_connection_call_sync(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
            ok = reply != nullptr;
            if (reply) g_variant_unref(reply);
        }
        {
            std::lock_guard lock(mutex_);
            serving_ = ok;
            failed_ = !ok;
        }
        // The loop need not run yet: a call that arrives now waits in the context until it does.
        ready_.notify_all();
        if (ok) g_main_loop_run(loop_);
        // Reached after quitting and after a failed start alike, hence the null checks.
        if (node) g_dbus_node_info_unref(node);
        if (bus) {
            g_dbus_connection_close_sync(bus, nullptr, nullptr);
            g_object_unref(bus);
        }
        g_main_context_pop_thread_default(context_);
    }

    std::string uri_;
    ovf::test::PrivateSessionBus bus_;
    std::string address_;
    std::thread thread_;
    // Made by Serve on its own thread and released by the destructor, which needs them to ask for
    // the quit.
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::mutex mutex_;
    std::condition_variable ready_;
    bool serving_ = false;
    bool failed_ = false;
};

TEST_F(FileChooserTest, ThePortalOnTheSessionBusAnswersWithTheChosenFile) {
    PrivatePortal portal("file:///home/bakker/Afbeeldingen/taart%20met%20room.jpg");
    ASSERT_TRUE(portal.serving()) << "no private session bus: " << portal.address();
    // Set before Open, so that the portal chooser finds this bus and not the desktop's own.
    setenv("DBUS_SESSION_BUS_ADDRESS", portal.address().c_str(), 1);
    FileChooser::SetDesktopRunners({MakePortalChooser()});
    Answer answer;
    FileChooser::Open({"Kies een foto", ChooserKind::Image}, answer.Callback());
    EXPECT_EQ(answer.Get(), "/home/bakker/Afbeeldingen/taart met room.jpg");
    EXPECT_EQ(portal.title, "Kies een foto");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

TEST_F(FileChooserTest, ABusWithoutAPortalPassesToTheNextChooser) {
    // The bus runs but nobody owns the portal's name on it, so the portal chooser has to give way
    // to the in-app one.
    PrivatePortal bus(std::nullopt);
    ASSERT_FALSE(bus.address().empty());
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    auto inApp = std::make_shared<ScriptedRunner>(ChooserOutcome::Chosen, "/in/app.jpg");
    FileChooser::SetDesktopRunners({MakePortalChooser()});
    FileChooser::SetInAppRunner(inApp);
    Answer answer;
    FileChooser::Open({"Kies een foto", ChooserKind::Image}, answer.Callback());
    EXPECT_EQ(answer.Get(), "/in/app.jpg");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
}  // namespace engine
