/*
 * Parses a step file and plays it into the input as a small state machine. Load checks the whole
 * file first, so a malformed line is reported before anything is played. Advance then works on one
 * step per call: next_ selects it, started_ times it and phase_ counts its frames, and finishing a
 * step resets the last two. Fail marks the whole script as failed, after which Advance keeps
 * returning false.
 */
#include "app/ClientScript.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/assets/MapLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PlayerMapModule.h"

namespace app {

namespace {

constexpr double kDefaultWaitSeconds = 20;
constexpr size_t kMaxSteps = 1000;

// The character is ours and its map is shown: no map change is under way and the map is in.
bool InTheWorld(engine::Engine& engine) {
  // No client or no local player means not yet. A player without a map module counts as in the
  // world, since there is no map to wait for.
  auto* client = engine::net::NetworkClient::Find(engine);
  engine::net::NetworkIdentity* player = client ? client->localPlayer() : nullptr;
  if (!player) return false;
  auto* map = player->GetComponent<game::PlayerMapModule>();
  return !map ||
         (!map->ChangingMap() && engine::assets::IsMapLoaded(engine, map->CurrentSceneName.Value()));
}

}  // namespace

std::optional<ClientScript> ClientScript::Load(const std::filesystem::path& file,
                                               std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot open " + file.string();
    return std::nullopt;
  }
  ClientScript script;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Comments are cut before parsing, so the text of a `type` step cannot contain '#'. Skipped
    // lines still count in `number`, which keeps messages in line with the file.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    Step step;
    step.line = number;
    if (!(words >> step.verb)) continue;
    auto bad = [&](const char* why) {
      error = file.string() + ":" + std::to_string(number) + ": " + why;
      return std::nullopt;
    };
    if (step.verb == "wait" || step.verb == "click" || step.verb == "type") {
      if (!(words >> step.path)) return bad("a path is needed");
      // A missing or unreadable number gives the default: `wait A/B 5` waits up to 5 seconds,
      // `wait A/B` up to 20.
      if (step.verb == "wait" && !(words >> step.seconds)) step.seconds = kDefaultWaitSeconds;
      if (step.verb == "type") {
        // Skips the blanks after the path and keeps the rest as it is, inner and trailing spaces
        // included: `type A/Name Bob Lee` yields "Bob Lee".
        std::getline(words >> std::ws, step.text);
      }
    } else if (step.verb == "wait-world" || step.verb == "sleep") {
      if (!(words >> step.seconds)) {
        if (step.verb == "sleep") return bad("seconds are needed");
        step.seconds = kDefaultWaitSeconds;
      }
    } else if (step.verb == "wait-file") {
      if (!(words >> step.path)) return bad("a file is needed");
      if (!(words >> step.seconds)) step.seconds = kDefaultWaitSeconds;
    } else if (step.verb == "key") {
      if (!(words >> step.path) || !engine::input::ParseKeyCode(step.path))
        return bad("a key name is needed");
      // Written as a negated comparison so that NaN is refused along with negative numbers.
      if (!(words >> step.seconds) || !(step.seconds >= 0)) return bad("seconds are needed");
    } else if (step.verb == "screenshot") {
      if (!(words >> step.path)) return bad("a file is needed");
    } else if (step.verb != "quit") {
      return bad("unknown step");
    }
    // Checked before adding: step 1000 is accepted and the next one refused. Blank and comment
    // lines do not count.
    if (script.steps_.size() >= kMaxSteps) return bad("too many steps");
    script.steps_.push_back(std::move(step));
  }
  return script;
}

