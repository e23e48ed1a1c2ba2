#pragma once
// Turns the clip list into ffmpeg jobs: a still picture with the Dutch captions burnt in, as a short
// H.264 clip with a silent AAC track, or as a single JPEG still for the image nodes of interactive videos.

#include "media_lists.h"
#include "process_pool.h"

#include <string>

namespace ovf::tools {

struct ClipSettings {
  std::string ffmpeg = "ffmpeg";
  std::string fontFile;     // the caption font (Roboto), a path without characters that filters quote
  std::string captionsDir;  // a private folder for the caption text files, same restriction
  std::string picturesDir;  // where the generated pictures are
  std::string clipsDir;     // where the clips go
  int width = 480, height = 270, fps = 25;
  int stillWidth = 960, stillHeight = 540;
};

// True when the path can be written into an ffmpeg filter description without quoting.
bool IsFilterSafePath(const std::string& path);

// Writes the clip's caption files into settings.captionsDir and returns the job that makes the clip.
// `index` keeps the caption file names of different clips apart.
bool MakeClipJob(const ClipOrder& clip, std::size_t index, const ClipSettings& settings, Job& job,
                 std::string& error);

}  // namespace ovf::tools
