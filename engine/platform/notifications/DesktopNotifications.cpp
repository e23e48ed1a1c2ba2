/*
 * Alarm requests travel as one encoded line over a Unix socket to a helper process, and one line
 * comes back. Schedule, Cancel and ClearShown each fill a request and hand it to Send, which
 * connects, starting the helper if nobody listens, runs Exchange and closes the socket again. No
 * connection is kept between requests. The calls block their caller while they wait, whereas the
 * permission question skips the helper and asks the notification service directly.
 */
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/platform/Spawn.h"
#include "engine/platform/notifications/AlarmHelper.h"
#include "engine/platform/notifications/AlarmProtocol.h"
#include "engine/platform/notifications/DesktopNotice.h"
#include "engine/platform/notifications/LocalNotifications.h"

namespace engine {

namespace {

using namespace std::chrono_literals;

constexpr auto kStartWait = 3s;
// This limit applies to each wait for more bytes, not to the whole answer. Send may start the
// helper and wait for an answer twice, so a caller can be held for about 3 + 3 + 3 + 3 = 12
// seconds.
constexpr int kAnswerWaitMs = 3000;

// The helper program: OVENFEEST_ALARM_HELPER, else "ovenfeest-alarms" beside the running program.
std::string HelperProgram() {
    // A variable that is set but empty counts as unset.
    if (const char* given = std::getenv("OVENFEEST_ALARM_HELPER"); given && *given) return given;
    const std::string folder = Paths::programFolder();
    if (!folder.empty()) return (std::filesystem::path(folder) / "ovenfeest-alarms").string();
    return "ovenfeest-alarms";
}

// The caller owns the returned descriptor and must close it; -1 means nobody could be reached.
// Close-on-exec keeps the socket from leaking into programs started meanwhile.
int Connect(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// One request and its answer; nothing when the helper did not answer as it should.
std::optional<alarms::Answer> Exchange(int fd, const std::string& line) {
    // Without MSG_NOSIGNAL, writing to a helper that has just gone would raise SIGPIPE and by
    // default end the app. A partial send counts as a failure.
    if (send(fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) return std::nullopt;
    std::string answer;
    // The answer may come in pieces, so reading goes on until a newline. The size is checked
    // before each read of up to 256 bytes, so at most 511 + 256 = 767 bytes gather.
    while (answer.find('\n') == std::string::npos && answer.size() < 512) {
        pollfd wait{fd, POLLIN, 0};
        if (poll(&wait, 1, kAnswerWaitMs) <= 0) return std::nullopt;
        char buffer[256];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) return std::nullopt;
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    return alarms::DecodeAnswer(answer.substr(0, answer.find('\n')));
}

// The desktop's local notifications: the alarms are kept and rung by the helper program, so they ring
// with the app closed; whether notifications can be shown is whether a notification service answers.
// The desktop has no notification channels: deleting them does nothing.
class DesktopLocalNotifications final : public LocalNotifications {
public:
    bool permitted() override { return DesktopNotice::ServiceAnswers(); }

    // An id of -1 goes through unchanged, so the id to keep is the one in the answer. Vibration,
    // lights and the channel are not passed on.
    int Schedule(const LocalNotification& n) override {
        alarms::Request request;
        request.kind = alarms::Request::Kind::Schedule;
        request.alarm.id = n.id;
        // The cast cuts off the fraction, so the added half rounds to the nearest millisecond:
        // 2.0006 s gives 2001.1 and then 2001.
        request.alarm.delayMs = static_cast<std::int64_t>(n.delaySeconds * 1000.0 + 0.5);
        request.alarm.urgency = 2;
        request.alarm.silent = !n.sound;
        request.alarm.title = n.title;
        request.alarm.body = n.body;
        request.alarm.sound = n.soundName;
        const auto answer = Send(request);
        return answer && answer->ok ? answer->id : -1;
    }

    void Cancel(int id) override {
        // Schedule returns -1 on failure; cancelling that must not start a helper.
        if (id < 0) return;
        alarms::Request request;
        request.kind = alarms::Request::Kind::Cancel;
        request.alarm.id = id;
        Send(request);
    }

    void ClearShown() override {
        alarms::Request request;
        request.kind = alarms::Request::Kind::Clear;
        Send(request);
    }

    void DeleteAllChannels() override {}

private:
    // The lock is held for the whole exchange, so two threads cannot both find the helper absent
    // and start it twice.
    std::optional<alarms::Answer> Send(const alarms::Request& request) {
        std::lock_guard lock(mutex_);
        const auto paths = alarms::AlarmPaths::For(Paths::persistentDataPath());
        const std::string line = alarms::Encode(request);
        // A helper that was just ending answers nobody: the second try starts a new one.
        for (int attempt = 0; attempt < 2; ++attempt) {
            int fd = Connect(paths.socket);
            if (fd < 0) fd = StartHelper(paths);
            // A helper that cannot be started or reached ends the loop; only a missing answer
            // earns the second try.
            if (fd < 0) break;
            auto answer = Exchange(fd, line);
            close(fd);
            if (answer) return answer;
        }
        log::Warn("The alarm helper did not answer; the alarm is not scheduled");
        return std::nullopt;
    }

    int StartHelper(const alarms::AlarmPaths& paths) {
        if (!SpawnDetached({HelperProgram(), "--data-dir", Paths::persistentDataPath()})) {
            log::Warn("The alarm helper {} could not be started", HelperProgram());
            return -1;
        }
        const auto deadline = std::chrono::steady_clock::now() + kStartWait;
        // The new process needs a moment before it listens, so connecting is tried every 10 ms.
        // The first connection that succeeds is returned and carries the request itself.
        while (std::chrono::steady_clock::now() < deadline) {
            if (const int fd = Connect(paths.socket); fd >= 0) return fd;
            std::this_thread::sleep_for(10ms);
        }
        return -1;
    }

    std::mutex mutex_;
};

}  // namespace

std::shared_ptr<LocalNotifications> LocalNotifications::Desktop() { return std::make_shared<DesktopLocalNotifications>(); }

}  // namespace engine
