/*
 * Drives the AsioTransport component against a scripted native library and checks both directions.
 * Events pushed into ScriptedState are drained by ServerEarlyUpdate and show up in callbacks,
 * counters and log lines, while calls into the library leave their arguments in the same state.
 * That state lives in the loaded library and is shared by the tests, so the fixture clears it each
 * time. A derived fixture adds certificate files, and the last group covers load errors, client
 * transports, settings and registration without the scripted library.
 */
#include "engine/net/transports/asio/AsioTransport.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/net/Transport.h"
#include "engine/net/transports/asio/AsioTransportLibrary.h"
#include "engine/net/transports/kcp/KcpTransport.h"
#include "engine/net/transports/tcp/TcpTransport.h"
#include "engine/net/transports/websocket/WebSocketTransport.h"
#include "native/asio_transport/AsioTransportApi.h"
#include "tests/engine/net/transports/asio/ScriptedLibrary.h"
#include "tests/support/TestEngine.h"

using engine::LogLevel;
using engine::net::AsioTransport;
using engine::net::AsioTransportLibrary;
using engine::net::ClientProtocol;
using engine::net::InvalidOperationError;
using testing_support::ScriptedState;
using Bytes = std::vector<uint8_t>;

namespace {

// Opens the library that the component is going to load as well. Loading one file twice in a
// process gives the same image, so test and component see a single state. The handle stays open,
// which keeps the returned reference valid for the whole run.
ScriptedState& Script(const char* library) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw std::runtime_error(dlerror());
  // The lookup yields an untyped pointer; it is cast to a function without arguments that returns
  // the state's address.
  auto state = reinterpret_cast<ScriptedState* (*)()>(dlsym(handle, "scripted_state"));
  return *state();
}

// The component on an object, its server side driven by the scripted library.
class ScriptedAsioTransport : public ::testing::Test {
 protected:
  ScriptedAsioTransport() : script(Script(SCRIPTED_ASIO_LIBRARY)) {
    AsioTransportLibrary::SetPath(SCRIPTED_ASIO_LIBRARY);
    // Assigns over the state instead of rebinding the reference, which wipes events, recorded
    // calls and refusals left by an earlier test.
    script = ScriptedState{};
    transport = &host.engine.CreateObject("network").AddComponent<AsioTransport>();
    transport->AsServerTransport().SetEvents({
        [this](int id) { connected.push_back(id); },
        [this](int id, std::span<const uint8_t> p, int channel) {
          // The bytes are copied, as the span is a mere view of memory the test does not own.
          data.push_back({p.begin(), p.end()});
          channels.push_back(channel);
          dataIds.push_back(id);
        },
        [this](int id) {
          disconnected.push_back(id);
          // Asked from inside the callback, to show that the address can still be looked up while
          // the disconnect is being raised.
          addressWhenGone = transport->ServerGetClientAddress(id);
        },
        {},
    });
  }
  ~ScriptedAsioTransport() override { AsioTransportLibrary::SetPath({}); }

  void Start() {
    transport->ServerStart();
    ASSERT_TRUE(transport->ServerActive());
  }
  // The event's payload is the address as text. It runs a whole frame, so anything else already
  // queued is drained as well, within the message budget.
  void Connect(uint32_t id, const std::string& address) {
    script.PushText(id, MASIOT_EVENT_CONNECTED, address);
    transport->ServerEarlyUpdate();
  }
  // The component takes events off this queue, so its size is what the last frame left behind.
  std::size_t Pending() const { return script.events.size(); }

  // Declared before the host and so destroyed after it; what the engine logs while closing is
  // still captured.
  engine::ScopedLogCapture log;
  ScriptedState& script;
  testing_support::TestEngine host{"asio"};
  AsioTransport* transport = nullptr;
  std::vector<int> connected, disconnected, dataIds, channels;
  std::vector<Bytes> data;
  std::string addressWhenGone;
};

