#pragma once
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace audio_test {

// A mono 16-bit WAV of a sine tone: a clip of known length for the mixer to decode.
inline std::vector<uint8_t> SineWav(double seconds, int rate = 22050, double hz = 440) {
  const auto frames = static_cast<uint32_t>(seconds * rate);
  std::vector<uint8_t> out;
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  put32(36 + frames * 2);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(static_cast<uint32_t>(rate));
  put32(static_cast<uint32_t>(rate) * 2);
  put16(2);
  put16(16);
  tag("data");
  put32(frames * 2);
  for (uint32_t i = 0; i < frames; ++i) {
    put16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(2 * M_PI * hz * i / rate))));
  }
  return out;
}

// Tests never need a sound device.
inline void UseDummyAudio() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

}  // namespace audio_test
