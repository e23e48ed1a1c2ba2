#pragma once

// What the app's whole-run benchmarks measure about their own process.

#include <filesystem>
#include <functional>
#include <vector>

#include "app/launch/AppRuntime.h"
#include "engine/widgets/ScrollRect.h"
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

// One frame of 1/60 s on the manual clock, then a moment for the network while requests are in
// flight; the seconds the frame took.
double StepFrame(AppRuntime& app);
// The view is the current one, shown and taking input.
bool ViewShown(const char* view);
// Frames until the condition holds, at most that many.
bool RunFramesUntil(AppRuntime& app, const std::function<bool()>& condition, int frames = 2000);
// A finger moves the scroll view up by `units` canvas units in ten frames and lets go; the frames are
// followed for four seconds. The times of the frames in which the view moved (each of them changes
// the screen) are appended to `changedFrames`.
void Flick(AppRuntime& app, engine::ScrollRect& scroll, float units, std::vector<double>& changedFrames);

}  // namespace ovf::bench
