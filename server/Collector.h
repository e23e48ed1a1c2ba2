#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "server/Json.h"

struct sqlite3;

namespace ovf::server {

// The audience tracker's collector: every view and click the app reports arrives as one request whose
// query parameters are the hit, and is kept in "hits.sqlite" in the service's data folder. A hit
// carries its kind ("view" or "click"), the six-digit site id and an id of its own; a hit sent again
// (an app retrying after a lost answer) is stored once. Safe for concurrent use.
class HitCollector {
 public:
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  struct Outcome {
    int status = 204;     // 204 stored (or already there), 400 not a hit, 500 the store failed
    std::string message;  // why, when not stored
  };

  HitCollector() = default;
  ~HitCollector();
  HitCollector(const HitCollector&) = delete;
  HitCollector& operator=(const HitCollector&) = delete;

  // Opens (or creates) the store; a damaged file is moved aside and a new one started.
  bool Open(const std::filesystem::path& folder, std::string* error);

  Outcome Record(const Parameters& parameters);

  // {"hits":[{"hit":…,"kind":…,"site":…,"fields":{name: value, …}}, …]} in arrival order.
  Json List() const;

 private:
  bool OpenFile(const std::filesystem::path& file, std::string* error);

  mutable std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

}  // namespace ovf::server
