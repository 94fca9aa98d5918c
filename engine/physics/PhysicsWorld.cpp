#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <unordered_map>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/FixtureCollider.h"
#include "engine/physics/LayerIndex.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SensorTouches.h"
#include "engine/physics/ShapeOverlap.h"

namespace engine::physics {
namespace {

constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
// Child shapes placed within a millimetre of where they were built are not rebuilt.
constexpr float kFrameTolerance = 1e-3f;
// Box2D finds a fixture to remove by walking its body's list: shared static bodies are kept
// short so that removing or moving one wall stays cheap, and a collider of many pieces (a long
// edge chain) gets a body of its own.
constexpr int kChunkFixtures = 64;
constexpr size_t kSharedPieces = 16;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

// The object that stands for a collider's body in contacts: its Rigidbody2D's, or its own.
GameObject& BodyObject(const Collider2D& collider) {
  Rigidbody2D* rb = collider.attachedRigidbody();
  return rb ? rb->gameObject() : collider.gameObject();
}

const GameObject& RootOf(const GameObject& object) {
  const GameObject* at = &object;
  while (at->parent()) at = at->parent();
  return *at;
}

struct ContactEvent {
  Collider2D* a = nullptr;
  Collider2D* b = nullptr;
  GameObject* objectA = nullptr;  // the bodies' objects, as they were when it was recorded
  GameObject* objectB = nullptr;
  bool trigger = false;
  bool begin = false;
  Vector2 velocityA, velocityB;
  Vector2 normal;  // from a towards b
  int32 pointCount = 0;
  Vector2 points[b2_maxManifoldPoints];
  // A callback may destroy either side at once; later callbacks of the batch must not reach it.
  std::shared_ptr<const bool> alive[4];

  bool Alive() const {
    return std::all_of(std::begin(alive), std::end(alive), [](const auto& a) { return *a; });
  }
};

// Contacts are counted per pair of bodies and per kind, so that several colliders on one body
// make one enter and one exit.
struct PairKey {
  const GameObject* a;
  const GameObject* b;
  bool trigger;
  bool operator==(const PairKey&) const = default;
};

struct PairKeyHash {
  size_t operator()(const PairKey& k) const {
    const size_t a = std::hash<const void*>()(k.a), b = std::hash<const void*>()(k.b);
    return (a * 0x9e3779b97f4a7c15ull) ^ (b + (a << 6) + (a >> 2)) ^ static_cast<size_t>(k.trigger);
  }
};

PairKey KeyOf(const ContactEvent& e) {
  const bool swap = std::less<const GameObject*>()(e.objectB, e.objectA);
  return {swap ? e.objectB : e.objectA, swap ? e.objectA : e.objectB, e.trigger};
}

// A contact is only written down when it begins or ends, and raised once the step is over. Solid
// contacts come with their manifold; a touch of a trigger has none.
void Record(std::vector<ContactEvent>& events, b2Fixture* fa, b2Fixture* fb, bool begin,
            b2Contact* contact) {
  ContactEvent e;
  e.a = ColliderOf(fa);
  e.b = ColliderOf(fb);
  if (!e.a || !e.b) return;
  e.objectA = &BodyObject(*e.a);
  e.objectB = &BodyObject(*e.b);
  e.trigger = fa->IsSensor() || fb->IsSensor();
  e.begin = begin;
  e.alive[0] = e.a->AliveToken();
  e.alive[1] = e.b->AliveToken();
  e.alive[2] = e.objectA->AliveToken();
  e.alive[3] = e.objectB->AliveToken();
  e.velocityA = FromB2(fa->GetBody()->GetLinearVelocity());
  e.velocityB = FromB2(fb->GetBody()->GetLinearVelocity());
  if (begin && !e.trigger && contact) {
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    e.normal = FromB2(manifold.normal);
    e.pointCount = contact->GetManifold()->pointCount;
    for (int32 i = 0; i < e.pointCount; ++i) e.points[i] = FromB2(manifold.points[i]);
  }
  events.push_back(e);
}

// Box2D reports its contacts from inside the step.
class ContactRecorder final : public b2ContactListener {
 public:
  explicit ContactRecorder(std::vector<ContactEvent>& events) : events_(events) {}
  void BeginContact(b2Contact* contact) override {
    Record(events_, contact->GetFixtureA(), contact->GetFixtureB(), true, contact);
  }
  void EndContact(b2Contact* contact) override {
    Record(events_, contact->GetFixtureA(), contact->GetFixtureB(), false, contact);
  }

 private:
  std::vector<ContactEvent>& events_;
};

bool WarnIfNotFinite(bool finite, const char* query) {
  if (!finite) Log::Warning("Physics2D.{}: the arguments are not finite numbers", query);
  return !finite;
}

// Box2D welds corners closer than half a slop and refuses hulls without area (it then makes a
// 2 x 2 box of them), so such pieces are checked here first.
bool PolygonFits(std::vector<b2Vec2>& corners) {
  std::vector<b2Vec2> kept;
  for (const b2Vec2& c : corners)
    if (std::none_of(kept.begin(), kept.end(), [&](const b2Vec2& k) {
          return b2DistanceSquared(k, c) < b2_linearSlop * b2_linearSlop;
        }))
      kept.push_back(c);
  if (kept.size() < 3 || kept.size() > b2_maxPolygonVertices) return false;
  float area = 0;
  for (size_t i = 0; i < kept.size(); ++i) area += b2Cross(kept[i], kept[(i + 1) % kept.size()]);
  if (std::abs(area) / 2 < b2_linearSlop * b2_linearSlop) return false;
  corners = std::move(kept);
  return true;
}

// A trigger's shape, kept out of Box2D's broad phase. The world keeps a trigger's touches itself
// (SensorTouches) and the contact filter refuses every pair with a trigger, so its proxy there
// only met pairs to refuse: a monster's detection area over a crowd, with every character that
// moved, and every character again whenever the monster's own proxy moved. Box2D gives a fixture
// one proxy per child of its shape, and this shape says it has none; in all else (its mass
// included) it is the shape it copies, and of the same size, as Box2D frees a shape by its type.
template <typename Shape>
class Unpaired final : public Shape {
 public:
  explicit Unpaired(const Shape& shape) : Shape(shape) {}
  b2Shape* Clone(b2BlockAllocator* allocator) const override {
    return new (allocator->Allocate(sizeof(Shape))) Unpaired(*this);
  }
  int32 GetChildCount() const override { return 0; }
};
static_assert(sizeof(Unpaired<b2CircleShape>) == sizeof(b2CircleShape));
static_assert(sizeof(Unpaired<b2PolygonShape>) == sizeof(b2PolygonShape));
static_assert(sizeof(Unpaired<b2EdgeShape>) == sizeof(b2EdgeShape));

b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def) {
  if (!def.isSensor) return body.CreateFixture(&def);
  switch (def.shape->GetType()) {
    case b2Shape::e_circle: {
      const Unpaired<b2CircleShape> shape(*static_cast<const b2CircleShape*>(def.shape));
      def.shape = &shape;
      return body.CreateFixture(&def);
    }
    case b2Shape::e_polygon: {
      const Unpaired<b2PolygonShape> shape(*static_cast<const b2PolygonShape*>(def.shape));
      def.shape = &shape;
      return body.CreateFixture(&def);
    }
    case b2Shape::e_edge: {
      const Unpaired<b2EdgeShape> shape(*static_cast<const b2EdgeShape*>(def.shape));
      def.shape = &shape;
      return body.CreateFixture(&def);
    }
    default:
      return body.CreateFixture(&def);
  }
}

}  // namespace

