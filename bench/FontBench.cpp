// Text layout: the chat window's hundred lines laid out from nothing, and again after one new
// line pushes the oldest out (the common redraw), and a single line of rich text.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/font/FontSet.h"
#include "engine/font/TextBlock.h"
#include "engine/font/TextLayouter.h"

namespace {

using namespace engine::font;

FontSet& Fonts() {
  static FontSet fonts;
  return fonts;
}

std::string ChatLine(int i) {
  return "<color=#FFA500>[" + std::to_string(i % 10) + "] Player" + std::to_string(i % 17) +
         "</color>: <b>hello</b> everyone, anyone selling <color=yellow>iron ore</color>? "
         "paying well, message me " +
         std::to_string(i);
}

std::vector<std::string> Chat(int first) {
  std::vector<std::string> lines;
  for (int i = first; i < first + 100; ++i) lines.push_back(ChatLine(i));
  return lines;
}

const TextSettings kChat{.fontSize = 16, .width = 420};

void BM_ChatLayoutFromNothing(benchmark::State& state) {
  TextLayouter layouter(Fonts());
  const auto lines = Chat(0);
  for (auto _ : state) {
    TextBlock block(layouter, kChat);
    block.SetParagraphs(lines);
    benchmark::DoNotOptimize(block.Layout().quads.data());
  }
}
BENCHMARK(BM_ChatLayoutFromNothing)->Unit(benchmark::kMicrosecond);

void BM_ChatLayoutAfterOneNewLine(benchmark::State& state) {
  TextLayouter layouter(Fonts());
  TextBlock block(layouter, kChat);
  std::vector<std::vector<std::string>> frames{Chat(0), Chat(1)};
  int frame = 0;
  for (auto _ : state) {
    // Alternating between two windows of the chat costs one line each way, like a new message.
    block.SetParagraphs(frames[frame ^= 1]);
    benchmark::DoNotOptimize(block.Layout().quads.data());
  }
}
BENCHMARK(BM_ChatLayoutAfterOneNewLine)->Unit(benchmark::kMicrosecond);

void BM_ChatRedrawUnchanged(benchmark::State& state) {
  TextLayouter layouter(Fonts());
  TextBlock block(layouter, kChat);
  block.SetParagraphs(Chat(0));
  for (auto _ : state) benchmark::DoNotOptimize(block.Layout().quads.data());
}
BENCHMARK(BM_ChatRedrawUnchanged);

void BM_LayoutOneRichLine(benchmark::State& state) {
  TextLayouter layouter(Fonts());
  const std::string line = ChatLine(3);
  for (auto _ : state) benchmark::DoNotOptimize(layouter.Layout(line, kChat).quads.data());
}
BENCHMARK(BM_LayoutOneRichLine)->Unit(benchmark::kMicrosecond);

}  // namespace
