// The game's wire records, its connection messages and the networking layer's own: whatever bytes one reads from, it writes
// bytes that read back to a value that writes the same bytes again. The first byte picks the
// type.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/net/NetworkMessages.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/ReadError.h"
#include "engine/net/Serializer.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/ConnectionMessages.h"
#include "game/core/WireRecords.h"

namespace {

// Compares encodings rather than values, so T needs no equality operator. The input itself is
// never compared with what is written: it may have bytes left over after the value, and only the
// writer's own output has to be stable.
template <typename T>
void RoundTrip(std::span<const uint8_t> bytes) {
  using namespace engine::net;
  // Declared outside the try so that only the first read is guarded; the optional also spares T a
  // default constructor.
  std::optional<T> first;
  try {
    NetworkReader reader(bytes);
    first = ReadValue<T>(reader);
  } catch (const ReadError&) {
    // Refused input is a normal outcome and ends the run here.
    return;
  }
  NetworkWriter writer;
  WriteValue(writer, *first);
  const std::vector<uint8_t> written(writer.Data().begin(), writer.Data().end());
  NetworkReader again(written);
  const T second = ReadValue<T>(again);  // a ReadError here escapes: a finding
  // Bytes left over would mean the reader takes less than the writer puts out for the same value.
  if (again.Remaining() != 0) std::abort();
  NetworkWriter rewriter;
  WriteValue(rewriter, second);
  // With both ends given, std::equal also fails on differing lengths, so a shorter or longer
  // second encoding aborts too.
  if (!std::equal(written.begin(), written.end(), rewriter.Data().begin(), rewriter.Data().end()))
    std::abort();
}

using Reader = void (*)(std::span<const uint8_t>);
// The position is the selector: inserting or reordering entries changes which type an existing
// input reaches, while appending changes the modulus.
constexpr Reader kReaders[] = {
    RoundTrip<game::PlayerAttribute>,
    RoundTrip<game::InputChatMessage>,
    RoundTrip<game::ChatMessage>,
    RoundTrip<game::PlayerHunting>,
    RoundTrip<game::PlayerInventoryItem>,
    RoundTrip<game::PlayerStorageItem>,
    RoundTrip<game::TradeItem>,
    RoundTrip<game::MarketItem>,
    RoundTrip<game::Loot>,
    RoundTrip<game::KillData>,
    RoundTrip<game::VipContact>,
    RoundTrip<std::optional<game::PartyUIData>>,
    RoundTrip<std::vector<game::PlayerInventoryItem>>,
    RoundTrip<game::PlayerSpawnMessage>,
    RoundTrip<game::ConnectionFailureMessage>,
    RoundTrip<game::PlayerBannedMessage>,
    RoundTrip<game::IncorrectVersionMessage>,
    RoundTrip<game::PlayerAlreadyOnlineMessage>,
    RoundTrip<game::SamePlayerAlreadyOnlineMessage>,
    RoundTrip<engine::net::AuthRequestMessage>,
    RoundTrip<engine::net::AuthResponseMessage>,
    RoundTrip<engine::net::SceneMessage>,
    RoundTrip<engine::net::SpawnMessage>,
    RoundTrip<engine::net::ObjectDestroyMessage>,
    RoundTrip<engine::net::ObjectHideMessage>,
    RoundTrip<engine::net::ChangeOwnerMessage>,
    RoundTrip<engine::net::EntityStateMessage>,
    RoundTrip<engine::net::CommandMessage>,
    RoundTrip<engine::net::RpcMessage>,
    RoundTrip<engine::net::NetworkPingMessage>,
    RoundTrip<engine::net::NetworkPongMessage>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Without a first byte there is no selector, and size - 1 would wrap around.
  if (size < 1) return 0;
  // With 31 entries, a first byte of 33 gives index 2, ChatMessage. A one-byte input hands the
  // reader an empty span.
  kReaders[data[0] % std::size(kReaders)](fuzz::Bytes(data + 1, size - 1));
  return 0;
}
