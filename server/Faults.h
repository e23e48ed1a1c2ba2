#pragma once

#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "server/Json.h"

namespace ovf::server {

// Misbehaviour the service can be asked for, so that a client's failure handling can be exercised.
enum class FaultKind {
  Delay,               // wait `delayMs` before answering
  Http500,             // status 500 with an HTML page
  MalformedJson,       // a body that starts like JSON but does not parse
  ErrorRecord,         // the API's error record instead of the answer
  DropConnection,      // announce the full body, send half, close the connection
  MinVersion,          // put `version` into the answer
  TinyPicture,         // an 8 x 8 picture instead of the real one
  UndecodablePicture,  // bytes that no picture decoder accepts
  UnquotedQop,         // a digest challenge with qop=auth unquoted
  MissingNonce,        // a digest challenge without a nonce
};

std::string_view ToString(FaultKind kind);
// The two faults that replace the digest challenge, and all others.
bool IsChallengeFault(FaultKind kind);
inline bool IsAnswerFault(FaultKind kind) { return !IsChallengeFault(kind); }
std::optional<FaultKind> FaultKindFromString(std::string_view name);

struct Fault {
  FaultKind kind = FaultKind::Delay;
  std::string pathPrefix = "/";  // applies to every request whose path starts with it
  int delayMs = 0;               // Delay
  std::string version;           // MinVersion
  int times = 0;                 // how many requests it affects; 0 = every request until cleared

  Json ToJson() const;
  static std::optional<Fault> FromJson(const Json& json, std::string* error);
  // The command-line form KIND:PATH[:ARGUMENT], for example "delay:/qamapi:1500",
  // "http-500:/qamapi/ovf/1.0.0/home" or "min-version:/:2.0.0".
  static std::optional<Fault> FromText(std::string_view text, std::string* error);
};

// The faults in force; read by every request, changed by the admin endpoint and tests.
class FaultTable {
 public:
  void Set(std::vector<Fault> faults);
  void Add(Fault fault);
  void Clear();
  std::vector<Fault> List() const;

  // The faults of the kinds `which` accepts that apply to a request for `path`, in the order they
  // were set. Faults limited to a number of requests count this one.
  std::vector<Fault> Take(std::string_view path, bool (*which)(FaultKind));

 private:
  mutable std::shared_mutex mutex_;
  std::vector<Fault> faults_;
};

}  // namespace ovf::server
