// ovf-content-media: draws the sample catalogue's pictures and makes its clips, or checks the
// catalogue (--verify).

#include "catalogue_check.h"
#include "clip_maker.h"
#include "font_lookup.h"
#include "media_lists.h"
#include "picture_painter.h"
#include "process_pool.h"

#include <CLI/CLI.hpp>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using namespace ovf::tools;

namespace {

// Returns the exit status as well: 0 without errors, 1 otherwise, so callers can stop on a nonzero
// result. The second argument ends the summary line, as in "3 problem(s) in the media lists".
int Report(const std::vector<std::string>& errors, const char* what) {
  for (const std::string& e : errors) std::fprintf(stderr, "ovf-content-media: %s\n", e.c_str());
  if (!errors.empty()) std::fprintf(stderr, "ovf-content-media: %zu problem(s) %s\n", errors.size(), what);
  return errors.empty() ? 0 : 1;
}

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A private folder for the caption files, removed again when the run ends.
struct TemporaryFolder {
  // Stays empty when the folder cannot be made; MakeClipJob then refuses the empty path.
  std::string path;
  TemporaryFolder() {
    // mkdtemp replaces the six X characters in place, so it needs a writable string.
    std::string pattern = (fs::temp_directory_path() / "ovf-captions-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) path = made;
  }
  ~TemporaryFolder() {
    // The overload with an error code is used because a destructor must not throw.
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

// Works in stages: read the lists, draw the pictures, prepare the clip jobs, run them, write the
// stamp. Each stage gathers its errors and ends the run if there are some, so ffmpeg never starts
// on a picture that failed to draw.
int Generate(const std::string& content, const std::string& out, unsigned jobs, const std::string& ffmpeg,
             const std::string& stamp) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::string> errors;
  const auto pictures = ReadPictureList(content + "/pictures.json", errors);
  const auto clips = ReadClipList(content + "/clips.json", errors);
  // Lets a clip that names an unlisted picture be reported before drawing starts.
  std::set<std::string> pictureFiles;
  for (const auto& p : pictures) pictureFiles.insert(p.file);
  for (const auto& c : clips)
    if (!pictureFiles.count(c.picture)) errors.push_back(c.file + ": its picture " + c.picture + " is not listed");
  if (Report(errors, "in the media lists")) return 1;

  // Nothing is drawn on screen; SDL only lends its surfaces and image writer.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  // Zero flags start no SDL subsystem.
  if (SDL_Init(0) != 0) {
    std::fprintf(stderr, "ovf-content-media: SDL: %s\n", SDL_GetError());
    return 1;
  }
  {
    // The block ends the painter's life, and with it the open fonts and SDL_ttf, before the
    // SDL_Quit that follows it.
    PicturePainter painter;
    std::string error;
    if (!painter.Open(error)) {
      SDL_Quit();
      return Report({error}, "with the fonts");
    }
    // A failed picture does not stop the loop, so one run reports every picture that could not be
    // drawn.
    for (const auto& p : pictures)
      if (!painter.Paint(p, out + "/pictures/" + p.file, error)) errors.push_back(error);
  }
  SDL_Quit();
  if (Report(errors, "drawing pictures")) return 1;
  std::printf("ovf-content-media: %zu pictures in %.1f s\n", pictures.size(), Since(start));

  // Must outlive RunJobs, since ffmpeg reads the caption files while the jobs run.
  TemporaryFolder captions;
  ClipSettings settings;
  settings.ffmpeg = ffmpeg;
  settings.fontFile = FindFontFile("Roboto:style=Medium");
  settings.captionsDir = captions.path;
  settings.picturesDir = out + "/pictures";
  settings.clipsDir = out + "/clips";
  // Checked once here; otherwise MakeClipJob would reject the empty path again for each clip.
  if (settings.fontFile.empty()) return Report({"the caption font Roboto Medium is not installed"}, "with the fonts");
  std::vector<Job> work;
  // The index goes into the caption file names: the first clip writes c0-0.txt and c0-1.txt, the
  // second c1-0.txt.
  for (std::size_t i = 0; i < clips.size(); ++i) {
    Job job;
    std::string error;
    if (MakeClipJob(clips[i], i, settings, job, error)) work.push_back(std::move(job));
    else errors.push_back(error);
  }
  // A single clip that cannot be prepared keeps all jobs from starting.
  if (Report(errors, "preparing clips")) return 1;
  if (Report(RunJobs(work, jobs), "making clips")) return 1;
  std::printf("ovf-content-media: %zu clips with %u parallel jobs, %.1f s in all\n", clips.size(), jobs, Since(start));

  // Written last, so a run that fails earlier does not write it.
  if (!stamp.empty()) {
    std::ofstream s(stamp);
    s << pictures.size() << " pictures, " << clips.size() << " clips\n";
    if (!s) return Report({"cannot write the stamp " + stamp}, "at the end");
  }
  return 0;
}

}  // namespace

// Exits with 0 on success, 1 when problems were reported and 2 when --out is missing; CLI11 picks
// the status for options it cannot parse.
int main(int argc, char** argv) {
  CLI::App app{"Draws the sample catalogue's pictures and clips, or checks the catalogue."};
  // OVF_SOURCE_DIR has to be a string literal, as it is joined to the text beside it at compile
  // time.
  std::string content = OVF_SOURCE_DIR "/content";
  std::string out;
  std::string ffmpeg = "ffmpeg";
  std::string stamp;
  bool verify = false;
  // hardware_concurrency may return 0 when the count is unknown, hence the minimum of one.
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  app.add_option("--content", content, "the catalogue folder")->check(CLI::ExistingDirectory);
  app.add_option("--out", out, "where pictures/ and clips/ are made");
  app.add_option("--jobs", jobs, "ffmpeg processes at once (default: the number of cores)")->check(CLI::Range(1u, 256u));
  app.add_option("--ffmpeg", ffmpeg, "the ffmpeg program");
  app.add_option("--stamp", stamp, "a file written when everything was made");
  app.add_flag("--verify", verify, "check that the catalogue is valid and consistent, make nothing");
  CLI11_PARSE(app, argc, argv);

  // Handled before the --out check, because verifying writes no media.
  if (verify) {
    const auto problems = CheckCatalogue(content);
    if (problems.empty()) std::printf("ovf-content-media: the catalogue in %s is consistent\n", content.c_str());
    return Report(problems, "in the catalogue");
  }
  if (out.empty()) {
    std::fprintf(stderr, "ovf-content-media: --out is needed unless --verify is given\n");
    return 2;
  }
  return Generate(content, out, jobs, ffmpeg, stamp);
}
