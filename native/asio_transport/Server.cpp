/*
 * Runs one io_context on a set of worker threads and keeps the table that leads from a connection
 * id to its peer. The main thread's calls find the peer under peersMutex_ and hand it the work;
 * connections come and go through Announce and Retire, which change the table first and then push
 * the event. Certificates must be loaded before Listen, and Listen looks at the KCP options only
 * once, so those come first too. After that Accept keeps itself going, one connection at a time,
 * until the acceptor is closed.
 */
#include "native/asio_transport/Server.h"

#include "native/asio_transport/KcpListener.h"
#include "native/asio_transport/StreamPeer.h"

namespace masiot {

using asio::ip::tcp;

// The work guard keeps run() from returning while nothing is pending, so the threads can start
// here, long before Listen gives them anything to do. They start in the body, when all members are
// built.
Server::Server(const ServerSettings& settings)
    : settings_(settings), work_(io_.get_executor()), acceptRetry_(io_) {
  for (uint32_t i = 0; i < settings_.threads; ++i) threads_.emplace_back([this] { io_.run(); });
}

// The order matters: the threads must be joined before a socket is touched, because Abort works on
// the connections directly instead of posting to their executors.
Server::~Server() {
  work_.reset();
  io_.stop();
  for (auto& thread : threads_) thread.join();
  // Nothing runs any more: the sockets can be closed from here. Handlers still queued hold the
  // connections they belong to and are dropped with the io_context.
  asio::error_code ignored;
  if (acceptor_) acceptor_->close(ignored);
  if (udp_) udp_->Abort();
  // Taken out of the table under the lock, so that Abort runs without holding it. The peers'
  // sockets and timers need io_, which outlives this local map.
  std::unordered_map<uint32_t, std::shared_ptr<Peer>> peers;
  {
    std::lock_guard lock(peersMutex_);
    peers.swap(peers_);
  }
  for (auto& [id, peer] : peers) peer->Abort();
}

void Server::SetKcpOptions(const KcpSettings& settings) { kcp_ = settings; }

bool Server::LoadSslCerts(std::string_view key, std::string_view password, std::string_view chain,
                          std::string_view dhParams) {
  if (acceptor_) {
    Log(Severity::Error, "Certificates must be loaded before listening");
    return false;
  }
  // Built on the side and moved into ssl_ only when every step has succeeded; a failed call leaves
  // the certificates loaded before it in place.
  std::optional<asio::ssl::context> context;
  context.emplace(asio::ssl::context::tls_server);
  asio::error_code error;
  // No SSLv2/3 nor TLS 1.0/1.1: every client of ours speaks TLS 1.2 or later.
  context->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                           asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                           asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use,
                       error);
  // Must be set before the private key is read below, since an encrypted PEM key asks for its
  // password at that point.
  if (!password.empty()) {
    context->set_password_callback(
        [secret = std::string(password)](std::size_t, asio::ssl::context::password_purpose) {
          return secret;
        },
        error);
  }
  auto fail = [this](std::string_view what, const asio::error_code& error) {
    Log(Severity::Error, std::string(what) + ": " + error.message());
    return false;
  };
  if (error) return fail("Cannot set up TLS", error);
  context->use_certificate_chain(asio::buffer(chain.data(), chain.size()), error);
  if (error) return fail("Cannot use the certificate chain", error);
  context->use_private_key(asio::buffer(key.data(), key.size()), asio::ssl::context::pem, error);
  if (error) return fail("Cannot use the private key", error);
  if (!dhParams.empty()) {
    context->use_tmp_dh(asio::buffer(dhParams.data(), dhParams.size()), error);
    if (error) return fail("Cannot use the Diffie-Hellman parameters", error);
  }
  if (SSL_CTX_check_private_key(context->native_handle()) != 1) {
    Log(Severity::Error, "The private key does not match the certificate");
    return false;
  }
  ssl_.reset();
  ssl_.emplace(std::move(*context));
  return true;
}