// A root object's static colliders, on bodies at the world origin of at most kChunkFixtures
// fixtures each. Keyed by the root's address, never read through it: the bodies are in world
// space, so a collider that left its root before the next sync is harmless where it is.
struct StaticGroup {
  struct Chunk {
    b2Body* body = nullptr;
    int colliders = 0;
    int fixtures = 0;
    bool open = false;  // listed in `open`
  };
  std::vector<Chunk> chunks;
  std::vector<int32_t> open;  // chunks that had room when last looked at
  int colliders = 0;
  const GameObject* root = nullptr;
};

struct PhysicsWorld::Impl {
  // The layer matrix and the colliders' own ignores. A member, for the colliders' notes of their
  // layers.
  struct LayerFilter final : b2ContactFilter {
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
      if (fa->IsSensor() || fb->IsSensor()) return false;  // the world keeps those touches itself
      const Collider2D* a = ColliderOf(fa);
      const Collider2D* b = ColliderOf(fb);
      return a && b && a->Meets(*b);
    }
  };

  Impl() {
    world.SetContactListener(&recorder);
    world.SetContactFilter(&filter);
  }

  b2World world{b2Vec2(0, 0)};
  // Static colliders on a layer that collides with no layer (a map's confiners, each over a
  // whole map) can have no contact, so they are kept out of the contact world; queries find
  // them through the index. In the contact world every moving body's pair search would meet them,
  // and Box2D's tree, balanced by height alone, spreads such a box over the boxes of a crowd
  // below it: every search of the crowd then walked most of the tree. Never stepped for
  // contacts: it holds static bodies only.
  b2World untouchable{b2Vec2(0, 0)};
  std::vector<ContactEvent> events;
  ContactRecorder recorder{events};
  LayerFilter filter;
  std::vector<Collider2D*> colliders;
  std::vector<Rigidbody2D*> bodies;
  std::unordered_map<const GameObject*, std::unique_ptr<StaticGroup>> groups;
  struct Moved {
    GameObject* object;
    std::shared_ptr<const bool> alive;
  };
  std::vector<Moved> moved;             // objects whose transform or layer changed
  std::vector<Collider2D*> unattached;  // in the world, waiting for a body
  // Touching fixture pairs per object pair: looked up for every contact that starts or ends.
  struct Pair {
    int touching = 0;
    uint64_t batch = 0;  // the last batch of callbacks that changed it, and its change there
    size_t change = 0;
  };
  std::unordered_map<PairKey, Pair, PairKeyHash> pairs;
  uint64_t batches = 0;
  std::vector<const Collider2D*> removed;  // whose exits the running RaiseContacts owes
  bool raising = false;
  std::vector<Collider2D*> piecedHits;  // a query's colliders of several pieces, reused
  LayerIndex index;                     // what queries walk, both worlds' fixtures by layer
  SensorTouches sensors;                // what the triggers touch
  std::vector<SensorTouches::Change> touches;
};

PhysicsWorld::PhysicsWorld(Engine& engine, LayerSettings layers)
    : engine_(engine), layers_(std::move(layers)), impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  // Components may outlive the world while their engine tears down: they must not call back.
  for (Collider2D* c : impl_->colliders) {
    if (c->transform().watcher() == this) c->transform().SetWatcher(nullptr);
    c->world_ = nullptr;
    c->attached_ = nullptr;
    c->body_ = nullptr;
    c->ownsBody_ = false;
    c->group_ = nullptr;
    c->chunk_ = -1;
    c->fixtures_.clear();
    c->proxies_.clear();
    c->slot_ = -1;
  }
  for (Rigidbody2D* rb : impl_->bodies) {
    if (rb->transform().watcher() == this) rb->transform().SetWatcher(nullptr);
    rb->world_ = nullptr;
    rb->body_ = nullptr;
    rb->riders_.clear();
    rb->slot_ = -1;
  }
  impl_->world.SetContactListener(nullptr);
  impl_->world.SetContactFilter(nullptr);
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (auto* world = engine.FindSubsystem<PhysicsWorld>()) return *world;
  return engine.AddSubsystem<PhysicsWorld>(engine);
}

void PhysicsWorld::SetLayers(LayerSettings layers) {
  layers_ = std::move(layers);
  for (Collider2D* c : impl_->colliders) {
    if (c->body_ && !InPlace(*c))
      Rebuild(*c);
    else
      Refilter(*c);
  }
}

// ---- What moved

void PhysicsWorld::TransformChanged(GameObject& object) {
  impl_->moved.push_back({&object, object.AliveToken()});
}

void PhysicsWorld::Watch(GameObject& object) { object.transform().SetWatcher(this); }

bool PhysicsWorld::Holds(const GameObject& object) const {
  for (const auto& component : object.components()) {
    if (auto* c = dynamic_cast<const Collider2D*>(component.get()); c && c->world_ == this)
      return true;
    if (auto* rb = dynamic_cast<const Rigidbody2D*>(component.get()); rb && rb->world_ == this)
      return true;
  }
  return false;
}

