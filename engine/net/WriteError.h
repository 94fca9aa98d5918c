#pragma once
#include <stdexcept>

namespace engine::net {

// A value the encoding cannot carry: a string or list over its limit, a date without an OLE
// Automation date.
class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine::net