TEST_F(ScriptedAsioTransport, ReceiveBufferIsAtLeastTheMinimumAndKeptAcrossFrames) {
  struct Case {
    uint32_t maxMessageSize, bufferSize;
  };
  // A size of 100 is raised to the minimum of 1024, 1024 sits exactly on it, and 5000 is used as
  // it is.
  for (auto [maxMessageSize, bufferSize] : {Case{100, 1024}, Case{1024, 1024}, Case{5000, 5000}}) {
    // The buffer is compared after a restart because the size is changed between runs. On the
    // first pass nothing runs yet and the stop does nothing.
    transport->ServerStop();
    transport->MaxMessageSize = maxMessageSize;
    Start();
    transport->ServerEarlyUpdate();
    const uint8_t* first = script.lastBuffer;
    EXPECT_EQ(script.lastBufferSize, bufferSize) << maxMessageSize;
    transport->ServerEarlyUpdate();
    // The same pointer in the second frame means that the buffer was reused and not allocated
    // again.
    EXPECT_EQ(script.lastBuffer, first) << maxMessageSize;
  }
}

TEST_F(ScriptedAsioTransport, DrainsAtMostMessagesPerClientTimesConnectionsPlusTwo) {
  struct Case {
    int connections;
    int32_t perClient;
    std::size_t budget;
  };
  // The budget is perClient * (connections + 2): 20 * 2 = 40, 20 * 12 = 240, 1 * 5 = 5, and 0 * 4
  // = 0, where a frame takes nothing at all.
  for (auto [connections, perClient, budget] :
       {Case{0, 20, 40}, Case{10, 20, 240}, Case{3, 1, 5}, Case{2, 0, 0}}) {
    transport->ServerStop();
    Start();
    // A generous budget while connecting; in the case with 0 per client the connection events
    // would otherwise never be drained.
    transport->ServerMessagesPerClient = 100;
    for (int id = 1; id <= connections; ++id) Connect(static_cast<uint32_t>(id), "10.0.0.1");
    transport->ServerMessagesPerClient = perClient;
    data.clear();
    for (int i = 0; i < 1000; ++i) script.Push(1, MASIOT_EVENT_DATA, {1});
    transport->ServerEarlyUpdate();
    // Without connections the 40 events are still taken from the queue but dropped, since client 1
    // is unknown. That leaves 960 pending and no data.
    EXPECT_EQ(data.size(), connections == 0 ? 0 : budget) << connections << " connections";
    EXPECT_EQ(Pending(), 1000 - budget) << connections << " connections";
    // The leftovers would stand ahead of the next case's connection events and use up its budget.
    script.events.clear();
  }
}

TEST_F(ScriptedAsioTransport, TracksConnectionsAndTheirAddresses) {
  Start();
  Connect(3, "10.0.0.7");
  EXPECT_EQ(connected, std::vector<int>{3});
  EXPECT_EQ(transport->ServerGetClientAddress(3), "10.0.0.7");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[AsioTransport] New connection #3 from 10.0.0.7"));

  // All three events are drained in one frame, so the data must be delivered before the disconnect
  // that follows it removes the connection.
  script.Push(3, MASIOT_EVENT_DATA, {1, 2, 3});
  script.Push(3, MASIOT_EVENT_UNRELIABLE_DATA, {4});
  script.Push(3, MASIOT_EVENT_DISCONNECTED);
  transport->ServerEarlyUpdate();
  EXPECT_EQ(data, (std::vector<Bytes>{{1, 2, 3}, {4}}));
  // The channel is not part of the payload; it follows from which of the two data events arrived.
  EXPECT_EQ(channels, (std::vector<int>{engine::net::kReliable, engine::net::kUnreliable}));
  EXPECT_EQ(disconnected, std::vector<int>{3});
  EXPECT_EQ(addressWhenGone, "10.0.0.7");
  // A connection that has gone and an id that never existed give the same answer, an empty string.
  EXPECT_EQ(transport->ServerGetClientAddress(3), "");
  EXPECT_EQ(transport->ServerGetClientAddress(99), "");
  EXPECT_TRUE(
      log.Contains(LogLevel::Info, "[AsioTransport] Connection #3 from 10.0.0.7 disconnected"));
}

TEST_F(ScriptedAsioTransport, DropsDataOfAnUnknownConnection) {
  Start();
  // No connected event came for 5, so its data must not reach the callback with an id the receiver
  // has never seen.
  script.Push(5, MASIOT_EVENT_DATA, {9});
  transport->ServerEarlyUpdate();
  EXPECT_TRUE(data.empty());
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "[AsioTransport] Got data for non-existant connection #5"));
}

