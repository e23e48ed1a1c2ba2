/*
 * Runs one data folder's alarm clock as a single-threaded loop around a Unix socket and a stored
 * schedule. RunAlarmHelper prepares the paths, takes the lock, binds the socket and hands both to
 * Helper, whose loop rings what is due and then polls for requests. Bytes gather per client until
 * a line is whole; the line is decoded, applied to the schedule and answered on the same
 * connection. The lock has to be held before the old socket path is unlinked, or a second helper
 * would cut off the one that is running.
 */
#include "engine/platform/notifications/AlarmHelper.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "engine/platform/notifications/AlarmSchedule.h"
#include "engine/platform/notifications/DesktopNotice.h"

namespace engine::alarms {

namespace {

// How long the helper stays after its last piece of work, so that a request that follows closely
// finds it running.
constexpr std::int64_t LINGER_MS = 3000;

// Wall clock rather than a steady one: due times are kept in the file and must still mean the same
// to a later process.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Takes the lowest four bits first and inserts each digit at the front, so the result has 16
// digits with leading zeros: 0x1A gives "000000000000001a".
std::string Hex(std::size_t value) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i, value >>= 4) text.insert(text.begin(), digits[value & 0xF]);
    return text;
}

// The result of create_directories is not looked at, because the lstat below decides. lstat does
// not follow a link, so a symbolic link in the folder's place is refused, as is a folder of
// another user.
bool MakePrivateFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    struct stat info{};
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) return false;
    return chmod(folder.c_str(), 0700) == 0;
}

// A connected app: what it sent so far.
struct Client {
    std::string in;
};

// Owns the schedule and the connected clients; the listener is only borrowed and is closed by
// RunAlarmHelper.
class Helper {
public:
    Helper(const AlarmPaths& paths, int listener) : paths_(paths), listener_(listener), schedule_(paths.schedule) {}

    int Run() {
        if (!schedule_.ok()) return 1;
        std::int64_t lastWork = NowMs();
        for (;;) {
            const std::int64_t now = NowMs();
            for (auto& due : schedule_.TakeDue(now)) Ring(due.alarm);
            // The data folder removed (the app's data wiped, a test's folder gone): nothing is left to ring.
            if (access(paths_.schedule.c_str(), F_OK) != 0) return 0;
            const auto next = schedule_.NextDueMs();
            // With an alarm still scheduled or a client still connected the helper stays, however
            // long ago the last work was.
            if (!next && clients_.empty() && NowMs() - lastWork >= LINGER_MS) return 0;
            // The wait runs to the next alarm but at most a second: due in 400 ms waits 400, due
            // in 5 s waits 1000, already past waits 0. The cap makes the loop look again at the
            // schedule file and at a clock that was changed.
            std::int64_t wait = next ? *next - NowMs() : LINGER_MS;
            if (wait > 1000) wait = 1000;
            if (wait < 0) wait = 0;
            std::vector<pollfd> fds;
            fds.push_back({listener_, POLLIN, 0});
            for (auto& [fd, client] : clients_) fds.push_back({fd, POLLIN, 0});
            // A timeout or an interrupted poll goes back to the top, where due alarms ring, and
            // does not count as work for the linger time.
            if (poll(fds.data(), fds.size(), static_cast<int>(wait)) <= 0) continue;
            lastWork = NowMs();
            if (fds[0].revents & POLLIN) Accept();
            // fds is a snapshot: a client accepted just now is first polled in the next round, and
            // Read may drop a client without upsetting this loop.
            for (std::size_t i = 1; i < fds.size(); ++i)
                if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) Read(fds[i].fd);
        }
    }

