/*
 * Turns the text of a tile layer into exactly the expected number of ids, or throws a
 * TileDataError. Base64 text is measured and checked first, then decoded either straight into the
 * ids or into a byte buffer that zlib or zstd inflates. Both inflaters share one output buffer and
 * one loop: ask for room, let the library fill it, report what was produced, and finish once the
 * stream has ended. CSV text takes its own path and is parsed id by id.
 */
#include "engine/assets/TileData.h"

#include <fmt/format.h>
#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <memory>

namespace engine::assets {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Blanks, control characters and bytes beyond ASCII come out as hex to keep messages readable: a
// tab gives "byte 0x09".
std::string Shown(char c) {
  if (c > ' ' && c < 0x7f) return fmt::format("'{}'", c);
  return fmt::format("byte {:#04x}", static_cast<unsigned char>(c));
}

// -1 marks a character outside the alphabet. DecodedSize refuses those, which is why
// DecodeBase64Into can cast the result unchecked.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Counts the characters that carry data and checks the shape of the text before anything is
// allocated for it.
size_t DecodedSize(std::string_view text) {
  size_t count = 0, padding = 0;
  for (char c : text) {
    if (IsSpace(c)) continue;
    if (c == '=') {
      ++padding;
    } else {
      if (padding > 0) throw TileDataError("base64 data continues after its '=' padding");
      if (Base64Value(c) < 0) throw TileDataError(fmt::format("base64 data holds {}", Shown(c)));
    }
    ++count;
  }
  // The count includes the padding, so text that passes has at least four characters whenever it
  // has a '=', and the subtraction below cannot wrap.
  if (count % 4 != 0 || padding > 2)
    throw TileDataError(fmt::format("base64 data is cut short ({} characters)", count));
  // Eight characters ending in one '=' give 8 / 4 * 3 - 1 = 5 bytes; empty text gives 0.
  return count / 4 * 3 - padding;
}

// The text must have passed DecodedSize, and `out` must have room for the size it returned. Each
// character adds 6 bits and a byte leaves as soon as 8 are waiting: 'T' (19) and 'W' (22) make
// 1238 in 12 bits, so 1238 >> 4 = 77 is written and 4 bits stay. Bits left over before the padding
// are dropped.
void DecodeBase64Into(std::string_view text, uint8_t* out) {
  uint32_t bits = 0;
  int have = 0;
  for (char c : text) {
    if (IsSpace(c) || c == '=') continue;
    bits = (bits << 6) | static_cast<uint32_t>(Base64Value(c));
    have += 6;
    if (have >= 8) {
      have -= 8;
      *out++ = static_cast<uint8_t>(bits >> have);
    }
  }
}

std::vector<uint8_t> DecodeBase64(std::string_view text) {
  std::vector<uint8_t> bytes(DecodedSize(text));
  DecodeBase64Into(text, bytes.data());
  return bytes;
}

// Global tile ids are stored little-endian whatever the machine.
void FromLittleEndian(std::vector<uint32_t>& ids) {
  if constexpr (std::endian::native == std::endian::big)
    for (uint32_t& id : ids) id = __builtin_bswap32(id);
}

// The output buffer of an inflation: never past the size the layer must have, and no larger to
// begin with than the stream could possibly fill (`mostBytes`), so that a short stream claiming a
// huge layer grows memory only as far as it really inflates.
class InflateBuffer {
 public:
  // The limit is in bytes, the vector in ids. For 1,000,000 tiles and `mostBytes` of 8000 it
  // starts at max(1024, 2000) = 2000 ids.
  InflateBuffer(size_t tileCount, size_t mostBytes)
      : limit_(tileCount * 4), tiles_(std::min(tileCount, std::max<size_t>(1024, mostBytes / 4))) {}

  // Room for the next step: the rest of the buffer, grown if full, or a scratch buffer once the
  // limit is reached (whatever lands there is too much).
  std::pair<uint8_t*, size_t> Room() {
    // Doubles the buffer but asks for no more than the limit: 2000 ids become 4000. Growing moves
    // the data, so a pointer from an earlier call is no longer valid and callers ask again for
    // each step.
    if (used_ == tiles_.size() * 4 && tiles_.size() * 4 < limit_) {
      std::vector<uint32_t> larger;
      larger.reserve(std::min(limit_ / 4, tiles_.size() * 2));
      larger.assign(tiles_.begin(), tiles_.end());
      larger.resize(larger.capacity());
      tiles_ = std::move(larger);
    }
    if (used_ < tiles_.size() * 4) return {Bytes() + used_, tiles_.size() * 4 - used_};
    // A full layer must still offer some room, because the library may have the end of the stream
    // left to read, which produces no bytes.
    return {scratch_.data(), scratch_.size()};
  }
  // The pointer handed back tells which buffer was filled; a single byte in the scratch buffer
  // means the stream holds too much.
  void Produced(uint8_t* where, size_t bytes) {
    if (where == scratch_.data()) {
      if (bytes > 0) TooLarge();
      return;
    }
    used_ += bytes;
  }
  // To be called once, after the stream has ended: a stream that stopped short is refused here,
  // and the ids are moved out. The byte order is corrected last, since the library wrote raw
  // bytes.
  std::vector<uint32_t> Finish() {
    if (used_ != limit_)
      throw TileDataError(
          fmt::format("tile data inflates to {} bytes, expected {} (4 per tile)", used_, limit_));
    tiles_.resize(used_ / 4);
    FromLittleEndian(tiles_);
    return std::move(tiles_);
  }
  [[noreturn]] void TooLarge() const {
    throw TileDataError(
        fmt::format("tile data inflates past the {} bytes the layer holds (4 per tile)", limit_));
  }

