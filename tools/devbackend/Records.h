/*
 * Lets every file that includes it refer to one shared set of request schemas, declared here
 * without being defined. The recovery functions put the addresses of two of them into their table
 * entries. The server later follows such a pointer to read the posted body with ReadRecord, and to
 * ask with Has whether the schema declares a ServerSecretKey. The tables keep addresses rather
 * than copies, so the objects must live for as long as the functions can be called.
 */
#pragma once
#include "tools/devbackend/RecordSchema.h"

namespace devbackend::records {

// A const object at namespace scope has internal linkage in C++ unless it is declared extern, so
// the defining file must see these declarations or repeat the keyword.
extern const RecordSchema ApiAuthenticateWithEmailResource;
extern const RecordSchema ApiGoogleAuthenticateResource;
extern const RecordSchema ApiAppleAuthenticateResource;
extern const RecordSchema ApiRegisterWithEmailResource;
extern const RecordSchema ApiRegisterWithGoogleResource;
extern const RecordSchema ApiRegisterWithAppleResource;
// RequestRecoveryCode reads EmailOrCharacterName from a request of this shape.
extern const RecordSchema ApiRequestRecoveryCodeResource;
// RecoveryConfirmation reads RecoveryCode and NewPassword from it.
extern const RecordSchema ApiRecoveryConfirmationResource;
extern const RecordSchema ApiCreatePlayerResource;
extern const RecordSchema DeletePlayerResource;
extern const RecordSchema ApiPlayerJwtResource;
extern const RecordSchema ApiDeleteCredentialResource;
extern const RecordSchema ApiGetVipListContactsResource;
extern const RecordSchema ApiSavePlayerResource;
extern const RecordSchema ApiPlayerOutfitResource;
extern const RecordSchema ApiPlayerStatsResource;
extern const RecordSchema ApiPlayerPvPStatsResource;
extern const RecordSchema ApiPlayerAttributeResource;
extern const RecordSchema ApiPlayerInventoryResource;
extern const RecordSchema ApiPlayerStorageResource;
extern const RecordSchema ApiPlayerChestResource;
extern const RecordSchema ApiPlayerQuestResource;
extern const RecordSchema ApiPlayerHuntingResource;
extern const RecordSchema ApiPlayerSigilsResource;
extern const RecordSchema ApiPlayerWardrobeResource;
extern const RecordSchema ApiPlayerKillResource;
extern const RecordSchema ApiPlayerTitleResource;
extern const RecordSchema ApiCreateGuildResource;
extern const RecordSchema ApiChangeGuildNameResource;
extern const RecordSchema ApiDeleteGuildResource;
extern const RecordSchema ApiLeaveGuildResource;
extern const RecordSchema ApiGetGuildMembersResource;
extern const RecordSchema ApiAddMemberToGuildResource;
extern const RecordSchema ApiRemoveMemberFromGuildResource;
extern const RecordSchema ApiChangeGuildMemberRoleResource;
extern const RecordSchema ApiSetPlayerMuteEndDateResource;
extern const RecordSchema ApiSetPlayerBanResource;
extern const RecordSchema ApiPlayerDeliveryResource;
extern const RecordSchema ApiAddContactToVipListResource;
extern const RecordSchema ApiRemoveContactFromVipListResource;
extern const RecordSchema ApiSetVipListContactMutedResource;

}  // namespace devbackend::records
