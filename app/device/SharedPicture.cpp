/*
 * Writes a bitmap as a JPEG to one fixed file in the temporary cache folder, either directly or on
 * a worker thread. Both ways run through Write; the background one also returns a Job whose state
 * the worker updates and the caller polls.
 */
#include "app/device/SharedPicture.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/io/ImageEncoding.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/WorkerPool.h"

namespace ovf {

// Shared by the copies of a Job and the worker's task, so a caller may drop its Job before the
// write is done.
struct SharedPicture::Job::State {
    std::atomic<bool> finished{false};
    std::atomic<bool> written{false};
};

// A Job that was never started has no state and reads as finished but not written, so polling it
// ends at once.
bool SharedPicture::Job::finished() const { return !state_ || state_->finished.load(); }
bool SharedPicture::Job::written() const { return state_ && state_->written.load(); }

std::string SharedPicture::Path() { return engine::Paths::temporaryCachePath() + FILE_NAME; }

bool SharedPicture::Write(const engine::Bitmap& pixels) {
    const std::vector<std::uint8_t> bytes = engine::EncodeJpeg(pixels, JPEG_QUALITY);
    if (bytes.empty()) return false;
    const std::filesystem::path file = Path();
    // This result is not checked by itself: without the folder, opening the stream below fails and
    // is reported there. The rename later overwrites the error code.
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // Written beside the old picture and moved over it, so the share sheet never reads half a file.
    const std::filesystem::path part = file.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            engine::log::Warn("The shared picture could not be written to {}", part.string());
            return false;
        }
    }
    std::filesystem::rename(part, file, error);
    if (error) engine::log::Warn("The shared picture could not replace {}: {}", file.string(), error.message());
    return !error;
}

SharedPicture::Job SharedPicture::WriteInBackground(engine::Bitmap pixels) {
    // Made on first use and kept for later calls. With a single thread, two background writes
    // cannot be busy with the same ".part" file at once.
    static engine::WorkerPool pool(1, [] { engine::ReleaseImageCodecThreadState(); });
    Job job;
    job.state_ = std::make_shared<Job::State>();
    pool.Post([state = job.state_, pixels = std::move(pixels)] {
        // The result is stored before finished is raised, so whoever sees finished as true also
        // reads the final value of written.
        state->written = Write(pixels);
        state->finished = true;
    });
    return job;
}

}  // namespace ovf
