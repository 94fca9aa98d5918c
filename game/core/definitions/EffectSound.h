#pragma once
#include <string>

namespace game {

// One sound of an effect's object: a sample under the content folder, played once that many
// seconds after the effect starts.
struct EffectSound {
  std::string sfxAudioClip;
  float sfxPlayDelay = 0;
};

}  // namespace game
