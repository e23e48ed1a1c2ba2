#include "app/video/EngineMediaPlayer.h"

#include <algorithm>
#include <cmath>

namespace ovf {

int64_t EngineMediaPlayer::ToMilliseconds(double seconds) {
    // The default rounding mode rounds halves to the even neighbour.
    return static_cast<int64_t>(std::llrint(seconds * 1000.0));
}

int64_t EngineMediaPlayer::Time() const {
    engine::VideoPlayer* player = videoPlayer_.get();
    if (player == nullptr) return 0;
    // On the last frame the decoder may still be short of the length by a fraction of a frame; the
    // engine must see the file's end there, before the end-of-file notice arrives. A frame count of 0
    // (a stream of unknown length) has no last frame.
    const int64_t frame = player->frame();
    const auto frameCount = static_cast<int64_t>(player->frameCount());
    if (frame > 0 && frameCount > 0 && frame >= frameCount - 1) return Length();
    return ToMilliseconds(player->time());
}

void EngineMediaPlayer::Time(int64_t milliseconds) {
    if (engine::VideoPlayer* player = videoPlayer_.get())
        player->time(static_cast<double>(milliseconds) / 1000.0);
}

int64_t EngineMediaPlayer::Length() const {
    engine::VideoPlayer* player = videoPlayer_.get();
    return player != nullptr ? ToMilliseconds(player->length()) : 0;
}

float EngineMediaPlayer::Position() const {
    engine::VideoPlayer* player = videoPlayer_.get();
    if (player == nullptr || player->length() <= 0) return 0.0f;  // no length yet: the start
    return static_cast<float>(player->time() / player->length());
}

void EngineMediaPlayer::Position(float fraction) {
    if (engine::VideoPlayer* player = videoPlayer_.get()) player->time(player->length() * fraction);
}

float EngineMediaPlayer::PlayRate() const {
    engine::VideoPlayer* player = videoPlayer_.get();
    return player != nullptr ? static_cast<float>(player->playbackSpeed()) : 1.0f;
}

void EngineMediaPlayer::PlayRate(float rate) {
    if (engine::VideoPlayer* player = videoPlayer_.get()) player->playbackSpeed(rate);
}

float EngineMediaPlayer::Volume() const {
    engine::VideoPlayer* player = videoPlayer_.get();
    return player != nullptr ? player->volume() * 100.0f : 0.0f;
}

void EngineMediaPlayer::Volume(float volume) {
    if (engine::VideoPlayer* player = videoPlayer_.get()) player->volume(volume / 100.0f);
}

std::string EngineMediaPlayer::Path() const {
    engine::VideoPlayer* player = videoPlayer_.get();
    return player != nullptr ? player->source() : std::string();
}

void EngineMediaPlayer::Path(const std::string& path) {
    if (engine::VideoPlayer* player = videoPlayer_.get()) player->source(path);
}

bool EngineMediaPlayer::IsReady() const {
    engine::VideoPlayer* player = videoPlayer_.get();
    return player != nullptr && player->isPrepared();
}

void EngineMediaPlayer::Prepare() {
    if (engine::VideoPlayer* player = videoPlayer_.get()) player->Prepare();
}

void EngineMediaPlayer::Play() {
    if (engine::VideoPlayer* player = videoPlayer_.get()) player->Play();
}

void EngineMediaPlayer::Pause() {
    if (engine::VideoPlayer* player = videoPlayer_.get()) player->Pause();
    // The controls show the paused state at once, also when the player was paused already.
    OnPaused.Raise();
}

void EngineMediaPlayer::Stop() {
    ReleaseTexture();
    if (engine::VideoPlayer* player = videoPlayer_.get()) player->Stop();
}

void EngineMediaPlayer::HandOver() {
    // The images keep the picture they show; the player writes to it no more.
    std::shared_ptr<engine::Texture> shown = heldTexture_ ? heldTexture_ : texture_;
    if (engine::VideoPlayer* player = videoPlayer_.get()) {
        if (player->targetTexture() == texture_) player->targetTexture(nullptr);
        player->Stop();
    }
    texture_.reset();
    heldTexture_ = std::move(shown);
}

void EngineMediaPlayer::Init() {
    MediaPlayer::Init();
    Disconnect();
    engine::VideoPlayer* player = GetComponent<engine::VideoPlayer>();
    if (player == nullptr) player = element().AddComponent<engine::VideoPlayer>();
    videoPlayer_ = player;
    player->OnError.Add(this, &EngineMediaPlayer::HandleErrorReceived);
    player->OnEndReached.Add(this, &EngineMediaPlayer::HandleEndReached);
    player->OnPrepared.Add(this, &EngineMediaPlayer::HandlePrepareCompleted);
    player->OnStarted.Add(this, &EngineMediaPlayer::HandleStarted);
    player->OnBuffering.Add(this, &EngineMediaPlayer::HandleBuffering);
}

int EngineMediaPlayer::PictureWidth() const {
    engine::VideoPlayer* player = videoPlayer_.get();
    return player != nullptr ? player->width() : 0;
}

int EngineMediaPlayer::PictureHeight() const {
    engine::VideoPlayer* player = videoPlayer_.get();
    return player != nullptr ? player->height() : 0;
}

void EngineMediaPlayer::FollowDrawnSize() {
    engine::VideoPlayer* player = videoPlayer_.get();
    if (player == nullptr) return;
    // A picture drawn larger than a screen is unusual; frames are never rendered larger than this.
    constexpr int kLargest = 8192;
    int width = 0;
    int height = 0;
    for (const auto& handle : renderingImages_) {
        engine::RawImage* image = handle.get();
        if (image == nullptr || !image->enabled() || !image->element().activeInHierarchy() || !image->texture()) continue;
        if (image->texture() != texture_ && image->texture() != heldTexture_) continue;
        const engine::Rect drawn = image->screenRect();
        if (!(drawn.width * drawn.height > static_cast<float>(width) * static_cast<float>(height))) continue;
        width = static_cast<int>(std::lround(std::clamp(drawn.width, 0.0f, static_cast<float>(kLargest))));
        height = static_cast<int>(std::lround(std::clamp(drawn.height, 0.0f, static_cast<float>(kLargest))));
    }
    player->renderSize(width, height);
}

void EngineMediaPlayer::Update() {
    FollowDrawnSize();
    engine::VideoPlayer* player = videoPlayer_.get();
    if (player == nullptr || !player->isPrepared()) return;
    // A stalled stream is reported every frame while it waits, so the controls keep their indicator.
    if (player->bufferingPercent() < 100.0f) OnBuffering.Raise(player->bufferingPercent());
    const int64_t frame = player->frame();
    if (frame == lastFrame_) return;
    OnPositionChanged.Raise(Position());
    lastFrame_ = frame;
}

void EngineMediaPlayer::LateUpdate() {
    // After the player's own step: the held picture gives way in the very frame the new file's first
    // frame reached its texture.
    if (heldTexture_ && texture_ && texture_->revision() != blankRevision_) ShowCurrentTexture();
}

void EngineMediaPlayer::ShowCurrentTexture() {
    for (const auto& image : renderingImages_) {
        if (image && (image->texture() == heldTexture_ || image->texture() == nullptr)) image->texture(texture_);
    }
    heldTexture_.reset();
}

void EngineMediaPlayer::HandleBuffering(float percent) {
    OnBuffering.Raise(percent);
}

void EngineMediaPlayer::OnDestroy() {
    ReleaseTexture();
    Disconnect();
}

void EngineMediaPlayer::HandleErrorReceived(const std::string& message) {
    OnError.Raise(message);
}

void EngineMediaPlayer::HandleEndReached() {
    if (engine::VideoPlayer* player = videoPlayer_.get()) player->time(player->length());
    OnEndReached.Raise();
}

void EngineMediaPlayer::HandlePrepareCompleted() {
    engine::VideoPlayer* player = videoPlayer_.get();
    if (player == nullptr) return;
    lastFrame_ = player->frame();
    // A fresh texture for every file, of the file's own picture size; a file without a picture (sound
    // only) gets none and the images show nothing.
    // Over a hand-over the images keep the last file's picture until this file's first frame.
    if (texture_) {
        for (const auto& image : renderingImages_) {
            if (image && image->texture() == texture_) image->texture(nullptr);
        }
        if (player->targetTexture() == texture_) player->targetTexture(nullptr);
        texture_.reset();
    }
    if (player->width() > 0 && player->height() > 0) {
        texture_ = engine::Texture::Create(player->width(), player->height());
        blankRevision_ = texture_->revision();
        player->targetTexture(texture_);
        if (!heldTexture_) {
            for (const auto& image : renderingImages_) {
                if (image) image->texture(texture_);
            }
        }
    } else if (heldTexture_) {
        ShowCurrentTexture();
    }
    OnPrepared.Raise();
}

void EngineMediaPlayer::HandleStarted() {
    OnPlaying.Raise();
}

void EngineMediaPlayer::ReleaseTexture() {
    // The images let go of the texture first, so that none of them is left drawing one that is gone.
    for (const auto& image : renderingImages_) {
        if (image && (image->texture() == texture_ || (heldTexture_ && image->texture() == heldTexture_)))
            image->texture(nullptr);
    }
    heldTexture_.reset();
    if (engine::VideoPlayer* player = videoPlayer_.get()) {
        if (player->targetTexture() == texture_) player->targetTexture(nullptr);
    }
    texture_.reset();
}

void EngineMediaPlayer::Disconnect() {
    engine::VideoPlayer* player = videoPlayer_.get();
    if (player == nullptr) return;
    player->OnError.RemoveAll(this);
    player->OnEndReached.RemoveAll(this);
    player->OnPrepared.RemoveAll(this);
    player->OnStarted.RemoveAll(this);
    player->OnBuffering.RemoveAll(this);
}

}  // namespace ovf
