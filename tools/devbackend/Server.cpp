/*
 * Runs the backend's HTTP server and gives the owning program a way to inspect and steer it. A
 * function call goes from its route through HandleFunction and Call, which check the access code,
 * the server key and the body before the function runs on the shared database; the result or error
 * goes back in a JSON envelope. Webhook posts are stored in the database and mirrored in memory,
 * where the accessors and the listing read them. Start must come before anything that needs
 * settings or the database, and Stop ends the listener before it closes the database. Two mutexes
 * divide the shared state: one for the database, one for the in-memory records.
 */
#include "tools/devbackend/Server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "tools/devbackend/ApiError.h"
#include "tools/devbackend/BackendFunction.h"
#include "tools/devbackend/BackendSettings.h"
#include "tools/devbackend/Crypto.h"
#include "tools/devbackend/Database.h"
#include "tools/devbackend/DatabaseSchema.h"
#include "tools/devbackend/RecordSchema.h"
#include "tools/devbackend/TestOAuthProvider.h"

namespace devbackend {
namespace {

constexpr const char* kDatabaseFile = "devbackend.sqlite3";
constexpr const char* kJsonType = "application/json";
// This is 8,388,608 bytes. The error text for status 413 in Routes names the same 8 MB, so change
// both together.
constexpr std::size_t kMaxBody = 8 * 1024 * 1024;
// The HTTP library gives each connection a worker for as long as it stays open: through its
// calls and then, kept alive, up to a second idle after the last one. Every client of a crowd
// signing in at once opens its own connection (and the game server one per login in flight),
// so a pool of about one worker per core (the library's own) let the idle ones queue everyone
// else behind them: sign-ups ran at barely more a second than there were workers. The calls
// themselves still reach the database one at a time.
constexpr std::size_t kWorkers = 128;

// Successes and failures share this shape, so a client can read HasErrors first and then either
// Object or Message.
Json Envelope(bool hasErrors, int32_t totalRecords, const std::string& message, Json object) {
  Json envelope = Json::object();
  envelope["HasErrors"] = hasErrors;
  envelope["TotalRecords"] = totalRecords;
  envelope["Message"] = message;
  envelope["Object"] = std::move(object);
  return envelope;
}

void SendError(httplib::Response& res, int status, const std::string& message,
               Json object = nullptr) {
  res.status = status;
  res.set_content(Envelope(true, 0, message, std::move(object)).dump(), kJsonType);
}

// Tells where a server function expects its key: in the body if its request schema declares the
// field, otherwise in the query. Call and FunctionUrl both decide by this, so the addresses handed
// out match what is checked.
bool KeyInBody(const BackendFunction& function) { return function.Request->Has("ServerSecretKey"); }

}  // namespace

// Holds the state behind Server and the handlers that the HTTP workers run. Code that needs both
// mutexes takes dbMutex first and stateMutex second, as the recovery code callback in Call does;
// the opposite order could deadlock with it.
struct Server::Impl {
  explicit Impl(ServerOptions o) : options(std::move(o)) {}

  // Whole seconds since 1970, with the fraction cut off: 1000.9 gives 1000. HandleWebhookPost
  // calls this without a lock, so a Clock supplied in the options must bear calls from several
  // threads at once.
  int64_t Now() const {
    const auto now = options.Clock ? options.Clock() : std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  }

  // Workers may call this at the same time, so the callback must cope with that. The recovery code
  // line is logged while dbMutex is held, so a callback that calls AddDelivery or SetPlayerType
  // from there would deadlock.
  void Log(const std::string& line) const {
    if (options.Log) options.Log(line);
  }

  // The pointer leads into the list that AllFunctions() gives, so that list must outlive the
  // caller's use of it. An unknown name gives nullptr.
  const BackendFunction* Find(std::string_view name) const {
    for (const auto& function : AllFunctions()) {
      if (name == function.Name) return &function;
    }
    return nullptr;
  }

