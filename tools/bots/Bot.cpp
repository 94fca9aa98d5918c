#include "tools/bots/Bot.h"

#include <cctype>
#include <chrono>
#include <cstdio>

#include <fmt/format.h>

#include "engine/assets/TiledMap.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/transports/kcp/KcpClientIoGroup.h"
#include "engine/net/transports/kcp/KcpTransport.h"
#include "engine/net/transports/tcp/TcpTransport.h"
#include "engine/net/transports/websocket/WebSocketTransport.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/ProjectileModule.h"
#include "game/core/ApiModule.h"
#include "game/core/ApiRecords.h"
#include "game/core/ConnectionMessages.h"
#include "game/core/DatabaseModule.h"
#include "game/core/NetworkModule.h"
#include "game/core/PlayerRecords.h"
#include "game/core/PlayerStatsModule.h"
#include "game/creatures/CreatureComponents.h"
#include "game/player/GameComponents.h"
#include "game/world/WorldClock.h"
#include "game/world/WorldMap.h"
#include "tools/bots/BotBehaviour.h"
#include "tools/bots/CountingTransport.h"
#include "tools/bots/RemoteCharacterTrim.h"
#include "tools/bots/SwarmStats.h"

namespace bots {
namespace {

struct Host : engine::Component {};

constexpr const char* kPassword = "a long enough bot password";
// The behaviour stops this long before the bot leaves, so that its last position reaches the
// server before the logout saves it, and the server's answer when it refuses the move (the
// owner is put back) reaches the bot: on a starved machine, over a lossy link, that takes a
// while.
constexpr double kSettleSeconds = 3.0;
// A push starts the settling over, this long after the stop at most.
constexpr double kPushedSeconds = 6.0;
constexpr double kLeaveSeconds = 5.0;

engine::Vector2 Flat(const engine::Vector3& v) { return {v.x, v.y}; }

constexpr int kBackendAttempts = 5;

template <typename T>
bool IsNetworkError(const game::ApiResponse<T>& answer) {
  return answer.HasErrors && answer.Message.starts_with("NETWORK ERROR");
}

std::unique_ptr<engine::net::ClientTransport> MakeTransport(
    const BotSettings& s, uint64_t lossSeed, std::shared_ptr<engine::net::KcpClientIoGroup> io) {
  const auto port = static_cast<uint16_t>(s.port);
  if (s.transport == "tcp") {
    engine::net::TcpTransportOptions options;
    options.port = port;
    return std::make_unique<engine::net::TcpClientTransport>(options);
  }
  if (s.transport == "ws") {
    engine::net::WebSocketTransportOptions options;
    options.port = port;
    return std::make_unique<engine::net::WebSocketClientTransport>(options);
  }
  engine::net::KcpOptions options;
  options.port = port;
  options.simulatedLoss = s.loss;
  options.lossSeed = lossSeed;
  return std::make_unique<engine::net::KcpClientTransport>(options, std::move(io));
}

}  // namespace

// The backend calls, each a routine of the bot's engine; `this` outlives them (the engine and
// its routines go first).
struct Bot::Api {
  static engine::Routine SignIn(Bot* bot) {
    game::ApiRegisterWithEmailResource registration;
    registration.RealName = bot->name_;
    registration.CharacterName = bot->name_;
    registration.Email = bot->Email();
    registration.Password = kPassword;
    registration.ServerId = 1;
    registration.CredentialType = 2;
    registration.Gender = 1;
    game::ApiResponse<game::ApiRegisterNewPlayerResult> registered;
    // A backend swamped by a crowd signing up at once, or down a moment, drops requests: those
    // are tried again, a few times, a little later each time.
    for (int attempt = 0; bot->signUp_ && attempt < kBackendAttempts; ++attempt) {
      registered = co_await game::ApiModule::Post<game::ApiRegisterNewPlayerResult>(
          bot->Url("RegisterWithEmailFunction"), registration);
      if (!IsNetworkError(registered)) break;
      bot->stats_.Refused("backend retried: network error");
      co_await engine::WaitForSecondsRealtime(0.5 * (attempt + 1));
    }
    if (bot->signUp_ && !registered.HasErrors && !registered.Object.Players.empty()) {
      bot->jwt_ = registered.Object.Players[0].Jwt;
    } else {
      // Known from an earlier run or session: sign in instead.
      game::ApiAuthenticateWithEmailResource signIn;
      signIn.Email = bot->Email();
      signIn.Password = kPassword;
      game::ApiResponse<game::ApiAuthenticateResult> account;
      for (int attempt = 0; attempt < kBackendAttempts; ++attempt) {
        account = co_await game::ApiModule::Post<game::ApiAuthenticateResult>(
            bot->Url("AuthenticateWithEmailFunction"), signIn);
        if (!IsNetworkError(account)) break;
        bot->stats_.Refused("backend retried: network error");
        co_await engine::WaitForSecondsRealtime(0.5 * (attempt + 1));
      }
      if (!account.HasErrors && !account.Object.Players.empty())
        bot->jwt_ = account.Object.Players[0].Jwt;
      else
        bot->stats_.Refused("backend: " + account.Message);
    }
    bot->signInDone_ = true;
  }

