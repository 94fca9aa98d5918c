#pragma once
#include <string>
#include <vector>

namespace engine {
class GameObject;
struct ObjectTemplate;
}  // namespace engine

namespace game {

class PlayerRecordPart;
struct ApiLoadPlayerResult;
struct ApiSavePlayerResource;
struct LoadContext;

// The player object's components, in the fill order of the login road. Each is registered by its
// class name, goes on the player template in this order, and, when it carries a part of the
// character's record, loads and saves that part in this order.
class PlayerParts {
 public:
  struct Entry {
    std::string type;
    // Null for a component that carries no part of the record.
    PlayerRecordPart* (*part)(const engine::GameObject& object);
  };

  // The one list, built on first use (it registers the component classes then).
  static const PlayerParts& All();

  const std::vector<Entry>& entries() const { return entries_; }

  // Adds a component class under its name; defined where the list is written.
  template <typename T>
  void Add(std::string type);

 private:
  std::vector<Entry> entries_;
};

// Server, at login: every part takes its part of the loaded record, in order; false with the
// reason at the first that refuses, or when the object lacks a part.
bool LoadPlayerParts(engine::GameObject& player, const ApiLoadPlayerResult& loaded,
                     const LoadContext& at, std::string& error);
// Server: every part writes its part of the save record.
void SavePlayerParts(const engine::GameObject& player, ApiSavePlayerResource& record);

// The player object: the network identity, every player component, the network transform.
engine::ObjectTemplate MakePlayerTemplate(const std::string& name = "Player");

}  // namespace game