void PhysicsWorld::Unwatch(GameObject& object) {
  if (object.transform().watcher() == this && !Holds(object))
    object.transform().SetWatcher(nullptr);
}

// ---- Colliders

void PhysicsWorld::Add(Collider2D& collider) {
  if (collider.world_ == this) return;
  collider.world_ = this;
  collider.slot_ = static_cast<int32_t>(impl_->colliders.size());
  impl_->colliders.push_back(&collider);
  Watch(collider.gameObject());
  Attach(collider);
}

void PhysicsWorld::Remove(Collider2D& collider) {
  if (collider.world_ != this) return;
  Unlist(collider, true);
  Unwatch(collider.gameObject());
  // Its exits are raised now, while both sides still exist and it still names its body; other
  // pending contacts wait for the step, where a contact lost and found again raises nothing.
  const auto alive = collider.AliveToken();
  RaiseContacts({&collider});
  if (*alive && !collider.body_) collider.attached_ = nullptr;
}

void PhysicsWorld::Reseat(const std::vector<Collider2D*>& detached, bool raiseExits) {
  if (detached.empty()) return;
  std::vector<std::shared_ptr<const bool>> alive;
  alive.reserve(detached.size());
  for (Collider2D* c : detached) alive.push_back(c->AliveToken());
  if (raiseExits) RaiseContacts({detached.begin(), detached.end()});
  for (size_t i = 0; i < detached.size(); ++i) {
    if (!*alive[i]) continue;
    Collider2D& c = *detached[i];
    if (c.body_) continue;  // a callback gave it one already
    c.attached_ = nullptr;
    if (c.world_ != this) continue;
    const GameObject& at = c.gameObject();
    if (at.activeInHierarchy() && !at.IsBeingDestroyed() && !c.IsBeingDestroyed())
      Attach(c);
    else
      impl_->unattached.push_back(&c);
  }
}

void PhysicsWorld::Forget(Collider2D& collider) {
  if (collider.world_ != this) return;
  Unlist(collider);
  // Settled without callbacks: the collider is going away with no OnDisable.
  Settle({&collider});
}

void PhysicsWorld::Settle(const std::vector<const Collider2D*>& gone) {
  auto& events = impl_->events;
  auto involved = [&](const ContactEvent& e) {
    return std::find(gone.begin(), gone.end(), e.a) != gone.end() ||
           std::find(gone.begin(), gone.end(), e.b) != gone.end();
  };
  auto mine = std::stable_partition(events.begin(), events.end(),
                                    [&](const ContactEvent& e) { return !involved(e); });
  for (auto e = mine; e != events.end(); ++e) {
    auto p = impl_->pairs.find(KeyOf(*e));
    if (e->begin) {
      ++impl_->pairs[KeyOf(*e)].touching;
    } else if (p != impl_->pairs.end() && --p->second.touching <= 0) {
      impl_->pairs.erase(p);
    }
  }
  events.erase(mine, events.end());
}

void PhysicsWorld::Unlist(Collider2D& collider, bool keepBodyName) {
  Detach(collider, keepBodyName);
  std::erase(impl_->unattached, &collider);
  auto& list = impl_->colliders;
  Collider2D* last = list.back();
  list[collider.slot_] = last;
  last->slot_ = collider.slot_;
  list.pop_back();
  collider.slot_ = -1;
  collider.world_ = nullptr;
}

void PhysicsWorld::Rebuild(Collider2D& collider) {
  if (collider.world_ != this) return;
  Detach(collider);
  Attach(collider);
}

void PhysicsWorld::KeepLayers(Collider2D& collider) const {
  const int layer = collider.gameObject().layer();
  collider.layerBit_ = LayerInMask(layer, kAllLayers) ? 1u << layer : 0;
  collider.collidesWith_ = layers_.CollisionMask(layer) & ~collider.ignoredLayers();
}

void PhysicsWorld::Refilter(Collider2D& collider) {
  KeepLayers(collider);
  if (collider.indexedLayer_ != collider.gameObject().layer()) {
    Unindex(collider);
    Index(collider);
  }
  Touch(collider);  // what it touches may change, and what touches it
  // With no contacts to filter, a touch there would only wait for a pair search never made.
  if (collider.body_ && collider.body_->GetWorld() == &impl_->untouchable) return;
  for (b2Fixture* f : collider.fixtures_) f->Refilter();
}

bool PhysicsWorld::TouchesNothing(const Collider2D& collider, const Rigidbody2D* rb) const {
  return !rb && !layers_.CollidesWithAny(collider.gameObject().layer());
}

bool PhysicsWorld::InPlace(const Collider2D& collider) const {
  const bool untouchable = collider.body_->GetWorld() == &impl_->untouchable;
  return untouchable == TouchesNothing(collider, collider.attached_);
}

Rigidbody2D* PhysicsWorld::FindRigidbody(const GameObject& object) const {
  for (const GameObject* o = &object; o; o = o->parent()) {
    auto* rb = o->GetComponent<Rigidbody2D>();
    if (rb && rb->world_ == this && rb->body_) return rb;
  }
  return nullptr;
}

namespace {

// Where the collider's space sits in its body. A collider on the body's own object is only
// scaled; any other goes through the transforms between them.
void ComputeFrame(const Collider2D& collider, const b2Body& body, bool sameObject,
                  Vector2 frame[3]) {
  const Transform& t = collider.transform();
  if (sameObject) {
    const Vector3 scale = t.lossyScale();
    frame[0] = {0, 0};
    frame[1] = {scale.x, 0};
    frame[2] = {0, scale.y};
    return;
  }
  const b2Transform& xf = body.GetTransform();
  auto inBody = [&](Vector2 local) {
    const Vector3 world = t.TransformPoint({local.x, local.y, 0});
    return FromB2(b2MulT(xf, b2Vec2(world.x, world.y)));
  };
  frame[0] = inBody({0, 0});
  frame[1] = inBody({1, 0}) - frame[0];
  frame[2] = inBody({0, 1}) - frame[0];
}

bool SameFrame(const Vector2 a[3], const Vector2 b[3]) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i].x - b[i].x) > kFrameTolerance || std::abs(a[i].y - b[i].y) > kFrameTolerance)
      return false;
  return true;
}

