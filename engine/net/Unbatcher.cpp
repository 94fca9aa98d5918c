/*
 * Walks one received packet frame by frame: the constructor takes the timestamp off the front, and
 * each Next call hands out one whole message. A nonzero size introduces a message that is viewed
 * in place in the packet, while a zero size introduces a fragment whose bytes are copied into the
 * Reassembly. Because that object lives outside the reader, a message begun in one packet can be
 * finished by a later Unbatcher given the same Reassembly.
 */
#include "engine/net/Unbatcher.h"

#include <string>

#include "engine/net/Batcher.h"
#include "engine/net/ReadError.h"

namespace engine::net {
namespace {

// A joined message's buffer is kept for the next one unless it grew past this.
constexpr std::size_t kKeptBuffer = 64 * 1024;

}  // namespace

Reassembly::Reassembly(std::size_t maxMessageSize) : maxMessageSize_(maxMessageSize) {}

void Reassembly::Release() {
  delivered_ = false;
  expected_ = 0;
  if (buffer_.capacity() > kKeptBuffer)
    buffer_ = {};
  else
    buffer_.clear();
}

Unbatcher::Unbatcher(std::span<const uint8_t> packet, Reassembly* fragments)
    : reader_(packet), fragments_(fragments), timestamp_(0) {
  if (packet.size() < Batcher::kHeaderSize) {
    throw ReadError("packet of " + std::to_string(packet.size()) + " bytes has no batch header");
  }
  timestamp_ = reader_.ReadDouble();
}

std::size_t Unbatcher::ReadSize(const char* what) {
  const std::size_t start = reader_.Position();
  const uint64_t size = reader_.ReadVarUInt();
  // The comparison is made in 64 bits, before the cast, so a huge size cannot be narrowed into one
  // that seems to fit.
  if (size > reader_.Remaining()) {
    throw ReadError(std::string(what) + " of " + std::to_string(size) + " bytes at offset " +
                    std::to_string(start) + " runs past the end of its packet");
  }
  return static_cast<std::size_t>(size);
}

std::optional<std::span<const uint8_t>> Unbatcher::Next() {
  // The span returned for a joined message points into buffer_, so the buffer is emptied here, on
  // the following call, and not when the message is returned.
  if (fragments_ && fragments_->delivered_) fragments_->Release();
  while (!reader_.AtEnd()) {
    const std::size_t start = reader_.Position();
    const uint64_t size = reader_.ReadVarUInt();
    if (size != 0) {
      if (fragments_ && fragments_->Pending())
        throw ReadError("message at offset " + std::to_string(start) + " inside a fragmented one");
      if (size > reader_.Remaining()) {
        throw ReadError("message of " + std::to_string(size) + " bytes at offset " +
                        std::to_string(start) + " runs past the end of its packet");
      }
      return reader_.ReadBytes(static_cast<std::size_t>(size));
    }
    if (!fragments_) throw ReadError("fragment on a channel that carries none");
    Reassembly& r = *fragments_;
    const uint64_t total = reader_.ReadVarUInt();
    if (total == 0 || total > r.maxMessageSize_) {
      throw ReadError("fragmented message of " + std::to_string(total) + " bytes; the limit is " +
                      std::to_string(r.maxMessageSize_));
    }
    if (r.Pending() && total != r.expected_) {
      throw ReadError("fragment of a " + std::to_string(total) + "-byte message inside one of " +
                      std::to_string(r.expected_));
    }
    const std::size_t piece = ReadSize("fragment");
    // Held bytes never exceed total here, so the subtraction cannot wrap: with 600 of 1000 bytes
    // held, a piece may have 1 to 400.
    if (piece == 0 || piece > total - r.buffer_.size())
      throw ReadError("fragment of " + std::to_string(piece) + " bytes does not fit its message");
    // Set only after the checks, so a rejected first fragment does not leave the Reassembly
    // pending.
    r.expected_ = static_cast<std::size_t>(total);
    const auto bytes = reader_.ReadBytes(piece);
    r.buffer_.insert(r.buffer_.end(), bytes.begin(), bytes.end());
    if (r.buffer_.size() == r.expected_) {
      r.delivered_ = true;
      return std::span<const uint8_t>(r.buffer_);
    }
  }
  return std::nullopt;
}

}  // namespace engine::net
