/*
 * Builds the ffmpeg command line for one clip or still, without running it. Each caption's text
 * goes to a file of its own, and a filter graph scales the picture, draws the captions and, for a
 * clip, slides a bar along the bottom. The caption files must still exist when the job runs,
 * because the graph holds only their paths.
 */
#include "clip_maker.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace ovf::tools {

namespace {

// Three decimals, so 2.5 becomes "2.500": a plain number that fits both filter expressions and
// options.
std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", s);
  return buf;
}

// One caption: text from a file (so the caption itself never needs escaping, and "%" is not
// expanded), on a dark chocolate box near the bottom, shown between its times.
std::string DrawCaption(const std::string& textFile, const std::string& fontFile, int fontSize, int bottom,
                    const Caption* timed) {
  // The height is measured from the bottom edge of the text, so a caption of more lines grows
  // upwards. Font size 20 gives a box border of 10 pixels.
  std::string f = "drawtext=fontfile=" + fontFile + ":textfile=" + textFile +
                  ":expansion=none:fontsize=" + std::to_string(fontSize) +
                  ":fontcolor=0xFBF4EA:box=1:boxcolor=0x3A2A22@0.66:boxborderw=" + std::to_string(fontSize / 2) +
                  ":x=(w-text_w)/2:y=h-text_h-" + std::to_string(bottom);
  // From inclusive to exclusive, so that two captions meeting at one moment never show together.
  if (timed) f += ":enable='gte(t," + Seconds(timed->from) + ")*lt(t," + Seconds(timed->to) + ")'";
  return f;
}

}  // namespace

// Colons, commas, quotes, spaces and non-ASCII bytes all fail, since a filter graph could read
// some of them as syntax. An empty path fails too.
bool IsFilterSafePath(const std::string& path) {
  if (path.empty()) return false;
  for (char c : path) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                 c == '_' || c == '-' || c == '.';
    if (!plain) return false;
  }
  return true;
}

// The job is filled in only after the last step that can fail. Caption files written before a
// failure stay in captionsDir for its owner to remove.
bool MakeClipJob(const ClipOrder& clip, std::size_t index, const ClipSettings& settings, Job& job,
                 std::string& error) {
  namespace fs = std::filesystem;
  // Only these two paths end up inside the graph. The picture and output paths are passed as
  // separate arguments.
  if (!IsFilterSafePath(settings.fontFile) || !IsFilterSafePath(settings.captionsDir)) {
    error = "the caption font or folder has a path that ffmpeg filters would need quoted";
    return false;
  }
  const bool still = clip.isStill();
  const int w = still ? settings.stillWidth : settings.width;
  const int h = still ? settings.stillHeight : settings.height;
  const int fontSize = h * 2 / 27;  // 20 at 270 lines
  const std::string size = std::to_string(w) + ":" + std::to_string(h);

  // Fills the frame, then crops the excess: a square picture for 480x270 is scaled to 480x480 and
  // loses 105 lines at the top and at the bottom.
  std::string graph = "[0:v]scale=" + size + ":force_original_aspect_ratio=increase,crop=" + size + ",setsar=1";
  for (std::size_t i = 0; i < clip.captions.size(); ++i) {
    const std::string textFile = settings.captionsDir + "/c" + std::to_string(index) + "-" + std::to_string(i) + ".txt";
    std::ofstream out(textFile, std::ios::binary);
    out << clip.captions[i].text;
    if (!out) {
      error = clip.file + ": cannot write " + textFile;
      return false;
    }
    // A null caption leaves out the time window, as a still has no running time.
    graph += "," + DrawCaption(textFile, settings.fontFile, fontSize, h / 9, still ? nullptr : &clip.captions[i]);
  }

  const std::string picture = fs::absolute(fs::path(settings.picturesDir) / clip.picture).string();
  const std::string output = fs::absolute(fs::path(settings.clipsDir) / clip.file).string();
  std::error_code ec;
  fs::create_directories(fs::path(output).parent_path(), ec);
  if (ec) {
    error = clip.file + ": cannot make its folder: " + ec.message();
    return false;
  }

  job.name = clip.file;
  job.argv = {settings.ffmpeg, "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-threads", "1",
              "-filter_threads", "1"};
  if (still) {
    graph += "[v]";
    job.argv.insert(job.argv.end(), {"-i", picture, "-filter_complex", graph, "-map", "[v]", "-frames:v", "1",
                                     "-q:v", "3", output});
    return true;
  }
  // A raspberry bar slides in along the bottom, so that the picture visibly moves with time.
  const std::string d = Seconds(clip.duration);
  // The bar is as wide as the frame and starts just outside its left edge. Halfway through it
  // covers the left half, and at the end the full width. The colour source never ends by itself,
  // so shortest=1 stops the overlay with the picture.
  graph += "[base];color=c=0xC8385A:s=" + std::to_string(w) + "x" + std::to_string(std::max(3, h / 54)) +
           ":r=" + std::to_string(settings.fps) + "[bar];[base][bar]overlay=x='-main_w+main_w*t/" + d +
           "':y=main_h-overlay_h:shortest=1,format=yuv420p[v]";
  // The looped picture and the silent sound are both endless, so -t bounds each input as well as
  // the output. The -g value equals the frame rate, which puts key frames at most one second apart
  // for seeking.
  job.argv.insert(job.argv.end(),
                  {"-loop", "1", "-framerate", std::to_string(settings.fps), "-t", d, "-i", picture,
                   "-f", "lavfi", "-t", d, "-i", "anullsrc=channel_layout=mono:sample_rate=44100",
                   "-filter_complex", graph, "-map", "[v]", "-map", "1:a",
                   "-c:v", "libx264", "-preset", "veryfast", "-tune", "stillimage", "-crf", "26",
                   "-pix_fmt", "yuv420p", "-r", std::to_string(settings.fps), "-g", std::to_string(settings.fps),
                   "-c:a", "aac", "-b:a", "32k", "-t", d, "-movflags", "+faststart", output});
  return true;
}

}  // namespace ovf::tools
