/*
 * Adapts a native server library and a choice of client transports to the engine's ServerTransport
 * and ClientTransport interfaces. Server calls pass through ServerSide to the native object, whose
 * queued events ServerEarlyUpdate drains each frame into the callbacks held by ServerSide. Client
 * calls pass through ClientSide to a TCP, WebSocket or KCP transport, which ClientSetup prepares
 * just before a connect and whose events it forwards to ClientSide's callbacks. The address table
 * is filled and thinned by the drain and cleared by ServerStop, so it also records which
 * connection ids are currently known.
 */
#include "engine/net/transports/asio/AsioTransport.h"

#include <unistd.h>

#include <limits.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/net/Transport.h"
#include "engine/net/transports/asio/SslConfig.h"
#include "engine/net/transports/kcp/KcpTransport.h"
#include "engine/net/transports/tcp/HostAddress.h"
#include "engine/net/transports/tcp/TcpTransport.h"
#include "engine/net/transports/websocket/WebSocketTransport.h"

namespace engine::net {
namespace {

#ifdef __EMSCRIPTEN__
// A constant instead of a macro test at each use, so both branches in GetClientType are compiled
// on every platform.
constexpr bool kWebBrowser = true;
#else
constexpr bool kWebBrowser = false;
#endif

// The unreliable channel's packet limit with KCP: one datagram.
constexpr std::size_t kKcpUnreliableLimit = 1199;

using Types = AsioTransportNativeServer::Types;
using LogSeverity = AsioTransportNativeServer::LogSeverity;

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("Cannot read the file '" + path + "'");
  // An empty file gives an empty string: inserting nothing sets only the failbit of text, which is
  // not tested.
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) throw std::runtime_error("Cannot read the file '" + path + "'");
  return text.str();
}

