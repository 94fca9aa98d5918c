#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

class b2Fixture;

namespace engine::physics {

class LayerIndex;

// Which fixtures each trigger touches, kept here instead of by Box2D's contacts. A monster's
// detection area over a crowd held a contact with every character in it, all listed on the
// monster's body, and Box2D walks a body's whole list for each pair its broad phase meets: a crowd
// of 500 under 30 such areas spent most of each step there. Box2D is told to make no contact with
// a trigger; once a step each trigger looks through the query index instead, under Box2D's own
// rules: the layers collide both ways, one of the two bodies is dynamic, the shapes overlap.
class SensorTouches {
 public:
  struct Change {
    b2Fixture* sensor;
    b2Fixture* other;
    bool begin;
  };

  void Add(b2Fixture& sensor);
  // The fixture is going away: every touch it is part of ends.
  void Remove(b2Fixture& fixture, std::vector<Change>& changes);
  // Looks again at what each trigger touches; the touches that began or ended go to `changes`.
  // A trigger looks only when something changed where it is, by the index's notes: a map's
  // triggers away from the crowd cost nothing.
  void Update(LayerIndex& index, std::vector<Change>& changes);

 private:
  struct Sensor {
    std::vector<b2Fixture*> touching;  // sorted
    uint64_t lookedIn = 0;             // the round of its last look; 0 before the first
  };

  // The trigger no longer touches `other`.
  void Untouch(const b2Fixture* other, const b2Fixture* sensor);
  void Touched(b2Fixture& sensor, std::vector<b2Fixture*>& touching, std::vector<Change>& changes);

  // Two triggers touching are listed under the lower address.
  std::unordered_map<b2Fixture*, Sensor> sensors_;
  std::unordered_map<const b2Fixture*, std::vector<b2Fixture*>> touchedBy_;  // fixture → triggers
  // Reused by each look.
  std::vector<b2Fixture*> candidates_, found_, began_, kept_, pieces_;
  uint64_t marks_ = 0;  // the last mark given to colliders by a look
};

}  // namespace engine::physics
