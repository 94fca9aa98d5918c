// The interface's per-frame costs: laying out a large tree again, and drawing a HUD that did
// not change (which should allocate nothing).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/font/FontSet.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

// Counts calls to the replaced operator new from every thread, hence the atomic. It only ever
// grows, so a reader takes the difference of two loads. Relaxed order is enough, since no other
// data is published through it.
std::atomic<long> allocations{0};

}  // namespace

// Every allocation counted; g++ sees the replaced pair as mismatched where it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  // The standard array and nothrow forms end up here too, so they are counted. Memory a C library
  // takes from malloc directly is not.
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would read as a failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both forms of delete have to hand it to
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;

// An engine with one canvas at its root, the base of each benchmark here. The member order
// matters: ui is bound from engine in the initializer list, so engine has to be declared, and so
// built, first.
struct Tree {
  explicit Tree(Vector2 screen) : ui(engine::ui::UiSystem::Of(engine)) {
    ui.SetScreenSize(screen);
    auto& object = engine.CreateObject("Canvas");
    root = &object.AddComponent<RectTransform>();
    canvas = &object.AddComponent<engine::ui::Canvas>();
    object.AddComponent<engine::ui::CanvasScaler>();
  }
  RectTransform& Node(RectTransform& parent, Vector2 size) {
    auto& object = engine.CreateObject("Node");
    object.SetParent(&parent.gameObject(), false);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    return rect;
  }

  engine::Engine engine;
  engine::ui::UiSystem& ui;
  RectTransform* root = nullptr;
  engine::ui::Canvas* canvas = nullptr;
};

// 1,000 nodes: a column of 50 rows, each a row of 19 sized cells, all in layout groups.
void BM_RelayoutThousandNodes(benchmark::State& state) {
  Tree tree({1920, 1080});
  auto& column = tree.Node(*tree.root, {1800, 1000});
  column.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>().SetSpacing(2);
  // The column is already counted; the root is not. 49 full rows bring the count to 1 + 49 * 20 =
  // 981, the last row makes it 982, and the inner bound stops that row at 18 cells, for exactly
  // 1000.
  int nodes = 1;
  for (int r = 0; r < 50; ++r) {
    auto& row = tree.Node(column, {1800, 18});
    row.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>().SetSpacing(4);
    ++nodes;
    for (int c = 0; c < 19 && nodes < 1000; ++c, ++nodes) {
      auto& cell = tree.Node(row, {80, 18});
      cell.gameObject().AddComponent<engine::ui::LayoutElement>().SetPreferredSize(80, 18);
      cell.gameObject().AddComponent<engine::ui::Image>();
    }
  }
  // One untimed pass, so that work needed only the first time stays out of the loop.
  tree.canvas->Rebuild();
  for (auto _ : state) {
    tree.canvas->Rebuild();
    benchmark::ClobberMemory();
  }
  state.counters["nodes"] = nodes;
}
BENCHMARK(BM_RelayoutThousandNodes)->Unit(benchmark::kMicrosecond);

