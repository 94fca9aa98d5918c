#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine::ui {

// The listeners of one widget event (a click, a changed value). A listener that throws is
// logged and the others still run: one window's fault never stops another's.
template <typename... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  bool empty() const { return listeners_.empty(); }

  void Invoke(Args... args) const {
    // A copy: a listener may add or remove listeners while the event runs.
    const auto listeners = listeners_;
    for (const auto& listener : listeners) {
      try {
        listener(args...);
      } catch (const std::exception& e) {
        Log::Error("Interface event listener failed: {}", e.what());
      } catch (...) {
        Log::Error("Interface event listener failed");
      }
    }
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace engine::ui
