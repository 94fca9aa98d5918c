#pragma once
#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/storage/ICredentialStore.h"

namespace engine::storage {

// Secrets in a file of the user's folder, each sealed with AES-256-GCM under a random key that
// sits beside it in a file only its owner may read ("credentials.key", 0600, in a 0700 folder).
// It keeps the secret out of the plain preferences and out of anything copied from them; it is
// the stand-in where no keyring service runs. A key file that others may read is replaced
// (the secrets sealed under it are dropped); one that another user owns is not used at all.
class EncryptedFileCredentialStore final : public ICredentialStore {
 public:
  static constexpr size_t MaxSecretBytes = 4096;
  static constexpr size_t MaxEntries = 64;
  static constexpr std::string_view KeyFileName = "credentials.key";
  static constexpr std::string_view StoreFileName = "credentials.json";

  explicit EncryptedFileCredentialStore(std::filesystem::path folder);
  ~EncryptedFileCredentialStore() override;

  std::optional<std::string> Read(std::string_view name) override;
  bool Write(std::string_view name, std::string_view secret) override;
  bool Remove(std::string_view name) override;
  std::string_view Kind() const override { return "encrypted file"; }

 private:
  static constexpr size_t kKeyBytes = 32;

  bool EnsureKey();
  bool LoadKey();
  bool CreateKey();
  std::map<std::string, std::string, std::less<>> LoadEntries() const;
  bool SaveEntries(const std::map<std::string, std::string, std::less<>>& entries) const;

  std::filesystem::path folder_;
  std::array<unsigned char, kKeyBytes> key_{};
  bool haveKey_ = false;
  bool refused_ = false;  // the key file belongs to someone else
};

}  // namespace engine::storage
