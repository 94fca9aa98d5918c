#pragma once
// The C entry points of the native server transport. Every call comes from one thread (the
// caller's main thread); the library's own worker threads never call back into the caller.
#include <stdint.h>

#if defined(MASIOT_BUILDING)
#define MASIOT_API __attribute__((visibility("default")))
#else
#define MASIOT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Kinds of queued events, as masiot_server_get_data writes them.
enum {
  MASIOT_EVENT_NONE = 0,
  MASIOT_EVENT_CONNECTED = 1,         // data: the client's address as UTF-8 text
  MASIOT_EVENT_DISCONNECTED = 2,      // data: nothing
  MASIOT_EVENT_DATA = 3,              // data: one message received on the reliable channel, whole
  MASIOT_EVENT_LOG = 4,               // data: a severity byte, then the line's UTF-8 text
  MASIOT_EVENT_UDP_SOCKET_STATS = 5,  // data: four big-endian u64 per second: packets in, packets
                                      // out, bytes in, bytes out
  MASIOT_EVENT_UNRELIABLE_DATA = 6    // data: one message received on the unreliable channel
};

enum { MASIOT_LOG_INFO = 1, MASIOT_LOG_WARNING = 2, MASIOT_LOG_ERROR = 3 };

// A new server with its worker threads, not yet listening; 0 when an argument is unusable.
// connectionTimeout is in milliseconds; 0 for a queue limit or the time-out means none.
MASIOT_API void* masiot_server_new(uint32_t threads, uint32_t maxMessageSize,
                                   uint32_t clientMaxReceiveQueue, uint32_t clientMaxSendQueue,
                                   uint32_t connectionTimeout, uint32_t udpSocketBufferSize);

// Turns KCP over UDP on for the next listen; connections take these options.
MASIOT_API void masiot_server_set_kcp_options(void* server, uint32_t noDelay, uint32_t interval,
                                              int32_t fastResend, uint32_t congestionWindow,
                                              uint32_t sendWindowSize, uint32_t receiveWindowSize);

// PEM texts; the pass phrase and the Diffie-Hellman parameters may be absent (length 0). On
// failure (0) a log event gives the reason.
MASIOT_API uint32_t masiot_server_load_ssl_certs(void* server, const char* privKey,
                                                 uint32_t privKeyLen, const char* privKeyPassword,
                                                 uint32_t privKeyPasswordLen, const char* cert,
                                                 uint32_t certLen, const char* dhParam,
                                                 uint32_t dhParamLen);

// TCP (framed or WebSocket, under TLS when certificates are loaded) and, with KCP on, UDP on the
// same port. On failure (0) a log event gives the reason.
MASIOT_API uint32_t masiot_server_listen(void* server, uint32_t port);

// The address the server listens on as text ("::" or "0.0.0.0"), at most buffer_size bytes of
// it, their count in *written; returns the port it is bound to, 0 before it listens.
MASIOT_API uint32_t masiot_server_local_endpoint(void* server, char* buffer, uint32_t buffer_size,
                                                 uint32_t* written);

// Takes the oldest queued event: 1 and the event, or 0 when none is queued. At most buffer_size
// bytes of its data are written.
MASIOT_API uint32_t masiot_server_get_data(void* server, uint32_t* connectionId, uint8_t* type,
                                           uint8_t* buffer, uint32_t buffer_size,
                                           uint32_t* buffer_written);

// The bytes are copied before the call returns.
MASIOT_API void masiot_server_send(void* server, uint32_t connectionId, const uint8_t* buffer,
                                   uint32_t size, uint32_t reliable);
MASIOT_API void masiot_server_send_multi(void* server, const uint32_t* connectionIds,
                                         uint32_t connectionIdCount, const uint8_t* buffer,
                                         uint32_t size, uint32_t reliable);

// Closes the connection after what is queued for it; its disconnected event follows.
MASIOT_API void masiot_server_disconnect_client(void* server, uint32_t connectionId);

// Limits of one connection in place of the server-wide ones; 0 for a value restores the
// server-wide one.
MASIOT_API void masiot_server_set_per_client_thresholds(void* server, uint32_t connectionId,
                                                        uint32_t timeout, uint32_t maxReceiveQueue,
                                                        uint32_t maxSendQueue);

// Drops every connection, ends the worker threads and frees the server.
MASIOT_API void masiot_server_stop(void* server);

#ifdef __cplusplus
}
#endif
