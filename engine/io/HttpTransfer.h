#pragma once

#include <curl/curl.h>

#include <memory>

#include "engine/io/HttpRequest.h"
#include "engine/io/HttpSettings.h"

namespace engine {

class TlsRoots;

// One request on the wire: the libcurl easy handle set up from an HttpRequest and the client's
// settings, with the call-backs that collect the answer straight into the request. Lives on the main
// thread, from HttpClient::Send until the transfer ends or is cancelled.
class HttpTransfer {
public:
    HttpTransfer(std::shared_ptr<HttpRequest> request, const HttpSettings& settings,
                 std::shared_ptr<const TlsRoots> roots);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    CURL* easy() const { return easy_; }
    const std::shared_ptr<HttpRequest>& request() const { return request_; }

    // Copies status, error and connection count into the request once libcurl reports the end.
    void Finish(CURLcode result);

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);

    std::shared_ptr<HttpRequest> request_;
    std::shared_ptr<const TlsRoots> roots_;
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::size_t maxBytes_;
    bool tooLarge_ = false;
    char errorText_[CURL_ERROR_SIZE] = {};
};

}  // namespace engine
