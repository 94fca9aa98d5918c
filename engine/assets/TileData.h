#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::assets {

enum class TileCompression : int32_t { None = 0, Zlib = 1, Gzip = 2, Zstd = 3 };

// Why tile data could not be decoded; the caller adds the file and the place.
class TileDataError : public std::runtime_error {
 public:
  static constexpr size_t kNoTile = static_cast<size_t>(-1);
  explicit TileDataError(const std::string& message, size_t tile = kNoTile)
      : std::runtime_error(message), tile(tile) {}
  size_t tile;  // the id in error, counted from the first, when the error is about one
};

// Tile data as the editor stores it in base64: `tileCount` little-endian 32-bit global tile ids,
// possibly compressed. White space around and inside the text is skipped. Anything but exactly
// `tileCount` ids is a TileDataError; a compressed stream is never inflated past the
// `tileCount` * 4 bytes it must hold, and memory grows only with what it really inflates to.
std::vector<uint32_t> DecodeBase64Tiles(std::string_view base64, TileCompression compression,
                                        size_t tileCount);

// Comma separated ids (the XML form's CSV), exactly `tileCount` of them.
std::vector<uint32_t> ParseCsvTiles(std::string_view text, size_t tileCount);

}  // namespace engine::assets
