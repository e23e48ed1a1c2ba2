/*
 * Turns the bridge's text messages into events for the rest of the app. A picture sent as a path
 * is loaded in a routine and arrives some time later, while a Base64 picture is decoded inside its
 * message handler. Both end in a callback that raises the camera or the gallery event, and a
 * failure raises it with a null texture so that listeners still hear of it. Video paths pass
 * through unopened.
 */
#include "app/device/GalleryManager.h"

#include "app/device/DeviceBridge.h"
#include "engine/io/Base64.h"
#include "engine/io/HttpClient.h"
#include "engine/io/HttpRequest.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"

namespace ovf {

namespace {

// Both sides must be 8, so an 8 x 16 texture is kept as a picture.
bool IsPlaceholder(const engine::Texture& texture) { return texture.width() == 8 && texture.height() == 8; }

}  // namespace

void GalleryManager::Init() {
    Singleton<GalleryManager>::Init();
    // The handlers are added before the bridge object exists, so a result sent as early as its
    // Init already has somewhere to go. The names must match the messages the bridge sends.
    AddMessageHandler("HandleImagePathReceived", &GalleryManager::HandleImagePathReceived);
    AddMessageHandler("HandleImageGalleryPathReceived", &GalleryManager::HandleImageGalleryPathReceived);
    AddMessageHandler("HandleImageEncodedReceived", &GalleryManager::HandleImageEncodedReceived);
    AddMessageHandler("HandleImageGalleryEncodedReceived", &GalleryManager::HandleImageGalleryEncodedReceived);
    AddMessageHandler("HandleVideoPathReceived", &GalleryManager::HandleVideoPathReceived);
    AddMessageHandler("HandleVideoGalleryPathReceived", &GalleryManager::HandleVideoGalleryPathReceived);
    // This element's path is the return address for the bridge's messages, which is how they reach
    // the handlers above.
    handler_ = DeviceBridge::NewGallery(element().path());
    handler_->Init();
}

void GalleryManager::HandleImagePathReceived(const std::string& path) {
    // Camera and gallery share the loading code; the lambda alone decides which event is raised.
    StartRoutine(CRetrieveImageFromPath(path, [this](std::shared_ptr<engine::Texture> t) { OnCameraImageReceived.Raise(t); }));
}

void GalleryManager::HandleImageGalleryPathReceived(const std::string& path) {
    StartRoutine(CRetrieveImageFromPath(path, [this](std::shared_ptr<engine::Texture> t) { OnGalleryImageReceived.Raise(t); }));
}

void GalleryManager::HandleImageEncodedReceived(const std::string& base64EncodedString) {
    DecodeImage(base64EncodedString, [this](std::shared_ptr<engine::Texture> t) { OnCameraImageReceived.Raise(t); });
}

void GalleryManager::HandleImageGalleryEncodedReceived(const std::string& base64EncodedString) {
    DecodeImage(base64EncodedString, [this](std::shared_ptr<engine::Texture> t) { OnGalleryImageReceived.Raise(t); });
}

void GalleryManager::HandleVideoPathReceived(const std::string& path) { OnCameraVideoReceived.Raise(path); }

void GalleryManager::HandleVideoGalleryPathReceived(const std::string& path) { OnGalleryVideoReceived.Raise(path); }

// Both parameters are taken by value because the routine goes on after its caller has returned;
// references could dangle once co_await resumes.
engine::Routine GalleryManager::CRetrieveImageFromPath(std::string path, ImageCallback callback) {
    if (!callback) co_return;
    if (path.empty()) {
        callback(nullptr);
        co_return;
    }
    // The photo view reads the picture's pixels for its frame, so the texture is readable.
    auto www = engine::HttpClient::Instance().Send(engine::HttpRequest::GetTexture("file://" + path, true));
    co_await www;
    std::shared_ptr<engine::Texture> texture;
    // A network error or an unfinished download leaves the texture null, and a placeholder is
    // reset to null, so the callback sees these failures alike.
    if (!www->networkError() && www->downloadComplete()) texture = www->texture();
    if (texture && IsPlaceholder(*texture)) texture.reset();
    callback(texture);
}

void GalleryManager::DecodeImage(const std::string& base64EncodedString, const ImageCallback& callback) {
    if (!callback) return;
    if (base64EncodedString.empty()) {
        callback(nullptr);
        return;
    }
    auto bytes = engine::Base64Decode(base64EncodedString);
    // The decoded bytes are used only if the text was valid Base64; otherwise the callback gets
    // null, as it does for an empty text.
    std::shared_ptr<engine::Texture> texture = bytes ? engine::DecodeTexture(*bytes, true) : nullptr;
    callback(texture);
}

}  // namespace ovf
