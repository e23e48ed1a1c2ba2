#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Bitmap.h"

namespace ovf {

// The picture handed to the share sheet: one file, the temporary cache folder's "share.jpg", which
// every share replaces.
class SharedPicture {
  public:
    static constexpr const char* FILE_NAME = "/share.jpg";
    static constexpr int JPEG_QUALITY = 75;

    static std::string Path();

    // Encodes the pixels as a JPEG (no alpha) and replaces the file, at once. False when nothing could
    // be written.
    static bool Write(const engine::Bitmap& pixels);

    // The same on a worker thread, so the main thread does not wait for the encoder; the job reads as
    // finished once the file is in place (or could not be written).
    class Job {
      public:
        bool finished() const;
        bool written() const;

      private:
        friend class SharedPicture;
        struct State;
        std::shared_ptr<State> state_;
    };
    static Job WriteInBackground(engine::Bitmap pixels);
};

}  // namespace ovf
