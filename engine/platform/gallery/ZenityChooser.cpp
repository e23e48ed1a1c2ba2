#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "engine/platform/Spawn.h"
#include "engine/platform/gallery/FileChooser.h"

namespace engine {

namespace {

// zenity's file selection dialog, run to its end on a thread of its own: exit 0 with the path on its
// output is a choice, exit 1 a cancel, anything else (no display, an error) means it cannot be used.
class ZenityChooser : public ChooserRunner, public std::enable_shared_from_this<ZenityChooser> {
public:
    std::string name() const override { return "zenity"; }

    void Open(const ChooserRequest& request, ChooserAnswer answer) override {
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        auto program = FindOnPath("zenity");
        if (!program || ((!x11 || !*x11) && (!wayland || !*wayland))) {
            answer(ChooserOutcome::Unavailable, {});
            return;
        }
        std::vector<std::string> argv = {*program, "--file-selection", "--title=" + request.title};
        if (request.kind == ChooserKind::Image)
            argv.push_back("--file-filter=Foto's | *.jpg *.jpeg *.png *.JPG *.JPEG *.PNG");
        else
            argv.push_back("--file-filter=Video's | *.mp4 *.mov *.mkv *.webm *.MP4 *.MOV");
        pid_.store(0);
        auto self = shared_from_this();
        std::thread([self, argv, answer = std::move(answer)] {
            ProgramResult result = RunAndCapture(argv, [&self](pid_t pid) { self->pid_.store(pid); });
            self->pid_.store(0);
            std::string path = result.output;
            while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
            if (result.started && result.exitCode == 0 && !path.empty())
                answer(ChooserOutcome::Chosen, path);
            else if (result.started && result.exitCode == 1)
                answer(ChooserOutcome::Cancelled, {});
            else
                answer(ChooserOutcome::Unavailable, {});
        }).detach();
    }

    void Dismiss() override {
        // RunAndCapture reports the child's id only once it runs; a dialog not yet up is left to end.
        if (pid_t pid = pid_.load(); pid > 0) ::kill(pid, SIGTERM);
    }

private:
    std::atomic<pid_t> pid_{0};
};

}  // namespace

std::shared_ptr<ChooserRunner> MakeZenityChooser() { return std::make_shared<ZenityChooser>(); }

}  // namespace engine