bool OnOwnFrame(const Collider2D& collider, bool ownsBody) {
  const Rigidbody2D* rb = collider.attachedRigidbody();
  return ownsBody || (rb && &rb->gameObject() == &collider.gameObject());
}

}  // namespace

b2Body* PhysicsWorld::JoinGroup(Collider2D& collider, const GameObject& root, size_t pieces) {
  auto& slot = impl_->groups[&root];
  if (!slot) {
    slot = std::make_unique<StaticGroup>();
    slot->root = &root;
  }
  StaticGroup& group = *slot;
  const int need = static_cast<int>(pieces);
  while (!group.open.empty()) {
    StaticGroup::Chunk& top = group.chunks[group.open.back()];
    if (top.fixtures == 0 || top.fixtures + need <= kChunkFixtures) break;
    top.open = false;
    group.open.pop_back();
  }
  if (group.open.empty()) {
    group.open.push_back(static_cast<int32_t>(group.chunks.size()));
    group.chunks.push_back({nullptr, 0, 0, true});
  }
  const int32_t index = group.open.back();
  StaticGroup::Chunk& chunk = group.chunks[index];
  if (!chunk.body) {
    b2BodyDef def;
    def.type = b2_staticBody;
    chunk.body = impl_->world.CreateBody(&def);
  }
  ++chunk.colliders;
  ++group.colliders;
  collider.group_ = &group;
  collider.chunk_ = index;
  return chunk.body;
}

void PhysicsWorld::LeaveGroup(Collider2D& collider) {
  StaticGroup& group = *collider.group_;
  StaticGroup::Chunk& chunk = group.chunks[collider.chunk_];
  chunk.fixtures -= static_cast<int>(collider.fixtures_.size());
  if (--chunk.colliders == 0) {
    impl_->world.DestroyBody(chunk.body);
    chunk.body = nullptr;
  }
  if (!chunk.open) {
    chunk.open = true;
    group.open.push_back(collider.chunk_);
  }
  collider.group_ = nullptr;
  collider.chunk_ = -1;
  if (--group.colliders > 0) return;
  for (const StaticGroup::Chunk& c : group.chunks)
    if (c.body) impl_->world.DestroyBody(c.body);
  impl_->groups.erase(group.root);
}

void PhysicsWorld::Attach(Collider2D& collider) {
  GameObject& object = collider.gameObject();
  const Transform& t = object.transform();
  std::vector<ColliderShape> shapes;
  collider.BuildShapes(shapes);
  Rigidbody2D* rb = FindRigidbody(object);
  b2Body* body = nullptr;
  auto ownBody = [&](b2World& world) {
    b2BodyDef def;
    def.type = b2_staticBody;
    const Vector3 p = t.position();
    def.position.Set(p.x, p.y);
    def.angle = t.rotation() * math::kDeg2Rad;
    collider.ownsBody_ = true;
    return world.CreateBody(&def);
  };
  if (rb) {
    body = rb->body_;
    rb->riders_.push_back(&collider);
  } else if (TouchesNothing(collider, nullptr)) {
    body = ownBody(impl_->untouchable);
  } else if (shapes.size() > kSharedPieces) {
    body = ownBody(impl_->world);
  } else {
    body = JoinGroup(collider, RootOf(object), shapes.size());
  }
  collider.attached_ = rb;
  collider.body_ = body;
  ComputeFrame(collider, *body, OnOwnFrame(collider, collider.ownsBody_), collider.frame_);
  collider.syncedVersion_ = t.version();
  collider.syncedLayer_ = object.layer();
  KeepLayers(collider);

  const Vector2* frame = collider.frame_;
  const Vector2 offset = collider.offset();
  auto place = [&](Vector2 local) {
    local += offset;
    return ToB2(frame[0] + frame[1] * local.x + frame[2] * local.y);
  };
  const float scale = std::max(frame[1].Magnitude(), frame[2].Magnitude());

  int skipped = 0;
  for (const ColliderShape& shape : shapes) {
    b2FixtureDef def;
    def.isSensor = collider.isTrigger();
    def.density = 1;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2EdgeShape edge;
    switch (shape.kind) {
      case ColliderShape::Kind::Circle: {
        circle.m_p = place(shape.points.empty() ? Vector2{} : shape.points[0]);
        circle.m_radius = shape.radius * scale;
        if (!(circle.m_radius > 0) || !std::isfinite(circle.m_radius)) break;
        def.shape = &circle;
        break;
      }
      case ColliderShape::Kind::Polygon: {
        std::vector<b2Vec2> corners;
        for (Vector2 p : shape.points) corners.push_back(place(p));
        if (!PolygonFits(corners)) break;
        polygon.Set(corners.data(), static_cast<int32>(corners.size()));
        def.shape = &polygon;
        break;
      }
      case ColliderShape::Kind::Segment: {
        if (shape.points.size() != 2) break;
        const b2Vec2 a = place(shape.points[0]), b = place(shape.points[1]);
        if (!(b2DistanceSquared(a, b) > b2_linearSlop * b2_linearSlop)) break;
        edge.SetTwoSided(a, b);
        def.shape = &edge;
        break;
      }
    }
    if (!def.shape) {
      ++skipped;
      continue;
    }
    collider.fixtures_.push_back(CreateFixture(*body, def));
  }
  if (collider.group_)
    collider.group_->chunks[collider.chunk_].fixtures +=
        static_cast<int>(collider.fixtures_.size());
  Index(collider);
  for (b2Fixture* f : collider.fixtures_)
    if (f->IsSensor()) impl_->sensors.Add(*f);
  if (skipped > 0)
    Log::Warning(
        "collider on '{}': {} of its {} shape pieces are too small or not finite, left out",
        object.name(), skipped, shapes.size());
}

void PhysicsWorld::Detach(Collider2D& collider, bool keepBodyName) {
  if (!collider.body_) return;
  Unindex(collider);
  for (b2Fixture* f : collider.fixtures_) impl_->sensors.Remove(*f, impl_->touches);
  RecordTouches();
  // Box2D reports the lost contacts from here: the collider still names its body meanwhile.
  if (collider.ownsBody_) {
    collider.body_->GetWorld()->DestroyBody(collider.body_);  // with its fixtures and contacts
  } else {
    for (b2Fixture* f : collider.fixtures_) collider.body_->DestroyFixture(f);
  }
  if (collider.group_) LeaveGroup(collider);
  if (collider.attached_) std::erase(collider.attached_->riders_, &collider);
  collider.fixtures_.clear();
  collider.body_ = nullptr;
  if (!keepBodyName) collider.attached_ = nullptr;
  collider.ownsBody_ = false;
}

