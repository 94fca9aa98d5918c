#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/IPlayerNotices.h"
#include "game/core/LanguageModule.h"

namespace game::testing_client {

namespace fs = std::filesystem;

// A client engine's options on the steady clock.
inline engine::EngineOptions ClientOptions() {
  engine::EngineOptions options;
  options.name = "client";
  return options;
}

// A folder of the test's own, removed with it.
struct TestFolder {
  TestFolder() {
    path = fs::temp_directory_path() /
           ("client-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TestFolder() { fs::remove_all(path); }
  fs::path path;
};

// Writes a language pack {"Display", "Items": [{"Key", "Value"}]} into the folder.
inline void WritePack(const fs::path& folder, const std::string& name,
                      std::initializer_list<std::pair<const char*, const char*>> items) {
  std::string text = R"({"Display":"Test","Items":[)";
  bool first = true;
  for (auto [key, value] : items) {
    if (!first) text += ",";
    first = false;
    text += std::string(R"({"Key":")") + key + R"(","Value":")" + value + R"("})";
  }
  std::ofstream(folder / name, std::ios::binary) << text << "]}";
}

// The engine's language module reading packs from the folder; no pack loaded yet.
inline LanguageModule& AddLanguage(engine::Engine& engine, const fs::path& folder) {
  auto& language = engine.CreateObject("Language").AddComponent<LanguageModule>();
  language.DataFolderRoot = folder;
  return language;
}

// Records the toasts the client would show.
struct RecordedNotices final : IPlayerNotices {
  struct Toast {
    std::string kind, text;
    float seconds;
  };
  void ShowInfoToast(std::string_view text, float seconds) override {
    toasts.push_back({"info", std::string(text), seconds});
  }
  void ShowSuccessToast(std::string_view text, float seconds) override {
    toasts.push_back({"success", std::string(text), seconds});
  }
  void ShowErrorToast(std::string_view text, float seconds) override {
    toasts.push_back({"error", std::string(text), seconds});
  }
  void ShowMessageBox(std::string_view, std::string_view, std::string_view, std::function<void()>,
                      std::function<void()>) override {}
  void CloseMessageBox() override {}
  void PlaySound(std::string_view) override {}

  std::vector<Toast> toasts;
};

}  // namespace game::testing_client
