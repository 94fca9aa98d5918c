#pragma once
#include <asio.hpp>
#include <asio/ssl.hpp>

namespace masiot {

class Server;

// Serves one accepted TCP connection: TLS first when `ssl` is given, then our length-prefixed
// framing or WebSocket, told apart by the client's first bytes. The connection keeps itself
// alive through its pending operations.
void StartStreamPeer(Server& server, asio::ip::tcp::socket socket, asio::ssl::context* ssl);

}  // namespace masiot
