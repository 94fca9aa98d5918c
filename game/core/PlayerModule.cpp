/*
 * Holds a character's identity, class and account credentials, and ties them to saving, account
 * deletion and what its player sees. On the server, LoadFrom fills the fields from the login
 * answer, SetPlayerClass hands the class definition to sibling components, and Update and
 * OnStopServer request saves through the installed player assembly. On a client, the hook of
 * PlayerClassId repeats the class lookup, and the Target and Rpc calls turn server events into
 * toasts and effects. The queue made in Awake is shared with the deletion routine, which runs on
 * the network manager and may outlast this object.
 */
#include "game/core/PlayerModule.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/http/HttpAwaiter.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/RemoteCallSites.h"
#include "engine/net/RemoteCalls.h"
#include "engine/net/SideGuards.h"
#include "engine/text/TextFormat.h"
#include "game/core/ApiModule.h"
#include "game/core/ConnectionMessages.h"
#include "game/core/DatabaseModule.h"
#include "game/core/DiscordModule.h"
#include "game/core/IPlayerAssembly.h"
#include "game/core/IPlayerClassFollower.h"
#include "game/core/IPlayerInventory.h"
#include "game/core/IPlayerNotices.h"
#include "game/core/LanguageModule.h"
#include "game/core/NetworkModule.h"
#include "game/core/PlayerRecords.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/definitions/Condition.h"
#include "game/core/definitions/Effect.h"
#include "game/core/definitions/PlayerClass.h"

namespace game {

namespace {

// The deletion's answer is a text, which none of the backend client's records carries.
void ReadTextAnswer(const nlohmann::ordered_json& json, void* into) {
  // The void pointer carries no type to check, so the caller has to pass an
  // ApiResponse<std::string>.
  auto& answer = *static_cast<ApiResponse<std::string>*>(into);
  // Finds a key and checks its type with the test passed in. A missing or null key gives nullptr,
  // which leaves the answer's default in place; a number under "HasErrors" throws "/HasErrors:
  // expected a boolean".
  auto field = [&](const char* key, bool (nlohmann::ordered_json::*is)() const noexcept,
                   const char* expected) -> const nlohmann::ordered_json* {
    auto found = json.find(key);
    if (found == json.end() || found->is_null()) return nullptr;
    if (!((*found).*is)()) throw ApiRecordError(std::string("/") + key + ": expected " + expected);
    return &*found;
  };
  if (auto* v = field("HasErrors", &nlohmann::ordered_json::is_boolean, "a boolean"))
    answer.HasErrors = v->get<bool>();
  if (auto* v = field("Message", &nlohmann::ordered_json::is_string, "a string"))
    answer.Message = v->get<std::string>();
  // Read more leniently than the two fields above: anything but a string is passed over without an
  // error.
  auto object = json.find("Object");
  if (object != json.end() && object->is_string()) answer.Object = object->get<std::string>();
}

// An awaitable for one POST request. Awaiting it suspends the routine until the HTTP awaiter
// resumes it, and the raw answer is decoded on the way out, in await_resume.
class TextAnswerCall {
 public:
  TextAnswerCall(std::string url, const ApiDeleteCredentialResource& record)
      : request_{engine::http::HttpMethod::Post,
                 api_detail::AddressForLog(url, ApiRequestOptions{})},
        awaiter_{api_detail::Start(engine::http::HttpMethod::Post, std::move(url),
                                   ToJsonText(record), ApiModule::PostTimeoutSeconds)} {}

  bool await_ready() const noexcept { return awaiter_.await_ready(); }
  void await_suspend(engine::Routine::Handle routine) const { awaiter_.await_suspend(routine); }
  ApiResponse<std::string> await_resume() const {
    return api_detail::DecodeAnswer<std::string>(awaiter_.await_resume(), request_,
                                                 &ReadTextAnswer);
  }

