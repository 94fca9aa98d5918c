#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace engine::net {

// Channel 0 is reliable and ordered; channel 1 may lose and reorder packets.
inline constexpr int kReliable = 0;
inline constexpr int kUnreliable = 1;

// The server side of a transport. Events are raised from EarlyUpdate, on the main thread.
class ServerTransport {
 public:
  struct Events {
    std::function<void(int connectionId)> connected;
    std::function<void(int connectionId, std::span<const uint8_t> packet, int channel)> data;
    std::function<void(int connectionId)> disconnected;
    std::function<void(int connectionId, std::string_view error)> error;
  };

  virtual ~ServerTransport() = default;
  void SetEvents(Events events) { events_ = std::move(events); }

  // False when it could not listen (the reason is logged).
  virtual bool Start() = 0;
  virtual void Stop() = 0;
  virtual bool Active() const = 0;
  virtual void Send(int connectionId, std::span<const uint8_t> packet, int channel) = 0;
  virtual void Disconnect(int connectionId) = 0;
  virtual std::string Address(int connectionId) const = 0;
  virtual std::size_t MaxPacketSize(int channel) const = 0;
  // Receive: raises the events of everything that arrived since the last call.
  virtual void EarlyUpdate() = 0;
  // Send: flushes what was queued this frame.
  virtual void LateUpdate() {}
  virtual std::string Uri() const = 0;
  // Where it is bound while started, "<scheme>://<address>:<port>" with the port the system
  // gave: what the listening line shows. Uri() names the host and may carry the asked-for port.
  virtual std::string BoundAddress() const { return Uri(); }

 protected:
  Events events_;
};

// "<scheme>://<address>:<port>", an IPv6 address in brackets.
inline std::string EndpointText(std::string_view scheme, std::string_view address, uint16_t port) {
  const bool v6 = address.find(':') != std::string_view::npos;
  return std::string(scheme) + "://" + (v6 ? "[" : "") + std::string(address) + (v6 ? "]" : "") +
         ":" + std::to_string(port);
}

// The client side of a transport: one connection to one server.
class ClientTransport {
 public:
  struct Events {
    std::function<void()> connected;
    std::function<void(std::span<const uint8_t> packet, int channel)> data;
    std::function<void()> disconnected;
    std::function<void(std::string_view error)> error;
  };

  virtual ~ClientTransport() = default;
  void SetEvents(Events events) { events_ = std::move(events); }

  // Starts connecting; `connected` or `disconnected` follows from a later EarlyUpdate.
  virtual void Connect(std::string_view address) = 0;
  virtual void Disconnect() = 0;
  virtual bool Connected() const = 0;
  // After a Disconnect: still delivering what was sent before it.
  virtual bool Closing() const { return false; }
  virtual void Send(std::span<const uint8_t> packet, int channel) = 0;
  virtual std::size_t MaxPacketSize(int channel) const = 0;
  virtual void EarlyUpdate() = 0;
  virtual void LateUpdate() {}

 protected:
  Events events_;
};

}  // namespace engine::net
