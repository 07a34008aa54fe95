/*
 * Builds a P-256 key and a certificate signed with it, and keeps both along with the certificate's
 * PEM text. The object owns the two OpenSSL pointers: moving hands them over and leaves null
 * behind, and the destructor frees them. When generation fails the result holds null pointers and
 * an empty PEM, so callers check valid() first.
 */
#include "devserver/SelfSignedCertificate.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <utility>

namespace devserver {

namespace {

// The certificate is both issuer and subject in the context. "hash" is computed from the subject's
// public key, so X509_set_pubkey has to come first. X509_add_ext stores a copy, hence the free
// here.
bool addExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

}  // namespace

SelfSignedCertificate SelfSignedCertificate::generate() {
    SelfSignedCertificate out;
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    bool ok = key && cert;
    if (ok) {
        unsigned char serial[8];
        RAND_bytes(serial, sizeof serial);
        // Clearing the top bit lets the serial fit in eight DER bytes without a leading zero byte.
        serial[0] &= 0x7f;
        BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
        ok = bn && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert)) != nullptr;
        BN_free(bn);
    }
    if (ok) {
        // Version numbers count from zero: 2 means X.509 v3, which extensions require.
        X509_set_version(cert, 2);
        // Starting an hour in the past tolerates a client clock that runs slightly behind.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 7L * 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("fenwaro-devserver"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        // Signing comes last because the signature covers the names, dates, key and extensions.
        ok = addExtension(cert, NID_basic_constraints, "critical,CA:TRUE") &&
             addExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign") &&
             addExtension(cert, NID_subject_key_identifier, "hash") &&
             addExtension(cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
             X509_sign(cert, key, EVP_sha256()) > 0;
    }
    if (ok) {
        BIO* bio = BIO_new(BIO_s_mem());
        if (bio && PEM_write_bio_X509(bio, cert)) {
            // The pointer refers to the BIO's own buffer, so the text is copied before BIO_free.
            char* data = nullptr;
            long n = BIO_get_mem_data(bio, &data);
            out.mPem.assign(data, static_cast<std::size_t>(n));
        } else {
            ok = false;
        }
        BIO_free(bio);
    }
    // Either pointer may be null here; the OpenSSL free functions accept that.
    if (!ok) {
        X509_free(cert);
        EVP_PKEY_free(key);
        return out;
    }
    out.mCertificate = cert;
    out.mKey = key;
    return out;
}

SelfSignedCertificate::SelfSignedCertificate(SelfSignedCertificate&& other) noexcept
    : mCertificate(std::exchange(other.mCertificate, nullptr)),
      mKey(std::exchange(other.mKey, nullptr)),
      mPem(std::move(other.mPem)) {}

SelfSignedCertificate& SelfSignedCertificate::operator=(SelfSignedCertificate&& other) noexcept {
    if (this != &other) {
        X509_free(mCertificate);
        EVP_PKEY_free(mKey);
        mCertificate = std::exchange(other.mCertificate, nullptr);
        mKey = std::exchange(other.mKey, nullptr);
        mPem = std::move(other.mPem);
    }
    return *this;
}

SelfSignedCertificate::~SelfSignedCertificate() {
    X509_free(mCertificate);
    EVP_PKEY_free(mKey);
}

}  // namespace devserver
