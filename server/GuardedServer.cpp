/*
 * Puts a gate between the HTTP library's listener and its request handling, so that a slow or
 * silent client costs a file descriptor and not a worker. The listener thread counts and admits a
 * socket, the gate thread reads it through epoll until one request is whole, and a worker answers
 * that request and hands the connection back. A connection travels as a unique_ptr through
 * `incoming`, `reading` and `ready`, so one thread at a time holds it and its fields need no lock.
 * The lists and counters do, and closing stops the threads before it releases what is left.
 */
#include "server/GuardedServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/RequestFraming.h"

namespace ovf::server {
namespace {

using SteadyClock = std::chrono::steady_clock;

std::string_view StatusText(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Error";
  }
}

// An address of another family gives an empty text, and PortOf gives 0 for it.
std::string AddressText(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
  } else if (address.ss_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
  }
  return text;
}

int PortOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
  if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  return 0;
}

// One client's socket with its unanswered bytes and the state of its current request. It outlives
// single requests: Serve resets the request fields and keeps `ssl`, `handshakeDone` and `served`.
struct Connection {
  int fd = -1;
  SSL* ssl = nullptr;
  bool handshakeDone = false;
  bool wantWrite = false;  // the TLS handshake waits to write
  std::string address;
  std::string buffer;  // received and not yet answered
  bool peerClosed = false;
  // Set once bytes of a request are in the buffer. It switches the deadline from idle time to
  // request time and decides whether a late client is sent a 408.
  bool requestStarted = false;
  bool headersDone = false;
  bool continueSent = false;
  int served = 0;
  SteadyClock::time_point idleSince;
  SteadyClock::time_point requestStart;
};

}  // namespace

struct GuardedServer::Impl {
  GuardedServer& server;
  ConnectionLimits limits;
  ErrorBody errorBody;
  // Null means plain HTTP. Connections get their own SSL object from it in TakeIncoming.
  SSL_CTX* tls = nullptr;

  std::atomic<bool> closing{false};
  int epoll = -1;
  int wake = -1;
  std::thread gate;
  std::vector<std::thread> workers;

  std::mutex mutex;  // guards everything below
  std::condition_variable workAvailable;
  std::condition_variable closed;
  std::vector<std::unique_ptr<Connection>> incoming;  // for the gate thread: new or answered
  std::deque<std::pair<std::unique_ptr<Connection>, std::size_t>> ready;  // complete requests and their length
  // Admitted connections per address text. Entries go when they reach 0, so the map holds just the
  // addresses that are connected now.
  std::unordered_map<std::string, int> perClient;
  // Admitted connections wherever they are, including those a worker is serving.
  int open = 0;

  // Owned by the gate thread alone.
  std::unordered_map<int, std::unique_ptr<Connection>> reading;

  // The threads start in the body, after all members exist and after both descriptors are set,
  // because GateLoop uses them at once. At least one worker runs even if the limit says 0.
  Impl(GuardedServer& owner, ConnectionLimits l, ErrorBody body) : server(owner), limits(l), errorBody(std::move(body)) {
    epoll = epoll_create1(EPOLL_CLOEXEC);
    wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = wake;
    epoll_ctl(epoll, EPOLL_CTL_ADD, wake, &event);
    gate = std::thread([this] { GateLoop(); });
    for (int i = 0; i < std::max(1, limits.workers); ++i) workers.emplace_back([this] { WorkerLoop(); });
  }

  ~Impl() {
    Close();
    if (tls) SSL_CTX_free(tls);
    ::close(epoll);
    ::close(wake);
  }

