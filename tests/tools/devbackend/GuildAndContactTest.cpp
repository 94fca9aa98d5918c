/*
 * Guild, contact and delivery calls are run against the test backend, mostly judged by the status
 * they answer with. Three characters are registered before each test, and their tokens decide who
 * is acting, so one request gives 200 or 403 depending on whose token it carries. The helpers fold
 * a call into the status, id or record a test compares. Within a test the steps build on each
 * other: roles, memberships and contacts left by one call are what the next one is checked
 * against.
 */
#include "tests/tools/devbackend/BackendFixture.h"

namespace devbackend::testing {
namespace {

class GuildAndContactTest : public BackendTest {
 protected:
  // The base set-up comes first, since registering already calls the backend. All three start
  // without a guild and differ only in name and address.
  void SetUp() override {
    BackendTest::SetUp();
    leader_ = TokenOf(Register("lea@example.com", "Leader"));
    second_ = TokenOf(Register("sec@example.com", "Second"));
    third_ = TokenOf(Register("thi@example.com", "Third"));
  }
  // Asks the backend on every call by loading the character, so the token must still be accepted
  // for loading at that moment.
  int64_t IdOf(const std::string& token) {
    return Call("LoadPlayerFunction", {{"Jwt", token}}).Object()["Player"]["PlayerId"];
  }
  Json Player(const std::string& token) {
    return Call("LoadPlayerFunction", {{"Jwt", token}}).Object()["Player"];
  }
  // Sends the token and guild id with the fields of extra merged in, and gives back only the
  // status. Left out, extra is a JSON null, not an empty object, and update() throws on null,
  // hence the check. A field in extra named like one of the first two would replace it.
  int Guild(const char* function, const std::string& token, int64_t guildId, Json extra = {}) {
    Json body = {{"Jwt", token}, {"GuildId", guildId}};
    if (extra.is_object()) body.update(extra);
    const Reply reply = Call(function, body);
    return reply.Status;
  }
  // A refusal is reported here but does not stop the test, so this suits only callers who expect
  // to be let in; a refusal that is expected is checked with Call itself.
  Json Members(const std::string& token, int64_t guildId) {
    const Reply reply = Call("GetGuildMembersFunction", {{"Jwt", token}, {"GuildId", guildId}});
    EXPECT_EQ(reply.Status, 200) << reply.Raw;
    return reply.Object();
  }

