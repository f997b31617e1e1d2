// QUE: a bounded first-in-first-out queue of packets of variable length, filled
// by any thread and emptied by the one socket thread that owns a connection.
// A put copies the packet into a block of its own, so the producer's buffer
// is free at once; the has-data event wakes the taker.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "core/qnt_api.h"
#include "platform/socket.h"
#include "platform/sync.h"

// A lock whose wait can be bounded, over a mutex and a condition variable
// (std::timed_mutex's timed wait is invisible to the thread sanitizer, which
// then reports every unlock after it).
class TzmTimedMutex {
 public:
  bool try_lock_for(std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> g(m_);
    if (!cv_.wait_for(g, wait, [this] { return !held_; })) return false;
    held_ = true;
    return true;
  }
  void lock() {
    std::unique_lock<std::mutex> g(m_);
    cv_.wait(g, [this] { return !held_; });
    held_ = true;
  }
  void unlock() {
    {
      std::lock_guard<std::mutex> g(m_);
      held_ = false;
    }
    cv_.notify_one();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool held_ = false;
};

struct QUE {
  char tag[4];  // "QUE"
  int maxPacketBytes;
  int slotCount;
  int waitTimeoutMs;  // 1-1000: the wait for the mutex
  plat::Event* notFull;       // auto-reset, set whenever a packet was taken out
  plat::FdEvent* hasData;     // the creator's, may be null; set whenever a packet was put in
  TzmTimedMutex* mutex;
  int count;  // changed under the mutex, read by QUE_IsFull without it (atomic_ref)
  int head;  // where the next packet goes
  int tail;  // the oldest packet
  int* sizes;
  unsigned char** packets;
  // How often a put tries a full queue and how long it waits each time for a
  // packet to be taken out (tests shorten them).
  int putAttempts;
  int fullWaitMs;
};

inline constexpr int kQueMaxPacketBytes = 10485760;
inline constexpr int kQueSlots = 100;
inline constexpr int kQueWaitMs = 1000;
inline constexpr int kQuePutAttempts = 300;

// The queue, or null when the time-out is outside 1-1000, a size is not
// positive or anything could not be made.
QNT_API QUE* QUE_Create(int max_packet_bytes, int slot_count, int wait_timeout_ms, plat::FdEvent* has_data);
// 0 when queued; -1 when the queue stayed full through every attempt; -2 when
// the mutex was not obtained in time; -3 for no queue, a wrong tag, a bad
// length, a packet longer than the maximum, or no memory for its copy.
QNT_API int QUE_Put(QUE* queue, int bytes, const void* packet);
// One attempt of QUE_Put: -1 at once when the queue is full.
QNT_API int QUE_TryPut(QUE* queue, int bytes, const void* packet);
// The length of the oldest packet, copied into buffer and taken out; -1 when
// empty; -2 when the mutex was not obtained in time; -3 for no queue, a wrong
// tag, or an oldest packet longer than the buffer (it then stays queued).
QNT_API int QUE_Get(QUE* queue, void* buffer, int buffer_bytes);
QNT_API bool QUE_IsFull(const QUE* queue);
// Frees the queue and every packet it still holds; a record without the tag
// is left alone.
QNT_API void QUE_Free(QUE* queue);