bool PhysicsWorld::FrameChanged(Collider2D& collider) const {
  Vector2 frame[3];
  ComputeFrame(collider, *collider.body_, OnOwnFrame(collider, collider.ownsBody_), frame);
  return !SameFrame(frame, collider.frame_);
}

void PhysicsWorld::ReattachBelow(GameObject& object) {
  std::vector<Collider2D*> moving;
  for (Collider2D* c : object.GetComponentsInChildren<Collider2D>(true)) {
    if (c->world_ != this || FindRigidbody(c->gameObject()) == c->attached_) continue;
    Detach(*c, true);
    moving.push_back(c);
  }
  Reseat(moving);
}

// ---- Bodies

void PhysicsWorld::Add(Rigidbody2D& rb) {
  if (rb.world_ == this) return;
  const Transform& t = rb.transform();
  b2BodyDef def;
  def.type = ToB2(rb.bodyType_);
  const Vector3 p = t.position();
  def.position.Set(p.x, p.y);
  def.angle = t.rotation() * math::kDeg2Rad;
  def.linearVelocity = ToB2(rb.velocity_);
  def.fixedRotation = rb.freezeRotation_;
  def.enabled = rb.simulated_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = impl_->world.CreateBody(&def);
  rb.world_ = this;
  rb.slot_ = static_cast<int32_t>(impl_->bodies.size());
  impl_->bodies.push_back(&rb);
  rb.syncedVersion_ = t.version();
  rb.syncedPosition_ = {def.position.x, def.position.y};
  rb.syncedAngle_ = def.angle;
  Watch(rb.gameObject());
  ReattachBelow(rb.gameObject());
}

std::vector<Collider2D*> PhysicsWorld::Drop(Rigidbody2D& rb, bool keepBodyName) {
  std::vector<Collider2D*> riders = rb.riders_;
  for (Collider2D* c : riders) Detach(*c, keepBodyName);
  rb.velocity_ = FromB2(rb.body_->GetLinearVelocity());
  impl_->world.DestroyBody(rb.body_);
  rb.body_ = nullptr;
  auto& list = impl_->bodies;
  Rigidbody2D* last = list.back();
  list[rb.slot_] = last;
  last->slot_ = rb.slot_;
  list.pop_back();
  rb.slot_ = -1;
  rb.world_ = nullptr;
  rb.movePending_ = false;
  return riders;
}

void PhysicsWorld::Remove(Rigidbody2D& rb) {
  if (rb.world_ != this) return;
  GameObject& object = rb.gameObject();
  const std::vector<Collider2D*> riders = Drop(rb, true);
  Unwatch(object);
  // Colliders that stay in the world move to a parent's body or become static. Those on other
  // objects stop standing for this body: their exits are owed now, while it still exists. Those
  // on its own object stand for the same object as before.
  std::vector<Collider2D*> elsewhere, here;
  for (Collider2D* c : riders) (&c->gameObject() != &object ? elsewhere : here).push_back(c);
  Reseat(here, false);
  Reseat(elsewhere);
}

void PhysicsWorld::Forget(Rigidbody2D& rb) {
  if (rb.world_ != this) return;
  GameObject& object = rb.gameObject();
  const std::vector<Collider2D*> riders = Drop(rb, false);
  std::vector<const Collider2D*> elsewhere;
  for (Collider2D* c : riders) {
    if (&c->gameObject() != &object) elsewhere.push_back(c);
    impl_->unattached.push_back(c);
  }
  if (!elsewhere.empty()) Settle(elsewhere);
}

void PhysicsWorld::BodyChanged(Rigidbody2D& rb) {
  b2Body* body = rb.body_;
  if (!body) return;
  body->SetType(ToB2(rb.bodyType_));
  body->SetFixedRotation(rb.freezeRotation_);
  body->SetEnabled(rb.simulated_);
  for (const Collider2D* c : rb.riders_) Touch(*c);
}

// ---- The query index

void PhysicsWorld::Index(Collider2D& collider) {
  const int layer = collider.gameObject().layer();
  collider.indexedLayer_ = layer;
  collider.proxies_.clear();
  for (b2Fixture* f : collider.fixtures_)
    collider.proxies_.push_back(impl_->index.Insert(*f, layer));
  // Filed where the body is now, not where it was when the others were: all are filed anew at
  // its next move.
  if (collider.attached_) collider.attached_->filed_ = false;
}

void PhysicsWorld::Refile(const Collider2D& collider) {
  for (size_t i = 0; i < collider.proxies_.size(); ++i)
    impl_->index.Refile(collider.indexedLayer_, collider.proxies_[i], *collider.fixtures_[i]);
}

void PhysicsWorld::Touch(const Collider2D& collider) {
  for (int32_t proxy : collider.proxies_) impl_->index.Touch(collider.indexedLayer_, proxy);
}

void PhysicsWorld::Unindex(Collider2D& collider) {
  for (int32_t proxy : collider.proxies_) impl_->index.Remove(collider.indexedLayer_, proxy);
  collider.proxies_.clear();
}

void PhysicsWorld::RecordTouches() {
  for (const SensorTouches::Change& t : impl_->touches)
    Record(impl_->events, t.sensor, t.other, t.begin, nullptr);
  impl_->touches.clear();
}

void PhysicsWorld::BodyMoved(Rigidbody2D& rb) {
  const b2Body& body = *rb.body_;
  const Vector2 at = FromB2(body.GetPosition());
  const Vector2 gone = at - rb.filedPosition_;
  if (rb.filed_ && body.GetAngle() == rb.filedAngle_ && std::abs(gone.x) < LayerIndex::kRoom &&
      std::abs(gone.y) < LayerIndex::kRoom) {
    for (const Collider2D* c : rb.riders_) Touch(*c);
    return;
  }
  rb.filed_ = true;
  rb.filedPosition_ = at;
  rb.filedAngle_ = body.GetAngle();
  for (const Collider2D* c : rb.riders_) Refile(*c);
}

// ---- The step

