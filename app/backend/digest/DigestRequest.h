#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "app/backend/json/Json.h"
#include "engine/io/HttpRequest.h"
#include "engine/loop/Routine.h"

namespace ovf {

// Raised inside a request routine when it cannot go on (a challenge without one of its values, a
// method the app does not know). It ends that routine without calling its callback.
class DigestRequestError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Sends one request to the content API as a routine and hands the finished request to a callback.
// The server answers an unauthenticated request with a digest challenge; its values are kept for the
// whole app, so that for an hour after a challenge every new request is authenticated from the start.
//
// All requests share one authentication state. Everything runs on the main thread, so the state needs
// no lock, but several requests in flight read and change it.
class DigestRequest {
  public:
    enum class RequestMethod { GET = 0, PUT = 1, POST = 2, GET_TEXTURE = 3 };

    using Callback = std::function<void(const std::shared_ptr<engine::HttpRequest>&)>;
    // How a built request goes out; the engine's client unless a test watches what is sent.
    using Sender = std::function<std::shared_ptr<engine::HttpRequest>(std::shared_ptr<engine::HttpRequest>)>;

    // The shared authentication state.
    struct State {
        std::string host;
        std::string user;
        std::string password;
        std::string realm;
        std::string nonce;
        std::string qop;
        std::string cnonce;       // empty until the first challenge
        double cnonceDate = 0.0;  // seconds on the loop's real-time clock when cnonce was made
        std::int32_t nc = 0;
    };

    // A client nonce is used for this long after the challenge that made it.
    static constexpr double CNONCE_LIFETIME_SECONDS = 3600.0;
    // The client nonce is drawn from [CNONCE_MIN, CNONCE_MAX).
    static constexpr std::int32_t CNONCE_MIN = 123400;
    static constexpr std::int32_t CNONCE_MAX = 9999999;

    // Stores the three values in the shared state; a later construction replaces them for all requests.
    DigestRequest(std::string host, std::string user, std::string password);

    // The routine of one request. Nothing is sent until the caller starts it on one of its components;
    // `callback` (may be empty) is called once with the finished request, unless the routine is stopped
    // first. `dir` is a path below the host or a full address starting with "http"; `jsonString` is
    // the body (empty for none). A texture request decodes its picture no larger than it needs to be
    // to cover `pictureSize` (whole by default).
    engine::Routine Request(std::string dir, std::string jsonString, RequestMethod method, Callback callback,
                            bool nonReadableTextures = false, engine::PictureSize pictureSize = {}) const;

    // The same with a record as the body, written as compact JSON with empty values left out. A text
    // of any kind ("", a const char*, a string_view) is a body as it stands, never a record to encode.
    template <class T>
    engine::Routine Request(std::string dir, const T& jsonData, RequestMethod method, Callback callback,
                            bool nonReadableTextures = false) const {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return Request(std::move(dir), std::string(std::string_view(jsonData)), method, std::move(callback),
                           nonReadableTextures);
        } else {
            return Request(std::move(dir), json::Encode(jsonData), method, std::move(callback),
                           nonReadableTextures);
        }
    }

    static std::shared_ptr<engine::HttpRequest> CreateWWW_(const std::string& url, const std::string& data,
                                                           RequestMethod method, bool nonReadableTextures,
                                                           engine::PictureSize pictureSize = {});
    static void SetDigestHeader(const std::string& dir, engine::HttpRequest& www);
    static std::string CalculateMd5Hash(std::string_view input);
    // The value of varName="..." in a challenge header (the first occurrence of the name wins). Throws
    // DigestRequestError "Header {varName} not found" when the header has no such quoted value.
    static std::string GrabHeaderVar(std::string_view varName, std::string_view header);
    // A fresh client nonce: six or seven decimal digits from the system's cryptographic random source.
    static std::string MakeCnonce();

    static State& state();
    // Forgets the challenge (realm, nonce, qop, cnonce, nc); host and credentials stay.
    static void ResetChallenge();
    static void SetSender(Sender sender);
    // Sends a request the way digest requests go out (the player service's requests use it too).
    static std::shared_ptr<engine::HttpRequest> Send(std::shared_ptr<engine::HttpRequest> www);

  private:
    static engine::Routine Run(std::string dir, std::string jsonString, RequestMethod method,
                               Callback callback, bool nonReadableTextures, engine::PictureSize pictureSize);
    static bool HasFreshCnonce();
};

}  // namespace ovf
