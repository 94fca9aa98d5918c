#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Identifiers.h"
#include "game/core/definitions/Translate.h"

namespace engine {
class GameObject;
}

namespace game {

class Dialog;
struct PlayerContext;

// The non-player character a dialog step runs for.
class INpcDialogs {
 public:
  virtual ~INpcDialogs() = default;
  virtual NpcIdentifier NpcId() const = 0;
  virtual engine::GameObject* Object() = 0;
  virtual void TargetCloseDialog(PlayerContext& player) = 0;
  virtual void TargetShowQuestsForNpc(PlayerContext& player) = 0;
};

struct DialogOption {
  std::string Caption;                   // translation key
  std::unique_ptr<game::Dialog> Dialog;  // the step it leads to

  std::string TranslatedCaption(const Translate& translate) const;
};

// One step of a conversation. A runnable step is run on the server when the player picks it;
// the others are only shown.
class Dialog {
 public:
  Dialog();
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  std::string Hash;   // optional fixed key
  std::string Title;  // translation keys
  std::string Message;
  bool Runnable = false;
  std::vector<DialogOption> Options;

  // The key that client and server name this step by.
  std::string ComputeHash() const;
  // Server. The plain step does nothing.
  virtual void RunOnServer(INpcDialogs& npc, PlayerContext& player) const;

  std::string TranslatedTitle(const Translate& translate) const;
  std::string TranslatedMessage(const Translate& translate) const;

 protected:
  // False, with the side guard's warning, when this engine's server is not active.
  static bool ServerActive(std::string_view function);
};

// A step that shows a quest offer.
class QuestDialog : public Dialog {
 public:
  QuestIdentifier Quest = QuestIdentifier::None;
};

}  // namespace game
