#pragma once
#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The program's log: thread-safe, written to the console through spdlog by default. Sinks added
// with AddSink see every line (tests capture with ScopedLogCapture).
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Write(LogLevel level, std::string_view message);
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }

  template <typename... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
  }

  // Returns a token for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int token);
  // Console output on or off (tests that expect errors keep the console quiet).
  static void SetConsoleEnabled(bool enabled);
};

struct LogLine {
  LogLevel level;
  std::string text;
};

// Collects every line written while it lives; lines from any thread. A line another thread is
// writing as the capture ends lands in state that the sink still holds, never in freed memory.
class ScopedLogCapture {
 public:
  explicit ScopedLogCapture(bool quiet = true);
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  // True when some line of the level contains the text.
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  void Clear();

 private:
  struct State;
  std::shared_ptr<State> state_;
  int token_;
  bool quiet_;
};

}  // namespace engine
