#pragma once

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "server/ConnectionLimits.h"

namespace ovf::server {

// An HTTP server whose workers only ever see complete requests. One thread of its own reads every
// connection without blocking until a whole request (headers and body, framed without ambiguity) has
// arrived within its deadlines, and only then hands it to a worker, which runs the routes on the
// buffered bytes and writes the answer. A client that sends a byte a second ties up no worker: it is
// answered 408 when its deadline passes. Serves HTTPS when given a certificate and key.
class GuardedServer : public httplib::Server {
 public:
  // An error answer of the gate's own (408, 400, 413, 431, 501, 503), as its body and content type.
  using ErrorBody = std::function<std::string(int status, const std::string& reason)>;

  GuardedServer(ConnectionLimits limits, ErrorBody errorBody);
  ~GuardedServer() override;

  // False, with the reason, when the certificate or key cannot be used.
  bool UseTls(const std::filesystem::path& certificate, const std::filesystem::path& key, std::string* error);

  // Once bound: lets the kernel queue many connections before they are accepted. The library listens
  // with a queue of five, and a sixth client connecting in the same instant waits a second for its
  // connection to be retried.
  void WidenAcceptQueue();

  // Ends the gate: nothing more is read or answered, connections are closed, handlers still running
  // have their writes refused. Call before httplib's stop().
  void Close();
  bool closing() const;
  // Waits for `duration`, or less when the gate closes meanwhile; false then. Long handlers (a
  // delay asked for by a fault) wait with this so that a stop does not wait for them.
  bool SleepUnlessClosing(std::chrono::milliseconds duration);

 private:
  bool process_and_close_socket(socket_t sock) override;

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ovf::server
