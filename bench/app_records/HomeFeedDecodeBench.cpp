// Decoding a generated home feed of about 1 MB into records, set beside simdjson's own parse of the
// same bytes in the same run: the parse alone is the ceiling that decoding can approach, since Decode
// parses the text the same way before it reads a single field. BM_DecodeBesideParse gives the figure
// that counts (decode time, the release of the previous feed timed apart, and the share of the
// ceiling); the others show the parse, decode and encode on their own and the heap calls of a decode.

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/backend/records/Records.h"
#include "bench/app_records/AllocationCounter.h"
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

// Decoding with each feed released at the end of its iteration: the whole cost of a feed, reading and
// giving it back.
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

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

// The share of the ceiling, measured under the same load: each iteration parses the text with a bare
// simdjson parser (the ceiling), then decodes the same bytes into records, then releases the previous
// feed. Decoding runs while the previous feed is still held and the release is timed on its own,
// because that is how the content client replaces its home feed: the new answer is decoded, then
// assigned over the old one. Counters (medians of the iterations, so that a busy machine's stalls do
// not weigh in):
//   parse_MBps   the ceiling: simdjson's DOM parse alone;
//   decode_MBps  Decode() from text to records, its own parse included;
//   release_us   giving the previous feed's records back to the allocator;
//   share        parse time over decode time (the aim is at least a third);
//   share_with_release  parse time over decode plus release time.
void BM_DecodeBesideParse(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
  };
  const std::string& text = FeedText();
  simdjson::dom::parser parser;
  std::shared_ptr<ovf::HomeFeedResponse> held = ovf::json::Decode<ovf::HomeFeedResponse>(text).value;
  std::vector<double> parseSeconds;
  std::vector<double> decodeSeconds;
  std::vector<double> releaseSeconds;
  std::vector<double> decodeAndReleaseSeconds;
  for (auto _ : state) {
    const auto start = Clock::now();
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size(), true).get(root) != simdjson::SUCCESS) {
      state.SkipWithError("parse failed");
      break;
    }
    benchmark::DoNotOptimize(root);
    const auto parsed = Clock::now();
    auto next = ovf::json::Decode<ovf::HomeFeedResponse>(text).value;
    const auto decoded = Clock::now();
    held = std::move(next);
    const auto released = Clock::now();
    if (!held) {
      state.SkipWithError("decode failed");
      break;
    }
    parseSeconds.push_back(seconds(start, parsed));
    decodeSeconds.push_back(seconds(parsed, decoded));
    releaseSeconds.push_back(seconds(decoded, released));
    decodeAndReleaseSeconds.push_back(seconds(parsed, released));
  }
  const double megabytes = static_cast<double>(text.size()) / 1e6;
  const double parse = Median(parseSeconds);
  const double decode = Median(decodeSeconds);
  state.counters["parse_MBps"] = megabytes / parse;
  state.counters["decode_MBps"] = megabytes / decode;
  state.counters["release_us"] = Median(releaseSeconds) * 1e6;
  state.counters["share"] = parse / decode;
  state.counters["share_with_release"] = parse / Median(decodeAndReleaseSeconds);
}

// Heap allocations of one decode (the record blocks, list contents and texts too long to carve), counted
// apart from the timed benchmarks.
void BM_DecodeAllocations(benchmark::State& state) {
  const std::string& text = FeedText();
  std::uint64_t perDecode = 0;
  for (auto _ : state) {
    const std::uint64_t before = AllocationCount();
    CountAllocations(true);
    auto feed = ovf::json::Decode<ovf::HomeFeedResponse>(text);
    CountAllocations(false);
    perDecode = AllocationCount() - before;
    benchmark::DoNotOptimize(feed.value);
  }
  state.counters["allocations"] = static_cast<double>(perDecode);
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
BENCHMARK(BM_DecodeBesideParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeAllocations)->Unit(benchmark::kMicrosecond)->Iterations(3);
BENCHMARK(BM_EncodeHomeFeedRecords)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
