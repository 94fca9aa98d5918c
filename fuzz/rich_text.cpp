// Rich text as players write it (chat, names, guild texts): the first byte picks the settings
// (box width, alignment, upper case, tags on or off), the rest is the text, parsed, laid out and
// drawn onto a small surface. Every quad must come from inside its atlas.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/font/FontSet.h"
#include "engine/font/RichText.h"
#include "engine/font/SurfaceDraw.h"
#include "engine/font/TextLayouter.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzz::QuietLogs();
  using namespace engine::font;
  static FontSet fonts;
  static SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, 96, 48, 32, SDL_PIXELFORMAT_RGBA32);
  const uint8_t pick = data[0];
  const auto text = fuzz::Text(data + 1, size - 1);

  const TextStyle base;
  for (const auto& runs : {RichText::Parse(text, base), RichText::Plain(text, base)}) {
    size_t characters = 0;
    for (const auto& run : runs) {
      if (run.text.empty()) std::abort();
      characters += run.text.size();
    }
    if (characters > text.size()) std::abort();
  }

  TextSettings settings;
  settings.width = static_cast<float>((pick & 0x07) * 24);
  settings.height = 48;
  settings.horizontal = static_cast<HorizontalAlign>((pick >> 3) % 3);
  settings.vertical = static_cast<VerticalAlign>((pick >> 5) % 3);
  settings.upperCase = (pick & 0x40) != 0;
  settings.richText = (pick & 0x80) == 0;
  TextLayouter layouter(fonts);
  const TextLayout layout = layouter.Layout(text, settings);
  for (const auto& quad : layout.quads) {
    const SDL_Surface* atlas = quad.atlas ? quad.atlas->Surface() : nullptr;
    if (!atlas || quad.source.x < 0 || quad.source.y < 0 ||
        quad.source.x + quad.source.width > atlas->w ||
        quad.source.y + quad.source.height > atlas->h)
      std::abort();
  }
  SDL_FillRect(surface, nullptr, 0);
  DrawLayout(surface, layout, 0, 0);
  return 0;
}
