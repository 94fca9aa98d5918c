/*
 * Tells whether the server or client of a component's engine is running, and logs calls made on
 * the wrong side. The log line shortens a compiler-style signature to class and method by finding
 * the parameter list, scanning back to the start of the name, then keeping its last two parts.
 */
#include "engine/net/SideGuards.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"

namespace engine::net {

bool ServerActive(const Component& component) {
  const NetworkServer* server = NetworkServer::Find(component.engine());
  return server && server->active();
}

bool ClientActive(const Component& component) {
  const NetworkClient* client = NetworkClient::Find(component.engine());
  // Connecting counts as active, before there is a connection.
  return client && (client->isConnecting() || client->connection() != nullptr);
}

std::string ShortFunctionName(std::string_view signature) {
  // The qualified name ends at the parameter list: the first '(' outside template arguments
  // (a return type may hold some, as in std::function<void(int)>).
  int depth = 0;
  std::size_t end = signature.size();
  for (std::size_t i = 0; i < signature.size(); ++i) {
    const char c = signature[i];
    if (c == '<') ++depth;
    if (c == '>' && depth > 0) --depth;
    if (c == '(' && depth == 0) {
      end = i;
      break;
    }
  }
  std::size_t begin = 0;
  depth = 0;
  // Scanning backwards, '>' opens a template argument list and '<' closes it, so spaces inside one
  // do not end the name.
  for (std::size_t i = end; i-- > 0;) {
    const char c = signature[i];
    if (c == '>') ++depth;
    if (c == '<' && depth > 0) --depth;
    if ((c == ' ' || c == '&' || c == '*') && depth == 0) {
      begin = i + 1;
      break;
    }
  }
  const std::string_view qualified = signature.substr(begin, end - begin);
  // Keep the last two parts: the class and the method.
  std::vector<std::size_t> separators;
  depth = 0;
  for (std::size_t i = 0; i + 1 < qualified.size(); ++i) {
    const char c = qualified[i];
    if (c == '<') ++depth;
    if (c == '>' && depth > 0) --depth;
    // The extra increment steps over the second colon of the pair.
    if (depth == 0 && c == ':' && qualified[i + 1] == ':') separators.push_back(i++);
  }
  if (separators.size() < 2) return std::string(qualified);
  // For "&game::PlayerModule::CmdX" the separators sit at 4 and 18 of the qualified name, so the
  // text from 6 is kept: "PlayerModule::CmdX".
  return std::string(qualified.substr(separators[separators.size() - 2] + 2));
}

void LogSideGuard(Side side, std::string_view signature) {
  const std::string name = ShortFunctionName(signature);
  if (side == Side::Server)
    Log::Warning("[Server] function '{}' called when server was not active", name);
  else
    Log::Warning("[Client] function '{}' called when client was not active", name);
}

}  // namespace engine::net
