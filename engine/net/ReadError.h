#pragma once
#include <stdexcept>

namespace engine::net {

// Malformed input: truncated, over a limit, or not a value of the expected kind. The dispatcher
// catches it and drops the connection that sent it.
class ReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine::net
