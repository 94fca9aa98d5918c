/*
 * Implements the server side of the WebSocket handshake and framing on plain bytes, with no socket
 * of its own. ReadHandshake checks a request head and yields a refusal, an acceptance with its
 * response, or a default result while the head is incomplete. After that, FrameReader::Feed
 * buffers input and Parse unmasks frames, joins fragments into messages and calls the handlers. A
 * failure or a close frame ends the reader for good. EncodeFrame and EncodeClose build the
 * unmasked frames that go out.
 */
#include "engine/net/transports/websocket/WebSocketProtocol.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

namespace engine::net::websocket {
namespace {

// Fixed by the WebSocket standard: the client does the same computation, so any other value makes
// it reject the handshake.
constexpr std::string_view kGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast matters: tolower is undefined for negative values, which a plain char above 127 can
  // be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// True when the comma-separated list holds the token, compared without case.
bool HasToken(std::string_view list, std::string_view token) {
  while (!list.empty()) {
    const auto comma = list.find(',');
    // Only the list's entries are lowered, so the token must be passed in lower case. "keep-alive,
    // Upgrade" matches "upgrade" on the second pass.
    if (Lower(Trim(list.substr(0, comma))) == token) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

// `extra` is spliced in between the status line and the other headers, so it must consist of whole
// header lines, each ending in CRLF.
Handshake Refuse(std::string error, std::string_view status = "400 Bad Request",
                 std::string_view extra = {}) {
  Handshake result;
  result.status = Handshake::Status::Refused;
  result.error = std::move(error);
  result.response = "HTTP/1.1 " + std::string(status) + "\r\n" + std::string(extra) +
                    "Connection: close\r\nContent-Length: 0\r\n\r\n";
  return result;
}

uint64_t ReadBigEndian(const uint8_t* p, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
  return value;
}

}  // namespace

std::string AcceptKey(std::string_view clientKey) {
  const std::string input = std::string(clientKey) + std::string(kGuid);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digestSize = 0;
  EVP_Digest(input.data(), input.size(), digest, &digestSize, EVP_sha1(), nullptr);
  // Base64 turns each started group of 3 bytes into 4 characters: the 20 bytes of SHA-1 need 4 * 7
  // = 28. EVP_EncodeBlock also writes a terminating zero, which falls on the string's own
  // terminator.
  std::string encoded(4 * ((digestSize + 2) / 3), '\0');
  const int size = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()), digest,
                                   static_cast<int>(digestSize));
  encoded.resize(static_cast<std::size_t>(size));
  return encoded;
}

Handshake ReadHandshake(std::string_view bytes) {
  const auto end = bytes.find("\r\n\r\n");
  if (end == std::string_view::npos) {
    // The limit holds for an unfinished head as well, or a peer that never sends the blank line
    // could make the caller buffer without end.
    if (bytes.size() > kMaxRequestSize)
      return Refuse("request head over " + std::to_string(kMaxRequestSize) + " bytes",
                    "431 Request Header Fields Too Large");
    // Nothing is remembered between calls, so the caller has to pass the head again from its first
    // byte, with more data behind it.
    return {};
  }
  if (end + 4 > kMaxRequestSize)
    return Refuse("request head over " + std::to_string(kMaxRequestSize) + " bytes",
                  "431 Request Header Fields Too Large");
  std::string_view head = bytes.substr(0, end);
  const auto lineEnd = head.find("\r\n");
  const std::string_view requestLine = head.substr(0, lineEnd);
  if (!requestLine.starts_with("GET ") || requestLine.find(" HTTP/1.") == std::string_view::npos)
    return Refuse("not an HTTP/1.1 GET request");

  std::map<std::string, std::string> headers;
  std::string_view rest =
      lineEnd == std::string_view::npos ? std::string_view() : head.substr(lineEnd + 2);
  while (!rest.empty()) {
    const auto next = rest.find("\r\n");
    const std::string_view line = rest.substr(0, next);
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 2);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return Refuse("malformed header line");
    // Names are lowered to match the lookups below. A repeated header is joined with ", ", so
    // tokens spread over two lines are still found, while a key sent twice becomes 50 characters
    // long and is refused.
    std::string& value = headers[Lower(Trim(line.substr(0, colon)))];
    if (!value.empty()) value += ", ";
    value += Trim(line.substr(colon + 1));
  }

