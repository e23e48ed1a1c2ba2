#pragma once

#include <cstddef>
#include <string>

namespace engine {

// How an HttpClient reaches servers. Certificate verification is always on and cannot be set off;
// an extra CA file adds trusted roots (a private deployment, the tests) to the system's own.
struct HttpSettings {
    std::string extraCaFile;                  // PEM file of further trusted roots; empty for none
    long connectTimeoutSeconds = 30;          // 0 leaves libcurl's own limit
    long stalledTransferSeconds = 60;         // abort when no byte arrives for this long; 0 = never
    long totalTimeoutSeconds = 0;             // 0 = no overall limit: the caller decides how long to wait
    std::size_t maxResponseBytes = 64u << 20; // larger answers fail with HttpError::TooLarge
    int maxRedirects = 5;                     // followed only to http and https addresses
    long maxConnectionsPerHost = 8;           // further requests queue for a kept-alive connection
    int decodeThreads = 2;                    // workers that read files and decode pictures
};

}  // namespace engine
