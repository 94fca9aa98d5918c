/*
 * Keeps named secrets in a JSON file, each sealed with AES-256-GCM under a random key stored in a
 * second file of the same folder. Write gets or creates the key, loads the entries, seals the
 * secret and saves the whole set again; Read goes the other way and never creates a key. The
 * entries in memory are still sealed Base64 text, and names stand unencrypted in the file.
 * haveKey_ says that key_ holds a usable key, and refused_ stops key creation once the key file
 * turned out not to be a regular file of this user.
 */
#include "engine/storage/EncryptedFileCredentialStore.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace engine::storage {

namespace {

// Twelve bytes is the default nonce length of GCM in OpenSSL, which is why Seal and Open never set
// one. Both sizes are part of the stored layout, so changing them makes existing entries
// unreadable.
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;
constexpr size_t kMaxStoreBytes = 256 * 1024;
// Binds a sealed secret to its entry: one cannot be moved under another name.
constexpr std::string_view kAssociatedPrefix = "emberveil-credential:";

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Four characters for every three bytes begun: 38 bytes give 4 * 13 = 52 characters.
// EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator.
std::string Base64(const std::vector<unsigned char>& bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                          static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::optional<std::vector<unsigned char>> FromBase64(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::vector<unsigned char> out(text.size() / 4 * 3);
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as decoded zero bytes, so these are cut off by hand: 52
  // characters ending in one = decode to 39 bytes, of which 38 are real. Left in, the extra byte
  // would shift where Open looks for the tag.
  size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  out.resize(static_cast<size_t>(n) - padding);
  return out;
}

// Seal and Open must build the same text here, or the tag check fails; a changed prefix would
// therefore lock out the entries already stored.
std::string Associated(std::string_view name) {
  return std::string(kAssociatedPrefix) + std::string(name);
}

// Returns nonce, ciphertext and tag in one buffer: a secret of 10 bytes takes 12 + 10 + 16 = 38.
// The nonce is drawn anew on every call because GCM loses its protection when one repeats under
// the same key. The name goes in as associated data, which is authenticated but not stored in the
// result.
std::optional<std::vector<unsigned char>> Seal(const unsigned char* key, std::string_view name,
                                               std::string_view secret) {
  std::vector<unsigned char> out(kNonceBytes + secret.size() + kTagBytes);
  if (RAND_bytes(out.data(), kNonceBytes) != 1) return std::nullopt;
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  std::string aad = Associated(name);
  int n = 0;
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key, out.data()) != 1 ||
      EVP_EncryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(aad.data()),
                        static_cast<int>(aad.size())) != 1 ||
      EVP_EncryptUpdate(ctx.get(), out.data() + kNonceBytes, &n,
                        reinterpret_cast<const unsigned char*>(secret.data()),
                        static_cast<int>(secret.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), out.data() + kNonceBytes + n, &n) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes,
                          out.data() + kNonceBytes + secret.size()) != 1) {
    return std::nullopt;
  }
  return out;
}

// Splits the layout made by Seal and decrypts it. The length check comes first because the
// subtraction after it would otherwise wrap around. A wrong key, another name or altered bytes all
// end in nullopt alike.
std::optional<std::string> Open(const unsigned char* key, std::string_view name,
                                std::vector<unsigned char> sealed) {
  if (sealed.size() < kNonceBytes + kTagBytes) return std::nullopt;
  const size_t length = sealed.size() - kNonceBytes - kTagBytes;
  std::string out(length, '\0');
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  std::string aad = Associated(name);
  int n = 0;
  bool ok =
      ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key, sealed.data()) == 1 &&
      EVP_DecryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(aad.data()),
                        static_cast<int>(aad.size())) == 1 &&
      EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n,
                        sealed.data() + kNonceBytes, static_cast<int>(length)) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes,
                          sealed.data() + kNonceBytes + length) == 1 &&
      EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + n, &n) == 1;
  // GCM hands out decrypted bytes before the tag is verified in the final call, so on failure they
  // are wiped and not returned.
  if (!ok) {
    OPENSSL_cleanse(out.data(), out.size());
    return std::nullopt;
  }
  return out;
}

bool MakeOwnerFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return false;
  // Tightened even when it existed: the key must not be listed to others either.
  return ::chmod(folder.c_str(), 0700) == 0;
}

}  // namespace

EncryptedFileCredentialStore::EncryptedFileCredentialStore(std::filesystem::path folder)
    : folder_(std::move(folder)) {}

// OPENSSL_cleanse is used because a plain memset just before the memory is released may be
// optimised away.
EncryptedFileCredentialStore::~EncryptedFileCredentialStore() {
  OPENSSL_cleanse(key_.data(), key_.size());
}

// Tries the key in memory, then the one on disk, and creates one last. refused_ is tested again
// after LoadKey, since that call may just have set it; a file of another kind or owner is then
// left untouched.
bool EncryptedFileCredentialStore::EnsureKey() {
  if (haveKey_) return true;
  if (refused_) return false;
  if (LoadKey()) return true;
  return !refused_ && CreateKey();
}

