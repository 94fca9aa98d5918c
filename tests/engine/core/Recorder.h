/*
 * Turns lifecycle calls into entries of a vector owned by the caller, so that several recorders
 * sharing it show their relative order.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

// Writes "<label>.<Event>" for each lifecycle call into a shared journal.
class Recorder : public engine::Component {
 public:
  Recorder(std::vector<std::string>& journal, std::string label, bool updates = true)
      : journal_(journal), label_(std::move(label)), updates_(updates) {}

  int updateCount = 0;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    // With updates off the call goes to the base, as if Update were not overridden, and
    // updateCount stays 0.
    if (!updates_) return Component::Update();
    ++updateCount;
    Note("Update");
  }
  void FixedUpdate() override {
    if (!updates_) return Component::FixedUpdate();
    Note("FixedUpdate");
  }
  void LateUpdate() override {
    if (!updates_) return Component::LateUpdate();
    Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* event) { journal_.push_back(label_ + "." + event); }
  // Held by reference, so the vector must outlive the component, its OnDestroy included.
  std::vector<std::string>& journal_;
  std::string label_;
  bool updates_;
};
