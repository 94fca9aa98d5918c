#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine::storage {

// A place for the user's secrets (a remembered password) that is kept apart from the plain
// preferences and bound to the user. Failures are logged by the store, never with the secret.
class ICredentialStore {
 public:
  virtual ~ICredentialStore() = default;
  // The secret stored under the name; nullopt when there is none or it cannot be read.
  virtual std::optional<std::string> Read(std::string_view name) = 0;
  // False when the secret could not be kept.
  virtual bool Write(std::string_view name, std::string_view secret) = 0;
  // True when no secret is stored under the name afterwards.
  virtual bool Remove(std::string_view name) = 0;
  // For log lines: "Secret Service", "encrypted file".
  virtual std::string_view Kind() const = 0;
};

}  // namespace engine::storage
