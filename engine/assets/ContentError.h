#pragma once
#include <stdexcept>
#include <string>

namespace engine::assets {

// A content file that cannot be used: what() names the file, where in it, and what was wrong.
class ContentError : public std::runtime_error {
 public:
  explicit ContentError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine::assets
