// emberveil-bots: a swarm of headless clients against a running server and its backend, and
// what they measured.
#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/assets/TiledMap.h"
#include "engine/audio/MixerDevice.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerSettings.h"
#include "game/core/ClientSettings.h"
#include "game/core/GameSettings.h"
#include "game/core/definitions/ContentDatabases.h"
#include "game/core/definitions/ContentLoader.h"
#include "game/player/GameComponents.h"
#include "tools/bots/Swarm.h"

namespace {

namespace fs = std::filesystem;

// The defaults in brackets are only text: the values themselves stand in the options' structs and
// in main's locals, so a changed default has to be changed here too. The string is raw, so its
// line breaks and indentation reach the console as they are.
constexpr const char* kUsage = R"(usage: emberveil-bots [options]
  --bots N              bots in the swarm (10)
  --ramp SECONDS        bots start spread evenly over this (5)
  --duration SECONDS    from the first start until all leave (30)
  --session SECONDS     each bot leaves after about this long and comes back, over and over (0: no)
  --hold SECONDS        once every bot is in the world (or refused), keep them there this long,
                        report that window's traffic alone, per bot in the world then (the crowd
                        in play, without the joins around it), and leave; --duration is then only
                        the latest end. "All in: ..." is printed when the window opens
  --settle SECONDS      with --hold: the window opens this long after the last bot came in (0)
  --transport KIND      kcp, tcp or ws (kcp; ws needs the server's native transport)
  --mix KINDS           behaviours and weights, as walk:3,fight:1,idle:1 (walk); fighters go for
                        the monsters (or, with PvP on, players) their client shows nearby
  --seed N              names the random choices of the run (1)
  --threads N           threads stepping the bots (2)
  --io-threads N        KCP: threads the bots' connections share (4); 0: one per connection
  --hz N                client frames per second (30)
  --loss SHARE          KCP: the share of the bots' outgoing datagrams dropped (0)
  --backend URL         the dev backend (http://127.0.0.1:8080)
  --code CODE           the backend's access code for sign-up and sign-in, if it asks one
  --host HOST --port N  the game server (127.0.0.1:7777)
  --server-settings F   the server's settings file: the save-check address comes from it
  --check-saves         after logging out, each bot reads its save back (needs --server-settings)
  --save-timeout S      how long a bot looks for its save (15)
  --client-settings F   the client's shared settings (content/settings/client.json)
  --layers F            the game's physics layers (content/settings/layers.json)
  --definitions DIR     the game's definitions: abilities and classes (content/definitions;
                        "none": the bots know no ability, and fighters only click)
  --map F               the server's map, whose walls the walkers keep off (content/maps/sample.tmj;
                        "none": they walk blind)
  --name PREFIX         the first word of every bot's name (Bot)
  --work DIR            a folder for the bots' files (a new one under the temp folder)
  --verbose             the clients' log on the console
Exits 0 when every session logged in and out (and, with --check-saves, its save was found).
)";

}  // namespace