// A body placed by code (a character where its owner put it) comes with no velocity, and Box2D
// files its shapes with its margin all round, no more: a walker left that box every few steps,
// and each time Box2D's broad phase searched the crowd around it for pairs, most of them refused.
// When it is about to leave, it is first placed a little further on its way, as far as the
// margin lets the new box still hold it where it goes: Box2D files it ahead, as it files a body
// that moves by velocity, and it stays longer. Where the body ends up, and all Box2D does with it
// there, are the same; only the box it is filed in differs.
void PhysicsWorld::Lead(Rigidbody2D& rb, b2Vec2 to, float angle) {
  constexpr float kMargin = 0.9f * b2_aabbExtension;  // a rounding's width inside the margin
  constexpr float kFarthest = 1.0f;                   // a longer move is a jump, not a walk on
  b2Body& body = *rb.body_;
  const b2Vec2 filed = to - ToB2(rb.leadFiled_);
  if (rb.leadKnown_ && angle == rb.leadAngle_ && std::abs(filed.x) < kMargin &&
      std::abs(filed.y) < kMargin)
    return;  // still inside the box Box2D filed it in: it files nothing
  rb.leadKnown_ = false;
  const b2Vec2 step = to - body.GetPosition();
  const float along = std::max(std::abs(step.x), std::abs(step.y));
  if (!(along > 0) || along > kFarthest) return;
  const b2Vec2 ahead = to + (kMargin / along) * step;
  body.SetTransform(ahead, angle);
  rb.leadKnown_ = true;
  rb.leadFiled_ = FromB2(ahead);
  rb.leadAngle_ = angle;
}

void PhysicsWorld::SyncBody(Rigidbody2D& rb) {
  const Transform& t = rb.transform();
  if (t.version() == rb.syncedVersion_) return;
  rb.syncedVersion_ = t.version();
  const Vector3 p = t.position();
  const float angle = t.rotation() * math::kDeg2Rad;
  b2Body* body = rb.body_;
  if (body->GetPosition() != b2Vec2(p.x, p.y) || body->GetAngle() != angle) {
    if (rb.bodyType_ != RigidbodyType2D::Static) Lead(rb, {p.x, p.y}, angle);
    body->SetTransform({p.x, p.y}, angle);
    if (rb.bodyType_ != RigidbodyType2D::Static) body->SetAwake(true);
    BodyMoved(rb);
  }
  rb.syncedPosition_ = {p.x, p.y};
  rb.syncedAngle_ = angle;
}

void PhysicsWorld::SyncCollider(Collider2D& c, std::vector<Collider2D*>& reseat) {
  if (!c.body_) {
    Attach(c);
    return;
  }
  const GameObject& object = c.gameObject();
  if (object.layer() != c.syncedLayer_) {
    c.syncedLayer_ = object.layer();
    // Onto or off a layer that touches nothing: into the other world, unless it is changing
    // bodies too, which the walk below sees to.
    if (!InPlace(c) && FindRigidbody(object) == c.attached_) {
      Rebuild(c);
      return;
    }
    Refilter(c);
  }
  const Transform& t = object.transform();
  if (t.version() == c.syncedVersion_) return;
  c.syncedVersion_ = t.version();
  if (FindRigidbody(object) != c.attached_) {
    Detach(c, true);
    reseat.push_back(&c);
    return;
  }
  if (c.group_ && c.group_->root != &RootOf(object)) {
    Rebuild(c);
    return;
  }
  if (c.ownsBody_) {
    const Vector3 p = t.position();
    const float angle = t.rotation() * math::kDeg2Rad;
    if (c.body_->GetPosition() != b2Vec2(p.x, p.y) || c.body_->GetAngle() != angle) {
      c.body_->SetTransform({p.x, p.y}, angle);
      Refile(c);
    }
  }
  if (FrameChanged(c)) Rebuild(c);
}

void PhysicsWorld::SyncTransforms() {
  if (!impl_->unattached.empty()) {
    std::vector<Collider2D*> waiting;
    waiting.swap(impl_->unattached);
    for (Collider2D* c : waiting)
      if (c->world_ == this && !c->body_) Attach(*c);
  }
  if (impl_->moved.empty()) return;
  std::vector<Impl::Moved> moved;
  moved.swap(impl_->moved);
  // Bodies first: the colliders on their children are placed relative to them.
  for (const auto& m : moved) {
    if (!*m.alive) continue;
    if (auto* rb = m.object->GetComponent<Rigidbody2D>(); rb && rb->world_ == this) SyncBody(*rb);
  }
  std::vector<Collider2D*> reseat;  // their body changed: exits first, callbacks after the walk
  for (const auto& m : moved) {
    if (!*m.alive) continue;
    // Whether this world still holds the object, from the lookups made anyway.
    const auto* rb = m.object->GetComponent<Rigidbody2D>();
    bool held = rb && rb->world_ == this;
    for (Collider2D* c : m.object->GetComponents<Collider2D>())
      if (c->world_ == this) {
        SyncCollider(*c, reseat);
        held = true;
      }
    if (held) Watch(*m.object);
  }
  Reseat(reseat);
}

void PhysicsWorld::ApplyMoves(float dt) {
  for (Rigidbody2D* rb : impl_->bodies) {
    if (!rb->movePending_) continue;
    rb->movePending_ = false;
    b2Body* body = rb->body_;
    if (rb->bodyType_ == RigidbodyType2D::Static) {
      body->SetTransform(ToB2(rb->moveTarget_), body->GetAngle());
      BodyMoved(*rb);
      continue;
    }
    // The move is a velocity for one step, so the body meets what lies on its way.
    rb->velocityBeforeMove_ = FromB2(body->GetLinearVelocity());
    body->SetLinearVelocity(ToB2((rb->moveTarget_ - FromB2(body->GetPosition())) / dt));
    body->SetAwake(true);
    rb->moveActive_ = true;
  }
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody2D* rb : impl_->bodies) {
    b2Body* body = rb->body_;
    if (rb->moveActive_) {
      rb->moveActive_ = false;
      body->SetLinearVelocity(ToB2(rb->velocityBeforeMove_));
    }
    if (body->GetType() == b2_staticBody || !body->IsEnabled()) continue;
    const b2Vec2 p = body->GetPosition();
    const float angle = body->GetAngle();
    if (FromB2(p) == rb->syncedPosition_ && angle == rb->syncedAngle_) continue;
    rb->leadKnown_ = false;  // Box2D filed it anew on its way, or may have
    BodyMoved(*rb);
    Transform& t = rb->transform();
    t.SetPosition({p.x, p.y, t.position().z});
    if (angle != rb->syncedAngle_) t.SetRotation(angle * math::kRad2Deg);
    rb->syncedVersion_ = t.version();
    rb->syncedPosition_ = FromB2(p);
    rb->syncedAngle_ = angle;
  }
}

