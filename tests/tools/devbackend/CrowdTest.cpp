#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "tests/tools/devbackend/BackendFixture.h"

namespace devbackend::testing {
namespace {

using CrowdTest = BackendTest;

// Connections a crowd keeps open: each holds one of the backend's workers while it stays open.
class OpenConnections {
 public:
  OpenConnections(int port, int count) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < count; ++i) {
      const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      if (fd < 0) break;
      fds_.push_back(fd);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) break;
    }
  }
  ~OpenConnections() {
    for (int fd : fds_) ::close(fd);
  }
  std::size_t size() const { return fds_.size(); }

 private:
  std::vector<int> fds_;
};

// A crowd signing in at once leaves many connections open (a client keeps its connection alive
// after its answer, a slow one has not finished its request): the next caller is still answered
// at once, not once those let go of the workers they hold (seconds later).
TEST_F(CrowdTest, ManyOpenConnectionsDoNotHoldUpTheNextCaller) {
  constexpr int kCrowd = 48;
  OpenConnections crowd(Backend().Port(), kCrowd);
  ASSERT_EQ(crowd.size(), static_cast<std::size_t>(kCrowd));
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
