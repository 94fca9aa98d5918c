/*
 * Lets a limited number of lines through per time window and counts the rest; that count outlives
 * the window, until the next line written reports it.
 */
#include "engine/net/LogThrottle.h"

#include "engine/core/Log.h"

namespace engine::net {

void LogThrottle::Warning(double now, int lines, float interval, std::string_view text) {
  if (windowStart_ < 0 || now - windowStart_ >= interval) {
    windowStart_ = now;
    written_ = 0;
  }
  if (written_ >= lines) {
    ++heldBack_;
    return;
  }
  ++written_;
  if (heldBack_ == 0) return Log::Warning(text);
  Log::Warning("{} ({} similar lines held back)", text, heldBack_);
  heldBack_ = 0;
}

}  // namespace engine::net
