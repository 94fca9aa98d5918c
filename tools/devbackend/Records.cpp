/*
 * Describes, as constant tables, the request bodies that the backend functions accept. Each table
 * gives a record's name, used when a body is not an object, and its fields with their types, which
 * ReadRecord enforces. A field added here becomes mandatory at once for each sender of that
 * record, because a missing key is refused. A field removed here is dropped without an error, or
 * kept as an unchecked part where the schema keeps parts. The tables check types only; whether a
 * name, date or id makes sense is left to the code that uses the record.
 */
#include "tools/devbackend/Records.h"

namespace devbackend::records {
namespace {

// One-letter forms keep the tables readable. Object and List have none, because such a field also
// needs a pointer to the schema of its content, which the two helpers below supply.
constexpr FieldType T = FieldType::Text;
constexpr FieldType I = FieldType::Int;
constexpr FieldType L = FieldType::Long;
constexpr FieldType B = FieldType::Flag;
constexpr FieldType F = FieldType::Float;

// Keeps the address of the schema, not a copy, so the argument must live as long as the field
// does. The tables below are constants at namespace scope and meet this; a temporary would leave a
// dangling pointer.
Field ObjectOf(const char* name, const RecordSchema& of) { return {name, FieldType::Object, &of}; }
Field ListOf(const char* name, const RecordSchema& of) { return {name, FieldType::List, &of}; }

}  // namespace

// Text says nothing about content: an empty or null Email passes this table and reaches the
// handler as an empty text.
const RecordSchema ApiAuthenticateWithEmailResource{"ApiAuthenticateWithEmailResource",
                                                    {{"Email", T}, {"Password", T}}};
const RecordSchema ApiGoogleAuthenticateResource{"ApiGoogleAuthenticateResource",
                                                 {{"AccessToken", T}}};
const RecordSchema ApiAppleAuthenticateResource{"ApiAppleAuthenticateResource",
                                                {{"AccessToken", T}}};
// The Int fields must arrive as JSON numbers. A ServerId sent as "1" in quotes is refused, and so
// is 1.5.
const RecordSchema ApiRegisterWithEmailResource{"ApiRegisterWithEmailResource",
                                                {{"RealName", T},
                                                 {"CharacterName", T},
                                                 {"Email", T},
                                                 {"Password", T},
                                                 {"ServerId", I},
                                                 {"CredentialType", I},
                                                 {"Gender", I},
                                                 {"BodyItemId", I},
                                                 {"BodyItemName", T}}};
// Takes an AccessToken in place of RealName, Email and Password; the other fields are those of the
// e-mail registration.
const RecordSchema ApiRegisterWithGoogleResource{"ApiRegisterWithGoogleResource",
                                                 {{"AccessToken", T},
                                                  {"CharacterName", T},
                                                  {"ServerId", I},
                                                  {"CredentialType", I},
                                                  {"Gender", I},
                                                  {"BodyItemId", I},
                                                  {"BodyItemName", T}}};
// Copies the field list when the program starts. Objects within one source file are initialised
// from top to bottom, so the Google table has to stay above this one. A field added there applies
// here as well.
const RecordSchema ApiRegisterWithAppleResource{"ApiRegisterWithAppleResource",
                                                ApiRegisterWithGoogleResource.Fields};
const RecordSchema ApiRequestRecoveryCodeResource{"ApiRequestRecoveryCodeResource",
                                                  {{"EmailOrCharacterName", T}}};
const RecordSchema ApiRecoveryConfirmationResource{"ApiRecoveryConfirmationResource",
                                                   {{"RecoveryCode", T}, {"NewPassword", T}}};
// The character fields of a registration, with a token in place of the sign-in data.
// CredentialType is not among them.
const RecordSchema ApiCreatePlayerResource{"ApiCreatePlayerResource",
                                           {{"Jwt", T},
                                            {"CharacterName", T},
                                            {"ServerId", I},
                                            {"Gender", I},
                                            {"BodyItemId", I},
                                            {"BodyItemName", T}}};
// This and the three tables below have the same single field but stay separate, so that the
// message for a body that is no object names the right record, and each can gain fields alone.
const RecordSchema DeletePlayerResource{"DeletePlayerResource", {{"Jwt", T}}};
const RecordSchema ApiPlayerJwtResource{"ApiPlayerJwtResource", {{"Jwt", T}}};
const RecordSchema ApiDeleteCredentialResource{"ApiDeleteCredentialResource", {{"Jwt", T}}};
const RecordSchema ApiGetVipListContactsResource{"ApiGetVipListContactsResource", {{"Jwt", T}}};

// NewCharacterState writes these same eight keys, and PlayerResult reads all of them but
// OutfitName. A renamed key has to change in those places too, and records already stored still
// hold the old one.
const RecordSchema ApiPlayerOutfitResource{"ApiPlayerOutfitResource",
                                           {{"OutfitId", I},
                                            {"OutfitName", T},
                                            {"BodyColor", T},
                                            {"HairColor", T},
                                            {"HeadColor", T},
                                            {"TorsoColor", T},
                                            {"LegsColor", T},
                                            {"FeetColor", T}}};
// The same eleven keys that NewCharacterState fills. Experience is a Long because it may pass
// 2147483647, at which an Int would be refused. PosX and PosY may be sent as whole numbers and are
// stored as floating point.
const RecordSchema ApiPlayerStatsResource{"ApiPlayerStatsResource",
                                          {{"Name", T},
                                           {"Alive", B},
                                           {"Level", I},
                                           {"Experience", L},
                                           {"PosX", F},
                                           {"PosY", F},
                                           {"Health", I},
                                           {"Mana", I},
                                           {"Stamina", I},
                                           {"Gender", I},
                                           {"FoodTime", I}}};
// PlayerResult copies all four values to the top level of its record under the same names.
const RecordSchema ApiPlayerPvPStatsResource{
    "ApiPlayerPvPStatsResource",
    {{"SkullStatus", I}, {"WhiteSkullTimer", I}, {"RedSkullTimer", I}, {"BlackSkullTimer", I}}};
// Experience may need 64 bits here as well, while Level has to fit in 32.
const RecordSchema ApiPlayerAttributeResource{
    "ApiPlayerAttributeResource", {{"AttributeId", I}, {"Experience", L}, {"Level", I}}};
// Each entry must carry all eight fields. If the first one lacks its last field, the whole save is
// refused with "Field 'Inventory[0].Timestamp' is missing."
const RecordSchema ApiPlayerInventoryResource{"ApiPlayerInventoryResource",
                                              {{"ItemId", I},
                                               {"ItemName", T},
                                               {"Quantity", I},
                                               {"Equipped", B},
                                               {"StarRankId", I},
                                               {"Level", I},
                                               {"Experience", L},
                                               {"Timestamp", L}}};
// The inventory fields without Equipped and Timestamp. An entry that still carries those two is
// accepted and they are dropped, because this nested schema keeps no parts.
const RecordSchema ApiPlayerStorageResource{"ApiPlayerStorageResource",
                                            {{"ItemId", I},
                                             {"ItemName", T},
                                             {"Quantity", I},
                                             {"StarRankId", I},
                                             {"Level", I},
                                             {"Experience", L}}};
// An entry is an object even though it has one field: {"ChestId": 4} is read, while a bare 4 is
// refused as not being an object.
const RecordSchema ApiPlayerChestResource{"ApiPlayerChestResource", {{"ChestId", I}}};
// Completed is sent separately and is not worked out from Progress. It must be true or false; 0
// and 1 are refused.
const RecordSchema ApiPlayerQuestResource{"ApiPlayerQuestResource",
                                          {{"QuestId", I}, {"Progress", I}, {"Completed", B}}};
// Each number here is limited to 32 bits, RepeatCooldown included.
const RecordSchema ApiPlayerHuntingResource{
    "ApiPlayerHuntingResource",
    {{"HuntId", I}, {"Progress", I}, {"RewardCollected", B}, {"RepeatCooldown", I}}};
const RecordSchema ApiPlayerSigilsResource{"ApiPlayerSigilsResource",
                                           {{"SigilId", I}, {"SigilName", T}, {"SigilRankId", I}}};
const RecordSchema ApiPlayerWardrobeResource{"ApiPlayerWardrobeResource",
                                             {{"OutfitId", I}, {"OutfitName", T}}};
// KillTime is a Text, unlike the numeric Timestamp of an inventory entry, and its format is not
// checked here.
const RecordSchema ApiPlayerKillResource{
    "ApiPlayerKillResource",
    {{"VictimName", T}, {"VictimLevel", I}, {"Unjustified", B}, {"KillTime", T}}};
const RecordSchema ApiPlayerTitleResource{"ApiPlayerTitleResource",
                                          {{"TitleId", I}, {"TitleName", T}, {"Equipped", B}}};

// The one table here that keeps parts: up to 64 keys it does not name are returned after the named
// fields. Those it does name are checked in full, down to each list entry, so one bad entry
// refuses the whole save. PlayerResult takes GuildKills, GuildDeaths and PremiumEndDate from
// columns of the players row and not from the saved JSON. The nested tables have to be declared
// above, since their addresses are taken here.
const RecordSchema ApiSavePlayerResource{"ApiSavePlayerResource",
                                         {{"Jwt", T},
                                          {"ServerSecretKey", T},
                                          {"InventoryCapacity", I},
                                          {"StorageCapacity", I},
                                          {"PlayerClassId", I},
                                          {"OfflineTrainingMinutes", I},
                                          {"RespawnSpot", T},
                                          {"Address", T},
                                          {"DeviceInfo", T},
                                          {"GuildKills", I},
                                          {"GuildDeaths", I},
                                          {"PremiumEndDate", T},
                                          ObjectOf("Outfit", ApiPlayerOutfitResource),
                                          ObjectOf("Stats", ApiPlayerStatsResource),
                                          ObjectOf("PvPStats", ApiPlayerPvPStatsResource),
                                          ListOf("Attributes", ApiPlayerAttributeResource),
                                          ListOf("Inventory", ApiPlayerInventoryResource),
                                          ListOf("Storage", ApiPlayerStorageResource),
                                          ListOf("Chests", ApiPlayerChestResource),
                                          ListOf("Quests", ApiPlayerQuestResource),
                                          ListOf("Hunts", ApiPlayerHuntingResource),
                                          ListOf("Sigils", ApiPlayerSigilsResource),
                                          ListOf("Wardrobe", ApiPlayerWardrobeResource),
                                          ListOf("Kills", ApiPlayerKillResource),
                                          ListOf("Titles", ApiPlayerTitleResource)},
                                         /*KeepsParts=*/true};

// Name is only known to be a text here; neither its length nor its letters are checked.
const RecordSchema ApiCreateGuildResource{"ApiCreateGuildResource", {{"Jwt", T}, {"Name", T}}};
const RecordSchema ApiChangeGuildNameResource{"ApiChangeGuildNameResource",
                                              {{"Jwt", T}, {"GuildId", I}, {"NewName", T}}};
// Equal in fields to the next two tables, yet kept apart so that each request can change without
// affecting the others.
const RecordSchema ApiDeleteGuildResource{"ApiDeleteGuildResource", {{"Jwt", T}, {"GuildId", I}}};
const RecordSchema ApiLeaveGuildResource{"ApiLeaveGuildResource", {{"Jwt", T}, {"GuildId", I}}};
const RecordSchema ApiGetGuildMembersResource{"ApiGetGuildMembersResource",
                                              {{"Jwt", T}, {"GuildId", I}}};
// The token and MemberPlayerId are separate fields, so a request can concern a character other
// than the one its token names.
const RecordSchema ApiAddMemberToGuildResource{"ApiAddMemberToGuildResource",
                                               {{"Jwt", T}, {"GuildId", I}, {"MemberPlayerId", I}}};
const RecordSchema ApiRemoveMemberFromGuildResource{
    "ApiRemoveMemberFromGuildResource", {{"Jwt", T}, {"GuildId", I}, {"MemberPlayerId", I}}};
// Both the number and the name of the role must be present. A null NewRoleName is accepted and
// read as empty, but leaving the key out is refused.
const RecordSchema ApiChangeGuildMemberRoleResource{
    "ApiChangeGuildMemberRoleResource",
    {{"Jwt", T}, {"GuildId", I}, {"MemberPlayerId", I}, {"NewRole", I}, {"NewRoleName", T}}};
// The date travels as text and is parsed by RequireDate in the handler, so "tomorrow" passes this
// table and is refused there.
const RecordSchema ApiSetPlayerMuteEndDateResource{
    "ApiSetPlayerMuteEndDateResource", {{"Jwt", T}, {"ServerSecretKey", T}, {"MuteEndDate", T}}};
// The banned character is given by name and the acting one by Jwt. A null BanReason is read as
// empty and stored as such.
const RecordSchema ApiSetPlayerBanResource{
    "ApiSetPlayerBanResource",
    {{"Jwt", T}, {"ServerSecretKey", T}, {"PlayerName", T}, {"BanReason", T}, {"BanUntil", T}}};
// This id is a Text, unlike the Int ids of the other requests, so a bare number is refused.
const RecordSchema ApiPlayerDeliveryResource{"ApiPlayerDeliveryResource",
                                             {{"Jwt", T}, {"PlayerDeliveryId", T}}};
// Contacts are added by name but removed and muted by id. ContactList returns both for each entry,
// so a caller that shows the list already has the id it needs.
const RecordSchema ApiAddContactToVipListResource{"ApiAddContactToVipListResource",
                                                  {{"Jwt", T}, {"ContactName", T}}};
const RecordSchema ApiRemoveContactFromVipListResource{"ApiRemoveContactFromVipListResource",
                                                       {{"Jwt", T}, {"ContactPlayerId", I}}};
// Muted carries the wanted state itself and must be true or false. ContactList reports it in the
// same form.
const RecordSchema ApiSetVipListContactMutedResource{
    "ApiSetVipListContactMutedResource", {{"Jwt", T}, {"ContactPlayerId", I}, {"Muted", B}}};

}  // namespace devbackend::records
