#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace engine {

// An HTTP (or HTTPS) server on a free loopback port, listening on its own thread from construction to
// destruction. Tests add their routes through server() before calling Start().
class LoopbackServer {
public:
    LoopbackServer() : server_(std::make_unique<httplib::Server>()) {}
    LoopbackServer(const std::string& certFile, const std::string& keyFile)
        : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())), secure_(true) {}
    ~LoopbackServer() {
        // Stopping before the accept loop has begun would leave that loop waiting on a closed socket.
        while (started_ && !server_->is_running()) std::this_thread::yield();
        server_->stop();
        if (thread_.joinable()) thread_.join();
    }

    httplib::Server& server() { return *server_; }

    void Start() {
        server_->set_tcp_nodelay(true);
        server_->set_keep_alive_max_count(1000);  // as a real server would, so that reuse shows
        port_ = server_->bind_to_any_port("127.0.0.1");
        // The socket listens from bind_to_any_port on, so clients may connect before the thread runs.
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        started_ = port_ > 0;
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return std::string(secure_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    std::unique_ptr<httplib::Server> server_;
    bool secure_ = false;
    int port_ = 0;
    bool started_ = false;
    std::thread thread_;
};

}  // namespace engine
