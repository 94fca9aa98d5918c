#pragma once
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerSettings.h"

namespace engine {
class Component;
}
namespace engine::assets {
struct TiledMap;
}
namespace engine::net {
class KcpClientIoGroup;
}
namespace game {
class NetworkModule;
struct ContentDatabases;
}  // namespace game

namespace bots {

class BotBehaviour;
class CountingTransport;
class SwarmStats;

// Where and how a bot plays, the same for the whole swarm.
struct BotSettings {
  std::string backend = "http://127.0.0.1:8080";  // the dev backend's base address
  std::string accessCode;                         // its access code for sign-in, if it asks one
  std::string loadPlayerUrl;                      // where saves are read back; empty: not checked
  std::string host = "127.0.0.1";
  int port = 7777;
  std::string transport = "kcp";  // kcp, tcp or ws
  std::string clientKey;
  std::string clientPass;
  std::filesystem::path work;  // the device id file lives here
  // The game's physics layers, as a client has them: which bodies collide (players pass
  // through one another).
  engine::physics::LayerSettings layers;
  // The map's colliders, loaded into every bot's world so that walkers keep off the walls as the
  // server's physics does; none: they walk blind.
  std::shared_ptr<const engine::assets::TiledMap> map;
  // The game's definitions, read once for all bots: a character's abilities and the checks its
  // client makes before asking for them come from here. None: the bots know no ability.
  std::shared_ptr<const game::ContentDatabases> content;
  float loss = 0;  // KCP only: the share of the bots' outgoing datagrams dropped on purpose
  double admissionTimeout = 30;
  double saveCheckTimeout = 15;
};

// One headless client on the game's own client code: its own engine, signed up or signed in at
// the backend, in the world until told to leave, then out; optionally it reads its save back.
// Stepped by whichever thread owns it, one frame per Tick.
class Bot {
 public:
  enum class State { SigningIn, Connecting, Playing, Leaving, CheckingSave, Done };

  Bot(const BotSettings& settings, std::string name, std::unique_ptr<BotBehaviour> behaviour,
      uint32_t seed, SwarmStats& stats);
  ~Bot();
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  // One client frame; `now` is the swarm's clock (seconds).
  void Tick(double now, double dt);
  // Starts the way out at the next Tick; the behaviour stops a moment before.
  void Leave() { leaving_ = true; }
  // The account is known from an earlier session: sign in without trying to sign up first.
  void SignInOnly() { signUp_ = false; }
  // KCP only: the connection's socket work runs on this thread shared with other bots.
  void ShareKcpIo(std::shared_ptr<engine::net::KcpClientIoGroup> io) { kcpIo_ = std::move(io); }
  bool done() const { return state_ == State::Done; }
  State state() const { return state_; }

 private:
  struct Api;
  void StartSignIn();
  void StartConnect(double now);
  void TickPlaying(double now, double dt);
  void TickLeaving(double now);
  void StartSaveCheck();
  void Fail(const std::string& kind);
  void CountInWorld(bool in);
  std::string Url(const std::string& function) const;
  std::string Email() const;

  const BotSettings& settings_;
  std::string name_;
  std::unique_ptr<BotBehaviour> behaviour_;
  std::mt19937 random_;
  SwarmStats& stats_;
  engine::Engine engine_;
  engine::Component* host_ = nullptr;
  game::NetworkModule* network_ = nullptr;
  std::shared_ptr<engine::net::KcpClientIoGroup> kcpIo_;
  std::unique_ptr<CountingTransport> transport_;
  State state_ = State::SigningIn;
  std::string jwt_;
  std::string refusal_;  // the server's refusal of the login, once it came
  bool signUp_ = true;
  bool signInDone_ = false;
  bool authenticated_ = false;  // the server took the client's credentials
  bool leaving_ = false;
  bool started_ = false;
  bool saveChecked_ = false;
  bool othersHaveBodies_ = false;  // see RemoteCharacterTrim
  double since_ = 0;               // when the current state began
  double enteredAt_ = 0;
  double settleFrom_ = -1;
  double leaveFrom_ = -1;
  double movedAt_ = -1;  // the character's last move since the stop
  double nextRoundTrip_ = 0;
  uint64_t framesInWorld_ = 0;
  bool countedInWorld_ = false;  // among the swarm's bots in the world now
  engine::Vector2 arrivedAt_;
  engine::Vector2 lastAt_;
  std::string leftAs_;  // how the character stood when the bot left: told with a missing save
};

}  // namespace bots
