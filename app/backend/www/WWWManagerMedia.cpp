// The content API client's pictures (with their file cache) and the player service's address.

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/backend/errors/ErrorManager.h"
#include "app/backend/www/WWWManager.h"
#include "app/core/CorvelUtils.h"
#include "app/core/Settings.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/PictureBox.h"

namespace ovf {

namespace {

namespace fs = std::filesystem;

// A cache file no older than this is used instead of the network.
bool FreshEnough(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return false;
    const auto written = fs::last_write_time(path, error);
    if (error) return false;
    return fs::file_time_type::clock::now() - written <=
           std::chrono::hours(WWWManager::IMAGE_MAX_HOURS_IN_CACHE_);
}

// The bytes go to a file beside the cache file first, so that a picture is never read half-written.
void WriteCacheFile(const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    fs::path partial = path;
    partial += ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            engine::log::Warn("Image cache file {} could not be written", partial.string());
            fs::remove(partial, error);
            return;
        }
    }
    fs::rename(partial, path, error);
    if (error) {
        engine::log::Warn("Image cache file {} could not be replaced: {}", path.string(), error.message());
        fs::remove(partial, error);
    }
}

// The video id comes with the content; written as one path segment it cannot reach another address
// of the player service (dots, slashes, "?" and the like are percent-encoded).
std::string PathSegment(const std::string& text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string segment;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '~') {
            segment += static_cast<char>(c);
        } else {
            segment += '%';
            segment += HEX[c >> 4];
            segment += HEX[c & 15];
        }
    }
    return segment;
}

}  // namespace

std::string WWWManager::ImageCachePath(const std::string& url) {
    return engine::Paths::persistentDataPath() + "/" + CorvelUtils::Md5Sum(url);
}

void WWWManager::GetImage(const std::string& url, bool readable, bool useQamDigestRequest, engine::PictureSize drawnSize) {
    RequestImage(url, {readable ? engine::PictureSize{} : drawnSize, readable}, useQamDigestRequest, nullptr);
}

void WWWManager::GetImageShownIn(const std::string& url, bool useQamDigestRequest, engine::Handle<engine::Image> image) {
    StartRoutine(ImageShownIn(url, useQamDigestRequest, image));
}

engine::Routine WWWManager::ImageShownIn(std::string url, bool useQamDigestRequest, engine::Handle<engine::Image> image) {
    co_await engine::EndOfFrame{};
    const engine::Image* shown = image.get();
    RequestImage(url, {shown ? engine::DrawnPictureSize(*shown) : engine::PictureSize{}, false}, useQamDigestRequest, image);
}

void WWWManager::RequestImage(const std::string& url, const ImageDecoding& wanted, bool useQamDigestRequest,
                              engine::Handle<engine::Image> shownIn) {
    // Rows and cards that show the same picture ask for it together; one request serves them all,
    // and the largest of them decides how large it is decoded.
    if (auto flying = imagesInFlight_.find(url); flying != imagesInFlight_.end() && IsRunning(flying->second.routine)) {
        flying->second.wanted = flying->second.wanted.With(wanted);
        if (shownIn) flying->second.shownIn.push_back(shownIn);
        return;
    }
    if (imagesInFlight_.size() > 64) std::erase_if(imagesInFlight_, [this](const auto& entry) { return !IsRunning(entry.second.routine); });
    const std::string path = ImageCachePath(url);
    engine::RoutineHandle routine;
    if (FreshEnough(path)) {
        auto announced = imagesAnnounced_.find(url);
        std::shared_ptr<engine::Sprite> shown;
        if (announced != imagesAnnounced_.end() && announced->second.decoding.Serves(wanted)) shown = announced->second.sprite.lock();
        if (shown)
            routine = StartRoutine(ImageFromMemory(url, std::move(shown), announced->second.decoding));
        else
            routine = StartRoutine(ImageFromCache(url, path, wanted));
    } else if (useQamDigestRequest) {
        // The full address is used unchanged, and is also the digest's uri.
        routine = StartRoutine(digestRequest_.Request(
            url, std::string(), DigestRequest::RequestMethod::GET_TEXTURE,
            [this, url, wanted](const Finished& www) { HandleImage(url, www, true, wanted); }, !wanted.readable, wanted.size));
    } else {
        routine = StartRoutine(ImageDirect(url, wanted));
    }
    ImageInFlight& flight = imagesInFlight_[url];
    flight = {routine, wanted, {}};
    if (shownIn) flight.shownIn.push_back(shownIn);
}

