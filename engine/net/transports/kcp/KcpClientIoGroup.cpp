#include "engine/net/transports/kcp/KcpClientIoGroup.h"

#ifndef ASIO_STANDALONE
#define ASIO_STANDALONE
#endif
#include <asio.hpp>
#include <algorithm>
#include <chrono>
#include <future>
#include <thread>
#include <utility>
#include <vector>

namespace engine::net {

struct KcpClientIoGroup::Impl {
  explicit Impl(uint32_t intervalMs)
      : work(asio::make_work_guard(io)),
        timer(io),
        interval(std::clamp<uint32_t>(intervalMs, 10, 5000)),
        origin(std::chrono::steady_clock::now()) {}

  void ScheduleTick() {
    // On a fixed beat: a late tick does not push the next ones back.
    next += interval;
    const auto now = std::chrono::steady_clock::now();
    if (next < now) next = now;
    timer.expires_at(next);
    timer.async_wait([this](const asio::error_code& error) {
      if (error) return;
      Tick();
      ScheduleTick();
    });
  }

  void Tick() {
    const uint32_t now = NowMs();
    ticking = true;
    // Members added by a tick start at the next one; those removed are only marked meanwhile.
    const std::size_t count = members.size();
    for (std::size_t i = 0; i < count; ++i)
      if (members[i].key) members[i].tick(now);
    ticking = false;
    std::erase_if(members, [](const Member& m) { return m.key == nullptr; });
  }

  uint32_t NowMs() const {
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - origin)
                                     .count());
  }

  struct Member {
    const void* key;
    std::function<void(uint32_t)> tick;
  };

  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> work;
  asio::steady_timer timer;
  std::chrono::milliseconds interval;
  std::chrono::steady_clock::time_point origin;
  std::chrono::steady_clock::time_point next = std::chrono::steady_clock::now();
  std::vector<Member> members;
  bool ticking = false;
  std::thread thread;
};

KcpClientIoGroup::KcpClientIoGroup(uint32_t intervalMs) : impl_(std::make_unique<Impl>(intervalMs)) {
  impl_->ScheduleTick();
  impl_->thread = std::thread([impl = impl_.get()] { impl->io.run(); });
}

KcpClientIoGroup::~KcpClientIoGroup() {
  asio::post(impl_->io, [impl = impl_.get()] {
    impl->timer.cancel();
    impl->work.reset();
    impl->io.stop();
  });
  if (impl_->thread.joinable()) impl_->thread.join();
}

asio::io_context& KcpClientIoGroup::io() { return impl_->io; }

uint32_t KcpClientIoGroup::NowMs() const { return impl_->NowMs(); }

void KcpClientIoGroup::Add(const void* key, std::function<void(uint32_t)> tick) {
  impl_->members.push_back({key, std::move(tick)});
}

void KcpClientIoGroup::Remove(const void* key) {
  // Only marked while ticking: the tick being run may be the one removed.
  for (auto& member : impl_->members)
    if (member.key == key) member.key = nullptr;
  if (!impl_->ticking)
    std::erase_if(impl_->members, [](const Impl::Member& m) { return m.key == nullptr; });
}

void KcpClientIoGroup::Drain() {
  if (OnIoThread()) return;
  // Twice: a handler that closes a socket queues the aborted operations' handlers behind
  // whatever was posted already, the first marker included.
  for (int round = 0; round < 2; ++round) {
    std::promise<void> ran;
    asio::post(impl_->io, [&ran] { ran.set_value(); });
    ran.get_future().wait();
  }
}

bool KcpClientIoGroup::OnIoThread() const {
  return std::this_thread::get_id() == impl_->thread.get_id();
}

}  // namespace engine::net
