#pragma once

#include <string>

namespace engine {

// A certificate authority and a server certificate it signed (for 127.0.0.1 and localhost), made
// with OpenSSL when the test runs and written as PEM files into `folder`.
struct TestCertificates {
    std::string caFile;
    std::string serverCertFile;
    std::string serverKeyFile;
};

TestCertificates MakeTestCertificates(const std::string& folder);

}  // namespace engine
