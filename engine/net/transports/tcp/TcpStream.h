#pragma once
#ifndef ASIO_STANDALONE
#define ASIO_STANDALONE
#endif
#include <array>
#include <asio.hpp>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/net/transports/tcp/TcpFrame.h"

namespace engine::net {

struct TcpStreamLimits {
  std::size_t maxPacketSize = 0;
  int sendQueueLimit = 0;        // frames; 0: no limit
  double sendTimeout = 0;        // seconds a write may make no progress; 0: none
  double receiveTimeout = 0;     // seconds without a byte from the peer; 0: none
  double keepAliveInterval = 0;  // seconds of not sending before a keep-alive; 0: never
};

// One framed TCP connection, living on its transport's I/O thread: every call must come from
// there. Closes itself on bad frames, full queues and time-outs, and reports that once.
class TcpStream : public std::enable_shared_from_this<TcpStream> {
 public:
  // Returns false when the packet could not be queued for the main thread.
  using OnPacket = std::function<bool(std::span<const uint8_t> packet, int channel)>;
  using OnClosed = std::function<void()>;

  TcpStream(asio::ip::tcp::socket socket, TcpStreamLimits limits, std::string name,
            OnPacket onPacket, OnClosed onClosed);

  void Start();
  void Send(std::vector<uint8_t> frame);
  // A non-empty reason is logged as a warning: the peer misbehaved or went quiet.
  void Close(const std::string& reason = {});
  // Writes what is queued first; reads nothing more meanwhile.
  void CloseAfterSending();
  bool closed() const { return closed_; }

 private:
  using Clock = std::chrono::steady_clock;

  void Read();
  void WriteQueued();
  void Tick();
  double SecondsSince(Clock::time_point t) const;

  asio::ip::tcp::socket socket_;
  asio::steady_timer timer_;
  TcpStreamLimits limits_;
  std::string name_;
  OnPacket onPacket_;
  OnClosed onClosed_;
  TcpFrameReader reader_;
  std::array<uint8_t, 64 * 1024> readBuffer_;
  std::deque<std::vector<uint8_t>> queue_;
  std::vector<asio::const_buffer> writing_;  // the front frames being written
  Clock::time_point lastReceive_;
  Clock::time_point lastSend_;
  Clock::time_point lastWriteProgress_;
  bool closed_ = false;
  bool closeWhenSent_ = false;
};

}  // namespace engine::net