  // The eventfd adds up its writes, so several wakes before the gate reads may show as one event.
  // That is enough, since TakeIncoming empties the whole list. Push to `incoming` first, then
  // wake.
  void Wake() {
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wake, &one, sizeof one);
  }

  // The first call does the work; later ones, such as the destructor's, return at once without
  // waiting for it. It joins the gate and the workers, so it must not be called from one of them.
  void Close() {
    if (closing.exchange(true)) return;
    Wake();
    {
      // `closing` was set without the mutex. Taking it here means a waiter that still saw false is
      // already asleep when the notification comes, so none misses it.
      std::lock_guard lock(mutex);
      workAvailable.notify_all();
      closed.notify_all();
    }
    if (gate.joinable()) gate.join();
    for (auto& worker : workers)
      if (worker.joinable()) worker.join();
    // With the threads gone, nobody else will take these connections. They are moved out first
    // because Release locks the same mutex.
    std::vector<std::unique_ptr<Connection>> left;
    {
      std::lock_guard lock(mutex);
      left = std::move(incoming);
      for (auto& [connection, length] : ready) left.push_back(std::move(connection));
      ready.clear();
    }
    for (auto& connection : left) Release(std::move(connection));
  }

  // ---- accepting (the listener's thread)

  void Accept(int fd) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length);
    // ReadAvailable reads until the socket would block; on a blocking socket that last read would
    // stall the gate thread for all clients.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    connection->address = AddressText(peer);
    connection->idleSince = SteadyClock::now();
    bool refused = false;
    {
      // Limits and counters are checked and raised under one lock, as other threads lower them in
      // Release. If maxPerClient is 8, the ninth connection finds `fromThere` at 8 and is refused.
      std::lock_guard lock(mutex);
      int& fromThere = perClient[connection->address];
      refused = closing || open >= limits.maxConnections || fromThere >= limits.maxPerClient;
      if (!refused) {
        ++fromThere;
        ++open;
        incoming.push_back(std::move(connection));
      } else if (fromThere == 0) {
        // The lookup above created the entry; a refused connection is not counted, so an entry at
        // 0 is taken out again.
        perClient.erase(connection->address);
      }
    }
    if (!refused) {
      Wake();
      return;
    }
    // Refused before TLS starts: a plain answer can only be given over plain HTTP.
    if (!tls && !closing) SendError(*connection, 503, "too many connections from this address");
    // Not Release, which would lower counters that were never raised for this connection.
    CloseSocket(*connection);
  }

  // ---- the gate thread: reading until a request is whole

  void GateLoop() {
    std::vector<epoll_event> events(64);
    while (!closing) {
      int wait = 1000;
      auto now = SteadyClock::now();
      for (auto& [fd, connection] : reading) {
        // The cast drops fractions, so 0.4 ms left would become a wait of 0 and the loop would
        // spin; adding 1 prevents that. A deadline 250 ms away cuts the wait from 1000 to 251, and
        // one well past gives 0.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline(*connection) - now).count() + 1;
        wait = static_cast<int>(std::clamp<long long>(left, 0, wait));
      }
      int count = epoll_wait(epoll, events.data(), static_cast<int>(events.size()), wait);
      if (closing) break;
      for (int i = 0; i < count; ++i) {
        int fd = events[i].data.fd;
        if (fd == wake) {
          std::uint64_t value;
          // Drained before TakeIncoming runs: a connection pushed after that swap raises a fresh
          // event and is not left until the time-out.
          [[maybe_unused]] auto drained = ::read(wake, &value, sizeof value);
          continue;
        }
        auto found = reading.find(fd);
        if (found != reading.end()) Receive(found->second);
      }
      // After the events, not before: a descriptor closed during the loop above may be reused by a
      // new connection, and an old event with that number must not find it in `reading`.
      TakeIncoming();
      now = SteadyClock::now();
      // Collected first, because Detach erases from `reading` and would upset the iteration.
      std::vector<int> expired;
      for (auto& [fd, connection] : reading)
        if (Deadline(*connection) <= now) expired.push_back(fd);
      for (int fd : expired) {
        auto connection = Detach(fd);
        // A request begun and not finished in time is told so; an idle connection is just closed.
        if (connection->requestStarted) SendError(*connection, 408, "the request did not arrive in time");
        Release(std::move(connection));
      }
    }
    for (auto& [fd, connection] : reading) Release(std::move(connection));
    reading.clear();
  }

  // Both request deadlines count from the request's first bytes. Finishing the headers swaps the
  // limit but does not restart the clock, and neither does a trickle of further bytes. A TLS
  // handshake falls under the idle limit, as no request has started yet.
  SteadyClock::time_point Deadline(const Connection& connection) const {
    if (!connection.requestStarted) return connection.idleSince + limits.idleTimeout;
    return connection.requestStart + (connection.headersDone ? limits.requestDeadline : limits.headerDeadline);
  }

  void TakeIncoming() {
    // Swapped out so that the lock is short, and because Release below takes the mutex itself.
    std::vector<std::unique_ptr<Connection>> taken;
    {
      std::lock_guard lock(mutex);
      taken.swap(incoming);
    }
    for (auto& connection : taken) {
      // A connection coming back from a worker already has its SSL object and must keep it, with
      // its keys and any data read ahead.
      if (tls && !connection->ssl) {
        connection->ssl = SSL_new(tls);
        if (!connection->ssl) {
          Release(std::move(connection));
          continue;
        }
        SSL_set_fd(connection->ssl, connection->fd);
        SSL_set_accept_state(connection->ssl);
      }
      int fd = connection->fd;
      epoll_event event{};
      event.events = EPOLLIN | EPOLLRDHUP;
      event.data.fd = fd;
      if (epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event) != 0) {
        Release(std::move(connection));
        continue;
      }
      auto& placed = reading[fd] = std::move(connection);
      // An answered connection may hold the start of its next request already (pipelining, or TLS
      // records read ahead).
      if (!placed->buffer.empty() || (placed->ssl && SSL_has_pending(placed->ssl))) Receive(placed);
    }
  }

  // `fd` must be in `reading`. Leaving epoll matters as much as leaving the map: otherwise the
  // gate would keep getting events for a socket that a worker is using or that is about to be
  // closed.
  std::unique_ptr<Connection> Detach(int fd) {
    auto found = reading.find(fd);
    std::unique_ptr<Connection> connection = std::move(found->second);
    reading.erase(found);
    epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
    return connection;
  }

  void Receive(std::unique_ptr<Connection>& connection) {
    // Copied first, because Detach erases the map entry that `connection` refers to.
    int fd = connection->fd;
    if (!ReadAvailable(*connection)) {
      Release(Detach(fd));
      return;
    }
    if (connection->wantWrite) {
      epoll_event event{};
      event.events = EPOLLIN | EPOLLRDHUP | EPOLLOUT;
      event.data.fd = fd;
      epoll_ctl(epoll, EPOLL_CTL_MOD, fd, &event);
    }
    Frame(fd);
  }

  // Reads whatever the socket holds now. False when the connection failed.
  bool ReadAvailable(Connection& connection) {
    char chunk[16384];
    // Keeps a client that sends without pause from growing the buffer without end. The size is
    // tested before each read, so the buffer can pass `cap` by less than one chunk.
    std::size_t cap = limits.maxHeaderBytes + limits.maxBodyBytes + sizeof chunk;
    if (connection.ssl && !connection.handshakeDone) {
      int result = SSL_do_handshake(connection.ssl);
      if (result != 1) {
        // SSL_get_error consults the thread's error queue, so the queue is cleared only after the
        // call. An entry left behind could be taken for a failure of the next connection this
        // thread handles.
        int error = SSL_get_error(connection.ssl, result);
        connection.wantWrite = error == SSL_ERROR_WANT_WRITE;
        ERR_clear_error();
        // An unfinished handshake counts as success; Frame then finds an empty buffer and waits
        // for the next event.
        return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE;
      }
      connection.handshakeDone = true;
      connection.wantWrite = false;
    }
    while (connection.buffer.size() < cap && !connection.peerClosed) {
      if (connection.ssl) {
        int n = SSL_read(connection.ssl, chunk, sizeof chunk);
        if (n > 0) {
          connection.buffer.append(chunk, static_cast<std::size_t>(n));
          continue;
        }
        int error = SSL_get_error(connection.ssl, n);
        ERR_clear_error();
        if (error == SSL_ERROR_WANT_READ) break;
        // Treated like a half-close on plain HTTP, so a request that has arrived whole is still
        // answered.
        if (error == SSL_ERROR_ZERO_RETURN || error == SSL_ERROR_SYSCALL) {
          connection.peerClosed = true;
          break;
        }
        return false;
      }
      ssize_t n = ::recv(connection.fd, chunk, sizeof chunk, 0);
      if (n > 0) {
        connection.buffer.append(chunk, static_cast<std::size_t>(n));
      } else if (n == 0) {
        connection.peerClosed = true;  // half-closed: what was sent is still answered
      } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
        break;
      } else if (errno != EINTR) {
        return false;
      }
    }
    if (!connection.requestStarted && !connection.buffer.empty()) {
      connection.requestStarted = true;
      // Set when the request's first bytes are seen and left alone by later reads, so sending
      // slowly does not buy more time.
      connection.requestStart = SteadyClock::now();
    }
    return true;
  }

  void Frame(int fd) {
    Connection& connection = *reading.at(fd);
    if (connection.buffer.empty()) {
      if (connection.peerClosed) Release(Detach(fd));
      return;
    }
    // Runs over the whole buffer after each read. Bytes beyond `framing.length` belong to a
    // following request and stay in the buffer until Serve has answered this one.
    Framing framing = FrameRequest(connection.buffer, {limits.maxHeaderBytes, limits.maxBodyBytes});
    connection.headersDone = framing.headerLength > 0;
    if (framing.state == Framing::State::Refused) {
      auto detached = Detach(fd);
      SendError(*detached, framing.status, framing.reason);
      Release(std::move(detached));
      return;
    }
    if (framing.state == Framing::State::Incomplete) {
      if (connection.peerClosed) {
        Release(Detach(fd));  // the client stopped sending halfway; there is nothing to answer
      } else if (framing.expectsContinue && !connection.continueSent) {
        // Remembered so that the interim answer goes out once per request, and so that
        // BufferedStream swallows the library's own.
        connection.continueSent = true;
        static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        WriteNow(connection, kContinue);
      }
      return;
    }
    // From here a worker owns the connection, and the gate sees it again only through `incoming`.
    // Its next request is therefore not framed before this one is answered, which keeps the
    // answers in order.
    auto detached = Detach(fd);
    std::lock_guard lock(mutex);
    ready.emplace_back(std::move(detached), framing.length);
    workAvailable.notify_one();
  }

  // ---- workers: one complete request each

  void WorkerLoop() {
    for (;;) {
      std::unique_ptr<Connection> connection;
      std::size_t length = 0;
      {
        std::unique_lock lock(mutex);
        workAvailable.wait(lock, [&] { return closing || !ready.empty(); });
        // Requests still in `ready` are left there when closing; Close releases their connections
        // after the join.
        if (closing) return;
        connection = std::move(ready.front().first);
        length = ready.front().second;
        ready.pop_front();
      }
      // Runs outside the lock, so that the other workers and the gate go on while an answer is
      // made.
      Serve(std::move(connection), length);
    }
  }

  class BufferedStream;

  void Serve(std::unique_ptr<Connection> connection, std::size_t length);

  // ---- writing

  // Writes all of `data` within the write time-out; false when the peer does not take it or the
  // gate is closing.
  bool Write(Connection& connection, const char* data, std::size_t size) {
    std::size_t done = 0;
    // Fixed once for all of `data`, so the waits between partial writes share one allowance.
    auto giveUp = SteadyClock::now() + limits.writeTimeout;
    while (done < size) {
      if (closing) return false;
      short waitFor = POLLOUT;
      if (connection.ssl) {
        // SSL_write takes an int, hence at most 1 << 30 bytes (1 GiB) per call; the loop sends the
        // rest.
        int n = SSL_write(connection.ssl, data + done, static_cast<int>(std::min<std::size_t>(size - done, 1 << 30)));
        if (n > 0) {
          done += static_cast<std::size_t>(n);
          continue;
        }
        int error = SSL_get_error(connection.ssl, n);
        ERR_clear_error();
        // TLS may have to read before it can go on writing. Polling for POLLOUT would then return
        // at once, again and again, without progress.
        if (error == SSL_ERROR_WANT_READ) waitFor = POLLIN;
        else if (error != SSL_ERROR_WANT_WRITE) return false;
      } else {
        ssize_t n = ::send(connection.fd, data + done, size - done, MSG_NOSIGNAL);
        if (n > 0) {
          done += static_cast<std::size_t>(n);
          continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - SteadyClock::now()).count();
      if (left <= 0) return false;
      pollfd target{connection.fd, waitFor, 0};
      // Short waits, so that a closing gate is noticed while a slow reader holds the answer up.
      ::poll(&target, 1, static_cast<int>(std::min<long long>(left, 100)));
    }
    return true;
  }

  // Best effort, without waiting: the gate thread never blocks on one client.
  void WriteNow(Connection& connection, std::string_view data) {
    if (connection.ssl) {
      if (connection.handshakeDone) SSL_write(connection.ssl, data.data(), static_cast<int>(data.size()));
      ERR_clear_error();
    } else {
      [[maybe_unused]] auto sent = ::send(connection.fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
  }

  // The answer announces "Connection: close", so callers must close the connection afterwards.
  // Without an ErrorBody function the reason itself is the body. On a TLS connection whose
  // handshake is unfinished, WriteNow sends nothing.
  void SendError(Connection& connection, int status, const std::string& reason) {
    std::string body = errorBody ? errorBody(status, reason) : reason;
    std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + std::string(StatusText(status)) +
                         "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
                         "\r\nConnection: close\r\n\r\n" + body;
    WriteNow(connection, answer);
  }

  // ---- closing

  static void CloseSocket(Connection& connection) {
    if (connection.ssl) {
      // Called once: it sends the closing notice without waiting for the client's. SSL_free leaves
      // the descriptor open, since SSL_set_fd does not hand over its ownership, so the socket is
      // closed separately below.
      SSL_shutdown(connection.ssl);
      ERR_clear_error();
      SSL_free(connection.ssl);
      connection.ssl = nullptr;
    }
    if (connection.fd < 0) return;
    // What the client sent and nobody read would turn the close into a reset, which can destroy an
    // error answer still on its way; read it away and end our side first.
    char sink[4096];
    // At most 64 reads of 4096 bytes, 262144 in all, so a client that keeps sending cannot hold
    // this thread here.
    for (int i = 0; i < 64 && ::recv(connection.fd, sink, sizeof sink, MSG_DONTWAIT) > 0; ++i) {
    }
    ::shutdown(connection.fd, SHUT_WR);
    ::close(connection.fd);
    connection.fd = -1;
  }

  // Undoes the counting in Accept, so it must run once for each admitted connection. Callers must
  // not hold `mutex`, which is locked here after the socket work is done.
  void Release(std::unique_ptr<Connection> connection) {
    if (!connection) return;
    CloseSocket(*connection);
    std::lock_guard lock(mutex);
    auto found = perClient.find(connection->address);
    if (found != perClient.end() && --found->second <= 0) perClient.erase(found);
    --open;
  }

  void Return(std::unique_ptr<Connection> connection) {
    {
      std::lock_guard lock(mutex);
      if (!closing) {
        incoming.push_back(std::move(connection));
      }
    }
    // Still set only if the gate was closing and the push above did not happen. Released outside
    // that block because Release locks the mutex again.
    if (connection) {
      Release(std::move(connection));
      return;
    }
    Wake();
  }
};

// The request's own bytes to read, the connection to write the answer on.
class GuardedServer::Impl::BufferedStream : public httplib::Stream {
 public:
  BufferedStream(Impl& gate, Connection& connection, std::size_t length) : gate_(gate), connection_(connection), length_(length) {}

  bool is_readable() const override { return position_ < length_; }
  bool is_writable() const override { return !gate_.closing; }
  // Ends at this request's length even if the buffer holds more. With length 120 and position 100,
  // a read of 64 gives 20 bytes and the next gives 0, the end of the stream, so a handler cannot
  // run into the following request.
  ssize_t read(char* into, size_t size) override {
    std::size_t n = std::min(size, length_ - position_);
    std::memcpy(into, connection_.buffer.data() + position_, n);
    position_ += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* data, size_t size) override {
    // The gate answered "Expect: 100-continue" itself while it waited for the body; the routes'
    // own interim answer would be a second one.
    static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    if (connection_.continueSent && std::string_view(data, size) == kContinue) return static_cast<ssize_t>(size);
    // Once a write has failed, later ones fail at once instead of each waiting for the time-out,
    // and Serve learns of it through failed().
    if (failed_ || !gate_.Write(connection_, data, size)) {
      failed_ = true;
      return -1;
    }
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override { Endpoint(getpeername, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { Endpoint(getsockname, ip, port); }
  socket_t socket() const override { return connection_.fd; }
  bool failed() const { return failed_; }

 private:
  // `query` is getpeername or getsockname. If it fails, the zeroed address has no known family,
  // giving an empty text and port 0.
  void Endpoint(int (*query)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    query(connection_.fd, reinterpret_cast<sockaddr*>(&address), &size);
    ip = AddressText(address);
    port = PortOf(address);
  }

  Impl& gate_;
  Connection& connection_;
  std::size_t length_;
  std::size_t position_ = 0;
  bool failed_ = false;
};

// Answers the request in the first `length` bytes of the buffer, then releases the connection or
// gives it back to the gate. `served` lasts across requests: the one that raises it from 999 to
// 1000 is the connection's last.
void GuardedServer::Impl::Serve(std::unique_ptr<Connection> connection, std::size_t length) {
  // A half-closed client gets its answer and then the end of the connection.
  bool closeAfter = closing || connection->peerClosed || ++connection->served >= 1000;
  bool connectionClosed = false;
  bool written = false;
  {
    // The stream refers to the connection, so its scope ends before the connection is moved on.
    BufferedStream stream(*this, *connection, length);
    written = server.process_request(stream, closeAfter, connectionClosed, nullptr) && !stream.failed();
  }
  // With 500 bytes buffered and a length of 300, 200 bytes of the next request remain. It then
  // counts as started, and its clock runs from now, not from when those bytes arrived.
  connection->buffer.erase(0, length);
  connection->continueSent = false;
  connection->headersDone = false;
  connection->idleSince = SteadyClock::now();
  connection->requestStarted = !connection->buffer.empty();
  connection->requestStart = connection->idleSince;
  if (!written || closeAfter || connectionClosed || closing) {
    Release(std::move(connection));
    return;
  }
  Return(std::move(connection));
}

GuardedServer::GuardedServer(ConnectionLimits limits, ErrorBody errorBody)
    : impl_(std::make_unique<Impl>(*this, limits, std::move(errorBody))) {
  // The listener hands each accepted socket straight to the gate; no worker waits on a connection.
  new_task_queue = [] {
    struct Inline : httplib::TaskQueue {
      void enqueue(std::function<void()> fn) override { fn(); }
      void shutdown() override {}
    };
    // The library takes ownership of the queue. It runs each task on the listener's thread, where
    // Accept does little more than count and pass on the socket.
    return new Inline;
  };
}

// Stops the threads while the whole object still exists, since workers call process_request on it.
GuardedServer::~GuardedServer() { impl_->Close(); }

// Builds and checks a complete context before replacing the current one, so a failure leaves the
// earlier setting in force. The gate and the listener read `tls` without a lock, so call this
// before connections are accepted.
bool GuardedServer::UseTls(const std::filesystem::path& certificate, const std::filesystem::path& key, std::string* error) {
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  bool ok = context && SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) == 1 &&
            SSL_CTX_use_certificate_chain_file(context, certificate.c_str()) == 1 &&
            SSL_CTX_use_PrivateKey_file(context, key.c_str(), SSL_FILETYPE_PEM) == 1 && SSL_CTX_check_private_key(context) == 1;
  ERR_clear_error();
  if (!ok) {
    if (context) SSL_CTX_free(context);
    if (error) *error = "the certificate or key cannot be used";
    return false;
  }
  // Partial writes let SSL_write report progress after part of the data, which Write adds to
  // `done`. The second mode allows a retry from a buffer at another address.
  SSL_CTX_set_mode(context, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  if (impl_->tls) SSL_CTX_free(impl_->tls);
  impl_->tls = context;
  return true;
}

// Calling listen() again on a listening socket changes the length of its queue. Before the server
// has a socket this does nothing.
void GuardedServer::WidenAcceptQueue() {
  socket_t listening = svr_sock_;
  if (listening != INVALID_SOCKET) ::listen(listening, SOMAXCONN);
}

void GuardedServer::Close() { impl_->Close(); }

// True after the full duration, false as soon as the server closes or if it already has. The wait
// gives up the mutex, so sleepers do not hold up the gate.
bool GuardedServer::SleepUnlessClosing(std::chrono::milliseconds duration) {
  std::unique_lock lock(impl_->mutex);
  return !impl_->closed.wait_for(lock, duration, [this] { return impl_->closing.load(); });
}
bool GuardedServer::closing() const { return impl_->closing; }

// Despite the name, an admitted socket stays open and belongs to the gate from here on. The result
// is true for refused sockets as well.
bool GuardedServer::process_and_close_socket(socket_t sock) {
  impl_->Accept(sock);
  return true;
}

}  // namespace ovf::server