  void HandleFunction(const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches[1];
    {
      // Counted before the name is looked up or any check is made, so refused calls and unknown
      // names count as well. The lock is dropped before the function runs.
      std::lock_guard lock(stateMutex);
      ++calls[name];
    }
    const BackendFunction* function = Find(name);
    if (function == nullptr) {
      return SendError(res, status::kNotFound, "There is no backend function " + name + ".");
    }
    // An ApiError brings its own status, message and object for the client. Other standard
    // exceptions are logged under the function's name and answered with kInternal.
    try {
      Answer answer = Call(*function, req);
      res.status = 200;
      res.set_content(Envelope(false, answer.TotalRecords, "", std::move(answer.Object)).dump(),
                      kJsonType);
    } catch (const ApiError& error) {
      SendError(res, error.Status, error.what(), error.Object);
    } catch (const std::exception& error) {
      Log(name + " failed: " + error.what());
      SendError(res, status::kInternal, std::string("The backend failed: ") + error.what());
    }
  }

  // Throws ApiError for each refusal and leaves it to HandleFunction to turn that into an answer.
  // The key of a server function is checked before parsing if it comes in the query, and after
  // ReadRecord if it is a field of the record.
  Answer Call(const BackendFunction& function, const httplib::Request& req) {
    if (!req.has_param("code")) {
      throw ApiError(status::kUnauthorized, "The access code is missing (query parameter code).");
    }
    // at() throws for a function that has no entry in the settings, which HandleFunction answers
    // with kInternal. Start passes the full list of names to LoadOrCreate.
    if (!ConstantTimeEquals(req.get_param_value("code"), settings.AccessCodes.at(function.Name))) {
      throw ApiError(status::kUnauthorized,
                     std::string("The access code is not valid for ") + function.Name + ".");
    }
    const bool server = function.Who == Caller::Server;
    if (server && !KeyInBody(function) &&
        !ConstantTimeEquals(req.get_param_value("key"), settings.ServerSecretKey)) {
      throw ApiError(status::kUnauthorized,
                     "Only game servers may call this function: the server secret key (query "
                     "parameter key) is missing or wrong.");
    }
    // With exceptions switched off, the parser returns a discarded value for malformed text, so
    // the caller gets kBadRequest instead of the kInternal that a parse exception would lead to.
    const Json body = Json::parse(req.body, nullptr, false);
    if (body.is_discarded()) throw ApiError(status::kBadRequest, "The body is not valid JSON.");
    const Json request = ReadRecord(body, *function.Request);
    if (server && KeyInBody(function) &&
        !ConstantTimeEquals(request["ServerSecretKey"].get<std::string>(),
                            settings.ServerSecretKey)) {
      throw ApiError(status::kUnauthorized,
                     "Only game servers may call this function: ServerSecretKey is wrong.");
    }

    // Held until the function has returned, so its statements cannot mix with those of another
    // call. The checks and the parsing above run outside the lock and do not hold up other
    // workers.
    std::lock_guard lock(dbMutex);
    FunctionContext context{*db, settings, Now(),
                            [this](const std::string& email, const std::string& code) {
                              {
                                std::lock_guard stateLock(stateMutex);
                                recoveryCodes[email] = code;
                              }
                              // The inner block has released stateMutex by now, so a log callback
                              // may call LastRecoveryCode without locking itself out.
                              Log("Recovery code for " + email + ": " + code);
                            }};
    return function.Run(context, request);
  }

  // Checks the post, writes it to the database and only then adds it to the list in memory. If the
  // insert fails, the listing does not show a post that would be gone after a restart.
  void HandleWebhookPost(const httplib::Request& req, httplib::Response& res) {
    const std::string channel = req.matches[1];
    const Json body = Json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
      return SendError(res, status::kBadRequest, "A webhook post must be a JSON object.");
    }
    const auto content = body.find("content");
    if (content == body.end() || !content->is_string()) {
      return SendError(res, status::kBadRequest, "A webhook post needs a text field 'content'.");
    }
    // The body is kept exactly as it was sent; only content is taken out of it, so other fields
    // survive in Body.
    WebhookPost post{channel, content->get<std::string>(), req.body, Now()};
    try {
      std::lock_guard lock(dbMutex);
      db->Query("INSERT INTO webhook_posts (channel, body, received_at) VALUES (?, ?, ?)",
                post.Channel, post.Body, post.ReceivedAt)
          .Run();
    } catch (const std::exception& error) {
      Log("webhook " + channel + " failed: " + error.what());
      return SendError(res, status::kInternal, std::string("The backend failed: ") + error.what());
    }
    {
      std::lock_guard lock(stateMutex);
      webhooks.push_back(std::move(post));
    }
    res.status = 204;  // what the chat service answers
  }