// Tries each canvas in turn and returns the first complete match. The canvas's own name is not
// part of the path: "Login/Button" is the child Button of a canvas's child Login.
engine::GameObject* ClientScript::Find(engine::Engine& engine, const std::string& path) const {
  for (auto* canvas : engine.FindObjectsOfType<engine::ui::Canvas>(true)) {
    const engine::GameObject* at = &canvas->gameObject();
    std::string_view rest = path;
    while (at && !rest.empty()) {
      const size_t slash = rest.find('/');
      const std::string_view name = rest.substr(0, slash);
      const engine::GameObject* child = nullptr;
      // There is no break, so among siblings of the same name the last one is taken.
      for (engine::GameObject* c : at->children())
        if (c && c->name() == name) child = c;
      at = child;
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    if (at) return const_cast<engine::GameObject*>(at);
  }
  return nullptr;
}

// Reads the current step for its message, so next_ must still be valid. Returns false so that
// Advance can return the result directly.
bool ClientScript::Fail(const std::string& why) {
  const Step& step = steps_[next_];
  engine::Log::Error("Script line {} ({} {}): {}", step.line, step.verb, step.path, why);
  failed_ = true;
  return false;
}

bool ClientScript::Advance(engine::Engine& engine, engine::input::Input& input, double now,
                           std::string& screenshot) {
  if (failed_) return false;
  if (next_ >= steps_.size()) return false;
  const Step& step = steps_[next_];
  // A negative value marks a step that has not begun, so its clock starts at the first frame that
  // works on it and not at the end of loading.
  if (started_ < 0) started_ = now;
  // Closes the step and returns what Advance should return: true while steps remain, false after
  // the last. The next step starts on the next call, hence at least one frame later.
  auto done = [&] {
    engine::Log::Info("Script line {}: {} {} done", step.line, step.verb, step.path);
    ++next_;
    phase_ = 0;
    started_ = -1;
    return next_ < steps_.size();
  };
  auto centre = [&](engine::GameObject& object) {
    auto* rect = object.GetComponent<engine::ui::RectTransform>();
    if (!rect) return engine::Vector2{-1, -1};
    // The middle is the average of two opposite corners: (100,40) and (300,80) give (200,60).
    const auto c = rect->GetWorldCorners();
    return (c[0] + c[2]) * 0.5f;
  };

  if (step.verb == "quit") return false;
  if (step.verb == "sleep") return now - started_ >= step.seconds ? done() : true;
  if (step.verb == "screenshot") {
    screenshot = step.path;
    return done();
  }
  if (step.verb == "wait-world") {
    // The condition is tested before the time limit, so a wait met on its last frame still
    // succeeds.
    if (InTheWorld(engine)) return done();
    return now - started_ > step.seconds ? Fail("not in the world in time") : true;
  }
  if (step.verb == "wait-file") {
    std::error_code error;
    if (std::filesystem::exists(step.path, error)) return done();
    return now - started_ > step.seconds ? Fail("no such file in time") : true;
  }
  if (step.verb == "key") {
    // Dereferenced without a check because Load accepts a `key` step only if its name parses.
    const engine::input::KeyCode key = *engine::input::ParseKeyCode(step.path);
    // Down on the step's first frame, up once it has been held long enough.
    if (phase_++ == 0) {
      input.KeyDown(key);
      return true;
    }
    // Even with 0 seconds the key goes up on the second frame at the earliest, as the first one
    // returns right after pressing it.
    if (now - started_ < step.seconds) return true;
    input.KeyUp(key);
    return done();
  }
  // Only wait, click and type get this far. The object is looked up again each frame, so it must
  // stay shown until a click or type is finished.
  engine::GameObject* object = Find(engine, step.path);
  if (step.verb == "wait") {
    if (object && object->activeInHierarchy()) return done();
    return now - started_ > step.seconds ? Fail("not shown in time") : true;
  }
  if (!object || !object->activeInHierarchy()) return Fail("nothing shown there");
  const engine::Vector2 at = centre(*object);
  // A click takes three frames as a player's does: over it, down, up.
  switch (phase_++) {
    case 0:
      input.MouseMove(at);
      return true;
    case 1:
      input.MouseButtonDown(0);
      return true;
    case 2:
      input.MouseButtonUp(0);
      // `click` ends with the release; `type` goes on for one more frame, in which the field it
      // clicked must have text input active.
      return step.verb == "click" ? done() : true;
    case 3:
      if (!input.textInputActive()) return Fail("the field takes no text");
      input.Text(step.text);
      return done();
  }
  return done();
}

}  // namespace app
