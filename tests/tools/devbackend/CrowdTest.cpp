#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <vector>

#include "tests/tools/devbackend/BackendFixture.h"

namespace devbackend::testing {
namespace {

using CrowdTest = BackendTest;

// Connections a crowd opens at once and keeps open, each holding one of the backend's workers.
// Each must be taken within half a second: a connection the listener's queue had no room for
// waits a second for its retry.
class OpenConnections {
 public:
  OpenConnections(int port, int count) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const timeval wait{0, 500'000};
    for (int i = 0; i < count; ++i) {
      const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      if (fd < 0) break;
      fds_.push_back(fd);
      ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);  // bounds connect too
      if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) break;
      ++connected_;
    }
  }
  ~OpenConnections() {
    for (int fd : fds_) ::close(fd);
  }
  int connected() const { return connected_; }

 private:
  std::vector<int> fds_;
  int connected_ = 0;
};

// A crowd signing in at once opens many connections in a burst and leaves them open (a client
// keeps its connection alive after its answer, a slow one has not finished its request): all are
// taken at once, and the next caller is still answered at once, not when those let go of the
// workers they hold (seconds later).
TEST_F(CrowdTest, ManyOpenConnectionsDoNotHoldUpTheNextCaller) {
  constexpr int kCrowd = 48;
  OpenConnections crowd(Backend().Port(), kCrowd);
  ASSERT_EQ(crowd.connected(), kCrowd);
  httplib::Client next(Backend().BaseUrl());
  // Well below the time the backend gives a silent connection before it closes it.
  next.set_read_timeout(3, 0);
  const auto answer =
      next.Post(Target("RegisterWithEmailFunction"),
                RegisterRecord("ana@example.com", "Anabel", kPassword).dump(), "application/json");
  ASSERT_TRUE(answer) << httplib::to_string(answer.error());
  EXPECT_EQ(answer->status, 200) << answer->body;
}

}  // namespace
}  // namespace devbackend::testing
