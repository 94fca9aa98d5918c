#include "game/world/MapGridModule.h"

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/SideGuards.h"
#include "game/core/IClientPreferences.h"
#include "game/core/PlayerMapModule.h"

namespace game {

MapGridModule* MapGridModule::OfLocalPlayer(engine::Engine& engine) {
  const std::vector<MapGridModule*> grids = engine.FindObjectsOfType<MapGridModule>(true);
  if (grids.empty()) return nullptr;
  // A client keeps the maps it showed before loaded for a while: the one that counts is the
  // character's.
  auto* client = engine.FindSubsystem<engine::net::NetworkClient>();
  engine::net::NetworkIdentity* player = client ? client->localPlayer() : nullptr;
  if (auto* map = player ? player->GetComponent<PlayerMapModule>() : nullptr) {
    for (MapGridModule* grid : grids)
      if (grid->gameObject().scene() == map->CurrentSceneName.Value()) return grid;
    return nullptr;
  }
  return grids.front();
}

void MapGridModule::Start() {
  if (!engine::net::ClientActive(*this)) return;
  // One music change at a time in the whole client: the map being left may still be fading.
  for (MapGridModule* grid : engine().FindObjectsOfType<MapGridModule>(true))
    if (grid != this) grid->StopRoutine(grid->musicChange_);
  musicChange_ = StartRoutine(ChangeMusic());
}

engine::Routine MapGridModule::ChangeMusic() {
  engine::GameObject* tagged = engine().FindWithTag(kMusicTag, /*includeInactive=*/true);
  auto* music = tagged ? tagged->GetComponent<engine::audio::AudioSource>() : nullptr;
  if (!music) co_return;
  if (bgmAudioClip.empty()) {
    music->Stop();
    music->SetMute(true);
    co_return;
  }
  music->SetMute(false);
  // The fade starts from the player's chosen volume and comes back to it, never from wherever an
  // interrupted fade had left the source.
  const auto* prefs = engine().FindSingleton<IClientPreferences>();
  const float volume = prefs ? prefs->MusicVolume() : music->volume();
  music->SetVolume(volume);
  while (music->volume() > 0) {
    music->SetVolume(music->volume() - volume * engine().time().deltaTime * kMusicFadeSpeed);
    co_await engine::NextFrame();
  }
  music->Stop();
  music->SetVolume(volume);
  music->SetLoop(true);
  auto clip = engine::audio::Audio::Of(engine()).clips().LoadStream(bgmAudioClip);
  if (!clip) {
    engine::Log::Error("Map: cannot play the music '{}'", bgmAudioClip);
    co_return;
  }
  music->SetClip(std::move(clip));
  music->Play();
}

}  // namespace game
