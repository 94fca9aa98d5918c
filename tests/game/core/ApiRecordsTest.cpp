/*
 * Checks the JSON form of the API records: reading with FromJsonText, writing with ToJsonText, and
 * the extra keys handled by ReadPart and WritePart. A table sends each listed record through a
 * read and a write and compares the texts exactly. The tests after it fix the reader's rules for
 * missing keys, wrong kinds, number ranges and dates, and the writer's rule for broken UTF-8. No
 * network or shared mutable state is involved, so the tests can run in any order. Renaming, moving
 * or retyping a field of a listed record changes its text, and its JSON in the table must then
 * change too.
 */
#include "game/core/ApiRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "game/core/PlayerRecords.h"
#include "game/economy/DeliveryRecords.h"
#include "game/social/ContactRecords.h"
#include "game/social/GuildRecords.h"
#include "game/social/ModerationRecords.h"

namespace game {
namespace {

// Read as the record, then written again: the text must come back as it was, so every field is
// read and written under its own name, in its place, with its value.
template <typename T>
std::string RoundTrip(std::string_view text) {
  // Starts out with the record's defaults. A key the reader fails to match therefore comes back
  // with its default value, not the value from the text, and the comparison fails.
  T record;
  std::string error;
  // The reason is returned in place of the JSON. It can never equal the expected text, so a failed
  // read fails the comparison and shows its cause in the same message.
  if (!FromJsonText(text, record, &error)) return "read failed: " + error;
  // Writes from the record alone, with no access to the input text, so whatever matches the input
  // must have passed through a field.
  return ToJsonText(record);
}

// Each instantiation of RoundTrip has the same signature whatever record it handles, so a plain
// function pointer lets unrelated record types share one array and one loop.
struct RoundTripCase {
  // Used only to name the record when its comparison fails.
  const char* record;
  std::string (*roundTrip)(std::string_view);
  // Serves as both the input and the expected output, so it must be exactly what the writer
  // produces: no spaces, each field present, in the writer's order. A text that is merely valid
  // JSON for the record is not enough.
  const char* json;
};

// Values are numbered in sequence, as in Email-1 and Password-2, with 100 added for integers, so
// two fields of one kind cannot trade values unnoticed. The 64-bit fields hold numbers above
// 5000000000, which no 32-bit field could carry. -3.1 and 0.1 have no exact binary form, so the
// writer must print the short text, not a long expansion. Dates carry milliseconds and a Z. A key
// may differ in kind between records: PremiumEndDate is a date in ApiPlayerResult but free text in
// ApiSavePlayerResource, so "PremiumEndDate-426" is valid there. A new record needs its own entry
// here.
const RoundTripCase
    kRecords[] =
        {
            {"ApiAuthenticateWithEmailResource", &RoundTrip<ApiAuthenticateWithEmailResource>,
             R"({"Email":"Email-1","Password":"Password-2"})"},
            {"ApiGoogleAuthenticateResource", &RoundTrip<ApiGoogleAuthenticateResource>,
             R"({"AccessToken":"AccessToken-3"})"},
            {"ApiAppleAuthenticateResource", &RoundTrip<ApiAppleAuthenticateResource>,
             R"({"AccessToken":"AccessToken-4"})"},
            {"ApiRegisterWithEmailResource", &RoundTrip<ApiRegisterWithEmailResource>,
             R"({"RealName":"RealName-5","CharacterName":"CharacterName-6","Email":"Email-7","Password":"Password-8","ServerId":109,"CredentialType":110,"Gender":111,"BodyItemId":112,"BodyItemName":"BodyItemName-13"})"},
            {"ApiRegisterWithGoogleResource", &RoundTrip<ApiRegisterWithGoogleResource>,
             R"({"AccessToken":"AccessToken-14","CharacterName":"CharacterName-15","ServerId":116,"CredentialType":117,"Gender":118,"BodyItemId":119,"BodyItemName":"BodyItemName-20"})"},
            {"ApiRegisterWithAppleResource", &RoundTrip<ApiRegisterWithAppleResource>,
             R"({"AccessToken":"AccessToken-21","CharacterName":"CharacterName-22","ServerId":123,"CredentialType":124,"Gender":125,"BodyItemId":126,"BodyItemName":"BodyItemName-27"})"},
            {"ApiRequestRecoveryCodeResource", &RoundTrip<ApiRequestRecoveryCodeResource>,
             R"({"EmailOrCharacterName":"EmailOrCharacterName-28"})"},
            {"ApiRecoveryConfirmationResource", &RoundTrip<ApiRecoveryConfirmationResource>,
             R"({"RecoveryCode":"RecoveryCode-29","NewPassword":"NewPassword-30"})"},
            {"ApiCreatePlayerResource", &RoundTrip<ApiCreatePlayerResource>,
             R"({"Jwt":"Jwt-31","CharacterName":"CharacterName-32","ServerId":133,"Gender":134,"BodyItemId":135,"BodyItemName":"BodyItemName-36"})"},
            {"DeletePlayerResource", &RoundTrip<DeletePlayerResource>, R"({"Jwt":"Jwt-37"})"},
            {"ApiAuthenticateResult", &RoundTrip<ApiAuthenticateResult>,
             R"({"PremiumDays":138,"Banned":true,"ReturningPlayer":true,"CredentialJwt":"CredentialJwt-41","Players":[{"Jwt":"Jwt-43","PlayerId":144,"CredentialId":145,"PlayerType":146,"PlayerClassId":147,"InventoryCapacity":148,"StorageCapacity":149,"TotalOfflineSeconds":150,"OfflineTrainingMinutes":151,"ServerId":152,"ServerAddress":"ServerAddress-53","ServerPort":154,"ServerSecretKey":"ServerSecretKey-55","ServerName":"ServerName-56","ServerType":157,"Banned":true,"BanReason":"BanReason-59","BanUntil":"2025-07-10T00:20:30.060Z","PremiumEndDate":"2025-08-11T01:21:31.061Z","MuteEndDate":"2025-09-12T02:22:32.062Z","Name":"Name-63","Alive":true,"Gender":165,"Health":166,"Mana":167,"Stamina":168,"FoodTime":169,"Level":170,"Experience":5000000071,"PosX":12.5,"PosY":-3.1,"RespawnSpot":"RespawnSpot-74","OutfitId":175,"OutfitBodyColor":"OutfitBodyColor-76","OutfitHairColor":"OutfitHairColor-77","OutfitHeadColor":"OutfitHeadColor-78","OutfitTorsoColor":"OutfitTorsoColor-79","OutfitLegsColor":"OutfitLegsColor-80","OutfitFeetColor":"OutfitFeetColor-81","SkullStatus":182,"WhiteSkullTimer":183,"RedSkullTimer":184,"BlackSkullTimer":185,"GuildId":186,"GuildName":"GuildName-87","GuildRole":188,"GuildKills":189,"GuildDeaths":190}]})"},
            {"ApiRegisterNewPlayerResult", &RoundTrip<ApiRegisterNewPlayerResult>,
             R"({"CredentialJwt":"CredentialJwt-91","PremiumDays":192,"Banned":true,"Players":[{"Jwt":"Jwt-95","PlayerId":196,"CredentialId":197,"PlayerType":198,"PlayerClassId":199,"InventoryCapacity":200,"StorageCapacity":201,"TotalOfflineSeconds":202,"OfflineTrainingMinutes":203,"ServerId":204,"ServerAddress":"ServerAddress-105","ServerPort":206,"ServerSecretKey":"ServerSecretKey-107","ServerName":"ServerName-108","ServerType":209,"Banned":true,"BanReason":"BanReason-111","BanUntil":"2025-05-12T02:22:32.112Z","PremiumEndDate":"2025-06-13T03:23:33.113Z","MuteEndDate":"2025-07-14T04:24:34.114Z","Name":"Name-115","Alive":true,"Gender":217,"Health":218,"Mana":219,"Stamina":220,"FoodTime":221,"Level":222,"Experience":5000000123,"PosX":12.5,"PosY":-3.1,"RespawnSpot":"RespawnSpot-126","OutfitId":227,"OutfitBodyColor":"OutfitBodyColor-128","OutfitHairColor":"OutfitHairColor-129","OutfitHeadColor":"OutfitHeadColor-130","OutfitTorsoColor":"OutfitTorsoColor-131","OutfitLegsColor":"OutfitLegsColor-132","OutfitFeetColor":"OutfitFeetColor-133","SkullStatus":234,"WhiteSkullTimer":235,"RedSkullTimer":236,"BlackSkullTimer":237,"GuildId":238,"GuildName":"GuildName-139","GuildRole":240,"GuildKills":241,"GuildDeaths":242}]})"},
            {"ApiCreatePlayerResult", &RoundTrip<ApiCreatePlayerResult>,
             R"({"CredentialJwt":"CredentialJwt-143","PremiumDays":244,"Banned":true,"Players":[{"Jwt":"Jwt-147","PlayerId":248,"CredentialId":249,"PlayerType":250,"PlayerClassId":251,"InventoryCapacity":252,"StorageCapacity":253,"TotalOfflineSeconds":254,"OfflineTrainingMinutes":255,"ServerId":256,"ServerAddress":"ServerAddress-157","ServerPort":258,"ServerSecretKey":"ServerSecretKey-159","ServerName":"ServerName-160","ServerType":261,"Banned":true,"BanReason":"BanReason-163","BanUntil":"2025-03-14T04:24:34.164Z","PremiumEndDate":"2025-04-15T05:25:35.165Z","MuteEndDate":"2025-05-16T06:26:36.166Z","Name":"Name-167","Alive":true,"Gender":269,"Health":270,"Mana":271,"Stamina":272,"FoodTime":273,"Level":274,"Experience":5000000175,"PosX":12.5,"PosY":-3.1,"RespawnSpot":"RespawnSpot-178","OutfitId":279,"OutfitBodyColor":"OutfitBodyColor-180","OutfitHairColor":"OutfitHairColor-181","OutfitHeadColor":"OutfitHeadColor-182","OutfitTorsoColor":"OutfitTorsoColor-183","OutfitLegsColor":"OutfitLegsColor-184","OutfitFeetColor":"OutfitFeetColor-185","SkullStatus":286,"WhiteSkullTimer":287,"RedSkullTimer":288,"BlackSkullTimer":289,"GuildId":290,"GuildName":"GuildName-191","GuildRole":292,"GuildKills":293,"GuildDeaths":294}]})"},
            {"ApiDeletePlayerResult", &RoundTrip<ApiDeletePlayerResult>,
             R"({"CredentialJwt":"CredentialJwt-195","PremiumDays":296,"Banned":true,"Players":[{"Jwt":"Jwt-199","PlayerId":300,"CredentialId":301,"PlayerType":302,"PlayerClassId":303,"InventoryCapacity":304,"StorageCapacity":305,"TotalOfflineSeconds":306,"OfflineTrainingMinutes":307,"ServerId":308,"ServerAddress":"ServerAddress-209","ServerPort":310,"ServerSecretKey":"ServerSecretKey-211","ServerName":"ServerName-212","ServerType":313,"Banned":true,"BanReason":"BanReason-215","BanUntil":"2025-01-16T06:26:36.216Z","PremiumEndDate":"2025-02-17T07:27:37.217Z","MuteEndDate":"2025-03-18T08:28:38.218Z","Name":"Name-219","Alive":true,"Gender":321,"Health":322,"Mana":323,"Stamina":324,"FoodTime":325,"Level":326,"Experience":5000000227,"PosX":12.5,"PosY":-3.1,"RespawnSpot":"RespawnSpot-230","OutfitId":331,"OutfitBodyColor":"OutfitBodyColor-232","OutfitHairColor":"OutfitHairColor-233","OutfitHeadColor":"OutfitHeadColor-234","OutfitTorsoColor":"OutfitTorsoColor-235","OutfitLegsColor":"OutfitLegsColor-236","OutfitFeetColor":"OutfitFeetColor-237","SkullStatus":338,"WhiteSkullTimer":339,"RedSkullTimer":340,"BlackSkullTimer":341,"GuildId":342,"GuildName":"GuildName-243","GuildRole":344,"GuildKills":345,"GuildDeaths":346}]})"},
            {"ApiPlayerJwtResource", &RoundTrip<ApiPlayerJwtResource>, R"({"Jwt":"Jwt-247"})"},
            {"ApiDeleteCredentialResource", &RoundTrip<ApiDeleteCredentialResource>,
             R"({"Jwt":"Jwt-248"})"},
            {"ApiGetVipListContactsResource", &RoundTrip<ApiGetVipListContactsResource>,
             R"({"Jwt":"Jwt-249"})"},
            {"ApiPlayerResult", &RoundTrip<ApiPlayerResult>,
             R"({"Jwt":"Jwt-250","PlayerId":351,"CredentialId":352,"PlayerType":353,"PlayerClassId":354,"InventoryCapacity":355,"StorageCapacity":356,"TotalOfflineSeconds":357,"OfflineTrainingMinutes":358,"ServerId":359,"ServerAddress":"ServerAddress-260","ServerPort":361,"ServerSecretKey":"ServerSecretKey-262","ServerName":"ServerName-263","ServerType":364,"Banned":true,"BanReason":"BanReason-266","BanUntil":"2025-07-17T07:27:37.267Z","PremiumEndDate":"2025-08-18T08:28:38.268Z","MuteEndDate":"2025-09-19T09:29:39.269Z","Name":"Name-270","Alive":true,"Gender":372,"Health":373,"Mana":374,"Stamina":375,"FoodTime":376,"Level":377,"Experience":5000000278,"PosX":250.75,"PosY":12.5,"RespawnSpot":"RespawnSpot-281","OutfitId":382,"OutfitBodyColor":"OutfitBodyColor-283","OutfitHairColor":"OutfitHairColor-284","OutfitHeadColor":"OutfitHeadColor-285","OutfitTorsoColor":"OutfitTorsoColor-286","OutfitLegsColor":"OutfitLegsColor-287","OutfitFeetColor":"OutfitFeetColor-288","SkullStatus":389,"WhiteSkullTimer":390,"RedSkullTimer":391,"BlackSkullTimer":392,"GuildId":393,"GuildName":"GuildName-294","GuildRole":395,"GuildKills":396,"GuildDeaths":397})"},
            {"ApiLoadPlayerResult", &RoundTrip<ApiLoadPlayerResult>,
             R"({"Player":{"Jwt":"Jwt-299","PlayerId":400,"CredentialId":401,"PlayerType":402,"PlayerClassId":403,"InventoryCapacity":404,"StorageCapacity":405,"TotalOfflineSeconds":406,"OfflineTrainingMinutes":407,"ServerId":408,"ServerAddress":"ServerAddress-309","ServerPort":410,"ServerSecretKey":"ServerSecretKey-311","ServerName":"ServerName-312","ServerType":413,"Banned":true,"BanReason":"BanReason-315","BanUntil":"2025-02-16T06:26:36.316Z","PremiumEndDate":"2025-03-17T07:27:37.317Z","MuteEndDate":"2025-04-18T08:28:38.318Z","Name":"Name-319","Alive":true,"Gender":421,"Health":422,"Mana":423,"Stamina":424,"FoodTime":425,"Level":426,"Experience":5000000327,"PosX":12.5,"PosY":-3.1,"RespawnSpot":"RespawnSpot-330","OutfitId":431,"OutfitBodyColor":"OutfitBodyColor-332","OutfitHairColor":"OutfitHairColor-333","OutfitHeadColor":"OutfitHeadColor-334","OutfitTorsoColor":"OutfitTorsoColor-335","OutfitLegsColor":"OutfitLegsColor-336","OutfitFeetColor":"OutfitFeetColor-337","SkullStatus":438,"WhiteSkullTimer":439,"RedSkullTimer":440,"BlackSkullTimer":441,"GuildId":442,"GuildName":"GuildName-343","GuildRole":444,"GuildKills":445,"GuildDeaths":446},"Inventory":[{"Id":"Id-348","ItemId":449,"Equipped":true,"StarRankId":451,"Level":452,"Experience":5000000353,"Timestamp":5000000354,"Quantity":455}],"Storage":[{"Id":"Id-357","ItemId":458,"StarRankId":459,"Level":460,"Experience":5000000361,"Quantity":462}],"Attributes":[{"AttributeId":464,"Level":465,"Experience":5000000366}],"Chests":[{"ChestId":468}],"Quests":[{"QuestId":470,"Progress":471,"Completed":true}],"Hunts":[{"HuntId":474,"Progress":475,"RewardCollected":true,"RepeatCooldown":477}],"Sigils":[{"SigilId":479,"SigilName":"SigilName-380","SigilRankId":481}],"Wardrobe":[{"OutfitId":483,"OutfitName":"OutfitName-384"}],"Kills":[{"VictimName":"VictimName-386","VictimLevel":487,"Unjustified":true,"KillTime":"KillTime-389"}],"Titles":[{"TitleId":491,"TitleName":"TitleName-392","Equipped":true}],"VipList":[{"ContactName":"ContactName-395","ContactPlayerId":496,"Muted":true}]})"},
            {"ApiPlayerInventoryResult", &RoundTrip<ApiPlayerInventoryResult>,
             R"({"Id":"Id-398","ItemId":499,"Equipped":true,"StarRankId":501,"Level":502,"Experience":5000000403,"Timestamp":5000000404,"Quantity":505})"},
            {"ApiPlayerStorageResult", &RoundTrip<ApiPlayerStorageResult>,
             R"({"Id":"Id-406","ItemId":507,"StarRankId":508,"Level":509,"Experience":5000000410,"Quantity":511})"},
            {"ApiPlayerAttributeResult", &RoundTrip<ApiPlayerAttributeResult>,
             R"({"AttributeId":512,"Level":513,"Experience":5000000414})"},
            {"ApiSavePlayerResource", &RoundTrip<ApiSavePlayerResource>,
             R"({"Jwt":"Jwt-415","ServerSecretKey":"ServerSecretKey-416","InventoryCapacity":517,"StorageCapacity":518,"PlayerClassId":519,"OfflineTrainingMinutes":520,"RespawnSpot":"RespawnSpot-421","Address":"Address-422","DeviceInfo":"DeviceInfo-423","GuildKills":524,"GuildDeaths":525,"PremiumEndDate":"PremiumEndDate-426","Outfit":{"OutfitId":528,"OutfitName":"OutfitName-429","BodyColor":"BodyColor-430","HairColor":"HairColor-431","HeadColor":"HeadColor-432","TorsoColor":"TorsoColor-433","LegsColor":"LegsColor-434","FeetColor":"FeetColor-435"},"Stats":{"Name":"Name-437","Alive":true,"Level":539,"Experience":5000000440,"PosX":-3.1,"PosY":0.1,"Health":543,"Mana":544,"Stamina":545,"Gender":546,"FoodTime":547},"PvPStats":{"SkullStatus":549,"WhiteSkullTimer":550,"RedSkullTimer":551,"BlackSkullTimer":552},"Attributes":[{"AttributeId":554,"Experience":5000000455,"Level":556}],"Inventory":[{"ItemId":558,"ItemName":"ItemName-459","Quantity":560,"Equipped":true,"StarRankId":562,"Level":563,"Experience":5000000464,"Timestamp":5000000465}],"Storage":[{"ItemId":567,"ItemName":"ItemName-468","Quantity":569,"StarRankId":570,"Level":571,"Experience":5000000472}],"Chests":[{"ChestId":574}],"Quests":[{"QuestId":576,"Progress":577,"Completed":true}],"Hunts":[{"HuntId":580,"Progress":581,"RewardCollected":true,"RepeatCooldown":583}],"Sigils":[{"SigilId":585,"SigilName":"SigilName-486","SigilRankId":587}],"Wardrobe":[{"OutfitId":589,"OutfitName":"OutfitName-490"}],"Kills":[{"VictimName":"VictimName-492","VictimLevel":593,"Unjustified":true,"KillTime":"KillTime-495"}],"Titles":[{"TitleId":597,"TitleName":"TitleName-498","Equipped":true}]})"},
            {"ApiSavePlayerResult", &RoundTrip<ApiSavePlayerResult>, R"({"Jwt":"Jwt-500"})"},
            {"ApiPlayerOutfitResource", &RoundTrip<ApiPlayerOutfitResource>,
             R"({"OutfitId":601,"OutfitName":"OutfitName-502","BodyColor":"BodyColor-503","HairColor":"HairColor-504","HeadColor":"HeadColor-505","TorsoColor":"TorsoColor-506","LegsColor":"LegsColor-507","FeetColor":"FeetColor-508"})"},
            {"ApiPlayerStatsResource", &RoundTrip<ApiPlayerStatsResource>,
             R"({"Name":"Name-509","Alive":true,"Level":611,"Experience":5000000512,"PosX":-3.1,"PosY":0.1,"Health":615,"Mana":616,"Stamina":617,"Gender":618,"FoodTime":619})"},
            {"ApiPlayerPvPStatsResource", &RoundTrip<ApiPlayerPvPStatsResource>,
             R"({"SkullStatus":620,"WhiteSkullTimer":621,"RedSkullTimer":622,"BlackSkullTimer":623})"},
            {"ApiPlayerAttributeResource", &RoundTrip<ApiPlayerAttributeResource>,
             R"({"AttributeId":624,"Experience":5000000525,"Level":626})"},
            {"ApiPlayerInventoryResource", &RoundTrip<ApiPlayerInventoryResource>,
             R"({"ItemId":627,"ItemName":"ItemName-528","Quantity":629,"Equipped":true,"StarRankId":631,"Level":632,"Experience":5000000533,"Timestamp":5000000534})"},
            {"ApiPlayerStorageResource", &RoundTrip<ApiPlayerStorageResource>,
             R"({"ItemId":635,"ItemName":"ItemName-536","Quantity":637,"StarRankId":638,"Level":639,"Experience":5000000540})"},
            {"ApiPlayerChestResource", &RoundTrip<ApiPlayerChestResource>, R"({"ChestId":641})"},
            {"ApiPlayerQuestResource", &RoundTrip<ApiPlayerQuestResource>,
             R"({"QuestId":642,"Progress":643,"Completed":true})"},
            {"ApiPlayerHuntingResource", &RoundTrip<ApiPlayerHuntingResource>,
             R"({"HuntId":645,"Progress":646,"RewardCollected":true,"RepeatCooldown":648})"},
            {"ApiPlayerSigilsResource", &RoundTrip<ApiPlayerSigilsResource>,
             R"({"SigilId":649,"SigilName":"SigilName-550","SigilRankId":651})"},
            {"ApiPlayerWardrobeResource", &RoundTrip<ApiPlayerWardrobeResource>,
             R"({"OutfitId":652,"OutfitName":"OutfitName-553"})"},
            {"ApiPlayerKillResource", &RoundTrip<ApiPlayerKillResource>,
             R"({"VictimName":"VictimName-554","VictimLevel":655,"Unjustified":true,"KillTime":"KillTime-557"})"},
            {"ApiPlayerTitleResource", &RoundTrip<ApiPlayerTitleResource>,
             R"({"TitleId":658,"TitleName":"TitleName-559","Equipped":true})"},
            {"ApiGetVipListContactsResponse", &RoundTrip<ApiGetVipListContactsResponse>,
             R"({"ContactName":"ContactName-561","ContactPlayerId":662,"Muted":true})"},
            {"AddContactToVipListResponse", &RoundTrip<AddContactToVipListResponse>,
             R"({"ContactName":"ContactName-564","ContactPlayerId":665,"Muted":true})"},
            {"ApiCreateGuildResource", &RoundTrip<ApiCreateGuildResource>,
             R"({"Jwt":"Jwt-567","Name":"Name-568"})"},
            {"ApiCreateGuildResult", &RoundTrip<ApiCreateGuildResult>,
             R"({"GuildId":669,"AlreadyExists":true})"},
            {"ApiChangeGuildNameResource", &RoundTrip<ApiChangeGuildNameResource>,
             R"({"Jwt":"Jwt-571","GuildId":672,"NewName":"NewName-573"})"},
            {"ApiDeleteGuildResource", &RoundTrip<ApiDeleteGuildResource>,
             R"({"Jwt":"Jwt-574","GuildId":675})"},
            {"ApiLeaveGuildResource", &RoundTrip<ApiLeaveGuildResource>,
             R"({"Jwt":"Jwt-576","GuildId":677})"},
            {"ApiGetGuildMembersResource", &RoundTrip<ApiGetGuildMembersResource>,
             R"({"Jwt":"Jwt-578","GuildId":679})"},
            {"ApiAddMemberToGuildResource", &RoundTrip<ApiAddMemberToGuildResource>,
             R"({"Jwt":"Jwt-580","GuildId":681,"MemberPlayerId":682})"},
            {"ApiRemoveMemberFromGuildResource", &RoundTrip<ApiRemoveMemberFromGuildResource>,
             R"({"Jwt":"Jwt-583","GuildId":684,"MemberPlayerId":685})"},
            {"ApiChangeGuildMemberRoleResource", &RoundTrip<ApiChangeGuildMemberRoleResource>,
             R"({"Jwt":"Jwt-586","GuildId":687,"MemberPlayerId":688,"NewRole":689,"NewRoleName":"NewRoleName-590"})"},
            {"ApiGetGuildMembersResult", &RoundTrip<ApiGetGuildMembersResult>, R"({"Guild":{"GuildName":"GuildName-592","GuildLeaderPlayerId":693,"GuildLeaderPlayerName":"GuildLeaderPlayerName-594","GuildAge":695},"Members":[{"PlayerId":697,"PlayerName":"PlayerName-598","PlayerLevel":699,"PlayerClassId":700,"PlayerGuildRole":701,"PlayerGuildKills":702,"PlayerGuildDeaths":703,"PlayerGuildJoinedDays":704}]})"},
            {"ApiGuildInfoResult", &RoundTrip<ApiGuildInfoResult>,
             R"({"GuildName":"GuildName-605","GuildLeaderPlayerId":706,"GuildLeaderPlayerName":"GuildLeaderPlayerName-607","GuildAge":708})"},
            {"ApiGuildMemberResult", &RoundTrip<ApiGuildMemberResult>,
             R"({"PlayerId":709,"PlayerName":"PlayerName-610","PlayerLevel":711,"PlayerClassId":712,"PlayerGuildRole":713,"PlayerGuildKills":714,"PlayerGuildDeaths":715,"PlayerGuildJoinedDays":716})"},
            {"ApiSetPlayerMuteEndDateResource", &RoundTrip<ApiSetPlayerMuteEndDateResource>,
             R"({"Jwt":"Jwt-617","ServerSecretKey":"ServerSecretKey-618","MuteEndDate":"MuteEndDate-619"})"},
            {"ApiSetPlayerBanResource", &RoundTrip<ApiSetPlayerBanResource>,
             R"({"Jwt":"Jwt-620","ServerSecretKey":"ServerSecretKey-621","PlayerName":"PlayerName-622","BanReason":"BanReason-623","BanUntil":"BanUntil-624"})"},
            {"ApiPlayerDeliveryData", &RoundTrip<ApiPlayerDeliveryData>,
             R"({"Id":"Id-625","Gems":726,"PremiumDays":727})"},
            {"ApiPlayerDeliveryResource", &RoundTrip<ApiPlayerDeliveryResource>,
             R"({"Jwt":"Jwt-628","PlayerDeliveryId":"PlayerDeliveryId-629"})"},
            {"ApiAddContactToVipListResource", &RoundTrip<ApiAddContactToVipListResource>,
             R"({"Jwt":"Jwt-630","ContactName":"ContactName-631"})"},
            {"ApiRemoveContactFromVipListResource", &RoundTrip<ApiRemoveContactFromVipListResource>,
             R"({"Jwt":"Jwt-632","ContactPlayerId":733})"},
            {"ApiSetVipListContactMutedResource", &RoundTrip<ApiSetVipListContactMutedResource>,
             R"({"Jwt":"Jwt-634","ContactPlayerId":735,"Muted":true})"},
};

// Because the texts are compared as a whole, this catches a missing, extra, renamed or reordered
// key as well as a changed value.
TEST(ApiRecords, EveryRecordKeepsItsFieldsOrderAndValuesThroughJson) {
  for (const RoundTripCase& c : kRecords) {
    // An expectation and not an assertion, so one broken record does not hide the results of those
    // after it. The left side is a std::string, so the contents are compared and not the pointers.
    EXPECT_EQ(c.roundTrip(c.json), c.json) << c.record;
  }
}

// The round trip alone would miss a value misread and then written back the same way, so this test
// looks at the fields themselves.
TEST(ApiRecords, ReadsNumbersDatesAndNestedListsIntoTheirFields) {
  ApiLoadPlayerResult loaded;
  std::string error;
  // The raw string runs over several lines, so the reader also meets line breaks and indentation
  // between keys. The three dates use three forms: a Z, an offset, and no zone at all with seven
  // fraction digits. It is an assertion because the checks below mean nothing after a failed read.
  ASSERT_TRUE(FromJsonText(
      R"({"Player":{"PlayerId":42,"Experience":9000000000,"PosX":-3.25,"Banned":true,
          "BanUntil":"2025-08-11T10:20:30Z","PremiumEndDate":"2025-08-11T12:00:00+02:00",
          "MuteEndDate":"2025-08-11T10:20:30.1234567"},
          "Inventory":[{"Id":"7d3c7e0a-0000-0000-0000-000000000001","ItemId":14,"Quantity":250}]})",
      loaded, &error))
      << error;
  EXPECT_EQ(loaded.Player.PlayerId, 42);
  // Past 2147483647, the largest 32-bit integer, so the value survives only in a 64-bit field.
  EXPECT_EQ(loaded.Player.Experience, 9'000'000'000);
  // -3.25 is exact in binary, so comparing with plain equality is sound here.
  EXPECT_EQ(loaded.Player.PosX, -3.25f);
  EXPECT_TRUE(loaded.Player.Banned);
  EXPECT_EQ(loaded.Player.BanUntil,
            engine::DateTime(2025, 8, 11, 10, 20, 30, 0, engine::DateTimeKind::Utc));
  // Checked on its own, so that the Z is shown to set the kind as well as the clock time.
  EXPECT_EQ(loaded.Player.BanUntil.Kind(), engine::DateTimeKind::Utc);
  // The offset is applied while reading: 12:00 at +02:00 is 10:00 in UTC, and that is the time
  // stored.
  EXPECT_EQ(loaded.Player.PremiumEndDate, engine::DateTime(2025, 8, 11, 10, 0, 0));
  // A tick is a ten-millionth of a second, so the fraction .1234567 is exactly 1234567 ticks.
  // Rounding to milliseconds would lose the last four digits.
  EXPECT_EQ(loaded.Player.MuteEndDate,
            engine::DateTime(2025, 8, 11, 10, 20, 30).AddTicks(1'234'567));
  // Must stop the test on failure, because the next lines index the first element.
  ASSERT_EQ(loaded.Inventory.size(), 1u);
  EXPECT_EQ(loaded.Inventory[0].ItemId, 14);
  EXPECT_EQ(loaded.Inventory[0].Quantity, 250);
  // The text has no Storage key, and a missing list reads as an empty one.
  EXPECT_TRUE(loaded.Storage.empty());
}

