/*
 * Holds one entry per character with a save waiting or in flight, and posts them to the backend.
 * Enqueue fills the entry's waiting slot and journals the save; Update picks the entries that are
 * due and starts Post for each. Post takes the save out of the slot, awaits the answer, and either
 * puts the save back with a pause or settles it in the journal and calls Finish. Finish removes an
 * entry that has nothing left and tells the callbacks. The posting flag keeps a character to one
 * post at a time, so each save can carry the token the previous one brought.
 */
#include "game/player/SaveQueue.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/http/HttpAwaiter.h"
#include "engine/http/HttpResponse.h"
#include "engine/net/NetworkServer.h"
#include "game/core/ApiModule.h"
#include "game/core/NetworkModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/player/SaveJournal.h"

namespace game {
namespace {

struct SaveAnswer {
  ApiResponse<ApiSavePlayerResult> answer;
  // Nobody answered for the backend: no connection, a time-out, an error status of its own or
  // a proxy's, or a body that is no answer. The save may go again.
  bool retry = false;
};

// One post of a save record, awaited by the queue's routine.
class SaveCall {
 public:
  // request_ is declared before awaiter_ and so is initialized first: it reads url before the
  // second initializer moves it away.
  SaveCall(std::string url, const ApiSavePlayerResource& record)
      : request_{engine::http::HttpMethod::Post,
                 api_detail::AddressForLog(url, ApiRequestOptions{})},
        awaiter_{api_detail::Start(engine::http::HttpMethod::Post, std::move(url),
                                   ToJsonText(record), ApiModule::PostTimeoutSeconds)} {}

  bool await_ready() const noexcept { return awaiter_.await_ready(); }
  void await_suspend(engine::Routine::Handle routine) const { awaiter_.await_suspend(routine); }
  SaveAnswer await_resume() const {
    const engine::http::HttpResponse response = awaiter_.await_resume();
    SaveAnswer out;
    out.answer = api_detail::DecodeAnswer<ApiSavePlayerResult>(
        response, request_, [](const nlohmann::ordered_json& json, void* into) {
          ReadJson(json, *static_cast<ApiResponse<ApiSavePlayerResult>*>(into));
        });
    const int status = response.status;
    // Decides between trying again and taking the answer as final. A 503 goes again; a 400 whose
    // body decodes to an answer with errors counts as a refusal and is not repeated.
    out.retry = out.answer.LocalFailure || !response.transportOk || status == 408 ||
                status == 429 || status >= 500;
    return out;
  }

