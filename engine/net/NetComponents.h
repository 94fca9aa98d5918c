#pragma once

namespace engine::net {

// Registers the networking components under their class names, for maps and templates.
void RegisterNetComponents();

}  // namespace engine::net