bool Server::Listen(uint16_t port) {
  if (acceptor_) {
    Log(Severity::Error, "The server is already listening");
    return false;
  }
  asio::error_code error;
  // Kept local until nothing can fail any more. An early return closes it and leaves acceptor_
  // empty, so Listen can be called again, with another port for example.
  tcp::acceptor acceptor(io_);
  // One socket for both families where the system allows it.
  acceptor.open(tcp::v6(), error);
  if (!error) acceptor.set_option(asio::ip::v6_only(false), error);
  if (!error) acceptor.set_option(tcp::acceptor::reuse_address(true), error);
  if (!error) acceptor.bind(tcp::endpoint(tcp::v6(), port), error);
  // Any failed step above leads here, a port in use as well as a system without IPv6. The error
  // reported in the end is then the one from the IPv4 attempt.
  if (error) {
    asio::error_code ignored;
    acceptor.close(ignored);
    error.clear();
    acceptor.open(tcp::v4(), error);
    if (!error) acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error) acceptor.bind(tcp::endpoint(tcp::v4(), port), error);
  }
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) {
    Log(Severity::Error,
        "Cannot listen on TCP port " + std::to_string(port) + ": " + error.message());
    return false;
  }
  const tcp::endpoint local = acceptor.local_endpoint(error);
  // With port 0 the system picks a free port; the UDP socket has to be opened on that number, not
  // on the 0 passed in.
  const uint16_t bound = local.port();
  if (kcp_) {
    auto udp = std::make_shared<KcpListener>(*this, *kcp_, io_);
    std::string why;
    if (!udp->Open(bound, why)) {
      Log(Severity::Error, "Cannot listen on UDP port " + std::to_string(bound) + ": " + why);
      return false;
    }
    udp_ = std::move(udp);
    udp_->Start();
  }
  acceptor_.emplace(std::move(acceptor));
  bound_ = local;
  Log(Severity::Info, std::string("Listening on port ") + std::to_string(bound) +
                          (ssl_ ? " (TCP and WebSocket under TLS" : " (TCP and WebSocket") +
                          (udp_ ? ", KCP over UDP)" : ")"));
  // Posted last, when acceptor_ and bound_ are set, so the accept loop runs on the worker threads
  // from its first step.
  asio::post(io_, [this] { Accept(); });
  return true;
}

// Gives each accepted socket a strand of its own, so one connection's handlers never overlap even
// with several worker threads. Only one accept is pending at a time: the next begins after the
// last has been handled or the retry timer has run out.
void Server::Accept() {
  acceptor_->async_accept(
      asio::make_strand(io_), [this](const asio::error_code& error, tcp::socket socket) {
        if (error == asio::error::operation_aborted) return;
        if (error) {
          // Out of descriptors and the like: pause rather than spin on the same failure.
          Log(Severity::Warning, "Accepting a TCP connection failed: " + error.message());
          acceptRetry_.expires_after(std::chrono::milliseconds(100));
          acceptRetry_.async_wait([this](const asio::error_code& e) {
            if (!e) Accept();
          });
          return;
        }
        StartStreamPeer(*this, std::move(socket), ssl_ ? &*ssl_ : nullptr);
        Accept();
      });
}

void Server::Announce(std::shared_ptr<Peer> peer, std::string_view address) {
  const uint32_t id = peer->id();
  {
    // Entered before the event is pushed: whoever reads the connected event can send to this id at
    // once and will find it.
    std::lock_guard lock(peersMutex_);
    peers_[id] = std::move(peer);
  }
  events_.Push(id, EventType::Connected,
               std::span(reinterpret_cast<const uint8_t*>(address.data()), address.size()));
}

void Server::Retire(uint32_t connectionId) {
  {
    std::lock_guard lock(peersMutex_);
    // An id that is unknown or already retired ends here, so a connection gets no second
    // disconnected event.
    if (peers_.erase(connectionId) == 0) return;
  }
  events_.Push(connectionId, EventType::Disconnected);
}

void Server::Send(uint32_t connectionId, SharedBytes message, bool reliable) {
  std::shared_ptr<Peer> peer;
  {
    // The copied pointer keeps the peer alive if Retire removes it meanwhile, and lets its Send
    // run outside the lock.
    std::lock_guard lock(peersMutex_);
    auto it = peers_.find(connectionId);
    if (it == peers_.end()) return;  // gone already; its disconnected event is on the way
    peer = it->second;
  }
  peer->Send(std::move(message), reliable);
}

void Server::Disconnect(uint32_t connectionId) {
  std::shared_ptr<Peer> peer;
  {
    std::lock_guard lock(peersMutex_);
    auto it = peers_.find(connectionId);
    if (it == peers_.end()) return;
    peer = it->second;
  }
  peer->Disconnect();
}

void Server::SetThresholds(uint32_t connectionId, uint32_t timeoutMs, uint32_t maxReceiveQueue,
                           uint32_t maxSendQueue) {
  // Only stores a few atomics, so it can stay under the lock. An unknown id is ignored.
  std::lock_guard lock(peersMutex_);
  auto it = peers_.find(connectionId);
  if (it != peers_.end()) it->second->SetThresholds(timeoutMs, maxReceiveQueue, maxSendQueue);
}

}  // namespace masiot
