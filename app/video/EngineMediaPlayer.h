#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/video/MediaPlayer.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"

namespace ovf {

// The media player over the engine's own video player, which sits on the same element. The picture
// goes to a texture made for each prepared file, which every raw image in renderingImages shows.
class EngineMediaPlayer : public MediaPlayer {
  public:
    int64_t Time() const override;
    void Time(int64_t milliseconds) override;
    int64_t Length() const override;
    float Position() const override;
    void Position(float fraction) override;
    float PlayRate() const override;
    void PlayRate(float rate) override;
    float Volume() const override;
    void Volume(float volume) override;
    std::string Path() const override;
    void Path(const std::string& path) override;
    bool IsReady() const override;
    void Prepare() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void HandOver() override;
    int PictureWidth() const override;
    int PictureHeight() const override;

    // Finds the engine's player on this element (adds one when the scene has none there) and connects to it.
    void Init() override;

    // The raw images that show the picture; set when the scene is built.
    void renderingImages(std::vector<engine::Handle<engine::RawImage>> images) {
        renderingImages_ = std::move(images);
    }
    const std::vector<engine::Handle<engine::RawImage>>& renderingImages() const { return renderingImages_; }

    // The texture the picture goes to now; empty before a file is prepared and after Stop.
    const std::shared_ptr<engine::Texture>& texture() const { return texture_; }
    engine::VideoPlayer* videoPlayer() const { return videoPlayer_.get(); }

    // Seconds to whole milliseconds, to the nearest one, halves to the even one (62.5 ms reads 62).
    static int64_t ToMilliseconds(double seconds);

    // The frame check: a new frame on show moves the position. Frames are asked for at the size the
    // picture is drawn at.
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void HandleErrorReceived(const std::string& message);
    void HandleEndReached();
    void HandlePrepareCompleted();
    void HandleStarted();
    void HandleBuffering(float percent);
    // The held picture of the previous file gives way to the current file's texture.
    void ShowCurrentTexture();
    // Tells the player the size the largest image showing the picture is drawn at, so that frames come
    // ready to be copied one to one.
    void FollowDrawnSize();
    void ReleaseTexture();
    void Disconnect();

    std::vector<engine::Handle<engine::RawImage>> renderingImages_;
    engine::Handle<engine::VideoPlayer> videoPlayer_;
    int64_t lastFrame_ = -1;
    std::shared_ptr<engine::Texture> texture_;
    // The last file's picture, kept on the images over a hand-over until the next file shows a frame.
    std::shared_ptr<engine::Texture> heldTexture_;
    std::uint64_t blankRevision_ = 0;  // texture_'s revision before it got a frame
};

}  // namespace ovf
