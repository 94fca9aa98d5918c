/*
 * Runs one set of link tests over TCP, WebSocket and secure WebSocket, with a real server and
 * client on loopback. The fixture opens the pair; a test then sends, polls until the recorders
 * hold the expected number of events, and compares contents. Until updates both sides, so a test
 * that wants one side to lag polls with the other side's update alone. Connect can be called again
 * within a test and replaces the pair.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "tests/engine/net/transports/LoopbackHarness.h"

using engine::net::kReliable;
using engine::net::kUnreliable;
using testing_support::LinkLimits;
using testing_support::Pattern;
using testing_support::RecordingClient;
using testing_support::RecordingServer;
using testing_support::TransportKind;

namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// One server and one client of the same kind on loopback.
class Loopback : public ::testing::TestWithParam<TransportKind> {
 protected:
  // The server has to be up first, because its port is read after Start and goes into the address
  // the client connects to. On a repeated call the new server is running before the old client is
  // replaced.
  void Open(LinkLimits serverLimits = {}, LinkLimits clientLimits = {}) {
    server = std::make_unique<RecordingServer>(GetParam(), serverLimits);
    ASSERT_TRUE(server->transport->Start());
    ASSERT_NE(server->Port(), 0);
    client = std::make_unique<RecordingClient>(GetParam(), clientLimits);
    client->transport->Connect(server->AddressForClients());
  }
  // Waits for both ends, as either may report the connection first. The server's first id is the
  // client's, since each server here gets a single client.
  void Connect(LinkLimits serverLimits = {}, LinkLimits clientLimits = {}) {
    Open(serverLimits, clientLimits);
    ASSERT_TRUE(Until([&] { return client->connected && !server->connected.empty(); }));
    ASSERT_TRUE(client->transport->Connected());
    id = server->connected.front();
  }
  bool Until(const std::function<bool()>& done) {
    return testing_support::PollUntil(done, {ServerUpdate(), ClientUpdate()});
  }
  // Captures the fixture and not the server, so the update follows the pointer when Connect
  // replaces the server.
  std::function<void()> ServerUpdate() {
    return [this] { server->transport->EarlyUpdate(); };
  }
  std::function<void()> ClientUpdate() {
    return [this] { client->transport->EarlyUpdate(); };
  }
  void ClientSend(const std::vector<uint8_t>& bytes, int channel = kReliable) {
    client->transport->Send(bytes, channel);
  }
  void ServerSend(const std::vector<uint8_t>& bytes, int channel = kReliable) {
    server->transport->Send(id, bytes, channel);
  }

  // Declared first and so destroyed last: lines that the client or the server write while closing
  // still reach the capture.
  engine::ScopedLogCapture log;
  std::unique_ptr<RecordingServer> server;
  std::unique_ptr<RecordingClient> client;
  int id = 0;
};

TEST_P(Loopback, ConnectsAndCarriesBothChannelsInOrder) {
  Connect();
  EXPECT_TRUE(server->transport->Address(id).starts_with("127.0.0.1:"));
  EXPECT_EQ(server->transport->Address(id + 100), "");

  // Both channels are mixed to show that these transports keep one order across them and hand on
  // the channel number with each packet.
  ClientSend(Bytes("a"), kReliable);
  ClientSend(Bytes("b"), kUnreliable);
  ClientSend(Bytes("c"), kReliable);
  ServerSend(Bytes("x"), kUnreliable);
  ServerSend(Bytes("y"), kReliable);
  ASSERT_TRUE(Until([&] { return server->received.size() == 3 && client->received.size() == 2; }));

  const std::vector<std::pair<std::string, int>> atServer = {
      {"a", kReliable}, {"b", kUnreliable}, {"c", kReliable}};
  for (std::size_t i = 0; i < atServer.size(); ++i) {
    EXPECT_EQ(server->received[i].bytes, Bytes(atServer[i].first));
    EXPECT_EQ(server->received[i].channel, atServer[i].second);
    EXPECT_EQ(server->received[i].connectionId, id);
  }
  EXPECT_EQ(client->received[0].bytes, Bytes("x"));
  EXPECT_EQ(client->received[0].channel, kUnreliable);
  EXPECT_EQ(client->received[1].bytes, Bytes("y"));
  EXPECT_EQ(client->received[1].channel, kReliable);
}

TEST_P(Loopback, PacketsUpToTheMaximumArriveWholeAndBiggerOnesAreNotSent) {
  LinkLimits limits;
  // 200000 does not fit in 16 bits, so the WebSocket kinds need their longest length encoding.
  // Both sides get the limit, since one applies to sending and the other to receiving.
  limits.maxMessageSize = 200000;
  Connect(limits, limits);
  EXPECT_EQ(client->transport->MaxPacketSize(kReliable), 200000u);
  EXPECT_EQ(server->transport->MaxPacketSize(kUnreliable), 200000u);

  const std::vector<std::size_t> sizes = {200000, 199999, 1, 200000};
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    // Each packet gets its own seed, 0 to 3 going up and 7 to 10 coming down, so that a swapped
    // packet shows even between the two of 200000 bytes.
    ClientSend(Pattern(sizes[i], static_cast<uint8_t>(i)), i % 2 ? kUnreliable : kReliable);
    ServerSend(Pattern(sizes[i], static_cast<uint8_t>(i + 7)));
  }
  ClientSend(Pattern(200001, 0));  // refused here, not at the far end
  // Arrives as the fifth packet, which shows that the refusal cost one packet and not the link.
  ClientSend(Bytes("after"));
  ASSERT_TRUE(Until([&] { return server->received.size() == 5 && client->received.size() == 4; }));
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    EXPECT_EQ(server->received[i].bytes, Pattern(sizes[i], static_cast<uint8_t>(i))) << i;
    EXPECT_EQ(client->received[i].bytes, Pattern(sizes[i], static_cast<uint8_t>(i + 7))) << i;
  }
  EXPECT_EQ(server->received[4].bytes, Bytes("after"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not sent"));
  EXPECT_TRUE(server->disconnected.empty());
}

TEST_P(Loopback, APacketOverTheReceiversMaximumDropsTheLink) {
  struct Case {
    const char* name;
    bool serverReceives;
  };
  for (const Case& c : {Case{"server refuses", true}, Case{"client refuses", false}}) {
    SCOPED_TRACE(c.name);
    // A fresh capture for each case, so that the first case's warning cannot satisfy the second.
    engine::ScopedLogCapture caseLog;
    LinkLimits small, large;
    small.maxMessageSize = 1000;
    large.maxMessageSize = 5000;
    // The sender's limit of 5000 lets 1001 bytes out, one more than the receiver takes. With the
    // small limit on both sides the packet would stop at the sender and the drop would go
    // untested.
    Connect(c.serverReceives ? small : large, c.serverReceives ? large : small);
    if (c.serverReceives)
      ClientSend(Pattern(1001, 1));
    else
      ServerSend(Pattern(1001, 1));
    EXPECT_TRUE(
        Until([&] { return client->disconnected == 1 && server->disconnected.size() == 1; }));
    EXPECT_TRUE(server->received.empty());
    EXPECT_TRUE(client->received.empty());
    EXPECT_TRUE(caseLog.Contains(engine::LogLevel::Warning, "exceeds the maximum of 1000"));
  }
}

TEST_P(Loopback, EndingTheLinkOnOneSideIsSeenOnTheOther) {
  enum class End { ServerDisconnects, ClientDisconnects, ServerStops };
  struct Case {
    const char* name;
    End end;
  };
  for (const Case& c : {Case{"server disconnects", End::ServerDisconnects},
                        Case{"client disconnects", End::ClientDisconnects},
                        Case{"server stops", End::ServerStops}}) {
    SCOPED_TRACE(c.name);
    Connect();
    switch (c.end) {
      case End::ServerDisconnects:
        // What was sent before the disconnect still gets there.
        ServerSend(Pattern(20000, 3));
        server->transport->Disconnect(id);
        // Ignored, since the link is already being closed: the client ends up with the 20000 bytes
        // alone.
        ServerSend(Bytes("too late"));
        ASSERT_TRUE(Until([&] { return client->disconnected && !server->disconnected.empty(); }));
        ASSERT_EQ(client->received.size(), 1u);
        EXPECT_EQ(client->received[0].bytes, Pattern(20000, 3));
        EXPECT_EQ(server->disconnected, std::vector<int>{id});
        EXPECT_TRUE(server->addressWhenGone.starts_with("127.0.0.1:"));
        EXPECT_EQ(server->transport->Address(id), "");
        break;
      case End::ClientDisconnects:
        client->transport->Disconnect();
        EXPECT_FALSE(client->transport->Connected());
        ASSERT_TRUE(Until([&] { return !server->disconnected.empty(); }));
        EXPECT_EQ(client->disconnected, 0);  // its own close raises nothing
        break;
      case End::ServerStops:
        server->transport->Stop();
        EXPECT_FALSE(server->transport->Active());
        // Polling goes on updating the stopped server, so the empty list checked next also covers
        // a late event. A stop raises no disconnects on its own side.
        ASSERT_TRUE(Until([&] { return client->disconnected == 1; }));
        EXPECT_TRUE(server->disconnected.empty());
        break;
    }
    EXPECT_EQ(client->connected, 1);
  }
}

TEST_P(Loopback, ASilentPeerIsDroppedAfterTheReceiveTimeoutUnlessKeptAlive) {
  struct Case {
    const char* name;
    LinkLimits server, client;
    bool dropped;
  };
  // A keep-alive every 0.05 s fits about six times into the 0.3 s timeout, so one late arrival
  // does not end the link. An interval of 0 sends none, or the first case could not time out.
  LinkLimits impatient, silent, patientWithKeepAlives;
  impatient.receiveTimeout = 0.3;
  silent.keepAliveInterval = 0;
  patientWithKeepAlives.keepAliveInterval = 0.05;
  // The server sends nothing of its own accord.
  for (const Case& c :
       {Case{"server drops a silent client", impatient, silent, true},
        Case{"client drops a silent server", {}, impatient, true},
        Case{"keep-alives hold the link", impatient, patientWithKeepAlives, false}}) {
    SCOPED_TRACE(c.name);
    engine::ScopedLogCapture caseLog;
    Connect(c.server, c.client);
    if (c.dropped) {
      EXPECT_TRUE(Until([&] { return client->disconnected && !server->disconnected.empty(); }));
      EXPECT_TRUE(caseLog.Contains(engine::LogLevel::Warning, "nothing received for 0.3 s"));
    } else {
      testing_support::PollFor(1.0, {ServerUpdate(), ClientUpdate()});
      EXPECT_TRUE(client->transport->Connected());
      EXPECT_TRUE(server->disconnected.empty());
      EXPECT_TRUE(server->received.empty());  // keep-alives are not packets
    }
  }
}

TEST_P(Loopback, TheReceiveLimitPerTickLeavesTheRestForLaterTicks) {
  LinkLimits limits;
  limits.maxReceivesPerTick = 3;
  Connect(limits, limits);
  // Ten packets at three per tick need four ticks, 3 + 3 + 3 + 1, which gives the two bounds
  // checked below.
  for (uint8_t i = 0; i < 10; ++i) {
    ClientSend({i});
    ServerSend({i});
  }
  // Let everything arrive so that a missing limit would show as one big tick.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Each side is drained through its own update alone; the reference lets the loop see the
  // recorder's list grow.
  struct Side {
    std::function<void()> update;
    std::vector<testing_support::Received>& received;
  };
  for (Side side :
       {Side{ServerUpdate(), server->received}, Side{ClientUpdate(), client->received}}) {
    std::vector<std::size_t> perTick;
    ASSERT_TRUE(testing_support::PollUntil([&] { return side.received.size() >= 10; }, {[&] {
                                             const std::size_t before = side.received.size();
                                             side.update();
                                             // Ticks that bring nothing are left out, or they
                                             // would count towards the four required below.
                                             if (side.received.size() > before)
                                               perTick.push_back(side.received.size() - before);
                                           }}));
    EXPECT_EQ(side.received.size(), 10u);
    EXPECT_LE(*std::max_element(perTick.begin(), perTick.end()), 3u);
    EXPECT_GE(perTick.size(), 4u);
    for (uint8_t i = 0; i < side.received.size(); ++i)
      EXPECT_EQ(side.received[i].bytes, std::vector<uint8_t>{i});
  }
}

TEST_P(Loopback, AFloodPastTheReceiveQueueDropsThePeer) {
  LinkLimits limits;
  // The limit holds for the server alone. While its updates are held back the queue takes packets
  // 0 to 4, and the flood beyond them makes the server drop the client.
  limits.receiveQueueLimit = 5;
  Connect(limits);
  for (uint8_t i = 0; i < 20; ++i) ClientSend({i});
  // The server's main thread stays away until the flood is over.
  ASSERT_TRUE(
      testing_support::PollUntil([&] { return client->disconnected == 1; }, {ClientUpdate()}));
  // The drop does not discard what was queued: the five packets are still handed over once the
  // server updates again.
  ASSERT_TRUE(Until([&] { return !server->disconnected.empty(); }));
  EXPECT_EQ(server->received.size(), 5u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "receive queue limit reached"));
}

TEST_P(Loopback, ConnectingToNothingReportsAnErrorAndADisconnect) {
  // Borrows a port from the system and gives it back, which yields an address where the probe no
  // longer listens.
  RecordingServer probe(GetParam(), {});
  ASSERT_TRUE(probe.transport->Start());
  const std::string address = probe.AddressForClients();
  probe.transport->Stop();

  client = std::make_unique<RecordingClient>(GetParam(), LinkLimits{});
  client->transport->Connect(address);
  // The fixture's server is null in this test, so Until, which updates both sides, cannot be used.
  ASSERT_TRUE(
      testing_support::PollUntil([&] { return client->disconnected == 1; }, {ClientUpdate()}));
  EXPECT_EQ(client->connected, 0);
  EXPECT_FALSE(client->errors.empty());
  EXPECT_FALSE(client->transport->Connected());
}

// The generated names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Transports, Loopback,
                         ::testing::Values(TransportKind::Tcp, TransportKind::WebSocket,
                                           TransportKind::SecureWebSocket),
                         [](const auto& info) { return testing_support::KindName(info.param); });

}  // namespace