 private:
  // Has to stay declared above awaiter_: members are built in declaration order, and request_
  // reads the url before awaiter_ moves it away.
  api_detail::Request request_;
  engine::http::HttpAwaiter awaiter_;
};

// TextFormat takes its arguments as a braced list: a list from the wire goes through the
// instantiation of its length. No caller sends more than a few.
constexpr std::size_t kMaxFormatArguments = 10;

// Expands the indices into a braced list from args[0] upwards, so args must hold at least as many
// entries as there are indices. With no indices args is never read, hence the attribute.
template <std::size_t... I>
std::string FormatWith(std::string_view pattern,
                       [[maybe_unused]] const std::vector<std::string>& args,
                       std::index_sequence<I...>) {
  return engine::text::TextFormat::Format(pattern, {engine::text::FormatArg(args[I])...});
}

template <std::size_t N>
std::string FormatFirst(std::string_view pattern, const std::vector<std::string>& args) {
  return FormatWith(pattern, args, std::make_index_sequence<N>{});
}

// Builds a table of function pointers at compile time, in which slot n formats with the first n
// arguments.
template <std::size_t... N>
constexpr auto Formatters(std::index_sequence<N...>) {
  return std::array{&FormatFirst<N>...};
}

// The number of arguments picks the slot: 2 arguments call formatters[2], while 12 are cut to 10
// and the last two are dropped. The + 1 in the table's size makes room for the slot of zero
// arguments, so that index 10 exists.
std::string FormatWithList(std::string_view pattern, const std::vector<std::string>& args) {
  static constexpr auto formatters =
      Formatters(std::make_index_sequence<kMaxFormatArguments + 1>{});
  return formatters[std::min(args.size(), kMaxFormatArguments)](pattern, args);
}

const Effect* FindEffect(EffectIdentifier id) {
  auto* database = DatabaseModule::SingletonOrNull();
  return database ? database->GetEffect(id) : nullptr;
}

engine::Vector3 InWorld(engine::Vector2 position) { return {position.x, position.y, 0}; }

}  // namespace

// Deletes the account on the backend. Hosted by the network manager, so that a player who
// leaves meanwhile still has the deletion asked for.
struct PlayerModule::CredentialDeletion {
  // The parameters are taken by value because the routine goes on after its caller has returned.
  // The player is a Ref, tested again after waiting, since the object may be gone by then.
  static engine::Routine Run(engine::Ref<PlayerModule> player, std::shared_ptr<SaveQueue> queue,
                             std::string jwt, DiscordSettings webhooks, std::string url,
                             std::string notice) {
    // Counted from the first moment, however the routine ends.
    struct Running {
      std::shared_ptr<SaveQueue> queue;
      ~Running() { --queue->deletionsRunning; }
    } running{queue};
    ++queue->deletionsRunning;
    co_await DiscordModule::SendServerLogChannel(std::move(webhooks), std::move(notice));
    // A save under way replaces the token: the deletion goes after it, with the newest one.
    while (queue->busy) co_await engine::NextFrame();
    // The newest token wins: first the one on the live object, then the one the queue kept for a
    // player who has left, and last the one captured when the deletion was requested.
    if (player)
      jwt = player->ServerPlayerJwt;
    else if (!queue->jwt.empty())
      jwt = queue->jwt;
    // No co_await stands between seeing busy as false and setting it here, so no other routine on
    // the same scheduler can take the queue in between.
    queue->busy = true;
    ApiDeleteCredentialResource request{jwt};
    TextAnswerCall call(std::move(url), request);
    ApiResponse<std::string> answer = co_await call;
    queue->busy = false;
    // A failed deletion leaves the player connected, with the token and the loaded data untouched.
    if (answer.HasErrors) {
      engine::Log::Error("Can't delete credential. Error: {}", answer.Message);
      co_return;
    }
    queue->deleted = true;
    if (!player) co_return;
    // No later save, the final one included, may write the deleted account back.
    player->credentialDeleted_ = true;
    player->DataLoaded = false;
    player->ServerPlayerJwt.clear();
    // Disconnecting comes last: OnStopServer asks for a save, and by then the deleted flag has to
    // be set.
    if (auto* connection = player->connectionToClient()) connection->Disconnect();
  }
};

void PlayerModule::Awake() {
  saves_ = std::make_shared<SaveQueue>();
  // May be null. Alive then reads as false and CmdChangePlayerClass refuses the change.
  stats_ = GetComponent<PlayerStatsModule>();
}

bool PlayerModule::Alive() const { return stats_ && stats_->Alive.Value(); }

void PlayerModule::SetPlayerClass(PlayerClassIdentifier id) {
  SERVER_ONLY();
  PlayerClassId = id;
  auto* database = engine().FindSingleton<DatabaseModule>();
  // With no database the definition becomes null, and the followers are handed that null as well.
  playerClass_ = database ? database->GetPlayerClass(id) : nullptr;
  PassClassOn();
}

void PlayerModule::AddStarterPlayerEquipments(PlayerClassIdentifier id) {
  SERVER_ONLY();
  auto* inventory = GetComponent<IPlayerInventory>();
  if (!inventory) return;
  // Equips the last entry, taking it to be the one just added. Starting from an empty inventory
  // where each add appends one entry, the coat is index 0, a Mystic's staff 1 and the grimoire 2.
  auto give = [inventory](ItemIdentifier item, int32_t quantity) {
    inventory->AddToInventory(item, StarRankIdentifier::OneStar, 0, 0, quantity, false);
    inventory->EquipFromIndexOnServer(inventory->ItemCount() - 1);
  };
  // Given ahead of the switch, so a class without a case of its own still gets the coat.
  give(ItemIdentifier::Coat, 1);
  switch (id) {
    case PlayerClassIdentifier::Mystic:
    case PlayerClassIdentifier::Healer:
      give(ItemIdentifier::ApprenticesStaff, 1);
      give(ItemIdentifier::OldGrimoire, 1);
      break;
    case PlayerClassIdentifier::Fighter:
      give(ItemIdentifier::Dagger, 1);
      give(ItemIdentifier::WoodenShield, 1);
      break;
    case PlayerClassIdentifier::Archer:
      give(ItemIdentifier::Bow, 1);
      give(ItemIdentifier::StarterArrow, 500);
      break;
    default:
      break;
  }
}

void PlayerModule::CmdChangePlayerClass(PlayerClassIdentifier newPlayerClassId) {
  SERVER_ONLY();
  if (!playerClass_ || !stats_) return;
  const int32_t level = stats_->Level.Value();
  const auto& changes = playerClass_->ClassChanges;
  // The current class has to list the wanted one, and the level has to reach its requirement: with
  // RequiredLevel 20, level 20 passes and level 19 does not.
  const bool allowed = std::any_of(changes.begin(), changes.end(), [&](const ClassChangeData& c) {
    return c.NewClassId == newPlayerClassId && c.RequiredLevel <= level;
  });
  if (!allowed) return;
  // Read before SetPlayerClass overwrites it. The starter items belong to leaving Recruit, so a
  // change between two other classes brings none.
  const PlayerClassIdentifier previous = PlayerClassId.Value();
  SetPlayerClass(newPlayerClassId);
  if (previous == PlayerClassIdentifier::Recruit) AddStarterPlayerEquipments(newPlayerClassId);
}

// Only the id travels, so the definition is looked up locally and passed to the siblings first,
// for other players' characters too. The notices after that are for the player's own object:
// localPlayerLoaded is set in OnStartLocalPlayer and stays false elsewhere.
void PlayerModule::OnPlayerClassId(PlayerClassIdentifier oldValue, PlayerClassIdentifier newValue) {
  auto* database = engine().FindSingleton<DatabaseModule>();
  playerClass_ = database ? database->GetPlayerClass(newValue) : nullptr;
  PassClassOn();
  // The first value arrives with the object, before the local player has started.
  if (oldValue == newValue || !localPlayerLoaded) return;
  IPlayerNotices* shown = notices();
  if (shown) {
    // Without a definition, the name of the id stands in for the translated class name.
    const std::string name =
        playerClass_
            ? playerClass_->TranslatedName([this](std::string_view key) { return GetText(key); })
            : std::string(NameOf(newValue));
    shown->ShowSuccessToast(
        engine::text::TextFormat::Format(GetText("class_changed_message"), {name}), 5);
    if (!classChangedSfx.empty()) shown->PlaySound(classChangedSfx);
  }
  HideClassChangeNotification();
  if (oldValue == PlayerClassIdentifier::Recruit) {
    UpdateAbilityButtons();
    return;
  }
  if (!shown) return;
  // The message box outlives this call, so its button holds a Ref and tests it; the player object
  // may be gone by the time it is pressed.
  engine::Ref<PlayerModule> self(this);
  shown->ShowMessageBox(
      GetText("add_new_abilities_to_buttons_shortcut_message"), GetText("yes"), GetText("no"),
      [self] {
        if (!self) return;
        self->UpdateAbilityButtons();
        if (IPlayerNotices* box = self->notices()) box->CloseMessageBox();
      },
      nullptr);
}

void PlayerModule::OnStartLocalPlayer() {
  // The preferences and, at a first login, the character customisation come with the client
  // interface.
  auto* database = engine().FindSingleton<DatabaseModule>();
  playerClass_ = database ? database->GetPlayerClass(PlayerClassId.Value()) : nullptr;
  // From here on OnPlayerClassId announces changes. The class the object arrived with has already
  // passed without a toast.
  localPlayerLoaded = true;
}

// Callers pass their own __PRETTY_FUNCTION__, so that the logged warning names them and not this
// helper.
bool PlayerModule::OnLocalPlayer(std::string_view function) const {
  if (engine::net::ClientActive(*this) && isLocalPlayer()) return true;
  engine::net::LogSideGuard(engine::net::Side::Client, function);
  return false;
}

IPlayerNotices* PlayerModule::notices() const { return engine().FindSingleton<IPlayerNotices>(); }

std::string PlayerModule::GetText(std::string_view key) const {
  auto* language = engine().FindSingleton<LanguageModule>();
  // Without a language module the key itself is returned, so callers still have a text to show.
  return language ? language->GetText(key) : std::string(key);
}

void PlayerModule::ShowErrorToastPopup(std::string_view content, float duration,
                                       const std::optional<std::vector<std::string>>& args) {
  if (!OnLocalPlayer(__PRETTY_FUNCTION__)) return;
  // Translation comes before formatting, because the arguments fill the placeholders of the
  // translated text and not those of the key. A missing or empty list skips the formatter.
  std::string text = GetText(content);
  if (args && !args->empty()) text = FormatWithList(text, *args);
  if (IPlayerNotices* shown = notices()) shown->ShowErrorToast(text, duration);
}

void PlayerModule::ShowSuccessToastPopup(std::string_view content, float duration) {
  if (!OnLocalPlayer(__PRETTY_FUNCTION__)) return;
  if (IPlayerNotices* shown = notices()) shown->ShowSuccessToast(GetText(content), duration);
}

void PlayerModule::ShowInfoToastPopup(std::string_view content, float duration) {
  if (!OnLocalPlayer(__PRETTY_FUNCTION__)) return;
  if (IPlayerNotices* shown = notices()) shown->ShowInfoToast(GetText(content), duration);
}

void PlayerModule::TargetShowErrorToastPopup(const std::string& content, float duration,
                                             const std::optional<std::vector<std::string>>& args) {
  ShowErrorToastPopup(content, duration, args);
}

void PlayerModule::TargetShowSuccessToastPopup(const std::string& content, float duration) {
  ShowSuccessToastPopup(content, duration);
}

void PlayerModule::TargetShowInfoToastPopup(const std::string& content, float duration) {
  ShowInfoToastPopup(content, duration);
}

void PlayerModule::ShowTextEffect(std::string_view content, engine::Color colour) {
  ShowTextEffect(content, colour, transform().position());
}

void PlayerModule::ShowTextEffect(std::string_view content, engine::Color colour,
                                  engine::Vector3 position) {
  // Needs a client but not the local player, so floating text can also appear over other players'
  // characters when an Rpc brings it.
  CLIENT_ONLY();
  if (const Effect* text = FindEffect(EffectIdentifier::AnimatedText))
    text->PlayTranslatedText(position, colour, content,
                             [this](std::string_view key) { return GetText(key); });
}

void PlayerModule::TargetShowEffect(engine::Vector2 position, EffectIdentifier effectId) {
  if (const Effect* effect = FindEffect(effectId)) effect->PlayAtPosition(InWorld(position));
}

void PlayerModule::TargetShowTextEffect(const std::string& content, engine::Color colour) {
  ShowTextEffect(content, colour);
}

void PlayerModule::RpcShowEffect(EffectIdentifier effectId) {
  if (const Effect* effect = FindEffect(effectId)) effect->PlayAtTarget(gameObject());
}

void PlayerModule::RpcShowEffect(engine::Vector2 position, EffectIdentifier effectId) {
  if (const Effect* effect = FindEffect(effectId)) effect->PlayAtPosition(InWorld(position));
}

void PlayerModule::RpcShowTextEffect(const std::string& content, engine::Color colour) {
  ShowTextEffect(content, colour);
}

void PlayerModule::RpcShowTextEffect(const std::string& content, engine::Color colour,
                                     engine::Vector2 position) {
  ShowTextEffect(content, colour, InWorld(position));
}

void PlayerModule::RpcPlayConditionEffects(engine::net::NetId caster,
                                           ConditionIdentifier conditionId, int32_t damage,
                                           bool superEffective) {
  auto* database = engine().FindSingleton<DatabaseModule>();
  const Condition* condition = database ? database->GetCondition(conditionId) : nullptr;
  if (!condition) return;
  // Net id 0 stands for no caster and skips the lookup. The condition is then played with a null
  // caster object, just as when the id is not spawned on this client.
  engine::net::NetworkIdentity* found =
      caster != 0 ? engine::net::NetworkClient::Of(engine()).FindSpawned(caster) : nullptr;
  engine::GameObject* casterObject = found ? &found->gameObject() : nullptr;
  condition->PlayEffectsOnClient(casterObject, gameObject(), damage, superEffective);
}

// The two boxes swap the order of their buttons: the first button continues in the first box but
// declines in the second, so pressing the first one twice deletes nothing.
void PlayerModule::DeleteCredential() {
  if (!OnLocalPlayer(__PRETTY_FUNCTION__)) return;
  IPlayerNotices* shown = notices();
  if (!shown) return;
  engine::Ref<PlayerModule> self(this);
  auto confirm = [self] {
    IPlayerNotices* box = self ? self->notices() : nullptr;
    if (!box) return;
    // "dont_delete" has no action, so it only closes; "delete" leaves the box up.
    box->ShowMessageBox(self->GetText("delete_account_confirmation_message"),
                        self->GetText("dont_delete"), self->GetText("delete"), nullptr, [self] {
                          if (self) self->Cmd<&PlayerModule::CmdDeleteCredential>();
                        });
  };
  shown->ShowMessageBox(GetText("delete_account_warning_message"), GetText("continue"),
                        GetText("close"), confirm, nullptr);
}

void PlayerModule::CmdDeleteCredential() {
  SERVER_ONLY();
  // The token is what identifies the account in the deletion request, so an empty one ends the
  // command before anything is sent.
  if (ServerPlayerJwt.empty()) {
    engine::Log::Error("Can't delete credential. JWT is empty.");
    return;
  }
  if (!DataLoaded) return;
  NetworkModule* network = engine().FindSingleton<NetworkModule>();
  if (!network) {
    engine::Log::Error("Can't delete credential: there is no network manager");
    return;
  }
  const ServerSettings& settings = network->Settings();
  const std::string name = stats_ ? stats_->PlayerName.Value() : gameObject().name();
  // Everything the routine needs is copied here, so it can finish without this object. For a
  // player named Mira with id 42 the notice reads "Player Mira/42 has deleted his account."
  network->StartRoutine(CredentialDeletion::Run(
      engine::Ref<PlayerModule>(this), saves_, ServerPlayerJwt, WebhooksOf(settings),
      settings.DeleteCredentialFunctionEndpoint,
      engine::text::TextFormat::Format("Player {0}/{1} has deleted his account.",
                                       {name, PlayerId.Value()})));
}

void PlayerModule::RegisterRemoteCalls(engine::net::RemoteCalls<PlayerModule>& calls) {
  calls.Command<&PlayerModule::CmdChangePlayerClass>("CmdChangePlayerClass");
  calls.Command<&PlayerModule::CmdDeleteCredential>("CmdDeleteCredential");
  calls.Target<&PlayerModule::TargetShowErrorToastPopup>("TargetShowErrorToastPopup");
  calls.Target<&PlayerModule::TargetShowSuccessToastPopup>("TargetShowSuccessToastPopup");
  calls.Target<&PlayerModule::TargetShowInfoToastPopup>("TargetShowInfoToastPopup");
  calls.Target<&PlayerModule::TargetShowEffect>("TargetShowEffect");
  calls.Target<&PlayerModule::TargetShowTextEffect>("TargetShowTextEffect");
  // The overloaded functions are registered through typed member pointers, since the bare name
  // would not say which overload is meant. Each overload also gets a name of its own.
  calls.Rpc<kRpcShowEffect>("RpcShowEffect");
  calls.Rpc<kRpcShowEffectAtPosition>("RpcShowEffectAtPosition");
  calls.Rpc<kRpcShowTextEffect>("RpcShowTextEffect");
  calls.Rpc<kRpcShowTextEffectAtPosition>("RpcShowTextEffectAtPosition");
  calls.Rpc<&PlayerModule::RpcPlayConditionEffects>("RpcPlayConditionEffects");
}

void PlayerModule::OnStartServer() {
  // Drawn once per object with the header's bounds of 150 and 210, so that characters do not all
  // save at the same period.
  saveTimeInterval = engine().random().Range(minSaveInterval, maxSaveInterval + 1);
}

void PlayerModule::Update() {
  // An interval of 0 means OnStartServer has not drawn one yet.
  if (!isServer() || saveTimeInterval == 0) return;
  const double now = engine().time().time;
  // With a last save at 1000 and an interval of 180, time 1180 still waits and the first update
  // after it saves.
  if (now - lastSaveTime <= saveTimeInterval) return;
  // Moved forward before the save is requested, so a save that fails waits a full interval instead
  // of being tried again on each update.
  lastSaveTime = now;
  SavePlayerData();
}

// Catches what has changed since the last periodic save, which may be almost a whole interval old.
void PlayerModule::OnStopServer() { SavePlayerData(); }

void PlayerModule::PassClassOn() {
  // playerClass_ may be null here, so a follower has to accept having no class.
  for (IPlayerClassFollower* follower : gameObject().GetComponents<IPlayerClassFollower>())
    follower->SetPlayerClass(playerClass_);
}

bool PlayerModule::LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                            std::string&) {
  const ApiPlayerResult& p = loaded.Player;
  // A login without a token leaves this empty, and CmdDeleteCredential then refuses to run.
  ServerPlayerJwt = at.message.Jwt.value_or("");
  ServerSecretKey = p.ServerSecretKey;
  DeviceInfo = at.message.DeviceInfo;
  PlayerId = p.PlayerId;
  CredentialId = p.CredentialId;
  PlayerType = static_cast<game::PlayerType>(p.PlayerType);
  // Goes through SetPlayerClass instead of assigning the id, so that the definition is looked up
  // and the siblings receive it during loading.
  SetPlayerClass(static_cast<PlayerClassIdentifier>(p.PlayerClassId));
  return true;
}

