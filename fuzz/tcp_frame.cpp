// TCP framing, shared by the engine's TCP transport and the native library: a stream fed whole
// and the same stream fed in arbitrary pieces must give the same packets and the same verdict.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/net/transports/tcp/TcpFrame.h"
#include "fuzz/FuzzSupport.h"

namespace {

struct Result {
  std::vector<std::vector<uint8_t>> packets;
  std::vector<int> channels;
  bool ok = true;
};

constexpr std::size_t kMaxPacket = 4096;

Result Run(std::span<const uint8_t> stream, std::span<const uint8_t> cuts) {
  engine::net::TcpFrameReader reader(kMaxPacket);
  Result result;
  auto onPacket = [&](std::span<const uint8_t> packet, int channel) {
    if (packet.size() > kMaxPacket || channel < 0 || channel > 1) std::abort();
    result.packets.emplace_back(packet.begin(), packet.end());
    result.channels.push_back(channel);
    return true;
  };
  std::size_t at = 0;
  for (std::size_t i = 0; at < stream.size() && result.ok; ++i) {
    const std::size_t piece = cuts.empty() ? stream.size() : 1 + cuts[i % cuts.size()] % 64;
    const std::size_t n = std::min(piece, stream.size() - at);
    result.ok = reader.Feed(stream.subspan(at, n), onPacket);
    at += n;
  }
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte says how many of the next bytes choose where the stream is cut.
  const std::size_t cutCount = std::min<std::size_t>(data[0] % 8, size - 1);
  const auto cuts = fuzz::Bytes(data + 1, cutCount);
  const auto stream = fuzz::Bytes(data + 1 + cutCount, size - 1 - cutCount);

  const Result whole = Run(stream, {});
  const Result pieces = Run(stream, cuts);
  // A fault found early in one run stops it before later packets: compare what both delivered.
  const std::size_t common = std::min(whole.packets.size(), pieces.packets.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (whole.packets[i] != pieces.packets[i] || whole.channels[i] != pieces.channels[i])
      std::abort();
  }
  if (whole.ok && pieces.ok && whole.packets.size() != pieces.packets.size()) std::abort();
  if (whole.ok != pieces.ok) std::abort();

  // What was read, written again, reads back the same.
  std::vector<uint8_t> again;
  for (std::size_t i = 0; i < whole.packets.size(); ++i) {
    const auto frame = engine::net::EncodeTcpFrame(whole.packets[i], whole.channels[i]);
    again.insert(again.end(), frame.begin(), frame.end());
  }
  const Result reread = Run(again, cuts);
  if (!reread.ok || reread.packets != whole.packets) std::abort();
  return 0;
}
