/*
 * Turns a fixture's bare name into its path under EMBERVEIL_SOURCE_DIR, which must be defined when
 * compiling.
 */
#pragma once
#include <filesystem>

namespace engine::assets::testing {

inline std::filesystem::path SourceDir() { return EMBERVEIL_SOURCE_DIR; }
inline std::filesystem::path Fixture(const char* name) {
  return SourceDir() / "tests/engine/assets/fixtures" / name;
}

}  // namespace engine::assets::testing
