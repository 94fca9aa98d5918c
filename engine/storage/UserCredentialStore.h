#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/ICredentialStore.h"

namespace engine::storage {

// The user's keyring when a Secret Service answers, else the encrypted file in the folder.
std::unique_ptr<ICredentialStore> OpenUserCredentialStore(const std::filesystem::path& folder,
                                                          std::string application);

}  // namespace engine::storage
