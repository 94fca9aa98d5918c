/*
 * Sends each log line to the console and then to every registered sink. One process-wide registry,
 * guarded by its mutex, holds the sinks and a count that silences the console while it is above
 * zero. A scoped capture is itself such a sink: it adds itself on construction, stores lines under
 * a mutex of its own and removes itself on destruction.
 */
#include "engine/core/Log.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace engine {
namespace {

struct Registry {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextToken = 1;
  int quietCount = 0;
};

// Built on first use, so code that logs during static initialisation finds it ready.
Registry& registry() {
  static Registry instance;
  return instance;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  auto& r = registry();
  // The sinks are copied under the lock and called after it is released, so a sink may itself log
  // or add and remove sinks without deadlocking. A sink removed meanwhile can still receive this
  // one line.
  std::vector<Sink> sinks;
  bool console;
  {
    std::lock_guard lock(r.mutex);
    console = r.quietCount == 0;
    sinks.reserve(r.sinks.size());
    for (auto& [token, sink] : r.sinks) sinks.push_back(sink);
  }
  if (console) {
    switch (level) {
      case LogLevel::Info:
        // The message goes in as an argument, so braces in it are not parsed as a format.
        spdlog::info("{}", message);
        break;
      case LogLevel::Warning:
        spdlog::warn("{}", message);
        break;
      case LogLevel::Error:
        spdlog::error("{}", message);
        break;
    }
  }
  for (auto& sink : sinks) sink(level, message);
}

int Log::AddSink(Sink sink) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  int token = r.nextToken++;
  r.sinks.emplace_back(token, std::move(sink));
  return token;
}

void Log::RemoveSink(int token) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  std::erase_if(r.sinks, [token](const auto& entry) { return entry.first == token; });
}

void Log::SetConsoleEnabled(bool enabled) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.quietCount = enabled ? 0 : std::max(r.quietCount, 1);
}

struct ScopedLogCapture::State {
  mutable std::mutex mutex;
  std::vector<LogLine> lines;
};

ScopedLogCapture::ScopedLogCapture(bool quiet) : state_(std::make_shared<State>()), quiet_(quiet) {
  token_ = Log::AddSink([state = state_](LogLevel level, std::string_view text) {
    std::lock_guard lock(state->mutex);
    state->lines.push_back({level, std::string(text)});
  });
  if (quiet_) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    ++r.quietCount;
  }
}

ScopedLogCapture::~ScopedLogCapture() {
  Log::RemoveSink(token_);
  if (quiet_) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // SetConsoleEnabled(true) may have zeroed the count while this capture lived; going to -1
    // would keep the console off, since Write tests for exactly 0.
    if (r.quietCount > 0) --r.quietCount;
  }
}

std::vector<LogLine> ScopedLogCapture::Lines() const {
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

bool ScopedLogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(state_->mutex);
  return std::any_of(state_->lines.begin(), state_->lines.end(), [&](const LogLine& line) {
    return line.text.find(text) != std::string::npos;
  });
}

bool ScopedLogCapture::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(state_->mutex);
  return std::any_of(state_->lines.begin(), state_->lines.end(), [&](const LogLine& line) {
    return line.level == level && line.text.find(text) != std::string::npos;
  });
}

void ScopedLogCapture::Clear() {
  std::lock_guard lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace engine
