// Decoding a generated home feed of about 1 MB into records, set beside simdjson's own parse of the
// same bytes in the same run: the parse alone is the ceiling that decoding can approach.

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include "app/backend/records/Records.h"
#include "tests/app/backend/records/SampleHomeFeed.h"

namespace {

const std::string& FeedText() {
  static const std::string text = ovf::testing::SampleHomeFeedJson(1 << 20);
  return text;
}

void BM_SimdjsonParseOnly(benchmark::State& state) {
  const std::string& text = FeedText();
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size(), true).get(root) != simdjson::SUCCESS) {
      state.SkipWithError("parse failed");
      break;
    }
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_DecodeHomeFeedRecords(benchmark::State& state) {
  const std::string& text = FeedText();
  for (auto _ : state) {
    auto feed = ovf::json::Decode<ovf::HomeFeedResponse>(text);
    if (!feed) {
      state.SkipWithError(feed.error.c_str());
      break;
    }
    benchmark::DoNotOptimize(feed.value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// The same decoding with the release of the previous feed left out of the timing: what reading alone
// costs, apart from giving the old records back to the allocator.
void BM_DecodeHomeFeedRecordsWithoutRelease(benchmark::State& state) {
  const std::string& text = FeedText();
  for (auto _ : state) {
    auto feed = ovf::json::Decode<ovf::HomeFeedResponse>(text);
    if (!feed) {
      state.SkipWithError(feed.error.c_str());
      break;
    }
    state.PauseTiming();
    feed.value.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_EncodeHomeFeedRecords(benchmark::State& state) {
  const std::string& text = FeedText();
  const auto feed = ovf::json::Decode<ovf::HomeFeedResponse>(text);
  for (auto _ : state) {
    std::string out = ovf::json::Encode(*feed);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

}  // namespace

BENCHMARK(BM_SimdjsonParseOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeHomeFeedRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeHomeFeedRecordsWithoutRelease)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeHomeFeedRecords)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