// Options, checks and settings files share one try block, so a mistake there ends with code 2
// before the work folder is made or a bot starts. After the run, the code is 0 when every session
// went through and 1 when one fell short.
int main(int argc, char** argv) {
  bots::SwarmOptions options;
  bots::BotSettings settings;
  fs::path serverSettings;
  fs::path clientSettings = "content/settings/client.json";
  fs::path layers = "content/settings/layers.json";
  fs::path map = "content/maps/sample.tmj";
  fs::path definitions = "content/definitions";
  bool checkSaves = false;
  bool verbose = false;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      // Takes the next argument and moves i onto it, so that the loop's own step lands on the next
      // option: for "--bots 20 --hz 10", i goes from 1 to 2 for the value, then to 3. Whatever
      // follows is taken as the value, even if it begins with dashes.
      const auto value = [&]() -> std::string {
        if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
        return argv[++i];
      };
      // A number without digits or out of range makes the std conversion throw, and the catch
      // below reports it. An option given twice keeps its last value.
      if (arg == "--bots") options.bots = std::stoi(value());
      else if (arg == "--ramp") options.rampSeconds = std::stod(value());
      else if (arg == "--duration") options.durationSeconds = std::stod(value());
      else if (arg == "--transport") settings.transport = value();
      else if (arg == "--mix") options.mix = value();
      else if (arg == "--seed") options.seed = static_cast<uint32_t>(std::stoul(value()));
      else if (arg == "--threads") options.threads = std::stoi(value());
      else if (arg == "--io-threads") options.ioThreads = std::stoi(value());
      else if (arg == "--hz") options.ticksPerSecond = std::stoi(value());
      else if (arg == "--session") options.sessionSeconds = std::stod(value());
      else if (arg == "--hold") options.holdSeconds = std::stod(value());
      else if (arg == "--settle") options.settleSeconds = std::stod(value());
      else if (arg == "--loss") settings.loss = std::stof(value());
      else if (arg == "--save-timeout") settings.saveCheckTimeout = std::stod(value());
      else if (arg == "--backend") settings.backend = value();
      else if (arg == "--code") settings.accessCode = value();
      else if (arg == "--host") settings.host = value();
      else if (arg == "--port") settings.port = std::stoi(value());
      else if (arg == "--server-settings") serverSettings = value();
      else if (arg == "--check-saves") checkSaves = true;
      else if (arg == "--client-settings") clientSettings = value();
      else if (arg == "--layers") layers = value();
      else if (arg == "--map") map = value();
      else if (arg == "--definitions") definitions = value();
      else if (arg == "--name") options.namePrefix = value();
      else if (arg == "--work") settings.work = value();
      else if (arg == "--verbose") verbose = true;
      else if (arg == "--help" || arg == "-h") {
        // Help asked for goes to the standard output with code 0; after a mistake, the same text
        // goes to the error output with code 2. Arguments after --help are not read.
        std::cout << kUsage;
        return 0;
      } else {
        throw std::invalid_argument("unknown option " + arg);
      }
    }
    // The checks wait for the whole command line, as some compare two options that may come in
    // either order. --threads and --hz need none here: the swarm clamps the first to between 1 and
    // the number of bots, and raises a frame rate below 1 to 1.
    if (options.bots < 1) throw std::invalid_argument("--bots must be at least 1");
    if (options.ioThreads < 0) throw std::invalid_argument("--io-threads must not be negative");
    if (settings.transport != "kcp" && settings.transport != "tcp" && settings.transport != "ws")
      throw std::invalid_argument("--transport is kcp, tcp or ws");
    // Written as a negated range so that NaN, which std::stof reads from "nan", is refused as
    // well; --hold and --settle below do the same. A share of exactly 1 is out.
    if (!(settings.loss >= 0 && settings.loss < 1)) throw std::invalid_argument("--loss is in 0..1");
    if (settings.loss > 0 && settings.transport != "kcp")
      throw std::invalid_argument("--loss needs --transport kcp");
    if (options.sessionSeconds < 0) throw std::invalid_argument("--session must not be negative");
    if (!(options.holdSeconds >= 0)) throw std::invalid_argument("--hold must not be negative");
    if (!(options.settleSeconds >= 0))
      throw std::invalid_argument("--settle must not be negative");
    // The last bot starts when the ramp ends, so with equal times it would be told to leave in its
    // first frame. The defaults, 5 and 30, leave it 25 s. "--duration 5" alone is refused, since
    // the ramp is still 5.
    if (options.rampSeconds >= options.durationSeconds)
      throw std::invalid_argument("--ramp must be shorter than --duration");
    if (checkSaves) {
      if (serverSettings.empty()) throw std::invalid_argument("--check-saves needs --server-settings");
      // A file that cannot be opened reads as empty, and parse throws on it just as on broken
      // JSON, so both end in the catch below.
      std::ifstream in(serverSettings);
      settings.loadPlayerUrl = nlohmann::json::parse(in).value("LoadPlayerFunctionEndpoint", "");
      if (settings.loadPlayerUrl.empty())
        throw std::invalid_argument(serverSettings.string() + " names no LoadPlayerFunctionEndpoint");
    }
    const game::ClientSettings shared = game::ClientSettings::Load(clientSettings);
    settings.clientKey = shared.PublicClientKey;
    settings.clientPass = shared.PublicClientPass;
    settings.layers = engine::physics::LayerSettings::Load(layers.string());
    // Loaded once and shared by pointer, as the map below is, rather than read again for each bot;
    // const, because bots on several threads use it. Only the bare word "none" skips the load:
    // "./none" is a path like any other.
    if (definitions != "none")
      settings.content =
          std::make_shared<const game::ContentDatabases>(game::ContentLoader::Load(definitions));
    if (map != "none")
      settings.map = std::make_shared<const engine::assets::TiledMap>(engine::assets::LoadTiledMap(map));
  } catch (const std::exception& e) {
    std::cerr << "emberveil-bots: " << e.what() << "\n" << kUsage;
    return 2;
  }
  bool madeWork = false;
  if (settings.work.empty()) {
    // The process id keeps two swarms running at once in separate folders.
    settings.work = fs::temp_directory_path() / ("emberveil-bots-" + std::to_string(getpid()));
    // Only a folder chosen here is deleted after the run; one named with --work stays, with the
    // bots' files in it.
    madeWork = true;
  }
  fs::create_directories(settings.work);
  // The log, the component registration and the audio switch are settled here, before Run starts
  // the threads that step the bots.
  engine::Log::SetConsoleEnabled(verbose);
  game::RegisterGameComponents();
  // Bots have no speakers, and their engines run on several threads at once.
  engine::audio::MixerDevice::DisableForProcess();

  // The swarm works on its own copies: its clamped thread count does not show in `options`, which
  // the report below still reads for what was asked.
  bots::Swarm swarm(options, settings);
  int notDone = 0;
  try {
    // The mix is first parsed inside Run, so a bad --mix is reported from here, with code 2 but
    // without the usage text.
    notDone = swarm.Run();
  } catch (const std::exception& e) {
    std::cerr << "emberveil-bots: " << e.what() << "\n";
    return 2;
  }
  // Run has joined its threads by now, and the bots they owned went with them, so none is left
  // using the folder.
  if (madeWork) fs::remove_all(settings.work);

  const bots::SwarmStats& s = swarm.stats();
  // Seconds summed over the bots, not the run's length: 10 bots in the world for 25 s make 250,
  // and 512000 bytes received over them print as 2.00 KB/s. The floor keeps the divisions below
  // from dividing by zero when nobody got in.
  const double botSeconds = std::max(1e-9, s.inWorldSeconds());
  // Logins and logouts count sessions, so with --session they can exceed the bots asked. "Not
  // done" counts the bots still unfinished when their thread stopped waiting for them.
  fmt::print("Bots: {} asked, {} logged in, {} logged out, {} not done, over {} ({:.1f} s)\n",
             options.bots, s.logins(), s.logouts(), notDone, settings.transport, swarm.elapsed());
  fmt::print("Sessions: {}\n", s.sessions());
  fmt::print("Moved: {} of {} logged out away from where they came in\n", s.moved(), s.logouts());
  fmt::print("Logins per second: {:.1f}\n", s.LoginsPerSecond());
  // Both figures are middles of 0.1 ms buckets, so they cannot exceed 1999.95 ms, however slow the
  // slowest answers were.
  fmt::print("Round trip: p50 {:.1f} ms, p99 {:.1f} ms ({} samples)\n", s.RoundTripMs(0.5),
             s.RoundTripMs(0.99), s.roundTrips());
  fmt::print("Per bot: in {:.2f} KB/s, out {:.2f} KB/s\n", s.bytesIn() / botSeconds / 1024.0,
             s.bytesOut() / botSeconds / 1024.0);
  // Empty without --hold, and also when the run ended before the window closed. Its rates are
  // already per bot and second, so only the change to KB is left.
  if (const auto& w = swarm.window())
    fmt::print("Window {:.1f}-{:.1f} s: in {:.2f} KB/s, out {:.2f} KB/s per bot in the world "
               "({:.0f} in the world)\n",
               w->from, w->to, w->inPerBot / 1024.0, w->outPerBot / 1024.0, w->botsInWorld);
  // A thread that falls behind does not make up the missed frames, so a figure below the one asked
  // shows that the swarm itself could not keep pace.
  fmt::print("Client frames: {:.1f} per second per bot in the world (asked {})\n",
             static_cast<double>(s.frames()) / botSeconds, options.ticksPerSecond);
  const bots::FightStats& f = s.fight;
  // Without a session that set out to fight, these lines would be all about nothing and are left
  // out; deaths are printed below whatever the mix.
  if (f.fighters > 0) {
    fmt::print("Fighting: {} sessions; targets {} asked, {} refused, {} given up, {} died while "
               "targeted, {} lost alive\n",
               f.fighters.load(), f.targetsAsked.load(), f.targetsRefused.load(),
               f.targetsGivenUp.load(), f.targetsDied.load(), f.targetsLost.load());
    fmt::print("Attacks: auto-attack {} turned on, {} attacks carried out; abilities {} pressed, "
               "{} used, {} not taken up\n",
               f.autoAttacks.load(), f.attacks.load(), f.abilitiesPressed.load(),
               f.abilitiesUsed.load(), f.abilitiesUnanswered.load());
  }
  fmt::print("Deaths: {}, respawned {} ({} asked)\n", f.deaths.load(), f.respawns.load(),
             f.respawnsAsked.load());
  if (checkSaves) fmt::print("Saves: {} found, {} missing\n", s.savesFound(), s.savesMissing());
  // A copy, listed in the alphabetical order of its kinds. Once 32 kinds are held, new ones are
  // counted together as "other".
  const auto refusals = s.refusals();
  if (refusals.empty()) fmt::print("Refusals: none\n");
  for (const auto& [kind, count] : refusals) fmt::print("Refused: {} x{}\n", kind, count);
  // The server counts connections, not players: the newcomer's own, those still on their way in
  // and those not yet let go all take a place.
  if (refusals.contains("login: too_many_players_online_message"))
    fmt::print("Note: the server refuses a login while it holds {} connections or more, the "
               "newcomer's own and those still logging in or leaving included: it admits {} "
               "players at most ({} asked at once)\n",
               game::GameSettings::MaxPlayersConnections,
               game::GameSettings::MaxPlayersConnections - 1, options.bots);
  // This note and the one above look for the exact text a refusal was counted under: reword it
  // where it is recorded, and the note silently stops appearing.
  if (refusals.contains("connection closed before authentication"))
    fmt::print("Note: a connection that has not authenticated within the server's "
               "authenticationDeadline is closed; a swarm or server short of CPU answers late\n");
  const uint64_t all = s.sessions();
  // At least as many sessions as bots, since --session brings bots back: 10 bots may make 12
  // sessions, and then all 12 must have logged in and out. With 11 logouts the result is 1, even
  // if every bot finished. Saves count only when --check-saves asked for them.
  const bool ok = notDone == 0 && all >= static_cast<uint64_t>(options.bots) &&
                  s.logins() == all && s.logouts() == all &&
                  (!checkSaves || s.savesFound() == all);
  return ok ? 0 : 1;
}
