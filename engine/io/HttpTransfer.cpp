/*
 * Runs one request over one libcurl easy handle. The constructor turns the request and settings
 * into options, after which libcurl calls OnHeader and OnBody as the answer arrives, and both
 * write straight into the request. Finish then records the status and, on failure, the kind and
 * message. The object's own address is registered with libcurl, so it must stay in place while the
 * handle lives.
 */
#include "engine/io/HttpTransfer.h"

#include <string>
#include <string_view>

#include "engine/io/Log.h"
#include "engine/io/TlsRoots.h"

namespace engine {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // Also strips the CR LF that libcurl leaves on each header line.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

HttpTransfer::HttpTransfer(std::shared_ptr<HttpRequest> request, const HttpSettings& settings,
                           std::shared_ptr<const TlsRoots> roots)
    : request_(std::move(request)), roots_(std::move(roots)), easy_(curl_easy_init()),
      maxBytes_(settings.maxResponseBytes) {
    HttpRequest& r = *request_;
    curl_easy_setopt(easy_, CURLOPT_URL, r.url().c_str());
    // Lets code that holds only the easy handle find this object again through CURLINFO_PRIVATE.
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_);
    // Keeps libcurl from using signals for time-outs, which is unsafe once a program has several
    // threads.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, static_cast<long>(settings.maxRedirects));
    // Tries HTTP/2 on https only; plain http stays with HTTP/1.1.
    curl_easy_setopt(easy_, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
    curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy_, CURLOPT_TCP_KEEPALIVE, 1L);

    // Certificates are always checked; the extra roots only widen whom we trust.
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes libcurl match the certificate against the host name, beyond checking its
    // chain.
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    if (roots_ && roots_->size() > 0) {
        curl_easy_setopt(easy_, CURLOPT_SSL_CTX_FUNCTION, &TlsRoots::AddToContext);
        // libcurl gets a bare pointer; the roots_ member keeps the object alive for as long as the
        // transfer may use it.
        curl_easy_setopt(easy_, CURLOPT_SSL_CTX_DATA, const_cast<TlsRoots*>(roots_.get()));
    }

    if (settings.connectTimeoutSeconds > 0) curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT, settings.connectTimeoutSeconds);
    if (settings.totalTimeoutSeconds > 0) curl_easy_setopt(easy_, CURLOPT_TIMEOUT, settings.totalTimeoutSeconds);
    if (settings.stalledTransferSeconds > 0) {
        // The two options work together: the transfer is aborted when its average speed stays
        // below 1 byte per second for the given number of seconds.
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, settings.stalledTransferSeconds);
    }
    // Can stop a transfer early when the server announces its size. OnBody counts the bytes itself
    // for answers that announce none.
    curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes_));

    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);

    bool hasBody = r.method() != HttpRequest::Method::Get;
    if (hasBody) {
        // CURLOPT_CUSTOMREQUEST changes only the verb. The body of a PUT still travels through the
        // POST fields set below.
        if (r.method() == HttpRequest::Method::Post) curl_easy_setopt(easy_, CURLOPT_POST, 1L);
        else curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, "PUT");
        // An explicit size lets a body contain zero bytes; without it libcurl would measure the
        // body with strlen.
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.requestBody().size()));
        // libcurl does not copy this data. It stays valid because request_ shares ownership of the
        // request, whose body must not change during the transfer.
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, r.requestBody().data());
    } else {
        curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    }

    for (const auto& [name, value] : r.requestHeaders().lines()) {
        // "Name;" is libcurl's way of sending a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        // The list keeps its own copy of the text, so the local string may go.
        headers_ = curl_slist_append(headers_, line.c_str());
    }
    // Bodies go out at once instead of waiting for a "100 Continue", and carry no form content type
    // unless the caller chose one.
    headers_ = curl_slist_append(headers_, "Expect:");
    // A name with nothing after the colon tells libcurl to leave out the header it would add by
    // itself.
    if (hasBody && !r.requestHeaders().Has("Content-Type")) headers_ = curl_slist_append(headers_, "Content-Type:");
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
}

HttpTransfer::~HttpTransfer() {
    // The handle goes first because it still refers to the header list, which libcurl does not
    // copy.
    curl_easy_cleanup(easy_);
    curl_slist_free_all(headers_);
}

size_t HttpTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<HttpTransfer*>(self);
    size_t bytes = size * count;
    std::string& body = transfer->request_->body_;
    // Checked before appending, so the stored body never exceeds the cap. With a cap of 10 and 8
    // bytes stored, a chunk of 2 fits exactly, while a chunk of 3 gives 11 and is refused whole.
    if (body.size() + bytes > transfer->maxBytes_) {
        transfer->tooLarge_ = true;
        return 0;  // makes libcurl end the transfer with a write error
    }
    body.append(data, bytes);
    transfer->request_->received_ = body.size();
    return bytes;
}

size_t HttpTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<HttpTransfer*>(self);
    size_t bytes = size * count;
    std::string_view line(data, bytes);
    HttpHeaders& headers = transfer->request_->responseHeaders_;
    if (line.starts_with("HTTP/")) {
        // A new status line starts a new answer (after a redirect or an interim "100 Continue"):
        // only the headers of the last one belong to the result.
        headers.Clear();
        // Drops body bytes of the earlier answer too, so they neither mix with the final body nor
        // count towards the cap.
        transfer->request_->body_.clear();
        transfer->request_->received_ = 0;
        return bytes;
    }
    if (!line.empty() && (line.front() == ' ' || line.front() == '\t') && !headers.empty()) {
        return bytes;  // obsolete folded continuation lines are dropped
    }
    auto colon = line.find(':');
    // Skips lines that are no header, such as the blank line that ends the block.
    if (colon == std::string_view::npos || colon == 0) return bytes;
    // "Content-Type: text/html\r\n" is stored as "Content-Type" and "text/html"; a line with
    // nothing after the colon gets an empty value.
    headers.Add(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
    return bytes;
}

// The status is stored before the result is looked at, so a transfer that broke halfway still
// shows the code it received, or 0 if none came. An HTTP status such as 404 is no failure here,
// since libcurl reports CURLE_OK for it.
void HttpTransfer::Finish(CURLcode result) {
    HttpRequest& r = *request_;
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    long connects = 0;
    curl_easy_getinfo(easy_, CURLINFO_NUM_CONNECTS, &connects);
    r.status_ = status;
    r.connectionsOpened_ = connects;
    if (result == CURLE_OK) return;

    if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
        r.errorKind_ = HttpError::TooLarge;
        r.errorMessage_ = "The answer is larger than the limit of " + std::to_string(maxBytes_) + " bytes";
    } else {
        r.errorKind_ = ClassifyCurlResult(result);
        // libcurl may leave the buffer empty, in which case its general text for the code is used.
        r.errorMessage_ = errorText_[0] ? errorText_ : curl_easy_strerror(result);
    }
    log::Info("{} {} failed: {}", r.methodName(), log::RedactUrl(r.url()), r.errorMessage_);
}

}  // namespace engine
