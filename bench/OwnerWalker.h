#pragma once

// A crowd bench's player without a client of its own: it wanders about its home and sends its
// walk as its owner's NetworkTransform would, one CmdSync on the unreliable channel at a
// client's interval, obeying the server's snap backs and teleports.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <string_view>
#include <utility>

#include "engine/core/Math.h"
#include "engine/net/Batcher.h"
#include "engine/net/MessagePacking.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/RemoteCallRegistry.h"
#include "engine/net/Unbatcher.h"
#include "engine/net/transports/memory/MemoryTransport.h"
#include "game/core/GameSettings.h"

namespace bench {

struct OwnerWalker {
  static constexpr double kMoveEvery = 0.05;  // the owning client's send interval
  static inline const float kSpeed =
      game::GameSettings::PlayerBaseSpeed * 0.02f * 0.9f;  // units a second

  // `wander`: how far from home it goes. `turnWhenPutBack`: a snap back means a wall stood in
  // the way, and the walker turns as a player would.
  OwnerWalker(std::shared_ptr<engine::net::MemoryNetwork> network, float wander,
              bool turnWhenPutBack)
      : transport(std::move(network)), wander(wander), turnWhenPutBack(turnWhenPutBack) {
    transport.SetEvents(
        {[] {}, [this](std::span<const uint8_t> packet, int channel) { Receive(packet, channel); },
         [] {}, [](std::string_view) {}});
    transport.Connect("memory");
  }

  // Later moves go from where the server put it, with the new count.
  void Receive(std::span<const uint8_t> packet, int channel) {
    static const uint16_t reset =
        engine::net::RemoteCallRegistry::HashOf("NetworkTransform.TargetReset");
    static const uint16_t teleport =
        engine::net::RemoteCallRegistry::HashOf("NetworkTransform.RpcTeleport");
    engine::net::Unbatcher batch(packet, channel == engine::net::kReliable ? &fragments : nullptr);
    while (auto message = batch.Next()) {
      engine::net::NetworkReader reader(*message);
      if (engine::net::ReadMessageId(reader) != engine::net::MessageId<engine::net::RpcMessage>())
        continue;
      auto m = engine::net::ReadMessageBody<engine::net::RpcMessage>(reader);
      if (!sync || m.netId != sync->netId() ||
          (m.functionHash != reset && m.functionHash != teleport))
        continue;
      engine::net::NetworkReader arguments(m.payload);
      if (m.functionHash == teleport) arguments.ReadDouble();
      epoch = arguments.ReadUInt32();
      at = arguments.ReadVector2();
      if (turnWhenPutBack) heading = heading * -1.0f;
      ++resets;
    }
  }

  void Move(double now, std::mt19937& random) {
    if (!sync || now < nextSend) return;
    const double step = now - lastSend;
    nextSend = now + kMoveEvery;
    lastSend = now;
    turnIn -= step;
    if (turnIn <= 0 || engine::Vector2::Distance(at + heading, home) > wander) {
      const float a = std::uniform_real_distribution<float>(0, 6.2831853f)(random);
      heading = {std::cos(a), std::sin(a)};
      if (engine::Vector2::Distance(at + heading, home) > wander)
        heading = (home - at).Normalized();
      turnIn = std::uniform_real_distribution<double>(1, 4)(random);
    }
    at = at + heading * static_cast<float>(kSpeed * std::min(step, 0.1));
    Send(now);
  }

  engine::net::MemoryClientTransport transport;
  engine::net::Reassembly fragments{engine::net::Batcher::kMaxFragmentedSize};
  engine::net::NetworkTransform* sync = nullptr;  // the server's copy of its character's
  engine::Vector2 home, at, heading{1, 0};
  uint32_t epoch = 0;
  int resets = 0;
  double nextSend = 0, lastSend = 0, turnIn = 0;

 private:
  void Send(double now) {
    engine::net::NetworkWriter arguments;
    engine::net::WriteValue(arguments, now);
    engine::net::WriteValue(arguments, epoch);
    engine::net::WriteValue(arguments, at);
    engine::net::WriteValue(arguments, 0.0f);
    engine::net::CommandMessage command;
    command.netId = sync->netId();
    command.componentIndex = static_cast<uint8_t>(sync->componentIndex());
    command.functionHash = engine::net::RemoteCallRegistry::HashOf("NetworkTransform.CmdSync");
    command.payload = arguments.Take();
    engine::net::NetworkWriter packed;
    engine::net::WriteMessage(packed, command);
    engine::net::Batcher batch(transport.MaxPacketSize(engine::net::kUnreliable));
    batch.Add(packed.Data());
    for (const auto& packet : batch.Flush(now)) transport.Send(packet, engine::net::kUnreliable);
  }

  float wander;
  bool turnWhenPutBack;
};

}  // namespace bench
