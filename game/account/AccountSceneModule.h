#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/ClientSettings.h"

namespace engine {
class GameObject;
}
namespace engine::net {
class ClientTransport;
}

namespace game {

struct ApiAuthenticateResult;
struct ApiPlayerResult;

// The root of the client's account scene: the client build's settings (backend addresses, the
// authenticator's pair) and the one connect of a chosen character, which both the character
// list and the registration use. A connect runs from the click until the character is in the
// world or the attempt has ended (a refusal read and closed, a server that cannot be reached);
// a second connect in that time is refused, so the buttons that start it stay off.
class AccountSceneModule final : public engine::Component {
 public:
  // The list's connect records the last character and gives the authenticator its pair; the one
  // after a registration leaves both as configured.
  enum class Route { CharacterList, Registration };
  enum class State { Idle, Connecting, InWorld };

  ClientSettings settings;
  // The object of the client's network manager and its KCP and TCP transports.
  engine::GameObject* networkManager = nullptr;
  // Which transport a connect uses (its port already set; null when there is none) and the
  // address it is given. Unset: the enabled KCP transport of the network manager, else its TCP
  // transport (ChooseTransport), at the character's server address.
  struct Target {
    engine::net::ClientTransport* transport = nullptr;
    std::string address;
  };
  std::function<Target(engine::GameObject& manager, const std::string& host, uint16_t port)>
      chooseTransport;

  // Shown to a new account before its registration.
  engine::GameObject* termsPanel = nullptr;
  // Every screen and popup but the sign-in screen: hidden when a character leaves the world, so
  // that the scene starts again from the sign-in.
  std::vector<engine::GameObject*> screens;

  std::function<void()> onEnteredWorld;
  // A connect that ended without reaching the world (refused, unreachable).
  std::function<void()> onConnectFailed;
  // The connection of a character in the world ended; the scene is back at its sign-in.
  std::function<void()> onLeftWorld;

  static AccountSceneModule* Find(engine::Engine& engine);

  // A returning account signed in: its credential token, and the character window shows it.
  void ShowAccount(const ApiAuthenticateResult& account);
  void ShowTerms();

  // False, with an error notice where it is the player's to know, when nothing was started.
  bool Connect(const ApiPlayerResult& character, Route route);
  State state() const { return state_; }
  bool busy() const { return state_ != State::Idle; }

  // The KCP transport when present and enabled, else the TCP one; the port set on it.
  static engine::net::ClientTransport* ChooseTransport(engine::GameObject& manager, uint16_t port);

 protected:
  void Start() override;
  void Update() override;

 private:
  State state_ = State::Idle;
  bool reached_ = false;  // the transport connected during this attempt
};

}  // namespace game
