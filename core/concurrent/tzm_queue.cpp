// The packet queue: a ring of slots, each holding its own copy of a packet.
#include "core/concurrent/tzm_queue.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <new>

#include "core/base/heap/heap.h"

namespace {

constexpr const char* kCaption = "QUE";

bool Tagged(const QUE* q) { return q && std::memcmp(q->tag, "QUE", 4) == 0; }

void FreeParts(QUE* q) {
  if (q->packets)
    for (int i = 0; i < q->slotCount; ++i)
      if (q->packets[i]) MemFree(nullptr, q->packets[i], kCaption);
  if (q->packets) MemFree(nullptr, q->packets, kCaption);
  if (q->sizes) MemFree(nullptr, q->sizes, kCaption);
  delete q->mutex;
  delete q->notFull;
  std::memset(q->tag, 0, sizeof q->tag);
  MemFree(nullptr, q, kCaption);
}

}  // namespace

QUE* QUE_Create(int max_packet_bytes, int slot_count, int wait_timeout_ms, plat::FdEvent* has_data) {
  if (wait_timeout_ms < 1 || wait_timeout_ms > 1000 || max_packet_bytes < 1 || slot_count < 1) return nullptr;
  auto* q = static_cast<QUE*>(MemAlloc(nullptr, sizeof(QUE), kCaption));
  if (!q) return nullptr;
  q->maxPacketBytes = max_packet_bytes;
  q->slotCount = slot_count;
  q->waitTimeoutMs = wait_timeout_ms;
  q->hasData = has_data;
  q->putAttempts = kQuePutAttempts;
  q->fullWaitMs = 1000;
  q->notFull = new (std::nothrow) plat::Event(false, false);
  q->mutex = new (std::nothrow) TzmTimedMutex;
  q->sizes = static_cast<int*>(MemAlloc(nullptr, sizeof(int) * static_cast<size_t>(slot_count), kCaption));
  q->packets = static_cast<unsigned char**>(
      MemAlloc(nullptr, sizeof(unsigned char*) * static_cast<size_t>(slot_count), kCaption));
  if (!q->notFull || !q->mutex || !q->sizes || !q->packets) {
    FreeParts(q);
    return nullptr;
  }
  std::memcpy(q->tag, "QUE", 4);
  return q;
}

namespace {

int Put(QUE* q, int bytes, const void* packet, int attempts) {
  if (!Tagged(q) || !q->mutex || bytes < 0 || bytes > q->maxPacketBytes || (bytes > 0 && !packet)) return -3;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (!q->mutex->try_lock_for(std::chrono::milliseconds(q->waitTimeoutMs))) return -2;
    if (q->count < q->slotCount) {
      // The copy is made while the mutex is held: one block per packet, so
      // a failed allocation stores nothing and the queue stays as it was.
      auto* copy = static_cast<unsigned char*>(MemAllocUnfilled(nullptr, bytes > 0 ? bytes : 1, kCaption));
      if (!copy) {
        q->mutex->unlock();
        return -3;
      }
      if (bytes > 0) std::memcpy(copy, packet, static_cast<size_t>(bytes));
      q->packets[q->head] = copy;
      q->sizes[q->head] = bytes;
      std::atomic_ref<int>(q->count).fetch_add(1, std::memory_order_relaxed);
      q->head = (q->head + 1) % q->slotCount;
      q->mutex->unlock();
      if (q->hasData) q->hasData->Set();
      return 0;
    }
    q->mutex->unlock();
    if (attempt + 1 == attempts) break;
    q->notFull->Reset();
    q->notFull->Wait(static_cast<uint32_t>(q->fullWaitMs));
  }
  return -1;
}

}  // namespace

int QUE_Put(QUE* q, int bytes, const void* packet) { return Put(q, bytes, packet, Tagged(q) ? q->putAttempts : 1); }
int QUE_TryPut(QUE* q, int bytes, const void* packet) { return Put(q, bytes, packet, 1); }

int QUE_Get(QUE* q, void* buffer, int buffer_bytes) {
  if (!Tagged(q) || !q->mutex) return -3;
  if (!q->mutex->try_lock_for(std::chrono::milliseconds(q->waitTimeoutMs))) return -2;
  int result;
  if (q->count == 0) {
    result = -1;
  } else if (q->sizes[q->tail] > buffer_bytes) {
    result = -3;
  } else {
    result = q->sizes[q->tail];
    if (result > 0) std::memcpy(buffer, q->packets[q->tail], static_cast<size_t>(result));
    MemFree(nullptr, q->packets[q->tail], kCaption);
    q->packets[q->tail] = nullptr;
    q->sizes[q->tail] = 0;
    std::atomic_ref<int>(q->count).fetch_sub(1, std::memory_order_relaxed);
    q->tail = (q->tail + 1) % q->slotCount;
  }
  q->mutex->unlock();
  if (result >= 0) q->notFull->Set();
  return result;
}

// Read without the mutex by the health beat and a notice that skip their
// work while the send queue is full (a stale answer skips or sends one of
// them), so the count is changed and read as an atomic.
bool QUE_IsFull(const QUE* q) {
  return Tagged(q) && std::atomic_ref<int>(const_cast<QUE*>(q)->count).load(std::memory_order_relaxed) >= q->slotCount;
}

void QUE_Free(QUE* q) {
  if (!Tagged(q)) return;
  // Wait a bounded time for a put or get in progress; the queue goes anyway.
  const bool locked = q->mutex->try_lock_for(std::chrono::milliseconds(1000));
  if (locked) q->mutex->unlock();
  FreeParts(q);
}
