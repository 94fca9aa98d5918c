/*
 * Enters the light in the RenderWorld while it is enabled and takes it out when disabled.
 */
#include "engine/render/Light2D.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine::render {

void Light2D::OnEnable() {
  if (auto* world = engine().FindSubsystem<RenderWorld>()) world->Add(*this);
}

void Light2D::OnDisable() {
  if (world_) world_->Remove(*this);
}

}  // namespace engine::render
