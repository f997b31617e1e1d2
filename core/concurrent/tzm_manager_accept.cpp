// The design manager's record, its settings, the accept thread and the end of
// the manager.
//
// One listening socket stays open for the manager's life (no moment in which
// another program could take the port between two connections), bound to the
// loopback address only: the protocol authenticates nobody.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/concurrent/tzm_manager_internal.h"
#include "core/concurrent/tzm_manager_log.h"
#include "core/db/store/dozar_file.h"
#include "platform/paths.h"

namespace {

constexpr const char* kMain = "TZM_MainThread";
constexpr uint16_t kDefaultPort = 7130;
// Enough for the eight slots to connect at once without the system delaying
// a connection.
constexpr int kBacklog = kTzmSlots;

int DozarInt(const std::string& folder, const char* key, int fallback) {
  std::string value;
  if (!DozarReadValue(folder, key, &value)) return fallback;
  return static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
}

bool Tagged(const TzmServerRec* m) { return m && std::memcmp(m->tag, "TZM", 4) == 0; }

void AcceptOne(TzmServerRec* m) {
  uint32_t ip = 0;
  bool would_block = false;
  const int s = plat::Accept(m->listenSocket, &ip, &would_block);
  if (s == plat::kNoSocket) {
    if (!would_block) TzmWriteLog(kTzmLogTag, "%s: FAIL accept()", kMain);
    return;
  }
  const int a = static_cast<int>(ip >> 24), b = static_cast<int>(ip >> 16 & 0xFF),
            c = static_cast<int>(ip >> 8 & 0xFF), d = static_cast<int>(ip & 0xFF);
  std::unique_lock<TzmTimedMutex> lock(m->tableMutex, std::defer_lock);
  if (!lock.try_lock_for(std::chrono::milliseconds(m->tableWaitMs))) {
    TzmWriteLog(kTzmLogTag, "%s: Timeout WaitForSingleObject( tzm->hTblMutex)", kMain);
    plat::CloseSocket(s);
    return;
  }
  int index = 0;
  while (index < kTzmSlots && m->slots[index].active) ++index;
  if (index == kTzmSlots) {
    // Left open, the connection would wait unserved for ever: its peer learns
    // at once that there is no room.
    TzmWriteLog(kTzmLogTag, "%s: No free slot, closed %d.%d.%d.%d", kMain, a, b, c, d);
    plat::CloseSocket(s);
    return;
  }
  TzmMemberSlot& slot = m->slots[index];
  if (slot.thread.joinable()) slot.thread.join();  // its last act was to free the slot
  if (!TzmPrepareSlot(m, index, s)) {
    plat::CloseSocket(s);
    return;
  }
  TzmWriteLog(kTzmLogTag, "%s: Accept from %d.%d.%d.%d:Permit:%d", kMain, a, b, c, d, slot.permitNo);
  try {
    slot.thread = std::thread(TzmServeSlot, &slot);
  } catch (...) {
    TzmRetireSlot(&slot);  // never served: nobody joined on it
  }
}

void AcceptThread(TzmServerRec* m) {
  plat::PollItem items[2];
  items[0].fd = m->stopEvent->Fd();
  items[1].fd = m->listenSocket;
  for (;;) {
    const int n = plat::Poll(items, 2, m->timings.stepMs);
    if (n < 0) {
      TzmWriteLog(kTzmLogTag, "%s: FAIL WSAWaitForMultipleEvents()", kMain);
      break;
    }
    if (items[0].readable && m->stopEvent->Consume()) {
      TzmWriteLog(kTzmLogTag, "%s: Exit WSAWaitForMultipleEvents()", kMain);
      break;
    }
    if (items[1].readable || items[1].closed) AcceptOne(m);
  }
  TzmWriteLog(kTzmLogTag, "%s: EXIT THREAD", kMain);
  m->acceptEnded->Set();
}

// Waits a bounded time for a thread that was told to end; a thread that does
// not end is left running with what it uses (nothing is ended forcibly).
bool EndThread(std::thread& thread, plat::Event* ended, int wait_ms) {
  if (!thread.joinable()) return true;
  if (ended->Wait(static_cast<uint32_t>(wait_ms)) == plat::kWaitObject0) {
    thread.join();
    return true;
  }
  thread.detach();
  return false;
}

}  // namespace

