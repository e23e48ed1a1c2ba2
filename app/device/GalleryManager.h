#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/core/Singleton.h"
#include "app/device/IGallery.h"
#include "engine/loop/Event.h"
#include "engine/loop/Routine.h"

namespace engine {
class Texture;
}

namespace ovf {

// The gallery and camera of the device bridge for the rest of the app: it binds the bridge's gallery
// class, takes its results (engine messages by handler name) and raises them as events: a picture as
// a texture (empty when it could not be read, or when the pick was cancelled), a video as its path.
class GalleryManager : public Singleton<GalleryManager> {
  public:
    using ImageEvent = engine::Event<std::shared_ptr<engine::Texture>>;
    using VideoEvent = engine::Event<std::string>;
    using ImageCallback = std::function<void(std::shared_ptr<engine::Texture>)>;

    ImageEvent OnCameraImageReceived;
    ImageEvent OnGalleryImageReceived;
    VideoEvent OnCameraVideoReceived;
    VideoEvent OnGalleryVideoReceived;

    // Makes and binds the bridge's gallery class (a failure throws) and takes its answers.
    void Init() override;

    IGallery* handler() const { return handler_.get(); }

    // The bridge's results (engine messages by these names).
    void HandleImagePathReceived(const std::string& path);
    void HandleImageGalleryPathReceived(const std::string& path);
    void HandleImageEncodedReceived(const std::string& base64EncodedString);
    void HandleImageGalleryEncodedReceived(const std::string& base64EncodedString);
    void HandleVideoPathReceived(const std::string& path);
    void HandleVideoGalleryPathReceived(const std::string& path);

    // The picture file at `path` read as a texture; nothing for no path, a failed read, or a picture
    // the decoder could not read (its 8 x 8 stand-in).
    engine::Routine CRetrieveImageFromPath(std::string path, ImageCallback callback);
    // Standard Base64 of a PNG or JPEG picture, as a texture; nothing for an empty or unreadable text.
    static void DecodeImage(const std::string& base64EncodedString, const ImageCallback& callback);

  private:
    std::unique_ptr<IGallery> handler_;
};

}  // namespace ovf
