#pragma once
#include <string>
#include <utility>

namespace engine::net {

// An address written as a URI ("kcp://host:port"), a type of its own so that a transport's
// connect by URI and its connect by bare host name cannot be mistaken for each other.
struct Uri {
  explicit Uri(std::string text) : text(std::move(text)) {}
  std::string text;
};

}  // namespace engine::net
