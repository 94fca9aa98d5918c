#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::net {

class NetworkConnection;
class NetworkIdentity;

// Who may see what by place: a connection's player sees the objects on its own map within range.
// Spawned objects and the players of ready connections are kept in grids of range-sized cells
// per map; the grid narrows the candidates to nine cells and a distance check decides. An object
// with no map, or at no finite place, is in no cell: nobody sees it by place.
class InterestGrid {
 public:
  using Connections = std::map<int, std::unique_ptr<NetworkConnection>>;

  explicit InterestGrid(const Connections& connections);
  ~InterestGrid();
  InterestGrid(const InterestGrid&) = delete;
  InterestGrid& operator=(const InterestGrid&) = delete;

  void SetRange(float range);
  float range() const { return range_; }

  void Add(NetworkIdentity& identity);
  void Remove(NetworkIdentity& identity);
  // Moves the objects whose transform, map or flags changed into their cells; an object that
  // stayed put costs a comparison.
  void Refresh();
  // The players' places are taken again at the next query (a connection came, went, got ready
  // or a player object; or a frame began and players moved).
  void MarkViewersStale() { viewersStale_ = true; }

  // A connection sees anything only when it is ready, authenticated and open; by place only with
  // a player object.
  static bool Eligible(const NetworkConnection& connection);
  // The objects on the map of the connection's player within range of it (its own among them),
  // leaving out those that stay on the server (as of the last refresh or their addition); and
  // where each is listed here, for SameObjects.
  void ObjectsAround(const NetworkConnection& connection, std::vector<NetworkIdentity*>& out,
                     std::vector<uint32_t>& listed);
  // Whether two of ObjectsAround's listings name the same objects, in whatever order, given that
  // no object left the grid in between (removals() is unchanged).
  bool SameObjects(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);
  // Counts the objects taken out: a listing stays valid while it is unchanged.
  uint64_t removals() const { return removals_; }
  // The viewers whose player is on the object's map within range of it.
  void ViewersAround(const NetworkIdentity& identity, std::vector<NetworkConnection*>& out);
  // Every eligible connection, for objects shown to all.
  void AllViewers(std::vector<NetworkConnection*>& out);
  // The spawned objects flagged to be seen everywhere (as of the last refresh).
  const std::vector<NetworkIdentity*>& forceShown() const { return forceShown_; }

 private:
  struct CellKey {
    int32_t map;
    int32_t x;
    int32_t y;
    bool operator==(const CellKey&) const = default;
  };
  struct CellHash {
    size_t operator()(const CellKey& k) const;
  };
  struct Place {
    bool placed = false;
    int32_t map = -1;
    float x = 0, y = 0;
  };
  struct Entry {
    NetworkIdentity* identity;
    const GameObject* object;
    uint64_t version;
    std::string scene;
    Place place;
    CellKey cell;
    uint32_t slot;  // index in its cell's list
    bool forceShown;
    bool serverOnly;
  };
  // What a pass over a cell reads, kept together: a crowd's pass then reads nothing else.
  struct Item {
    float x, y;
    NetworkIdentity* identity;
    uint32_t index;
    bool serverOnly;
  };
  struct Viewer {
    NetworkConnection* connection;
    float x, y;
  };

  Place PlaceOf(const NetworkIdentity& identity, const std::string& scene);
  CellKey CellOf(const Place& place) const;
  void Unplace(uint32_t index);
  void Put(uint32_t index);
  void Update(uint32_t index);
  void SetForceShown(NetworkIdentity* identity, bool shown);
  void RebuildViewers();
  bool InRange(const Place& a, float x, float y) const;

  const Connections& connections_;
  float range_ = 30;
  std::unordered_map<std::string, int32_t> maps_;
  std::vector<Entry> entries_;
  std::unordered_map<CellKey, std::vector<Item>, CellHash> objectCells_;
  std::vector<NetworkIdentity*> forceShown_;
  std::unordered_map<CellKey, std::vector<Viewer>, CellHash> viewerCells_;
  std::vector<NetworkConnection*> viewers_;
  bool viewersStale_ = true;
  uint32_t sceneTurn_ = 0;
  uint64_t removals_ = 0;
  std::vector<uint32_t> marks_;  // by listing, for SameObjects
  uint32_t markPass_ = 0;
};

}  // namespace engine::net
