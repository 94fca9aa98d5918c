#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <fstream>
#include <string>

#include "tools/devbackend/Server.h"

namespace testing_support {

// The dev backend on a free loopback port with its data in a folder of the running test's own,
// removed afterwards. A light password hash keeps tests fast; the backend's default is slow.
struct DevBackend {
  DevBackend()
      : folder(std::filesystem::temp_directory_path() /
               ("emberveil-backend-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        server(Options(folder, clockShift)) {
    server.Start();
  }
  ~DevBackend() {
    server.Stop();
    std::filesystem::remove_all(folder);
  }
  DevBackend(const DevBackend&) = delete;
  DevBackend& operator=(const DevBackend&) = delete;

  // Seconds the backend's clock runs ahead of the system's (recovery codes, bans, mutes).
  void AdvanceClock(int64_t seconds) { *clockShift += seconds; }

  static devbackend::ServerOptions Options(const std::filesystem::path& folder,
                                           std::shared_ptr<std::atomic<int64_t>> shift = nullptr) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "devbackend-settings.json") << R"({"PasswordHashIterations": 1000})";
    devbackend::ServerOptions options;
    options.DataFolder = folder;
    if (shift)
      options.Clock = [shift] {
        return std::chrono::system_clock::now() + std::chrono::seconds(shift->load());
      };
    return options;
  }

  std::filesystem::path folder;
  std::shared_ptr<std::atomic<int64_t>> clockShift = std::make_shared<std::atomic<int64_t>>(0);
  devbackend::Server server;
};

}  // namespace testing_support