private:
    void Accept() {
        // Non-blocking, so that one slow client cannot hold up the loop and with it the alarms.
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return;
        // Only programs of the helper's own user may schedule its alarms.
        ucred peer{};
        socklen_t size = sizeof peer;
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != geteuid()) {
            close(fd);
            return;
        }
        clients_[fd] = Client{};
    }

    void Read(int fd) {
        char buffer[4096];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            Drop(fd);
            return;
        }
        Client& client = clients_[fd];
        client.in.append(buffer, static_cast<std::size_t>(got));
        // One read can bring several requests or part of one: "CLEAR\nCANC" is answered once and
        // leaves "CANC" for the next read.
        for (std::size_t end; (end = client.in.find('\n')) != std::string::npos;) {
            const std::string line = client.in.substr(0, end + 1);
            client.in.erase(0, end + 1);
            const std::string answer = Encode(Handle(line));
            // A partial write counts as a failure too. The return is needed because Drop erases
            // the entry that `client` refers to.
            if (write(fd, answer.data(), answer.size()) != static_cast<ssize_t>(answer.size())) {
                Drop(fd);
                return;
            }
        }
        // A line longer than any request can be is not a request: the client goes.
        if (client.in.size() > MAX_LINE) {
            const std::string answer = Encode(Answer{false, -1, "too-long"});
            (void)!write(fd, answer.data(), answer.size());
            Drop(fd);
        }
    }

    void Drop(int fd) {
        close(fd);
        clients_.erase(fd);
    }

    Answer Handle(const std::string& line) {
        const auto request = DecodeRequest(line);
        if (!request) return Answer{false, -1, "bad-request"};
        switch (request->kind) {
            case Request::Kind::Schedule: {
                // The request carries a delay, which becomes a fixed due time here; the answer
                // carries the id actually used, which matters when the request said -1.
                const int id = schedule_.Add(request->alarm, NowMs() + request->alarm.delayMs);
                return Answer{true, id, {}};
            }
            case Request::Kind::Cancel:
                // The alarm may be waiting or already shown, so both are dealt with; an id that is
                // unknown is still answered with OK.
                schedule_.Cancel(request->alarm.id);
                if (auto shown = schedule_.TakeShown(request->alarm.id)) DesktopNotice::Close(*shown);
                return Answer{true, request->alarm.id, {}};
            case Request::Kind::Clear:
                // Clear closes the notifications already shown and leaves the alarms still to ring
                // in place.
                for (std::uint32_t shown : schedule_.TakeShown()) DesktopNotice::Close(shown);
                return Answer{true, 0, {}};
        }
        return Answer{false, -1, "bad-request"};
    }

    void Ring(const Alarm& alarm) {
        DesktopNotice notice;
        notice.title = alarm.title;
        notice.body = alarm.body;
        notice.soundName = alarm.sound;
        notice.silent = alarm.silent;
        notice.urgency = static_cast<DesktopNotice::Urgency>(alarm.urgency);
        // Only a notice that got a service id is remembered, under the alarm's id, so that a later
        // Cancel or Clear can close it.
        if (auto serviceId = notice.Show()) schedule_.RememberShown(alarm.id, *serviceId);
    }

    AlarmPaths paths_;
    int listener_;
    AlarmSchedule schedule_;
    // Keyed by descriptor; Drop closes the descriptor and erases its entry together, so that a
    // reused number starts with an empty buffer.
    std::map<int, Client> clients_;
};

}  // namespace

AlarmPaths AlarmPaths::For(const std::string& dataFolder) {
    AlarmPaths paths;
    paths.folder = (std::filesystem::path(dataFolder) / "alarms").string();
    paths.schedule = paths.folder + "/alarms.sqlite";
    paths.lock = paths.folder + "/alarms.lock";
    paths.socket = paths.folder + "/alarms.sock";
    // The path needs room for its closing NUL: with Linux's 108-byte sun_path, 107 characters
    // still fit and 108 go to the other folder.
    if (paths.socket.size() >= sizeof(sockaddr_un{}.sun_path)) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        const std::string base = runtime && *runtime ? std::string(runtime) : "/tmp/ovenfeest-" + std::to_string(geteuid());
        paths.socket = base + "/ovenfeest-alarms/" + Hex(std::hash<std::string>{}(paths.folder)) + ".sock";
    }
    return paths;
}

bool AlarmPaths::Prepare() const {
    if (!MakePrivateFolder(folder)) return false;
    const std::string socketFolder = std::filesystem::path(socket).parent_path().string();
    if (socketFolder != folder) {
        const std::string parent = std::filesystem::path(socketFolder).parent_path().string();
        // Only a parent under /tmp is made private here, as anyone may create names there; a
        // parent from XDG_RUNTIME_DIR is left as it is.
        if (parent.rfind("/tmp/", 0) == 0 && !MakePrivateFolder(parent)) return false;
        if (!MakePrivateFolder(socketFolder)) return false;
    }
    return true;
}

int RunAlarmHelper(const std::string& dataFolder) {
    const AlarmPaths paths = AlarmPaths::For(dataFolder);
    if (!paths.Prepare()) return 1;
    const int lock = open(paths.lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) return 1;
    // The system lets go of the lock when its holder's process ends, so a crashed helper does not
    // block the next one.
    if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        close(lock);
        return 0;  // the folder's helper runs already
    }
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The copy stops one byte short of the zeroed array, which keeps the closing NUL.
    paths.socket.copy(address.sun_path, sizeof address.sun_path - 1);
    // A socket file left by a helper that ended abruptly would make bind fail. Holding the lock
    // means that no running helper still serves it.
    unlink(paths.socket.c_str());
    // The socket is made with no access for others from the start, then bound.
    const mode_t previous = umask(0177);
    const bool bound = listener >= 0 && bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    umask(previous);
    if (!bound || chmod(paths.socket.c_str(), 0600) != 0 || listen(listener, 16) != 0) {
        if (listener >= 0) close(listener);
        close(lock);
        return 1;
    }
    // The temporary Helper is destroyed at the end of this statement, so its database is closed
    // before the lock is released.
    const int code = Helper(paths, listener).Run();
    // Gone from the folder before the lock is let go: a request from now on starts a new helper.
    unlink(paths.socket.c_str());
    close(listener);
    close(lock);
    return code;
}

}  // namespace engine::alarms
