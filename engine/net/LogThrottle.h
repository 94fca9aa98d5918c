#pragma once
#include <string_view>

namespace engine::net {

// Holds back lines about peers that a crowd of them could write by the thousand: at most a number
// of lines per interval; the next line let through says how many were held back.
class LogThrottle {
 public:
  void Warning(double now, int lines, float interval, std::string_view text);

 private:
  double windowStart_ = -1;
  int written_ = 0;
  long heldBack_ = 0;
};

}  // namespace engine::net
