// The bodies the content service takes: search requests, votes, and the admin endpoint's faults, on
// the sample catalogue with a vote store of its own.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "server/Catalogue.h"
#include "server/ContentApi.h"
#include "server/Faults.h"
#include "server/Json.h"
#include "server/VoteStore.h"

namespace {

// One service lives for the whole fuzzing process, because loading the catalogue for each input
// would be slow. The destructor lets go of the api first, while the store and catalogue it was
// built with still exist, and only then removes the folder.
struct Service {
  Service() {
    // The process id keeps fuzzers running side by side out of each other's store.
    data = std::filesystem::temp_directory_path() / ("ovf-fuzz-bodies-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    std::string error;
    if (!store.Open(data, &error)) __builtin_trap();
    std::vector<std::string> problems;
    catalogue = ovf::server::Catalogue::Load(std::filesystem::path(OVF_SOURCE_DIR) / "content",
                                             {"http://127.0.0.1/media", "http://127.0.0.1/video", "http://127.0.0.1"},
                                             std::chrono::system_clock::now(), &problems);
    api = std::make_unique<ovf::server::ContentApi>(catalogue, store, ovf::server::Clock{});
  }
  ~Service() {
    api.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  std::filesystem::path data;
  ovf::server::VoteStore store;
  ovf::server::Catalogue catalogue;
  std::unique_ptr<ovf::server::ContentApi> api;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built on the first input and kept, so whatever the vote store holds after one input is still
  // there for the next.
  static Service service;
  std::string_view body(reinterpret_cast<const char*>(data), size);
  // Dumping the answer runs the JSON writer too, on whatever the answer took over from the input.
  service.api->Search(body).body.Dump();
  service.api->Vote(body).body.Dump();
  if (auto json = ovf::server::Json::Parse(body)) {
    if (const auto* faults = json->Find("faults"); faults && faults->IsArray()) {
      for (const auto& item : faults->Items()) {
        std::string error;
        // An item that is no valid fault is passed over; a valid one must also survive being
        // written.
        if (auto fault = ovf::server::Fault::FromJson(item, &error)) fault->ToJson().Dump();
      }
    }
    // What the service writes, it reads back.
    if (!ovf::server::Json::Parse(json->Dump())) __builtin_trap();
  }
  return 0;
}