  void HandleWebhookList(const httplib::Request& req, httplib::Response& res) {
    const std::string channel = req.matches[1];
    Json list = Json::array();
    std::lock_guard lock(stateMutex);
    for (const auto& post : webhooks) {
      // Bodies that came in through HandleWebhookPost have been parsed once already, so parsing
      // them again here succeeds.
      if (post.Channel == channel) list.push_back(Json::parse(post.Body));
    }
    res.set_content(list.dump(), kJsonType);
  }

  // Fills the list with the posts of earlier runs, in the order they were inserted. The caller
  // must hold stateMutex and have the database open, with its tables created.
  void LoadWebhooks() {
    auto rows = db->Query("SELECT channel, body, received_at FROM webhook_posts ORDER BY id");
    while (rows.Step()) {
      const std::string body = rows.Text(1);
      const Json parsed = Json::parse(body, nullptr, false);
      std::string content;
      // A row whose body is not an object with a text content is kept, with an empty Content,
      // rather than stopping the start.
      if (parsed.is_object() && parsed.contains("content") && parsed["content"].is_string()) {
        content = parsed["content"].get<std::string>();
      }
      webhooks.push_back({rows.Text(0), content, body, rows.Int(2)});
    }
  }

  void Routes() {
    http->Get("/oauth/authorize", [this](const httplib::Request& req, httplib::Response& res) {
      oauth.Authorize(req, res);
    });
    http->Post("/oauth/token", [this](const httplib::Request& req, httplib::Response& res) {
      oauth.Token(req, res);
    });
    // Only letters match, so a name with a digit or another slash never reaches HandleFunction and
    // gets the 404 envelope from the error handler below.
    http->Post(R"(/api/([A-Za-z]+))", [this](const httplib::Request& req, httplib::Response& res) {
      HandleFunction(req, res);
    });
    http->Post(R"(/webhooks/([A-Za-z0-9_.\-]{1,64}))",
               [this](const httplib::Request& req, httplib::Response& res) {
                 HandleWebhookPost(req, res);
               });
    http->Get(R"(/webhooks/([A-Za-z0-9_.\-]{1,64}))",
              [this](const httplib::Request& req, httplib::Response& res) {
                HandleWebhookList(req, res);
              });
    // Unknown addresses and methods still answer with an envelope the game can read.
    http->set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request& req, httplib::Response& res) {
          // The library also runs this handler for error answers that the handlers made
          // themselves. Those already have a body, and leaving them alone keeps their message or
          // page.
          if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
          const std::string what = req.method + " " + req.path;
          if (res.status == 404) {
            SendError(res, res.status, "Nothing answers " + what + ".");
          } else if (res.status == 413) {
            // The HTTP library caps form bodies far lower than JSON ones.
            SendError(res, res.status,
                      "The body of " + what +
                          " is too large; send JSON (Content-Type application/json), up to 8 MB.");
          } else {
            SendError(res, res.status, "HTTP " + std::to_string(res.status) + " for " + what + ".");
          }
          return httplib::Server::HandlerResponse::Handled;
        }));
    // Catches what escapes a handler, such as a thrown object that is not a std::exception, which
    // HandleFunction lets through.
    http->set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
          SendError(res, status::kInternal, "The backend failed.");
        });
    http->set_payload_max_length(kMaxBody);
  }

  ServerOptions options;
  // Filled by Start, so access codes and keys are not there before the first start.
  BackendSettings settings;
  // Set only between Start and Stop. Once the listener runs, use it with dbMutex held.
  std::unique_ptr<Database> db;
  // A non-null pointer is also the mark of a running server, which Start and Stop both test.
  std::unique_ptr<httplib::Server> http;
  std::thread listener;
  // Stays 0 until Start has bound a socket, becomes -1 when binding fails, and keeps its last
  // value after Stop.
  int port = 0;

  std::mutex dbMutex;  // one call at a time reaches the database
  // Guards calls, webhooks and recoveryCodes.
  mutable std::mutex stateMutex;
  // The transparent comparison std::less<> lets find take a string_view without building a string
  // first.
  std::map<std::string, int, std::less<>> calls;
  std::vector<WebhookPost> webhooks;
  std::map<std::string, std::string, std::less<>> recoveryCodes;
  // Both lambdas look at this object on each request, so the provider follows the clock and the
  // settings that Start loaded after it was constructed.
  TestOAuthProvider oauth{[this] { return Now(); }, [this] { return settings.TestIssuerEnabled; }};
};

