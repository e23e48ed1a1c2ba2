/*
 * Builds a small certificate chain for TLS tests: a self-signed authority and a server certificate
 * signed by it, each with a fresh P-256 key. The authority comes first because its certificate and
 * key are needed to sign the server's. Three PEM files are written and the OpenSSL objects freed;
 * the authority's private key is never written out. Failures to make a key or extension, to sign
 * or to open a file are thrown as std::runtime_error.
 */
#include "tests/engine/io/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace engine {

namespace {

EVP_PKEY* MakeKey() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key) throw std::runtime_error("no key");
    return key;
}

void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) throw std::runtime_error("bad extension");
    // The position -1 appends. The certificate takes a copy, so the extension still has to be
    // freed here.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// With a null issuer the certificate names itself as issuer and is signed with its own key. The
// caller frees the result.
X509* MakeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, long serial, bool isCa) {
    X509* certificate = X509_new();
    // Versions count from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
    // Valid from an hour ago, which absorbs small clock differences, until 30 days ahead.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600L * 24 * 30);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509* signer = issuer ? issuer : certificate;
    // Copies the signer's subject, which for a self-signed certificate is the name filled in just
    // above, so that has to come first.
    X509_set_issuer_name(certificate, X509_get_subject_name(signer));
    if (isCa) {
        AddExtension(certificate, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(certificate, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        // The "keyid" of a certificate signed later is taken from this identifier.
        AddExtension(certificate, signer, NID_subject_key_identifier, "hash");
    } else {
        AddExtension(certificate, signer, NID_basic_constraints, "CA:FALSE");
        AddExtension(certificate, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
        AddExtension(certificate, signer, NID_ext_key_usage, "serverAuth");
        AddExtension(certificate, signer, NID_authority_key_identifier, "keyid");
    }
    // The signature covers all fields set above, so it must come last.
    if (!X509_sign(certificate, issuerKey ? issuerKey : key, EVP_sha256())) throw std::runtime_error("not signed");
    return certificate;
}

// Either pointer may be null to leave that part out. The key is written without a passphrase.
void WritePem(const std::string& path, X509* certificate, EVP_PKEY* key) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    if (certificate) PEM_write_X509(file, certificate);
    if (key) PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(file);
}

}  // namespace

TestCertificates MakeTestCertificates(const std::string& folder) {
    TestCertificates files{folder + "/ca.pem", folder + "/server.pem", folder + "/server-key.pem"};
    EVP_PKEY* caKey = MakeKey();
    X509* ca = MakeCertificate(caKey, "Ovenfeest Test CA", nullptr, nullptr, 1, true);
    EVP_PKEY* serverKey = MakeKey();
    X509* server = MakeCertificate(serverKey, "127.0.0.1", ca, caKey, 2, false);
    WritePem(files.caFile, ca, nullptr);
    WritePem(files.serverCertFile, server, nullptr);
    WritePem(files.serverKeyFile, nullptr, serverKey);
    X509_free(server);
    X509_free(ca);
    EVP_PKEY_free(serverKey);
    EVP_PKEY_free(caKey);
    return files;
}

}  // namespace engine