// Four 64-bit numbers, high byte first, in the order packets received, packets sent, bytes
// received, bytes sent. The value 1 becomes seven zero bytes and a one.
Bytes Stats(uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
  Bytes bytes;
  for (uint64_t value : {a, b, c, d})
    for (int shift = 56; shift >= 0; shift -= 8)
      bytes.push_back(static_cast<uint8_t>(value >> shift));
  return bytes;
}

TEST_F(ScriptedAsioTransport, DecodesTrafficStatisticsAndLogsThemWhenAsked) {
  Start();
  // Four different values, so that two fields read in the wrong order would show.
  script.Push(0, MASIOT_EVENT_UDP_SOCKET_STATS, Stats(1, 2, 3, 4));
  transport->ServerEarlyUpdate();
  EXPECT_EQ(transport->UdpStatsPacketsReceived, 1u);
  EXPECT_EQ(transport->UdpStatsPacketsSent, 2u);
  EXPECT_EQ(transport->UdpStatsBytesReceived, 3u);
  EXPECT_EQ(transport->UdpStatsBytesSent, 4u);
  // The counters are filled in whether or not logging is on; the flag decides about the log line
  // alone.
  EXPECT_FALSE(log.Contains("udp server stats"));

  transport->LogUdpStats = true;
  script.Push(0, MASIOT_EVENT_UDP_SOCKET_STATS, Stats(1, 2, 3, 4));
  // Covers the grouping by thousands: 1234567 turns into 1,234,567 and 1000 into 1,000, while 999
  // and 0 get no comma.
  script.Push(0, MASIOT_EVENT_UDP_SOCKET_STATS, Stats(1234567, 1000, 999, 0));
  transport->ServerEarlyUpdate();
  EXPECT_TRUE(log.Contains(
      LogLevel::Info, "Asio udp server stats:\n    In 1 p/s, 3 bytes/s\n    Out 2 p/s, 4 bytes/s"));
  EXPECT_TRUE(log.Contains(LogLevel::Info,
                           "    In 1,234,567 p/s, 999 bytes/s\n    Out 1,000 p/s, 0 bytes/s"));
}

TEST_F(ScriptedAsioTransport, WritesLibraryLinesAtTheirSeverity) {
  Start();
  struct Case {
    uint8_t severity;
    LogLevel level;
  };
  for (auto [severity, level] :
       {Case{3, LogLevel::Error}, Case{2, LogLevel::Warning}, Case{1, LogLevel::Info}}) {
    const std::string text = "line " + std::to_string(severity);
    // The first byte of a log event is its severity and the rest is the text, so the digit in the
    // text is separate from the severity itself.
    script.PushText(0, MASIOT_EVENT_LOG, std::string(1, static_cast<char>(severity)) + text);
    transport->ServerEarlyUpdate();
    EXPECT_TRUE(log.Contains(level, "[Asio] " + text)) << int(severity);
  }
  // An unknown severity ends the frame's drain; what follows waits for the next frame.
  script.PushText(0, MASIOT_EVENT_LOG, "\x09odd");
  script.PushText(0, MASIOT_EVENT_LOG, "\x01next");
  script.Push(0, 42);
  transport->ServerEarlyUpdate();
  EXPECT_FALSE(log.Contains("[Asio] next"));
  // The odd line was consumed; the good line and the event of type 42 are left.
  EXPECT_EQ(Pending(), 2u);
  transport->ServerEarlyUpdate();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[Asio] next"));
  // An unknown event type, unlike unknown data, has no connection to name, so the error gives the
  // type number.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Invalid data type 42"));
}

