#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerRecords.h"
#include "game/player/SaveSettings.h"

namespace engine {
class Engine;
}

namespace game {

class SaveJournal;

// What became of a save.
struct SaveResult {
  enum class Outcome { Delivered, Refused, Dropped };
  int32_t PlayerId = 0;
  std::string Name;
  Outcome Result = Outcome::Delivered;
  std::string Message;  // the backend's refusal, or why the save was dropped
};

// The server's saves of every character, one after another per character so that each carries
// the token the previous one got. A save the backend did not answer (no connection, a time-out,
// an error status of a proxy or of the backend itself) waits and is posted again with a growing
// pause until it is answered; a newer save of the same character takes the place of one that
// still waits. With a data folder every save is journaled until answered, and the next start
// posts again what the journal holds. Lives on the network manager's object, which outlives the
// player objects, and hosts the posts itself.
class SaveQueue final : public engine::Component {
 public:
  // Opens the journal of the settings' data folder and takes in what it holds; throws
  // std::runtime_error when the journal cannot be opened.
  explicit SaveQueue(SaveSettings settings = {});
  ~SaveQueue() override;

  static SaveQueue* Find(const engine::Engine& engine);
  // Adds one (with no journal) to the network manager's object when there is none; null when
  // the engine has no network manager.
  static SaveQueue* Of(engine::Engine& engine);

  // Queues the save of the player's character; `done` hears whether the backend took it (or
  // false at once when the queue is full). A save of the character that still waits is replaced
  // by this one, and its callbacks hear this one's answer.
  void Enqueue(PlayerModule& player, ApiSavePlayerResource record,
               std::function<void(bool accepted)> done);

  // A save of the character waits or is in flight.
  bool Pending(int32_t playerId) const { return characters_.contains(playerId); }
  // Set once the character has no save waiting or in flight.
  engine::Signal Settled(int32_t playerId) const;
  // Posts what waits now, pause or not: a stop, or a login that waits for it.
  void RetryNow();
  void RetryNow(int32_t playerId);

  size_t size() const { return characters_.size(); }
  std::vector<int32_t> PendingCharacters() const;
  const std::string& NameOf(int32_t playerId) const;
  bool journaled() const { return journal_ != nullptr; }
  const SaveSettings& settings() const { return settings_; }

  // Hears each save's outcome (the stop logs them).
  std::function<void(const SaveResult&)> onResult;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Save {
    uint64_t sequence = 0;
    ApiSavePlayerResource record;
    std::vector<std::function<void(bool)>> done;
  };
  struct Character {
    std::string name;
    std::string jwt;  // the newest token known, for when the object is gone
    engine::Ref<PlayerModule> player;
    std::shared_ptr<PlayerModule::SaveQueue> link;  // shared with the account deletion
    std::optional<Save> waiting;
    bool posting = false;
    int failures = 0;
    double nextTry = 0;
    engine::Signal settled;
  };

  engine::Routine Post(int32_t playerId);
  bool ReadyToPost() const;
  // Ends the character's entry when nothing waits or flies, then tells the callbacks.
  void Finish(int32_t playerId, SaveResult result, std::vector<std::function<void(bool)>> done);
  double Now() const;

  SaveSettings settings_;
  std::unique_ptr<SaveJournal> journal_;
  std::map<int32_t, Character> characters_;
  uint64_t nextSequence_ = 1;
};

}  // namespace game
