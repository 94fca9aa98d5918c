#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::net {

class NetworkBehaviour;
class NetworkConnection;
class NetworkReader;

enum class RemoteCallKind { Command, ClientRpc, TargetRpc };

struct RemoteCallEntry {
  uint16_t hash = 0;
  std::string name;  // "PlayerModule.CmdChangePlayerClass"
  RemoteCallKind kind = RemoteCallKind::Command;
  // Commands only: refused unless the sender owns the object.
  bool requiresAuthority = true;
  int channel = 0;
  // Reads the arguments and calls the method; the sender is null on clients.
  std::function<void(NetworkBehaviour&, NetworkReader&, NetworkConnection*)> invoke;
};

// Every remote call of every behaviour class, by the hash of its full name. One per process,
// filled at start-up; a second name with the same hash is refused.
class RemoteCallRegistry {
 public:
  static RemoteCallRegistry& Global();
  static uint16_t HashOf(std::string_view fullName);

  // Throws std::logic_error on a hash collision between two names.
  const RemoteCallEntry& Add(RemoteCallEntry entry);
  const RemoteCallEntry* Find(uint16_t hash) const;
  const RemoteCallEntry* Find(std::string_view fullName) const;

 private:
  std::unordered_map<uint16_t, RemoteCallEntry> entries_;
};

}  // namespace engine::net