TzmServerRec* TZM_Open(plat::Hwnd main_window, int mode, uint32_t join_key, const TzmTimings* timings) {
  auto* m = new (std::nothrow) TzmServerRec();
  if (!m) return nullptr;
  m->mainWindow = main_window;
  m->joinKey = join_key;
  if (timings) m->timings = *timings;
  m->tableWaitMs = m->timings.tableWaitMs;
  m->syncStarter = -1;
  m->listenSocket = plat::kNoSocket;
  for (int i = 0; i < kTzmSlots; ++i) {
    TzmMemberSlot& slot = m->slots[i];
    slot.socket = plat::kNoSocket;
    slot.permitNo = static_cast<int16_t>(i + 1);
    slot.server = m;
    slot.stopEvent = new (std::nothrow) plat::FdEvent(false);
    slot.sendEvent = new (std::nothrow) plat::FdEvent(false);
    slot.ended = new (std::nothrow) plat::Event(true, false);
  }
  m->stopEvent = new (std::nothrow) plat::FdEvent(false);
  m->acceptEnded = new (std::nothrow) plat::Event(true, false);
  std::memcpy(m->tag, "TZM", 4);
  const std::string folder = plat::ProgramFolder();
  m->port = static_cast<uint16_t>(DozarInt(folder, "%tzm.port:", kDefaultPort));
  m->noHealth = DozarInt(folder, "%tzm.nohealth:", 0);
  m->logging = DozarInt(folder, "%tzm.logging:", 0);
  TzmLogOpen(kTzmLogTag, m->logging);
  bool made = m->stopEvent && m->stopEvent->Valid() && m->acceptEnded;
  for (const TzmMemberSlot& slot : m->slots)
    made = made && slot.stopEvent && slot.stopEvent->Valid() && slot.sendEvent && slot.sendEvent->Valid() && slot.ended;
  if (!made) {
    TZM_Close(m);
    return nullptr;
  }
  if (mode != 1) return m;

  TzmWriteLog(kTzmLogTag, "%s: START THREAD", kMain);
  const char* failed = nullptr;
  m->listenSocket = plat::ListenLoopback(m->port, kBacklog, &failed);
  if (m->listenSocket == plat::kNoSocket) {
    // Another manager owns the port: this one runs without accept thread and
    // its own member client reaches the other.
    TzmWriteLog(kTzmLogTag, "%s: FAIL %s()", kMain, failed);
    TzmWriteLog(kTzmLogTag, "%s: EXIT THREAD", kMain);
    return m;
  }
  m->boundPort = plat::BoundPort(m->listenSocket);
  TzmWriteLog(kTzmLogTag, "%s: Success listen():port[%d] socket[%d]", kMain, m->boundPort.load(), m->listenSocket);
  try {
    m->acceptThread = std::thread(AcceptThread, m);
  } catch (...) {
    TZM_Close(m);
    return nullptr;
  }
  return m;
}

uint16_t TZM_GetBoundPort(const TzmServerRec* m) { return Tagged(m) ? m->boundPort.load() : 0; }

void TZM_SetNoticeSink(TzmServerRec* m, TzcNoticeSink sink) {
  if (!Tagged(m)) return;
  std::lock_guard<std::mutex> g(m->noticeMutex);
  m->noticeSink = std::move(sink);
}

void TZM_Close(TzmServerRec* m) {
  if (!Tagged(m)) return;
  bool all_ended = true;
  if (m->stopEvent) m->stopEvent->Set();
  if (m->acceptEnded) all_ended = EndThread(m->acceptThread, m->acceptEnded, m->timings.threadEndMs);
  {
    std::lock_guard<TzmTimedMutex> lock(m->tableMutex);
    for (TzmMemberSlot& slot : m->slots) {
      if (!slot.thread.joinable()) continue;
      slot.released = 1;  // the members go because the manager does: no box
      slot.stopEvent->Set();
      if (slot.active) plat::ShutdownSocket(slot.socket);
    }
  }
  for (TzmMemberSlot& slot : m->slots)
    if (slot.ended && !EndThread(slot.thread, slot.ended, m->timings.threadEndMs)) all_ended = false;
  plat::CloseSocket(m->listenSocket);
  m->listenSocket = plat::kNoSocket;
  m->boundPort = 0;
  if (!all_ended) return;  // a thread still runs on the record: it stays
  for (TzmMemberSlot& slot : m->slots) {
    if (slot.active) TzmRetireSlot(&slot);  // slots the fuzzer filled without threads
    delete slot.stopEvent;
    delete slot.sendEvent;
    delete slot.ended;
  }
  delete m->stopEvent;
  delete m->acceptEnded;
  std::memset(m->tag, 0, sizeof m->tag);
  delete m;
}
