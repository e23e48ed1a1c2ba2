// How fast the content service answers: the home answer built in process (service time), and
// authenticated requests over loopback HTTP, one client and two client threads.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "server/Catalogue.h"
#include "server/ContentApi.h"
#include "server/ContentServer.h"
#include "server/Digest.h"
#include "server/VoteStore.h"

namespace {

using namespace ovf::server;

// Prefers the real content and falls back to the test fixtures when home.json is not there, so the
// size of the measured answers depends on which catalogue is present.
std::filesystem::path CatalogueDir() {
  if (std::filesystem::exists(DefaultContentDir() / "home.json")) return DefaultContentDir();
  return std::filesystem::path(OVF_SOURCE_DIR) / "tests/server/fixtures/content";
}

// mkdtemp replaces the X characters in place, so pattern holds the name of the created folder
// afterwards. A failure aborts the whole run.
std::filesystem::path ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ovf-server-bench.XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

void BM_HomeAnswerServiceTime(benchmark::State& state) {
  auto scratch = ScratchDir();
  Catalogue catalogue = Catalogue::Load(CatalogueDir(), {"http://h/m", "http://h/v", "http://h"},
                                        std::chrono::system_clock::now(), nullptr);
  VoteStore store;
  if (!store.Open(scratch, nullptr)) state.SkipWithError("no store");
  ContentApi api(catalogue, store, {});
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Dump is inside the timed loop, so the result covers building the answer and turning it into
    // text, without any HTTP.
    std::string body = api.Home().body.Dump();
    bytes = body.size();
    benchmark::DoNotOptimize(body.data());
  }
  state.counters["answer_bytes"] = static_cast<double>(bytes);
  std::filesystem::remove_all(scratch);
}
BENCHMARK(BM_HomeAnswerServiceTime)->Unit(benchmark::kMicrosecond);

// One running service for the loopback benchmarks.
ContentServer& Server() {
  // The first caller starts the service. Initialisation of a static local runs once even when two
  // benchmark threads arrive together, and the object is never deleted, so it serves until the
  // process ends.
  static auto* server = [] {
    auto* created = new ContentServer;
    ContentServerOptions options;
    options.contentDir = CatalogueDir();
    options.dataDir = ScratchDir();
    if (!created->Start(options)) std::abort();
    return created;
  }();
  return *server;
}

// A keep-alive client that answers the challenge once and then counts nc upwards.
class BenchClient {
 public:
  explicit BenchClient(const std::string& base) : http_(base) {
    http_.set_keep_alive(true);
    http_.set_tcp_nodelay(true);  // as libcurl does by default
    http_.set_url_encode(false);
    // This request carries no credentials: its answer brings the realm and nonce that Get needs.
    // If it fails, both stay empty.
    auto first = http_.Get("/qamapi/ovf/1.0.0/home");
    std::smatch match;
    std::string header = first ? first->get_header_value("WWW-Authenticate") : "";
    if (std::regex_search(header, match, std::regex("realm=\"([^\"]*)\""))) realm_ = match[1];
    if (std::regex_search(header, match, std::regex("nonce=\"([^\"]*)\""))) nonce_ = match[1];
    // Depends on the realm alone, so it is computed once and reused for every request.
    ha1_ = Md5Hex(":" + realm_ + ":");
  }
  int Get(const std::string& target) {
    char nc[16];
    // Eight digits, so the first request sends 00000001. The same text must go into the hash and
    // the header, or the two would not match.
    std::snprintf(nc, sizeof nc, "%08d", ++nc_);
    std::string response = Md5Hex(ha1_ + ":" + nonce_ + ":" + nc + ":4242424:auth:" + Md5Hex("GET:" + target));
    std::string header = "Digest username=\"\", realm=\"" + realm_ + "\", nonce=\"" + nonce_ + "\", uri=\"" + target +
                         "\", algorithm=MD5, response=\"" + response + "\", qop=auth, nc=" + nc + ", cnonce=\"4242424\"";
    auto result = http_.Get(target, {{"Authorization", header}});
    // Gives -1 when no answer came at all, which callers can tell from any HTTP status.
    return result ? result->status : -1;
  }

 private:
  httplib::Client http_;
  std::string realm_, nonce_, ha1_;
  int nc_ = 0;
};

// Each benchmark thread runs this function itself and so has its own connection, nonce and request
// count. The unauthenticated first request happens in the constructor, outside the timing.
void LoopbackRequests(benchmark::State& state, const std::string& target) {
  BenchClient client(Server().BaseAddress());
  for (auto _ : state) {
    if (client.Get(target) != 200) {
      state.SkipWithError("request failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_LoopbackHome(benchmark::State& state) { LoopbackRequests(state, "/qamapi/ovf/1.0.0/home"); }
void BM_LoopbackRecipe(benchmark::State& state) { LoopbackRequests(state, "/qamapi/ovf/1.0.0/recipe/?uid=1001"); }
void BM_LoopbackPhotoFrames(benchmark::State& state) { LoopbackRequests(state, "/qamapi/ovf/1.0.0/photo-frames"); }

// Elapsed time is what counts here: the client thread mostly waits on the socket while the service
// works on other threads, which its own processor time would miss.
BENCHMARK(BM_LoopbackHome)->Unit(benchmark::kMicrosecond)->UseRealTime()->Threads(1)->Threads(2);
BENCHMARK(BM_LoopbackRecipe)->Unit(benchmark::kMicrosecond)->UseRealTime()->Threads(2);
BENCHMARK(BM_LoopbackPhotoFrames)->Unit(benchmark::kMicrosecond)->UseRealTime()->Threads(2);

}  // namespace

BENCHMARK_MAIN();
