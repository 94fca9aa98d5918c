/*
 * Implements the parts of a dialog that need logic: a text key identifying it, its translated
 * strings, and a guard for server-only code. Translation goes through a callback supplied by the
 * caller, so the stored texts stay untranslated.
 */
#include "game/core/definitions/Dialog.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkServer.h"
#include "game/core/GameUtilities.h"

namespace game {

namespace {

// Standard padded Base64: two bytes such as "Ma" become "TWE=".
std::string Base64(std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // Going through unsigned char keeps bytes of 0x80 and above from sign-extending into the
    // neighbouring bits.
    const uint32_t n = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                       static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += kAlphabet[n >> 6 & 63];
    out += kAlphabet[n & 63];
  }
  // One or two bytes may remain; padding brings the last group to four characters.
  if (i + 1 == bytes.size()) {
    const uint32_t n = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    const uint32_t n = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                       static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += kAlphabet[n >> 6 & 63];
    out += '=';
  }
  return out;
}

}  // namespace

std::string DialogOption::TranslatedCaption(const Translate& translate) const {
  return translate(Caption);
}

Dialog::Dialog() = default;
Dialog::~Dialog() = default;

// A preset Hash wins. Otherwise the key is encoded text, not a digest: "Hi", "Yo", two options and
// not runnable encode "HiYo2False". Option captions don't affect it.
std::string Dialog::ComputeHash() const {
  if (!Hash.empty()) return Base64(Hash);
  return Base64(Title + Message + std::to_string(Options.size()) + (Runnable ? "True" : "False"));
}

void Dialog::RunOnServer(INpcDialogs& /*npc*/, PlayerContext& /*player*/) const {
  if (!ServerActive("Dialog::RunOnServer")) return;
}

std::string Dialog::TranslatedTitle(const Translate& translate) const {
  // Capitalizing comes after translation, so the lookup receives Title unchanged.
  return GameUtilities::CapitalizeAll(translate(Title));
}

std::string Dialog::TranslatedMessage(const Translate& translate) const {
  return translate(Message);
}

// A missing engine, a missing server and an inactive server all log the warning and return false.
bool Dialog::ServerActive(std::string_view function) {
  engine::Engine* current = engine::Engine::CurrentOrNull();
  const engine::net::NetworkServer* server =
      current ? engine::net::NetworkServer::Find(*current) : nullptr;
  if (server && server->active()) return true;
  engine::Log::Warning("[Server] function '{}' called when server was not active", function);
  return false;
}

}  // namespace game