// PEM files written on Windows work the same without their carriage returns.
std::string WithoutCarriageReturns(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

std::string Text(std::span<const uint8_t> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Does no bounds check, so the caller must make sure that at + 8 bytes exist. Earlier bytes weigh
// more: six zero bytes followed by 1 and 2 give 1 * 256 + 2 = 258.
uint64_t ReadBigEndian64(std::span<const uint8_t> bytes, std::size_t at) {
  uint64_t value = 0;
  for (std::size_t i = 0; i < 8; ++i) value = value << 8 | bytes[at + i];
  return value;
}

// A whole number with thousands separators: 1234567 -> "1,234,567".
std::string Grouped(uint64_t value) {
  std::string digits = std::to_string(value);
  // Commas go in from the right, so an insertion does not shift the places still to visit: 1234567
  // gets one at index 4, then one at index 1. The index is signed because a short number starts at
  // or below zero, as "12" does at -1, and must skip the loop.
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

}  // namespace

// What NetworkServer drives. A stopped transport ignores sends and disconnects here: the layer
// may still hold connections that a ServerStop dropped without callbacks.
class AsioTransport::ServerSide final : public ServerTransport {
 public:
  explicit ServerSide(AsioTransport& owner) : owner_(owner) {}

  // ServerStart reports some failures by logging and returning and others by throwing, so the
  // result is taken from the native server's state and not from whether the call came back
  // normally.
  bool Start() override {
    try {
      owner_.ServerStart();
    } catch (const std::exception& error) {
      Log::Error("[AsioTransport] Server start failed: {}", error.what());
    }
    return owner_.ServerActive();
  }
  void Stop() override { owner_.ServerStop(); }
  bool Active() const override { return owner_.ServerActive(); }
  void Send(int connectionId, std::span<const uint8_t> packet, int channel) override {
    if (owner_.ServerActive()) owner_.ServerSend(connectionId, packet, channel);
  }
  void Disconnect(int connectionId) override {
    if (owner_.ServerActive()) owner_.ServerDisconnect(connectionId);
  }
  std::string Address(int connectionId) const override {
    return owner_.ServerGetClientAddress(connectionId);
  }
  std::size_t MaxPacketSize(int channel) const override { return owner_.GetMaxPacketSize(channel); }
  void EarlyUpdate() override { owner_.ServerEarlyUpdate(); }
  std::string Uri() const override { return owner_.ServerUri(); }
  std::string BoundAddress() const override { return owner_.ServerBoundAddress(); }

  // Lets AsioTransport reach the callbacks kept in the base class, which it calls from its drain.
  const Events& events() const { return events_; }

 private:
  AsioTransport& owner_;
};

class AsioTransport::ClientSide final : public ClientTransport {
 public:
  explicit ClientSide(AsioTransport& owner) : owner_(owner) {}

  void Connect(std::string_view address) override {
    // Only text containing "://" selects a protocol by its scheme. A bare host name leaves that
    // choice to GetClientType and uses the configured Port.
    if (address.find("://") != std::string_view::npos)
      owner_.ClientConnect(Uri(std::string(address)));
    else
      owner_.ClientConnect(address);
  }
  void Disconnect() override { owner_.ClientDisconnect(); }
  bool Connected() const override { return owner_.ClientConnected(); }
  void Send(std::span<const uint8_t> packet, int channel) override {
    owner_.ClientSend(packet, channel);
  }
  std::size_t MaxPacketSize(int channel) const override { return owner_.GetMaxPacketSize(channel); }
  void EarlyUpdate() override { owner_.ClientEarlyUpdate(); }
  void LateUpdate() override { owner_.ClientLateUpdate(); }

  const Events& events() const { return events_; }

 private:
  AsioTransport& owner_;
};

AsioTransport::AsioTransport()
    : _server(std::make_unique<AsioTransportNativeServer>()),
      serverSide_(std::make_unique<ServerSide>(*this)),
      clientSide_(std::make_unique<ClientSide>(*this)) {}

// Defaulted here and not in the header, where ServerSide and ClientSide are still incomplete types
// that unique_ptr could not delete.
AsioTransport::~AsioTransport() = default;

ServerTransport& AsioTransport::AsServerTransport() { return *serverSide_; }
ClientTransport& AsioTransport::AsClientTransport() { return *clientSide_; }

// Both sides are made in the constructor and never reset, so neither of these returns null while
// the component lives.
ServerTransport* AsioTransport::serverIfMade() { return serverSide_.get(); }
ClientTransport* AsioTransport::clientIfMade() { return clientSide_.get(); }

void AsioTransport::OnDestroy() {
  // The base call comes first because it may shut down a server that still works through this
  // transport, which needs the native object before it is disposed.
  TransportComponent::OnDestroy();
  _server->Dispose();
}

void AsioTransport::OnApplicationQuit() {
  if (!IgnoreApplicationQuit) Shutdown();
}

void AsioTransport::Shutdown() {
  ClientDisconnect();
  ServerStop();
}

// ---- Server ----

void AsioTransport::ServerStart() {
  // Initialize comes first and Listen last, with the KCP options and certificates applied in
  // between, so that they are in place before the port is opened. InvalidOperationError from the
  // certificate and listen steps is logged here, while other exceptions travel on to the caller;
  // ServerSide::Start catches those derived from std::exception.
  if (!_server->Initialize(Threads, MaxMessageSize, MaxReceiveQueuePerClient, MaxSendQueuePerClient,
                           Timeout, ServerUdpSocketBuffers)) {
    Log::Error(
        "Failed to initialize server. This should not happen and likely indicates an allocation "
        "failure, something wrong with the passed arguments or a library version mismatch");
    return;
  }
  if (KcpEnabled)
    _server->SetKcpOptions(KcpNoDelay, KcpInterval, KcpFastResend, false, KcpSendWindowSize,
                           KcpReceiveWindowSize);
  if (EnableSsl) {
    // With an error code argument exists does not throw, so a path that cannot be examined is
    // treated like one that is missing.
    std::error_code ignored;
    if (!std::filesystem::exists(SslConfigPath, ignored)) {
      Log::Error("SslConfigPath '" + SslConfigPath + "' doesn't exist");
      _server->Stop();
      return;
    }
    try {
      LoadSslCertificates();
    } catch (const InvalidOperationError& error) {
      Log::Error(error.what());
      return;
    }
  }
  try {
    _server->Listen(Port);
  } catch (const InvalidOperationError& error) {
    Log::Error(error.what());
  }
}

void AsioTransport::LoadSslCertificates() {
  std::string key, chain;
  // Left unset when the configuration has no password or an empty dhparam_path, so the library is
  // told of their absence instead of being given empty text.
  std::optional<std::string> password, dhParams;
  try {
    // The configuration and the files it names are all read before LoadSslCerts is called, so a
    // file that cannot be read never leaves the library with only part of the set.
    const SslConfig config = SslConfig::Parse(ReadWholeFile(SslConfigPath));
    key = WithoutCarriageReturns(ReadWholeFile(config.privkey_path));
    if (config.privkey_password) password = WithoutCarriageReturns(*config.privkey_password);
    chain = WithoutCarriageReturns(ReadWholeFile(config.chain_cert_path));
    if (!config.dhparam_path.empty())
      dhParams = WithoutCarriageReturns(ReadWholeFile(config.dhparam_path));
  } catch (...) {
    // Stops the server that Initialize prepared, then passes the same exception on for ServerStart
    // or its caller to report.
    _server->Stop();
    throw;
  }
  _server->LoadSslCerts(key, password, chain, dhParams);
}

void AsioTransport::ServerSend(int connectionId, std::span<const uint8_t> segment, int channel) {
  _server->Send(static_cast<uint32_t>(connectionId), segment, channel == kReliable);
}

void AsioTransport::ServerDisconnect(int connectionId) {
  _server->DisconnectClient(static_cast<uint32_t>(connectionId));
}

std::string AsioTransport::ServerGetClientAddress(int connectionId) const {
  // An unknown id gives an empty string, which is also the answer for every id after ServerStop.
  auto it = _clientAddresses.find(static_cast<uint32_t>(connectionId));
  return it == _clientAddresses.end() ? std::string() : it->second;
}

void AsioTransport::ServerStop() {
  if (!_server->Started()) return;
  _server->Stop();
  // Cleared in one go because the drain returns at once on a stopped server, so no disconnected
  // events will come through to erase the entries one by one.
  _clientAddresses.clear();
}

std::string AsioTransport::ServerUri() const {
  char host[HOST_NAME_MAX + 1] = {};
  if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  return std::string(TcpScheme) + "://" + host + ":" + std::to_string(Port);
}

std::string AsioTransport::ServerBoundAddress() const {
  uint16_t port = 0;
  // Must run before the test below, since it also fills in port; a port still at 0 means there is
  // no bound endpoint to show.
  const std::string address = _server->LocalEndpoint(port);
  return port == 0 ? ServerUri() : EndpointText(TcpScheme, address, port);
}

std::size_t AsioTransport::GetMaxPacketSize(int channel) const {
  // With the default settings this gives 32768 for the reliable channel and 1199 for the others;
  // with KCP off it gives 32768 for both. The test reads KcpEnabled, not the protocol the client
  // is using.
  if (channel != kReliable && KcpEnabled) return kKcpUnreliableLimit;
  return MaxMessageSize;
}

void AsioTransport::ServerSetPerClientThreshold(int connectionId, uint32_t timeout,
                                                uint32_t maxReceiveQueue, uint32_t maxSendQueue) {
  _server->SetPerClientThreshold(static_cast<uint32_t>(connectionId), timeout, maxReceiveQueue,
                                 maxSendQueue);
}

void AsioTransport::ServerClearPerClientThreshold(int connectionId) {
  ServerSetPerClientThreshold(connectionId, 0, 0, 0);
}

void AsioTransport::ServerEarlyUpdate() {
  if (!_server->Started()) return;
  // The buffer grows if MaxMessageSize was raised since the last frame and never shrinks. The
  // lower bound matters when MaxMessageSize is set very small, because addresses, log text and
  // statistics arrive through the same buffer.
  const std::size_t size = std::max<std::size_t>(MinRecvBufferSize, MaxMessageSize);
  if (_receiveBuffer.size() < size) _receiveBuffer.assign(size, 0);
  // After GetData the same DataBuffer describes just the bytes of the event, so the full buffer
  // has to be offered again before each further call.
  auto wholeBuffer = [this] {
    _bufferEvent.DataBuffer = {_receiveBuffer.data(), 0, _receiveBuffer.size()};
  };
  wholeBuffer();

  // The product is computed in 64 bits. With 20 messages per client and 10 clients the budget is
  // 20 * 12 = 240 events. The added 2 keeps it above zero with no clients, when it is 40; without
  // it the first connected event would never be read. Clients that join during the loop do not
  // raise it until the next frame.
  const int64_t budget = static_cast<int64_t>(ServerMessagesPerClient) *
                         static_cast<int64_t>(_clientAddresses.size() + 2);
  const ServerTransport::Events& layer = serverSide_->events();
  // The component's flag and the server's state are tested again for each event because a callback
  // may have disabled the one or stopped the other.
  for (int64_t handled = 0; handled < budget && enabled() && _server->Started(); ++handled) {
    if (!_server->GetData(_bufferEvent)) break;
    const uint32_t id = _bufferEvent.ConnectionId;
    // This views the shared receive buffer, which the next event reuses, so a data callback has to
    // finish with the bytes or copy them before it returns.
    const auto data = _bufferEvent.DataBuffer.View();
    // The layer uses signed ids. The conversion loses nothing: id 4294967295 becomes -1 here, and
    // ServerSend and its siblings cast it back to the same unsigned value.
    const int layerId = static_cast<int>(id);
    switch (_bufferEvent.Type) {
      case Types::Connected: {
        // The payload of a connected event is the client's address as text. An id already in the
        // table keeps its old entry and comes back with added false.
        auto [it, added] = _clientAddresses.try_emplace(id, Text(data));
        if (!added) {
          // The library broke its promise of one connected event per id; what else is queued
          // this frame cannot be trusted either.
          Log::Error("[AsioTransport] Connection #{} was reported connected twice", id);
          return;
        }
        Log::Info("[AsioTransport] New connection #{} from {}", id, it->second);
        if (layer.connected) layer.connected(layerId);
        break;
      }
      case Types::Disconnected:
        Log::Info("[AsioTransport] Connection #{} from {} disconnected", id,
                  ServerGetClientAddress(layerId));
        if (layer.disconnected) layer.disconnected(layerId);
        // Erased after the callback, so that the layer can still ask for the address of the
        // connection that has just gone. Erasing by id also does nothing if the callback stopped
        // the server and thereby cleared the table.
        _clientAddresses.erase(id);
        break;
      case Types::Data:
      case Types::UnreliableData:
        // Data for an id that is not in the table is dropped, so the layer gets none before a
        // connection is reported or after its end. The drain then goes on with the next event.
        if (!_clientAddresses.contains(id)) {
          Log::Error("[AsioTransport] Got data for non-existant connection #{}", id);
          break;
        }
        if (layer.data)
          layer.data(layerId, data, _bufferEvent.Type == Types::Data ? kReliable : kUnreliable);
        break;
      case Types::Log: {
        // The first byte is the severity and the rest is the message. The empty case is handled
        // apart because subspan(1) and data[0] both need at least one byte.
        const std::string text = data.empty() ? std::string() : Text(data.subspan(1));
        switch (data.empty() ? 0 : data[0]) {
          case static_cast<uint8_t>(LogSeverity::Error):
            Log::Error("[Asio] " + text);
            break;
          case static_cast<uint8_t>(LogSeverity::Warning):
            Log::Warning("[Asio] " + text);
            break;
          case static_cast<uint8_t>(LogSeverity::Info):
            Log::Info("[Asio] " + text);
            break;
          default:
            // A frame never unwinds: the bad event ends this frame's drain instead.
            Log::Error("[AsioTransport] Log event with unknown severity {}: {}",
                       data.empty() ? -1 : static_cast<int>(data[0]), text);
            return;
        }
        break;
      }
      case Types::UdpSocketStats:
        OnStats(data);
        break;
      // An unknown event type costs only that one event, whereas an unknown log severity above
      // ends the drain for this frame.
      default:
        Log::Error("Invalid data type {}", static_cast<int>(_bufferEvent.Type));
        break;
    }
    wholeBuffer();
  }
}

void AsioTransport::OnStats(std::span<const uint8_t> data) {
  // This check is what lets the four reads below go without their own. Each value takes 8 bytes,
  // at offsets 0, 8, 16 and 24, and anything beyond 32 bytes is ignored.
  if (data.size() < 32) {
    Log::Error("[AsioTransport] Statistics event of {} bytes instead of 32", data.size());
    return;
  }
  UdpStatsPacketsReceived = ReadBigEndian64(data, 0);
  UdpStatsPacketsSent = ReadBigEndian64(data, 8);
  UdpStatsBytesReceived = ReadBigEndian64(data, 16);
  UdpStatsBytesSent = ReadBigEndian64(data, 24);
  // The setting governs only the log line; the public counters are updated either way.
  if (LogUdpStats)
    Log::Info("Asio udp server stats:\n    In {} p/s, {} bytes/s\n    Out {} p/s, {} bytes/s",
              Grouped(UdpStatsPacketsReceived), Grouped(UdpStatsBytesReceived),
              Grouped(UdpStatsPacketsSent), Grouped(UdpStatsBytesSent));
}

// ---- Client ----

ClientProtocol AsioTransport::GetClientType() {
  // Turns the setting into a protocol that ClientSetup accepts, so Auto is never returned. By
  // default Auto gives WebSocket in a browser and KCP elsewhere, or TCP once KcpEnabled is off.
  switch (ClientType) {
    case ClientProtocol::Auto:
      if (kWebBrowser) return ClientProtocol::Websocket;
      return KcpEnabled ? ClientProtocol::Kcp : ClientProtocol::Tcp;
    case ClientProtocol::Websocket:
      return ClientProtocol::Websocket;
    case ClientProtocol::Tcp:
    case ClientProtocol::Kcp:
      if (kWebBrowser) {
        Log::Warning("TCP/KCP are not supported as a client on WebGL, falling back to Websocket");
        return ClientProtocol::Websocket;
      }
      if (ClientType == ClientProtocol::Kcp && !KcpEnabled) {
        Log::Warning("KCP is not enabled. Defaulting to TCP");
        return ClientProtocol::Tcp;
      }
      return ClientType;
  }
  // Reached only when ClientType holds a number outside the enumeration, such as 7.
  throw std::out_of_range("ClientType " + std::to_string(static_cast<int32_t>(ClientType)) +
                          " is not a ClientProtocol");
}

void AsioTransport::ClientSetup(ClientProtocol protocol, uint16_t port) {
  // Any live connection is closed first, because the transport object behind it may be given new
  // options or be replaced below.
  ClientDisconnect();
  // The TCP and WebSocket options take seconds: the default 10000 ms becomes 10.0 for sending and
  // 30.0 for receiving. KCP below is given the milliseconds unchanged.
  const double sendTimeout = Timeout / 1000.0;
  switch (protocol) {
    case ClientProtocol::Tcp: {
      // An object of the same protocol is reused and any other is replaced. clientTransportKind_
      // is the only record of the concrete type, and the static_cast below relies on it.
      if (!_clientTransport || clientTransportKind_ != protocol)
        _clientTransport = std::make_unique<TcpClientTransport>();
      auto& options = static_cast<TcpClientTransport&>(*_clientTransport).options;
      options.sendTimeout = sendTimeout;
      options.receiveTimeout = 3 * sendTimeout;
      options.maxMessageSize = MaxMessageSize;
      options.maxReceivesPerTick = ClientMaxReceivesPerTick;
      options.port = port;
      options.noDelay = true;
      options.sendQueueLimit = ClientTcpSendQueueLimit;
      options.receiveQueueLimit = ClientTcpReceiveQueueLimit;
      break;
    }
    case ClientProtocol::Websocket: {
      if (!_clientTransport || clientTransportKind_ != protocol)
        _clientTransport = std::make_unique<WebSocketClientTransport>();
      // libwebsockets sets no-delay on its sockets itself.
      auto& options = static_cast<WebSocketClientTransport&>(*_clientTransport).options;
      options.port = port;
      options.maxMessageSize = MaxMessageSize;
      options.receiveTimeout = 3 * sendTimeout;
      options.sendTimeout = sendTimeout;
      options.maxReceivesPerTick = ClientMaxReceivesPerTick;
      options.secure = WebsocketSecure;
      break;
    }
    case ClientProtocol::Kcp: {
      // The KCP client takes its options when it is made, so it is made anew each time.
      KcpOptions options;
      options.intervalMs = KcpInterval;
      options.timeoutMs = Timeout;
      options.fastResend = KcpFastResend;
      options.port = port;
      options.noDelay = KcpNoDelay;
      options.receiveWindowSize = KcpReceiveWindowSize;
      options.sendWindowSize = KcpSendWindowSize;
      options.maxMessageSize = MaxMessageSize;
      // Destroys the old transport before the new one is constructed; assignment alone would have
      // both alive for a moment.
      _clientTransport.reset();
      _clientTransport = std::make_unique<KcpClientTransport>(options);
      break;
    }
    // Auto ends up here as well, so callers must resolve it through GetClientType first. By this
    // point the previous connection has already been closed.
    default:
      throw std::invalid_argument("Invalid client type " +
                                  std::to_string(static_cast<int32_t>(protocol)));
  }
  // Updated only once the matching object exists, which keeps the casts above valid on the next
  // setup.
  clientTransportKind_ = protocol;
  // The handlers refer to ClientSide's events instead of copying them, so callbacks that the layer
  // sets or replaces after this point still take effect. Each is tested when it fires because it
  // may be unset.
  const ClientTransport::Events& own = clientSide_->events();
  _clientTransport->SetEvents({
      [&own] {
        if (own.connected) own.connected();
      },
      [&own](std::span<const uint8_t> packet, int channel) {
        if (own.data) own.data(packet, channel);
      },
      [&own] {
        if (own.disconnected) own.disconnected();
      },
      [&own](std::string_view error) {
        if (own.error) own.error(error);
      },
  });
}

void AsioTransport::ClientConnect(std::string_view address) {
  ClientSetup(GetClientType(), Port);
  _clientTransport->Connect(address);
}

void AsioTransport::ClientConnect(const Uri& uri) {
  const auto parsed = ParseHostAddress(uri.text, Port);
  // Text that cannot be parsed gets an empty scheme, which matches none of the branches below and
  // is treated like an unknown one.
  const std::string scheme = parsed ? parsed->scheme : std::string();
  if (scheme == TcpScheme) {
    // For TCP and WebSocket the options carry the configured Port, and the whole URI is handed to
    // the transport at the end of this method.
    ClientSetup(ClientProtocol::Tcp, Port);
  } else if (scheme == WebsocketScheme || scheme == WebsocketSecureScheme) {
    ClientSetup(ClientProtocol::Websocket, Port);
  } else if (scheme == "kcp") {
    // The KCP client takes a bare host; the URI's port goes into its options.
    ClientSetup(ClientProtocol::Kcp, parsed->port);
    _clientTransport->Connect(parsed->host);
    return;
  }
  if (!_clientTransport) {
    Log::Error("[AsioTransport] No client transport to connect to '{}' with", uri.text);
    return;
  }
  _clientTransport->Connect(uri.text);
}

bool AsioTransport::ClientConnected() const {
  return _clientTransport && _clientTransport->Connected();
}

void AsioTransport::ClientSend(std::span<const uint8_t> segment, int channel) {
  if (_clientTransport) _clientTransport->Send(segment, channel);
}

void AsioTransport::ClientDisconnect() {
  // ClientConnected is false without a transport, so this also guards the pointer; ClientSetup
  // relies on that when it runs for the first time.
  if (ClientConnected()) _clientTransport->Disconnect();
}

void AsioTransport::ClientEarlyUpdate() {
  if (_clientTransport) _clientTransport->EarlyUpdate();
}

void AsioTransport::ClientLateUpdate() {
  if (_clientTransport) _clientTransport->LateUpdate();
}

// ---- Registration ----

void RegisterAsioTransport() {
  // The settings that have defaults in the class are registered here, and a new one needs its own
  // line to be a field. The UdpStats counters are left out because OnStats writes them at run
  // time.
  ComponentRegistry::Global()
      .Register<AsioTransport>("AsioTransport")
      .Field("Port", &AsioTransport::Port)
      .Field("Timeout", &AsioTransport::Timeout)
      .Field("MaxMessageSize", &AsioTransport::MaxMessageSize)
      .Field("Threads", &AsioTransport::Threads)
      .Field("MaxReceiveQueuePerClient", &AsioTransport::MaxReceiveQueuePerClient)
      .Field("MaxSendQueuePerClient", &AsioTransport::MaxSendQueuePerClient)
      .Field("EnableSsl", &AsioTransport::EnableSsl)
      .Field("SslConfigPath", &AsioTransport::SslConfigPath)
      .Field("ServerMessagesPerClient", &AsioTransport::ServerMessagesPerClient)
      .Field("ServerUdpSocketBuffers", &AsioTransport::ServerUdpSocketBuffers)
      .Field("IgnoreApplicationQuit", &AsioTransport::IgnoreApplicationQuit)
      .Field("KcpEnabled", &AsioTransport::KcpEnabled)
      .Field("KcpNoDelay", &AsioTransport::KcpNoDelay)
      .Field("KcpInterval", &AsioTransport::KcpInterval)
      .Field("KcpFastResend", &AsioTransport::KcpFastResend)
      .Field("KcpSendWindowSize", &AsioTransport::KcpSendWindowSize)
      .Field("KcpReceiveWindowSize", &AsioTransport::KcpReceiveWindowSize)
      .Field("ClientType", &AsioTransport::ClientType)
      .Field("ClientMaxReceivesPerTick", &AsioTransport::ClientMaxReceivesPerTick)
      .Field("WebsocketSecure", &AsioTransport::WebsocketSecure)
      .Field("ClientTcpSendQueueLimit", &AsioTransport::ClientTcpSendQueueLimit)
      .Field("ClientTcpReceiveQueueLimit", &AsioTransport::ClientTcpReceiveQueueLimit)
      .Field("LogUdpStats", &AsioTransport::LogUdpStats);
}

}  // namespace engine::net
