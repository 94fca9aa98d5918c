/*
 * Owns the game objects, subsystems and clock state of one engine and advances them a frame at a
 * time. Components enter through Register, wait in a start queue, and are then called from the
 * per-frame lists in the order fixed by Step. Destroy only queues a request that Step carries out
 * near the frame's end, while DestroyNow and Release do the actual removal. A separate index by
 * exact class answers component queries. Apart from Post and the worker pool's queue, the state
 * has no lock and belongs to the thread that steps the engine.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Subsystem.h"
#include "engine/core/TemplateRegistry.h"

namespace engine {
namespace {
thread_local Engine* current = nullptr;
// Head of the chain of scopes open on this thread; the engine's destructor walks it to clear
// pointers to itself.
thread_local Engine::Scope* innermostScope = nullptr;

// 64 bits from the system: identifiers drawn from the engine's source must not collide early.
uint64_t SystemSeed() {
  std::random_device device;
  const uint64_t seed = (uint64_t{device()} << 32) ^ device();
  // Zero in the options means that no seed was given, so this does not return it.
  return seed ? seed : 1;
}
}  // namespace

// One per-frame list (Update, FixedUpdate or LateUpdate). Removal only nulls the slot so that a
// list can change while it is walked; the gaps are closed after the walk.
class UpdateList {
 public:
  explicit UpdateList(int kind) : kind_(kind) {}

  void Add(Component& c) {
    // A component without this callback, or one already listed, is left alone, so Register may be
    // called again without creating a second entry.
    if (!c.uses_[kind_] || c.slot_[kind_] >= 0) return;
    c.slot_[kind_] = static_cast<int32_t>(items_.size());
    items_.push_back(&c);
  }
  void Remove(Component& c) {
    if (c.slot_[kind_] < 0) return;
    items_[c.slot_[kind_]] = nullptr;
    c.slot_[kind_] = -1;
    holes_ = true;
  }
  // A component's object is never freed under its own callback, so `c` outlives the call.
  template <typename Call>
  void Run(const char* callback, Call&& call) {
    const size_t count = items_.size();  // added during the walk: next frame
    for (size_t i = 0; i < count; ++i) {
      // The components lie apart in memory: the next ones are fetched while this one runs.
      if (i + kAhead < count) __builtin_prefetch(items_[i + kAhead]);
      // Read by index each time, because a callback can add components and make the vector move
      // its storage.
      Component* c = items_[i];
      // A component may be listed before its Start has run; it is passed over until then.
      if (!c || !c->started_) continue;
      auto one = [&] { call(*c); };
      // The callback travels as a plain function pointer with the address of `one`. That lambda
      // lives in this loop pass, so the pointer must not be kept beyond the call.
      RunFrameCallback(
          *c, callback, [](void* fn) { (*static_cast<decltype(one)*>(fn))(); }, &one);
      // The flag is read again after the call, so a component that stopped using the callback
      // leaves the list.
      if (!c->uses_[kind_]) Remove(*c);
    }
    Compact();
  }
  size_t size() const { return items_.size(); }

 private:
  void Compact() {
    if (!holes_) return;
    size_t out = 0;
    for (Component* c : items_) {
      if (!c) continue;
      // The order of the components is kept, and each stored slot must follow its move, since
      // Remove relies on it.
      c->slot_[kind_] = static_cast<int32_t>(out);
      items_[out++] = c;
    }
    items_.resize(out);
    holes_ = false;
  }

  static constexpr size_t kAhead = 4;
  int kind_;
  std::vector<Component*> items_;
  bool holes_ = false;
};

// A few threads for work that must not stall a frame (path finding); results come back through
// the main-thread queue.
class WorkerPool {
 public:
  ~WorkerPool() {
    {
      // The flag is set under the lock so that a worker about to wait cannot miss the wake-up.
      // Joining then waits for tasks that are already running.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }
  void Run(std::function<void()> work) {
    {
      std::lock_guard lock(mutex_);
      if (threads_.empty()) {
        // Half the hardware threads, held between 1 and 4: 6 gives 3, 16 gives 4, and an unknown
        // count, reported as 0, gives 1. The threads start with the first task, so an engine that
        // uses no workers has none.
        const unsigned n = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
        for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { Loop(); });
      }
      queue_.push_back(std::move(work));
    }
    wake_.notify_one();
  }

 private:
  void Loop() {
    for (;;) {
      std::function<void()> work;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;  // queued work is dropped with the engine
        work = std::move(queue_.front());
        queue_.pop_front();
      }
      // Runs without the lock, so other workers can take tasks meanwhile. An exception leaving a
      // thread would end the process, which is why RunOnWorker catches what its task throws.
      work();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

// A request to destroy either an object or a component; the other pointer is null. The token is
// shared, so it can still be read after the target is gone, and must be checked before either
// pointer is used.
struct PendingDestroy {
  std::shared_ptr<const bool> alive;
  GameObject* object = nullptr;
  Component* component = nullptr;
  double due = 0;
};

// The live components of one exact class, in creation order; removal leaves a gap that a later
// compaction closes.
struct TypeBucket {
  std::vector<Component*> items;
  size_t holes = 0;
  Component* Sample() const {
    for (Component* c : items)
      if (c) return c;
    return nullptr;
  }
};

// Which buckets hold classes that a queried type matches: settled once per bucket.
struct TypeQuery {
  std::vector<int8_t> verdicts;  // per bucket: 0 not known yet, 1 matches, -1 does not
};

struct Engine::Impl {
  // The engine's impl_ is not set yet while this runs, so the members given `self` may keep the
  // reference but must not call into the engine during construction.
  explicit Impl(Engine& self, EngineOptions& options)
      : name(std::move(options.name)),
        clock(options.clock ? options.clock : std::make_shared<SteadyClock>()),
        random(options.seed ? options.seed : SystemSeed()),
        routines(self),
        templates(self) {
    // Step's fixed loop advances by this amount, and with a step of zero or less it would not end.
    time.fixedDeltaTime = options.fixedDeltaTime > 0 ? options.fixedDeltaTime : 0.02f;
    startReal = lastReal = clock->Now();
  }

  std::string name;
  std::shared_ptr<Clock> clock;
  TimeState time;
  double startReal = 0;
  double lastReal = 0;
  Random random;
  RoutineScheduler routines;
  TemplateRegistry templates;
  // Owns the objects, children included, in one flat list. Removal moves the last object into the
  // gap, so the order is not that of creation.
  std::vector<std::unique_ptr<GameObject>> objects;
  UpdateList updates{Component::kUpdate};
  UpdateList fixedUpdates{Component::kFixedUpdate};
  UpdateList lateUpdates{Component::kLateUpdate};
  std::vector<Component*> starts;
  std::vector<PendingDestroy> destroys;
  std::vector<std::pair<std::type_index, std::unique_ptr<Subsystem>>> subsystems;
  // Borrowed pointers: removing an entry does not delete the instance.
  std::unordered_map<std::type_index, void*> singletons;
  std::unordered_map<std::type_index, size_t> bucketOf;
  // Buckets are not removed, even when empty, so the indexes in bucketOf and the verdicts in
  // TypeQuery stay valid.
  std::vector<TypeBucket> buckets;
  mutable std::unordered_map<std::type_index, TypeQuery> queries;
  uint64_t nextSerial = 1;
  std::mutex postMutex;
  std::vector<std::function<void()>> posted;
  std::unique_ptr<WorkerPool> workers;
  bool stepping = false;
};

namespace {

std::string SubsystemName(const Subsystem& subsystem) {
  return ReadableTypeName(typeid(subsystem));
}

// One phase of every subsystem, added ones included from the next phase on; a throw is logged
// and the others still run.
template <typename Call>
void EachSubsystem(const std::string& engineName,
                   std::vector<std::pair<std::type_index, std::unique_ptr<Subsystem>>>& subsystems,
                   const char* phase, Call&& call) {
  const size_t count = subsystems.size();
  for (size_t i = 0; i < count; ++i) {
    // Refers to the subsystem itself, not to its place in the vector, which may move if the call
    // adds another one.
    Subsystem& subsystem = *subsystems[i].second;
    try {
      call(subsystem);
    } catch (...) {
      Log::Error("Engine '{}': {} of subsystem {} threw: {}", engineName, phase,
                 SubsystemName(subsystem), CurrentExceptionText());
    }
  }
}

// The stepping flag comes down however the frame ends.
struct SteppingFlag {
  bool& flag;
  ~SteppingFlag() { flag = false; }
};

}  // namespace

Engine::Engine(EngineOptions options) : impl_(std::make_unique<Impl>(*this, options)) {}

Engine::~Engine() {
  {
    Scope scope(*this);
    // Workers go first: their tasks hold a pointer to this engine and post results to it.
    impl_->workers.reset();
    // Roots first; each takes its children with it.
    while (!impl_->objects.empty()) {
      GameObject* root = impl_->objects.back().get();
      while (root->parent_) root = root->parent_;
      DestroyNow(*root);
    }
    impl_->routines.Clear();
    // Out of the list before it goes: its destructor may still look subsystems up or add one.
    while (!impl_->subsystems.empty()) {
      std::unique_ptr<Subsystem> last = std::move(impl_->subsystems.back().second);
      impl_->subsystems.pop_back();
      last.reset();
    }
  }
  // No scope still open on this thread may bring a dead engine back as current.
  for (Scope* s = innermostScope; s; s = s->outer_)
    if (s->previous_ == this) s->previous_ = nullptr;
  if (current == this) current = nullptr;
}

Engine& Engine::Current() {
  if (!current) throw std::logic_error("no engine is current on this thread");
  return *current;
}

Engine* Engine::CurrentOrNull() { return current; }

// Scopes nest like a stack on one thread, each restoring the engine that was current before it.
// They must close in reverse order of opening.
Engine::Scope::Scope(Engine& engine) : previous_(current), outer_(innermostScope) {
  current = &engine;
  innermostScope = this;
}

Engine::Scope::~Scope() {
  current = previous_;
  innermostScope = outer_;
}

const std::string& Engine::name() const { return impl_->name; }

void Engine::Step() {
  Scope scope(*this);
  Impl& d = *impl_;
  // Checked before SteppingFlag exists, so a nested call returns without clearing the flag of the
  // frame that is still running.
  if (d.stepping) {
    Log::Error("Engine '{}': Step called from inside a frame", d.name);
    return;
  }
  d.stepping = true;
  SteppingFlag stepping{d.stepping};
  TimeState& t = d.time;

  const double now = d.clock->Now();
  // A clock that steps back counts as no time passed.
  t.unscaledDeltaTime = static_cast<float>(std::max(0.0, now - d.lastReal));
  d.lastReal = now;
  t.unscaledTime = now - d.startReal;
  // The cap comes before the scale: with a maximum of 0.1 and a scale of 0.5, a stall of 2 seconds
  // advances game time by 0.05. A negative scale stops time instead of reversing it.
  t.deltaTime = std::min(t.unscaledDeltaTime, t.maximumDeltaTime) * std::max(0.0f, t.timeScale);
  t.time += t.deltaTime;
  ++t.frameCount;

  std::vector<std::function<void()>> posted;
  {
    std::lock_guard lock(d.postMutex);
    // The list is taken out under the lock and run after it is released, so a posted call may
    // itself call Post without deadlock. What it posts runs in the next frame.
    posted.swap(d.posted);
  }
  for (auto& call : posted) {
    try {
      call();
    } catch (...) {
      Log::Error("Engine '{}': a call posted to the main thread threw: {}", d.name,
                 CurrentExceptionText());
    }
  }
  EachSubsystem(d.name, d.subsystems, "EarlyUpdate", [](Subsystem& s) { s.EarlyUpdate(); });

  RunStarts();

  const float frameDelta = t.deltaTime;
  const double frameTime = t.time;
  // Catches up in whole steps: with a step of 0.02, fixedTime 1.00 and frame time 1.05, it runs
  // 1.02 and 1.04 and leaves 0.01 for later frames. The small margin keeps rounding from delaying
  // a step that is due.
  while (t.fixedTime + t.fixedDeltaTime <= frameTime + 1e-9) {
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    // During a fixed step deltaTime and time show the step's values; the frame's own are put back
    // after the loop.
    t.deltaTime = t.fixedDeltaTime;
    t.time = t.fixedTime;
    d.fixedUpdates.Run("FixedUpdate", [](Component& c) { c.FixedUpdate(); });
    const float step = t.fixedDeltaTime;
    EachSubsystem(d.name, d.subsystems, "FixedStep", [step](Subsystem& s) { s.FixedStep(step); });
    t.inFixedStep = false;
    // Components enabled during the step get their Start before the next step or Update.
    RunStarts();
  }
  t.deltaTime = frameDelta;
  t.time = frameTime;

  d.updates.Run("Update", [](Component& c) { c.Update(); });
  d.routines.Tick();
  d.lateUpdates.Run("LateUpdate", [](Component& c) { c.LateUpdate(); });
  EachSubsystem(d.name, d.subsystems, "LateUpdate", [](Subsystem& s) { s.LateUpdate(); });
  // After LateUpdate, so objects destroyed during the frame still take part in it, and before
  // EndOfFrame, so requests made there wait for the next frame.
  RunDestroys();
  EachSubsystem(d.name, d.subsystems, "EndOfFrame", [](Subsystem& s) { s.EndOfFrame(); });
}

bool Engine::InFrame() const { return impl_->stepping; }

bool Engine::StepUntil(const std::function<bool()>& done, int maxFrames) {
  // The condition is tested before each frame and once more after the last. With maxFrames of zero
  // or less, no frame runs and only the test is made.
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

// In place and by index: a Start may enable more components (they start in this pass) or end
// one still waiting (Unregister empties its slot).
void Engine::RunStarts() {
  Impl& d = *impl_;
  for (size_t i = 0; i < d.starts.size(); ++i) {
    Component* c = d.starts[i];
    if (!c) continue;
    // Slot and index are cleared before Start runs, so an Unregister made from inside it finds
    // nothing left to empty.
    d.starts[i] = nullptr;
    c->startSlot_ = -1;
    if (c->started_ || !c->live_) continue;
    // Set before the call, so a component registered again from within its own Start is not queued
    // a second time.
    c->started_ = true;
    GuardCallback(*c, "Start", [c] { c->Start(); });
  }
  d.starts.clear();
}

void Engine::RunDestroys() {
  Impl& d = *impl_;
  if (d.destroys.empty()) return;
  // Due requests are moved out first, because destroying can run code that queues more. Those go
  // into d.destroys and wait for the next pass.
  std::vector<PendingDestroy> due;
  std::erase_if(d.destroys, [&](PendingDestroy& p) {
    if (!p.alive || !*p.alive) return true;
    if (p.due > d.time.time) return false;
    due.push_back(p);
    return true;
  });
  for (auto& p : due) {
    if (!*p.alive) continue;  // went with an object destroyed earlier in this pass
    if (p.object)
      DestroyNow(*p.object);
    else
      p.component->gameObject_->DestroyComponentNow(*p.component);
  }
}

GameObject& Engine::CreateObject(std::string name) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  object->index_ = impl_->objects.size();
  impl_->objects.push_back(std::move(object));
  return *impl_->objects.back();
}

void Engine::Destroy(GameObject& object, float delaySeconds) {
  // The delay counts in game time, so a timeScale of zero holds it back. With no delay the object
  // goes at the next RunDestroys.
  impl_->destroys.push_back(
      {object.AliveToken(), &object, nullptr, impl_->time.time + std::max(0.0f, delaySeconds)});
}

void Engine::Destroy(Component& component, float delaySeconds) {
  impl_->destroys.push_back({component.AliveToken(), nullptr, &component,
                             impl_->time.time + std::max(0.0f, delaySeconds)});
}

void Engine::DestroyImmediate(GameObject& object) {
  if (object.destroying_) return;  // already on its way out
  // Freeing an object whose code is on the call stack would leave that code running on dead
  // memory, so the request is queued instead.
  if (object.Busy()) {
    Log::Error("DestroyImmediate of '{}' while its own code runs: destroyed at the frame's end",
               ObjectPath(object));
    Destroy(object);
    return;
  }
  DestroyNow(object);
}

void Engine::DestroyNow(GameObject& object) {
  if (object.destroying_) return;
  Scope scope(*this);
  // TearDown runs while the object is still attached to its parent and owned by the list. Only
  // afterwards is it detached and freed, and the parent is told last, when the child is gone.
  object.MarkDestroying();
  object.TearDown();
  GameObject* parent = object.parent_;
  if (parent) parent->DetachChild(object);
  object.parent_ = nullptr;
  Release(object);
  // The parent's layout closes the gap.
  if (parent) parent->NotifyChildrenChanged();
}

void Engine::Release(GameObject& object) {
  const auto children = object.children();
  for (GameObject* child : children) {
    child->parent_ = nullptr;
    Release(*child);
  }
  // Must come while the components are still alive, because Unindex finds the bucket through their
  // dynamic type.
  for (auto& c : object.components_) Unindex(*c);
  auto& objects = impl_->objects;
  // Read only after the children are released: removing a child can move this object. If it is
  // last at 4 and a child sits at 1, it ends up at 1.
  const size_t index = object.index_;
  // Holds the object until the function returns, so its destructor runs when the list is already
  // consistent again.
  std::unique_ptr<GameObject> owned = std::move(objects[index]);
  if (index + 1 != objects.size()) {
    objects[index] = std::move(objects.back());
    objects[index]->index_ = index;
  }
  objects.pop_back();
}

namespace {

// "a/b/c" names c whose parent is b whose parent is a.
bool MatchesPath(const GameObject& object, std::string_view path) {
  // Compares from the last part upwards: "a/b/c" checks c here, then b on the parent, then a above
  // that. The first part need not be a root, and a leading slash has no effect.
  const GameObject* at = &object;
  while (!path.empty()) {
    const size_t slash = path.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!at || at->name() != last) return false;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
    at = at->parent();
  }
  return true;
}

bool Visible(const GameObject& o, bool includeInactive) {
  return !o.IsBeingDestroyed() && (includeInactive || o.activeInHierarchy());
}

}  // namespace

GameObject* Engine::Find(std::string_view name, bool includeInactive) const {
  // A slash makes the name a path. If several objects match, the first in list order wins, which
  // need not be the oldest.
  const bool isPath = name.find('/') != std::string_view::npos;
  for (auto& o : impl_->objects) {
    if (!Visible(*o, includeInactive)) continue;
    if (isPath ? MatchesPath(*o, name) : o->name() == name) return o.get();
  }
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag, bool includeInactive) const {
  for (auto& o : impl_->objects)
    if (Visible(*o, includeInactive) && o->CompareTag(tag)) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag,
                                                        bool includeInactive) const {
  std::vector<GameObject*> found;
  for (auto& o : impl_->objects)
    if (Visible(*o, includeInactive) && o->CompareTag(tag)) found.push_back(o.get());
  return found;
}

void Engine::Index(Component& c) {
  Impl& d = *impl_;
  const std::type_index type(typeid(c));
  // The next free bucket index is offered and is kept only if the class is new; the bucket is then
  // added at that position.
  auto [it, added] = d.bucketOf.try_emplace(type, d.buckets.size());
  if (added) d.buckets.emplace_back();
  TypeBucket& bucket = d.buckets[it->second];
  // Serials run across the classes, so results from several buckets can be put in creation order.
  c.serial_ = d.nextSerial++;
  c.typeSlot_ = static_cast<int32_t>(bucket.items.size());
  bucket.items.push_back(&c);
}

void Engine::Unindex(Component& c) {
  Impl& d = *impl_;
  if (c.typeSlot_ < 0) return;
  auto it = d.bucketOf.find(std::type_index(typeid(c)));
  if (it == d.bucketOf.end()) return;
  TypeBucket& bucket = d.buckets[it->second];
  bucket.items[c.typeSlot_] = nullptr;
  c.typeSlot_ = -1;
  // Closed once the gaps are many: amortised constant per removal.
  if (++bucket.holes < 64 || bucket.holes * 2 < bucket.items.size()) return;
  // Reached with 64 gaps among 100 slots, for example; with 200 slots it takes 100 gaps. The
  // remaining order is kept, as ComponentsOfType depends on it.
  size_t out = 0;
  for (Component* item : bucket.items) {
    if (!item) continue;
    item->typeSlot_ = static_cast<int32_t>(out);
    bucket.items[out++] = item;
  }
  bucket.items.resize(out);
  bucket.holes = 0;
}

void Engine::ComponentsOfType(std::type_index query, bool (*matches)(const Component&),
                              bool includeInactive, bool firstOnly,
                              std::vector<Component*>& out) const {
  const Impl& d = *impl_;
  // Verdicts are cached under `query`, so the same type must come with an equivalent `matches`
  // each time. With firstOnly, `out` must come in empty, as its front is taken for the best so
  // far.
  TypeQuery& q = d.queries[query];
  q.verdicts.resize(d.buckets.size(), 0);
  int matchedBuckets = 0;
  for (size_t b = 0; b < d.buckets.size(); ++b) {
    const TypeBucket& bucket = d.buckets[b];
    if (q.verdicts[b] == 0) {
      // One member answers for the whole class; an empty bucket waits for a member.
      Component* sample = bucket.Sample();
      if (!sample) continue;
      q.verdicts[b] = matches(*sample) ? 1 : -1;
    }
    if (q.verdicts[b] < 0) continue;
    ++matchedBuckets;
    for (Component* c : bucket.items) {
      if (!c || c->destroying_ || !Visible(*c->gameObject_, includeInactive)) continue;
      if (!firstOnly) {
        out.push_back(c);
      } else {
        // The bucket is in creation order: its first visible member is its earliest.
        if (out.empty())
          out.push_back(c);
        else if (c->serial_ < out.front()->serial_)
          out.front() = c;
        // Ends this bucket only; another matching class may hold a component with a lower serial.
        break;
      }
    }
  }
  // A single bucket is already in creation order, so the sort is needed only when several were
  // joined.
  if (matchedBuckets > 1 && !firstOnly)
    std::sort(out.begin(), out.end(),
              [](const Component* a, const Component* b) { return a->serial_ < b->serial_; });
}

size_t Engine::ObjectCount() const { return impl_->objects.size(); }

TimeState& Engine::time() { return impl_->time; }
const TimeState& Engine::time() const { return impl_->time; }
// Reads the clock anew, so it moves on within a frame, unlike unscaledTime.
double Engine::RealTime() const { return impl_->clock->Now() - impl_->startReal; }
Random& Engine::random() { return impl_->random; }
RoutineScheduler& Engine::routines() { return impl_->routines; }
TemplateRegistry& Engine::templates() { return impl_->templates; }

void Engine::AddSubsystem(std::type_index type, std::unique_ptr<Subsystem> subsystem) {
  for (auto& [t, s] : impl_->subsystems)
    if (t == type) throw std::logic_error("subsystem added twice");
  // The order of adding is the order in which each phase visits the subsystems, and they are
  // destroyed in reverse.
  impl_->subsystems.emplace_back(type, std::move(subsystem));
}

Subsystem* Engine::FindSubsystem(std::type_index type) const {
  for (auto& [t, s] : impl_->subsystems)
    if (t == type) return s.get();
  return nullptr;
}

void Engine::SetSingleton(std::type_index type, void* instance) {
  if (instance)
    impl_->singletons[type] = instance;
  else
    impl_->singletons.erase(type);
}

void* Engine::FindSingleton(std::type_index type) const {
  auto it = impl_->singletons.find(type);
  return it == impl_->singletons.end() ? nullptr : it->second;
}

void Engine::Post(std::function<void()> call) {
  // May be called from another thread; the call runs at the start of a later Step, before
  // EarlyUpdate.
  std::lock_guard lock(impl_->postMutex);
  impl_->posted.push_back(std::move(call));
}

void Engine::RunOnWorker(std::function<void()> work, std::function<void()> then) {
  // The pool is created without a lock, so calls must not come from several threads at once.
  if (!impl_->workers) impl_->workers = std::make_unique<WorkerPool>();
  impl_->workers->Run([this, work = std::move(work), then = std::move(then)]() mutable {
    try {
      work();
    } catch (...) {
      Log::Error("Engine '{}': a worker task threw: {}", impl_->name, CurrentExceptionText());
      // After a failed task `then` is not run, so a caller waiting for it gets only the log entry.
      return;
    }
    if (then) Post(std::move(then));
  });
}

void Engine::Register(Component& c) {
  Impl& d = *impl_;
  d.updates.Add(c);
  d.fixedUpdates.Add(c);
  d.lateUpdates.Add(c);
  // A component that has started before is not queued again, so enabling it later does not repeat
  // Start.
  if (!c.started_ && c.startSlot_ < 0) {
    c.startSlot_ = static_cast<int32_t>(d.starts.size());
    d.starts.push_back(&c);
  }
}

void Engine::Unregister(Component& c) {
  Impl& d = *impl_;
  d.updates.Remove(c);
  d.fixedUpdates.Remove(c);
  d.lateUpdates.Remove(c);
  // The slot is emptied, not erased, because RunStarts may be walking the queue by index.
  if (c.startSlot_ >= 0 && c.startSlot_ < static_cast<int32_t>(d.starts.size()) &&
      d.starts[c.startSlot_] == &c)
    d.starts[c.startSlot_] = nullptr;
  c.startSlot_ = -1;
}

}  // namespace engine
