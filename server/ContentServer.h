#pragma once

#include <chrono>
#include <optional>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/ConnectionLimits.h"
#include "server/Digest.h"
#include "server/Faults.h"

namespace ovf::server {

// The catalogue and its generated pictures and clips as they ship with the program: content/ and
// content-media/ in share/ovenfeest beside the program's folder (installed or in a build folder).
std::filesystem::path DefaultContentDir();
std::filesystem::path DefaultMediaDir();

// The player service key the app is built with unless configured otherwise.
inline constexpr const char* kDefaultPlayerApiKey = "7e3c0d9a41b25f86c0e4a9d17b3f2c58";

struct ContentServerOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0 = any free port
  std::filesystem::path contentDir = DefaultContentDir();
  std::filesystem::path mediaDir = DefaultMediaDir();
  std::filesystem::path dataDir;  // votes and ratings; required
  std::string realm = "Ovenfeest";
  std::string user;      // digest user name; empty as for the production API
  std::string password;  // digest password; empty as for the production API
  std::string apiKey = kDefaultPlayerApiKey;
  std::chrono::seconds nonceLifetime{3600};
  // How long a kept-open connection may sit idle between requests. Stop does not wait for it.
  std::chrono::seconds keepAliveTimeout{2};
  // Deadlines per request and caps on connections (their idle time-out is keepAliveTimeout).
  ConnectionLimits connections;
  std::string minVersion;  // when set, every answer carries it as "version"
  std::filesystem::path tlsCert;  // with tlsKey: serve HTTPS
  std::filesystem::path tlsKey;
  std::vector<Fault> faults;  // in force from the start
  // When set, the newest article and video count as created this long after the start (the demo's
  // new marks).
  std::optional<std::chrono::seconds> newestPagesAfterStart;
  Clock clock;                // empty = the system clock
  std::function<void(std::chrono::milliseconds)> sleep;  // empty = this_thread::sleep_for
};

// The content service: the content API behind digest authentication (with its pictures), the
// interactive video store, the player service and its embeddable player page, and an admin
// endpoint for faults. It answers on a loopback port from its own threads; every method may be
// called from any thread, but Start and Stop not at the same time as each other.
class ContentServer {
 public:
  ContentServer();
  ~ContentServer();
  ContentServer(const ContentServer&) = delete;
  ContentServer& operator=(const ContentServer&) = delete;

  // Binds the port, loads the catalogue and starts answering. False, with the reason, when the
  // port, the data folder or the certificate cannot be used.
  bool Start(const ContentServerOptions& options, std::string* error = nullptr);
  void Stop();
  bool IsRunning() const;

  int Port() const;
  // "http://127.0.0.1:PORT" (https with a certificate): the content API's HOST_URL and the player
  // service's base address.
  std::string BaseAddress() const;
  // The interactive video store's base address: BaseAddress() + "/content/public/interactivevideo".
  std::string InteractiveVideoBase() const;
  // Problems met while loading the catalogue (files skipped).
  std::vector<std::string> CatalogueProblems() const;

  // The faults in force; tests change them directly, others through POST /admin/faults.
  FaultTable& Faults();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ovf::server
