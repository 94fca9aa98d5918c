// A stand-in for the native server library with the same entry points: it answers from a script
// and records every call, so that the binding and the component can be tested frame by frame.
#include <algorithm>
#include <cstring>

#include "native/asio_transport/AsioTransportApi.h"
#include "tests/engine/net/transports/asio/ScriptedLibrary.h"

// C linkage keeps the names unmangled, so they can be looked up by name in the loaded library. The
// visibility attribute exports them even in a build that hides symbols by default.
#define SCRIPTED_API extern "C" __attribute__((visibility("default")))

using testing_support::ScriptedState;

namespace {

// One state for the loaded library, made on first use and not reset by anything here. The entry
// points ignore the handle they are given and work on this, without a lock.
ScriptedState& State() {
  static ScriptedState state;
  return state;
}

int kServer = 0;  // the one handle handed out

// The length is explicit, so the text needs no terminator and may contain zero bytes.
std::string Text(const char* text, uint32_t length) { return std::string(text, length); }

// Queues the reason as a log event of connection 0, the level in the first byte and the text after
// it without a terminator: "bad" makes four bytes. The caller gets it from masiot_server_get_data
// after the refused call. Without a reason the refusal is silent.
void Refusal() {
  const std::string& reason = State().refusalReason;
  if (reason.empty()) return;
  std::vector<uint8_t> line{MASIOT_LOG_ERROR};
  line.insert(line.end(), reason.begin(), reason.end());
  State().Push(0, MASIOT_EVENT_LOG, std::move(line));
}

}  // namespace

SCRIPTED_API ScriptedState* scripted_state() { return &State(); }

SCRIPTED_API void* masiot_server_new(uint32_t threads, uint32_t maxMessageSize,
                                     uint32_t clientMaxReceiveQueue, uint32_t clientMaxSendQueue,
                                     uint32_t connectionTimeout, uint32_t udpSocketBufferSize) {
  // Recorded before the refusal is decided, so a test can check the arguments of a refused call
  // too. The certificate and listen calls do the same.
  State().newArguments = {
      threads,           maxMessageSize,     clientMaxReceiveQueue, clientMaxSendQueue,
      connectionTimeout, udpSocketBufferSize};
  if (State().refuseNew) return nullptr;
  ++State().servers;
  // The address serves only as a non-null token. A second server would get the same one, so it is
  // `servers` that tells how many are open.
  return &kServer;
}

SCRIPTED_API void masiot_server_set_kcp_options(void*, uint32_t noDelay, uint32_t interval,
                                                int32_t fastResend, uint32_t congestionWindow,
                                                uint32_t sendWindowSize,
                                                uint32_t receiveWindowSize) {
  // Stored as 64-bit signed values, which hold both the unsigned options and a negative fastResend
  // unchanged.
  State().kcpArguments = {noDelay,          interval,       fastResend,
                          congestionWindow, sendWindowSize, receiveWindowSize};
}

SCRIPTED_API uint32_t masiot_server_load_ssl_certs(void*, const char* privKey, uint32_t privKeyLen,
                                                   const char* privKeyPassword,
                                                   uint32_t privKeyPasswordLen, const char* cert,
                                                   uint32_t certLen, const char* dhParam,
                                                   uint32_t dhParamLen) {
  State().key = Text(privKey, privKeyLen);
  State().password = Text(privKeyPassword, privKeyPasswordLen);
  State().passwordLength = privKeyPasswordLen;
  State().chain = Text(cert, certLen);
  State().dhParams = Text(dhParam, dhParamLen);
  State().dhParamsLength = dhParamLen;
  if (!State().refuseCerts) return 1;
  // The log line is queued before the call returns 0, so the reason is already waiting when the
  // caller sees the failure.
  Refusal();
  return 0;
}

SCRIPTED_API uint32_t masiot_server_listen(void*, uint32_t port) {
  State().listenedPort = static_cast<int>(port);
  if (!State().refuseListen) return 1;
  Refusal();
  return 0;
}

// Bound where it was asked to listen, or on 7777 when asked for any port.
SCRIPTED_API uint32_t masiot_server_local_endpoint(void*, char* buffer, uint32_t bufferSize,
                                                   uint32_t* written) {
  const std::string address = "0.0.0.0";
  *written = std::min(static_cast<uint32_t>(address.size()), bufferSize);
  // No terminator is written; `written` gives the length, 7 for the whole address or less if the
  // buffer is smaller.
  std::memcpy(buffer, address.data(), *written);
  // The port is -1 until a listen call, and the answer is then 0. After listening on 9000 it is
  // 9000, after 0 it is 7777.
  if (State().listenedPort < 0) return 0;
  return State().listenedPort == 0 ? 7777 : static_cast<uint32_t>(State().listenedPort);
}

SCRIPTED_API uint32_t masiot_server_get_data(void*, uint32_t* connectionId, uint8_t* type,
                                             uint8_t* buffer, uint32_t bufferSize,
                                             uint32_t* written) {
  // Counted and noted even when no event is waiting, so a test can see how often the caller polls
  // and with which buffer.
  ++State().getDataCalls;
  State().lastBuffer = buffer;
  State().lastBufferSize = bufferSize;
  // Nothing waiting: the output arguments are left untouched, so the caller must look at the
  // return value first.
  if (State().events.empty()) return 0;
  // Copied out, because popping destroys the queued event.
  const auto event = State().events.front();
  State().events.pop_front();
  *connectionId = event.connectionId;
  *type = event.type;
  *written = static_cast<uint32_t>(std::min<std::size_t>(event.data.size(), bufferSize));
  // An event longer than the buffer is cut and its rest is gone: 10 bytes into a buffer of 4 give
  // `written` 4. An empty event skips the copy, as its data pointer may be null.
  if (*written) std::memcpy(buffer, event.data.data(), *written);
  return 1;
}

SCRIPTED_API void masiot_server_send(void*, uint32_t connectionId, const uint8_t* buffer,
                                     uint32_t size, uint32_t reliable) {
  // The bytes are copied, so the record stays valid when the caller reuses its buffer.
  State().sent.push_back({connectionId, {buffer, buffer + size}, reliable != 0});
}

SCRIPTED_API void masiot_server_send_multi(void*, const uint32_t* ids, uint32_t count,
                                           const uint8_t* buffer, uint32_t size,
                                           uint32_t reliable) {
  // One record per receiver, in the order of the ids, so three ids look just like three single
  // sends.
  for (uint32_t i = 0; i < count; ++i)
    State().sent.push_back({ids[i], {buffer, buffer + size}, reliable != 0});
}

SCRIPTED_API void masiot_server_disconnect_client(void*, uint32_t connectionId) {
  // Only noted. No disconnect event is queued, so a test that wants one pushes it itself.
  State().disconnected.push_back(connectionId);
}

SCRIPTED_API void masiot_server_set_per_client_thresholds(void*, uint32_t connectionId,
                                                          uint32_t timeout, uint32_t maxReceive,
                                                          uint32_t maxSend) {
  // Holds the latest call only; an earlier client's values are replaced.
  State().thresholds = {connectionId, timeout, maxReceive, maxSend};
}

// Left out of the partial build, which stands for an older library.
#ifndef SCRIPTED_WITHOUT_STOP
SCRIPTED_API void masiot_server_stop(void*) {
  // Undoes the count made in masiot_server_new, so zero means that each server made was stopped,
  // while `stops` keeps growing.
  --State().servers;
  ++State().stops;
}
#endif
