#include "engine/net/transports/kcp/KcpTransport.h"

#include <gtest/gtest.h>

#ifndef ASIO_STANDALONE
#define ASIO_STANDALONE
#endif
#include <asio.hpp>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/transports/kcp/KcpConnection.h"
#include "tests/support/Pattern.h"

using asio::ip::udp;
using engine::net::KcpClientTransport;
using engine::net::KcpConnection;
using engine::net::KcpOptions;
using engine::net::KcpServerTransport;
using engine::net::kReliable;
using testing_support::Pattern;
using engine::net::kUnreliable;

namespace {

using Bytes = std::vector<uint8_t>;

// One delivered message. Logs on the client side put 0 in connectionId, since a client has a
// single peer.
struct Packet {
  int connectionId;
  Bytes bytes;
  int channel;
};

// Everything a transport raised.
struct ServerLog {
  std::vector<int> connected, disconnected;
  std::vector<Packet> data;
  std::vector<std::string> errors;
  // The callbacks capture this log by address, so it must stay where it is while the transport can
  // still raise events. They are given by position: connected, data, disconnected, error.
  void Attach(KcpServerTransport& t) {
    t.SetEvents({[this](int id) { connected.push_back(id); },
                 [this](int id, std::span<const uint8_t> p, int channel) {
                   // The span is copied into owned bytes, so a test can compare the packet long
                   // after the callback has returned.
                   data.push_back({id, {p.begin(), p.end()}, channel});
                 },
                 [this](int id) { disconnected.push_back(id); },
                 [this](int, std::string_view e) { errors.emplace_back(e); }});
  }
};
struct ClientLog {
  // Counters rather than flags, so a test can require exactly one disconnect, or none.
  int connected = 0, disconnected = 0;
  std::vector<Packet> data;
  std::vector<std::string> errors;
  void Attach(KcpClientTransport& t) {
    t.SetEvents({[this] { ++connected; },
                 [this](std::span<const uint8_t> p, int channel) {
                   data.push_back({0, {p.begin(), p.end()}, channel});
                 },
                 [this] { ++disconnected; },
                 [this](std::string_view e) { errors.emplace_back(e); }});
  }
};

// Polls until `done` holds, for a few seconds at most.
bool PollUntil(const std::function<void()>& poll, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  // The steady clock keeps the limit right even if the system time is changed during a run.
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    poll();
    // The condition is asked after each poll, so at least one poll normally precedes success. It
    // may have effects of its own: one test sends packets from inside it and so repeats them each
    // round.
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // One last look at the limit, without another poll before it.
  return done();
}

// A server and a client transport on loopback.
struct Loopback {
  explicit Loopback(KcpOptions serverOptions = {.port = 0}, KcpOptions clientOptions = {})
      : server(serverOptions) {
    // The log is attached before Start, so that no event can be raised with nobody listening.
    serverLog.Attach(server);
    EXPECT_TRUE(server.Start());
    // Port 0 lets the system pick a free port, which is known only once the server has started.
    // The client's port is overwritten with it, so tests can hand the same options, port 0
    // included, to both ends.
    clientOptions.port = server.BoundPort();
    client = std::make_unique<KcpClientTransport>(clientOptions);
    clientLog.Attach(*client);
  }

  void Poll() {
    server.EarlyUpdate();
    // A test may destroy the client to exercise its destructor, so polling has to cope with there
    // being none.
    if (client) client->EarlyUpdate();
    server.LateUpdate();
    if (client) client->LateUpdate();
  }
  bool Until(const std::function<bool()>& done,
             std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    return PollUntil([this] { Poll(); }, done, limit);
  }
  bool Connect() {
    client->Connect("127.0.0.1");
    // Waits for both ends, because the two learn of the connection at different moments. Returning
    // after the client alone would let id() run while the server's log is still empty.
    return Until([&] { return client->Connected() && !serverLog.connected.empty(); });
  }
  // The connection the server saw first. at() throws if none has connected, so call it after
  // Connect has succeeded.
  int id() const { return serverLog.connected.at(0); }

