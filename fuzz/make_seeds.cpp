// Writes the seed corpus of every fuzz target under fuzz/corpus/, from the real writers where
// the program has one: a recorded game session, a KCP handshake between two real ends, records
// written by their serializers, the content files themselves.
//   build/fuzz/fuzz/make_seeds [repository root]
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/net/Batcher.h"
#include "engine/net/MessagePacking.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/RemoteCallSites.h"
#include "engine/net/Serializer.h"
#include "engine/net/TransformSnapshots.h"
#include "engine/net/transports/kcp/KcpConnection.h"
#include "engine/net/transports/tcp/TcpFrame.h"
#include "fuzz/GameWorld.h"
#include "game/core/ApiRecords.h"
#include "game/core/PlayerRecords.h"
#include "game/economy/DeliveryRecords.h"
#include "game/social/ContactRecords.h"
#include "game/social/GuildRecords.h"
#include "game/core/ConnectionMessages.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/WireRecords.h"
#include "tests/engine/net/SampleMessages.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// Set by main before the first writer runs. Seeds are written under it, and the content files
// copied into seeds are read from it.
fs::path root;

// Writes one seed file, making the target's folder when needed. A rerun overwrites a seed of the
// same name and leaves other files in the folder alone, so a renamed seed leaves its old file
// behind.
void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
  const fs::path folder = root / "fuzz/corpus" / target;
  fs::create_directories(folder);
  // Binary mode keeps line ends and zero bytes as given. The stream is a temporary, so the file is
  // closed by the end of this statement.
  std::ofstream(folder / name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Copies by the view's length, so zero bytes inside the text are kept when the view was made with
// an explicit length.
Bytes Of(std::string_view text) { return Bytes(text.begin(), text.end()); }
// Puts in front the byte that several targets read first to choose a record type, a role or a
// file.
Bytes Prefixed(uint8_t first, const Bytes& rest) {
  Bytes out{first};
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}
// A file that cannot be opened gives empty bytes, not an error.
Bytes ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
// Low byte first, the order asio_events reads its lengths in: 300 becomes 2C 01. Only the low 16
// bits are written, so lengths must stay below 65536.
void Put16(Bytes& out, std::size_t n) {
  out.push_back(static_cast<uint8_t>(n));
  out.push_back(static_cast<uint8_t>(n >> 8));
}

// The bytes are copied out because the writer holding them ends with this function.
template <typename T>
Bytes Written(const T& value) {
  engine::net::NetworkWriter writer;
  engine::net::WriteValue(writer, value);
  return Bytes(writer.Data().begin(), writer.Data().end());
}

// Puts four different messages through one batcher and writes a seed for each packet that comes
// out. The loop counts packets, not messages, since several messages may share one.
void NetReader() {
  using namespace engine::net;
  // A fixed random seed gives the same guid on each run, so the corpus does not change when it is
  // made again.
  engine::Random random(2025);
  Batcher batcher(1'200);
  auto add = [&](const auto& message) {
    NetworkWriter writer;
    WriteMessage(writer, message);
    batcher.Add(writer.Data());
  };
  add(sample::SpawnRequest{"token", 20'250'811, "OS:Linux|DEV:test"});
  add(sample::Ping{});
  sample::InventoryUpdate inventory;
  // The quantity is negative and too large for 32 bits, so a reader that narrows it would show.
  // The ids below need one byte, two bytes and more than two, and the arguments include an empty
  // string.
  inventory.Items.push_back({engine::Guid::NewGuid(random), 1, -5'000'000'000LL, true, 12.5,
                             engine::DateTime(2025, 8, 11, 12, 0, 1)});
  inventory.Members = std::vector<NetId>{1, 300, 70'000};
  inventory.Arguments = {"gold", ""};
  add(inventory);
  add(sample::MoveUpdate{7, {1, 2}, {3, 4, 5}, {1, 0, 0, 1}, 4.5f, 3});
  int n = 0;
  for (const auto& packet : batcher.Flush(123.25))
    Seed("net_reader", "batch-" + std::to_string(n++), packet);
}

// A record's position in the list is both its seed's name and its first byte: the vector of two
// items is at 12, so it is written as type-12 and starts with the byte 12. A record inserted in
// the middle renumbers those after it.
void WireRecords() {
  engine::Random random(7);
  game::PlayerInventoryItem item;
  item.Id = engine::Guid::NewGuid(random);
  item.Quantity = 3;
  item.Timestamp = 1'700'000'000;
  game::ChatMessage chat{"id", "Ash", 12, 1234.5, "hello", game::ChatChannel::Private};
  const std::vector<Bytes> values = {
      Written(game::PlayerAttribute{}),
      Written(game::InputChatMessage{"to", "hi there", game::ChatChannel::Private}),
      Written(chat),
      Written(game::PlayerHunting{5, true, 60}),
      Written(item),
      Written(game::PlayerStorageItem{}),
      Written(game::TradeItem{}),
      Written(game::MarketItem{}),
      Written(game::Loot{}),
      Written(game::KillData{}),
      Written(game::VipContact{}),
      Written(std::optional<game::PartyUIData>(game::PartyUIData{})),
      Written(std::vector<game::PlayerInventoryItem>{item, item}),
      Written(game::PlayerSpawnMessage{"jwt", 20250811, "OS:Linux"}),
      Written(game::ConnectionFailureMessage{"connection_failure_message"}),
      Written(game::PlayerBannedMessage{3, "cheating"}),
      Written(game::IncorrectVersionMessage{20250811}),
      Written(game::PlayerAlreadyOnlineMessage{"Ash"}),
      Written(game::SamePlayerAlreadyOnlineMessage{}),
      Written(engine::net::AuthRequestMessage{"Ash", "secret"}),
      Written(engine::net::AuthResponseMessage{true, "welcome"}),
      Written(engine::net::SceneMessage{"sample"}),
      Written(engine::net::SpawnMessage{7, true, true, "Player", "Ash", {1, 2, 0}, 0.5f,
                                        {1, 1, 1}, {1, 2, 3, 4}}),
      Written(engine::net::ObjectDestroyMessage{7}),
      Written(engine::net::ObjectHideMessage{300}),
      Written(engine::net::ChangeOwnerMessage{7, true, false}),
      Written(engine::net::EntityStateMessage{70'000, {9, 8, 7}}),
      Written(engine::net::CommandMessage{7, 2, 0xBEEF, {1, 2}}),
      Written(engine::net::RpcMessage{7, 1, 0x1234, {3}}),
      Written(engine::net::NetworkPingMessage{12.5}),
      Written(engine::net::NetworkPongMessage{12.5, 300.25}),
  };
  for (std::size_t i = 0; i < values.size(); ++i)
    Seed("wire_records", "type-" + std::to_string(i), Prefixed(static_cast<uint8_t>(i), values[i]));
}

void ApiRecords() {
  // Wraps an object in the answer envelope. The decay strips const and the reference from the
  // deduced type, so the envelope is the same ApiResponse type that the target reads.
  auto answer = [](const auto& object) {
    using T = std::decay_t<decltype(object)>;
    game::ApiResponse<T> response;
    response.TotalRecords = 1;
    response.Message = "ok";
    response.Object = object;
    return Of(game::ToJsonText(response));
  };
  game::ApiLoadPlayerResult load;
  load.Player.Name = "Ash";
  // One default element in each list puts the nested record's own fields into the text. An empty
  // list would show the fuzzer none of them.
  load.Inventory.resize(1);
  load.Storage.resize(1);
  load.Attributes.resize(1);
  load.Chests.resize(1);
  load.Quests.resize(1);
  load.Hunts.resize(1);
  load.Sigils.resize(1);
  load.Wardrobe.resize(1);
  load.Kills.resize(1);
  load.Titles.resize(1);
  load.VipList.resize(1);
  game::ApiAuthenticateResult auth;
  game::ApiRegisterNewPlayerResult registered;
  registered.Players.resize(1);
  // The numbers are positions in kReaders of api_records.cpp and must follow that table if it is
  // reordered. They are given by hand because some readers have no seed here, such as 3 and 7.
  // Entries 14 and 15 are read there without the answer envelope, so they are written bare.
  const std::vector<std::pair<uint8_t, Bytes>> seeds = {
      {0, answer(auth)},
      {1, answer(registered)},
      {2, answer(game::ApiCreatePlayerResult{})},
      {4, answer(load)},
      {5, answer(game::ApiSavePlayerResult{})},
      {6, answer(game::ApiCreateGuildResult{})},
      {8, answer(game::ApiGetGuildMembersResult{})},
      {9, answer(std::vector<game::ApiGuildMemberResult>(2))},
      {12, answer(std::vector<game::ApiPlayerDeliveryData>(1))},
      {14, Of(game::ToJsonText(game::ApiSavePlayerResource{}))},
      {15, Of(game::ToJsonText(game::DiscordMessage{}))},
  };
  for (const auto& [index, text] : seeds)
    Seed("api_records", "record-" + std::to_string(index), Prefixed(index, text));
}

void HttpAnswer() {
  // A length byte, a kind byte, then the text. The length counts the kind byte too, hence the 1
  // added, and being one byte it limits the text to 254 bytes. The value 0x80 is the bit
  // http_answer tests to tell a header line from a body chunk.
  auto record = [](Bytes& out, bool header, std::string_view text) {
    out.push_back(static_cast<uint8_t>(text.size() + 1));
    out.push_back(header ? 0x80 : 0);
    out.insert(out.end(), text.begin(), text.end());
  };
  // In the first byte, bit 0 says the transport succeeded and bit 1 makes the request a POST. The
  // target computes the status as 100 + 50 * 2 = 200.
  Bytes ok{0x03, 50};  // a POST that reached the server; status 200
  record(ok, true, "HTTP/1.1 200 OK\r\n");
  record(ok, true, "Content-Type: application/json\r\n");
  // The blank line that ends the headers is a header line of its own, as libcurl passes it to the
  // header callback.
  record(ok, true, "\r\n");
  record(ok, false, R"({"HasErrors":false,"Message":"","Object":{"Player":{"Name":"Ash"}}})");
  Seed("http_answer", "ok", ok);
  // Bit 1 is clear, so this one is a GET, and 100 + 200 * 2 = 500.
  Bytes error{0x01, 200};  // status 500
  record(error, true, "HTTP/1.1 500 Internal Server Error\r\n");
  record(error, false, "<html>maintenance</html>");
  Seed("http_answer", "error", error);
}

void TcpFrames() {
  Bytes stream{0x03, 1, 17, 200};
  // A short frame, a keep-alive and a frame of 300 bytes, whose length does not fit in one byte,
  // follow each other in one stream.
  for (const auto& part :
       {engine::net::EncodeTcpFrame(Of("hello"), 0), engine::net::EncodeTcpKeepAlive(),
        engine::net::EncodeTcpFrame(Bytes(300, 7), 1)})
    stream.insert(stream.end(), part.begin(), part.end());
  Seed("tcp_frame", "frames", stream);
  // The four leading bytes belong to the tcp_frame seed only, so they are cut off here and the
  // stream starts at the first frame.
  Seed("native_stream", "framed", Bytes(stream.begin() + 4, stream.end()));
}

// A real client and server KCP connection talking: what each sends is the other's seed.
void Kcp() {
  using engine::net::KcpConnection;
  // The same window and message sizes as in kcp_connection.cpp, so the recorded traffic fits the
  // connection that will replay it.
  engine::net::KcpOptions options;
  options.sendWindowSize = options.receiveWindowSize = 64;
  options.maxMessageSize = 8192;
  // The 1 is the role byte that makes kcp_connection play the client. The other list starts empty
  // because it is also written without a role byte, and gets its 0 when seeded.
  Bytes toServer, toClient{1};
  // Each callback reaches the other end through these pointers, captured by reference. While a
  // pointer is null, datagrams for that end are recorded but go nowhere, which covers the time
  // before both ends exist.
  KcpConnection* server = nullptr;
  KcpConnection* client = nullptr;
  uint32_t now = 1000;
  KcpConnection::Callbacks serverSide{[&](std::span<const uint8_t> d) {
                                        // Recorded before delivery, because delivery is a direct
                                        // call and an answer sent from inside it would otherwise
                                        // be recorded first. Each datagram is stored as a two-byte
                                        // length and its bytes.
                                        Put16(toClient, d.size());
                                        toClient.insert(toClient.end(), d.begin(), d.end());
                                        if (client) client->OnDatagram(d, now);
                                      },
                                      [] {}, [](std::span<const uint8_t>, int) {},
                                      [](std::string_view) {}};
  // Must equal kCookie in kcp_connection.cpp. With another value the recorded client's datagrams
  // would carry a cookie that the target's server does not expect.
  KcpConnection serverEnd(KcpConnection::Role::Server, options, 0x5EED5EED, serverSide, now, "s");
  server = &serverEnd;
  KcpConnection::Callbacks clientSide{[&](std::span<const uint8_t> d) {
                                        Put16(toServer, d.size());
                                        toServer.insert(toServer.end(), d.begin(), d.end());
                                        if (server) server->OnDatagram(d, now);
                                      },
                                      [] {}, [](std::span<const uint8_t>, int) {},
                                      [](std::string_view) {}};
  KcpConnection clientEnd(KcpConnection::Role::Client, options, 0, clientSide, now, "c");
  client = &clientEnd;
  // Thirty rounds of 10 take the clock from 1000 to 1300. The first message goes out in the sixth
  // round, which leaves five rounds of ticks for the handshake. The 3000-byte message cannot fit
  // in one datagram, as the target allows at most 1200 bytes each.
  for (int i = 0; i < 30; ++i) {
    now += 10;
    if (i == 5) client->Send(Of("reliable packet"), 0);
    if (i == 6) client->Send(Bytes(3000, 9), 0);  // several fragments
    if (i == 7) client->Send(Of("unreliable"), 1);
    if (i == 8) server->Send(Of("from server"), 0);
    client->Tick(now);
    server->Tick(now);
  }
  // From here the client's datagrams still reach the server and the server's answers are still
  // recorded, but no answer calls back into the client while it is inside Disconnect.
  client = nullptr;  // the close is recorded, not delivered
  clientEnd.Disconnect(now);
  // The 0 picks the server role, the end that receives what a client sent. The server-session seed
  // needs no prefix, as its list began with 1.
  Seed("kcp_connection", "client-session", Prefixed(0, toServer));
  Seed("kcp_connection", "server-session", toClient);
  Seed("kcp_segments", "client-session", Prefixed(0, toServer));
  Seed("native_kcp_session", "client-session", toServer);
}

// A masked client frame, as a browser sends it.
Bytes ClientFrame(uint8_t opcode, const Bytes& payload, bool fin = true) {
  // The top bit marks the last frame of a message and the low bits hold the opcode: a finished
  // binary frame starts with 0x82.
  Bytes frame{static_cast<uint8_t>((fin ? 0x80 : 0) | opcode)};
  // A constant mask, where a browser picks a random one, keeps the seeds the same on each run.
  const uint8_t mask[4] = {0x12, 0x34, 0x56, 0x78};
  // The 0x80 here says the payload is masked. Lengths below 126 share that byte; longer ones put
  // 126 there and the length after it in two bytes, high byte first, so 201 is written as FE 00
  // C9. The eight-byte form is not written, so a payload must stay below 65536 bytes.
  if (payload.size() < 126) {
    frame.push_back(static_cast<uint8_t>(0x80 | payload.size()));
  } else {
    frame.push_back(0x80 | 126);
    frame.push_back(static_cast<uint8_t>(payload.size() >> 8));
    frame.push_back(static_cast<uint8_t>(payload.size()));
  }
  frame.insert(frame.end(), mask, mask + 4);
  // XOR with the repeating four-byte mask. The receiver applies the same step to get the payload
  // back.
  for (std::size_t i = 0; i < payload.size(); ++i) frame.push_back(payload[i] ^ mask[i % 4]);
  return frame;
}

void WebSocket() {
  // The blank line ends the upgrade request, so the frames can follow it directly in the same
  // stream.
  const std::string head =
      "GET /game HTTP/1.1\r\nHost: localhost:7777\r\nUpgrade: websocket\r\n"
      "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
      "Sec-WebSocket-Version: 13\r\n\r\n";
  Bytes session = Prefixed(40, Of(head));
  // A whole binary message, a ping, a binary message split over an unfinished frame and a
  // continuation (opcode 0), and a close whose payload 03 E8 is status code 1000, a normal
  // closure.
  for (const auto& frame :
       {ClientFrame(0x2, Prefixed(0, Of("packet"))), ClientFrame(0x9, Of("ping")),
        ClientFrame(0x2, Prefixed(1, Bytes(200, 3)), false), ClientFrame(0x0, Bytes(10, 4)),
        ClientFrame(0x8, Bytes{0x03, 0xE8})})
    session.insert(session.end(), frame.begin(), frame.end());
  Seed("native_websocket", "session", session);
  // These two targets get the stream without the leading byte, which is for native_websocket
  // alone.
  Seed("websocket_server", "session", Bytes(session.begin() + 1, session.end()));
  Seed("native_stream", "websocket", Bytes(session.begin() + 1, session.end()));
}

void AsioEvents() {
  Bytes events;
  // Builds one record as asio_events parses it: type, connection id, two-byte length, bytes.
  auto event = [&](uint8_t type, uint8_t id, std::string_view bytes) {
    events.push_back(type);
    events.push_back(id);
    Put16(events, bytes.size());
    events.insert(events.end(), bytes.begin(), bytes.end());
  };
  event(1, 1, "10.0.0.7");
  event(3, 1, "packet");
  event(4, 0, "\x02warning line");
  // The explicit length of 32 is needed because the text begins with a zero byte; a view made from
  // the bare literal would be empty.
  event(5, 0,
        std::string_view("\0\0\0\0\0\0\0\x05\0\0\0\0\0\0\0\x06"
                         "\0\0\0\0\0\0\x01\0\0\0\0\0\0\0\x02\0",
                         32));
  // Type 0xFF makes the target run an update at once, so the events above are handled in an
  // earlier frame than the type 2 event below.
  event(0xFF, 0, "");
  event(2, 1, "");
  Seed("asio_events", "session", events);
}

void Files() {
  Seed("client_settings", "client", ReadFile(root / "content/settings/client.json"));
  // Built here, not read from a content file. The endpoints point at the local machine.
  nlohmann::ordered_json server = {{"ServerId", 1}, {"ServerPort", 7777}};
  for (const char* name : {"LoadPlayerFunctionEndpoint", "SavePlayerFunctionEndpoint",
                           "DeleteCredentialFunctionEndpoint", "DiscordServerLogWebhookEndpoint"})
    server[name] = std::string("http://127.0.0.1:8080/api/") + name + "?code=x";
  Seed("server_settings", "server", Of(server.dump(2)));
  Seed("language_pack", "english", ReadFile(root / "content/streaming/english.json"));
  std::vector<fs::path> definitions;
  for (const auto& entry : fs::directory_iterator(root / "content/definitions"))
    definitions.push_back(entry.path().filename());
  // The target sorts its file names too and picks one by the first byte, so the index written
  // below must come from the same order. Directory iteration promises none, and without the sort a
  // file's text could be put in place of another file.
  std::sort(definitions.begin(), definitions.end());
  for (std::size_t i = 0; i < definitions.size(); ++i)
    Seed(
        "definitions", definitions[i].stem().string(),
        Prefixed(static_cast<uint8_t>(i), ReadFile(root / "content/definitions" / definitions[i])));
  Seed("rich_text", "chat",
       Prefixed(0x05, Of("<color=#FFA500>[Guild] Ana</color>: <b>hi</b> <color=red>all</color>\n"
                         "<size=20>big</size> <color=#00FF0080>half</color> a\xC3\xA7\xC3\xA3o")));
  // An unknown colour name, a closing tag that was never opened, a tag begun inside another, and a
  // last byte, FF, that can never occur in UTF-8.
  Seed("rich_text", "malformed",
       Prefixed(0x4A, Of("<color=nope>x</b><size=999>\r\n<b<b>>\xFF")));
  // Input field scripts: records of a length byte, an operation byte and its argument.
  const auto record = [](uint8_t op, std::string_view argument) {
    // The length counts the operation byte as well as the argument, hence the 1 added.
    Bytes out{static_cast<uint8_t>(argument.size() + 1), op};
    out.insert(out.end(), argument.begin(), argument.end());
    return out;
  };
  const auto script = [](std::initializer_list<Bytes> records) {
    Bytes out;
    for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
  };
  // Types accented and three-byte characters, so that caret moves and deletions have to respect
  // character bounds. In the records of operation 1 the argument is an index into kKeys: 4 is
  // Backspace, 2 Home, 5 Delete and 7 Escape.
  Seed("input_field", "editing",
       script({record(0, "h\xC3\xA9llo w\xC3\xB6rld"), record(0x11, "\x00"), record(0x11, "\x00"),
               record(0, "\xE6\x97\xA5\xE6\x9C\xAC"), record(1, "\x04"), record(1, "\x02"),
               record(1, "\x05"), record(0x21, "\x08"), record(0x21, "\x0A"), record(0x21, "\x0B"),
               record(1, "\x07")}));
  // Sets a text with a line break, then switches to an integer field and types into it, sets a
  // limit of 3 and changes to a password field. Later it makes the field read-only before a
  // Backspace. In operation 9 the value 2 has bit 0 clear and bit 1 set, which deactivates the
  // field and makes it not interactable before the last typing.
  Seed("input_field", "settings",
       script({record(2, "-123\n45"), record(6, "\x01"), record(0, "9-x"), record(7, "\x03"),
               record(6, "\x02"), record(4, "pa\r\nste"), record(0x21, "\x0B"),
               record(8, "\x01"), record(1, "\x04"), record(9, "\x02"), record(0, "z")}));
  const Bytes map = ReadFile(root / "content/maps/sample.tmj");
  // The same map is written twice, with only the first byte different.
  Seed("tiled_map", "sample-client", Prefixed(0, map));
  Seed("tiled_map", "sample-server", Prefixed(2, map));
  // The sizes agree with each other: 2 columns of 32 make the width of 64, and 4 tiles in 2
  // columns make 2 rows, 64 high. Tile id 1 lies within the 4 tiles.
  Seed("tiled_map", "tileset",
       Prefixed(1, Of(R"({"type":"tileset","name":"tiles","tilewidth":32,"tileheight":32,)"
                      R"("tilecount":4,"columns":2,"image":"tiles.png","imagewidth":64,)"
                      R"("imageheight":64,"tiles":[{"id":1,"properties":[{"name":"solid",)"
                      R"("type":"bool","value":true}]}]})")));
}

// Flattens recorded packets into the input of the dispatch targets: channel byte, two-byte length,
// bytes. A 3-byte packet on channel 0 starts with 00 03 00.
Bytes Session(const std::vector<fuzz::Packet>& packets) {
  Bytes out;
  for (const auto& [bytes, channel] : packets) {
    out.push_back(static_cast<uint8_t>(channel));
    Put16(out, bytes.size());
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

// A short game session: the client logs in and gives commands, the server calls the client's
// player and changes its state.
void Dispatch() {
  // Declared outside the block because the world's tap holds pointers to them until it is
  // destroyed. The block ends the world before the lists are written out.
  std::vector<fuzz::Packet> toServer, toClient;
  {
    fuzz::GameWorld world(&toServer, &toClient);
    // Without a player only the seeds of this function are skipped; main goes on to the next
    // writer.
    if (!world.player) {
      std::cerr << "the game world did not spawn its player\n";
      return;
    }
    // Commands are sent from the client's own copy of the player, which is found by the net id it
    // shares with the server's object. If there is no copy, the login message is still sent.
    auto* copy = world.client->net.FindSpawned(
        world.player->GetComponent<engine::net::NetworkIdentity>()->netId());
    auto* own = copy ? copy->GetComponent<game::PlayerModule>() : nullptr;
    {
      // Each side's calls run in a scope on its own engine, since both engines live in this one
      // process. The braces end the client's scope before the server's begins.
      engine::Engine::Scope scope(world.client->engine());
      world.client->net.Send(game::PlayerSpawnMessage{"jwt", 20250811, "OS:Linux|DEV:fuzz"});
      if (own) {
        own->Cmd<&game::PlayerModule::CmdChangePlayerClass>(game::PlayerClassIdentifier{});
        own->Cmd<&game::PlayerModule::CmdDeleteCredential>();
      }
    }
    // Gives the server time to receive the login and the commands before it makes its own calls.
    world.Frames(2);
    {
      engine::Engine::Scope scope(world.server.engine);
      auto& player = *world.player->GetComponent<game::PlayerModule>();
      player.Target<&game::PlayerModule::TargetShowInfoToastPopup>("notice", 2.0f);
      player.Target<&game::PlayerModule::TargetShowTextEffect>("ouch", engine::Color{1, 0, 0, 1});
      player.Rpc<&game::PlayerModule::RpcPlayConditionEffects>(
          engine::net::NetId{1}, game::ConditionIdentifier{}, 12, true);
      auto& stats = *world.player->GetComponent<game::PlayerStatsModule>();
      // Plain assignments that send nothing by a call here; the frames run below carry the changed
      // state to the client.
      stats.Level = 7;
      stats.PlayerName = "Ash";
      world.connection->Send(game::ConnectionFailureMessage{"connection_failure_message"});
      world.connection->Send(game::PlayerBannedMessage{2, "spam"});
    }
    world.Frames(3);
  }
  // The recording starts when the world is built, so it includes connecting and spawning. A fresh
  // world gives out the same net ids, so the recorded packets still name the right player when a
  // target replays them.
  Seed("dispatch_server", "session", Session(toServer));
  Seed("dispatch_client", "session", Session(toClient));
  // Each packet is also a seed of its own, so the fuzzer can change one without replaying those
  // before it.
  for (std::size_t i = 0; i < toServer.size(); ++i)
    Seed("dispatch_server", "packet-" + std::to_string(i), Session({toServer[i]}));
  for (std::size_t i = 0; i < toClient.size(); ++i)
    Seed("dispatch_client", "packet-" + std::to_string(i), Session({toClient[i]}));
}

}  // namespace

// Places relayed to a client, moving and at rest: net ids in steps up and down, a rotation.
void Snapshots() {
  using namespace engine::net;
  Batcher batcher(1'200);
  // Both forms of the message go into one batch. The net ids 3, 9, 2 step by +6 and then by -7,
  // and only the second place has a rotation.
  for (bool atRest : {false, true}) {
    const TransformSnapshotsMessage places{
        {10, -4}, atRest, {{3, {13, -1}, 0}, {9, {10, -4}, 90}, {2, {7.5f, -6.25f}, 0}}};
    NetworkWriter writer;
    WriteMessage(writer, places);
    batcher.Add(writer.Data());
  }
  // Takes only the first packet, which relies on both small messages fitting in the 1200 bytes of
  // one batch.
  Seed("dispatch_client", "snapshots", Session({{batcher.Flush(42.5).front(), kUnreliable}}));
}

int main(int argc, char** argv) {
  // Comes first because the writers below build their paths from it. Without an argument the
  // source folder fixed at build time is used.
  root = argc > 1 ? fs::path(argv[1]) : fs::path(EMBERVEIL_SOURCE_DIR);
  fuzz::QuietLogs();
  NetReader();
  WireRecords();
  ApiRecords();
  HttpAnswer();
  TcpFrames();
  Kcp();
  WebSocket();
  AsioEvents();
  Files();
  Dispatch();
  Snapshots();
  return 0;
}
