// Real processes under a virtual display: the dev backend, `emberveil server`, and
// `emberveil client` driven by a script of interface steps that signs up by e-mail, names the
// first character and enters the world. The screenshot of every screen is kept as an artefact.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/e2e/HeadlessClient.h"
#include "tests/e2e/Process.h"
#include "tests/e2e/StackSettings.h"

namespace {

namespace fs = std::filesystem;

// The shell exits with 0 only when it finds the command, and its output is discarded, so the
// test's log stays free of it.
bool HaveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

TEST(AccountEndToEnd, AScriptedPlayerSignsUpCreatesACharacterAndEntersTheWorld) {
  // On a build machine that sets CI a missing display tool fails the test, so the check can't
  // silently vanish there; elsewhere the test is only skipped.
  if (!HaveXvfb()) {
    if (std::getenv("CI")) FAIL() << "CI must have xvfb-run (tools/setup-deps.sh installs it)";
    GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
  }
  // The process id keeps runs that go on at the same time in separate folders. An id can come
  // round again, so whatever an earlier run left under that name is cleared first.
  const fs::path work = fs::temp_directory_path() / ("emberveil-account-e2e-" + std::to_string(getpid()));
  fs::remove_all(work);
  fs::create_directories(work / "data");
  fs::create_directories(work / "config" / "emberveil");
  // A language already chosen: the chooser would otherwise open over the screens after 5 s.
  std::ofstream(work / "config" / "emberveil" / "preferences.json")
      << R"({"game-language": "english.json"})";
  // The client below is started from inside `work`, so relative paths under content lead through
  // this link to the source tree.
  fs::create_symlink(fs::path(EMBERVEIL_SOURCE_DIR) / "content", work / "content");
  const e2e::StackPorts ports;
  e2e::WriteStackSettings(work, ports);

  // The backend is told where to write the game server's settings. The server may start only after
  // the wait below has seen them written, and the client only after the server listens.
  e2e::Process backend({EMBERVEIL_DEVBACKEND, "--data", (work / "data").string(), "--port",
                        std::to_string(ports.backend), "--server-settings",
                        (work / "Assets/Settings/server.json").string(), "--game-port",
                        std::to_string(ports.game)},
                       work, work / "backend.log");
  ASSERT_TRUE(backend.WaitForOutput("Game server settings written")) << backend.Output();
  e2e::Process server({EMBERVEIL_SERVER, "server", "--transport", "kcp"}, work, work / "server.log");
  ASSERT_TRUE(server.WaitForOutput("Server listening")) << server.Output();

  // The stream is a temporary, closed at the end of this statement, so the script is complete on
  // disk before the client starts. Its screenshot names must match the list checked at the end.
  std::ofstream(work / "script.txt") << R"(# sign up by e-mail, name the first character, enter the world
wait Account/SignIn/Panel/EmailButton
sleep 0.5
screenshot sign-in.png
click Account/SignIn/Panel/EmailButton
wait Account/EmailPopup/Panel/Email
type Account/EmailPopup/Panel/Email eve@example.test
type Account/EmailPopup/Panel/Password a long enough password
screenshot e-mail.png
click Account/EmailPopup/Panel/SignIn
wait Account/Terms/Panel/Accept
sleep 0.5
screenshot terms.png
click Account/Terms/Panel/Accept
wait Account/Register/Panel/Name
type Account/Register/Panel/Name Evelyn
click Account/Register/Panel/Servers/Local
screenshot register.png
click Account/Register/Panel/Create
wait-world 30
sleep 1
screenshot world.png
quit
)";
  // XDG_CONFIG_HOME leads the client to the preferences written above instead of the user's own.
  // The -a option lets xvfb-run pick a free display number, so parallel runs don't collide.
  const std::string command =
      "cd '" + work.string() + "' && XDG_CONFIG_HOME='" + (work / "config").string() +
      "' SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x800x24' '" +
      EMBERVEIL_CLIENT + "' client --size 960 540 --frame-limit 30 --settings client.json --script script.txt > '" +
      (work / "client.log").string() + "' 2>&1";
  // This call blocks until the client has quit, so the log read next is whole.
  const int status = std::system(command.c_str());
  std::ifstream log(work / "client.log");
  const std::string clientLog((std::istreambuf_iterator<char>(log)), {});
  // A failed expectation doesn't end the test, so the screenshots are still copied out below when
  // the client goes wrong.
  EXPECT_EQ(status, 0) << clientLog;
  EXPECT_NE(clientLog.find("in the world on 'sample' as Evelyn"), std::string::npos) << clientLog;
  // The map came through the client's map changes, bounded by one of its areas.
  for (const char* fault : {"no map changes on this client", "to bound the camera"})
    EXPECT_EQ(clientLog.find(fault), std::string::npos) << clientLog;
  EXPECT_NE(server.Output().find("KCP connection 1 (127.0.0.1)"), std::string::npos)
      << server.Output();

  const fs::path artefacts = fs::path(EMBERVEIL_ARTEFACTS) / "account-e2e";
  fs::create_directories(artefacts);
  for (const char* shot : {"sign-in.png", "e-mail.png", "terms.png", "register.png", "world.png"}) {
    EXPECT_TRUE(fs::exists(work / shot)) << shot;
    // Copying a file that isn't there would throw and lose the remaining pictures; a missing one
    // is reported above and passed over here.
    if (fs::exists(work / shot))
      fs::copy_file(work / shot, artefacts / shot, fs::copy_options::overwrite_existing);
  }
  fs::remove_all(work);
}

}  // namespace
