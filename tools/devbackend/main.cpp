// emberveil-devbackend --data <folder> [--port 8080] [--host 127.0.0.1]
//                      [--server-settings <file> [--game-port 7777]]
#include <charconv>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "tools/devbackend/Server.h"

namespace {

constexpr const char* kUsage =
    "usage: emberveil-devbackend --data <folder> [--port 8080] [--host 127.0.0.1]\n"
    "                            [--server-settings <file> [--game-port 7777]]\n";

// Filled by ParseArguments. DataFolder has no default and must be given; an empty
// ServerSettingsFile means that no file is written.
struct Arguments {
  std::string DataFolder;
  std::string Host = "127.0.0.1";
  int Port = 8080;
  std::string ServerSettingsFile;  // written for a game server to read, when given
  int GamePort = 7777;
};

// The whole text must be a decimal number: "80a" fails because parsing stops before the end, and
// "70000" or "-1" parses but fails the range check. Port 0 is accepted.
bool ParsePort(std::string_view value, int& port) {
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
  return ec == std::errc() && end == value.data() + value.size() && port >= 0 && port <= 65535;
}

// Returns false both for a failure and for a help request; only a failure leaves text in error,
// and main picks its exit code by that.
bool ParseArguments(int argc, char** argv, Arguments& args, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      error.clear();
      return false;
    }
    // Every option except help takes a value, so this check comes before the name is looked at: an
    // unknown option at the end is reported as needing a value.
    if (i + 1 >= argc) {
      error = std::string(flag) + " needs a value";
      return false;
    }
    // The next argument is taken as it stands, even if it starts with dashes, and the extra
    // increment keeps the loop from reading it as an option. A repeated option overwrites the
    // earlier value.
    const std::string_view value = argv[++i];
    if (flag == "--data") {
      args.DataFolder = value;
    } else if (flag == "--host") {
      args.Host = value;
    } else if (flag == "--port" || flag == "--game-port") {
      int port = -1;
      if (!ParsePort(value, port)) {
        error = std::string(flag) + " takes a number from 0 to 65535";
        return false;
      }
      (flag == "--port" ? args.Port : args.GamePort) = port;
    } else if (flag == "--server-settings") {
      args.ServerSettingsFile = value;
    } else {
      error = "unknown option " + std::string(flag);
      return false;
    }
  }
  if (args.DataFolder.empty()) {
    error = "--data is required";
    return false;
  }
  return true;
}

// Only server functions are listed, each under its name with "Endpoint" appended, so "Foo" would
// become "FooEndpoint". Both the printed settings and the written file use this result.
nlohmann::ordered_json GameServerSettings(const devbackend::Server& server) {
  nlohmann::ordered_json gameServer = nlohmann::ordered_json::object();
  for (const auto& name : server.FunctionNames())
    if (server.IsServerFunction(name)) gameServer[name + "Endpoint"] = server.FunctionUrl(name);
  gameServer["DiscordActivityLogWebhookEndpoint"] = server.WebhookUrl("activity-log");
  gameServer["DiscordServerLogWebhookEndpoint"] = server.WebhookUrl("server-log");
  gameServer["DiscordInGameChatWebhookEndpoint"] = server.WebhookUrl("in-game-chat");
  return gameServer;
}

// A game server's settings file pointing at this backend. It holds the server key: owner only.
bool WriteServerSettings(const devbackend::Server& server, const std::string& file, int gamePort) {
  nlohmann::ordered_json settings = nlohmann::ordered_json::object();
  settings["ServerId"] = 1;
  settings["ServerPort"] = gamePort;
  settings.update(GameServerSettings(server));
  std::error_code ignored;
  // Errors are ignored here because a bare file name has an empty parent path, and a folder that
  // is really missing makes the open below fail.
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
  std::ofstream out(file, std::ios::trunc);
  if (!out) return false;
  // The mode is narrowed after the open has created or emptied the file and before the settings go
  // in. Moving this below the write would leave the key on disk under the default mode for a
  // while.
  std::filesystem::permissions(
      file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
      std::filesystem::perm_options::replace, ignored);
  out << settings.dump(2) << "\n";
  return static_cast<bool>(out);
}

// What the game's settings files need to reach this backend, ready to paste.
void PrintSettings(const devbackend::Server& server) {
  // The client part takes the functions that GameServerSettings leaves out, each with its access
  // code, so a function appears in just one of the two blocks.
  nlohmann::ordered_json client = nlohmann::ordered_json::object();
  client["BackendHost"] = server.BaseUrl();
  client["AccessCodes"] = nlohmann::ordered_json::object();
  for (const auto& name : server.FunctionNames())
    if (!server.IsServerFunction(name)) client["AccessCodes"][name] = server.AccessCode(name);
  const nlohmann::ordered_json gameServer = GameServerSettings(server);
  std::cout << "Client settings:\n"
            << client.dump(2) << "\n\n"
            << "Game server settings (they carry the server secret key: keep them private):\n"
            << gameServer.dump(2) << "\n"
            << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  std::string error;
  if (!ParseArguments(argc, argv, args, error)) {
    if (!error.empty()) std::cerr << "emberveil-devbackend: " << error << "\n";
    std::cerr << kUsage;
    // Help exits with 0 and a bad command line with 2; failures after parsing exit with 1.
    return error.empty() ? 0 : 2;
  }

  // Blocked before any thread starts, so that only the wait below receives them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // New threads inherit this mask, so it has to be set before the server starts. A Ctrl+C during
  // startup stays pending until sigwait takes it.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  // Declared before the server so that it is destroyed after it: the log callback holds a
  // reference to this mutex.
  std::mutex logMutex;
  devbackend::ServerOptions options;
  options.DataFolder = args.DataFolder;
  options.Host = args.Host;
  options.Port = args.Port;
  options.Log = [&logMutex](const std::string& line) {
    // Keeps a line and its line break together when several threads log at once.
    std::lock_guard lock(logMutex);
    std::cout << line << std::endl;
  };

  devbackend::Server server(options);
  try {
    server.Start();
  } catch (const std::exception& e) {
    std::cerr << "emberveil-devbackend: " << e.what() << "\n";
    return 1;
  }
  std::cout << "Emberveil dev backend on " << server.BaseUrl() << " (data in " << args.DataFolder
            << "); Ctrl+C stops it.\n\n";
  // Runs only after Start has succeeded, so no settings are printed for a backend that failed to
  // start.
  PrintSettings(server);
  if (!args.ServerSettingsFile.empty()) {
    if (!WriteServerSettings(server, args.ServerSettingsFile, args.GamePort)) {
      std::cerr << "emberveil-devbackend: cannot write " << args.ServerSettingsFile << "\n";
      // The server is already running here, so it is stopped before the early return.
      server.Stop();
      return 1;
    }
    std::cout << "Game server settings written to " << args.ServerSettingsFile << std::endl;
  }

  int received = 0;
  // Blocks the main thread until SIGINT or SIGTERM arrives. The signal is consumed here instead of
  // killing the process, which lets Stop run in ordinary code and not in a signal handler.
  sigwait(&signals, &received);
  std::cout << "Stopping." << std::endl;
  server.Stop();
  return 0;
}
