/*
 * Tests several KCP clients sharing one I/O group against a real server on loopback: that their
 * messages do not mix, that they can leave, be dropped and redial without disturbing the rest, and
 * that the group ends with its last holder. Crowd owns the server, the group and the clients, and
 * its handlers record what each end saw. Nothing reaches those records unless the test polls, so
 * the tests send, then call Until with a condition on the records. ConnectAll has to run first, as
 * it ties each client's index to its server id.
 */
#include "engine/net/transports/kcp/KcpClientIoGroup.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/transports/kcp/KcpTransport.h"
#include "tests/support/Pattern.h"

using engine::net::KcpClientIoGroup;
using engine::net::KcpClientTransport;
using engine::net::KcpOptions;
using engine::net::KcpServerTransport;
using engine::net::kReliable;
using testing_support::Pattern;

namespace {

using Bytes = std::vector<uint8_t>;

// One server and clients that share one I/O group, all stepped by the test's thread.
struct Crowd {
  struct Client {
    std::unique_ptr<KcpClientTransport> transport;
    std::vector<Bytes> received;
    int disconnected = 0;
  };

  // `options` serves twice: the server takes a changed copy, and the same object then gets the
  // bound port and a loss seed for each client.
  explicit Crowd(int clients, KcpOptions options = {})
      : server(Server(options)), group(std::make_shared<KcpClientIoGroup>()) {
    server.SetEvents({[this](int id) { order.push_back(id); },
                      [this](int id, std::span<const uint8_t> p, int) {
                        atServer[id].emplace_back(p.begin(), p.end());
                      },
                      [this](int id) { gone.push_back(id); },
                      {}});
    // Not a fatal assertion, as gtest does not allow those in a constructor.
    EXPECT_TRUE(server.Start());
    options.port = server.BoundPort();
    for (int i = 0; i < clients; ++i) {
      options.lossSeed = static_cast<uint64_t>(i + 1);  // each its own losses
      Add(options);
    }
  }
  // Port 0 lets the system choose one, read back after the start. Simulated loss is switched off
  // here, so it is configured at the clients' ends only.
  static KcpOptions Server(KcpOptions options) {
    options.port = 0;
    options.simulatedLoss = 0;
    return options;
  }
  // Makes a client on the shared group without connecting it. Tests also call it for a late client
  // with options of its own.
  void Add(const KcpOptions& options) {
    // Each client sits behind its own pointer, so the raw pointers in the handlers and the
    // references the tests hold survive the vector's growth.
    auto& c = clients.emplace_back(std::make_unique<Client>());
    c->transport = std::make_unique<KcpClientTransport>(options, group);
    c->transport->SetEvents({{},
                             [raw = c.get()](std::span<const uint8_t> p, int) {
                               raw->received.emplace_back(p.begin(), p.end());
                             },
                             [raw = c.get()] { ++raw->disconnected; },
                             {}});
  }