 private:
  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(tiles_.data()); }

  size_t limit_;
  size_t used_ = 0;
  std::vector<uint32_t> tiles_;
  std::array<uint8_t, 64> scratch_{};
};

std::vector<uint32_t> InflateZlib(const std::vector<uint8_t>& in, bool gzip, size_t tileCount) {
  // A gzip stream ends with its inflated size (modulo 2^32): a wrong one fails before inflating.
  if (gzip && in.size() >= 18 && tileCount * 4 <= UINT32_MAX) {
    // Assembled byte by byte, so the machine's own byte order does not matter. A 10x10 layer must
    // state 400, stored as 90 01 00 00 in hex.
    const uint32_t declared = uint32_t{in[in.size() - 4]} | uint32_t{in[in.size() - 3]} << 8 |
                              uint32_t{in[in.size() - 2]} << 16 | uint32_t{in[in.size() - 1]} << 24;
    if (declared != tileCount * 4)
      throw TileDataError(
          fmt::format("gzip data ends stating {} bytes, expected {} (4 per tile): it is for "
                      "another layer size or cut short",
                      declared, tileCount * 4));
  }
  z_stream stream{};
  // Adding 16 makes zlib expect a gzip header instead of its own, so data labelled with the wrong
  // one of the two fails as damaged.
  if (inflateInit2(&stream, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK)
    throw TileDataError("cannot start inflating");
  // Ends the stream on every way out, the throws included; it is set up only after inflateInit2
  // has succeeded.
  std::unique_ptr<z_stream, decltype(&inflateEnd)> end(&stream, &inflateEnd);
  stream.next_in = const_cast<Bytef*>(in.data());
  stream.avail_in = static_cast<uInt>(in.size());
  // Deflate expands at most about 1032 to 1.
  InflateBuffer out(tileCount, in.size() * 1032 + 64);
  const char* kind = gzip ? "gzip" : "zlib";
  for (;;) {
    auto [where, room] = out.Room();
    stream.next_out = where;
    // zlib counts room in a uInt, so one step offers at most 1 GiB and a larger buffer is filled
    // over several rounds.
    stream.avail_out = static_cast<uInt>(std::min<size_t>(room, 1u << 30));
    const uInt before = stream.avail_out;
    const int result = inflate(&stream, Z_NO_FLUSH);
    out.Produced(where, before - stream.avail_out);
    if (result == Z_STREAM_END) break;
    // Room is offered on each round, so no progress with no input left means the stream stops
    // early. Its last bytes may still return Z_OK; the next call then ends up here.
    if (result == Z_BUF_ERROR && stream.avail_in == 0)
      throw TileDataError(fmt::format("{} data is cut short", kind));
    if (result != Z_OK && result != Z_BUF_ERROR)
      throw TileDataError(
          fmt::format("{} data is damaged: {}", kind, stream.msg ? stream.msg : "unknown error"));
  }
  // Bytes after the end are refused, even if they would form a second gzip member.
  if (stream.avail_in != 0)
    throw TileDataError(fmt::format("{} data continues after the end of its stream", kind));
  return out.Finish();
}

std::vector<uint32_t> InflateZstd(const std::vector<uint8_t>& in, size_t tileCount) {
  // An unknown size is legal and passes; an unreadable header also passes and is left for the
  // decoding loop to report.
  const unsigned long long declared = ZSTD_getFrameContentSize(in.data(), in.size());
  if (declared != ZSTD_CONTENTSIZE_UNKNOWN && declared != ZSTD_CONTENTSIZE_ERROR &&
      declared != tileCount * 4)
    throw TileDataError(fmt::format("zstd data declares {} bytes, expected {} (4 per tile)",
                                    declared, tileCount * 4));
  std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> context(ZSTD_createDCtx(), &ZSTD_freeDCtx);
  if (!context) throw TileDataError("cannot start inflating");
  // The decoder's window is memory too: no frame may ask for more than the layer's size, or the
  // 2 MiB a compressor streaming at its default level uses for a layer of any size.
  int windowLog = 21;
  while (windowLog < 27 && (size_t{1} << windowLog) < tileCount * 4) ++windowLog;
  // Has to be set before decoding starts. A 1000x1000 layer needs 4,000,000 bytes, more than 2^21,
  // so the loop above stops at 22 (4,194,304).
  ZSTD_DCtx_setParameter(context.get(), ZSTD_d_windowLogMax, windowLog);
  ZSTD_inBuffer input{in.data(), in.size(), 0};
  // A frame that states its size (as the editor's do) gets its buffer at once.
  InflateBuffer out(tileCount, declared == tileCount * 4 ? declared : in.size() * 8);
  for (;;) {
    auto [where, room] = out.Room();
    ZSTD_outBuffer output{where, room, 0};
    const size_t result = ZSTD_decompressStream(context.get(), &output, &input);
    if (ZSTD_getErrorCode(result) == ZSTD_error_frameParameter_windowTooLarge)
      throw TileDataError(
          fmt::format("zstd data asks for a window larger than the {} bytes allowed for this layer",
                      size_t{1} << windowLog));
    if (ZSTD_isError(result))
      throw TileDataError(fmt::format("zstd data is damaged: {}", ZSTD_getErrorName(result)));
    out.Produced(where, output.pos);
    if (result == 0) break;  // the frame is complete
    // Unfilled output with all input used means the decoder waits for bytes that do not exist. Had
    // the output been full, data could still be held back inside the decoder, so the loop goes
    // round again.
    if (input.pos == input.size && output.pos < output.size)
      throw TileDataError("zstd data is cut short");
  }
  if (input.pos != input.size)
    throw TileDataError("zstd data continues after the end of its frame");
  return out.Finish();
}

}  // namespace

