#pragma once
#include <stdexcept>

namespace engine::font {

// The fonts cannot be found or opened: a broken installation, reported at start-up.
class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine::font
