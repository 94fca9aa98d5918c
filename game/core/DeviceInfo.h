#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {
class Random;
}

namespace game {

// What a client tells the server about its device when it asks to enter the world. The server
// never parses the text; it stores it with the character for the backend.
struct DeviceDescription {
  std::string OperatingSystem{};
  std::string DeviceModel{};
  std::string ProcessorType{};
  std::string GraphicsDeviceName{};
  int64_t SystemMemoryMegabytes = 0;
  std::string Platform{};
  std::string Version{};
  std::string DeviceId{};  // stable across starts: see LoadOrCreateDeviceId
  bool operator==(const DeviceDescription&) const = default;
};

// "OS:..|DEV:..|CPU:..|GPU:..|RAM:<n>MB|PLT:..|VER:..|HID:..", on one line: line breaks and other
// control characters inside a part become spaces.
std::string FormatDeviceInfo(const DeviceDescription& device);

// This machine's operating system, model, processor, memory and platform name; the graphics
// device comes from the renderer and the version from the build, since this layer knows neither.
DeviceDescription DescribeThisDevice(std::string graphicsDeviceName, std::string version,
                                     std::string deviceId);

// Where the device identifier is kept: "emberveil/device-id" under $XDG_CONFIG_HOME, else under
// $HOME/.config, else under the working directory.
std::filesystem::path DefaultDeviceIdFile();

// The identifier stored in `file`, or a new one drawn from `random` and stored there when the file
// is missing or holds no identifier. A file that cannot be written is logged and the new
// identifier is still returned, so the client can connect; it then lasts for this run only.
std::string LoadOrCreateDeviceId(const std::filesystem::path& file, engine::Random& random);

}  // namespace game