// Three kinds of key must have no effect: one that is absent, one that is null, and one the record
// does not know.
TEST(ApiRecords, MissingNullAndUnknownKeysLeaveTheDefaults) {
  ApiPlayerResult player;
  player.Level = 99;  // a read starts from a fresh record
  std::string error;
  // Name and BanUntil are fields of this record and are null. Players belongs to other records, so
  // here it is as unknown as Unknown, and neither its array nor the nested object may cause an
  // error.
  ASSERT_TRUE(FromJsonText(R"({"Name":null,"BanUntil":null,"Players":[1],"Unknown":{"x":1}})",
                           player, &error))
      << error;
  // Comparing the written texts covers each field that is written without naming them one by one.
  // A Level of 99 that survived the read would show up here.
  EXPECT_EQ(ToJsonText(player), ToJsonText(ApiPlayerResult{}));
}

// Pairs a text the reader must refuse with the message it must give.
struct BadInput {
  const char* json;
  // Only the beginning of the message. Several entries stop early, leaving the rest of the wording
  // free to change.
  const char* error;
};

// Nothing is coerced: a quoted number is not an integer and 1 is not a boolean. The message has to
// lead to the exact value, even inside a list.
TEST(ApiRecords, RefusesValuesOfTheWrongKindNamingWhere) {
  // Places are written as paths from the root, with list positions counted from 0, so
  // /Players/0/Level is the first player's Level; a fault in the outermost value is reported at
  // (root). 3000000000 is whole but exceeds 2147483647, so it is refused like 2.5. 2147483648.0
  // and 9223372036854775808.0 are each one past the largest 32-bit and 64-bit integer. Converting
  // a floating-point value outside the target's range is undefined behaviour in C++, so the reader
  // must compare before it converts.
  const BadInput cases[] = {
      {R"({"CredentialJwt":5})", "/CredentialJwt: expected a string, got a number"},
      {R"({"PremiumDays":"5"})", "/PremiumDays: expected a 32-bit integer, got a string"},
      {R"({"PremiumDays":3000000000})", "/PremiumDays: expected a 32-bit integer, got a number"},
      {R"({"PremiumDays":2.5})", "/PremiumDays: expected a 32-bit integer, got a number"},
      {R"({"Banned":1})", "/Banned: expected a boolean, got a number"},
      {R"({"Players":{}})", "/Players: expected an array, got an object"},
      {R"({"Players":[{"Level":true}]})", "/Players/0/Level: expected a 32-bit integer"},
      {R"({"Players":[{"Experience":1e30}]})", "/Players/0/Experience: expected a 64-bit integer"},
      // Just past the range of the integer, and far past it: refused before any conversion.
      {R"({"Players":[{"Experience":9223372036854775808.0}]})", "/Players/0/Experience: expected"},
      {R"({"PremiumDays":2147483648.0})", "/PremiumDays: expected a 32-bit integer"},
      {R"({"PremiumDays":14e120})", "/PremiumDays: expected a 32-bit integer"},
      {R"({"Players":[{"BanUntil":"tomorrow"}]})", "/Players/0/BanUntil: expected a date"},
      {R"([])", "(root): expected an object, got an array"},
      {R"({"Banned":tru)", "not valid JSON"},
  };
  for (const BadInput& c : cases) {
    // This record suits every case: it has a string, an integer and a boolean of its own, and a
    // list of players that adds 64-bit integers, dates and a nested path. It is declared inside
    // the loop so that no case sees what an earlier one left.
    ApiAuthenticateResult result;
    std::string error;
    EXPECT_FALSE(FromJsonText(c.json, result, &error)) << c.json;
    // Position 0 makes this a prefix test. The input and the full message are printed together,
    // since the cases have no names.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.json << " -> " << error;
  }
}

