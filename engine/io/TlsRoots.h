#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Trusted root certificates read once from a PEM file and added to every secure connection next to
// the system's own roots. An unreadable file is logged and adds nothing, so verification stays on
// and simply fails for servers only that file would have vouched for.
class TlsRoots {
public:
    static std::shared_ptr<const TlsRoots> FromFile(const std::string& pemFile);
    ~TlsRoots();

    // Matches libcurl's CURLOPT_SSL_CTX_FUNCTION; `roots` is the TlsRoots.
    static CURLcode AddToContext(CURL* curl, void* sslContext, void* roots);

    std::size_t size() const { return certificates_.size(); }

private:
    TlsRoots() = default;
    std::vector<void*> certificates_;  // X509*, kept opaque so that this header needs no OpenSSL
};

}  // namespace engine