TEST_F(ScriptedAsioTransport, SendsChannelZeroReliablyAndEveryOtherChannelUnreliably) {
  Start();
  const Bytes bytes{4, 5, 6};
  // Client 7 never connected here: the component passes the id on and leaves it to the library to
  // know it. Channel 5 shows that any channel besides 0 tested here counts as unreliable.
  transport->ServerSend(7, bytes, 0);
  transport->ServerSend(7, bytes, 1);
  transport->ServerSend(7, bytes, 5);
  ASSERT_EQ(script.sent.size(), 3u);
  EXPECT_TRUE(script.sent[0].reliable);
  EXPECT_FALSE(script.sent[1].reliable);
  EXPECT_FALSE(script.sent[2].reliable);
  EXPECT_EQ(script.sent[2].bytes, bytes);
  EXPECT_EQ(script.sent[2].connectionId, 7u);

  transport->ServerDisconnect(7);
  // The three numbers reach the library unchanged and in order. Clearing is the same call with
  // three zeros, as the next check shows.
  transport->ServerSetPerClientThreshold(7, 100, 2, 3);
  EXPECT_EQ(script.thresholds, (std::vector<uint32_t>{7, 100, 2, 3}));
  transport->ServerClearPerClientThreshold(7);
  EXPECT_EQ(script.thresholds, (std::vector<uint32_t>{7, 0, 0, 0}));
  EXPECT_EQ(script.disconnected, std::vector<uint32_t>{7});
}

TEST_F(ScriptedAsioTransport, StopsOnlyARunningServerAndRefusesCallsAfterwards) {
  // Nothing was started, so this stop must not reach the library, which has no server to stop.
  transport->ServerStop();
  EXPECT_EQ(script.stops, 0);
  Start();
  Connect(1, "10.0.0.1");
  // Kept to compare at the end: a frame after the stop must not ask the library for events, as
  // there is no running server to ask.
  const int drains = script.getDataCalls;
  transport->ServerStop();
  EXPECT_EQ(script.stops, 1);
  // A stop forgets the connections without raising a disconnect for client 1, so a caller that
  // tracks clients has to clear its own list.
  EXPECT_TRUE(disconnected.empty());
  EXPECT_EQ(transport->ServerGetClientAddress(1), "");
  EXPECT_FALSE(transport->ServerActive());
  try {
    // The component's own calls throw when the server is not running, and the message is part of
    // what is checked.
    transport->ServerSend(1, Bytes{1}, 0);
    FAIL() << "no error";
  } catch (const InvalidOperationError& error) {
    EXPECT_STREQ(error.what(), "Server is not running");
  }
  EXPECT_THROW(transport->ServerDisconnect(1), InvalidOperationError);
  // The layer's view of a stopped transport ignores them instead.
  transport->AsServerTransport().Send(1, Bytes{1}, 0);
  transport->AsServerTransport().Disconnect(1);
  transport->ServerEarlyUpdate();
  EXPECT_EQ(script.getDataCalls, drains);
}

TEST_F(ScriptedAsioTransport, ShutdownOnQuitUnlessTold) {
  Start();
  // With the flag set, quitting leaves the server running and someone else has to stop it.
  transport->IgnoreApplicationQuit = true;
  transport->OnApplicationQuit();
  EXPECT_TRUE(transport->ServerActive());
  transport->IgnoreApplicationQuit = false;
  transport->OnApplicationQuit();
  EXPECT_FALSE(transport->ServerActive());
}

TEST_F(ScriptedAsioTransport, StartingTwiceRaisesAlreadyRunning) {
  Start();
  try {
    // The second start must throw and not replace the running server, whose connections would be
    // lost.
    transport->ServerStart();
    FAIL() << "no error";
  } catch (const InvalidOperationError& error) {
    EXPECT_STREQ(error.what(), "Server is already running, call Stop before Start()-ing again");
  }
}

TEST_F(ScriptedAsioTransport, HandsItsSettingsToTheLibrary) {
  // Values chosen to differ within each group of arguments, so that two settings passed in each
  // other's place would be noticed.
  transport->Threads = 3;
  transport->MaxMessageSize = 4000;
  transport->MaxReceiveQueuePerClient = 11;
  transport->MaxSendQueuePerClient = 12;
  transport->Timeout = 5000;
  transport->ServerUdpSocketBuffers = 65536;
  transport->KcpNoDelay = false;
  transport->KcpInterval = 20;
  transport->KcpFastResend = 3;
  transport->KcpSendWindowSize = 128;
  transport->KcpReceiveWindowSize = 256;
  transport->Port = 7100;
  Start();
  EXPECT_EQ(script.newArguments, (std::vector<uint32_t>{3, 4000, 11, 12, 5000, 65536}));
  // KcpNoDelay goes over as 0 for false, followed by the interval and the resend count; the two
  // window sizes come last.
  EXPECT_EQ(script.kcpArguments, (std::vector<int64_t>{0, 20, 3, 0, 128, 256}));
  EXPECT_EQ(script.listenedPort, 7100);

  transport->ServerStop();
  // The stop does not erase what was recorded, so it is cleared by hand. An empty list afterwards
  // proves that no KCP setup call was made.
  script.kcpArguments.clear();
  transport->KcpEnabled = false;
  Start();
  EXPECT_TRUE(script.kcpArguments.empty());
}

