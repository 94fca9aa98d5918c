#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
namespace engine::input {
class Input;
}

namespace app {

// Interface steps read from a file and played into the running client as a player's input, one
// action at a time, for end-to-end runs under a virtual display. One step a line; '#' starts a
// comment:
//   wait PATH [SECONDS]      until the object at PATH (from the canvas down) is shown
//   click PATH               press and release on its middle
//   type PATH TEXT...        click the field, then type the rest of the line
//   wait-world [SECONDS]     until this client's character is in the world, its map shown
//   wait-file FILE [SECONDS] until the file exists (another client's screenshot: two clients
//                            take turns)
//   key NAME SECONDS         hold the key (a key-map name: W, LeftArrow, Space) that long
//   sleep SECONDS
//   screenshot FILE          the next frame as drawn
//   quit
// A step that cannot be done (nothing at PATH, a wait that runs out) ends the run as a failure.
class ClientScript {
 public:
  struct Step {
    std::string verb;
    std::string path;
    std::string text;
    double seconds = 0;
    int line = 0;
  };

  // Nullopt, with the reason, for a file that cannot be read or a line it does not know.
  static std::optional<ClientScript> Load(const std::filesystem::path& file, std::string& error);

  // Once a frame before the step, with real seconds since the start. Writes the screenshot wish
  // into `screenshot`; false once the script asks to end (quit, the last step done, a failure).
  bool Advance(engine::Engine& engine, engine::input::Input& input, double now,
               std::string& screenshot);
  bool failed() const { return failed_; }

 private:
  engine::GameObject* Find(engine::Engine& engine, const std::string& path) const;
  bool Fail(const std::string& why);

  std::vector<Step> steps_;
  size_t next_ = 0;
  int phase_ = 0;         // within a step: 0 start, then the frames of a click or a type
  double started_ = -1;   // when the current step began
  bool failed_ = false;
};

}  // namespace app
