/*
 * Collects a description of the machine from system calls and small text files, and flattens it
 * into the single line a client sends. Readers of files return an empty string on failure, and
 * DescribeThisDevice turns that into a fallback or "Unknown", so a missing source never stops the
 * client. The device identifier follows its own path: it is read from a file, or generated and
 * written there for the next start.
 */
#include "game/core/DeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/core/Guid.h"
#include "engine/core/Log.h"

namespace game {
namespace {

constexpr std::string_view kUnknown = "Unknown";

// Text made only of blanks gives an empty string. Otherwise both ends are inclusive, hence the +
// 1: for " ab " first is 1, last is 2 and the length is 2.
std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// Keeps the description on one line whatever the system reports.
std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    // The cast matters where char is signed: bytes of a multi-byte UTF-8 character would compare
    // as negative, fall below 0x20 and be blanked.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return line;
}

// A missing, unreadable or empty file and a blank first line all give the same empty string.
std::string FirstLineOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  if (!in || !std::getline(in, line)) return {};
  return Trim(line);
}

// The value of the first "key<sep>value" line whose key is `key`, without quotes.
std::string ValueInFile(const std::filesystem::path& file, std::string_view key, char separator) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // Splits at the first separator only, so the value may contain it again: "A=b=c" gives key "A"
    // and value "b=c". The key is trimmed because /proc/cpuinfo pads its keys with tabs before the
    // colon.
    const auto at = line.find(separator);
    if (at == std::string::npos || Trim(std::string_view(line).substr(0, at)) != key) continue;
    std::string value = Trim(std::string_view(line).substr(at + 1));
    // The size check keeps a lone quote, which is both front and back, from being taken for a
    // pair.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    return value;
  }
  return {};
}

std::string OrUnknown(std::string text) { return text.empty() ? std::string(kUnknown) : text; }

// Pass null when uname failed. With both sources the result looks like "Name 1 (Linux 6.1)"; with
// one it is that source alone, and with neither "Unknown".
std::string OperatingSystem(const utsname* system) {
  std::string description = ValueInFile("/etc/os-release", "PRETTY_NAME", '=');
  if (system) {
    const std::string kernel = std::string(system->sysname) + " " + system->release;
    description = description.empty() ? kernel : description + " (" + kernel + ")";
  }
  return OrUnknown(std::move(description));
}

int64_t SystemMemoryMegabytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying, since the product can overflow a 32-bit long. For example, 4194304
  // pages of 4096 bytes give 16384 MB. A failed query has already returned 0.
  return static_cast<int64_t>(pages) * pageSize / (1024 * 1024);
}

constexpr std::string_view PlatformName() {
#if defined(__ANDROID__)
  return "Android";
#elif defined(__linux__)
  return "Linux";
#elif defined(__APPLE__)
  return "macOS";
#elif defined(_WIN32)
  return "Windows";
#else
  return kUnknown;
#endif
}

}  // namespace

std::string FormatDeviceInfo(const DeviceDescription& device) {
  std::string text;
  text += "OS:" + OneLine(device.OperatingSystem);
  text += "|DEV:" + OneLine(device.DeviceModel);
  text += "|CPU:" + OneLine(device.ProcessorType);
  text += "|GPU:" + OneLine(device.GraphicsDeviceName);
  text += "|RAM:" + std::to_string(device.SystemMemoryMegabytes) + "MB|";
  text += "PLT:" + OneLine(device.Platform) + "|";
  text += "VER:" + OneLine(device.Version);
  text += "|HID:" + OneLine(device.DeviceId);
  return text;
}

DeviceDescription DescribeThisDevice(std::string graphicsDeviceName, std::string version,
                                     std::string deviceId) {
  utsname system{};
  const bool haveSystem = uname(&system) == 0;
  DeviceDescription device;
  device.OperatingSystem = OperatingSystem(haveSystem ? &system : nullptr);
  device.DeviceModel = OrUnknown(FirstLineOf("/sys/class/dmi/id/product_name"));
  device.ProcessorType = ValueInFile("/proc/cpuinfo", "model name", ':');
  // Some processors, many ARM ones among them, have no "model name" line; the machine architecture
  // from uname then stands in before "Unknown" is used.
  if (device.ProcessorType.empty() && haveSystem) device.ProcessorType = system.machine;
  device.ProcessorType = OrUnknown(std::move(device.ProcessorType));
  device.GraphicsDeviceName = OrUnknown(std::move(graphicsDeviceName));
  device.SystemMemoryMegabytes = SystemMemoryMegabytes();
  device.Platform = std::string(PlatformName());
  // The version and identifier are passed through as given: an empty one stays empty and is not
  // replaced by "Unknown".
  device.Version = std::move(version);
  device.DeviceId = std::move(deviceId);
  return device;
}

std::filesystem::path DefaultDeviceIdFile() {
  std::filesystem::path folder;
  // A variable that is set but empty counts as unset and falls through to the next choice.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
    folder = config;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    folder = std::filesystem::path(home) / ".config";
  } else {
    folder = ".";
  }
  return folder / "emberveil" / "device-id";
}

std::string LoadOrCreateDeviceId(const std::filesystem::path& file, engine::Random& random) {
  // Returns the parsed identifier printed again, not the raw line, so the text has the same form
  // as a newly generated one.
  if (const auto stored = engine::Guid::TryParse(FirstLineOf(file))) return stored->ToString();

  const std::string id = engine::Guid::NewGuid(random).ToString();
  std::error_code ignored;  // a failure shows when the file cannot be opened
  // A bare file name has no parent, so there is no folder to create.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  std::ofstream out(file, std::ios::trunc);
  out << id << '\n';
  // Output is buffered, so without the flush a failed write, such as on a full disk, might not
  // show in the stream state tested next.
  out.flush();
  if (!out) {
    engine::Log::Warning(
        "could not store the device identifier in '{}': it lasts for this run only", file.string());
  }
  return id;
}

}  // namespace game
