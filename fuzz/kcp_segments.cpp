// The engine's KCP core: any datagrams from a peer, with time passing between them. Whatever it
// accepts, it hands up whole messages of a bounded size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/net/transports/kcp/Kcp.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  engine::net::Kcp kcp(0, [](std::span<const uint8_t> datagram) {
    if (datagram.size() > 1200) std::abort();
  });
  kcp.SetNoDelay((data[0] & 1) != 0, 10, data[0] >> 4, (data[0] & 2) != 0);
  kcp.SetWindowSize(32, 32);
  kcp.SetMtu(1200);
  uint32_t now = 0;
  std::vector<uint8_t> message;
  fuzz::ForEachDatagram(fuzz::Bytes(data + 1, size - 1), [&](std::span<const uint8_t> datagram) {
    kcp.Input(datagram);
    now += datagram.empty() ? 500 : 10;
    kcp.Update(now);
    while (kcp.PeekSize() >= 0) {
      const int peeked = kcp.PeekSize();
      if (!kcp.Receive(message)) std::abort();
      // At most every fragment a message may have, each a whole datagram.
      if (message.size() != static_cast<std::size_t>(peeked) ||
          message.size() > (engine::net::Kcp::kMaxFragments + 1) * 1200)
        std::abort();
    }
    const uint8_t reply[] = {1, 2, 3};
    kcp.Send(reply);
  });
  return 0;
}