TEST_F(ScriptedAsioTransport, AFailedInitializeIsLoggedAndLeavesTheTransportInactive) {
  script.refuseNew = true;
  // Started through the layer's interface, which reports the failure as false besides the line in
  // the log.
  EXPECT_FALSE(transport->AsServerTransport().Start());
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Failed to initialize server. This should not happen and likely "
                           "indicates an allocation failure, something wrong with the passed "
                           "arguments or a library version mismatch"));
  // The reset value of -1 is still there, so the start ended before it came to listening.
  EXPECT_EQ(script.listenedPort, -1);
}

TEST_F(ScriptedAsioTransport, ARefusedListenLogsTheLibrarysReasonAndStops) {
  script.refuseListen = true;
  script.refusalReason = "port 7000 is taken";
  // Lies in the queue ahead of the library's reason. The start drains the queue to find that
  // reason and has to pass over events of other kinds.
  script.Push(0, MASIOT_EVENT_UDP_SOCKET_STATS, Stats(0, 0, 0, 0));  // skipped on the way
  transport->ServerStart();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "port 7000 is taken"));
  EXPECT_FALSE(transport->ServerActive());
  // The library had already created its server when the listen failed, so the component must
  // release it, or each failed start would leave one behind.
  EXPECT_EQ(script.servers, 0);
  EXPECT_EQ(Pending(), 0u);
}

// ---- The security file ----

class ScriptedAsioTransportSsl : public ScriptedAsioTransport {
 protected:
  ScriptedAsioTransportSsl() {
    // Process id and test name keep the folders apart when tests run side by side.
    folder = std::filesystem::temp_directory_path() /
             ("asio_ssl_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    // Written with Windows line ends on purpose, as the component has to remove the carriage
    // returns before the library gets the text.
    Write("key.pem", "KEY\r\nLINE\r\n");
    Write("chain.pem", "CHAIN\r\n");
    Write("dh.pem", "DH\r\n");
    transport->EnableSsl = true;
    // Names the config but does not create it. Each test writes its own, and the one about a
    // missing config relies on its absence.
    transport->SslConfigPath = Path("asio_cert.json");
  }
  ~ScriptedAsioTransportSsl() override { std::filesystem::remove_all(folder); }

  std::string Path(const std::string& name) const { return (folder / name).string(); }
  // Binary mode keeps the line ends exactly as given. The temporary stream closes at the end of
  // the statement, so the file can be read straight away.
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(folder / name, std::ios::binary) << text;
  }
  void Config(const nlohmann::json& config) const { Write("asio_cert.json", config.dump()); }

  std::filesystem::path folder;
};

TEST_F(ScriptedAsioTransportSsl, ReadsTheFilesNamedInTheConfigWithoutCarriageReturns) {
  // Just the two required entries; the password and the DH parameters are optional and go over
  // with length 0.
  Config({{"privkey_path", Path("key.pem")}, {"chain_cert_path", Path("chain.pem")}});
  Start();
  EXPECT_EQ(script.key, "KEY\nLINE\n");
  EXPECT_EQ(script.chain, "CHAIN\n");
  EXPECT_EQ(script.passwordLength, 0u);
  EXPECT_EQ(script.dhParamsLength, 0u);
  EXPECT_EQ(script.listenedPort, 7000);

  transport->ServerStop();
  // The config is read again at each start, so the restarted server has to pick up the added
  // entries. The password loses its carriage return just as the files do.
  Config({{"privkey_path", Path("key.pem")},
          {"chain_cert_path", Path("chain.pem")},
          {"privkey_password", "pass\r"},
          {"dhparam_path", Path("dh.pem")}});
  Start();
  EXPECT_EQ(script.password, "pass");
  EXPECT_EQ(script.dhParams, "DH\n");
}

