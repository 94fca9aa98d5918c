#pragma once
#include <string>

namespace testing_support {

// PEM files of a throw-away certificate for "localhost", made once per test run.
struct SelfSignedCertificate {
  std::string certificatePath;
  std::string privateKeyPath;

  static const SelfSignedCertificate& Get();
};

}  // namespace testing_support
