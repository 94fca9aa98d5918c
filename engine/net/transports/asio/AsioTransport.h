#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/Uri.h"
#include "engine/net/transports/TransportComponent.h"
#include "engine/net/transports/asio/AsioTransportNativeServer.h"

namespace engine::net {

class ServerTransport;
class ClientTransport;

enum class ClientProtocol : int32_t { Auto = 0, Tcp = 1, Websocket = 2, Kcp = 3 };

// The transport the dedicated server prefers: its server side is the native library (KCP over
// UDP, and framed TCP or WebSocket on the same port, under TLS when certificates are loaded);
// its client side is one of the ordinary client transports, set up with these settings. Give
// AsServerTransport() to NetworkServer::Listen, AsClientTransport() to a NetworkClient.
class AsioTransport final : public TransportComponent {
 public:
  static constexpr std::string_view TcpScheme = "tcp4";
  static constexpr std::string_view WebsocketScheme = "ws";
  static constexpr std::string_view WebsocketSecureScheme = "wss";
  static constexpr std::size_t MinRecvBufferSize = 1024;

  uint16_t Port = 7000;
  uint32_t Timeout = 10000;  // ms
  uint32_t MaxMessageSize = 32768;
  uint8_t Threads = 2;
  uint32_t MaxReceiveQueuePerClient = 128;
  uint32_t MaxSendQueuePerClient = 1024;
  bool EnableSsl = false;
  std::string SslConfigPath = "./asio_cert.json";
  // Events handled per connection and frame; the rest wait in the library for the next frame.
  int32_t ServerMessagesPerClient = 20;
  uint32_t ServerUdpSocketBuffers = 0;
  bool IgnoreApplicationQuit = false;
  bool KcpEnabled = true;
  bool KcpNoDelay = true;
  uint32_t KcpInterval = 10;  // ms
  int32_t KcpFastResend = 2;
  uint32_t KcpSendWindowSize = 4096;
  uint32_t KcpReceiveWindowSize = 4096;
  ClientProtocol ClientType = ClientProtocol::Auto;
  int32_t ClientMaxReceivesPerTick = 1000;
  bool WebsocketSecure = false;
  int32_t ClientTcpSendQueueLimit = 10000;
  int32_t ClientTcpReceiveQueueLimit = 10000;
  bool LogUdpStats = false;

  // The library's last traffic report, per second.
  uint64_t UdpStatsPacketsReceived = 0;
  uint64_t UdpStatsPacketsSent = 0;
  uint64_t UdpStatsBytesReceived = 0;
  uint64_t UdpStatsBytesSent = 0;

  AsioTransport();
  ~AsioTransport() override;

  ServerTransport& AsServerTransport();
  ClientTransport& AsClientTransport();

  Kind kind() const override { return Kind::Native; }
  uint16_t port() const override { return Port; }
  void SetPort(uint16_t port) override { Port = port; }
  ServerTransport& serverTransport() override { return AsServerTransport(); }
  ClientTransport& clientTransport() override { return AsClientTransport(); }

  bool Available() const { return true; }

  // May throw: the library missing, a server already running, a broken security file.
  void ServerStart();
  bool ServerActive() const { return _server->Started(); }
  // Channel 0 goes reliable, any other unreliable. Throws InvalidOperationError when stopped.
  void ServerSend(int connectionId, std::span<const uint8_t> segment, int channel);
  void ServerDisconnect(int connectionId);
  std::string ServerGetClientAddress(int connectionId) const;
  // Raises no disconnection callbacks.
  void ServerStop();
  std::string ServerUri() const;
  // "tcp4://<address>:<port>" as bound, for the listening line; ServerUri() while stopped.
  std::string ServerBoundAddress() const;
  std::size_t GetMaxPacketSize(int channel) const;
  // The per-frame drain of the library's events into the layer's callbacks.
  void ServerEarlyUpdate();
  void Shutdown();
  void ServerSetPerClientThreshold(int connectionId, uint32_t timeout, uint32_t maxReceiveQueue,
                                   uint32_t maxSendQueue);
  void ServerClearPerClientThreshold(int connectionId);

  ClientProtocol GetClientType();
  // A host name or address; the client transport is chosen by GetClientType.
  void ClientConnect(std::string_view address);
  // "tcp4://", "ws://", "wss://" or "kcp://host:port"; another scheme goes to the client
  // transport set up last.
  void ClientConnect(const Uri& uri);
  bool ClientConnected() const;
  void ClientSend(std::span<const uint8_t> segment, int channel);
  void ClientDisconnect();
  void ClientEarlyUpdate();
  void ClientLateUpdate();
  // The client transport set up last, or null.
  ClientTransport* CurrentClientTransport() const { return _clientTransport.get(); }

  // For the host program to call when the application quits.
  void OnApplicationQuit();

 protected:
  void OnDestroy() override;
  ServerTransport* serverIfMade() override;
  ClientTransport* clientIfMade() override;

 private:
  class ServerSide;
  class ClientSide;

  void ClientSetup(ClientProtocol protocol, uint16_t port);
  void LoadSslCertificates();
  void OnStats(std::span<const uint8_t> data);

  std::unordered_map<uint32_t, std::string> _clientAddresses;
  std::vector<uint8_t> _receiveBuffer;
  AsioTransportNativeServer::Event _bufferEvent;
  std::unique_ptr<ClientTransport> _clientTransport;
  ClientProtocol clientTransportKind_ = ClientProtocol::Auto;
  std::unique_ptr<AsioTransportNativeServer> _server;
  std::unique_ptr<ServerSide> serverSide_;
  std::unique_ptr<ClientSide> clientSide_;
};

// Registers the component as "AsioTransport" with its settings as fields.
void RegisterAsioTransport();

}  // namespace engine::net
