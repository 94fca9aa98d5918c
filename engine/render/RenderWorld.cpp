/*
 * Keeps the cameras, renderers and lights registered with it and turns them into a frame. Render
 * sorts the cameras by depth and hands each to RenderCamera, which sets the target and viewport,
 * runs the begin hooks, clears, then sorts and draws the active renderers, applies the lights and
 * runs the end hooks. drawList_ is shared scratch space, refilled for each camera. The lists hold
 * plain pointers they do not own: Add sets an item's world_ back pointer, and Remove or the
 * destructor nulls it.
 */
#include "engine/render/RenderWorld.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/font/FontSet.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/ColorBytes.h"
#include "engine/render/Light2D.h"
#include "engine/render/LightMap.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextPainter.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Window.h"

namespace engine::render {

namespace {

template <typename T>
void AddTo(std::vector<T*>& list, T& item) {
  // Adding an item twice leaves one entry at its first place, so a camera is not rendered twice in
  // a frame.
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <typename T>
void RemoveFrom(std::vector<T*>& list, T& item) {
  // Keeps the order of the rest, which settles ties between cameras of equal depth and which
  // global light is found first.
  list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

}  // namespace

RenderWorld::RenderWorld(Window& window, std::filesystem::path content)
    : window_(window),
      textures_(std::make_unique<TextureCache>(window.renderer(), std::move(content))),
      lightMap_(std::make_unique<LightMap>(window.renderer(), window.accelerated())) {}

RenderWorld::~RenderWorld() {
  // Components may outlive the world; with world_ null, a renderer disabled later does not call
  // into a destroyed one.
  for (Renderer* r : renderers_) r->world_ = nullptr;
  for (Camera* c : cameras_) c->world_ = nullptr;
  for (Light2D* l : lights_) l->world_ = nullptr;
}

TextPainter& RenderWorld::text() {
  if (!text_) {
    // The fonts come first because the painter lays out with them. If opening them throws, both
    // pointers stay null and the next call tries again.
    if (!fonts_) fonts_ = std::make_unique<font::FontSet>();
    text_ = std::make_unique<TextPainter>(window_.renderer(), *fonts_);
  }
  return *text_;
}

void RenderWorld::SetLightMapDivisor(int divisor) { lightMap_->SetDivisor(divisor); }

void RenderWorld::Add(Light2D& light) {
  light.world_ = this;
  AddTo(lights_, light);
}

void RenderWorld::Remove(Light2D& light) {
  RemoveFrom(lights_, light);
  light.world_ = nullptr;
}

void RenderWorld::ApplyLights(Camera& camera, const CameraView& view) {
  const Light2D* global = nullptr;
  for (const Light2D* light : lights_)
    if (light->Type == LightType::Global && light->isActiveAndEnabled()) {
      // The first active global light in the list sets the ambient; later ones do not add to it.
      global = light;
      break;
    }
  // Unlit when nothing lights the world at all.
  if (!camera.AmbientOverride && lights_.empty()) return;
  // Stays black when lights are registered but there is neither an override nor an active global
  // light.
  Color ambient{0, 0, 0, 1};
  if (camera.AmbientOverride) {
    ambient = *camera.AmbientOverride;
  } else if (global) {
    // A colour of (1, 0.8, 0.6) at intensity 0.5 gives an ambient of (0.5, 0.4, 0.3).
    ambient = {global->Color.r * global->Intensity, global->Color.g * global->Intensity,
               global->Color.b * global->Intensity, 1};
  }
  lightMap_->Apply(view, ambient, lights_);
}

void RenderWorld::SetSortingLayers(std::vector<std::string> names) {
  sortingLayers_ = std::move(names);
  sortingIndex_.clear();
  // emplace keeps the first index of a repeated name: Ground, Units, Ground gives Ground 0 and
  // Units 1, and Default is then appended as 3.
  for (size_t i = 0; i < sortingLayers_.size(); ++i)
    sortingIndex_.emplace(sortingLayers_[i], static_cast<int>(i));
  // SortingLayerIndex falls back to Default with at(), which would throw if the entry were
  // missing.
  if (!sortingIndex_.contains("Default")) {
    sortingIndex_.emplace("Default", static_cast<int>(sortingLayers_.size()));
    sortingLayers_.push_back("Default");
  }
}

int RenderWorld::SortingLayerIndex(std::string_view name) const {
  if (auto found = sortingIndex_.find(std::string(name)); found != sortingIndex_.end())
    return found->second;
  return sortingIndex_.at("Default");
}

uint64_t RenderWorld::AddBeginCameraRendering(CameraHook hook) {
  // Both hook lists draw ids from one counter, so RemoveHook needs only the id and not which list
  // it came from.
  beginHooks_.push_back({nextHook_, std::move(hook)});
  return nextHook_++;
}

uint64_t RenderWorld::AddEndCameraRendering(CameraHook hook) {
  endHooks_.push_back({nextHook_, std::move(hook)});
  return nextHook_++;
}

void RenderWorld::RemoveHook(uint64_t id) {
  for (auto* hooks : {&beginHooks_, &endHooks_})
    std::erase_if(*hooks, [id](const Hook& h) { return h.id == id; });
}

void RenderWorld::Add(Renderer& renderer) {
  renderer.world_ = this;
  // A renderer enabled again gets a new, higher number and so draws after its equals.
  renderer.sequence_ = nextSequence_++;
  renderer.slot_ = renderers_.size();
  renderers_.push_back(&renderer);
}

void RenderWorld::Remove(Renderer& renderer) {
  const size_t slot = renderer.slot_;
  // Removal in constant time: the last renderer moves into the gap and learns its new slot.
  // Removing B from A, B, C leaves A, C with C in slot 1. The check makes removing an unregistered
  // renderer harmless. The list's order is therefore not the drawing order; sequence_ carries
  // that.
  if (slot < renderers_.size() && renderers_[slot] == &renderer) {
    renderers_[slot] = renderers_.back();
    renderers_[slot]->slot_ = slot;
    renderers_.pop_back();
  }
  renderer.world_ = nullptr;
}

void RenderWorld::Add(Camera& camera) {
  camera.world_ = this;
  AddTo(cameras_, camera);
}

void RenderWorld::Remove(Camera& camera) {
  RemoveFrom(cameras_, camera);
  camera.world_ = nullptr;
}

void RenderWorld::RunHooks(const std::vector<Hook>& hooks, Camera& camera) {
  // A hook may add or remove hooks: walk a copy.
  const std::vector<Hook> calls = hooks;
  for (const Hook& hook : calls) hook.call(camera);
}

void RenderWorld::Render() {
  // Sorting a copy keeps cameras_ in the order of registration, and the stable sort keeps that
  // order among equal depths.
  std::vector<Camera*> order = cameras_;
  std::stable_sort(order.begin(), order.end(),
                   [](const Camera* a, const Camera* b) { return a->Depth < b->Depth; });
  SDL_Renderer* sdl = window_.renderer();
  // What no camera covers is black, not the last frame.
  SDL_SetRenderTarget(sdl, nullptr);
  SDL_RenderSetViewport(sdl, nullptr);
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
  SDL_RenderClear(sdl);
  for (Camera* camera : order) RenderCamera(*camera);
  SDL_SetRenderTarget(sdl, nullptr);
  SDL_RenderSetViewport(sdl, nullptr);
}

void RenderWorld::RenderCamera(Camera& camera) {
  SDL_Renderer* sdl = window_.renderer();
  const Rect pixels = camera.pixelRect();
  // A camera with no area is skipped whole, its hooks included.
  if (pixels.width <= 0 || pixels.height <= 0) return;
  SDL_SetRenderTarget(sdl, camera.TargetTexture ? camera.TargetTexture->sdl() : nullptr);
  // SDL counts rows from the top.
  const SDL_Rect viewport{static_cast<int>(pixels.x),
                          static_cast<int>(camera.outputHeight() - pixels.y - pixels.height),
                          static_cast<int>(pixels.width), static_cast<int>(pixels.height)};
  // The viewport goes with the current target, so the target is switched first. In an output 720
  // high, a camera rectangle at y 0 with height 180 starts at row 720 - 0 - 180 = 540.
  SDL_RenderSetViewport(sdl, &viewport);
  RunHooks(beginHooks_, camera);

  if (camera.ClearBackground) {
    const ColorBytes bg = ToBytes(camera.BackgroundColor);
    // SDL_RenderClear would ignore the viewport and wipe other cameras' areas, so a rectangle is
    // filled instead. Without blending, a translucent background replaces the old pixels rather
    // than mixing with them.
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, bg.r, bg.g, bg.b, bg.a);
    const SDL_Rect all{0, 0, viewport.w, viewport.h};
    SDL_RenderFillRect(sdl, &all);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  }

  CameraView view;
  view.renderer = sdl;
  view.center = camera.transform().position();
  view.pixelsPerUnit = camera.pixelsPerUnit();
  view.width = viewport.w;
  view.height = viewport.h;
  view.bounds = camera.WorldBounds();

  drawList_.clear();
  for (Renderer* r : renderers_) {
    if (!r->isActiveAndEnabled()) continue;
    // The sort keys are worked out once per renderer here, so comparisons need no layer lookup or
    // transform.
    drawList_.push_back({SortingLayerIndex(r->SortingLayer), r->SortingOrder,
                         r->transform().position().y, r->sequence_, r});
  }
  // Sequence numbers differ, so the order is fully determined without a stable sort. Within one
  // layer and order, a renderer at y 3 is drawn before one at y 1.
  std::sort(drawList_.begin(), drawList_.end(), [](const DrawEntry& a, const DrawEntry& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.y != b.y) return a.y > b.y;
    return a.sequence < b.sequence;
  });
  for (const DrawEntry& entry : drawList_) entry.renderer->Draw(view);
  // Lights come after the last renderer so that they affect the whole picture; what end hooks draw
  // lies on top, untouched by them.
  ApplyLights(camera, view);

  RunHooks(endHooks_, camera);
}

}  // namespace engine::render
