// Synchronisation with the semantics the rest of the system relies on.
//
// CriticalSection is re-entrant (the owning thread may enter again), and it
// follows the rule of blocking calls to the UI thread: while a thread waits in
// CallOnUiThread, the work it asked for runs on its behalf, so the locks the
// waiting thread holds count as held by that work (a handler's dialog may change
// the design the handler has locked). Event keeps the auto-/manual-reset
// behaviour: an auto-reset event set while nobody waits stays set and releases
// exactly the next wait; a manual-reset event stays set until Reset.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace plat {

class CriticalSection {
 public:
  CriticalSection() = default;
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  // Waits until the lock is free or already ours, then holds it once more.
  void Enter();
  // Enters when that needs no wait; false otherwise.
  bool TryEnter();
  // Gives up one hold; the lock is free when every Enter has been left.
  void Leave();
  // For std::lock_guard and friends.
  void lock() { Enter(); }
  bool try_lock() { return TryEnter(); }
  void unlock() { Leave(); }

 private:
  bool OursLocked() const;  // m_ held
  std::mutex m_;
  std::condition_variable cv_;
  std::thread::id owner_;
  int count_ = 0;
};

// While alive on a thread, that thread acts for 'caller' (which is blocked until
// the scope ends): locks the caller holds count as this thread's. Scopes nest.
// Used by CallOnUiThread; nothing else needs it.
class ActingFor {
 public:
  explicit ActingFor(std::thread::id caller);
  ~ActingFor();
  ActingFor(const ActingFor&) = delete;
  ActingFor& operator=(const ActingFor&) = delete;
};

// True when the calling thread is 'id' or acts for it (an ActingFor scope).
bool ActsFor(std::thread::id id);
// The caller of the calling thread's innermost ActingFor scope, else the
// calling thread itself: whose work this thread is doing.
std::thread::id ActedFor();

constexpr uint32_t kInfinite = 0xFFFFFFFFu;
constexpr uint32_t kWaitObject0 = 0;
constexpr uint32_t kWaitTimeout = 258;

class Event {
 public:
  explicit Event(bool manual_reset = false, bool initially_set = false)
      : manual_(manual_reset), set_(initially_set) {}
  void Set();
  void Reset();
  // kWaitObject0 when the event was (or became) set, kWaitTimeout otherwise.
  // An auto-reset event is reset by the wait it releases.
  uint32_t Wait(uint32_t timeout_ms = kInfinite);
  bool IsSet() const;

 private:
  mutable std::mutex m_;
  std::condition_variable cv_;
  const bool manual_;
  bool set_;
};

}  // namespace plat
