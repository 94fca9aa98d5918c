// Content definitions: the real content folder with one of its database files replaced by the
// input (the first byte picks which), checked whole by the loader. Only a ContentError may come
// out, whatever the files hold.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/ContentError.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/definitions/ContentDatabases.h"
#include "game/core/definitions/ContentLoader.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
  fs::path path = fuzz::Scratch().path() / "definitions";
  std::vector<std::string> files;

  Folder() {
    fs::create_directories(path);
    for (const auto& entry :
         fs::directory_iterator(fs::path(EMBERVEIL_SOURCE_DIR) / "content/definitions")) {
      fs::copy_file(entry.path(), path / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
      files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Folder folder;
  if (size < 1 || folder.files.empty()) return 0;
  fuzz::QuietLogs();
  const std::string& name = folder.files[data[0] % folder.files.size()];
  const fs::path file = folder.path / name;
  const fs::path original = fs::path(EMBERVEIL_SOURCE_DIR) / "content/definitions" / name;
  fuzz::Scratch().Write("definitions/" + name, fuzz::Text(data + 1, size - 1));
  try {
    game::ContentLoader::Load(folder.path);
  } catch (const engine::assets::ContentError&) {
  }
  fs::copy_file(original, file, fs::copy_options::overwrite_existing);
  return 0;
}
