#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::assets {

// A read-only folder of data files streamed at run time (language packs, texts). Paths given to
// it are relative and stay inside the root: an absolute path, a ".." out of the root or a
// symbolic link leading out of it is refused with a ContentError.
class DataFolder {
 public:
  // The root must exist and be a folder.
  explicit DataFolder(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  // The checked location of a file under the root (which need not exist).
  std::filesystem::path Resolve(std::string_view relativePath) const;
  // The whole file; a missing file is a ContentError naming it.
  std::string ReadText(std::string_view relativePath) const;

 private:
  std::filesystem::path root_;  // canonical
};

}  // namespace engine::assets
