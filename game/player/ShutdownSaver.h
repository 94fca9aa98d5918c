#pragma once
#include <functional>

namespace engine {
class Engine;
}

namespace game {

// The orderly stop of a dedicated server: logins are refused from now on, the clients are told,
// every character in the world is saved (online, kept by a logout block, keeping an offline
// market) together with what the save queue still holds, and the backend's answers are awaited
// up to the save settings' bound. Each result is logged, then a summary line.
class ShutdownSaver {
 public:
  struct Summary {
    int characters = 0;  // characters with a save to deliver
    int delivered = 0;
    int refused = 0;      // answered with an error: that save is lost
    int dropped = 0;      // their account was deleted meanwhile: nothing to keep
    int undelivered = 0;  // no answer in time: the save journal keeps them, if there is one
    bool AllSaved() const { return refused == 0 && undelivered == 0; }
  };

  // Steps the engine at the tick rate until every save is answered, the bound has passed or
  // `cutShort` holds (a second stop signal).
  static Summary Run(engine::Engine& engine, int ticksPerSecond,
                     const std::function<bool()>& cutShort);
};

}  // namespace game
