/*
 * Generates a P-256 key and a certificate signed with that same key, and writes both as PEM files
 * to a temporary directory. Get() does this on its first call, hands the same paths to later
 * callers, and has the directory removed when the process exits normally.
 */
#include "tests/engine/net/transports/SelfSignedCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace testing_support {
namespace {

void WriteFile(const std::string& path, auto&& write) {
  FILE* file = std::fopen(path.c_str(), "w");
  if (!file || !write(file)) throw std::runtime_error("cannot write " + path);
  std::fclose(file);
}

SelfSignedCertificate Make() {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  if (!key || !cert) throw std::runtime_error("cannot make a test key");
  // X.509 versions count from zero, so 2 means version 3.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // Validity starts an hour in the past, which tolerates small clock differences, and ends a day
  // from now.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  // Issuer equal to subject is what makes it self-signed. Signing comes last because the signature
  // covers all the fields set above.
  X509_set_issuer_name(cert, name);
  if (!X509_sign(cert, key, EVP_sha256())) throw std::runtime_error("cannot sign a test cert");

  // The process id keeps test processes running at the same time out of each other's files.
  const auto dir =
      std::filesystem::temp_directory_path() / ("emberveil-tls-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  SelfSignedCertificate result{(dir / "cert.pem").string(), (dir / "key.pem").string()};
  WriteFile(result.certificatePath, [&](FILE* f) { return PEM_write_X509(f, cert) == 1; });
  WriteFile(result.privateKeyPath, [&](FILE* f) {
    return PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  });
  X509_free(cert);
  EVP_PKEY_free(key);
  return result;
}

}  // namespace

const SelfSignedCertificate& SelfSignedCertificate::Get() {
  // If Make() throws, the static stays uninitialised and the next call tries again.
  static const struct Holder {
    SelfSignedCertificate files = Make();
    ~Holder() {
      // The error_code overload reports failure without throwing, which a destructor must not do.
      std::error_code ignored;
      std::filesystem::remove_all(std::filesystem::path(files.certificatePath).parent_path(),
                                  ignored);
    }
  } holder;
  return holder.files;
}

}  // namespace testing_support
