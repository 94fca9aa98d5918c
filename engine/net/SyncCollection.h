#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/net/NetworkBehaviour.h"

namespace engine::net {

// What changed in a synchronised collection; the numbers are the operation codes on the wire.
enum class SyncOperation : int32_t {
  Add = 0,
  Insert = 1,
  Set = 2,
  RemoveAt = 3,
  Remove = 4,
  Clear = 5,
};

// The part SyncList, SyncDictionary and SyncSet share: refusing changes on clients, and numbering
// operations. The whole content carries how many operations it includes and a delta the number of
// its first one, because an observer that was shown the object between a change and the next
// sync gets that change twice (in the content, then in the delta) and must skip it the second
// time: unlike a field, a list operation replayed twice is a different list.
class SyncCollection : public SyncObject {
 public:
  using SyncObject::SyncObject;

 protected:
  // False, with an error in the log, on a client's copy.
  bool BeginChange(std::string_view what) const;
  // Counts one recorded operation and marks the behaviour for the next sync.
  void Recorded();

  void WriteFullHeader(NetworkWriter& writer) const;
  void ReadFullHeader(NetworkReader& reader);
  // The delta holds the last `count` operations recorded.
  void WriteDeltaHeader(NetworkWriter& writer, std::size_t count) const;
  // Returns how many operations follow; call NextIsNew once for each as it is read.
  std::size_t ReadDeltaHeader(NetworkReader& reader);
  // Client: false for an operation the content received earlier already includes.
  bool NextIsNew();

  static SyncOperation ReadOperation(NetworkReader& reader);
  static void WriteOperation(NetworkWriter& writer, SyncOperation operation);
  // An index the operation may use: below size, or up to it when atEnd is allowed.
  static std::size_t CheckIndex(uint64_t index, std::size_t size, bool atEnd, const char* what);
  // A received element count, refused when the message cannot hold that many.
  static std::size_t ReadCount(NetworkReader& reader);

 private:
  uint64_t changes_ = 0;  // server: operations ever recorded; client: operations applied
  uint64_t reading_ = 0;  // client: number of the last operation read from the current delta
};

}  // namespace engine::net