TEST_F(ScriptedAsioTransportSsl, RefusesABrokenConfigAndStopsTheServer) {
  // An empty path counts as not set. A file that cannot be read must be named in the error, and
  // text that is not JSON gives the parser's own message.
  struct Case {
    const char* name;
    std::string config;
    const char* error;
  };
  const Case cases[] = {
      {"no key", nlohmann::json{{"chain_cert_path", Path("chain.pem")}}.dump(),
       "SslConfig.privkey_path must be set"},
      {"empty key", nlohmann::json{{"privkey_path", ""}, {"chain_cert_path", "x"}}.dump(),
       "SslConfig.privkey_path must be set"},
      {"no chain", nlohmann::json{{"privkey_path", Path("key.pem")}}.dump(),
       "SslConfig.chain_cert_path must be set"},
      {"missing key file",
       nlohmann::json{{"privkey_path", Path("gone.pem")}, {"chain_cert_path", Path("chain.pem")}}
           .dump(),
       "gone.pem"},
      {"not JSON", "{privkey_path:", "parse error"},
  };
  for (const auto& c : cases) {
    Write("asio_cert.json", c.config);
    try {
      // These faults come out of ServerStart as exceptions, unlike a missing config or a refused
      // certificate, which are logged.
      transport->ServerStart();
      ADD_FAILURE() << c.name << ": no error";
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos)
          << c.name << ": " << error.what();
    }
    // The server must be gone although the start was left by an exception, and the next case
    // starts it again. Without the cleanup that start would fail as already running.
    EXPECT_FALSE(transport->ServerActive()) << c.name;
    EXPECT_EQ(script.listenedPort, -1) << c.name;
  }
}

TEST_F(ScriptedAsioTransportSsl, AMissingConfigIsLoggedAndStopsTheServer) {
  // Returns normally: the missing file is reported in the log, so a caller has to ask ServerActive
  // whether the start worked.
  transport->ServerStart();
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "SslConfigPath '" + Path("asio_cert.json") + "' doesn't exist"));
  EXPECT_FALSE(transport->ServerActive());
  EXPECT_EQ(script.listenedPort, -1);
}

TEST_F(ScriptedAsioTransportSsl, ARefusedCertificateLoadLogsTheReasonOrThatTheServerStopped) {
  Config({{"privkey_path", Path("key.pem")}, {"chain_cert_path", Path("chain.pem")}});
  // The refusal stays set for both starts below; what changes between them is whether the library
  // gives a reason.
  script.refuseCerts = true;
  script.refusalReason = "key does not match";
  transport->ServerStart();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "key does not match"));
  EXPECT_EQ(script.listenedPort, -1);

  // Without a reason the start goes on, and the listen finds the server gone.
  script.refusalReason.clear();
  // Can be called at once because the first attempt stopped its server. The certificates are
  // refused again, this time silently.
  transport->ServerStart();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Server is not running"));
  EXPECT_FALSE(transport->ServerActive());
}

// ---- Without the scripted library ----

TEST(AsioTransport, ReportsAMissingLibraryOrEntryPointClearly) {
  engine::ScopedLogCapture log;
  struct Case {
    std::string path;
    const char* says;
  };
  // The second library loads but lacks a function, so the error has to name the entry point as
  // well as the file.
  const Case cases[] = {
      {"/nonexistent/libAsioTransport.so", "cannot load the native library"},
      {PARTIAL_ASIO_LIBRARY, "has no entry point 'masiot_server_stop'"},
  };
  for (const auto& c : cases) {
    AsioTransportLibrary::SetPath(c.path);
    AsioTransport transport;
    try {
      transport.ServerStart();
      ADD_FAILURE() << c.path;
    } catch (const engine::net::NativeLibraryError& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.path), std::string::npos) << error.what();
    }
    // The same failure through the layer's interface becomes false and a log line, with no
    // exception reaching the caller.
    EXPECT_FALSE(transport.AsServerTransport().Start());
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.says));
  }
  // The path is static, so it must not keep pointing at a broken library for later tests.
  AsioTransportLibrary::SetPath({});
}

