#pragma once
#include <memory>
#include <string>

#include "engine/storage/ICredentialStore.h"

namespace engine::storage {

// Secrets in the desktop's keyring through the Secret Service (libsecret), each an item with the
// attributes application and name. libsecret is loaded when first asked for, so the program
// runs where it is not installed; every call blocks until the service answers.
class SecretServiceCredentialStore final : public ICredentialStore {
 public:
  // nullptr when libsecret cannot be loaded, no session bus is known or the service does not
  // answer a lookup.
  static std::unique_ptr<SecretServiceCredentialStore> Connect(std::string application);

  std::optional<std::string> Read(std::string_view name) override;
  bool Write(std::string_view name, std::string_view secret) override;
  bool Remove(std::string_view name) override;
  std::string_view Kind() const override { return "Secret Service"; }

  struct Api;

 private:
  SecretServiceCredentialStore(const Api& api, std::string application)
      : api_(api), application_(std::move(application)) {}

  const Api& api_;
  std::string application_;
};

}  // namespace engine::storage
