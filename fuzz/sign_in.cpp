// What reaches the client's sign-in from outside: the redirect request any local program may
// send to the loopback listener, the token endpoint's answer, and the content's server list.
// The first byte picks the reader; each takes any text without failing other than as designed.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "game/account/LoopbackListener.h"
#include "game/account/ServerList.h"
#include "game/account/TokenResponse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLogs();
  if (size == 0) return 0;
  const std::string_view text = fuzz::Text(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      (void)game::LoopbackListener::ParseRequest(text, "/callback");
      break;
    case 1:
      if (auto token = game::TokenResponse::Read(text, 1700000000))
        (void)game::TokenResponse::Read(token->ToJson(), 0);
      break;
    default:
      try {
        (void)game::ServerList::Parse(text, "fuzz");
      } catch (const game::ServerListError&) {
      }
  }
  return 0;
}
