// The WebSocket server side both servers use: the opening handshake, then the frames after it,
// in pieces as reads bring them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "engine/net/transports/websocket/WebSocketProtocol.h"

namespace {
constexpr std::size_t kMaxMessage = 4096;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace ws = engine::net::websocket;
  if (size < 1) return 0;
  const std::size_t piece = 1 + data[0] % 97;
  const auto input = fuzz::Text(data + 1, size - 1);

  // The head arrives a piece at a time; each read is tried again over all that came so far.
  std::size_t seen = 0;
  ws::Handshake handshake;
  while (handshake.status == ws::Handshake::Status::Incomplete && seen < input.size()) {
    seen = std::min(input.size(), seen + piece);
    handshake = ws::ReadHandshake(input.substr(0, seen));
    if (handshake.status == ws::Handshake::Status::Incomplete && seen > ws::kMaxRequestSize + piece)
      std::abort();  // the head must be refused once it is over its limit
  }
  if (handshake.status != ws::Handshake::Status::Accepted) return 0;
  if (handshake.consumed > seen || handshake.response.empty()) std::abort();

  ws::FrameReader reader(kMaxMessage);
  ws::FrameReader::Handlers handlers;
  handlers.message = [](std::span<const uint8_t> message) {
    if (message.size() > kMaxMessage) std::abort();
    return true;
  };
  handlers.ping = [](std::span<const uint8_t> payload) {
    if (payload.size() > 125) std::abort();
  };
  handlers.close = [](uint16_t) {};
  const auto frames = fuzz::Bytes(data + 1 + handshake.consumed, size - 1 - handshake.consumed);
  for (std::size_t at = 0; at < frames.size(); at += piece) {
    if (!reader.Feed(frames.subspan(at, std::min(piece, frames.size() - at)), handlers)) break;
  }
  return 0;
}
