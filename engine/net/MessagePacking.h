#pragma once
#include "engine/net/MessageId.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/ReadError.h"
#include "engine/net/Serializer.h"

namespace engine::net {

// A packed message is its id, two bytes little-endian, then its body and nothing else: a message
// without fields is the id alone.
template <NetworkMessage T>
void WriteMessage(NetworkWriter& writer, const T& message) {
  writer.WriteUInt16(MessageId<T>());
  Serializer<T>::Write(writer, message);
}

// Reads the id; the handler registered for it reads the body with ReadMessageBody<T>.
inline uint16_t ReadMessageId(NetworkReader& reader) { return reader.ReadUInt16(); }

// The body after the id, which must be all that is left: trailing bytes are a malformed message.
template <typename T>
T ReadMessageBody(NetworkReader& reader) {
  T message = Serializer<T>::Read(reader);
  if (!reader.AtEnd()) throw ReadError("bytes left after the message");
  return message;
}

}  // namespace engine::net