// JSON has a single number type, so a sender may write 12 as 12.0. What counts is that the value
// is whole and in range, not how it is spelled; 2.5 is refused in the test above.
TEST(ApiRecords, WholeNumbersWrittenWithAFractionAreIntegers) {
  ApiCreateGuildResult result;
  // The error argument is left out here, so callers that do not need the reason may omit it.
  ASSERT_TRUE(FromJsonText(R"({"GuildId":12.0})", result));
  EXPECT_EQ(result.GuildId, 12);
  // The smallest 32-bit integer, written with a fraction. Both ends of the range must be accepted,
  // so the range check has to include its limits.
  ASSERT_TRUE(FromJsonText(R"({"GuildId":-2147483648.0})", result));
  EXPECT_EQ(result.GuildId, -2147483648);
  // The largest 32-bit integer. One more, 2147483648.0, is among the refused inputs above, so the
  // two tests together fix the boundary exactly.
  ASSERT_TRUE(FromJsonText(R"({"GuildId":2147483647.0})", result));
  EXPECT_EQ(result.GuildId, 2147483647);
}

TEST(ApiRecords, BrokenUtf8IsWrittenReplacedInsteadOfThrowing) {
  // The byte 0xFF can never occur in valid UTF-8. Text such as a guild name can come from outside
  // the program, so one bad byte must not stop the whole record from being written.
  std::string text = ToJsonText(ApiCreateGuildResource{.Jwt = "j", .Name = "Ash\xff"});
  // The bad byte becomes EF BF BD, the UTF-8 form of the replacement character U+FFFD, and the
  // letters before it are kept. This is an ordinary literal because a raw one would not turn the
  // \x escapes into bytes.
  EXPECT_EQ(text, "{\"Jwt\":\"j\",\"Name\":\"Ash\xEF\xBF\xBD\"}");
}