Server::Server(ServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// Destroying a std::thread that is still joinable ends the program, so the listener has to be
// joined first.
Server::~Server() { Stop(); }

// Prepares the settings, the database and the routes before it opens the port, so the first
// request finds everything in place. If a step before the HTTP object is made throws, http is
// still null and Start can be tried again.
void Server::Start() {
  if (impl_->http) throw std::logic_error("the backend is already running");
  auto& impl = *impl_;
  std::vector<std::string> names = FunctionNames();
  // A folder made here is owner only: the log, the database and the settings all live in it.
  if (std::filesystem::create_directories(impl.options.DataFolder))
    std::filesystem::permissions(impl.options.DataFolder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
  impl.settings = BackendSettings::LoadOrCreate(impl.options.DataFolder, names);
  impl.db = std::make_unique<Database>(impl.options.DataFolder / kDatabaseFile);
  CreateTables(*impl.db);
  {
    std::lock_guard lock(impl.stateMutex);
    // Call counts and recovery codes begin anew with each start, while the webhook posts are read
    // back from the database.
    impl.calls.clear();
    impl.webhooks.clear();
    impl.recoveryCodes.clear();
    impl.LoadWebhooks();
  }

  impl.http = std::make_unique<httplib::Server>();
  // The library owns the pool that this returns and deletes it when listening ends.
  impl.http->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  // An idle kept-alive connection holds a worker thread and delays Stop until it times out.
  impl.http->set_keep_alive_timeout(1);
  // The library listens with a backlog of 5: a burst of connections (a crowd signing in, the
  // game server's saves when many log out) overflowed it, and every connection dropped there
  // waited a second or more for its retry. The listening socket is known only here.
  auto listening = std::make_shared<socket_t>(INVALID_SOCKET);
  // Setting a callback replaces the library's default one, so the default options have to be
  // applied by hand. It runs during the bind below, which is how the socket is known by the time
  // its backlog is raised.
  impl.http->set_socket_options([listening](socket_t socket) {
    httplib::default_socket_options(socket);
    *listening = socket;
  });
  impl.Routes();
  // The two bind calls report failure differently, one with a negative port and the other with
  // false. Both end up as a port that is not positive.
  if (impl.options.Port == 0) {
    impl.port = impl.http->bind_to_any_port(impl.options.Host);
  } else {
    impl.port =
        impl.http->bind_to_port(impl.options.Host, impl.options.Port) ? impl.options.Port : -1;
  }
  if (impl.port <= 0) {
    // Clearing both puts the object back in its stopped state, so a later Start is not refused as
    // already running.
    impl.http.reset();
    impl.db.reset();
    throw std::runtime_error("cannot listen on " + impl.options.Host + ":" +
                             std::to_string(impl.options.Port));
  }
  // listen() on a listening socket only sets its backlog anew.
  if (*listening != INVALID_SOCKET) ::listen(*listening, SOMAXCONN);
  // Bound before the thread starts, so connections made right after Start wait in the backlog.
  auto ended = std::make_shared<std::atomic<bool>>(false);
  // The thread holds its own share of the flag because it outlives this function's local
  // variables. The Impl it refers to stays alive because Stop joins the thread first.
  impl.listener = std::thread([&impl, ended] {
    impl.http->listen_after_bind();
    *ended = true;
  });
  // A stop that comes before the loop runs would be lost and leave the loop running for good.
  while (!impl.http->is_running() && !*ended) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Joining waits until the listening loop has ended and its workers are finished, so no handler
// still uses the database when it is closed. A second call returns at once. Settings, counts and
// posts stay readable afterwards.
void Server::Stop() {
  auto& impl = *impl_;
  if (!impl.http) return;
  impl.http->stop();
  if (impl.listener.joinable()) impl.listener.join();
  impl.http.reset();
  // Waits for an AddDelivery or SetPlayerType that another thread has under way.
  std::lock_guard lock(impl.dbMutex);
  impl.db.reset();
}

int Server::Port() const { return impl_->port; }

std::string Server::BaseUrl() const {
  return "http://" + impl_->options.Host + ":" + std::to_string(impl_->port);
}

std::vector<std::string> Server::FunctionNames() const {
  std::vector<std::string> names;
  for (const auto& function : AllFunctions()) names.emplace_back(function.Name);
  return names;
}

bool Server::IsServerFunction(std::string_view function) const {
  const BackendFunction* found = impl_->Find(function);
  return found != nullptr && found->Who == Caller::Server;
}

std::string Server::AccessCode(std::string_view function) const {
  const auto it = impl_->settings.AccessCodes.find(function);
  if (it == impl_->settings.AccessCodes.end()) {
    throw std::out_of_range("no backend function " + std::string(function));
  }
  return it->second;
}

std::string Server::FunctionUrl(std::string_view function) const {
  std::string url = BaseUrl() + "/api/" + std::string(function) + "?code=" + AccessCode(function);
  const BackendFunction* found = impl_->Find(function);
  // For client functions nothing is added, and where the record has the key field the caller must
  // put the key into the body.
  if (found->Who == Caller::Server && !KeyInBody(*found)) url += "&key=" + ServerSecretKey();
  return url;
}

std::string Server::ServerSecretKey() const { return impl_->settings.ServerSecretKey; }

int Server::CallCount(std::string_view function) const {
  std::lock_guard lock(impl_->stateMutex);
  const auto it = impl_->calls.find(function);
  return it == impl_->calls.end() ? 0 : it->second;
}

std::string Server::WebhookUrl(std::string_view channel) const {
  return BaseUrl() + "/webhooks/" + std::string(channel);
}

std::vector<WebhookPost> Server::WebhookPosts(std::string_view channel) const {
  std::lock_guard lock(impl_->stateMutex);
  std::vector<WebhookPost> posts;
  for (const auto& post : impl_->webhooks) {
    // Copies are returned, so the caller can read them after the lock is gone, while new posts
    // arrive.
    if (post.Channel == channel) posts.push_back(post);
  }
  return posts;
}

std::optional<std::string> Server::LastRecoveryCode(std::string_view email) const {
  std::lock_guard lock(impl_->stateMutex);
  const auto it = impl_->recoveryCodes.find(email);
  if (it == impl_->recoveryCodes.end()) return std::nullopt;
  return it->second;
}

// Goes to the database directly instead of through Call, so it takes dbMutex itself. The server
// must be running, since the database is open only then.
std::string Server::AddDelivery(std::string_view characterName, int gems, int premiumDays) {
  std::lock_guard lock(impl_->dbMutex);
  auto row = impl_->db->Query("SELECT id FROM players WHERE name = ?", characterName);
  if (!row.Step()) throw std::invalid_argument("no character named " + std::string(characterName));
  std::string id = RandomUuid();
  impl_->db
      ->Query(
          "INSERT INTO deliveries (id, player_id, gems, premium_days, created_at)"
          " VALUES (?, ?, ?, ?, ?)",
          id, row.Int(0), gems, premiumDays, impl_->Now())
      .Run();
  return id;
}

void Server::SetPlayerType(std::string_view characterName, int playerType) {
  std::lock_guard lock(impl_->dbMutex);
  impl_->db->Query("UPDATE players SET player_type = ? WHERE name = ?", playerType, characterName)
      .Run();
  // SQLite counts the rows an UPDATE matched, even if the value stays the same, so zero means that
  // no such name exists. The lock keeps another statement from changing the count in between.
  if (impl_->db->Changes() == 0) {
    throw std::invalid_argument("no character named " + std::string(characterName));
  }
}

}  // namespace devbackend