  // A test may have destroyed a client's transport while its records stay in the list, hence the
  // null checks.
  void Poll() {
    server.EarlyUpdate();
    for (auto& c : clients)
      if (c->transport) c->transport->EarlyUpdate();
    server.LateUpdate();
    for (auto& c : clients)
      if (c->transport) c->transport->LateUpdate();
  }
  // Bounded by the clock, not by a number of polls: about 15 seconds. When the time is up, the
  // condition is looked at once more without another poll.
  bool Until(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < end) {
      Poll();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Connects the clients one after another, so that the server's ids follow their order.
  bool ConnectAll() {
    for (std::size_t i = 0; i < clients.size(); ++i) {
      clients[i]->transport->Connect("127.0.0.1");
      // Waiting for the server's side too is what makes order[i] the id of clients[i]. It expects
      // `order` to be empty at the start.
      if (!Until([&] { return clients[i]->transport->Connected() && order.size() == i + 1; }))
        return false;
    }
    return true;
  }

  KcpServerTransport server;
  std::shared_ptr<KcpClientIoGroup> group;
  std::vector<std::unique_ptr<Client>> clients;
  std::vector<int> order, gone;  // server ids, as connected and as gone
  // Keyed by server id. Looking up an id that has sent nothing yet creates an empty list, so
  // conditions may ask for its size at once.
  std::map<int, std::vector<Bytes>> atServer;
};

}  // namespace

TEST(KcpClientIoGroup, ClientsOnOneThreadEachCarryTheirOwnMessagesEvenOnALossyLink) {
  for (float loss : {0.0f, 0.1f}) {
    SCOPED_TRACE(loss);
    // The size limit is raised so that the 50,000 and 70,000 byte messages below are allowed.
    Crowd crowd(5, {.maxMessageSize = 100000, .simulatedLoss = loss});
    ASSERT_TRUE(crowd.ConnectAll());
    for (std::size_t i = 0; i < crowd.clients.size(); ++i) {
      // Clients send with seeds 0 to 4 and the server answers with 100 to 104, so a message that
      // reached the wrong client would differ.
      const auto seed = static_cast<uint8_t>(i);
      crowd.clients[i]->transport->Send(Pattern(50000, seed), kReliable);
      crowd.clients[i]->transport->Send(Pattern(3, seed), kReliable);
      crowd.server.Send(crowd.order[i], Pattern(70000, seed + 100), kReliable);
    }
    ASSERT_TRUE(crowd.Until([&] {
      for (std::size_t i = 0; i < crowd.clients.size(); ++i)
        if (crowd.atServer[crowd.order[i]].size() < 2 || crowd.clients[i]->received.empty())
          return false;
      return true;
    }));
    for (std::size_t i = 0; i < crowd.clients.size(); ++i) {
      const auto seed = static_cast<uint8_t>(i);
      // Compares the order as well: the 3-byte message must not overtake the 50,000-byte one sent
      // before it.
      EXPECT_EQ(crowd.atServer[crowd.order[i]],
                (std::vector<Bytes>{Pattern(50000, seed), Pattern(3, seed)}));
      EXPECT_EQ(crowd.clients[i]->received, std::vector<Bytes>{Pattern(70000, seed + 100)});
    }
  }
}

TEST(KcpClientIoGroup, ClientsComeAndGoWhileTheOthersCarryOnAndTheLastOneEndsTheThread) {
  // The time-out is four times as long as Until waits, so a disconnect seen below cannot be a mere
  // time-out.
  Crowd crowd(4, {.timeoutMs = 60000});
  ASSERT_TRUE(crowd.ConnectAll());
  auto& leaver = *crowd.clients[0];
  auto& dropped = *crowd.clients[1];
  // One leaves cleanly and goes at once, its goodbye still lingering: the server hears it.
  leaver.transport->Disconnect();
  // Destroys the transport but not the Client, so the indices of the others stay as they are.
  leaver.transport.reset();
  // The server drops another: its end of the I/O stops from the group's thread.
  crowd.server.Disconnect(crowd.order[1]);
  // The server must report both as gone, while only the dropped client still has a handler to
  // count its own disconnect.
  ASSERT_TRUE(crowd.Until([&] { return crowd.gone.size() == 2 && dropped.disconnected == 1; }));
  EXPECT_FALSE(dropped.transport->Connected());

  // The dropped one dials again on the same group, beside the two that never left.
  dropped.transport->Connect("127.0.0.1");
  // Dialling again adds a fifth entry to `order`, so this client is now order[4]; order[1] remains
  // its old connection.
  ASSERT_TRUE(crowd.Until([&] { return dropped.transport->Connected() && crowd.order.size() == 5; }));
  dropped.transport->Send(Pattern(10, 1), kReliable);
  crowd.clients[2]->transport->Send(Pattern(10, 2), kReliable);
  crowd.clients[3]->transport->Send(Pattern(10, 3), kReliable);
  ASSERT_TRUE(crowd.Until([&] {
    return crowd.atServer[crowd.order[4]].size() == 1 && crowd.atServer[crowd.order[2]].size() == 1 &&
           crowd.atServer[crowd.order[3]].size() == 1;
  }));
  EXPECT_EQ(crowd.atServer[crowd.order[4]][0], Pattern(10, 1));

  // The group outlives whoever made it for as long as a transport holds it.
  std::weak_ptr<KcpClientIoGroup> group = crowd.group;
  // From here on the transports alone keep the group alive, and the next exchange shows that it
  // still works. Client 3 has sent one message before, so the server now waits for its second.
  crowd.group.reset();
  crowd.clients[3]->transport->Send(Pattern(10, 4), kReliable);
  ASSERT_TRUE(crowd.Until([&] { return crowd.atServer[crowd.order[3]].size() == 2; }));
  // The first client's transport is already null, and resetting it again does nothing.
  for (auto& c : crowd.clients) c->transport.reset();
  // Holds only if nothing else, such as the group's own thread, still keeps a shared pointer to
  // it.
  EXPECT_TRUE(group.expired());
}

TEST(KcpClientIoGroup, AClientThatFindsNoServerTimesOutWhileTheOthersCarryOn) {
  engine::ScopedLogCapture quiet;
  Crowd crowd(1, {.timeoutMs = 60000});
  ASSERT_TRUE(crowd.ConnectAll());
  // A port nobody listens on: the system answers each hello with a refusal.
  uint16_t deaf = 0;
  {
    // A throwaway socket finds the port: bound with port 0 it gets a free one, getsockname reads
    // which, and closing it leaves the port without a listener.
    const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size), 0);
    // The socket address holds the port in network byte order, while the options take a plain
    // number.
    deaf = ntohs(address.sin_port);
    ::close(probe);
  }
  // Only this client has the short time-out. With 60 seconds on the first one and its server,
  // neither can run out while the test waits for this one to fail.
  crowd.Add({.port = deaf, .timeoutMs = 300});
  auto& lost = *crowd.clients[1];
  lost.transport->Connect("127.0.0.1");
  ASSERT_TRUE(crowd.Until([&] { return lost.disconnected == 1; }));
  EXPECT_FALSE(lost.transport->Connected());

  // The failed client shared the group with this one, so a message arriving now shows that its end
  // did not stop the I/O of the others.
  crowd.clients[0]->transport->Send(Pattern(10, 7), kReliable);
  ASSERT_TRUE(crowd.Until([&] { return crowd.atServer[crowd.order[0]].size() == 1; }));
  EXPECT_EQ(crowd.atServer[crowd.order[0]][0], Pattern(10, 7));
}
