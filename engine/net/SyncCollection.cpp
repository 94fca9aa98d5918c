/*
 * Numbers the operations of a synchronised collection so that a client can skip those its content
 * already includes. The server's running count goes out whole with the full content and, less the
 * operations sent, with a delta; the client counts up from there as it reads. Operation codes,
 * indexes and counts that do not fit end in a ReadError.
 */
#include "engine/net/SyncCollection.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/ReadError.h"

namespace engine::net {

bool SyncCollection::BeginChange(std::string_view what) const {
  if (Writable()) return true;
  Log::Error("{} refused on a client: only the server changes synchronised collections", what);
  return false;
}

void SyncCollection::Recorded() {
  // Must rise once per entry in the derived class's change list, or WriteDeltaHeader's subtraction
  // misnumbers the delta.
  ++changes_;
  MarkDirty();
}

void SyncCollection::WriteFullHeader(NetworkWriter& writer) const { writer.WriteVarUInt(changes_); }

void SyncCollection::ReadFullHeader(NetworkReader& reader) { changes_ = reader.ReadVarUInt(); }

void SyncCollection::WriteDeltaHeader(NetworkWriter& writer, std::size_t count) const {
  // The number before the first operation: with 7 recorded and 3 sent this writes 4, and the
  // reader numbers them 5, 6 and 7. A copy already at 6 applies only the last.
  writer.WriteVarUInt(changes_ - count);
  writer.WriteVarUInt(count);
}

std::size_t SyncCollection::ReadDeltaHeader(NetworkReader& reader) {
  reading_ = reader.ReadVarUInt();
  return ReadCount(reader);
}

bool SyncCollection::NextIsNew() {
  // Advances for skipped operations too, so the caller reads each one's data before asking.
  ++reading_;
  if (reading_ <= changes_) return false;
  // A gap (operations this copy never got) is taken as it comes: the bounds checks of each
  // operation still refuse what does not fit.
  changes_ = reading_;
  return true;
}

SyncOperation SyncCollection::ReadOperation(NetworkReader& reader) {
  const uint8_t code = reader.ReadByte();
  if (code > static_cast<uint8_t>(SyncOperation::Clear))
    throw ReadError("unknown collection operation " + std::to_string(code));
  return static_cast<SyncOperation>(code);
}

void SyncCollection::WriteOperation(NetworkWriter& writer, SyncOperation operation) {
  writer.WriteByte(static_cast<uint8_t>(operation));
}

std::size_t SyncCollection::CheckIndex(uint64_t index, std::size_t size, bool atEnd,
                                       const char* what) {
  // Compared at 64 bits, before the cast could shorten a huge index into a valid one. For size 3,
  // index 3 passes only with atEnd.
  if (index < size || (atEnd && index == size)) return static_cast<std::size_t>(index);
  throw ReadError(std::string(what) + " at index " + std::to_string(index) + " of a list of " +
                  std::to_string(size));
}

std::size_t SyncCollection::ReadCount(NetworkReader& reader) {
  const uint64_t count = reader.ReadVarUInt();
  // Every operation and element takes at least one byte.
  if (count > reader.Remaining())
    throw ReadError("collection count " + std::to_string(count) + " runs past the message");
  return static_cast<std::size_t>(count);
}

}  // namespace engine::net
