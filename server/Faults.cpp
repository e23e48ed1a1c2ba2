/*
 * Keeps the list of faults to inflict on matching requests and reads faults from JSON or
 * command-line text. Both readers start from a default fault, overwrite what the input gives and
 * end in the same check, so they share one set of limits. The table is shared between threads:
 * listing copies it under a shared lock, while changing it or taking faults from it needs the
 * exclusive lock, because taking uses up limited ones.
 */
#include "server/Faults.h"

#include <array>
#include <charconv>
#include <mutex>
#include <utility>

namespace ovf::server {
namespace {

// Both directions of the name conversion search this table. A kind without a row would be written
// as "unknown", which cannot be read back.
constexpr std::array<std::pair<FaultKind, std::string_view>, 10> kNames{{
    {FaultKind::Delay, "delay"},
    {FaultKind::Http500, "http-500"},
    {FaultKind::MalformedJson, "malformed-json"},
    {FaultKind::ErrorRecord, "error-record"},
    {FaultKind::DropConnection, "drop-connection"},
    {FaultKind::MinVersion, "min-version"},
    {FaultKind::TinyPicture, "tiny-picture"},
    {FaultKind::UndecodablePicture, "undecodable-picture"},
    {FaultKind::UnquotedQop, "unquoted-qop"},
    {FaultKind::MissingNonce, "missing-nonce"},
}};

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// The limits on delay and version apply to their own kinds alone; path and times are checked for
// every kind. A delay of 600000 passes, 600001 does not.
bool Validate(const Fault& fault, std::string* error) {
  if (fault.pathPrefix.empty() || fault.pathPrefix.front() != '/') {
    return Fail(error, "a fault's path must start with /");
  }
  if (fault.kind == FaultKind::Delay && (fault.delayMs < 0 || fault.delayMs > 600000)) {
    return Fail(error, "a delay must lie between 0 and 600000 ms");
  }
  if (fault.kind == FaultKind::MinVersion && fault.version.empty()) {
    return Fail(error, "min-version needs a version");
  }
  if (fault.times < 0) return Fail(error, "times must not be negative");
  return true;
}

}  // namespace

std::string_view ToString(FaultKind kind) {
  for (const auto& [value, name] : kNames) {
    if (value == kind) return name;
  }
  return "unknown";
}

std::optional<FaultKind> FaultKindFromString(std::string_view name) {
  for (const auto& [value, text] : kNames) {
    if (text == name) return value;
  }
  return std::nullopt;
}

Json Fault::ToJson() const {
  Json json = Json::MakeObject();
  json.Set("kind", std::string(ToString(kind)));
  json.Set("path", pathPrefix);
  if (kind == FaultKind::Delay) json.Set("delay_ms", delayMs);
  if (kind == FaultKind::MinVersion) json.Set("version", version);
  if (times) json.Set("times", times);
  return json;
}

// Absent members keep the defaults of a new Fault, so {"kind":"delay"} means a delay of 0 on every
// path until cleared.
std::optional<Fault> Fault::FromJson(const Json& json, std::string* error) {
  if (!json.IsObject()) {
    Fail(error, "a fault is an object");
    return std::nullopt;
  }
  Fault fault;
  const Json* kind = json.Find("kind");
  auto parsed = kind ? FaultKindFromString(kind->AsString()) : std::nullopt;
  if (!parsed) {
    Fail(error, "unknown fault kind");
    return std::nullopt;
  }
  fault.kind = *parsed;
  if (const Json* path = json.Find("path")) fault.pathPrefix = path->AsString();
  if (const Json* delay = json.Find("delay_ms")) fault.delayMs = static_cast<int>(delay->AsInt(-1));
  if (const Json* version = json.Find("version")) fault.version = version->AsString();
  if (const Json* times = json.Find("times")) fault.times = static_cast<int>(times->AsInt(-1));
  if (!Validate(fault, error)) return std::nullopt;
  return fault;
}

std::optional<Fault> Fault::FromText(std::string_view text, std::string* error) {
  Fault fault;
  // For "delay:/qamapi:1500", `first` is 5, the second colon is at 7 in the rest, and the argument
  // is "1500". Without any colon the whole text is the kind and the path stays "/".
  auto first = text.find(':');
  auto parsed = FaultKindFromString(text.substr(0, first));
  if (!parsed) {
    Fail(error, "unknown fault kind in '" + std::string(text) + "'");
    return std::nullopt;
  }
  fault.kind = *parsed;
  std::string_view argument;
  if (first != std::string_view::npos) {
    std::string_view rest = text.substr(first + 1);
    auto second = rest.find(':');
    fault.pathPrefix = std::string(rest.substr(0, second));
    if (second != std::string_view::npos) argument = rest.substr(second + 1);
  }
  if (fault.kind == FaultKind::Delay) {
    auto result = std::from_chars(argument.data(), argument.data() + argument.size(), fault.delayMs);
    // The number must fill the whole argument: "1500ms" stops the parse early and an empty
    // argument gives an error code, so both are refused.
    if (result.ec != std::errc() || result.ptr != argument.data() + argument.size()) {
      Fail(error, "delay needs a number of milliseconds: delay:PATH:MS");
      return std::nullopt;
    }
  } else if (fault.kind == FaultKind::MinVersion) {
    fault.version = std::string(argument);
  }
  if (!Validate(fault, error)) return std::nullopt;
  return fault;
}

void FaultTable::Set(std::vector<Fault> faults) {
  std::unique_lock lock(mutex_);
  faults_ = std::move(faults);
}

void FaultTable::Add(Fault fault) {
  std::unique_lock lock(mutex_);
  faults_.push_back(std::move(fault));
}

void FaultTable::Clear() { Set({}); }

std::vector<Fault> FaultTable::List() const {
  std::shared_lock lock(mutex_);
  return faults_;
}

bool IsChallengeFault(FaultKind kind) { return kind == FaultKind::UnquotedQop || kind == FaultKind::MissingNonce; }

std::vector<Fault> FaultTable::Take(std::string_view path, bool (*which)(FaultKind)) {
  {
    // The common case, no faults at all, only reads.
    std::shared_lock lock(mutex_);
    if (faults_.empty()) return {};
  }
  std::unique_lock lock(mutex_);
  std::vector<Fault> matching;
  for (auto it = faults_.begin(); it != faults_.end();) {
    // A plain text prefix, not whole path segments: "/home" also matches "/homepage".
    if (!which(it->kind) || path.substr(0, it->pathPrefix.size()) != it->pathPrefix) {
      ++it;
      continue;
    }
    // Copied before the count drops. With times 2, the first match leaves 1 and the second removes
    // the fault; times 0 skips the decrement and stays.
    matching.push_back(*it);
    if (it->times > 0 && --it->times == 0) {
      it = faults_.erase(it);
    } else {
      ++it;
    }
  }
  return matching;
}

}  // namespace ovf::server
