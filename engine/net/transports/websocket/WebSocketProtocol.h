#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::net {

// The server's half of the WebSocket opening handshake and framing, without sockets.
namespace websocket {

inline constexpr uint8_t kContinuation = 0x0;
inline constexpr uint8_t kText = 0x1;
inline constexpr uint8_t kBinary = 0x2;
inline constexpr uint8_t kClose = 0x8;
inline constexpr uint8_t kPing = 0x9;
inline constexpr uint8_t kPong = 0xA;

inline constexpr uint16_t kCloseNormal = 1000;
inline constexpr uint16_t kCloseProtocolError = 1002;
inline constexpr uint16_t kCloseUnsupportedData = 1003;
inline constexpr uint16_t kCloseInvalidPayload = 1007;
inline constexpr uint16_t kClosePolicyViolation = 1008;
inline constexpr uint16_t kCloseTooBig = 1009;

// A request head larger than this is refused before it is complete.
inline constexpr std::size_t kMaxRequestSize = 8192;

// base64(SHA-1(key + the protocol's GUID)).
std::string AcceptKey(std::string_view clientKey);

struct Handshake {
  enum class Status { Incomplete, Accepted, Refused };
  Status status = Status::Incomplete;
  std::size_t consumed = 0;  // bytes of the request head, when complete
  std::string response;      // what to write back: the upgrade or the refusal
  std::string error;         // why it was refused
};

// Reads an HTTP upgrade request from the front of `bytes`.
Handshake ReadHandshake(std::string_view bytes);

// One unmasked frame, FIN set. `lead` is written ahead of the payload, inside the same frame.
std::vector<uint8_t> EncodeFrame(uint8_t opcode, std::span<const uint8_t> payload,
                                 std::span<const uint8_t> lead = {});
std::vector<uint8_t> EncodeClose(uint16_t code, std::string_view reason = {});

// Cuts the client's byte stream into frames and messages. Client frames must be masked.
class FrameReader {
 public:
  struct Handlers {
    std::function<bool(std::span<const uint8_t> message)> message;  // false: stop reading
    std::function<void(std::span<const uint8_t> payload)> ping;
    std::function<void(uint16_t code)> close;
  };

  explicit FrameReader(std::size_t maxMessageSize) : maxMessageSize_(maxMessageSize) {}

  // False on a protocol fault (see error() and closeCode()), once a close frame came, or when
  // a handler asked to stop.
  bool Feed(std::span<const uint8_t> bytes, const Handlers& handlers);
  const std::string& error() const { return error_; }
  uint16_t closeCode() const { return closeCode_; }

 private:
  bool Fail(uint16_t code, std::string error);
  // Handles the frames whole at the front of pending_; returns how many bytes they took.
  std::size_t Parse(const Handlers& handlers, bool& ok);

  std::size_t maxMessageSize_;
  std::vector<uint8_t> pending_;
  std::vector<uint8_t> message_;  // fragments of the message being received
  bool midMessage_ = false;
  bool closed_ = false;
  std::string error_;
  uint16_t closeCode_ = 0;
};

}  // namespace websocket
}  // namespace engine::net