// Discord reads an empty "parse" list as leave to notify nobody. The text still shows "@everyone"
// as typed, but it pings no one, so player-written text can be forwarded without its content being
// altered.
TEST(ApiRecords, AWebhookMessageForbidsEveryMention) {
  // Only the content is given. The allowed_mentions part comes with the record itself, so a caller
  // cannot forget it.
  EXPECT_EQ(ToJsonText(DiscordMessage{"@everyone hi"}),
            R"({"content":"@everyone hi","allowed_mentions":{"parse":[]}})");
}

// ApiResponse goes through the same reader and writer as the records it carries, with Object
// nested as a field of type T.
TEST(ApiRecords, TheEnvelopeIsARecordToo) {
  ApiResponse<ApiSavePlayerResult> answer;
  ASSERT_TRUE(FromJsonText(
      R"({"HasErrors":true,"TotalRecords":1,"Message":"m","Object":{"Jwt":"n"}})", answer));
  EXPECT_TRUE(answer.HasErrors);
  EXPECT_EQ(answer.Object.Jwt, "n");
  // Just these four keys are written. LocalFailure, which ApiModule sets for failures on this
  // side, is not part of the JSON form.
  EXPECT_EQ(ToJsonText(answer),
            R"({"HasErrors":true,"TotalRecords":1,"Message":"m","Object":{"Jwt":"n"}})");
}