void PhysicsWorld::FixedStep(float fixedDeltaTime) {
  if (!(fixedDeltaTime > 0) || !std::isfinite(fixedDeltaTime)) return;
  SyncTransforms();
  ApplyMoves(fixedDeltaTime);
  // Where Box2D brings its contacts up to date: from where the last step left the bodies.
  impl_->sensors.Update(impl_->index, impl_->touches);
  RecordTouches();
  impl_->world.Step(fixedDeltaTime, kVelocityIterations, kPositionIterations);
  // Only clears what its broad phase noted of new and moved shapes: static bodies pair with none.
  if (impl_->untouchable.GetBodyCount() > 0)
    impl_->untouchable.Step(fixedDeltaTime, kVelocityIterations, kPositionIterations);
  WriteBack();
  RaiseContacts();
}

// ---- Callbacks

namespace {

template <typename Call>
void SendTo(const ContactEvent& e, GameObject& object, const char* callback, Call&& call) {
  if (!e.Alive()) return;
  // A receiver may add or remove components: walk a copy, skipping the ones that died. A throw
  // stays with the receiver that threw.
  std::vector<Ref<Component>> receivers;
  receivers.reserve(object.components().size());
  for (const auto& c : object.components()) receivers.emplace_back(c.get());
  for (const auto& r : receivers) {
    if (!e.Alive()) return;
    if (Component* c = r.Get(); c && !c->IsBeingDestroyed())
      GuardCallback(*c, callback, [&] { call(*c); });
  }
}

Collision2D CollisionFor(const ContactEvent& e, bool forA) {
  Collider2D* own = forA ? e.a : e.b;
  Collider2D* other = forA ? e.b : e.a;
  Collision2D collision;
  collision.collider = other;
  collision.otherCollider = own;
  collision.rigidbody = other->attachedRigidbody();
  collision.otherRigidbody = own->attachedRigidbody();
  collision.gameObject = forA ? e.objectB : e.objectA;
  collision.relativeVelocity = forA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
  const Vector2 normal = forA ? -e.normal : e.normal;
  for (int32 i = 0; i < e.pointCount; ++i) collision.contacts.push_back({e.points[i], normal});
  return collision;
}

void Raise(const ContactEvent& e, bool enter) {
  if (!e.Alive()) return;
  if (e.trigger) {
    const char* name = enter ? "OnTriggerEnter2D" : "OnTriggerExit2D";
    SendTo(e, *e.objectA, name,
           [&](Component& c) { enter ? c.OnTriggerEnter2D(*e.b) : c.OnTriggerExit2D(*e.b); });
    SendTo(e, *e.objectB, name,
           [&](Component& c) { enter ? c.OnTriggerEnter2D(*e.a) : c.OnTriggerExit2D(*e.a); });
    return;
  }
  const char* name = enter ? "OnCollisionEnter2D" : "OnCollisionExit2D";
  const Collision2D forA = CollisionFor(e, true);
  const Collision2D forB = CollisionFor(e, false);
  SendTo(e, *e.objectA, name,
         [&](Component& c) { enter ? c.OnCollisionEnter2D(forA) : c.OnCollisionExit2D(forA); });
  SendTo(e, *e.objectB, name,
         [&](Component& c) { enter ? c.OnCollisionEnter2D(forB) : c.OnCollisionExit2D(forB); });
}

}  // namespace

void PhysicsWorld::RaiseContacts(const std::vector<const Collider2D*>& removed) {
  // Callbacks may disable more colliders: their events join the loop that is running.
  impl_->removed.insert(impl_->removed.end(), removed.begin(), removed.end());
  if (impl_->raising) return;
  impl_->raising = true;
  const bool everything = removed.empty();
  auto& pairs = impl_->pairs;
  for (;;) {
    std::vector<ContactEvent> batch;
    if (everything) {
      batch.swap(impl_->events);
    } else {
      auto& events = impl_->events;
      auto& gone = impl_->removed;
      auto involved = [&](const ContactEvent& e) {
        return std::find(gone.begin(), gone.end(), e.a) != gone.end() ||
               std::find(gone.begin(), gone.end(), e.b) != gone.end();
      };
      auto taken = std::stable_partition(events.begin(), events.end(),
                                         [&](const ContactEvent& e) { return !involved(e); });
      batch.assign(taken, events.end());
      events.erase(taken, events.end());
    }
    if (batch.empty()) break;
    // Net change per pair over the batch: a contact lost and found again within it (a rebuilt
    // shape, a body type changed) raises nothing.
    struct Change {
      PairKey key;
      int before;
      const ContactEvent* begin = nullptr;
      const ContactEvent* end = nullptr;
    };
    std::vector<Change> changes;
    const uint64_t stamp = ++impl_->batches;
    for (const ContactEvent& e : batch) {
      const PairKey key = KeyOf(e);
      Impl::Pair& pair = pairs[key];  // one look-up per event: the pair notes its change
      if (pair.batch != stamp) {
        pair.batch = stamp;
        pair.change = changes.size();
        changes.push_back({key, pair.touching});
      }
      Change& change = changes[pair.change];
      int& count = pair.touching;
      if (e.begin) {
        ++count;
        if (!change.begin) change.begin = &e;
      } else {
        if (count > 0) --count;
        change.end = &e;
      }
    }
    for (const Change& change : changes) {
      auto p = pairs.find(change.key);
      const int after = p == pairs.end() ? 0 : p->second.touching;
      if (after == 0 && p != pairs.end()) pairs.erase(p);
      if (change.before == 0 && after > 0 && change.begin) Raise(*change.begin, true);
      if (change.before > 0 && after == 0 && change.end) Raise(*change.end, false);
    }
  }
  impl_->removed.clear();
  impl_->raising = false;
}

