#pragma once

// What the app's whole-run benchmarks measure about their own process.

#include <filesystem>
#include <vector>

#include "server/ContentServer.h"

namespace ovf::bench {

// Starts the content service on the sample catalogue with its data under dir and points every address
// of the app at it; false (with the reason on standard error) when it cannot start.
bool StartDemoService(server::ContentServer& service, const std::filesystem::path& dir);

// Seconds since the process started, from /proc (the kernel's start time in clock ticks).
double SecondsSinceProcessStart();
double ProcessCpuSeconds();
// The value below which that fraction of the values lies (0.5 the median, 1 the largest).
double Percentile(std::vector<double> values, double fraction);
double PeakMegabytes();

}  // namespace ovf::bench