// A component keeps data the character's fields do not name under a key of its own: read from
// the loaded record, written after the save record's fields, never taken for a field.
TEST(ApiRecords, AComponentsPartTravelsUnderItsOwnKey) {
  ApiLoadPlayerResult loaded;
  // Reading succeeds even though Broken holds a string where a number will be wanted: keys that
  // are not fields are kept without being checked, and only ReadPart gives them a type. The
  // lower-case "player" must still be matched to the Player field and not be kept as a part.
  ASSERT_TRUE(FromJsonText(
      R"({"player":{"PlayerId":3},"Pets":[{"ChestId":7}],"Broken":[{"ChestId":"x"}]})", loaded));
  EXPECT_EQ(loaded.Player.PlayerId, 3);  // a field in another case stays a field
  // Any record would do as the element type; this one is handy because it has a single integer.
  std::vector<ApiPlayerChestResource> pets;
  std::string error;
  // The caller chooses the type at this point, and the kept JSON is converted to it by the usual
  // reading rules.
  ASSERT_TRUE(ReadPart(loaded, "Pets", pets, error)) << error;
  ASSERT_EQ(pets.size(), 1u);
  EXPECT_EQ(pets[0].ChestId, 7);
  // The fault stays confined to its own part: Pets was read from the same loaded record just
  // before.
  EXPECT_FALSE(ReadPart(loaded, "Broken", pets, error));
  // The message opens with the part's key, followed by the path inside the part, so /0/ChestId is
  // the first element's ChestId. Without the key, a reader of the message could not tell which
  // part was meant.
  EXPECT_EQ(error.rfind("Broken: /0/ChestId: expected a 32-bit integer", 0), 0u) << error;
  // Sets a known value that differs from the 7 read earlier, so the next check can tell "left
  // alone" from both "cleared" and "read again".
  pets.assign(1, {.ChestId = 9});
  // An absent key counts as success. A character saved before a component existed has no such key,
  // and loading it must not fail on that account.
  ASSERT_TRUE(ReadPart(loaded, "Absent", pets, error));
  EXPECT_EQ(pets[0].ChestId, 9);  // left as it was

  ApiSavePlayerResource saved;
  // From here on the list holds the single element 9, so that is what the written text must show
  // under Pets.
  WritePart(saved, "Pets", pets);
  // Titles is a field of the save record and is empty here. Had the part won, the text would show
  // an element with ChestId 9 under Titles, or the key twice.
  WritePart(saved, "Titles", pets);  // a field's own key is never overwritten
  const std::string text = ToJsonText(saved);
  // Titles is the record's last field, so this tail settles three things at once: the field kept
  // its own empty list, the part follows after the fields, and nothing comes after the part but
  // the closing brace. The view points into a string literal, which lives as long as the program.
  const std::string_view tail = R"("Titles":[],"Pets":[{"ChestId":9}]})";
  // Only the end is compared, so the many default fields before it need not be spelled out; the
  // whole text is printed if the check fails.
  EXPECT_TRUE(text.ends_with(tail)) << text;
}

}  // namespace
}  // namespace game
