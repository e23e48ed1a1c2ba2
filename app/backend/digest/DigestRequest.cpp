#include "app/backend/digest/DigestRequest.h"

#include <openssl/rand.h>

#include <cstdio>
#include <utility>

#include "app/core/CorvelUtils.h"
#include "engine/io/HttpClient.h"
#include "engine/loop/Time.h"

namespace ovf {

namespace {

DigestRequest::Sender& CurrentSender() {
    static DigestRequest::Sender sender;
    return sender;
}

// nc is written as eight decimal digits: the tenth header after a challenge carries 00000010.
std::string EightDigits(std::int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08d", value);
    return text;
}

std::string_view HttpMethodName(const engine::HttpRequest& www) {
    switch (www.method()) {
        case engine::HttpRequest::Method::Put:
            return "PUT";
        case engine::HttpRequest::Method::Post:
            return "POST";
        case engine::HttpRequest::Method::Get:
            break;
    }
    return "GET";  // a texture request is a GET too
}

}  // namespace

DigestRequest::State& DigestRequest::state() {
    static State shared;
    return shared;
}

DigestRequest::DigestRequest(std::string host, std::string user, std::string password) {
    State& shared = state();
    shared.host = std::move(host);
    shared.user = std::move(user);
    shared.password = std::move(password);
}

void DigestRequest::ResetChallenge() {
    State& shared = state();
    shared.realm.clear();
    shared.nonce.clear();
    shared.qop.clear();
    shared.cnonce.clear();
    shared.cnonceDate = 0.0;
    shared.nc = 0;
}

void DigestRequest::SetSender(Sender sender) {
    CurrentSender() = std::move(sender);
}

std::shared_ptr<engine::HttpRequest> DigestRequest::Send(std::shared_ptr<engine::HttpRequest> www) {
    if (CurrentSender()) return CurrentSender()(std::move(www));
    return engine::HttpClient::Instance().Send(std::move(www));
}

engine::Routine DigestRequest::Request(std::string dir, std::string jsonString, RequestMethod method,
                                       Callback callback, bool nonReadableTextures,
                                       engine::PictureSize pictureSize) const {
    return Run(std::move(dir), std::move(jsonString), method, std::move(callback), nonReadableTextures, pictureSize);
}

bool DigestRequest::HasFreshCnonce() {
    // Measured on the loop's monotonic real-time clock, so that setting the phone's clock back cannot
    // keep a client nonce alive; a date ahead of now (a clock that started again) counts as stale.
    const State& shared = state();
    const double age = engine::Time::realtimeSinceStartup() - shared.cnonceDate;
    return !shared.cnonce.empty() && age >= 0 && age < CNONCE_LIFETIME_SECONDS;
}

engine::Routine DigestRequest::Run(std::string dir, std::string jsonString, RequestMethod method,
                                   Callback callback, bool nonReadableTextures, engine::PictureSize pictureSize) {
    const std::string url = dir.starts_with("http") ? dir : state().host + dir;

    // The first request without a fresh client nonce goes without credentials and draws the challenge.
    std::shared_ptr<engine::HttpRequest> www = CreateWWW_(url, jsonString, method, nonReadableTextures, pictureSize);
    if (HasFreshCnonce()) SetDigestHeader(dir, *www);
    co_await Send(www);

    if (www->status() == 401) {
        const std::string header = www->GetResponseHeader("WWW-Authenticate").value_or("");
        State& shared = state();
        shared.realm = GrabHeaderVar("realm", header);
        shared.nonce = GrabHeaderVar("nonce", header);
        shared.qop = GrabHeaderVar("qop", header);
        shared.nc = 0;
        shared.cnonce = MakeCnonce();
        shared.cnonceDate = engine::Time::realtimeSinceStartup();

        // One retry with credentials; whatever it answers goes to the caller, a refusal included.
        www = CreateWWW_(url, jsonString, method, nonReadableTextures, pictureSize);
        SetDigestHeader(dir, *www);
        co_await Send(www);
    }
    if (callback) callback(www);
}

std::shared_ptr<engine::HttpRequest> DigestRequest::CreateWWW_(const std::string& url,
                                                               const std::string& data, RequestMethod method,
                                                               bool nonReadableTextures,
                                                               engine::PictureSize pictureSize) {
    switch (method) {
        case RequestMethod::GET:
            return engine::HttpRequest::Get(url);
        case RequestMethod::PUT:
            return engine::HttpRequest::Put(url, data);
        case RequestMethod::POST:
            return engine::HttpRequest::Post(url, data);
        case RequestMethod::GET_TEXTURE:
            return engine::HttpRequest::GetTexture(url, !nonReadableTextures, pictureSize);
    }
    throw DigestRequestError("Method not implemented");
}

void DigestRequest::SetDigestHeader(const std::string& dir, engine::HttpRequest& www) {
    State& shared = state();
    shared.nc += 1;
    const std::string nc = EightDigits(shared.nc);
    const std::string ha1 = CalculateMd5Hash(shared.user + ":" + shared.realm + ":" + shared.password);
    const std::string ha2 = CalculateMd5Hash(std::string(HttpMethodName(www)) + ":" + dir);
    const std::string response = CalculateMd5Hash(ha1 + ":" + shared.nonce + ":" + nc + ":" + shared.cnonce +
                                                  ":" + shared.qop + ":" + ha2);
    www.SetRequestHeader("Authorization",
                         "Digest username=\"" + shared.user + "\", realm=\"" + shared.realm + "\", nonce=\"" +
                             shared.nonce + "\", uri=\"" + dir + "\", algorithm=MD5, response=\"" + response +
                             "\", qop=" + shared.qop + ", nc=" + nc + ", cnonce=\"" + shared.cnonce + "\"");
}

std::string DigestRequest::CalculateMd5Hash(std::string_view input) {
    return CorvelUtils::Md5Sum(input);
}

std::string DigestRequest::GrabHeaderVar(std::string_view varName, std::string_view header) {
    // The same as the first match of  name="([^"]*)"  with the name taken literally. Searching by hand
    // keeps a long hostile header from costing more than one pass over it.
    const std::string opening = std::string(varName) + "=\"";
    const std::size_t start = header.find(opening);
    if (start != std::string_view::npos) {
        const std::size_t valueStart = start + opening.size();
        const std::size_t end = header.find('"', valueStart);
        if (end != std::string_view::npos) return std::string(header.substr(valueStart, end - valueStart));
    }
    throw DigestRequestError("Header " + std::string(varName) + " not found");
}

std::string DigestRequest::MakeCnonce() {
    // Uniform over the range by rejection: 32 random bits are drawn again while they fall into the
    // incomplete last block of the range's size.
    constexpr std::uint32_t span = static_cast<std::uint32_t>(CNONCE_MAX - CNONCE_MIN);
    constexpr std::uint32_t limit = UINT32_MAX - (UINT32_MAX % span);
    std::uint32_t draw = 0;
    do {
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&draw), sizeof draw) != 1)
            throw DigestRequestError("No random source for the client nonce");
    } while (draw >= limit);
    return std::to_string(CNONCE_MIN + static_cast<std::int32_t>(draw % span));
}

}  // namespace ovf