  // Signs in afresh and loads the character until it stands where the bot left it.
  static engine::Routine CheckSave(Bot* bot, std::chrono::steady_clock::time_point deadline) {
    bool found = false;
    engine::Vector2 seen;
    std::string answer = "none in time";
    while (!found && std::chrono::steady_clock::now() < deadline) {
      game::ApiAuthenticateWithEmailResource signIn;
      signIn.Email = bot->Email();
      signIn.Password = kPassword;
      auto account = co_await game::ApiModule::Post<game::ApiAuthenticateResult>(
          bot->Url("AuthenticateWithEmailFunction"), signIn);
      if (!account.HasErrors && !account.Object.Players.empty()) {
        game::ApiPlayerJwtResource load{account.Object.Players[0].Jwt};
        auto loaded = co_await game::ApiModule::Post<game::ApiLoadPlayerResult>(
            bot->settings_.loadPlayerUrl, load);
        if (!loaded.HasErrors) seen = {loaded.Object.Player.PosX, loaded.Object.Player.PosY};
        found = !loaded.HasErrors && engine::Vector2::Distance(seen, bot->lastAt_) < 0.1f;
        answer = loaded.HasErrors ? loaded.Message : "a save elsewhere";
      } else {
        answer = account.Message;
      }
      if (!found) co_await engine::WaitForSeconds(0.5);
    }
    if (!found)
      fmt::print(
          stderr,
          "{}: no save at ({:.2f}, {:.2f}); the backend's last answer: {} ({:.2f}, {:.2f}); {}\n",
          bot->name_, bot->lastAt_.x, bot->lastAt_.y, answer, seen.x, seen.y, bot->leftAs_);
    bot->stats_.SaveFound(found);
    bot->saveChecked_ = true;
  }
};

Bot::Bot(const BotSettings& settings, std::string name, std::unique_ptr<BotBehaviour> behaviour,
         uint32_t seed, SwarmStats& stats)
    : settings_(settings),
      name_(std::move(name)),
      behaviour_(std::move(behaviour)),
      random_(seed),
      stats_(stats) {
  engine::Engine::Scope scope(engine_);
  engine_.AddSubsystem<engine::physics::PhysicsWorld>(engine_, settings_.layers);
  // The game's characters; others' are trimmed of what only a drawing client spends on them.
  engine_.templates().Register(RemoteCharacterTrim::PlayerTemplate());
  // The monsters and items the server shows, with their bodies: they push a walker here as
  // they do on the server.
  game::RegisterCreatureTemplates(engine_);
  engine_.templates().Register(game::MakeProjectileTemplate());
  // The world's clock, shown to every client; a bot reads nothing of it.
  engine_.templates().Register(game::MakeWorldClockTemplate(game::WorldClockSettings{}));
  if (settings_.content)
    engine_.CreateObject("Database").AddComponent<game::DatabaseModule>(settings_.content);
  // The server's view of the map (no tiles, nothing drawn): its walls and places.
  if (settings_.map) game::LoadWorldMap(engine_, *settings_.map, {.server = true});
  host_ = &engine_.CreateObject("host").AddComponent<Host>();
  network_ = &engine_.CreateObject("NetworkManager").AddComponent<game::NetworkModule>();
}

void Bot::CountInWorld(bool in) {
  if (in == countedInWorld_) return;
  countedInWorld_ = in;
  if (in)
    stats_.EnteredWorld();
  else
    stats_.LeftWorld();
}

Bot::~Bot() {
  CountInWorld(false);
  engine::Engine::Scope scope(engine_);
  if (transport_) {
    auto& net = engine::net::NetworkClient::Of(engine_);
    net.Disconnect();
    net.Release(*transport_);
  }
}

std::string Bot::Url(const std::string& function) const {
  std::string url = settings_.backend + "/api/" + function;
  if (!settings_.accessCode.empty()) url += "?code=" + settings_.accessCode;
  return url;
}

std::string Bot::Email() const {
  std::string local;
  for (char c : name_) local += c == ' ' ? '.' : static_cast<char>(std::tolower(c));
  return local + "@bots.example.test";
}

void Bot::Fail(const std::string& kind) {
  stats_.Refused(kind);
  if (transport_) {
    auto& net = engine::net::NetworkClient::Of(engine_);
    net.Disconnect();
    net.Release(*transport_);
    transport_.reset();
  }
  state_ = State::Done;
}

void Bot::Tick(double now, double dt) {
  engine::Engine::Scope scope(engine_);
  if (!started_) {
    started_ = true;
    since_ = now;
    host_->StartRoutine(Api::SignIn(this));
  }
  engine_.Step();
  switch (state_) {
    case State::SigningIn:
      if (!signInDone_) return;
      if (jwt_.empty()) {
        state_ = State::Done;  // the refusal is counted already
        return;
      }
      StartConnect(now);
      return;
    case State::Connecting: {
      auto& net = engine::net::NetworkClient::Of(engine_);
      if (net.isConnected()) authenticated_ = true;
      if (!refusal_.empty()) {
        Fail(refusal_);
      } else if (net.localPlayer()) {
        stats_.Admitted(now);
        CountInWorld(true);
        state_ = State::Playing;
        enteredAt_ = since_ = now;
        nextRoundTrip_ = now + 1;
        BotBody body{net.localPlayer()->gameObject().transform(), net, random_, stats_};
        arrivedAt_ = lastAt_ = Flat(body.transform.position());
        behaviour_->Start(body);
      } else if (!net.isConnecting() && !transport_->Connected()) {
        // Which step it got to says whose wait ran out: the server closes a connection that has
        // not authenticated in time (NetworkLimits), and one that has not logged in.
        Fail(authenticated_ ? "connection closed before admission"
                            : "connection closed before authentication");
      } else if (now - since_ > settings_.admissionTimeout) {
        Fail("not admitted in time");
      }
      return;
    }
    case State::Playing:
      TickPlaying(now, dt);
      return;
    case State::Leaving:
      TickLeaving(now);
      return;
    case State::CheckingSave:
      if (saveChecked_) state_ = State::Done;
      return;
    case State::Done:
      return;
  }
}

void Bot::StartConnect(double now) {
  auto& net = engine::net::NetworkClient::Of(engine_);
  net.SetCredentials(settings_.clientKey, settings_.clientPass);
  network_->PlayerJwt = jwt_;
  network_->deviceIdFile = settings_.work / "device-id";
  network_->StartClient();
  // The server's refusals, by kind; each ends this way in at once.
  net.RegisterHandler<game::ConnectionFailureMessage>(
      [this](const game::ConnectionFailureMessage& m) { refusal_ = "login: " + m.ErrorMessage; });
  net.RegisterHandler<game::PlayerBannedMessage>(
      [this](const game::PlayerBannedMessage&) { refusal_ = "login: banned"; });
  net.RegisterHandler<game::IncorrectVersionMessage>(
      [this](const game::IncorrectVersionMessage&) { refusal_ = "login: incorrect version"; });
  net.RegisterHandler<game::PlayerAlreadyOnlineMessage>(
      [this](const game::PlayerAlreadyOnlineMessage&) { refusal_ = "login: already online"; });
  net.RegisterHandler<game::SamePlayerAlreadyOnlineMessage>(
      [this](const game::SamePlayerAlreadyOnlineMessage&) {
        refusal_ = "login: same player online";
      });
  transport_ =
      std::make_unique<CountingTransport>(MakeTransport(settings_, random_(), kcpIo_), &stats_);
  const std::string address = settings_.transport == "ws"
                                  ? "ws://" + settings_.host + ":" + std::to_string(settings_.port)
                                  : settings_.host;
  net.Connect(*transport_, address);
  state_ = State::Connecting;
  since_ = now;
}

void Bot::TickPlaying(double now, double dt) {
  auto& net = engine::net::NetworkClient::Of(engine_);
  if (!net.isConnected() || !net.localPlayer()) {
    stats_.Traffic(transport_->bytesIn(), transport_->bytesOut(), now - enteredAt_);
    stats_.Frames(framesInWorld_);
    CountInWorld(false);
    // Rare and telling: which bot, and what the server said last, on the swarm's error output.
    fmt::print(stderr, "{} dropped while in the world after {:.1f} s{}\n", name_, now - enteredAt_,
               refusal_.empty() ? "" : " (" + refusal_ + ")");
    Fail("dropped while in the world");
    return;
  }
  engine::Transform& body = net.localPlayer()->gameObject().transform();
  ++framesInWorld_;
  othersHaveBodies_ = RemoteCharacterTrim::Follow(engine_, othersHaveBodies_);
  if (now >= nextRoundTrip_) {
    if (net.rtt() > 0) stats_.RoundTrip(net.rtt());
    nextRoundTrip_ = now + 1;
  }
  if (!leaving_) {
    BotBody context{body, net, random_, stats_};
    behaviour_->Tick(context, dt);
    lastAt_ = Flat(body.position());
    return;
  }
  // Standing still a moment, then out. A push (a monster walking into the character) moves it
  // again, and its owner sends the new place at rest once it stops: the wait starts over, for
  // a while at most.
  const engine::Vector2 at = Flat(body.position());
  if (settleFrom_ < 0) {
    settleFrom_ = leaveFrom_ = movedAt_ = now;
    BotBody context{body, net, random_, stats_};
    behaviour_->Stop(context);
  } else if (engine::Vector2::Distance(at, lastAt_) > 1e-3f) {
    movedAt_ = now;
    if (now - leaveFrom_ < kPushedSeconds) settleFrom_ = now;
  }
  lastAt_ = at;
  if (now - settleFrom_ < kSettleSeconds) return;
  stats_.Traffic(transport_->bytesIn(), transport_->bytesOut(), now - enteredAt_);
  stats_.Frames(framesInWorld_);
  CountInWorld(false);
  if (engine::Vector2::Distance(lastAt_, arrivedAt_) > 0.2f) stats_.Moved();
  {
    const auto& self = net.localPlayer()->gameObject();
    const auto* stats = self.GetComponent<game::PlayerStatsModule>();
    const auto* conditions = self.GetComponent<game::ConditionModule>();
    leftAs_ = fmt::format("left {:.1f} s after its stop, {:.1f} s after its last move{}{}",
                          now - leaveFrom_, now - movedAt_,
                          stats && !stats->Alive.Value() ? ", dead" : "",
                          conditions && conditions->Paralyzed.Value() ? ", paralysed" : "");
  }
  net.Disconnect();
  state_ = State::Leaving;
  since_ = now;
}

void Bot::TickLeaving(double now) {
  auto& net = engine::net::NetworkClient::Of(engine_);
  // Until the transport has delivered the logout and what went before it.
  if (transport_ && (transport_->Connected() || transport_->Closing()) &&
      now - since_ < kLeaveSeconds)
    return;
  if (transport_) {
    net.Release(*transport_);
    transport_.reset();
  }
  stats_.LoggedOut();
  if (settings_.loadPlayerUrl.empty()) {
    state_ = State::Done;
    return;
  }
  StartSaveCheck();
}

void Bot::StartSaveCheck() {
  state_ = State::CheckingSave;
  host_->StartRoutine(
      Api::CheckSave(this, std::chrono::steady_clock::now() +
                               std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(settings_.saveCheckTimeout))));
}

}  // namespace bots
