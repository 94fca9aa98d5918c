/*
 * Chooses the store for the user's secrets once per call, preferring the keyring and falling back
 * to the encrypted file; nothing here moves secrets from one to the other, and the caller owns the
 * result.
 */
#include "engine/storage/UserCredentialStore.h"

#include "engine/core/Log.h"
#include "engine/storage/EncryptedFileCredentialStore.h"
#include "engine/storage/SecretServiceCredentialStore.h"

namespace engine::storage {

std::unique_ptr<ICredentialStore> OpenUserCredentialStore(const std::filesystem::path& folder,
                                                          std::string application) {
  std::unique_ptr<ICredentialStore> store =
      SecretServiceCredentialStore::Connect(std::move(application));
  if (!store) store = std::make_unique<EncryptedFileCredentialStore>(folder);
  Log::Info("Credentials: kept in the {}", store->Kind());
  return store;
}

}  // namespace engine::storage
