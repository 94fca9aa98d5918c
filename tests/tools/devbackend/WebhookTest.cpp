/*
 * Posts to the webhook paths are stored by channel and read back, both directly from the backend
 * and over HTTP. What counts is that the text survives untouched and that a body without text
 * content leaves nothing behind.
 */
#include "tests/tools/devbackend/BackendFixture.h"

namespace devbackend::testing {
namespace {

using WebhookTest = BackendTest;

TEST_F(WebhookTest, PostsAreKeptPerChannelWithTheirContentUnchanged) {
  // In these raw strings \" and \n are two characters each, as sent. Body must keep them so, while
  // Content holds the decoded quote and line break.
  const std::string log = R"({"content":"**(Server: 1):** Player Ana/7 has deleted his account."})";
  const std::string chat =
      R"({"content":"**(Server: 1>Channel: Guild):** _hi_ `there` ção \"quoted\"\nline"})";
  EXPECT_EQ(Post("/webhooks/server-log", log).Status, 204);
  EXPECT_EQ(Post("/webhooks/in-game-chat", chat).Status, 204);
  // Empty text is still text: it is accepted and kept as the channel's second post.
  EXPECT_EQ(Post("/webhooks/server-log", R"({"content":""})").Status, 204);

  const auto posts = Backend().WebhookPosts("server-log");
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].Content, "**(Server: 1):** Player Ana/7 has deleted his account.");
  EXPECT_EQ(posts[0].Body, log);
  EXPECT_EQ(posts[1].Content, "");
  ASSERT_EQ(Backend().WebhookPosts("in-game-chat").size(), 1u);
  EXPECT_EQ(Backend().WebhookPosts("in-game-chat")[0].Content,
            "**(Server: 1>Channel: Guild):** _hi_ `there` ção \"quoted\"\nline");
  EXPECT_TRUE(Backend().WebhookPosts("activity-log").empty());

  // Listed for a developer, and still there after a restart.
  RestartBackend();
  const Reply listed = Get("/webhooks/in-game-chat");
  ASSERT_EQ(listed.Status, 200);
  EXPECT_EQ(listed.Body, Json::array({Json::parse(chat)}));
  EXPECT_EQ(Backend().WebhookPosts("server-log").size(), 2u);
}

TEST_F(WebhookTest, RefusesPostsWithoutTextContent) {
  // In turn: no body, no JSON, no object, no content field, and content that is a number.
  for (const char* body : {"", "not json", "[]", R"({"text":"x"})", R"({"content":5})"}) {
    const Reply reply = Post("/webhooks/server-log", body);
    EXPECT_EQ(reply.Status, 400) << body;
    EXPECT_TRUE(reply.Failed()) << body;
  }
  EXPECT_TRUE(Backend().WebhookPosts("server-log").empty());
  EXPECT_EQ(Get("/webhooks/server-log").Body, Json::array());
}

}  // namespace
}  // namespace devbackend::testing