  KcpServerTransport server;
  ServerLog serverLog;
  std::unique_ptr<KcpClientTransport> client;
  ClientLog clientLog;
};

// A client run by hand on a raw socket, so that a test can also send what it likes from the
// client's own address.
struct RawClient {
  // The callbacks hold this object's address, so it must not be moved or copied; the tests that
  // need several keep them behind unique_ptr. Member order matters too: io is built before socket,
  // and origin before the first Now().
  explicit RawClient(uint16_t serverPort, KcpOptions options = {})
      : socket(io, udp::endpoint(asio::ip::address_v4::loopback(), 0)),
        server(asio::ip::address_v4::loopback(), serverPort),
        origin(std::chrono::steady_clock::now()) {
    // Poll reads until the socket reports an error, so a blocking socket would hang the test as
    // soon as nothing was waiting.
    socket.non_blocking(true);
    KcpConnection::Callbacks callbacks;
    callbacks.send = [this](std::span<const uint8_t> d) { SendRaw({d.begin(), d.end()}); };
    callbacks.data = [this](std::span<const uint8_t> p, int channel) {
      data.push_back({0, {p.begin(), p.end()}, channel});
    };
    connection = std::make_unique<KcpConnection>(KcpConnection::Role::Client, options, 0,
                                                 std::move(callbacks), Now(), "raw server");
  }
  // Milliseconds since this client was made. Each RawClient has its own origin, so values from two
  // of them cannot be compared.
  uint32_t Now() const {
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - origin)
                                     .count());
  }
  // Bypasses the connection and sends from the same socket, hence from the same address and port
  // as its genuine traffic. A failed send is dropped silently, like a datagram lost on the way.
  void SendRaw(const Bytes& datagram) {
    asio::error_code ignored;
    socket.send_to(asio::buffer(datagram), server, 0, ignored);
  }
  void Poll() {
    // Larger than the biggest UDP payload, so no datagram is cut on reading.
    std::array<uint8_t, 65536> buffer;
    udp::endpoint from;
    asio::error_code error;
    for (;;) {
      const std::size_t size = socket.receive_from(asio::buffer(buffer), from, 0, error);
      // Normally this is "would block", meaning the socket is drained; other errors also end this
      // round's reading.
      if (error) break;
      connection->OnDatagram(std::span<const uint8_t>(buffer.data(), size), Now());
    }
    // Runs after reading, so that the timers and the flush already take account of what has just
    // arrived. A client that is not polled sends nothing by itself, which the silence test relies
    // on.
    connection->Tick(Now());
    connection->Flush(Now());
  }
  // Builds an unreliable datagram by hand: channel byte, cookie with its low byte first, kind,
  // payload. Cookie 0x01020304, for instance, is written as 04 03 02 01. Taking the cookie as a
  // parameter lets a test supply a wrong one.
  static Bytes Unreliable(uint32_t cookie, uint8_t kind, const Bytes& payload) {
    Bytes d = {KcpConnection::kChannelUnreliable};
    for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint8_t>(cookie >> (8 * i)));
    d.push_back(kind);
    for (uint8_t b : payload) d.push_back(b);
    return d;
  }

  asio::io_context io;
  udp::socket socket;
  udp::endpoint server;
  std::chrono::steady_clock::time_point origin;
  std::unique_ptr<KcpConnection> connection;
  std::vector<Packet> data;
};

}  // namespace

