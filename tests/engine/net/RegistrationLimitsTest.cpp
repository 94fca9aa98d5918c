/*
 * Checks the cap of 64 at two stages: synchronised members while a component is being added, and
 * networked components when an object is spawned. The first breach throws std::length_error with
 * the class name in its text; the second makes Spawn return false and logs an error. Each case
 * builds its own engine or world, so nothing carries over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/NetComponents.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/SyncList.h"
#include "engine/net/SyncVar.h"
#include "tests/support/NetTestWorld.h"

using engine::net::NetworkBehaviour;

namespace {

// A behaviour declaring as many synchronised fields and collections as asked.
class Declares : public NetworkBehaviour {
 public:
  // Each member is handed this behaviour as its owner. Holding them by pointer keeps their
  // addresses fixed while the vectors grow.
  Declares(int fields, int collections) {
    for (int i = 0; i < fields; ++i)
      vars.push_back(std::make_unique<engine::net::SyncVar<int32_t>>(this));
    for (int i = 0; i < collections; ++i)
      lists.push_back(std::make_unique<engine::net::SyncList<int32_t>>(this));
  }
  std::vector<std::unique_ptr<engine::net::SyncVar<int32_t>>> vars;
  std::vector<std::unique_ptr<engine::net::SyncList<int32_t>>> lists;
};

class Plain : public NetworkBehaviour {};

struct Declared {
  int fields;
  int collections;
  const char* error;  // null: accepted
};

// Fields and collections are counted apart: 64 of each, 128 members in all, is accepted.
const Declared kDeclared[] = {
    {64, 64, nullptr},
    {65, 0, "Declares declares more than 64 synchronised fields"},
    {0, 65, "Declares declares more than 64 synchronised collections"},
};

}  // namespace

TEST(RegistrationLimits, TheSixtyFifthSynchronisedMemberIsAnErrorNamingTheClass) {
  for (const Declared& d : kDeclared) {
    SCOPED_TRACE(testing::Message() << d.fields << " fields, " << d.collections << " collections");
    testing_support::TestEngine host;
    engine::GameObject& object = host.engine.CreateObject("Crowded");
    if (!d.error) {
      EXPECT_NO_THROW(object.AddComponent<Declares>(d.fields, d.collections));
      continue;
    }
    // Caught by hand because the message is checked as well as the type.
    try {
      object.AddComponent<Declares>(d.fields, d.collections);
      ADD_FAILURE() << "accepted";
    } catch (const std::length_error& e) {
      EXPECT_NE(std::string(e.what()).find(d.error), std::string::npos) << e.what();
    }
  }
}

TEST(RegistrationLimits, AnObjectWithASixtyFifthNetworkedComponentIsNotSpawned) {
  for (const auto& [components, spawns] : {std::pair{64, true}, std::pair{65, false}}) {
    SCOPED_TRACE(components);
    engine::ScopedLogCapture log;
    testing_support::NetTestWorld w;
    w.Listen();
    engine::GameObject& object = w.server.engine.CreateObject("Crowded");
    // The identity does not count towards the limit: with it and 64 Plain components the object
    // still spawns.
    auto& identity = object.AddComponent<engine::net::NetworkIdentity>();
    for (int i = 0; i < components; ++i) object.AddComponent<Plain>();
    EXPECT_EQ(w.net.Spawn(object), spawns);
    // A refused object keeps net id 0.
    EXPECT_EQ(identity.netId() != 0, spawns);
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "has 65 networked components"), !spawns);
  }
}
