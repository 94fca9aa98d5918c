// Loading Tiled maps as authors save them, from a town to a 2,000 x 2,000 world: time, and the
// peak of heap bytes the load holds on top of what was there before.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zlib.h>

#include <pugixml.hpp>

#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "engine/assets/ContentError.h"
#include "engine/assets/MapLoader.h"
#include "engine/assets/TiledMap.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

// Running total of usable heap bytes held through the replaced operators below. It may start from
// any value, since the benchmarks only use differences from a baseline taken at the start of each
// iteration.
std::atomic<int64_t> gLive{0};
std::atomic<int64_t> gPeak{0};

}  // namespace

// malloc(0) may return null, which the next check would report as running out of memory, so an
// empty request asks for one byte.
void* operator new(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (!p) throw std::bad_alloc();
  // The total counts what malloc really set aside, which can exceed `size`. The value of += is
  // this thread's own new total, so a peak it creates is seen even if another thread frees memory
  // straight after.
  const int64_t live = gLive += static_cast<int64_t>(malloc_usable_size(p));
  int64_t peak = gPeak.load(std::memory_order_relaxed);
  // A failed exchange reloads `peak`, so the loop ends once this total is stored or another thread
  // has stored one at least as high.
  while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
  }
  return p;
}
// GCC takes the free() in a replacement delete for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  if (!p) return;
  // The size has to be read while the block is still allocated. It is the same measure that
  // operator new added, so each block cancels out exactly.
  gLive -= static_cast<int64_t>(malloc_usable_size(p));
  std::free(p);
}
#pragma GCC diagnostic pop
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// The XML library allocates with malloc unless told otherwise: count its document too.
void* XmlAllocate(size_t size) { return ::operator new(size, std::nothrow); }
void XmlFree(void* p) { ::operator delete(p); }
// The comma expression installs the allocators during static initialisation and yields true. That
// comes before any benchmark parses a document, so no block is allocated by one pair and freed by
// the other.
const bool gXmlCounted = (pugi::set_memory_management_functions(XmlAllocate, XmlFree), true);

}  // namespace

namespace {

// The editor's JSON with CSV or zlib tile data, and its XML with CSV.
enum Format : int64_t { kCsv = 0, kZlib = 1, kTmxCsv = 2 };

const char* FileName(Format format) { return format == kTmxCsv ? "world.tmx" : "world.tmj"; }

std::string Base64(const std::string& bytes) {
  static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve(bytes.size() / 3 * 4 + 4);
  size_t i = 0;
  // Comparing i + 2 with the size, rather than i with size - 2, keeps inputs shorter than three
  // bytes from wrapping the unsigned subtraction.
  for (; i + 2 < bytes.size(); i += 3) {
    // The uint8_t casts stop bytes of 0x80 and above from being sign-extended over their
    // neighbours. Bytes 1, 0, 0 give n = 0x010000, whose six-bit groups 0, 16, 0, 0 become "AQAA".
    const uint32_t n = (uint32_t(uint8_t(bytes[i])) << 16) |
                       (uint32_t(uint8_t(bytes[i + 1])) << 8) | uint8_t(bytes[i + 2]);
    for (int shift : {18, 12, 6, 0}) out += kDigits[(n >> shift) & 63];
  }
  // One leftover byte makes two digits and "==", two make three digits and "=". A single byte 1
  // ends as "AQ==".
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
    if (rest == 2) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    out += kDigits[n >> 18];
    out += kDigits[(n >> 12) & 63];
    out += rest == 2 ? kDigits[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// A square map of `side` tiles with one tile layer of a varied floor, as the editor writes it.
std::string MapText(int side, Format format) {
  const size_t tiles = static_cast<size_t>(side) * side;
  const std::string n = std::to_string(side);
  if (format == kTmxCsv) {
    std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width=")" +
                       n + R"(" height=")" + n + R"(" tilewidth="32" tileheight="32" infinite="0">
 <tileset firstgid="1" name="floor" tilewidth="32" tileheight="32" tilecount="16" columns="4"/>
 <layer id="1" name="Floor" width=")" +
                       n + R"(" height=")" + n + R"(">
  <data encoding="csv">
)";
    text.reserve(text.size() + tiles * 3 + 64);
    for (size_t i = 0; i < tiles; ++i) {
      // Ids run from 1 to 16, matching firstgid 1 and tilecount 16. i / side is the row and shifts
      // the pattern: with side 250, tile 0 is 1, tile 1 is 8, and tile 250, the first of row 1, is
      // 1 + (1750 + 1) % 16 = 8.
      text += std::to_string(1 + (i * 7 + i / side) % 16);
      // The last tile gets no comma, and each row but the last ends in a newline after its comma.
      if (i + 1 < tiles) text += (i + 1) % side == 0 ? ",\n" : ",";
    }
    return text + "\n</data>\n </layer>\n</map>\n";
  }
  std::string data;
  if (format == kCsv) {
    data.reserve(tiles * 3);
    data += '[';
    for (size_t i = 0; i < tiles; ++i) {
      if (i) data += ',';
      data += std::to_string(1 + (i * 7 + i / side) % 16);
    }
    data += ']';
  } else {
    std::string raw(tiles * 4, '\0');
    // Each id takes four bytes, low byte first. None exceeds 16, so the other three stay zero.
    for (size_t i = 0; i < tiles; ++i) raw[i * 4] = static_cast<char>(1 + (i * 7 + i / side) % 16);
    // `size` goes in as the room available and comes back as the bytes written, which is why the
    // string is cut to it before encoding.
    uLongf size = compressBound(raw.size());
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size,
             reinterpret_cast<const Bytef*>(raw.data()), raw.size());
    packed.resize(size);
    // This text lands right after "data": in the JSON below, so it closes its own string and adds
    // the two keys that describe it. The CSV branch supplies a bare array there instead.
    data = "\"" + Base64(packed) + "\", \"encoding\": \"base64\", \"compression\": \"zlib\"";
  }
  return R"({"orientation": "orthogonal", "width": )" + n + R"(, "height": )" + n +
         R"(, "tilewidth": 32, "tileheight": 32, "tilesets": [{"firstgid": 1, "name": "floor",
         "tilewidth": 32, "tileheight": 32, "tilecount": 16, "columns": 4}],
         "layers": [{"type": "tilelayer", "name": "Floor", "width": )" +
         n + R"(, "height": )" + n + R"(, "data": )" + data + "}]}";
}