  // operator[] creates an empty value for an absent header, so a missing header is refused just
  // like an empty one.
  if (!HasToken(headers["upgrade"], "websocket")) return Refuse("not a WebSocket upgrade");
  if (!HasToken(headers["connection"], "upgrade")) return Refuse("no 'Connection: Upgrade'");
  if (headers["sec-websocket-version"] != "13")
    return Refuse("unsupported WebSocket version '" + headers["sec-websocket-version"] + "'",
                  "426 Upgrade Required", "Sec-WebSocket-Version: 13\r\n");
  const std::string& key = headers["sec-websocket-key"];
  // The key is 16 random bytes in base64.
  if (key.size() != 24 || key.substr(22) != "==") return Refuse("missing or malformed key");

  Handshake result;
  result.status = Handshake::Status::Accepted;
  // Counts the blank line too. Bytes after this point already belong to the frame stream.
  result.consumed = end + 4;
  result.response =
      "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
      "Sec-WebSocket-Accept: " +
      AcceptKey(key) + "\r\n";
  // A client that names sub-protocols needs one of them back; ours names at most one.
  if (const std::string& offered = headers["sec-websocket-protocol"]; !offered.empty())
    result.response += "Sec-WebSocket-Protocol: " +
                       std::string(Trim(std::string_view(offered).substr(0, offered.find(',')))) +
                       "\r\n";
  result.response += "\r\n";
  return result;
}

// `lead` goes out ahead of the payload within the same message, which saves the caller from
// joining the two first. The 0x80 bit marks the frame as final, so each message is sent in one
// piece.
std::vector<uint8_t> EncodeFrame(uint8_t opcode, std::span<const uint8_t> payload,
                                 std::span<const uint8_t> lead) {
  const uint64_t size = lead.size() + payload.size();
  std::vector<uint8_t> frame;
  frame.reserve(10 + size);
  frame.push_back(static_cast<uint8_t>(0x80 | opcode));
  // The size takes the shortest form that fits: up to 125 in the second byte, up to 65535 as 126
  // and two bytes, beyond that as 127 and eight bytes. A size of 300 becomes 126, 01, 2C.
  if (size < 126) {
    frame.push_back(static_cast<uint8_t>(size));
  } else if (size <= 0xFFFF) {
    frame.push_back(126);
    frame.push_back(static_cast<uint8_t>(size >> 8));
    frame.push_back(static_cast<uint8_t>(size));
  } else {
    frame.push_back(127);
    for (int shift = 56; shift >= 0; shift -= 8)
      frame.push_back(static_cast<uint8_t>(size >> shift));
  }
  frame.insert(frame.end(), lead.begin(), lead.end());
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}

std::vector<uint8_t> EncodeClose(uint16_t code, std::string_view reason) {
  // High byte first: code 1000 becomes 03 E8. These two bytes leave 123 of the 125 for the reason.
  std::vector<uint8_t> payload{static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code)};
  // A control frame carries at most 125 bytes.
  reason = reason.substr(0, 123);
  payload.insert(payload.end(), reason.begin(), reason.end());
  return EncodeFrame(kClose, payload);
}

bool FrameReader::Fail(uint16_t code, std::string error) {
  closeCode_ = code;
  error_ = std::move(error);
  return false;
}

bool FrameReader::Feed(std::span<const uint8_t> bytes, const Handlers& handlers) {
  if (closed_) return false;
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  bool ok = true;
  const std::size_t used = Parse(handlers, ok);
  // Spans handed to the ping handler point into pending_, so used bytes are removed only after
  // Parse has returned.
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
  if (!ok) closed_ = true;
  return ok;
}

