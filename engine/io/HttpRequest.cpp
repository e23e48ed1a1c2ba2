/*
 * Builds requests and cleans the headers they carry; nothing here starts a transfer. The factories
 * fill in method, address and body, and GetTexture adds its picture options to an ordinary GET.
 * HttpTransfer later reads those fields and writes the answer into the same object.
 */
#include "engine/io/HttpRequest.h"

#include "engine/render/Texture.h"

namespace engine {

HttpRequest::HttpRequest(Method method, std::string url, std::string body)
    : method_(method), url_(std::move(url)), requestBody_(std::move(body)) {}

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
    // The constructor is private, so std::make_shared could not call it; hence the plain new.
    return std::shared_ptr<HttpRequest>(new HttpRequest(Method::Get, std::move(url), {}));
}

std::shared_ptr<HttpRequest> HttpRequest::Put(std::string url, std::string body) {
    return std::shared_ptr<HttpRequest>(new HttpRequest(Method::Put, std::move(url), std::move(body)));
}

std::shared_ptr<HttpRequest> HttpRequest::Post(std::string url, std::string body) {
    return std::shared_ptr<HttpRequest>(new HttpRequest(Method::Post, std::move(url), std::move(body)));
}

std::shared_ptr<HttpRequest> HttpRequest::GetTexture(std::string url, bool readable, PictureSize wanted) {
    auto request = Get(std::move(url));
    request->texture_.requested = true;
    request->texture_.readable = readable;
    request->texture_.wanted = wanted;
    return request;
}

void HttpRequest::SetRequestHeader(std::string name, std::string value) {
    // Goes through pointers so that the caller's two strings are changed in place. A zero byte is
    // replaced as well, since HttpTransfer hands each line to libcurl as a C string, which would
    // end there.
    for (std::string* text : {&name, &value})
        for (char& c : *text)
            if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    requestHeaders_.Set(std::move(name), std::move(value));
}

std::string_view HttpRequest::methodName() const {
    switch (method_) {
        case Method::Get: return "GET";
        case Method::Put: return "PUT";
        case Method::Post: return "POST";
    }
    return "GET";
}

std::span<const std::uint8_t> HttpRequest::bytes() const {
    // A view into body_, not a copy: it holds only while the request lives and its body is
    // unchanged.
    return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
}

}  // namespace engine
