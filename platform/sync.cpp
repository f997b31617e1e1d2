#include "platform/sync.h"

namespace plat {

void Event::Set() {
  {
    std::lock_guard<std::mutex> g(m_);
    set_ = true;
  }
  if (manual_) cv_.notify_all(); else cv_.notify_one();
}

void Event::Reset() {
  std::lock_guard<std::mutex> g(m_);
  set_ = false;
}

bool Event::IsSet() const {
  std::lock_guard<std::mutex> g(m_);
  return set_;
}

uint32_t Event::Wait(uint32_t timeout_ms) {
  std::unique_lock<std::mutex> lk(m_);
  auto ready = [this] { return set_; };
  if (timeout_ms == kInfinite) {
    cv_.wait(lk, ready);
  } else if (!cv_.wait_for(lk, std::chrono::milliseconds(timeout_ms), ready)) {
    return kWaitTimeout;
  }
  if (!manual_) set_ = false;  // auto-reset: this wait consumes the signal
  return kWaitObject0;
}

}  // namespace plat
