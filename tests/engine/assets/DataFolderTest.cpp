/*
 * Checks that DataFolder reads files under its root and refuses paths that lead out of it, whether
 * by "..", by an absolute path or through a symbolic link. The fixture builds a real folder tree
 * with links on disk, since links can only be followed there. Each test opens its own DataFolder
 * on that tree and expects failures to arrive as ContentError.
 */
#include "engine/assets/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/ContentError.h"

namespace engine::assets {
namespace {

namespace fs = std::filesystem;

// <tmp>/data/streaming/english.json and a secret next to the data folder, reachable through a
// symbolic link inside it.
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path keeps the tests in separate folders, so they can run in parallel
    // processes.
    base_ = fs::temp_directory_path() /
            ("emberveil_data_folder_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an aborted run left behind; an old link would make create_symlink throw.
    fs::remove_all(base_);
    fs::create_directories(base_ / "data" / "streaming");
    std::ofstream(base_ / "data" / "streaming" / "english.json") << "{\"hello\": \"Hello\"}";
    std::ofstream(base_ / "secret.txt") << "secret";
    // This link leads back to base_, so "up/secret.txt" leaves the root without containing any
    // "..".
    fs::create_directory_symlink(base_, base_ / "data" / "up");
    fs::create_symlink(base_ / "secret.txt", base_ / "data" / "secret_link.txt");
    fs::create_symlink(base_ / "data" / "streaming" / "english.json",
                       base_ / "data" / "inside_link.json");
  }
  // remove_all deletes links without following them, so the loop through "up" is never walked.
  void TearDown() override { fs::remove_all(base_); }

  fs::path base_;
};

TEST_F(DataFolderTest, ReadsFilesInsideTheRoot) {
  DataFolder folder(base_ / "data");
  EXPECT_EQ(folder.ReadText("streaming/english.json"), "{\"hello\": \"Hello\"}");
  EXPECT_EQ(folder.ReadText("streaming/../streaming/english.json"), "{\"hello\": \"Hello\"}");
  EXPECT_EQ(folder.ReadText("inside_link.json"), "{\"hello\": \"Hello\"}");
}

TEST_F(DataFolderTest, RefusesPathsThatLeaveTheRoot) {
  DataFolder folder(base_ / "data");
  const std::string absolute = (base_ / "data" / "streaming" / "english.json").string();
  // The absolute path is refused although it names a file inside the root.
  const char* refused[] = {
      "../secret.txt",
      "streaming/../../secret.txt",
      "up/secret.txt",
      "secret_link.txt",
      "/etc/passwd",
      absolute.c_str(),
      "",
  };
  for (const char* path : refused) {
    try {
      folder.ReadText(path);
      ADD_FAILURE() << "read " << path;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("refused path '" + std::string(path) + "'"),
                std::string::npos)
          << e.what();
    }
  }
}

TEST_F(DataFolderTest, MissingFilesAndRootsAreClearErrors) {
  DataFolder folder(base_ / "data");
  try {
    folder.ReadText("streaming/portuguese.json");
    ADD_FAILURE();
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("no file 'streaming/portuguese.json'"), std::string::npos)
        << e.what();
  }
  EXPECT_THROW(folder.ReadText("streaming"), ContentError);  // a folder is not a file
  EXPECT_THROW(DataFolder(base_ / "nowhere"), ContentError);
}

}  // namespace
}  // namespace engine::assets