std::size_t FrameReader::Parse(const Handlers& handlers, bool& ok) {
  std::size_t at = 0;
  auto fail = [&](uint16_t code, std::string error) {
    ok = Fail(code, std::move(error));
    return at;
  };
  while (pending_.size() - at >= 2) {
    const uint8_t* p = pending_.data() + at;
    const std::size_t available = pending_.size() - at;
    const bool fin = (p[0] & 0x80) != 0;
    const uint8_t opcode = p[0] & 0x0F;
    if ((p[0] & 0x70) != 0) return fail(kCloseProtocolError, "reserved bits set");
    if ((p[1] & 0x80) == 0) return fail(kCloseProtocolError, "unmasked client frame");
    const bool control = (opcode & 0x8) != 0;
    const uint8_t shortSize = p[1] & 0x7F;
    // Two fixed bytes plus the extended size of 0, 2 or 8 bytes; the four mask bytes are added
    // further down.
    const std::size_t header = shortSize == 127 ? 10 : shortSize == 126 ? 4 : 2;
    if (available < header) break;
    const uint64_t size = shortSize == 127   ? ReadBigEndian(p + 2, 8)
                          : shortSize == 126 ? ReadBigEndian(p + 2, 2)
                                             : shortSize;
    if (control && (size > 125 || !fin))
      return fail(kCloseProtocolError, "malformed control frame");
    // The limit counts the whole message: refuse before buffering a body that cannot fit.
    const std::size_t sofar = midMessage_ && opcode == kContinuation ? message_.size() : 0;
    // Written as a subtraction because adding `sofar` to a 64-bit size from the wire could wrap
    // around. With a limit of 100 and 80 bytes gathered, 20 more pass and 21 are refused.
    if (!control && size > maxMessageSize_ - std::min(maxMessageSize_, sofar))
      return fail(kCloseTooBig, "message over " + std::to_string(maxMessageSize_) + " bytes");
    const std::size_t masked = header + 4;
    // Must come before the unmasking, which changes pending_ in place: a partial frame is parsed
    // again later and would be XORed twice.
    if (available < masked + size) break;
    const uint8_t* mask = p + header;
    uint8_t* payload = pending_.data() + at + masked;
    for (std::size_t i = 0; i < size; ++i) payload[i] ^= mask[i % 4];
    const std::span<const uint8_t> body(payload, static_cast<std::size_t>(size));
    // Moved past the frame before any handler runs, so the frame counts as consumed even when the
    // code below returns.
    at += masked + static_cast<std::size_t>(size);

    switch (opcode) {
      case kPing:
        if (handlers.ping) handlers.ping(body);
        // Control frames may arrive between the fragments of a message, so this skips the `fin`
        // test below. They always have `fin` set here and would hand over a half-gathered message.
        continue;
      case kPong:
        continue;
      case kClose:
        // A code is two bytes; one byte is no code at all.
        if (body.size() == 1) return fail(kCloseProtocolError, "close frame of one byte");
        closed_ = true;
        closeCode_ =
            body.size() >= 2 ? static_cast<uint16_t>(body[0] << 8 | body[1]) : kCloseNormal;
        if (handlers.close) handlers.close(closeCode_);
        // An orderly close also makes Feed return false; closeCode_ then holds the peer's code, or
        // kCloseNormal if it sent none.
        ok = false;
        return at;
      case kText:
        return fail(kCloseUnsupportedData, "text messages are not used");
      case kBinary:
        if (midMessage_) return fail(kCloseProtocolError, "new message inside a message");
        midMessage_ = true;
        message_.assign(body.begin(), body.end());
        break;
      case kContinuation:
        if (!midMessage_) return fail(kCloseProtocolError, "continuation of no message");
        message_.insert(message_.end(), body.begin(), body.end());
        break;
      default:
        return fail(kCloseProtocolError, "unknown opcode " + std::to_string(opcode));
    }
    // Only the last fragment delivers: a binary frame of 5 bytes without `fin` and a continuation
    // of 3 with it give one message of 8. message_ keeps its content until the next binary frame
    // overwrites it.
    if (fin) {
      midMessage_ = false;
      if (handlers.message && !handlers.message(message_)) {
        ok = false;
        return at;
      }
    }
  }
  return at;
}

}  // namespace engine::net::websocket
