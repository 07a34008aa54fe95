#pragma once

#include <string>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace devserver {

// A throw-away key and self-signed certificate for 127.0.0.1 and localhost, made at start-up so the
// local server can speak HTTPS without files checked in. Also its own CA, for the client's trust store.
class SelfSignedCertificate {
public:
    static SelfSignedCertificate generate();

    SelfSignedCertificate() = default;
    SelfSignedCertificate(SelfSignedCertificate&& other) noexcept;
    SelfSignedCertificate& operator=(SelfSignedCertificate&& other) noexcept;
    ~SelfSignedCertificate();

    bool valid() const { return mCertificate && mKey; }
    X509* certificate() const { return mCertificate; }
    EVP_PKEY* privateKey() const { return mKey; }
    const std::string& pem() const { return mPem; }

private:
    X509* mCertificate = nullptr;
    EVP_PKEY* mKey = nullptr;
    std::string mPem;
};

}  // namespace devserver
