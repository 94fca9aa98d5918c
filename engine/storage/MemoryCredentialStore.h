#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/storage/ICredentialStore.h"

namespace engine::storage {

// Secrets for the life of the object only: for tests and for programs that must remember
// nothing.
class MemoryCredentialStore final : public ICredentialStore {
 public:
  std::optional<std::string> Read(std::string_view name) override {
    auto found = secrets_.find(name);
    if (found == secrets_.end()) return std::nullopt;
    return found->second;
  }
  bool Write(std::string_view name, std::string_view secret) override {
    if (failWrites) return false;
    secrets_.insert_or_assign(std::string(name), std::string(secret));
    return true;
  }
  bool Remove(std::string_view name) override {
    auto found = secrets_.find(name);
    if (found != secrets_.end()) secrets_.erase(found);
    return true;
  }
  std::string_view Kind() const override { return "memory"; }

  size_t size() const { return secrets_.size(); }
  // Makes every Write fail, as a locked keyring would.
  bool failWrites = false;

 private:
  std::map<std::string, std::string, std::less<>> secrets_;
};

}  // namespace engine::storage