TEST(AsioTransport, PacketLimitDependsOnChannelAndKcp) {
  AsioTransport transport;
  transport.MaxMessageSize = 5000;
  struct Case {
    bool kcp;
    int channel;
    std::size_t limit;
  };
  // The smaller limit of 1199 needs both KCP and a channel other than 0. Channel 0 keeps
  // MaxMessageSize with KCP on, and so do both channels with it off.
  for (auto [kcp, channel, limit] : {Case{true, 0, 5000}, Case{true, 1, 1199}, Case{true, 3, 1199},
                                     Case{false, 1, 5000}, Case{false, 0, 5000}}) {
    transport.KcpEnabled = kcp;
    EXPECT_EQ(transport.GetMaxPacketSize(channel), limit) << kcp << " " << channel;
  }
}

TEST(AsioTransport, ServerUriNamesThisHostAndThePort) {
  AsioTransport transport;
  transport.Port = 7123;
  const std::string uri = transport.ServerUri();
  EXPECT_TRUE(uri.starts_with("tcp4://")) << uri;
  EXPECT_TRUE(uri.ends_with(":7123")) << uri;
  // Longer than scheme and port alone, so there is some host name between them. The name itself
  // depends on the machine and is not compared.
  EXPECT_GT(uri.size(), std::string("tcp4://:7123").size()) << uri;
}

TEST(AsioTransport, ChoosesTheClientTransport) {
  engine::ScopedLogCapture log;
  struct Case {
    ClientProtocol type;
    bool kcpEnabled;
    const char* expected;
    const char* warning;
  };
  // Auto follows KcpEnabled, and an explicit Tcp or Websocket ignores it. Asking for Kcp while it
  // is off falls back to TCP and has to say so.
  const Case cases[] = {
      {ClientProtocol::Auto, true, "kcp", nullptr},
      {ClientProtocol::Auto, false, "tcp", nullptr},
      {ClientProtocol::Tcp, true, "tcp", nullptr},
      {ClientProtocol::Websocket, true, "ws", nullptr},
      {ClientProtocol::Kcp, true, "kcp", nullptr},
      {ClientProtocol::Kcp, false, "tcp", "KCP is not enabled. Defaulting to TCP"},
  };
  for (const auto& c : cases) {
    // Otherwise a warning from an earlier case could satisfy a later one.
    log.Clear();
    AsioTransport transport;
    transport.ClientType = c.type;
    transport.KcpEnabled = c.kcpEnabled;
    transport.Port = 1;  // nothing listens: the connection attempt goes nowhere
    transport.ClientConnect("127.0.0.1");
    auto* current = transport.CurrentClientTransport();
    // A cast of a null pointer gives null, so the chain ends at none when no transport was chosen.
    const char* kind = dynamic_cast<engine::net::KcpClientTransport*>(current)         ? "kcp"
                       : dynamic_cast<engine::net::TcpClientTransport*>(current)       ? "tcp"
                       : dynamic_cast<engine::net::WebSocketClientTransport*>(current) ? "ws"
                                                                                       : "none";
    EXPECT_STREQ(kind, c.expected) << static_cast<int>(c.type) << " " << c.kcpEnabled;
    if (c.warning) {
      EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
    }
  }
  AsioTransport transport;
  // A number outside the known protocols must throw rather than fall back to one of them.
  transport.ClientType = static_cast<ClientProtocol>(7);
  EXPECT_THROW(transport.ClientConnect("127.0.0.1"), std::out_of_range);
}

