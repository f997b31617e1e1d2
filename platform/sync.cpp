// Critical sections and events for every thread of the program.
//
// NOTES ON THE DESIGN
// (1) A critical section records its owner thread and a hold count under a
//     plain mutex; waiters sleep on a condition variable until the count is 0.
// (2) A thread running work for a caller blocked in CallOnUiThread (an ActingFor
//     scope) may enter the locks that caller holds: the caller cannot run until
//     the work returns, so nothing else touches what those locks guard. Such a
//     hold is added to the caller's count and must be left before the work
//     returns; the lock stays the caller's.
// (3) The acting-for ids of a thread form a stack (a blocking call made by the
//     work's own nested message loop acts for a second caller).
#include "platform/sync.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace plat {
namespace {

thread_local std::vector<std::thread::id> t_acting_for;

}  // namespace

ActingFor::ActingFor(std::thread::id caller) { t_acting_for.push_back(caller); }
ActingFor::~ActingFor() { t_acting_for.pop_back(); }

bool ActsFor(std::thread::id id) {
  if (id == std::this_thread::get_id()) return true;
  return std::find(t_acting_for.begin(), t_acting_for.end(), id) != t_acting_for.end();
}

std::thread::id ActedFor() { return t_acting_for.empty() ? std::this_thread::get_id() : t_acting_for.back(); }

bool CriticalSection::OursLocked() const { return ActsFor(owner_); }

void CriticalSection::Enter() {
  std::unique_lock<std::mutex> lk(m_);
  cv_.wait(lk, [this] { return count_ == 0 || OursLocked(); });
  if (count_ == 0) owner_ = std::this_thread::get_id();
  ++count_;
}

bool CriticalSection::TryEnter() {
  std::lock_guard<std::mutex> g(m_);
  if (count_ != 0 && !OursLocked()) return false;
  if (count_ == 0) owner_ = std::this_thread::get_id();
  ++count_;
  return true;
}

void CriticalSection::Leave() {
  bool freed = false;
  {
    std::lock_guard<std::mutex> g(m_);
    const bool ours = count_ != 0 && OursLocked();
    assert(ours && "leaving a critical section this thread does not hold");
    if (!ours) return;  // not held by us: nothing to give up
    if (--count_ == 0) {
      owner_ = std::thread::id();
      freed = true;
    }
  }
  if (freed) cv_.notify_all();
}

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
