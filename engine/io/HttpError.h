#pragma once

#include <string_view>

namespace engine {

// Why a request produced no complete answer. None means the exchange completed, whatever its status
// code; every other kind sets the request's network-error flag.
enum class HttpError {
    None,
    Refused,        // nobody listens at the address, or the connection could not be made
    NameLookup,     // the host name does not resolve
    Tls,            // the secure connection failed, the certificate included
    Reset,          // the connection broke or the answer ended early
    TimedOut,       // the connect time-out or the stalled-transfer abort
    TooLarge,       // the answer was larger than the size cap
    Unsupported,    // an address scheme this client does not fetch
    File,           // a file:// address that could not be read
    ShutDown,       // the client was destroyed while the request was in flight
    Other,
};

std::string_view HttpErrorName(HttpError error);

// The kind of a libcurl result code (a CURLcode, passed as int so that callers need not see curl).
HttpError ClassifyCurlResult(int curlCode);

}  // namespace engine