bool EncryptedFileCredentialStore::LoadKey() {
  const std::filesystem::path file = folder_ / std::string(KeyFileName);
  struct stat info {};
  // lstat looks at the link itself, so a symbolic link counts as not regular and is refused below.
  if (::lstat(file.c_str(), &info) != 0) return false;
  if (!S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
    refused_ = true;
    Log::Warning("Credentials: {} is not a file of this user; no password is remembered",
                 file.string());
    return false;
  }
  // Any permission for group or others disqualifies the key: 0600 & 077 is 0, while 0640 & 077
  // leaves 040. The size must match exactly as well.
  bool sound = (info.st_mode & 077) == 0 && static_cast<size_t>(info.st_size) == kKeyBytes;
  if (sound) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    sound = fd >= 0 && ::read(fd, key_.data(), kKeyBytes) == static_cast<ssize_t>(kKeyBytes);
    if (fd >= 0) ::close(fd);
  }
  if (!sound) {
    // Others may have read it, or it is cut short: what it sealed is given up.
    Log::Warning(
        "Credentials: the key {} was readable by others or broken; a new one is made and "
        "the remembered password is forgotten",
        file.string());
    // The store goes together with the key, as its entries cannot be opened with a new one.
    // refused_ stays false, so EnsureKey may go on to CreateKey.
    std::error_code ec;
    std::filesystem::remove(file, ec);
    std::filesystem::remove(folder_ / std::string(StoreFileName), ec);
    return false;
  }
  haveKey_ = true;
  return true;
}

bool EncryptedFileCredentialStore::CreateKey() {
  const std::filesystem::path file = folder_ / std::string(KeyFileName);
  if (!MakeOwnerFolder(folder_)) {
    Log::Warning("Credentials: cannot create the folder {}", folder_.string());
    return false;
  }
  if (RAND_bytes(key_.data(), kKeyBytes) != 1) return false;
  // Exclusive: two programs starting at once must not each make a key.
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return LoadKey();
    Log::Warning("Credentials: cannot create the key {}: {}", file.string(), std::strerror(errno));
    return false;
  }
  // The key is flushed before haveKey_ allows its use, because a secret sealed under a key that
  // never reached the disk could not be opened by a later run. A partly written key file is
  // removed.
  bool ok =
      ::write(fd, key_.data(), kKeyBytes) == static_cast<ssize_t>(kKeyBytes) && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    Log::Warning("Credentials: cannot write the key {}", file.string());
    return false;
  }
  haveKey_ = true;
  return true;
}

std::map<std::string, std::string, std::less<>> EncryptedFileCredentialStore::LoadEntries() const {
  std::map<std::string, std::string, std::less<>> entries;
  std::string error;
  auto text = ReadSmallFile(folder_ / std::string(StoreFileName), kMaxStoreBytes, error);
  if (!text) {
    if (!error.empty()) Log::Warning("Credentials: {}", error);
    return entries;
  }
  // With exceptions turned off, a syntax error gives a discarded value, which is not an object and
  // so takes the same path as JSON of the wrong kind.
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object()) {
    Log::Warning("Credentials: {} is broken and is read as empty", StoreFileName);
    return entries;
  }
  // Values that are not strings are passed over, and reading stops adding at MaxEntries. Whether a
  // string can be opened is found out in Read.
  for (const auto& [name, sealed] : json.items()) {
    if (sealed.is_string() && entries.size() < MaxEntries)
      entries.emplace(name, sealed.get<std::string>());
  }
  return entries;
}

bool EncryptedFileCredentialStore::SaveEntries(
    const std::map<std::string, std::string, std::less<>>& entries) const {
  // Starts as an object so that an empty map is saved as {}; a default json value would be written
  // as null, which LoadEntries reports as broken.
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [name, sealed] : entries) json[name] = sealed;
  std::string error;
  // The replace handler keeps dump from throwing when a name is not valid UTF-8.
  if (!WriteFileAtomically(folder_ / std::string(StoreFileName),
                           json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace),
                           FileAccess::OwnerOnly, error)) {
    Log::Warning("Credentials: not saved: {}", error);
    return false;
  }
  return true;
}

std::optional<std::string> EncryptedFileCredentialStore::Read(std::string_view name) {
  auto entries = LoadEntries();
  auto found = entries.find(name);
  if (found == entries.end()) return std::nullopt;
  // Loads the key but does not create one: a new key could not open an entry sealed under another.
  if (!haveKey_ && !LoadKey()) {
    Log::Warning("Credentials: the key is missing; the remembered \"{}\" cannot be read", name);
    return std::nullopt;
  }
  auto sealed = FromBase64(found->second);
  auto secret = sealed ? Open(key_.data(), name, std::move(*sealed)) : std::nullopt;
  if (!secret) Log::Warning("Credentials: the remembered \"{}\" cannot be opened", name);
  return secret;
}

bool EncryptedFileCredentialStore::Write(std::string_view name, std::string_view secret) {
  if (secret.size() > MaxSecretBytes) {
    Log::Warning("Credentials: the secret for \"{}\" is too long to keep", name);
    return false;
  }
  // The key has to be settled before the entries are loaded, because LoadKey may delete the store.
  // Entries read earlier would be saved back although their key is gone.
  if (!EnsureKey()) return false;
  auto entries = LoadEntries();
  // A full store still accepts a new secret for a name it already holds, since that does not add
  // an entry.
  if (!entries.contains(name) && entries.size() >= MaxEntries) {
    Log::Warning("Credentials: the store is full; \"{}\" is not kept", name);
    return false;
  }
  auto sealed = Seal(key_.data(), name, secret);
  if (!sealed) {
    Log::Warning("Credentials: \"{}\" could not be sealed", name);
    return false;
  }
  entries.insert_or_assign(std::string(name), Base64(*sealed));
  return SaveEntries(entries);
}

// Needs no key, as nothing is opened. A name that is not there counts as removed, and the file is
// not rewritten for it.
bool EncryptedFileCredentialStore::Remove(std::string_view name) {
  auto entries = LoadEntries();
  auto found = entries.find(name);
  if (found == entries.end()) return true;
  entries.erase(found);
  return SaveEntries(entries);
}

}  // namespace engine::storage
