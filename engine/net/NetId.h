#pragma once
#include <cstdint>

namespace engine::net {

// Names a networked object on every peer; a reference to an object travels as its net id.
using NetId = uint32_t;

}  // namespace engine::net
