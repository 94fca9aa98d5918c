/*
 * Registers a renderer with its engine's RenderWorld on enable, and removes it on disable if
 * world_ is still set.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine::render {

void Renderer::OnEnable() {
  if (auto* world = engine().FindSubsystem<RenderWorld>()) world->Add(*this);
}

void Renderer::OnDisable() {
  if (world_) world_->Remove(*this);
}

}  // namespace engine::render