TEST(KcpTransport, ConnectsOnAFreePortAndCarriesBothChannelsBothWays) {
  Loopback net;
  ASSERT_NE(net.server.BoundPort(), 0);
  ASSERT_TRUE(net.Connect());
  EXPECT_EQ(net.server.Address(net.id()), "127.0.0.1");
  EXPECT_EQ(net.server.Address(net.id() + 1), "");
  EXPECT_EQ(net.client->MaxPacketSize(kUnreliable), 1200u - KcpConnection::kHeaderSize - 1);

  const Bytes up = Pattern(100, 1), down = Pattern(200, 2);
  // Exactly the largest unreliable size, so the limit the transport reports is also shown to get
  // through.
  const Bytes widest = Pattern(net.client->MaxPacketSize(kUnreliable), 3);
  net.client->Send(up, kReliable);
  net.server.Send(net.id(), down, kReliable);
  ASSERT_TRUE(
      net.Until([&] { return !net.serverLog.data.empty() && !net.clientLog.data.empty(); }));
  EXPECT_EQ(net.serverLog.data[0].bytes, up);
  EXPECT_EQ(net.serverLog.data[0].channel, kReliable);
  EXPECT_EQ(net.serverLog.data[0].connectionId, net.id());
  EXPECT_EQ(net.clientLog.data[0].bytes, down);

  // Unreliable may lose, even on loopback: send until one of each arrives.
  auto arrived = [](const std::vector<Packet>& log, const Bytes& bytes) {
    // The channel must be compared as well: the client has already received the same bytes of
    // `down` reliably, and matching on bytes alone would succeed before an unreliable packet
    // arrived.
    for (auto& p : log)
      if (p.channel == kUnreliable && p.bytes == bytes) return true;
    return false;
  };
  ASSERT_TRUE(net.Until([&] {
    net.client->Send(widest, kUnreliable);
    net.server.Send(net.id(), down, kUnreliable);
    return arrived(net.serverLog.data, widest) && arrived(net.clientLog.data, down);
  }));
  EXPECT_TRUE(net.serverLog.errors.empty());

  // The port is taken now: a second server says so instead of sharing it.
  engine::ScopedLogCapture log;
  KcpServerTransport second({.port = net.server.BoundPort()});
  EXPECT_FALSE(second.Start());
  EXPECT_FALSE(second.Active());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "could not listen"));
}

