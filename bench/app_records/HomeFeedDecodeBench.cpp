// Decoding a generated home feed of about 1 MB into records, set beside simdjson's own parse of the
// same bytes in the same run: the parse alone is the ceiling that decoding can approach.

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <vector>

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

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

// Both in one loop, alternating, so that the share of the ceiling is measured under the same load.
// Counters: parse_MBps (the ceiling), decode_MBps (decoding, the previous feed released as it is
// replaced, as the app replaces its home feed) and share (parse time over decode time; the aim is at
// least a third). Medians of the iterations, so that a busy machine's stalls do not weigh in.
void BM_DecodeBesideParse(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::string& text = FeedText();
  simdjson::dom::parser parser;
  std::shared_ptr<ovf::HomeFeedResponse> held;
  std::vector<double> parseSeconds;
  std::vector<double> decodeSeconds;
  for (auto _ : state) {
    const auto start = Clock::now();
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size(), true).get(root) != simdjson::SUCCESS) {
      state.SkipWithError("parse failed");
      break;
    }
    benchmark::DoNotOptimize(root);
    const auto parsed = Clock::now();
    held = ovf::json::Decode<ovf::HomeFeedResponse>(text).value;
    const auto decoded = Clock::now();
    parseSeconds.push_back(std::chrono::duration<double>(parsed - start).count());
    decodeSeconds.push_back(std::chrono::duration<double>(decoded - parsed).count());
  }
  const double megabytes = static_cast<double>(text.size()) / 1e6;
  const double parse = Median(parseSeconds);
  const double decode = Median(decodeSeconds);
  state.counters["parse_MBps"] = megabytes / parse;
  state.counters["decode_MBps"] = megabytes / decode;
  state.counters["share"] = parse / decode;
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
BENCHMARK(BM_DecodeBesideParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeHomeFeedRecords)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