// ---- Queries

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, int32_t layerMask) const {
  if (WarnIfNotFinite(Finite(point), "OverlapPoint")) return nullptr;
  const b2Vec2 p = ToB2(point);
  const b2Vec2 pad(b2_linearSlop, b2_linearSlop);
  Collider2D* found = nullptr;
  impl_->index.Query({p - pad, p + pad}, layerMask, [&](b2Fixture& fixture) {
    Collider2D* c = ColliderOf(&fixture);
    if (LayerInMask(c->gameObject().layer(), layerMask) && fixture.TestPoint(p)) found = c;
    return found == nullptr;
  });
  return found;
}

namespace {

bool KeepAll(Collider2D&) { return true; }

template <typename Found>
void OverlapShape(const LayerIndex& index, const b2Shape& shape, int32_t layerMask, Found&& found,
                  bool (*keep)(Collider2D&) = KeepAll) {
  b2AABB box;
  shape.ComputeAABB(&box, b2Transform(b2Vec2_zero, b2Rot(0)), 0);
  index.Query(box, layerMask, [&](b2Fixture& fixture) {
    Collider2D* c = ColliderOf(&fixture);
    // The index files a collider under its layer as of the last sync; one moved off the mask's
    // layers since is not found.
    if (layerMask != kAllLayers && !LayerInMask(c->gameObject().layer(), layerMask)) return true;
    if (!keep(*c)) return true;
    if (!ShapesOverlap(shape, b2Transform(b2Vec2_zero, b2Rot(0)), *fixture.GetShape(),
                       fixture.GetBody()->GetTransform()))
      return true;
    return found(c);
  });
}

b2CircleShape Circle(Vector2 center, float radius) {
  b2CircleShape circle;
  circle.m_p = ToB2(center);
  circle.m_radius = std::max(radius, 0.0f);
  return circle;
}

}  // namespace

Collider2D* PhysicsWorld::OverlapCircle(Vector2 center, float radius, int32_t layerMask) const {
  if (WarnIfNotFinite(Finite(center) && std::isfinite(radius), "OverlapCircle")) return nullptr;
  Collider2D* hit = nullptr;
  OverlapShape(impl_->index, Circle(center, radius), layerMask, [&](Collider2D* c) {
    hit = c;
    return false;
  });
  return hit;
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vector2 center, float radius,
                                                        int32_t layerMask) const {
  std::vector<Collider2D*> hits;
  OverlapCircleAll(center, radius, hits, layerMask);
  return hits;
}

void PhysicsWorld::OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& hits,
                                    int32_t layerMask) const {
  OverlapCircleAll(center, radius, hits, layerMask, KeepAll);
}

void PhysicsWorld::OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& hits,
                                    int32_t layerMask, bool (*keep)(Collider2D&)) const {
  hits.clear();
  if (WarnIfNotFinite(Finite(center) && std::isfinite(radius), "OverlapCircleAll")) return;
  // A collider made of several pieces is listed once. Only those can come back, and they are
  // few beside the one-piece bodies of a crowd, so only they are looked up among those found.
  std::vector<Collider2D*>& pieced = impl_->piecedHits;
  pieced.clear();
  OverlapShape(impl_->index, Circle(center, radius), layerMask, [&](Collider2D* c) {
    if (c->fixtures_.size() > 1) {
      if (std::find(pieced.begin(), pieced.end(), c) != pieced.end()) return true;
      pieced.push_back(c);
    }
    hits.push_back(c);
    return true;
  }, keep);
}

Collider2D* PhysicsWorld::OverlapBox(Vector2 center, Vector2 size, float angleDegrees,
                                     int32_t layerMask) const {
  if (WarnIfNotFinite(Finite(center) && Finite(size) && std::isfinite(angleDegrees), "OverlapBox"))
    return nullptr;
  b2PolygonShape box;
  const float minHalf = b2_linearSlop;
  box.SetAsBox(std::max(std::abs(size.x) / 2, minHalf), std::max(std::abs(size.y) / 2, minHalf),
               ToB2(center), angleDegrees * math::kDeg2Rad);
  Collider2D* hit = nullptr;
  OverlapShape(impl_->index, box, layerMask, [&](Collider2D* c) {
    hit = c;
    return false;
  });
  return hit;
}

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance,
                                   int32_t layerMask) const {
  if (WarnIfNotFinite(Finite(origin) && Finite(direction) && !std::isnan(distance), "Raycast"))
    return {};
  const Vector2 dir = direction.Normalized();
  if (Collider2D* inside = OverlapPoint(origin, layerMask)) return {inside, origin, -dir, 0, 0};
  const float length = std::clamp(distance, 0.0f, kMaxRayDistance);
  if (length <= 0 || dir == Vector2{}) return {};

  b2RayCastInput ray;
  ray.p1 = ToB2(origin);
  ray.p2 = ToB2(origin + dir * length);
  ray.maxFraction = 1;
  RaycastHit2D hit;
  impl_->index.RayCast(ray, layerMask, [&](b2Fixture& fixture, const b2RayCastOutput& output) {
    Collider2D* c = ColliderOf(&fixture);
    if (!LayerInMask(c->gameObject().layer(), layerMask)) return -1.0f;  // look through it
    if (hit.collider && output.fraction >= hit.fraction) return hit.fraction;
    const b2Vec2 point = (1.0f - output.fraction) * ray.p1 + output.fraction * ray.p2;
    hit = {c, FromB2(point), FromB2(output.normal), 0, output.fraction};
    return output.fraction;  // only nearer hits from now on
  });
  if (hit.collider) hit.distance = hit.fraction * length;
  return hit;
}

RaycastHit2D PhysicsWorld::Linecast(Vector2 start, Vector2 end, int32_t layerMask) const {
  if (WarnIfNotFinite(Finite(start) && Finite(end), "Linecast")) return {};
  const Vector2 along = end - start;
  return Raycast(start, along, along.Magnitude(), layerMask);
}

}  // namespace engine::physics

// ---- Box2D's profiling clock

// Box2D times each part of every step, down to each island, for a b2Profile the engine never
// reads: a crowd whose characters never touch one another is an island per character, and the
// clock was read thousands of times a step. The library calls these through its own dynamic
// symbols, so the program's definitions take their place; they live here, in the world's own
// file, so that every program that steps a world links them.
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0; }