  std::string leader_, second_, third_;
};

// The order matters: Second is tried as a plain member, then as role 1, and the guild must exist
// until the last steps. Role 2 is the leader's, 0 is what remains without a guild.
TEST_F(GuildAndContactTest, AGuildGoesThroughItsLife) {
  const Reply created = Call("CreateGuildFunction", {{"Jwt", leader_}, {"Name", "Ember Watch"}});
  ASSERT_EQ(created.Status, 200) << created.Raw;
  const int64_t guild = created.Object()["GuildId"];
  EXPECT_GT(guild, 0);
  EXPECT_FALSE(created.Object()["AlreadyExists"]);
  // Names are compared without regard to case, so "ember watch" collides with "Ember Watch". The
  // 409 still carries an object, whose flag tells a taken name from other refusals.
  const Reply again = Call("CreateGuildFunction", {{"Jwt", second_}, {"Name", "ember watch"}});
  EXPECT_EQ(again.Status, 409);
  EXPECT_TRUE(again.Object()["AlreadyExists"]) << again.Raw;

  const int64_t second = IdOf(second_), third = IdOf(third_);
  EXPECT_EQ(Guild("AddMemberToGuildFunction", leader_, guild, {{"MemberPlayerId", second}}), 200);
  EXPECT_EQ(Guild("AddMemberToGuildFunction", second_, guild, {{"MemberPlayerId", third}}), 403)
      << "a plain member invites nobody";
  // Role 1 is what lets Second invite: the same call that gave 403 above gives 200 below.
  EXPECT_EQ(Guild("ChangeGuildMemberRoleFunction", leader_, guild,
                  {{"MemberPlayerId", second}, {"NewRole", 1}, {"NewRoleName", "Captain"}}),
            200);
  // Even the leader cannot hand out role 2 this way; it is refused as a bad request (400), not as
  // a missing right (403).
  EXPECT_EQ(Guild("ChangeGuildMemberRoleFunction", leader_, guild,
                  {{"MemberPlayerId", second}, {"NewRole", 2}, {"NewRoleName", "Leader"}}),
            400);
  EXPECT_EQ(Guild("AddMemberToGuildFunction", second_, guild, {{"MemberPlayerId", third}}), 200);
  EXPECT_EQ(Guild("AddMemberToGuildFunction", leader_, guild, {{"MemberPlayerId", third}}), 409);
  // Role 1 opens invitations but neither removing the leader nor, in the next check, renaming the
  // guild.
  EXPECT_EQ(
      Guild("RemoveMemberFromGuildFunction", second_, guild, {{"MemberPlayerId", IdOf(leader_)}}),
      403);
  EXPECT_EQ(Guild("ChangeGuildNameFunction", second_, guild, {{"NewName", "Captains Rule"}}), 403);
  EXPECT_EQ(Guild("ChangeGuildNameFunction", leader_, guild, {{"NewName", "Ember Guard"}}), 200);

  // The guild window asks with the client's token even after the server's save replaced it.
  const std::string stale = third_;
  // The save answers with a new token, which third_ must take over for the later calls; the old
  // one was copied first because this assignment overwrites it.
  third_ = Call("SavePlayerFunction", SaveRecord(third_)).Object()["Jwt"];
  const Json members = Members(stale, guild);
  EXPECT_EQ(members["Guild"]["GuildName"], "Ember Guard");
  EXPECT_EQ(members["Guild"]["GuildLeaderPlayerName"], "Leader");
  // Stops the test on a wrong count, as the lines below index up to 2. The order is part of what
  // is expected: role 2, role 1, then the plain member.
  ASSERT_EQ(members["Members"].size(), 3u);
  EXPECT_EQ(members["Members"][0]["PlayerName"], "Leader");
  EXPECT_EQ(members["Members"][0]["PlayerGuildRole"], 2);
  EXPECT_EQ(members["Members"][1]["PlayerName"], "Second");
  EXPECT_EQ(members["Members"][1]["PlayerGuildRole"], 1);
  EXPECT_EQ(members["Members"][2]["PlayerLevel"], 27);
  EXPECT_EQ(members["Members"][2]["PlayerGuildKills"], 4);
  EXPECT_EQ(Player(third_)["GuildName"], "Ember Guard");

  // A leader cannot walk out of the guild; the way out shown below is deleting it.
  EXPECT_EQ(Guild("LeaveGuildFunction", leader_, guild), 403);
  EXPECT_EQ(Guild("LeaveGuildFunction", third_, guild), 200);
  EXPECT_EQ(Player(third_)["GuildId"], 0);
  // The list is for members only: the character who has just left gets 403, though the guild still
  // exists.
  EXPECT_EQ(Call("GetGuildMembersFunction", {{"Jwt", third_}, {"GuildId", guild}}).Status, 403);
  EXPECT_EQ(Guild("DeleteGuildFunction", second_, guild), 403);
  EXPECT_EQ(Guild("DeleteGuildFunction", leader_, guild), 200);
  // Deleting the guild also resets those still in it: Second goes from role 1 to 0, and the guild
  // id to 0.
  EXPECT_EQ(Player(second_)["GuildId"], 0);
  EXPECT_EQ(Player(second_)["GuildRole"], 0);
  // 404 rather than 403, because the guild itself is gone.
  EXPECT_EQ(Guild("LeaveGuildFunction", second_, guild), 404);
}

TEST_F(GuildAndContactTest, DeletingALeaderTakesTheGuildAlong) {
  const int64_t guild =
      Call("CreateGuildFunction", {{"Jwt", leader_}, {"Name", "Short Lived"}}).Object()["GuildId"];
  Guild("AddMemberToGuildFunction", leader_, guild, {{"MemberPlayerId", IdOf(second_)}});
  ASSERT_EQ(Call("DeletePlayerFunction", {{"Jwt", leader_}}).Status, 200);
  EXPECT_EQ(Player(second_)["GuildId"], 0);
  // The name is free again. Had the guild outlived its leader, this would be a 409 as for any
  // taken name.
  EXPECT_EQ(Call("CreateGuildFunction", {{"Jwt", third_}, {"Name", "Short Lived"}}).Status, 200);
}

TEST_F(GuildAndContactTest, ContactsAreAddedMutedAndRemoved) {
  // The contact is found by "second" but answered as "Second", the spelling it was registered
  // with.
  const Reply added =
      Call("AddContactToVipListFunction", {{"Jwt", leader_}, {"ContactName", "second"}});
  ASSERT_EQ(added.Status, 200) << added.Raw;
  EXPECT_EQ(
      added.Object(),
      Json({{"ContactName", "Second"}, {"ContactPlayerId", IdOf(second_)}, {"Muted", false}}));
  const int64_t contact = added.Object()["ContactPlayerId"];

  EXPECT_EQ(
      Call("AddContactToVipListFunction", {{"Jwt", leader_}, {"ContactName", "Second"}}).Status,
      409);
  // Adding oneself is a bad request (400), kept apart from a contact already listed (409) and a
  // name nobody has (404).
  EXPECT_EQ(
      Call("AddContactToVipListFunction", {{"Jwt", leader_}, {"ContactName", "Leader"}}).Status,
      400);
  EXPECT_EQ(
      Call("AddContactToVipListFunction", {{"Jwt", leader_}, {"ContactName", "Nobody"}}).Status,
      404);

  ASSERT_EQ(Call("SetMutedVipListContactFunction",
                 {{"Jwt", leader_}, {"ContactPlayerId", contact}, {"Muted", true}})
                .Status,
            200);
  const Reply loaded = Call("LoadPlayerFunction", {{"Jwt", leader_}});
  EXPECT_EQ(
      loaded.Object()["VipList"],
      Json::array({{{"ContactName", "Second"}, {"ContactPlayerId", contact}, {"Muted", true}}}));
  // The list has two ways out, within the loaded character and by its own call, and both must
  // agree after the change.
  EXPECT_EQ(Call("GetVipListContactsFunction", {{"Jwt", leader_}}).Object(),
            loaded.Object()["VipList"]);
  // Contacts go one way: being listed by Leader puts nothing on Second's own list.
  EXPECT_TRUE(Call("GetVipListContactsFunction", {{"Jwt", second_}}).Object().empty());

  ASSERT_EQ(
      Call("RemoveContactFromVipListFunction", {{"Jwt", leader_}, {"ContactPlayerId", contact}})
          .Status,
      200);
  EXPECT_EQ(
      Call("RemoveContactFromVipListFunction", {{"Jwt", leader_}, {"ContactPlayerId", contact}})
          .Status,
      404);
  EXPECT_TRUE(Call("LoadPlayerFunction", {{"Jwt", leader_}}).Object()["VipList"].empty());
}

TEST_F(GuildAndContactTest, ADeliveryIsHandedOutOnce) {
  const std::string id = Backend().AddDelivery("Second", 50, 30);
  EXPECT_TRUE(Call("GetPlayerDeliveriesFunction", {{"Jwt", leader_}}).Object().empty());
  const Reply pending = Call("GetPlayerDeliveriesFunction", {{"Jwt", second_}});
  ASSERT_EQ(pending.Status, 200) << pending.Raw;
  EXPECT_EQ(pending.Object(), Json::array({{{"Id", id}, {"Gems", 50}, {"PremiumDays", 30}}}));
  // The count stands in the answer's envelope, beside the object and not in it.
  EXPECT_EQ(pending.Body["TotalRecords"], 1);

  const auto confirm = [&](const std::string& token) {
    return Call("ConfirmPlayerDeliveryFunction", {{"Jwt", token}, {"PlayerDeliveryId", id}}).Status;
  };
  // Tried before the owner's confirmation on purpose: the 200 that follows shows that a stranger's
  // attempt does not use the delivery up. Listing it did not either; only confirming takes it off
  // the list.
  EXPECT_EQ(confirm(leader_), 404) << "not the leader's delivery";
  EXPECT_EQ(confirm(second_), 200);
  EXPECT_EQ(confirm(second_), 404);
  EXPECT_TRUE(Call("GetPlayerDeliveriesFunction", {{"Jwt", second_}}).Object().empty());
}

}  // namespace
}  // namespace devbackend::testing
