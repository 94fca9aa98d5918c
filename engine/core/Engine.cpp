#include "engine/core/Engine.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>
#include <unordered_map>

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

// 64 bits from the system: identifiers drawn from the engine's source must not collide early.
uint64_t SystemSeed() {
  std::random_device device;
  const uint64_t seed = (uint64_t{device()} << 32) ^ device();
  return seed ? seed : 1;
}
}  // namespace

// One per-frame list (Update, FixedUpdate or LateUpdate). Removal only nulls the slot so that a
// list can change while it is walked; the gaps are closed after the walk.
class UpdateList {
 public:
  explicit UpdateList(int kind) : kind_(kind) {}

  void Add(Component& c) {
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
  template <typename Call>
  void Run(Call&& call) {
    const size_t count = items_.size();  // added during the walk: next frame
    for (size_t i = 0; i < count; ++i) {
      Component* c = items_[i];
      if (!c || !c->started_) continue;
      call(*c);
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
      c->slot_[kind_] = static_cast<int32_t>(out);
      items_[out++] = c;
    }
    items_.resize(out);
    holes_ = false;
  }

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
      work();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

struct PendingDestroy {
  std::shared_ptr<const bool> alive;
  GameObject* object = nullptr;
  Component* component = nullptr;
  double due = 0;
};

struct Engine::Impl {
  explicit Impl(Engine& self, EngineOptions& options)
      : name(std::move(options.name)),
        clock(options.clock ? options.clock : std::make_shared<SteadyClock>()),
        random(options.seed ? options.seed : SystemSeed()),
        routines(self),
        templates(self) {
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
  std::vector<std::unique_ptr<GameObject>> objects;
  UpdateList updates{Component::kUpdate};
  UpdateList fixedUpdates{Component::kFixedUpdate};
  UpdateList lateUpdates{Component::kLateUpdate};
  std::vector<Component*> starts;
  std::vector<PendingDestroy> destroys;
  std::vector<std::pair<std::type_index, std::unique_ptr<Subsystem>>> subsystems;
  std::unordered_map<std::type_index, void*> singletons;
  std::mutex postMutex;
  std::vector<std::function<void()>> posted;
  std::unique_ptr<WorkerPool> workers;
  bool stepping = false;
};

Engine::Engine(EngineOptions options) : impl_(std::make_unique<Impl>(*this, options)) {
  if (!current) current = this;
}

Engine::~Engine() {
  Scope scope(*this);
  impl_->workers.reset();
  // Roots first; each takes its children with it.
  while (!impl_->objects.empty()) {
    GameObject* root = impl_->objects.back().get();
    while (root->parent_) root = root->parent_;
    DestroyImmediate(*root);
  }
  impl_->routines.Clear();
  while (!impl_->subsystems.empty()) impl_->subsystems.pop_back();
  if (current == this) current = nullptr;
}

Engine& Engine::Current() {
  if (!current) throw std::logic_error("no engine is current on this thread");
  return *current;
}

Engine* Engine::CurrentOrNull() { return current; }

Engine::Scope::Scope(Engine& engine) : previous_(current) { current = &engine; }
Engine::Scope::~Scope() { current = previous_; }

const std::string& Engine::name() const { return impl_->name; }

void Engine::Step() {
  Scope scope(*this);
  Impl& d = *impl_;
  if (d.stepping) {
    Log::Error("Engine '{}': Step called from inside a frame", d.name);
    return;
  }
  d.stepping = true;
  TimeState& t = d.time;

  const double now = d.clock->Now();
  t.unscaledDeltaTime = static_cast<float>(std::max(0.0, now - d.lastReal));
  d.lastReal = now;
  t.unscaledTime = now - d.startReal;
  t.deltaTime = std::min(t.unscaledDeltaTime, t.maximumDeltaTime) * std::max(0.0f, t.timeScale);
  t.time += t.deltaTime;
  ++t.frameCount;

  std::vector<std::function<void()>> posted;
  {
    std::lock_guard lock(d.postMutex);
    posted.swap(d.posted);
  }
  for (auto& call : posted) call();
  for (auto& [type, subsystem] : d.subsystems) subsystem->EarlyUpdate();

  RunStarts();

  const float frameDelta = t.deltaTime;
  const double frameTime = t.time;
  while (t.fixedTime + t.fixedDeltaTime <= frameTime + 1e-9) {
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    t.deltaTime = t.fixedDeltaTime;
    t.time = t.fixedTime;
    d.fixedUpdates.Run([](Component& c) { c.FixedUpdate(); });
    for (auto& [type, subsystem] : d.subsystems) subsystem->FixedStep(t.fixedDeltaTime);
    t.inFixedStep = false;
    RunStarts();
  }
  t.deltaTime = frameDelta;
  t.time = frameTime;

  d.updates.Run([](Component& c) { c.Update(); });
  d.routines.Tick();
  d.lateUpdates.Run([](Component& c) { c.LateUpdate(); });
  for (auto& [type, subsystem] : d.subsystems) subsystem->LateUpdate();
  RunDestroys();
  for (auto& [type, subsystem] : d.subsystems) subsystem->EndOfFrame();
  d.stepping = false;
}

bool Engine::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

void Engine::RunStarts() {
  Impl& d = *impl_;
  while (!d.starts.empty()) {
    std::vector<Component*> batch;
    batch.swap(d.starts);
    for (Component* c : batch) {
      if (!c) continue;
      c->startSlot_ = -1;
      if (c->started_ || !c->live_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

void Engine::RunDestroys() {
  Impl& d = *impl_;
  if (d.destroys.empty()) return;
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
      DestroyImmediate(*p.object);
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
  impl_->destroys.push_back(
      {object.AliveToken(), &object, nullptr, impl_->time.time + std::max(0.0f, delaySeconds)});
}

void Engine::Destroy(Component& component, float delaySeconds) {
  impl_->destroys.push_back({component.AliveToken(), nullptr, &component,
                             impl_->time.time + std::max(0.0f, delaySeconds)});
}

void Engine::DestroyImmediate(GameObject& object) {
  if (object.destroying_ && !*object.alive_) return;
  Scope scope(*this);
  object.MarkDestroying();
  object.TearDown();
  if (object.parent_) std::erase(object.parent_->children_, &object);
  object.parent_ = nullptr;
  Release(object);
}

void Engine::Release(GameObject& object) {
  const auto children = object.children_;
  for (GameObject* child : children) {
    child->parent_ = nullptr;
    Release(*child);
  }
  auto& objects = impl_->objects;
  const size_t index = object.index_;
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

void Engine::VisitComponents(bool includeInactive,
                             const std::function<bool(Component&)>& visit) const {
  for (auto& o : impl_->objects) {
    if (!Visible(*o, includeInactive)) continue;
    for (auto& c : o->components_)
      if (!c->destroying_ && !visit(*c)) return;
  }
}

size_t Engine::ObjectCount() const { return impl_->objects.size(); }

TimeState& Engine::time() { return impl_->time; }
const TimeState& Engine::time() const { return impl_->time; }
double Engine::RealTime() const { return impl_->clock->Now() - impl_->startReal; }
Random& Engine::random() { return impl_->random; }
RoutineScheduler& Engine::routines() { return impl_->routines; }
TemplateRegistry& Engine::templates() { return impl_->templates; }

void Engine::AddSubsystem(std::type_index type, std::unique_ptr<Subsystem> subsystem) {
  for (auto& [t, s] : impl_->subsystems)
    if (t == type) throw std::logic_error("subsystem added twice");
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
  std::lock_guard lock(impl_->postMutex);
  impl_->posted.push_back(std::move(call));
}

void Engine::RunOnWorker(std::function<void()> work, std::function<void()> then) {
  if (!impl_->workers) impl_->workers = std::make_unique<WorkerPool>();
  impl_->workers->Run([this, work = std::move(work), then = std::move(then)]() mutable {
    try {
      work();
    } catch (const std::exception& e) {
      Log::Error("Worker task failed: {}", e.what());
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
  if (c.startSlot_ >= 0 && c.startSlot_ < static_cast<int32_t>(d.starts.size()) &&
      d.starts[c.startSlot_] == &c)
    d.starts[c.startSlot_] = nullptr;
  c.startSlot_ = -1;
}

}  // namespace engine