TEST(KcpTransport, LargeReliableMessagesAreCutAndReassembledInOrderEvenOnALossyLink) {
  for (float loss : {0.0f, 0.1f}) {
    SCOPED_TRACE(loss);
    const KcpOptions options{.port = 0, .maxMessageSize = 200000, .simulatedLoss = loss};
    Loopback net(options, options);
    ASSERT_TRUE(net.Connect());
    ASSERT_EQ(net.client->MaxPacketSize(kReliable), 200000u);
    // The first message is exactly at the limit, and the single byte behind it would be the first
    // to arrive if messages could overtake one that is still being reassembled.
    const std::vector<Bytes> sent = {Pattern(200000, 1), Pattern(1, 2), Pattern(50000, 3)};
    for (auto& m : sent) net.client->Send(m, kReliable);
    ASSERT_TRUE(net.Until([&] { return net.serverLog.data.size() >= sent.size(); }));
    ASSERT_EQ(net.serverLog.data.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(net.serverLog.data[i].bytes, sent[i]);

    // One byte over is refused at the sender and the connection carries on.
    engine::ScopedLogCapture quiet;
    // The refusal is tested in both directions, each raising an error on its own sender. The ten
    // bytes sent afterwards must be the next thing the server gets, which shows that nothing of
    // the refused message went out.
    net.client->Send(Pattern(200001, 4), kReliable);
    net.server.Send(net.id(), Pattern(200001, 4), kReliable);
    net.client->Send(Pattern(10, 5), kReliable);
    ASSERT_TRUE(net.Until([&] {
      return net.serverLog.data.size() > sent.size() && !net.clientLog.errors.empty() &&
             !net.serverLog.errors.empty();
    }));
    EXPECT_EQ(net.serverLog.data.back().bytes, Pattern(10, 5));
    EXPECT_TRUE(net.client->Connected());
  }
}

TEST(KcpTransport, ACleanDisconnectReachesTheOtherSideLongBeforeTheTimeOut) {
  for (bool clientLeaves : {true, false}) {
    SCOPED_TRACE(clientLeaves ? "client leaves" : "server drops the client");
    // The time-out is a minute while Until gives up after ten seconds, so a disconnect seen here
    // cannot have come from the time-out.
    const KcpOptions options{.port = 0, .timeoutMs = 60000};
    Loopback net(options, options);
    ASSERT_TRUE(net.Connect());
    if (clientLeaves) {
      net.client->Disconnect();
      EXPECT_FALSE(net.client->Connected());
      EXPECT_TRUE(net.Until([&] { return !net.serverLog.disconnected.empty(); }));
      EXPECT_EQ(net.clientLog.disconnected, 0);  // a local disconnect raises nothing
    } else {
      net.server.Disconnect(net.id());
      EXPECT_TRUE(net.Until([&] { return net.clientLog.disconnected == 1; }));
      EXPECT_FALSE(net.client->Connected());
      // Unlike the client, the server does raise the event for a disconnect it started itself, and
      // exactly once.
      EXPECT_EQ(net.serverLog.disconnected, std::vector<int>{net.id()});
    }
    EXPECT_EQ(net.server.Address(net.id()), "");
  }
}

TEST(KcpTransport, AGoodbyeFollowsEverythingSentBeforeItEvenOnALossyLink) {
  for (bool clientLeaves : {true, false}) {
    SCOPED_TRACE(clientLeaves ? "client leaves" : "server drops the client");
    // The leaving side loses a third of what it sends: without waiting for the
    // acknowledgements, the goodbye would overtake most of the last messages.
    const KcpOptions lossy{.port = 0, .lingerMs = 10000, .simulatedLoss = 0.35f};
    const KcpOptions clean{.port = 0};
    Loopback net(clientLeaves ? clean : lossy, clientLeaves ? lossy : clean);
    ASSERT_TRUE(net.Connect());
    // 30 messages of 300 bytes make 9000 bytes, far more than one datagram carries, so at this
    // loss rate some of them almost surely need resending before the goodbye.
    constexpr int kMessages = 30;
    for (int i = 0; i < kMessages; ++i) {
      if (clientLeaves)
        net.client->Send(Pattern(300, static_cast<uint8_t>(i)), kReliable);
      else
        net.server.Send(net.id(), Pattern(300, static_cast<uint8_t>(i)), kReliable);
    }
    net.Poll();
    if (clientLeaves) {
      net.client->Disconnect();
      EXPECT_TRUE(net.client->Closing());
      // What the peer sends to a closing side is no longer delivered.
      net.server.Send(net.id(), Pattern(10, 1), kReliable);
      ASSERT_TRUE(net.Until([&] { return !net.serverLog.disconnected.empty(); }));
      // The client stays in its closing state until the goodbye is settled, so polling has to go
      // on after Disconnect.
      EXPECT_TRUE(net.Until([&] { return !net.client->Closing(); }));
      EXPECT_EQ(net.serverLog.data.size(), static_cast<std::size_t>(kMessages));
      EXPECT_TRUE(net.clientLog.data.empty());
    } else {
      net.server.Disconnect(net.id());
      // The mirror of the case above: the server has begun closing, so this message must not
      // appear in its log.
      net.client->Send(Pattern(10, 1), kReliable);
      ASSERT_TRUE(net.Until([&] { return net.clientLog.disconnected == 1; }));
      EXPECT_EQ(net.clientLog.data.size(), static_cast<std::size_t>(kMessages));
      EXPECT_TRUE(net.serverLog.data.empty());
    }
  }
}

TEST(KcpTransport, AGoodbyeToAPeerThatIsGoneWaitsNoLongerThanTheLinger) {
  engine::ScopedLogCapture quiet;
  const KcpOptions options{.port = 0, .lingerMs = 300};
  Loopback net(options, options);
  ASSERT_TRUE(net.Connect());
  net.server.Stop();
  net.client->Send(Pattern(100, 1), kReliable);  // never acknowledged
  net.Poll();
  // Taken before the first Disconnect, so the final bound covers both lingers: twice 300 ms, well
  // inside three seconds even on a slow machine.
  const auto start = std::chrono::steady_clock::now();
  net.client->Disconnect();
  EXPECT_TRUE(net.client->Closing());
  EXPECT_TRUE(net.Until([&] { return !net.client->Closing(); }, std::chrono::seconds(5)));
  // The program may also quit at once: the destructor waits out the linger, no more.
  net.client->Connect("127.0.0.1");
  // The condition is true at once, so this is a single round of polling. Waiting for a connection
  // would be pointless, as the server has been stopped.
  ASSERT_TRUE(net.Until([&] { return true; }));
  net.client->Send(Pattern(100, 2), kReliable);
  net.Poll();
  net.client.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST(KcpTransport, SilenceEndsAConnectionAfterTheTimeOut) {
  engine::ScopedLogCapture quiet;
  const KcpOptions options{.port = 0, .timeoutMs = 300};

  // The server goes away without a word.
  {
    Loopback net(options, options);
    ASSERT_TRUE(net.Connect());
    net.server.Stop();
    EXPECT_TRUE(net.Until([&] { return net.clientLog.disconnected == 1; }));
  }
  // Clients stop talking: each is dropped, however many go in the same tick.
  {
    KcpServerTransport server(options);
    ServerLog log;
    log.Attach(server);
    ASSERT_TRUE(server.Start());
    std::vector<std::unique_ptr<RawClient>> raws;
    for (int i = 0; i < 3; ++i)
      raws.push_back(std::make_unique<RawClient>(server.BoundPort(), options));
    auto poll = [&] {
      server.EarlyUpdate();
      for (auto& raw : raws) raw->Poll();
    };
    ASSERT_TRUE(PollUntil(poll, [&] { return log.connected.size() == raws.size(); }));
    // The raw clients still exist with their sockets open but are no longer polled, so the server
    // hears nothing more from them and has to notice by time alone.
    EXPECT_TRUE(PollUntil([&] { server.EarlyUpdate(); },
                          [&] { return log.disconnected.size() == raws.size(); }));
  }
  // Nobody answers at all.
  {
    asio::io_context io;
    // Bound but never read. Sending to a port nobody has open could come back as a
    // port-unreachable error, whereas here the client meets plain silence.
    udp::socket silent(io, udp::endpoint(asio::ip::address_v4::loopback(), 0));
    KcpOptions to = options;
    to.port = silent.local_endpoint().port();
    KcpClientTransport client(to);
    ClientLog log;
    log.Attach(client);
    client.Connect("127.0.0.1");
    EXPECT_TRUE(PollUntil([&] { client.EarlyUpdate(); }, [&] { return log.disconnected == 1; }));
    // A failed attempt to connect is reported as a disconnect even though no connect came before
    // it.
    EXPECT_EQ(log.connected, 0);
  }
}

TEST(KcpTransport, ForgedDatagramsFromTheClientsAddressAreIgnored) {
  KcpServerTransport server({.port = 0});
  ServerLog log;
  log.Attach(server);
  ASSERT_TRUE(server.Start());
  RawClient raw(server.BoundPort());
  auto poll = [&] {
    server.EarlyUpdate();
    server.LateUpdate();
    raw.Poll();
  };
  ASSERT_TRUE(PollUntil(poll, [&] { return log.connected.size() == 1; }));
  const uint32_t cookie = raw.connection->cookie();
  // Two of the forgeries below use cookie 0, which would be genuine if the real cookie were 0.
  ASSERT_NE(cookie, 0u);

  // These leave from the real client's own socket, so the source address cannot give them away;
  // the server has to go by cookie, channel and length.
  const std::vector<Bytes> forged = {
      raw.Unreliable(cookie + 1, KcpConnection::kData, {6, 6, 6}),
      raw.Unreliable(cookie ^ 0x80000000u, KcpConnection::kDisconnect, {}),
      raw.Unreliable(0, KcpConnection::kDisconnect, {}),
      raw.Unreliable(0, KcpConnection::kData, {6}),
      {KcpConnection::kChannelUnreliable, 1, 2},          // cut short
      {9, 0, 0, 0, 0, KcpConnection::kData, 6},           // no such channel
      {KcpConnection::kChannelReliable, 0, 0, 0, 0, 81},  // a stray hello, cut short
  };
  for (const auto& d : forged) raw.SendRaw(d);
  // A stranger's datagram, from another address, opens nothing either.
  RawClient stranger(server.BoundPort());
  // Carries the right cookie, so the source port is what sets it apart from the real client.
  stranger.SendRaw(stranger.Unreliable(cookie, KcpConnection::kData, {6}));

  // Doubles as a marker: once it has been delivered, the datagrams sent ahead of it have had their
  // turn, and the count below can be taken.
  raw.SendRaw(raw.Unreliable(cookie, KcpConnection::kData, {1, 2, 3}));
  ASSERT_TRUE(PollUntil(poll, [&] { return !log.data.empty(); }));
  ASSERT_EQ(log.data.size(), 1u);  // only the genuine one, which came last
  EXPECT_EQ(log.data[0].bytes, (Bytes{1, 2, 3}));
  EXPECT_TRUE(log.disconnected.empty());
  EXPECT_EQ(log.connected.size(), 1u);
}

// A frame's messages to a crowd leave in batches of datagrams from one flush: each peer still
// gets its own, every one and in order, when the server's datagrams are lost on the way too. The
// crowd's own messages, read in batches, reach the right connections.
TEST(KcpTransport, ACrowdSentToInOneFrameGetsEveryMessageInOrderEvenOnALossyLink) {
  // Must stay at 256 or fewer, because each client is identified by a single byte.
  constexpr int kClients = 150;  // more datagrams than one batch takes
  constexpr int kFrames = 8;
  // 150 handshakes and their losses take a while on a loaded machine under a sanitizer.
  constexpr auto kLimit = std::chrono::seconds(40);
  for (float loss : {0.0f, 0.1f}) {
    SCOPED_TRACE(loss);
    KcpOptions options{.port = 0, .simulatedLoss = loss};
    // The clients share one address, so a lower limit on handshakes per address could hold some of
    // them back.
    options.maxHandshakesPerAddress = kClients;  // all on loopback
    KcpServerTransport server(options);
    ServerLog log;
    log.Attach(server);
    ASSERT_TRUE(server.Start());
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < kClients; ++i)
      clients.push_back(std::make_unique<RawClient>(server.BoundPort()));
    auto poll = [&] {
      server.EarlyUpdate();
      server.LateUpdate();
      for (auto& client : clients) client->Poll();
    };
    ASSERT_TRUE(PollUntil(poll, [&] { return log.connected.size() == kClients; }, kLimit));

    // Each client names itself, so that the server knows which connection is whose.
    for (int i = 0; i < kClients; ++i)
      clients[i]->connection->Send(Bytes{static_cast<uint8_t>(i)}, kReliable);
    ASSERT_TRUE(PollUntil(poll, [&] { return log.data.size() == kClients; }, kLimit));
    // Connection ids follow the order in which handshakes finish, not the order of the clients
    // vector, so the map is built from what each client said about itself. Its size check catches
    // two messages credited to the same connection.
    std::map<int, int> clientOf;
    for (const Packet& p : log.data) clientOf[p.connectionId] = p.bytes.at(0);
    ASSERT_EQ(clientOf.size(), static_cast<std::size_t>(kClients));

    // Each frame also carries an unreliable packet per client, which shares the reliable one's
    // datagram; lost with it, it is not resent.
    const auto reliableOf = [](const RawClient& client) {
      std::vector<Bytes> reliable;
      for (const Packet& p : client.data)
        if (p.channel == kReliable) reliable.push_back(p.bytes);
      return reliable;
    };
    for (int frame = 0; frame < kFrames; ++frame) {
      for (auto [id, client] : clientOf) {
        const Bytes packet{static_cast<uint8_t>(client), static_cast<uint8_t>(frame)};
        server.Send(id, packet, kReliable);
        server.Send(id, packet, kUnreliable);
      }
      // Flushes each frame without reading in between, so the eight frames leave before the server
      // has looked at a single acknowledgement for them.
      server.LateUpdate();
    }
    ASSERT_TRUE(PollUntil(poll, [&] {
      for (auto& client : clients)
        if (reliableOf(*client).size() < kFrames) return false;
      return true;
    }, kLimit));
    for (int i = 0; i < kClients; ++i) {
      const std::vector<Bytes> reliable = reliableOf(*clients[i]);
      // The wait above ends at eight or more; the exact count here catches a message delivered
      // twice.
      ASSERT_EQ(reliable.size(), static_cast<std::size_t>(kFrames)) << "client " << i;
      for (int frame = 0; frame < kFrames; ++frame)
        ASSERT_EQ(reliable[frame], (Bytes{static_cast<uint8_t>(i), static_cast<uint8_t>(frame)}))
            << "client " << i;
      if (loss == 0) {
        // Eight frames with one reliable and one unreliable packet each make 16. With simulated
        // loss the unreliable ones may be missing, so the total is checked on the clean link
        // alone.
        EXPECT_EQ(clients[i]->data.size(), 2u * kFrames) << "client " << i;
      }
      // Covers both channels: the first byte names the intended client, so a datagram that went to
      // the wrong peer of the batch shows up here.
      for (const Packet& p : clients[i]->data)
        EXPECT_EQ(p.bytes.at(0), static_cast<uint8_t>(i)) << "client " << i;
    }
    EXPECT_TRUE(log.disconnected.empty());
  }
}
