#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/io/HttpError.h"
#include "engine/io/HttpHeaders.h"
#include "engine/loop/PendingOperation.h"
#include "engine/render/PictureSize.h"

namespace engine {

class Texture;

// One HTTP exchange (or one file:// read), made with Get/Put/Post/GetTexture, sent with
// HttpClient::Send, and finished on the main thread during HttpClient::Poll. A routine awaits it
// (`co_await request`); a call-back set with OnDone is called once it is done. Cancelling it (the
// waiting routine was stopped) aborts the transfer, and neither the call-back nor a routine hears of
// it again.
//
// The results are read once done() is true: status code, response headers, body bytes and text, the
// network-error flag with its kind and message, whether the whole body arrived, and for a texture
// request the decoded texture or the fact that the body was no picture.
class HttpRequest final : public PendingOperation {
public:
    enum class Method { Get, Put, Post };
    using Callback = std::function<void(HttpRequest&)>;

    static std::shared_ptr<HttpRequest> Get(std::string url);
    static std::shared_ptr<HttpRequest> Put(std::string url, std::string body);
    static std::shared_ptr<HttpRequest> Post(std::string url, std::string body);
    // A GET whose body is decoded into a texture off the main thread. With readable=false the
    // texture only draws; its pixels are not kept for the app to read. With a `wanted` size (the box
    // the picture covers where it is drawn, in device pixels) the picture is decoded no larger than
    // it needs to be to cover it; by default it is decoded whole.
    static std::shared_ptr<HttpRequest> GetTexture(std::string url, bool readable = false, PictureSize wanted = {});

    // Before sending. Line breaks in a name or value (which could smuggle in further header lines,
    // say from a server's challenge copied into a reply) are turned into spaces.
    void SetRequestHeader(std::string name, std::string value);
    void OnDone(Callback callback) { callback_ = std::move(callback); }

    const std::string& url() const { return url_; }
    Method method() const { return method_; }
    std::string_view methodName() const;
    const std::string& requestBody() const { return requestBody_; }
    const HttpHeaders& requestHeaders() const { return requestHeaders_; }
    bool isTextureRequest() const { return texture_.requested; }
    bool wantsReadableTexture() const { return texture_.readable; }
    PictureSize wantedPictureSize() const { return texture_.wanted; }

    // PendingOperation: read and called on the main thread.
    bool done() const override { return done_; }
    void cancel() override { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }

    // Results, once done.
    long status() const { return status_; }
    const HttpHeaders& responseHeaders() const { return responseHeaders_; }
    std::optional<std::string> GetResponseHeader(std::string_view name) const { return responseHeaders_.Get(name); }
    std::span<const std::uint8_t> bytes() const;
    const std::string& text() const { return body_; }
    bool networkError() const { return errorKind_ != HttpError::None; }
    HttpError errorKind() const { return errorKind_; }
    const std::string& error() const { return errorMessage_; }
    bool downloadComplete() const { return done_ && errorKind_ == HttpError::None; }
    long connectionsOpened() const { return connectionsOpened_; }

    // Texture requests: the picture, or empty with decodeFailed() when the body was no picture.
    const std::shared_ptr<Texture>& texture() const { return texture_.result; }
    bool decodeFailed() const { return texture_.failed; }

    // Bytes of the body received so far; advances while the transfer runs.
    std::uint64_t bytesReceived() const { return received_; }

private:
    HttpRequest(Method method, std::string url, std::string body);
    friend class HttpClient;
    friend class HttpTransfer;

    Method method_;
    std::string url_;
    std::string requestBody_;
    HttpHeaders requestHeaders_;
    Callback callback_;

    long status_ = 0;
    HttpHeaders responseHeaders_;
    std::string body_;
    HttpError errorKind_ = HttpError::None;
    std::string errorMessage_;
    long connectionsOpened_ = 0;
    std::atomic<std::uint64_t> received_ = 0;

    struct TextureState {
        bool requested = false;
        bool readable = false;
        PictureSize wanted;
        bool failed = false;
        std::shared_ptr<Texture> result;
    } texture_;

    std::atomic<bool> done_ = false;
    std::atomic<bool> cancelled_ = false;
    bool sent_ = false;
};

}  // namespace engine