bool WWWManager::DecodeAgainIfOutgrown(const std::string& url, const ImageDecoding& decoded) {
    auto found = imagesInFlight_.find(url);
    if (found == imagesInFlight_.end()) return false;
    ImageInFlight& flight = found->second;
    // An image laid out since it asked may be larger now; one that reads no size now (hidden) keeps
    // what it asked for.
    for (const engine::Handle<engine::Image>& image : flight.shownIn)
        if (const engine::Image* shown = image.get())
            if (const engine::PictureSize now = engine::DrawnPictureSize(*shown); !now.whole())
                flight.wanted = flight.wanted.With({now, false});
    if (decoded.Serves(flight.wanted)) return false;
    const std::string path = ImageCachePath(url);
    if (!FreshEnough(path)) return false;
    flight.routine = StartRoutine(ImageFromCache(url, path, flight.wanted));
    return true;
}

engine::Routine WWWManager::ImageFromMemory(std::string url, std::shared_ptr<engine::Sprite> sprite, ImageDecoding decoding) {
    // Announced a frame later, as a picture read from its file would be.
    co_await engine::NextFrame{};
    if (DecodeAgainIfOutgrown(url, decoding)) co_return;
    if (!OnImageReceived.empty()) OnImageReceived.Raise(url, sprite);
}

engine::Routine WWWManager::ImageFromCache(std::string url, std::string path, ImageDecoding decoding) {
    auto www = engine::HttpClient::Instance().Send(
        engine::HttpRequest::GetTexture("file://" + path, decoding.readable, decoding.size));
    co_await www;
    if (!www->texture()) {
        // A damaged cache file would otherwise stand in for the picture for a week; without it the
        // next request downloads the picture again.
        std::error_code ignored;
        fs::remove(path, ignored);
    }
    HandleImage(url, www, false, decoding);
}

engine::Routine WWWManager::ImageDirect(std::string url, ImageDecoding decoding) {
    auto www = engine::HttpClient::Instance().Send(engine::HttpRequest::GetTexture(url, decoding.readable, decoding.size));
    co_await www;
    HandleImage(url, www, true, decoding);
}

void WWWManager::HandleImage(const std::string& url, const Finished& www, bool storeInCache, ImageDecoding decoding) {
    std::shared_ptr<engine::Texture> texture;
    if (!www->networkError() && www->downloadComplete()) texture = www->texture();
    // The platform's decoder has answered a picture it could not read with an 8 x 8 one; such a
    // texture counts as a failed download, like one that did not decode at all.
    if (texture && !(texture->width() == 8 && texture->height() == 8)) {
        if (storeInCache) WriteCacheFile(ImageCachePath(url), www->bytes());
        if (DecodeAgainIfOutgrown(url, decoding)) return;
        if (!OnImageReceived.empty()) {
            auto sprite = engine::Sprite::FromTexture(texture);
            if (imagesAnnounced_.size() > 256) std::erase_if(imagesAnnounced_, [](const auto& entry) { return entry.second.sprite.expired(); });
            imagesAnnounced_[url] = {sprite, decoding};
            OnImageReceived.Raise(url, sprite);
        }
        // Nobody to show it to: the texture goes with the request.
        return;
    }
    engine::log::Warn("Image {} could not be fetched", url);
    OnImageFailed.Raise(url);
}

void WWWManager::GetVideoURL(const std::string& videoID) {
    StartRoutine(VideoURLRoutine(videoID));
}

engine::Routine WWWManager::VideoURLRoutine(std::string videoID) {
    RequestVideoURL body;
    auto www = engine::HttpRequest::Post(
        Settings::PLAYER_SERVICE_URL() + "/video/" + PathSegment(videoID) + "/init", json::Encode(body));
    www->SetRequestHeader("ApiKey", Settings::KVQ_PLAYER_API_KEY());
    www->SetRequestHeader("Content-Type", "application/json; charset=utf-8");
    co_await DigestRequest::Send(www);
    auto answer = ErrorManager::Instance()->GetDataOrHandleError<VideoURLResponse>(*www);
    if (answer) {
        EnableInteraction();
        partners().PlayVideo(answer->embedUrl);
    }
}

}  // namespace ovf
