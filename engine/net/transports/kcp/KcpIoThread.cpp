#include "engine/net/transports/kcp/KcpIoThread.h"

#include <sys/socket.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/epoll.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"

namespace engine::net {
namespace {

// Datagrams read in one call, and calls made before the other handlers get a turn.
constexpr std::size_t kReceiveSlots = 32;
constexpr int kReceiveRounds = 8;
// Datagrams found by one read from which the next read waits for more to gather: fewer come from
// a handful of peers, or from one peer's reliable data and its acks.
constexpr std::size_t kCrowdRead = 4;
// How long such a read marks the datagrams as a crowd's: longer than the quiet between the
// bursts of a crowd's frames.
constexpr uint32_t kCrowdMemoryMs = 100;
// Room for the largest datagram UDP carries: a larger one than the peer should send still
// arrives whole, to be judged by the connection, as it did when read one at a time.
constexpr std::size_t kSlotSize = 65536;

bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

struct KcpIoThread::ReceiveSlots {
#if defined(__linux__)
  std::array<mmsghdr, kReceiveSlots> headers{};
#endif
  std::array<iovec, kReceiveSlots> vectors{};
  std::array<sockaddr_storage, kReceiveSlots> addresses{};
  std::array<std::size_t, kReceiveSlots> sizes{};
  std::array<socklen_t, kReceiveSlots> addressSizes{};
  std::vector<uint8_t> bytes = std::vector<uint8_t>(kReceiveSlots * kSlotSize);
  bool batched = true;
};

KcpIoThread::KcpIoThread(const KcpOptions& options)
    : work_(asio::make_work_guard(io_)),
      socket_(io_),
      timer_(io_),
      readTimer_(io_),
      interval_(std::clamp<uint32_t>(options.intervalMs, 10, 5000)),
      origin_(std::chrono::steady_clock::now()),
      loss_(options.simulatedLoss),
      lossRandom_(options.lossSeed),
      watcher_(io_) {}

KcpIoThread::~KcpIoThread() { Stop(); }

uint32_t KcpIoThread::NowMs() const {
  const auto elapsed = std::chrono::steady_clock::now() - origin_;
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void KcpIoThread::SizeBuffers(const KcpOptions& options) {
  // A burst of a whole window must not overflow the socket; the default buffers hold a few
  // hundred datagrams.
  constexpr uint64_t kMaxBuffer = 16 * 1024 * 1024;
  const uint64_t window = std::max(options.sendWindowSize, options.receiveWindowSize);
  const int size = static_cast<int>(std::min<uint64_t>(window * options.mtu, kMaxBuffer));
  asio::error_code ignored;  // the system's defaults stay where it refuses
  socket_.set_option(asio::socket_base::receive_buffer_size(size), ignored);
  socket_.set_option(asio::socket_base::send_buffer_size(size), ignored);
}

void KcpIoThread::Run(std::function<void(uint32_t nowMs)> tick,
                      std::function<void(uint32_t nowMs)> flush) {
  tick_ = std::move(tick);
  flush_ = std::move(flush);
  ScheduleTick();
  thread_ = std::thread([this] { io_.run(); });
}

void KcpIoThread::ScheduleTick() {
  timer_.expires_after(interval_);
  timer_.async_wait([this](const asio::error_code& error) {
    if (error) return;
    inHandler_ = true;
    tick_(NowMs());
    inHandler_ = false;
    SendQueued();
    ScheduleTick();
  });
}

void KcpIoThread::RequestFlush() {
  // A main loop faster than the I/O thread must not pile up flushes in its queue.
  if (flushRequested_.exchange(true)) return;
  asio::post(io_, [this] {
    flushRequested_ = false;
    inHandler_ = true;
    flush_(NowMs());
    inHandler_ = false;
    SendQueued();
  });
}

void KcpIoThread::Stop() {
  if (!thread_.joinable()) {
    StopHere();
    return;
  }
  asio::post(io_, [this] { StopHere(); });
  thread_.join();
}

void KcpIoThread::StopHere() {
  // What the last handler said (a goodbye, say) still leaves, as far as the buffer takes it.
  if (IsOpen() && !waitingWritable_) SendQueued();
  ForgetQueued();
  timer_.cancel();
  readTimer_.cancel();
  CloseSocket();
  work_.reset();
  io_.stop();
}

int KcpIoThread::Fd() { return fd_ >= 0 ? fd_ : socket_.native_handle(); }

bool KcpIoThread::IsOpen() const { return fd_ >= 0 || socket_.is_open(); }

void KcpIoThread::CloseSocket() {
  asio::error_code ignored;
  if (fd_ >= 0) {
    watcher_.close(ignored);
    ::close(std::exchange(fd_, -1));
    watched_ = 0;
  }
  socket_.close(ignored);
}

bool KcpIoThread::Lost() { return loss_ > 0 && lossRandom_.Value() < loss_; }

void KcpIoThread::SendTo(const Endpoint& to, std::span<const uint8_t> datagram) {
  Queue(&to, datagram);
}

void KcpIoThread::SendConnected(std::span<const uint8_t> datagram) { Queue(nullptr, datagram); }

void KcpIoThread::Queue(const Endpoint* to, std::span<const uint8_t> datagram) {
  // The loss is drawn as the datagram is queued, so that a seed loses the same datagrams
  // however they are batched.
  if (Lost() || !IsOpen()) return;
  if (queuedBytes_.size() + datagram.size() > kMaxQueuedBytes) return;
  queued_.push_back({queuedBytes_.size(), datagram.size(), to == nullptr, to ? *to : Endpoint()});
  queuedBytes_.insert(queuedBytes_.end(), datagram.begin(), datagram.end());
  // Outside this class's handlers (a receive, a task the transport posted), a send of its own
  // follows the current handler.
  if (inHandler_ || sendPosted_ || waitingWritable_) return;
  sendPosted_ = true;
  asio::post(io_, [this] {
    sendPosted_ = false;
    SendQueued();
  });
}

int KcpIoThread::SendSome() {
  const int fd = Fd();
  const std::size_t count = std::min(kBatch, queued_.size() - next_);
#if defined(__linux__)
  if (batchedSends_) {
    std::array<mmsghdr, kBatch> headers{};
    std::array<iovec, kBatch> vectors{};
    for (std::size_t i = 0; i < count; ++i) {
      Queued& datagram = queued_[next_ + i];
      vectors[i] = {queuedBytes_.data() + datagram.offset, datagram.size};
      msghdr& header = headers[i].msg_hdr;
      header.msg_iov = &vectors[i];
      header.msg_iovlen = 1;
      if (!datagram.connected) {
        header.msg_name = datagram.to.data();
        header.msg_namelen = static_cast<socklen_t>(datagram.to.size());
      }
    }
    const int sent = ::sendmmsg(fd, headers.data(), static_cast<unsigned>(count), MSG_DONTWAIT);
    if (sent >= 0 || errno != ENOSYS) return sent;
    batchedSends_ = false;  // an old kernel: one call per datagram from now on
  }
#endif
  Queued& datagram = queued_[next_];
  const ssize_t sent =
      datagram.connected
          ? ::send(fd, queuedBytes_.data() + datagram.offset, datagram.size, MSG_DONTWAIT)
          : ::sendto(fd, queuedBytes_.data() + datagram.offset, datagram.size, MSG_DONTWAIT,
                     datagram.to.data(), static_cast<socklen_t>(datagram.to.size()));
  return sent < 0 ? -1 : 1;
}

void KcpIoThread::SendQueued() {
  if (waitingWritable_ || !IsOpen()) return;
  while (next_ < queued_.size()) {
    const int sent = SendSome();
    if (sent > 0) {
      next_ += static_cast<std::size_t>(sent);
      continue;
    }
    const int error = sent < 0 ? errno : EAGAIN;
    if (error == EINTR) continue;
    if (WouldBlock(error)) {
      // The send buffer is full: the rest waits, in order, for room.
      return WaitWritable();
    }
    // The first datagram was refused (an unreachable address, one too large, no buffer in
    // the system): it is lost, the others still go.
    ++next_;
  }
  ForgetQueued();
}

void KcpIoThread::ForgetQueued() {
  queued_.clear();
  queuedBytes_.clear();
  next_ = 0;
  // A backlog once built while the buffer was full need not stay allocated.
  constexpr std::size_t kKeptBytes = 1024 * 1024;
  if (queuedBytes_.capacity() > kKeptBytes) {
    queuedBytes_.shrink_to_fit();
    queued_.shrink_to_fit();
  }
}

void KcpIoThread::ReceiveBatches(DatagramHandler handler) {
  receive_ = std::move(handler);
  if (!slots_) slots_ = std::make_unique<ReceiveSlots>();
#if defined(__linux__)
  asio::error_code error;
  protocol_ = socket_.local_endpoint(error).protocol();
  const int set = error ? -1 : ::epoll_create1(EPOLL_CLOEXEC);
  if (set >= 0) {
    watcher_.assign(set, error);
    if (error) ::close(set);
  }
  if (watcher_.is_open()) {
    fd_ = socket_.release(error);
    if (error) {
      fd_ = -1;
      watcher_.close(error);
    }
  }
#endif
  WaitReadable();
}

void KcpIoThread::WaitReadable() {
  if (fd_ >= 0) {
    readWaiting_ = true;
    return Watch();
  }
  socket_.async_wait(asio::socket_base::wait_read, [this](const asio::error_code& error) {
    if (error == asio::error::operation_aborted || !IsOpen()) return;
    ReadBatches();
  });
}

void KcpIoThread::WaitWritable() {
  waitingWritable_ = true;
  if (fd_ >= 0) return Watch();
  socket_.async_wait(asio::socket_base::wait_write, [this](const asio::error_code& failed) {
    waitingWritable_ = false;
    if (!failed) SendQueued();
  });
}

void KcpIoThread::Watch() {
#if defined(__linux__)
  const uint32_t wanted = (readWaiting_ ? EPOLLIN : 0u) | (waitingWritable_ ? EPOLLOUT : 0u);
  if (wanted != watched_) {
    epoll_event event{};
    event.events = wanted;
    event.data.fd = fd_;
    const int change = wanted == 0 ? EPOLL_CTL_DEL : watched_ == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD;
    if (::epoll_ctl(watcher_.native_handle(), change, fd_, &event) != 0) {
      Log::Warning("KCP: the socket cannot be watched on its own ({}); asio watches it",
                   std::strerror(errno));
      return GiveBackSocket();
    }
    watched_ = wanted;
  }
  if (watched_ == 0 || watcherWaiting_) return;
  watcherWaiting_ = true;
  watcher_.async_wait(asio::posix::descriptor_base::wait_read,
                      [this](const asio::error_code& error) { OnWatched(error); });
#endif
}

void KcpIoThread::OnWatched(const asio::error_code& error) {
  watcherWaiting_ = false;
  if (error == asio::error::operation_aborted || fd_ < 0) return;
  if (error) return GiveBackSocket();
  // Whatever waits goes on: one woken for the other event finds nothing and waits again. What
  // no longer waits leaves the set once both have had their turn.
  const bool read = std::exchange(readWaiting_, false);
  const bool write = std::exchange(waitingWritable_, false);
  if (write) SendQueued();
  if (read && IsOpen()) ReadBatches();
  if (fd_ >= 0) Watch();
}

void KcpIoThread::GiveBackSocket() {
  asio::error_code error;
  watcher_.close(error);
  watcherWaiting_ = false;
  watched_ = 0;
  const int fd = std::exchange(fd_, -1);
  socket_.assign(protocol_, fd, error);
  if (error) {
    Log::Error("KCP: the socket could not be handed back to asio: {}", error.message());
    ::close(fd);
    return;
  }
  if (std::exchange(waitingWritable_, false)) WaitWritable();
  if (std::exchange(readWaiting_, false)) WaitReadable();
}

void KcpIoThread::ReadBatches() {
  ReceiveSlots& slots = *slots_;
  const int fd = Fd();
  Endpoint from;
  inHandler_ = true;
  bool drained = false;
  std::size_t read = 0;
  for (int round = 0; round < kReceiveRounds && !drained && IsOpen(); ++round) {
    int count = -1;
#if defined(__linux__)
    if (slots.batched) {
      for (std::size_t i = 0; i < kReceiveSlots; ++i) {
        slots.vectors[i] = {slots.bytes.data() + i * kSlotSize, kSlotSize};
        msghdr& header = slots.headers[i].msg_hdr;
        header = {};
        header.msg_name = &slots.addresses[i];
        header.msg_namelen = sizeof(sockaddr_storage);
        header.msg_iov = &slots.vectors[i];
        header.msg_iovlen = 1;
      }
      count = ::recvmmsg(fd, slots.headers.data(), kReceiveSlots, MSG_DONTWAIT, nullptr);
      if (count < 0 && errno == ENOSYS) slots.batched = false;
      for (int i = 0; i < count; ++i) {
        const mmsghdr& header = slots.headers[static_cast<std::size_t>(i)];
        const bool whole = (header.msg_hdr.msg_flags & MSG_TRUNC) == 0;
        slots.sizes[static_cast<std::size_t>(i)] = whole ? header.msg_len : kSlotSize + 1;
        slots.addressSizes[static_cast<std::size_t>(i)] = header.msg_hdr.msg_namelen;
      }
    }
#else
    slots.batched = false;
#endif
    if (!slots.batched) {
      socklen_t length = sizeof(sockaddr_storage);
      const ssize_t size = ::recvfrom(fd, slots.bytes.data(), kSlotSize, MSG_DONTWAIT | MSG_TRUNC,
                                      reinterpret_cast<sockaddr*>(&slots.addresses[0]), &length);
      if (size >= 0) {
        slots.sizes[0] = static_cast<std::size_t>(size);
        slots.addressSizes[0] = length;
        count = 1;
      }
    }
    if (count < 0) {
      // An error reported by the system (an unreachable peer) concerns one datagram; keep on.
      if (WouldBlock(errno)) drained = true;
      continue;
    }
    if (static_cast<std::size_t>(count) < kReceiveSlots) drained = true;
    if (count > 0) read += static_cast<std::size_t>(count);
    readMs_ = NowMs();
    for (std::size_t i = 0; i < static_cast<std::size_t>(count) && IsOpen(); ++i) {
      // Cut short, a datagram means nothing; nor does an address of no family we know.
      if (slots.sizes[i] > kSlotSize || slots.addressSizes[i] > from.capacity()) continue;
      from.resize(slots.addressSizes[i]);
      std::memcpy(from.data(), &slots.addresses[i], slots.addressSizes[i]);
      receive_(from, std::span<const uint8_t>(slots.bytes.data() + i * kSlotSize, slots.sizes[i]));
    }
  }
  inHandler_ = false;
  if (!IsOpen()) return;
  SendQueued();
  if (!drained) {
    // Edge-triggered readiness: a socket not read until empty raises no new edge, so the next
    // round is posted instead of waited for.
    asio::post(io_, [this] {
      if (IsOpen()) ReadBatches();
    });
    return;
  }
  // A few datagrams are no crowd, but a crowd seen lately makes them the start or the end of one
  // of its bursts, to be read with the rest of it. A read that found nothing waits.
  const uint32_t now = NowMs();
  if (read >= kCrowdRead) {
    crowdSeen_ = true;
    crowdSeenMs_ = now;
  } else if (crowdSeen_ && now - crowdSeenMs_ > kCrowdMemoryMs) {
    crowdSeen_ = false;
  }
  ReadBatchesLater(read > 0 && crowdSeen_);
}

void KcpIoThread::ReadBatchesLater(bool pause) {
  if (!pause) return WaitReadable();
  if (fd_ >= 0) Watch();  // a read that waited no longer does: no datagram wakes the thread
  readTimer_.expires_after(kReadPause);
  readTimer_.async_wait([this](const asio::error_code& error) {
    if (error || !IsOpen()) return;
    ReadBatches();
  });
}

}  // namespace engine::net
