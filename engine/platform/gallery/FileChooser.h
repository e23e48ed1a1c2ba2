#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class ChooserKind { Image, Video };

struct ChooserRequest {
    std::string title;
    ChooserKind kind = ChooserKind::Image;
};

// How a chooser ended: a file was chosen, the viewer cancelled, or this way of choosing is not
// available on this machine (the next one is tried).
enum class ChooserOutcome { Chosen, Cancelled, Unavailable };
using ChooserAnswer = std::function<void(ChooserOutcome outcome, const std::string& path)>;

// One way of asking the viewer for a file. Open returns at once; the answer comes once, on any thread.
class ChooserRunner {
public:
    virtual ~ChooserRunner() = default;
    virtual std::string name() const = 0;
    virtual void Open(const ChooserRequest& request, ChooserAnswer answer) = 0;
    // Takes a chooser that is still open off the screen: the answer came another way.
    virtual void Dismiss() {}
};

// The desktop's file chooser for the gallery: the XDG desktop portal on the session bus when one
// answers, else zenity when it is installed and a display is there, else the app's own in-app
// chooser. One chooser is open at a time; opening another cancels the first.
class FileChooser {
public:
    // The answer, on any thread: the chosen file, or nothing when the viewer cancelled or no way of
    // choosing was available.
    using Result = std::function<void(std::optional<std::string> path)>;

    static void Open(const ChooserRequest& request, Result result);

    // The runners tried before the in-app one; empty gives the desktop's (portal, zenity). Headless
    // runs set none, so that only the in-app chooser is used.
    static void SetDesktopRunners(std::vector<std::shared_ptr<ChooserRunner>> runners);
    static void UseDesktopRunners(bool use);
    // The app's own chooser, tried last.
    static void SetInAppRunner(std::shared_ptr<ChooserRunner> runner);

    // Answers the chooser that is open now as if the viewer had chosen `path` (nothing: cancelled)
    // and takes it off the screen. False when no chooser is open. For the scripted driver.
    static bool AnswerOpen(std::optional<std::string> path);
    static bool IsOpen();
};

// The desktop's own runners.
std::shared_ptr<ChooserRunner> MakePortalChooser();
std::shared_ptr<ChooserRunner> MakeZenityChooser();

}  // namespace engine
