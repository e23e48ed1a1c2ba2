/*
 * Sorts libcurl result codes into the few kinds of failure a request reports, and gives each kind
 * a short fixed phrase. HttpTransfer::Finish asks for the kind when a transfer ends badly, unless
 * the size cap was the cause. Neither function keeps state.
 */
#include "engine/io/HttpError.h"

#include <curl/curl.h>

namespace engine {

// The views point at string literals, so they stay valid for the life of the program. The switch
// has no default, which lets a compiler warn when a new kind has no phrase.
std::string_view HttpErrorName(HttpError error) {
    switch (error) {
        case HttpError::None: return "none";
        case HttpError::Refused: return "connection refused";
        case HttpError::NameLookup: return "name lookup failed";
        case HttpError::Tls: return "secure connection failed";
        case HttpError::Reset: return "connection reset";
        case HttpError::TimedOut: return "timed out";
        case HttpError::TooLarge: return "answer too large";
        case HttpError::Unsupported: return "unsupported address";
        case HttpError::File: return "file not readable";
        case HttpError::ShutDown: return "client shut down";
        case HttpError::Other: return "network error";
    }
    // Reached only by a value that is none of the enumerators, such as a cast integer.
    return "network error";
}

HttpError ClassifyCurlResult(int curlCode) {
    switch (static_cast<CURLcode>(curlCode)) {
        case CURLE_OK: return HttpError::None;
        case CURLE_COULDNT_CONNECT: return HttpError::Refused;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return HttpError::NameLookup;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_USE_SSL_FAILED: return HttpError::Tls;
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_HTTP3: return HttpError::Reset;
        case CURLE_OPERATION_TIMEDOUT: return HttpError::TimedOut;
        case CURLE_FILESIZE_EXCEEDED: return HttpError::TooLarge;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT: return HttpError::Unsupported;
        // CURLE_WRITE_ERROR lands here too. OnBody provokes that code when a body outgrows the
        // cap, so Finish checks its own flag before it asks for a kind.
        default: return HttpError::Other;
    }
}

}  // namespace engine
