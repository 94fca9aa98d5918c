/*
 * Checks that the credential stores keep secrets, forget them when they should and never show them
 * in files or logs. The encrypted file gets most of the tests: each works in its own temporary
 * folder, and many close one store and open another on the same folder, so that what is read comes
 * from disk. Tests may also alter the key or the JSON file between the two. The keyring is tested
 * only by its absence, with the session's environment hidden.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/EncryptedFileCredentialStore.h"
#include "engine/storage/MemoryCredentialStore.h"
#include "engine/storage/SecretServiceCredentialStore.h"
#include "engine/storage/UserCredentialStore.h"

namespace engine::storage {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSecret = "correct horse battery staple";

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// No keyring for the length of a test: it must never reach the desktop's real one.
class NoSessionBus {
 public:
  NoSessionBus() {
    Save("DBUS_SESSION_BUS_ADDRESS", bus_);
    Save("XDG_RUNTIME_DIR", runtime_);
  }
  ~NoSessionBus() {
    Restore("DBUS_SESSION_BUS_ADDRESS", bus_);
    Restore("XDG_RUNTIME_DIR", runtime_);
  }

 private:
  static void Save(const char* name, std::optional<std::string>& into) {
    // The value is copied before the variable is unset, since the pointer from getenv may not
    // outlast that.
    if (const char* value = std::getenv(name)) into = value;
    ::unsetenv(name);
  }
  // A variable that was not set before is left alone here, so a test that sets one itself must
  // also unset it.
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) ::setenv(name, value->c_str(), 1);
  }
  std::optional<std::string> bus_, runtime_;
};

class EncryptedFileTest : public ::testing::Test {
 protected:
  EncryptedFileTest() {
    root = fs::temp_directory_path() /
           ("credentials-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so leftovers under the same name are cleared first.
    // Neither folder is created here; the store has to make its own.
    fs::remove_all(root);
    folder = root / "credentials";
  }
  ~EncryptedFileTest() override { fs::remove_all(root); }

  fs::path root;
  fs::path folder;
};

TEST_F(EncryptedFileTest, KeepsSecretsAcrossInstancesAndNeverInClear) {
  {
    // The block ends this store before the next one opens, so the later reads cannot be answered
    // from its memory.
    EncryptedFileCredentialStore store(folder);
    EXPECT_EQ(store.Read("saved-login-password"), std::nullopt);
    ASSERT_TRUE(store.Write("saved-login-password", kSecret));
    ASSERT_TRUE(store.Write("other", "second"));
  }
  EncryptedFileCredentialStore store(folder);
  EXPECT_EQ(store.Read("saved-login-password"), kSecret);
  EXPECT_EQ(store.Read("other"), "second");
  // The walk starts at `root`, one level above the store's folder, so a file left beside that
  // folder would be caught as well.
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    EXPECT_EQ(ReadAll(entry.path()).find(kSecret), std::string::npos) << entry.path();
  }
  EXPECT_TRUE(store.Remove("saved-login-password"));
  EXPECT_EQ(store.Read("saved-login-password"), std::nullopt);
  EXPECT_EQ(store.Read("other"), "second");
}

TEST_F(EncryptedFileTest, KeyAndFolderAreTheOwnersOnly) {
  EncryptedFileCredentialStore store(folder);
  ASSERT_TRUE(store.Write("saved-login-password", kSecret));
  struct Expected {
    fs::path path;
    unsigned mode;
  };
  for (const auto& [path, mode] :
       {Expected{folder, 0700}, Expected{folder / "credentials.key", 0600},
        Expected{folder / "credentials.json", 0600}}) {
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0) << path;
    // The mask drops the file type bits, which st_mode holds along with the permissions.
    EXPECT_EQ(info.st_mode & 0777, mode) << path;
  }
}

TEST_F(EncryptedFileTest, AKeyOthersCouldReadIsReplacedAndItsSecretsForgotten) {
  {
    EncryptedFileCredentialStore store(folder);
    ASSERT_TRUE(store.Write("saved-login-password", kSecret));
  }
  ::chmod((folder / "credentials.key").c_str(), 0644);
  ScopedLogCapture log;
  // The key's mode is loosened after the first store is gone, and the capture starts before this
  // one opens, so the warning is caught whether it comes on opening or on reading.
  EncryptedFileCredentialStore store(folder);
  EXPECT_EQ(store.Read("saved-login-password"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "readable by others"));
  ASSERT_TRUE(store.Write("saved-login-password", "new"));
  // A third instance reads the new secret back, which shows that the replacement key was saved and
  // is accepted.
  EXPECT_EQ(EncryptedFileCredentialStore(folder).Read("saved-login-password"), "new");
}

TEST_F(EncryptedFileTest, ASealedSecretOpensOnlyUnderItsOwnNameAndIntact) {
  {
    EncryptedFileCredentialStore store(folder);
    ASSERT_TRUE(store.Write("a", kSecret));
  }
  const fs::path file = folder / "credentials.json";
  auto json = nlohmann::json::parse(ReadAll(file));
  const std::string sealed = json["a"];
  std::string flipped = sealed;
  // The new character always differs from the old: A becomes B, and anything else becomes A. The
  // middle is used because a change at the very end of base64 text can fall on padding or unused
  // bits.
  flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
  // This replaces the whole document. It holds a good secret moved to another name, a damaged one,
  // text that does not decode and an empty value; each must read as missing and not throw.
  json = {{"b", sealed}, {"c", flipped}, {"d", "not base64!"}, {"e", ""}};
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // store opens it.
  std::ofstream(file) << json.dump();
  ScopedLogCapture log;
  EncryptedFileCredentialStore store(folder);
  for (const char* name : {"b", "c", "d", "e"}) EXPECT_EQ(store.Read(name), std::nullopt) << name;
}

TEST_F(EncryptedFileTest, RefusesOversizedSecrets) {
  ScopedLogCapture log;
  EncryptedFileCredentialStore store(folder);
  // The limit is inclusive: one byte over is refused, and exactly the limit is stored.
  EXPECT_FALSE(
      store.Write("a", std::string(EncryptedFileCredentialStore::MaxSecretBytes + 1, 'x')));
  EXPECT_TRUE(store.Write("a", std::string(EncryptedFileCredentialStore::MaxSecretBytes, 'x')));
}

TEST_F(EncryptedFileTest, WithoutAKeyringTheUserStoreIsTheEncryptedFile) {
  // This must come before the first Connect, or the test could reach the desktop's own keyring.
  NoSessionBus noBus;
  ScopedLogCapture log;
  EXPECT_EQ(SecretServiceCredentialStore::Connect("emberveil-test"), nullptr);
  auto store = OpenUserCredentialStore(folder, "emberveil-test");
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->Kind(), "encrypted file");
  ASSERT_TRUE(store->Write("saved-login-password", kSecret));
  EXPECT_TRUE(fs::exists(folder / "credentials.json"));
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(kSecret), std::string::npos);
}

TEST_F(EncryptedFileTest, ABusWithoutAKeyringIsNoKeyring) {
  // The address set below overrides the cleared one and names a socket that is never created, so a
  // bus is announced but nothing answers.
  NoSessionBus noBus;
  ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (root / "no-bus").string()).c_str(), 1);
  ScopedLogCapture log;
  // libsecret loads (setup-deps installs it), asks, and gets no answer.
  EXPECT_EQ(SecretServiceCredentialStore::Connect("emberveil-test"), nullptr);
  EXPECT_EQ(OpenUserCredentialStore(folder, "emberveil-test")->Kind(), "encrypted file");
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

TEST(MemoryCredentialStore, ReadsWritesAndRemoves) {
  MemoryCredentialStore store;
  EXPECT_EQ(store.Read("a"), std::nullopt);
  EXPECT_TRUE(store.Write("a", "1"));
  EXPECT_EQ(store.Read("a"), "1");
  EXPECT_TRUE(store.Remove("a"));
  // Removing a name that is already gone still counts as success.
  EXPECT_TRUE(store.Remove("a"));
  EXPECT_EQ(store.size(), 0u);
}

}  // namespace
}  // namespace engine::storage