TEST(AsioTransport, CopiesItsSettingsIntoTheClientTransport) {
  AsioTransport transport;
  transport.Timeout = 4000;
  transport.MaxMessageSize = 9000;
  transport.ClientMaxReceivesPerTick = 77;
  transport.ClientTcpSendQueueLimit = 55;
  transport.ClientTcpReceiveQueueLimit = 66;
  transport.WebsocketSecure = true;
  transport.Port = 1;
  transport.ClientType = ClientProtocol::Tcp;
  transport.ClientConnect("127.0.0.1");
  auto& tcp = dynamic_cast<engine::net::TcpClientTransport&>(*transport.CurrentClientTransport());
  // Timeout is in milliseconds and the options are in seconds: 4000 gives a send timeout of 4.0.
  // The receive timeout is three times that, 12.0.
  EXPECT_DOUBLE_EQ(tcp.options.sendTimeout, 4.0);
  EXPECT_DOUBLE_EQ(tcp.options.receiveTimeout, 12.0);
  EXPECT_EQ(tcp.options.maxMessageSize, 9000u);
  EXPECT_EQ(tcp.options.maxReceivesPerTick, 77);
  EXPECT_EQ(tcp.options.sendQueueLimit, 55);
  EXPECT_EQ(tcp.options.receiveQueueLimit, 66);
  EXPECT_EQ(tcp.options.port, 1);

  // A URI picks the transport by its scheme, so this goes to WebSocket although ClientType still
  // says Tcp.
  transport.ClientConnect(engine::net::Uri("ws://127.0.0.1:1"));
  auto& ws =
      dynamic_cast<engine::net::WebSocketClientTransport&>(*transport.CurrentClientTransport());
  // Comes from WebsocketSecure, as the scheme given was the plain one.
  EXPECT_TRUE(ws.options.secure);
  EXPECT_DOUBLE_EQ(ws.options.receiveTimeout, 12.0);
  EXPECT_EQ(ws.options.maxReceivesPerTick, 77);

  transport.ClientConnect(engine::net::Uri("kcp://127.0.0.1:4321"));
  auto& kcp = dynamic_cast<engine::net::KcpClientTransport&>(*transport.CurrentClientTransport());
  // The port in the URI wins over the component's Port of 1. KCP takes its timeout in
  // milliseconds, so 4000 is passed on unconverted.
  EXPECT_EQ(kcp.options().port, 4321);
  EXPECT_EQ(kcp.options().timeoutMs, 4000u);
}

TEST(AsioTransport, AnUnknownSchemeGoesToTheTransportSetUpLast) {
  engine::ScopedLogCapture log;
  AsioTransport transport;
  transport.ClientConnect(engine::net::Uri("carrier-pigeon://home"));
  // No transport has been set up yet, so there is nothing to hand the address to, and the error
  // names it.
  EXPECT_EQ(transport.CurrentClientTransport(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "carrier-pigeon://home"));
  transport.ClientConnect(engine::net::Uri("tcp4://127.0.0.1:1"));
  auto* tcp = transport.CurrentClientTransport();
  transport.ClientConnect(engine::net::Uri("carrier-pigeon://home"));
  // Now a TCP transport exists, and the unknown scheme neither replaces nor removes it.
  EXPECT_EQ(transport.CurrentClientTransport(), tcp);
}

TEST(AsioTransport, IsRegisteredWithItsSettings) {
  engine::net::RegisterAsioTransport();
  auto component = engine::ComponentRegistry::Global().Create("AsioTransport");
  ASSERT_NE(dynamic_cast<AsioTransport*>(component.get()), nullptr);
  auto& registry = engine::ComponentRegistry::Global();
  // SetField returns an error text, and an empty one means that the value was taken.
  EXPECT_EQ(registry.SetField(*component, "AsioTransport", "Port", int64_t{7777}), "");
  // Enums are set by number; 2 has to arrive as Websocket, so reordering the enumerators would
  // change the meaning of stored settings.
  EXPECT_EQ(registry.SetField(*component, "AsioTransport", "ClientType", int64_t{2}), "");
  EXPECT_EQ(registry.SetField(*component, "AsioTransport", "SslConfigPath", std::string("a.json")),
            "");
  auto& transport = static_cast<AsioTransport&>(*component);
  EXPECT_EQ(transport.Port, 7777);
  EXPECT_EQ(transport.ClientType, ClientProtocol::Websocket);
  EXPECT_EQ(transport.SslConfigPath, "a.json");
  // 70000 is beyond the highest port, 65535, and has to be refused with a message instead of being
  // cut down to 16 bits.
  EXPECT_NE(registry.SetField(*component, "AsioTransport", "Port", int64_t{70000}), "");
}

}  // namespace