 private:
  api_detail::Request request_;
  engine::http::HttpAwaiter awaiter_;
};

// Falls back to the object's name when the player has no stats module.
std::string CharacterName(const PlayerModule& player) {
  const PlayerStatsModule* stats = player.stats();
  return stats ? stats->PlayerName.Value() : player.gameObject().name();
}

}  // namespace

SaveQueue::SaveQueue(SaveSettings settings) : settings_(std::move(settings)) {
  // Without a folder journal_ stays null, which is why each later use checks it first.
  if (settings_.DataFolder.empty()) return;
  journal_ = std::make_unique<SaveJournal>(settings_.DataFolder, settings_.JournalLimitBytes);
  const std::vector<JournaledSave> pending = journal_->Pending();
  for (const JournaledSave& save : pending) {
    Character& c = characters_[save.PlayerId];
    c.name = save.Name;
    c.jwt = save.Jwt;
    // These entries have no player object or link, so Post uses the journal's token. Their lines
    // are already in the file and are not appended again; nextTry is 0, so they go out as soon as
    // ReadyToPost allows.
    c.waiting = Save{save.Sequence, save.Record, {}};
  }
  if (!pending.empty())
    engine::Log::Info("Save journal {}: {} save(s) of the last run to post again",
                      journal_->path().string(), pending.size());
}

// Defined here because the header has SaveJournal as a forward declaration, and unique_ptr needs
// the full type to delete it.
SaveQueue::~SaveQueue() = default;

void SaveQueue::Awake() {
  // The first queue to wake becomes the engine's singleton; OnDestroy clears it just when it is
  // this one.
  if (!engine().FindSingleton<SaveQueue>()) engine().SetSingleton<SaveQueue>(this);
}

void SaveQueue::OnDestroy() {
  if (engine().FindSingleton<SaveQueue>() == this) engine().SetSingleton<SaveQueue>(nullptr);
  // What has not been answered stays in the journal for the next start.
  if (!characters_.empty())
    engine::Log::Warning("{} save(s) not delivered at exit{}", characters_.size(),
                         journal_ ? ", kept in the save journal" : "");
}

SaveQueue* SaveQueue::Find(const engine::Engine& engine) {
  return engine.FindSingleton<SaveQueue>();
}

SaveQueue* SaveQueue::Of(engine::Engine& engine) {
  if (SaveQueue* found = Find(engine)) return found;
  NetworkModule* network = engine.FindSingleton<NetworkModule>();
  if (!network) return nullptr;
  return &network->gameObject().AddComponent<SaveQueue>();
}

double SaveQueue::Now() const { return engine().RealTime(); }

void SaveQueue::Enqueue(PlayerModule& player, ApiSavePlayerResource record,
                        std::function<void(bool)> done) {
  const int32_t playerId = player.PlayerId.Value();
  const std::string name = CharacterName(player);
  auto found = characters_.find(playerId);
  // The limit counts characters, not saves: one that already has an entry can still replace its
  // save when the queue is full.
  if (found == characters_.end() &&
      characters_.size() >= static_cast<size_t>(settings_.QueueLimit)) {
    engine::Log::Error("Save queue full ({} characters): the save of {} is not kept",
                       characters_.size(), name);
    if (done) done(false);
    return;
  }
  Character& c = found != characters_.end() ? found->second : characters_[playerId];
  c.name = name;
  c.player = engine::Ref<PlayerModule>(&player);
  c.link = player.saveQueue();
  // A save in flight hands its answer's token on; otherwise the object's is the newest.
  if (!c.posting) c.jwt = player.ServerPlayerJwt;
  Save save{nextSequence_++, std::move(record), {}};
  // The journal's counter replaces the queue's own, since it continues after the numbers read from
  // the file and Settle finds the line by this number.
  if (journal_) save.sequence = journal_->NextSequence();
  // Callers of the replaced save keep their place ahead of the new one.
  if (c.waiting) save.done = std::move(c.waiting->done);
  if (done) save.done.push_back(std::move(done));
  if (journal_) {
    JournaledSave line{save.sequence, playerId, name, c.jwt, save.record};
    if (!journal_->Append(line))
      engine::Log::Error("Save journal full: the save of {} is kept in memory only", name);
  }
  // nextTry is left alone, so a new save of a character in back-off waits out the running pause.
  c.waiting = std::move(save);
}

engine::Signal SaveQueue::Settled(int32_t playerId) const {
  auto found = characters_.find(playerId);
  if (found != characters_.end()) return found->second.settled;
  // With no entry there is nothing to wait for, so the caller gets a signal that is already set.
  engine::Signal settled;
  settled.Set();
  return settled;
}

void SaveQueue::RetryNow() {
  // Ends the pause; the post itself starts in the next Update that is ready. The failure count
  // stays, so another failure still lengthens the pause.
  for (auto& [id, c] : characters_) c.nextTry = 0;
}

void SaveQueue::RetryNow(int32_t playerId) {
  if (auto found = characters_.find(playerId); found != characters_.end())
    found->second.nextTry = 0;
}

std::vector<int32_t> SaveQueue::PendingCharacters() const {
  std::vector<int32_t> ids;
  for (const auto& [id, c] : characters_) ids.push_back(id);
  return ids;
}

// The reference points into the entry, so it must not be kept past the moment Finish erases it.
const std::string& SaveQueue::NameOf(int32_t playerId) const {
  static const std::string none;
  auto found = characters_.find(playerId);
  return found != characters_.end() ? found->second.name : none;
}

bool SaveQueue::ReadyToPost() const {
  // Before the server listens its settings are not there yet: the journal's saves wait.
  const auto* server = engine::net::NetworkServer::Find(engine());
  // The network module is checked too because Post reads the endpoint from it without a check of
  // its own.
  return server && server->active() && engine().FindSingleton<NetworkModule>();
}

void SaveQueue::Update() {
  if (characters_.empty() || !ReadyToPost()) return;
  const double now = Now();
  // Ids are gathered first and handled after the loop, because Finish erases entries and its
  // callbacks may queue new ones.
  std::vector<int32_t> due;
  std::vector<int32_t> deleted;
  for (auto& [id, c] : characters_) {
    if (c.posting || !c.waiting || c.nextTry > now) continue;
    // The account deletion goes first; once it is through nothing may write the account back.
    if (c.link && c.link->deleted) {
      deleted.push_back(id);
      continue;
    }
    // While a deletion runs the save is held back: it is posted if the deletion fails and dropped
    // if it succeeds.
    if (c.link && c.link->deletionsRunning > 0) continue;
    due.push_back(id);
  }
  for (int32_t id : deleted) {
    Character& c = characters_.at(id);
    // The callbacks are moved out before the reset destroys the save that holds them.
    std::vector<std::function<void(bool)>> done = std::move(c.waiting->done);
    c.waiting.reset();
    // Recorded in the journal as well, or the next start would post the save of a deleted account.
    if (journal_) journal_->Forget(id);
    Finish(id, {id, c.name, SaveResult::Outcome::Dropped, "the account was deleted"},
           std::move(done));
  }
  for (int32_t id : due) StartRoutine(Post(id));
}

engine::Routine SaveQueue::Post(int32_t playerId) {
  Save save;
  std::string url;
  {
    // The slot is emptied before the wait, so that a save queued meanwhile finds it free and does
    // not overwrite the one in flight.
    Character& c = characters_.at(playerId);
    save = std::move(*c.waiting);
    c.waiting.reset();
    c.posting = true;
    if (c.link) c.link->busy = true;
    // The token is chosen at post time, not when the save was queued, as an earlier post may have
    // brought a newer one. A live player object has precedence over the entry's copy.
    save.record.Jwt = c.player ? c.player->ServerPlayerJwt : c.jwt;
    url = engine().FindSingleton<NetworkModule>()->Settings().SavePlayerFunctionEndpoint;
  }
  SaveCall call(std::move(url), save.record);
  SaveAnswer answer = co_await call;

  // The entry is still there after the wait: Finish is what erases entries, and it spares one that
  // is posting.
  Character& c = characters_.at(playerId);
  c.posting = false;
  if (c.link) c.link->busy = false;
  if (answer.retry) {
    ++c.failures;
    // With the defaults of 1 and 60 seconds the pauses run 1, 2, 4, 8, 16, 32, and from the
    // seventh failure 60, as 64 is capped.
    const double pause = std::min(settings_.RetryMaxSeconds,
                                  settings_.RetryFirstSeconds * std::pow(2.0, c.failures - 1));
    c.nextTry = Now() + pause;
    engine::Log::Warning("Save of {} not delivered (attempt {}), next try in {:.1f} s", c.name,
                         c.failures, pause);
    // A newer save that came meanwhile goes in this one's place, and answers its callbacks too.
    if (c.waiting) {
      for (auto& f : save.done) c.waiting->done.push_back(std::move(f));
    } else {
      // The save keeps its sequence, so its journal line stays valid and is settled by a later
      // attempt.
      c.waiting = std::move(save);
    }
    co_return;
  }
  c.failures = 0;
  // A newer save that came during the post may go at the next Update.
  c.nextTry = 0;
  SaveResult result{playerId, c.name, SaveResult::Outcome::Delivered, {}};
  if (answer.answer.HasErrors) {
    engine::Log::Error("Can't save player {}. Error: {}", c.name, answer.answer.Message);
    result.Result = SaveResult::Outcome::Refused;
    result.Message = answer.answer.Message;
    // A refusal is final, so the line is settled too, but it brings no token and the known one
    // stays.
    if (journal_) journal_->Settle(save.sequence, playerId, "");
  } else {
    // The new token goes to the entry, the player object, the link and the journal, so that
    // whichever outlives the others has it for the next save.
    const std::string& next = answer.answer.Object.Jwt;
    c.jwt = next;
    if (c.player) c.player->ServerPlayerJwt = next;
    if (c.link) c.link->jwt = next;
    if (journal_) journal_->Settle(save.sequence, playerId, next);
  }
  // May erase the entry, so c must not be used after this call.
  Finish(playerId, std::move(result), std::move(save.done));
}

void SaveQueue::Finish(int32_t playerId, SaveResult result,
                       std::vector<std::function<void(bool)>> done) {
  auto found = characters_.find(playerId);
  // If a newer save waits, the entry stays and its signal is not set, while this save's callbacks
  // still run.
  if (found != characters_.end() && !found->second.posting && !found->second.waiting) {
    found->second.settled.Set();
    characters_.erase(found);
  }
  // Called after the erase, so a callback that asks about the character or queues a new save meets
  // the updated map.
  if (onResult) onResult(result);
  const bool accepted = result.Result == SaveResult::Outcome::Delivered;
  for (auto& f : done)
    if (f) f(accepted);
}

}  // namespace game
