/*
 * Reads PEM certificates into OpenSSL objects that it owns, and adds them to the certificate store
 * of each context libcurl hands to the callback.
 */
#include "engine/io/TlsRoots.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <fstream>
#include <iterator>

#include "engine/io/Log.h"

namespace engine {

std::shared_ptr<const TlsRoots> TlsRoots::FromFile(const std::string& pemFile) {
    auto roots = std::shared_ptr<TlsRoots>(new TlsRoots());
    std::ifstream in(pemFile, std::ios::binary);
    std::string pem((std::istreambuf_iterator<char>(in)), {});
    // A full read ends with eof set, so this catches a file that did not open or broke off midway.
    if (!in.good() && !in.eof()) pem.clear();
    // The BIO reads straight from pem without copying, so pem has to outlive it.
    BIO* bio = pem.empty() ? nullptr : BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    while (bio) {
        X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
        if (!certificate) break;
        roots->certificates_.push_back(certificate);
    }
    if (bio) BIO_free(bio);
    // Running out of certificates leaves an error in the thread's OpenSSL queue, which later calls
    // could take for their own.
    ERR_clear_error();
    if (roots->certificates_.empty()) log::Error("No certificates could be read from the CA file {}", pemFile);
    return roots;
}

// The stores hold their own references, so contexts filled earlier keep their roots.
TlsRoots::~TlsRoots() {
    for (void* certificate : certificates_) X509_free(static_cast<X509*>(certificate));
}

CURLcode TlsRoots::AddToContext(CURL*, void* sslContext, void* roots) {
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    for (void* certificate : static_cast<const TlsRoots*>(roots)->certificates_)
        X509_STORE_add_cert(store, static_cast<X509*>(certificate));  // a root already present is fine
    ERR_clear_error();
    return CURLE_OK;
}

}  // namespace engine