void PlayerModule::SaveTo(ApiSavePlayerResource& record) const {
  record.ServerSecretKey = ServerSecretKey;
  record.PlayerClassId = static_cast<int32_t>(PlayerClassId.Value());
  record.DeviceInfo = DeviceInfo;
  auto* connection = connectionToClient();
  // The connection may already be gone when a save is built; "offline" then takes the place of the
  // address.
  record.Address = connection ? connection->address() : "offline";
}

// With no assembly installed, the record holds this module's part alone. SavePlayerData refuses to
// save in that case, so it does not store such a partial record.
ApiSavePlayerResource PlayerModule::BuildSaveRecord() const {
  const IPlayerAssembly* assembly = IPlayerAssembly::Installed();
  if (assembly) return assembly->BuildSaveRecord(*this);
  ApiSavePlayerResource record;
  SaveTo(record);
  return record;
}

// The callback is optional. Without an assembly it hears false at once, before this call returns;
// otherwise it is handed on to the assembly together with the save.
void PlayerModule::SavePlayerData(std::function<void(bool)> callback) {
  SERVER_ONLY();
  const IPlayerAssembly* assembly = IPlayerAssembly::Installed();
  if (!assembly) {
    engine::Log::Error("Can't save player data: no player assembly is installed");
    if (callback) callback(false);
    return;
  }
  assembly->Save(*this, std::move(callback));
}

}  // namespace game
