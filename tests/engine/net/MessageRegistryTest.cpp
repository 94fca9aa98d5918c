/*
 * Checks how a message name becomes a 16-bit id and how the registry guards those ids. Names can
 * share an id, so registering a second type under a taken id throws, while repeating the same type
 * is harmless.
 */
#include "engine/net/MessageRegistry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace engine::net {
namespace {

// "Message169" and "Message200" fold to the same id, 0x4cfc.
struct First {
  static constexpr std::string_view kMessageName = "Message169";
};
struct Colliding {
  static constexpr std::string_view kMessageName = "Message200";
};
// A different type with the same name as First. It must be refused as well, so the registry cannot
// tell a repeat by the name alone.
struct SameName {
  static constexpr std::string_view kMessageName = "Message169";
};
struct Other {
  static constexpr std::string_view kMessageName = "PlayerSpawnMessage";
};

TEST(MessageId, IsFnv1aFoldedTo16Bits) {
  // Published FNV-1a 32-bit values: "" 0x811c9dc5, "a" 0xe40c292c, "foobar" 0xbf9cf968.
  EXPECT_EQ(MessageIdFromName(""), 0x811c ^ 0x9dc5);
  // The upper and lower halves of the 32-bit hash are joined by exclusive or: 0xe40c ^ 0x292c =
  // 0xcd20.
  EXPECT_EQ(MessageIdFromName("a"), 0xe40c ^ 0x292c);
  EXPECT_EQ(MessageIdFromName("foobar"), 0xbf9c ^ 0xf968);
  static_assert(MessageId<First>() == 0x4cfc && MessageId<Colliding>() == 0x4cfc);
}

TEST(MessageRegistry, KnowsRegisteredTypesByIdAndToleratesRepeats) {
  MessageRegistry registry;
  EXPECT_EQ(registry.Register<First>(), MessageId<First>());
  EXPECT_EQ(registry.Register<Other>(), MessageId<Other>());
  EXPECT_NO_THROW(registry.Register<Other>());
  EXPECT_EQ(registry.NameOf(MessageId<Other>()), "PlayerSpawnMessage");
  EXPECT_TRUE(registry.Contains(MessageId<First>()));
  // An id nobody registered gives an empty result and no exception.
  EXPECT_FALSE(registry.NameOf(static_cast<uint16_t>(MessageId<First>() + 1)));
}

TEST(MessageRegistry, RefusesACollidingIdNamingBothTypes) {
  MessageRegistry registry;
  registry.Register<First>();
  // Caught by hand because the text is checked too: it must name both types, so that whoever adds
  // a message can see which one it clashes with.
  try {
    registry.Register<Colliding>();
    FAIL() << "collision accepted";
  } catch (const std::logic_error& error) {
    const std::string text = error.what();
    EXPECT_NE(text.find("Message169"), std::string::npos) << text;
    EXPECT_NE(text.find("Message200"), std::string::npos) << text;
  }
  EXPECT_THROW(registry.Register<SameName>(), std::logic_error);
  // The refused registrations have not replaced the first owner of the id.
  EXPECT_EQ(registry.NameOf(0x4cfc), "Message169");
}

}  // namespace
}  // namespace engine::net