// A HUD's worth: bars, a hotbar of 12 slots with icons, cooldown pies and key labels, a chat
// box of 12 lines and a few captions, drawn offscreen in software at 1280 x 720, unchanged.
void BM_DrawHudTree(benchmark::State& state) {
  // Set before the window is made, since SDL looks at the variable when its video starts. The
  // final 1 replaces a value already in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::render::Window window(
      engine::render::WindowOptions{.width = 1280, .height = 720, .offscreen = true});
  // Declared before the tree so that it is destroyed after it: the UI system is given a pointer to
  // it.
  engine::font::FontSet fonts;
  Tree tree({1280, 720});
  tree.ui.SetFonts(&fonts);
  int nodes = 0;
  // Returns a reference to the component itself, because callers go on to set its fill or use its
  // rectTransform as a parent. Anchors and pivot are all {0, 0}, so positions are measured from
  // one corner of the parent.
  auto image = [&](RectTransform & parent, Vector2 at, Vector2 size, engine::Color color) -> auto& {
    auto& rect = tree.Node(parent, size);
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition(at);
    auto& i = rect.gameObject().AddComponent<engine::ui::Image>();
    i.SetColor(color);
    ++nodes;
    return i;
  };
  auto text = [&](RectTransform& parent, Vector2 at, Vector2 size, const std::string& s, int px) {
    auto& rect = tree.Node(parent, size);
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition(at);
    auto& t = rect.gameObject().AddComponent<engine::ui::Text>();
    t.SetFontSize(px);
    t.SetText(s);
    ++nodes;
  };
  for (int b = 0; b < 3; ++b) {
    auto& back = image(*tree.root, {20, 1000.0f - b * 30}, {300, 24}, {0, 0, 0, 0.6f});
    // Inset by 2 on each side: 300 - 4 by 24 - 4.
    auto& fill = image(back.rectTransform(), {2, 2}, {296, 20}, {0.8f, 0.2f, 0.2f, 1});
    fill.SetType(engine::ui::Image::Type::Filled);
    fill.SetFillMethod(engine::ui::Image::FillMethod::Horizontal);
    fill.SetFillAmount(0.4f + b * 0.2f);
    text(back.rectTransform(), {8, 2}, {280, 20}, "1234 / 2000", 16);
  }
  for (int s = 0; s < 12; ++s) {
    auto& slot = image(*tree.root, {460.0f + s * 84, 20}, {80, 80}, {0.2f, 0.2f, 0.25f, 1});
    image(slot.rectTransform(), {8, 8}, {64, 64}, {0.5f, 0.6f, 0.9f, 1});
    auto& pie = image(slot.rectTransform(), {0, 0}, {80, 80}, {0, 0, 0, 0.5f});
    pie.SetType(engine::ui::Image::Type::Filled);
    // Runs from 0 in the first slot to 11/12 in the last. The float divisor matters: integer
    // division would give 0 for all twelve.
    pie.SetFillAmount(s / 12.0f);
    text(slot.rectTransform(), {4, 56}, {30, 20}, std::to_string(s + 1), 14);
  }
  auto& chat = image(*tree.root, {20, 120}, {600, 300}, {0, 0, 0, 0.4f});
  for (int l = 0; l < 12; ++l)
    text(chat.rectTransform(), {6, 276.0f - l * 22}, {590, 22},
         "<color=yellow>[Guild]</color> Player" + std::to_string(l) + ": meet at the north gate",
         16);
  for (int c = 0; c < 6; ++c)
    text(*tree.root, {1600, 900.0f - c * 30}, {300, 28}, "<b>Quest</b> step " + std::to_string(c),
         20);
  SDL_Renderer* renderer = window.renderer();
  // The first draw is left untimed, so the loop sees only repeats of an unchanged tree.
  tree.ui.Render(renderer);
  long before = 0;
  for (auto _ : state) {
    // Loaded afresh each iteration, so that what the counter's own key and map entry allocate is
    // not charged to the next frame. The counter is overwritten each time: it reports the last
    // frame, not an average.
    before = allocations.load(std::memory_order_relaxed);
    tree.ui.Render(renderer);
    state.counters["allocations/frame"] =
        static_cast<double>(allocations.load(std::memory_order_relaxed) - before);
  }
  // 9 for the bars, 48 for the slots, 13 for the chat and 6 captions: 76, the canvas root not
  // counted.
  state.counters["nodes"] = nodes;
}
BENCHMARK(BM_DrawHudTree)->Unit(benchmark::kMicrosecond);

// The chat: a text of 100 lines in a fitted box, one line added and the oldest dropped per
// iteration, laid out and drawn again.
void BM_ChatTextNewLine(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::render::Window window(
      engine::render::WindowOptions{.width = 640, .height = 360, .offscreen = true});
  engine::font::FontSet fonts;
  Tree tree({640, 360});
  tree.ui.SetFonts(&fonts);
  auto& box = tree.Node(*tree.root, {600, 100});
  box.gameObject().AddComponent<engine::ui::ContentSizeFitter>().SetVerticalFit(
      engine::ui::ContentSizeFitter::FitMode::PreferredSize);
  auto& text = box.gameObject().AddComponent<engine::ui::Text>();
  text.SetFontSize(16);
  std::vector<std::string> lines;
  for (int i = 0; i < 100; ++i)
    lines.push_back("<color=yellow>[World]</color> Player" + std::to_string(i) +
                    ": anyone selling iron ore near the harbour?");
  // Builds the whole text anew, with a newline after every line, the last included. The loop calls
  // it, so its copying and allocations are part of the measured time.
  auto join = [&] {
    std::string all;
    for (const auto& l : lines) (all += l) += '\n';
    return all;
  };
  text.SetText(join());
  tree.ui.Render(window.renderer());
  // Carries on from the initial players 0 to 99, so every added line is new and the text differs
  // on each iteration.
  int next = 100;
  for (auto _ : state) {
    // One out, one in keeps the count at 100. The added lines are shorter and carry no colour tag,
    // so after 100 iterations none of the tagged ones are left.
    lines.erase(lines.begin());
    lines.push_back("Player" + std::to_string(next++) + ": selling a bronze sword");
    text.SetText(join());
    tree.ui.Render(window.renderer());
  }
  state.counters["lines"] = 100;
}
BENCHMARK(BM_ChatTextNewLine)->Unit(benchmark::kMicrosecond);

}  // namespace