std::vector<uint32_t> DecodeBase64Tiles(std::string_view base64, TileCompression compression,
                                        size_t tileCount) {
  // Without compression the size is known from the text alone, so it is compared before allocating
  // and the bytes go straight into the ids. A 3x2 layer needs 24 bytes, which is 32 characters.
  if (compression == TileCompression::None) {
    const size_t size = DecodedSize(base64);
    if (size != tileCount * 4)
      throw TileDataError(
          fmt::format("tile data holds {} bytes, expected {} (4 per tile)", size, tileCount * 4));
    std::vector<uint32_t> ids(tileCount);
    DecodeBase64Into(base64, reinterpret_cast<uint8_t*>(ids.data()));
    FromLittleEndian(ids);
    return ids;
  }
  const std::vector<uint8_t> compressed = DecodeBase64(base64);
  if (compression == TileCompression::Zstd) return InflateZstd(compressed, tileCount);
  return InflateZlib(compressed, compression == TileCompression::Gzip, tileCount);
}

std::vector<uint32_t> ParseCsvTiles(std::string_view text, size_t tileCount) {
  std::vector<uint32_t> ids;
  // Each id but the last takes at least a digit and a comma, so the text bounds the reservation
  // whatever count is claimed: the 5 characters of "1,2,3" allow 5 / 2 + 1 = 3 ids.
  ids.reserve(std::min(tileCount, text.size() / 2 + 1));
  size_t at = 0;
  auto skipSpace = [&] {
    while (at < text.size() && IsSpace(text[at])) ++at;
  };
  skipSpace();
  while (at < text.size()) {
    // Tested before parsing, so the index reported is that of the first id too many.
    if (ids.size() == tileCount)
      throw TileDataError(fmt::format("more than {} tile ids", tileCount), ids.size());
    uint32_t id = 0;
    auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), id);
    if (error == std::errc::result_out_of_range)
      throw TileDataError("tile id is out of range [0, 4294967295]", ids.size());
    // from_chars accepts neither a sign nor leading space here, so "-1" fails with "got '-'".
    if (error != std::errc())
      throw TileDataError(fmt::format("expected a tile id, got {}", Shown(text[at])), ids.size());
    ids.push_back(id);
    at = static_cast<size_t>(end - text.data());
    skipSpace();
    if (at < text.size()) {
      if (text[at] != ',')
        throw TileDataError(fmt::format("expected ',' after a tile id, got {}", Shown(text[at])),
                            ids.size() - 1);
      // A comma at the very end is accepted: "1,2," ends the loop with two ids, and the count
      // below decides.
      ++at;
      skipSpace();
    }
  }
  if (ids.size() != tileCount)
    throw TileDataError(fmt::format("expected {} tile ids, got {}", tileCount, ids.size()));
  return ids;
}

}  // namespace engine::assets
