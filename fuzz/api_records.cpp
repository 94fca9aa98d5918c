// Backend answers: any text read as the envelope of each answer record, then written and read
// again. A record read from text writes back as text that reads to the same record. The first
// byte picks the record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/core/ApiRecords.h"
#include "game/core/PlayerRecords.h"
#include "game/economy/DeliveryRecords.h"
#include "game/social/ContactRecords.h"
#include "game/social/GuildRecords.h"

namespace {

template <typename T>
void RoundTrip(std::string_view text) {
  T first;
  if (!game::FromJsonText(text, first)) return;
  const std::string written = game::ToJsonText(first);
  T second;
  std::string error;
  if (!game::FromJsonText(written, second, &error)) std::abort();
  if (game::ToJsonText(second) != written) std::abort();
}

template <typename T>
void Answer(std::string_view text) {
  RoundTrip<game::ApiResponse<T>>(text);
}

using Reader = void (*)(std::string_view);
constexpr Reader kReaders[] = {
    Answer<game::ApiAuthenticateResult>,
    Answer<game::ApiRegisterNewPlayerResult>,
    Answer<game::ApiCreatePlayerResult>,
    Answer<game::ApiDeletePlayerResult>,
    Answer<game::ApiLoadPlayerResult>,
    Answer<game::ApiSavePlayerResult>,
    Answer<game::ApiCreateGuildResult>,
    Answer<game::ApiGuildInfoResult>,
    Answer<game::ApiGetGuildMembersResult>,
    Answer<std::vector<game::ApiGuildMemberResult>>,
    Answer<game::ApiGetVipListContactsResponse>,
    Answer<game::AddContactToVipListResponse>,
    Answer<std::vector<game::ApiPlayerDeliveryData>>,
    Answer<game::ApiPlayerResult>,
    RoundTrip<game::ApiSavePlayerResource>,
    RoundTrip<game::DiscordMessage>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  kReaders[data[0] % std::size(kReaders)](fuzz::Text(data + 1, size - 1));
  return 0;
}
