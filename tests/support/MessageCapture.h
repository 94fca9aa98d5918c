#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/MessageId.h"
#include "engine/net/NetworkClient.h"

namespace testing_support {

// Keeps every message of the captured types that reaches a client. A type is captured from its
// first Capture, Got, Count or Last on; capture it before it can arrive, since a client drops its
// connection on a message it has no handler for. Capturing takes the place of the type's own
// handler on that client.
class MessageCapture {
 public:
  explicit MessageCapture(engine::net::NetworkClient& net) : net_(net) {}

  template <typename T>
  void Capture() {
    Kept<T>();
  }
  template <typename T>
  bool Got() {
    return !Kept<T>().empty();
  }
  template <typename T>
  std::size_t Count() {
    return Kept<T>().size();
  }
  // The latest message of the type; the test fails when none came.
  template <typename T>
  const T& Last() {
    const auto& kept = Kept<T>();
    if (kept.empty()) throw std::runtime_error("no " + std::string(T::kMessageName) + " arrived");
    return kept.back();
  }
  template <typename T>
  const std::vector<T>& All() {
    return Kept<T>();
  }
  // Messages of every captured type so far.
  std::size_t Total() const { return *total_; }

 private:
  template <typename T>
  std::vector<T>& Kept() {
    const uint16_t id = engine::net::MessageId<T>();
    auto it = kept_.find(id);
    if (it == kept_.end()) {
      auto list = std::make_shared<std::vector<T>>();
      net_.RegisterHandler<T>([list, total = total_](const T& m) {
        list->push_back(m);
        ++*total;
      });
      it = kept_.emplace(id, list).first;
    }
    return *std::static_pointer_cast<std::vector<T>>(it->second);
  }

  engine::net::NetworkClient& net_;
  std::unordered_map<uint16_t, std::shared_ptr<void>> kept_;
  std::shared_ptr<std::size_t> total_ = std::make_shared<std::size_t>(0);
};

}  // namespace testing_support