void Report(benchmark::State& state, int side, int64_t peak) {
  state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
  state.counters["tiles"] = static_cast<double>(side) * side;
  // iterations() is 64 bits wide and comes first, so the whole product is computed in 64 bits. The
  // rate reported is tiles per second.
  state.SetItemsProcessed(state.iterations() * side * side);
}

// Bytes to map records: parsing and checking, as a fuzz target or a tool would.
void BM_ParseTiledMap(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const Format format = static_cast<Format>(state.range(1));
  const std::string text = MapText(side, format);
  int64_t peak = 0;
  for (auto _ : state) {
    const int64_t before = gLive.load();
    // Lowering the peak to the current total drops the highs of building the text and of earlier
    // iterations.
    gPeak = before;
    engine::assets::TiledMap map = engine::assets::ParseTiledMap(text, FileName(format));
    benchmark::DoNotOptimize(map.layers[0].data.data());
    peak = std::max(peak, gPeak.load() - before);
  }
  Report(state, side, peak);
}
BENCHMARK(BM_ParseTiledMap)
    ->ArgsProduct({{250, 500, 1000, 2000}, {kCsv, kZlib, kTmxCsv}})
    ->ArgNames({"side", "format"})
    ->Unit(benchmark::kMillisecond);

// From the file on disk into a client engine's scene, tile layer included.
void BM_LoadMapFile(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  // The process id keeps runs going on at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("emberveil_assets_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const Format format = static_cast<Format>(state.range(1));
  const auto file = dir / FileName(format);
  // The temporary stream closes at the end of this statement, so the file is fully written before
  // the first load.
  std::ofstream(file, std::ios::binary) << MapText(side, format);
  engine::Log::SetConsoleEnabled(false);  // one line per load otherwise
  int64_t peak = 0;
  for (auto _ : state) {
    engine::Engine engine;
    // The baseline comes after the engine is built, so its own memory is left out of the peak,
    // though its construction and destruction are timed.
    const int64_t before = gLive.load();
    gPeak = before;
    engine::assets::LoadMap(engine, file);
    peak = std::max(peak, gPeak.load() - before);
  }
  std::filesystem::remove_all(dir);
  Report(state, side, peak);
}
BENCHMARK(BM_LoadMapFile)
    ->ArgsProduct({{250, 1000, 2000}, {kCsv, kZlib, kTmxCsv}})
    ->ArgNames({"side", "format"})
    ->Unit(benchmark::kMillisecond);

// A small zlib stream that inflates far past the layer it claims to fill: the load fails having
// held no more than that layer's width * height * 4 bytes.
void BM_InflationBomb(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  // 256 MiB of zeros, which zlib packs roughly a thousand to one.
  const std::string zeros(size_t{256} << 20, '\0');
  uLongf size = compressBound(zeros.size());
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
            reinterpret_cast<const Bytef*>(zeros.data()), zeros.size(), 9);
  packed.resize(size);
  const std::string n = std::to_string(side);
  const std::string text = R"({"orientation": "orthogonal", "width": )" + n + R"(, "height": )" +
                           n + R"(, "tilewidth": 32, "tileheight": 32, "layers": [{"type":
      "tilelayer", "name": "Floor", "width": )" +
                           n + R"(, "height": )" + n +
                           R"(, "encoding": "base64", "compression": "zlib", "data": ")" +
                           Base64(packed) + "\"}]}";
  int64_t peak = 0;
  for (auto _ : state) {
    // The zeros, the packed copy and the text are still alive here, so they are part of the
    // baseline and not of the peak.
    const int64_t before = gLive.load();
    gPeak = before;
    try {
      engine::assets::ParseTiledMap(text, "bomb.tmj");
      state.SkipWithError("the bomb loaded");
    } catch (const engine::assets::ContentError&) {
    }
    peak = std::max(peak, gPeak.load() - before);
  }
  // Shown beside peak_MB for comparison. Side 4096 gives 64 MB, still a quarter of what the stream
  // inflates to.
  state.counters["layer_MB"] = static_cast<double>(side) * side * 4 / (1 << 20);
  Report(state, side, peak);
}
BENCHMARK(BM_InflationBomb)->Arg(500)->Arg(2000)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace
