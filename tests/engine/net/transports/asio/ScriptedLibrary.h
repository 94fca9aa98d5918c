#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace testing_support {

// What the scripted stand-in for the native library was asked, and what it will answer. Reached
// through the exported "scripted_state" once the library is loaded.
struct ScriptedState {
  struct Event {
    uint32_t connectionId;
    uint8_t type;
    std::vector<uint8_t> data;
  };
  struct Sent {
    uint32_t connectionId;
    std::vector<uint8_t> bytes;
    bool reliable;
  };

  // Answers.
  bool refuseNew = false;
  bool refuseCerts = false;
  bool refuseListen = false;
  std::string refusalReason;  // queued as an error log line on a refusal, when not empty
  std::deque<Event> events;

  // Calls seen.
  int servers = 0;  // made and not yet stopped
  int stops = 0;
  std::vector<uint32_t> newArguments;
  std::vector<int64_t> kcpArguments;
  std::string key, password, chain, dhParams;
  uint32_t passwordLength = 0, dhParamsLength = 0;
  int listenedPort = -1;
  std::vector<Sent> sent;
  std::vector<uint32_t> disconnected;
  std::vector<uint32_t> thresholds;
  const uint8_t* lastBuffer = nullptr;
  uint32_t lastBufferSize = 0;
  int getDataCalls = 0;

  void Push(uint32_t id, uint8_t type, std::vector<uint8_t> data = {}) {
    events.push_back({id, type, std::move(data)});
  }
  void PushText(uint32_t id, uint8_t type, const std::string& text) {
    Push(id, type, {text.begin(), text.end()});
  }
};

}  // namespace testing_support
