#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "tools/devbackend/Server.h"

namespace devbackend::testing {

using Json = nlohmann::ordered_json;

struct Reply {
  int Status = 0;
  Json Body;        // the parsed answer, discarded when it was no JSON
  std::string Raw;  // the answer as sent
  const Json& Object() const { return Body["Object"]; }
  bool Failed() const { return Body.value("HasErrors", false); }
};

inline constexpr const char* kPassword = "correct horse battery";

// A backend in a fresh data folder on a loopback port, with a clock the test moves by hand.
class BackendTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Written to the settings file before the first start; the backend fills in the rest.
  virtual Json InitialSettings() const;

  void StartBackend();
  void RestartBackend();
  Server& Backend() { return *backend_; }
  const std::filesystem::path& DataFolder() const { return folder_; }
  void Advance(int64_t seconds) { now_ += seconds; }
  int64_t Now() const { return now_; }

  // Calls a function at the address a settings file would hold for it.
  Reply Call(std::string_view function, const Json& body);
  Reply Post(const std::string& target, const std::string& body);
  Reply Get(const std::string& target);
  std::string Target(std::string_view function) const;  // FunctionUrl without the host

  // Registers an e-mail account with one character and expects success; returns the result.
  Json Register(const std::string& email, const std::string& characterName,
                const std::string& password = kPassword);
  static std::string TokenOf(const Json& accountResult, std::size_t index = 0);
  static Json RegisterRecord(const std::string& email, const std::string& characterName,
                             const std::string& password);
  // A complete save record with a little of everything in it.
  Json SaveRecord(const std::string& token) const;

 private:
  std::filesystem::path folder_;
  std::atomic<int64_t> now_{1'750'000'000};  // 2025-06-15 15:06:40 UTC
  std::unique_ptr<Server> backend_;
};

}  // namespace devbackend::testing
