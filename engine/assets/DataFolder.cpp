#include "engine/assets/DataFolder.h"

#include <fmt/format.h>

#include <fstream>

#include "engine/assets/ContentError.h"

namespace engine::assets {

namespace fs = std::filesystem;

DataFolder::DataFolder(fs::path root) {
  std::error_code ec;
  fs::path canonical = fs::canonical(root, ec);
  if (ec || !fs::is_directory(canonical))
    throw ContentError(
        fmt::format("data folder '{}' does not exist or is not a folder", root.string()));
  root_ = std::move(canonical);
}

fs::path DataFolder::Resolve(std::string_view relativePath) const {
  auto refuse = [&](std::string_view why) {
    throw ContentError(
        fmt::format("data folder '{}': refused path '{}': {}", root_.string(), relativePath, why));
  };
  if (relativePath.empty()) refuse("empty path");
  if (relativePath.find('\0') != std::string_view::npos) refuse("contains a NUL character");
  fs::path relative(relativePath);
  if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
    refuse("absolute paths are not allowed");
  // Lexically first, so that "../x" is refused even when it happens to exist.
  fs::path normal = relative.lexically_normal();
  if (!normal.empty() && *normal.begin() == "..") refuse("leads out of the folder");
  // Then through the links on disk; weakly_canonical also resolves a link whose target is missing.
  std::error_code ec;
  fs::path resolved = fs::weakly_canonical(root_ / normal, ec);
  if (ec) refuse(ec.message());
  auto rel = resolved.lexically_relative(root_);
  if (rel.empty() || *rel.begin() == "..") refuse("leads out of the folder");
  return resolved;
}

std::string DataFolder::ReadText(std::string_view relativePath) const {
  fs::path path = Resolve(relativePath);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec))
    throw ContentError(fmt::format("data folder '{}': no file '{}'", root_.string(), relativePath));
  // Read at its size in one piece: large maps would otherwise sit in memory twice.
  std::ifstream in(path, std::ios::binary);
  std::string text;
  const auto size = fs::file_size(path, ec);
  if (!ec) {
    text.resize(static_cast<size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
  }
  if (ec || !in || in.bad())
    throw ContentError(
        fmt::format("data folder '{}': cannot read '{}'", root_.string(), relativePath));
  return text;
}

}  // namespace engine::assets
