// The member thread of a slot: one poll on the slot's stop event, its socket
// and its send event; the receive state machine; sending what the slot's
// queue holds; the end of a connection.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <string>

#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "core/concurrent/tzm_manager_internal.h"
#include "core/concurrent/tzm_manager_log.h"
#include "platform/ui_thread.h"

namespace {

constexpr const char* kServer = "TZM_ServerThread";
constexpr int kStrLostChild = 2330, kStrManagerCaption = 2331;
// What a waiting packet costs besides its bytes, so that a flood of small
// packets meets the backlog limit too.
constexpr long kBacklogEntryBytes = 64;

// Posted (or handed to the owner's sink): a member thread never waits for
// the UI.
void PostBox(TzmServerRec* m, const char* text, const char* caption) {
  TzcNoticeSink sink;
  {
    std::lock_guard<std::mutex> g(m->noticeMutex);
    sink = m->noticeSink;
  }
  const plat::Hwnd owner = m->mainWindow;
  if (sink) {
    sink(TzcNotice{0, 0, owner, text, caption, true});
    return;
  }
  plat::PostToUiThread([owner, t = std::string(text), c = std::string(caption)] {
    plat::MessageBox(owner, t, c, plat::MB_OK);
  });
}

void WantHeader(TzmMemberSlot* slot) {
  slot->recvHeaderDone = 0;
  slot->recvPos = 0;
  slot->recvWanted = static_cast<long>(kTzmHeaderBytes);
}

// Reads what the socket holds (also what is left after the peer closed):
// false when the connection has ended.
bool ReadAvailable(TzmMemberSlot* slot) {
  for (;;) {
    int error = 0;
    const long got = plat::RecvSome(slot->socket, slot->recvPkt + slot->recvPos,
                                    static_cast<size_t>(slot->recvWanted), &error);
    if (got == plat::kWouldBlock) return true;
    if (got == 0) {
      TzmWriteLog(kTzmLogTag, "%s: Detect Socket Close at recv().[%s]", kServer, slot->name);
      return false;
    }
    if (got < 0) {
      TzmWriteLog(kTzmLogTag, "%s: FAIL recv(). Error= %d [%s]", kServer, error, slot->name);
      return false;
    }
    TzmReceived(slot, got);
  }
}

// The room a taken packet left goes to the oldest packets waiting behind
// the queue.
void MoveBacklogIn(TzmMemberSlot* slot) {
  std::lock_guard<std::mutex> g(slot->backlogMutex);
  bool moved = false;
  while (!slot->backlog.empty()) {
    const std::vector<unsigned char>& p = slot->backlog.front();
    if (QUE_TryPut(slot->sendQueue, static_cast<int>(p.size()), p.data()) != 0) break;
    slot->backlogBytes -= static_cast<long>(p.size()) + kBacklogEntryBytes;
    slot->backlog.pop_front();
    moved = true;
  }
  if (moved) slot->backlogSince = std::chrono::steady_clock::now();
}

// Takes the next packet when nothing is pending and sends: false when the
// connection has ended.
bool SendQueued(TzmMemberSlot* slot) {
  if (slot->sendPending == 0) {
    const int got = QUE_Get(slot->sendQueue, slot->sendPkt, static_cast<int>(kTzmBufferBytes));
    if (got <= 0) return true;
    slot->sendPending = got;
    slot->sendPos = 0;
    MoveBacklogIn(slot);
  }
  if (!TzmSendNow(slot)) return false;
  if (slot->sendPending == 0) slot->sendEvent->Set();  // the next queued packet follows
  return true;
}

// A member that takes nothing while packets wait behind its full queue, or
// lets them pile up past the limit, would hold the session's memory for ever.
bool SendStalled(TzmMemberSlot* slot) {
  const TzmTimings& t = slot->server->timings;
  std::lock_guard<std::mutex> g(slot->backlogMutex);
  if (slot->overrun.load()) return true;
  const auto stall_limit = std::chrono::milliseconds(static_cast<int64_t>(t.stallSteps) * t.stepMs);
  return !slot->backlog.empty() && std::chrono::steady_clock::now() - slot->backlogSince > stall_limit;
}

// Checked on every wake, not only on poll time-outs: bytes that never make a
// whole packet wake the poll without proving the peer alive.
bool StillWanted(TzmMemberSlot* slot) {
  const TzmServerRec* m = slot->server;
  const auto now = std::chrono::steady_clock::now();
  if (slot->memberType == 0 && now - slot->unjoinedSince > std::chrono::milliseconds(m->timings.joinWaitMs)) {
    TzmWriteLog(kTzmLogTag, "%s: Not joined in time. PermitNo[%d]", kServer, slot->permitNo);
    return false;
  }
  if (SendStalled(slot)) {
    TzmWriteLog(kTzmLogTag, "%s: Client[%s] reads nothing, send queue stays full. PermitNo[%d] Type[%d]", kServer,
                slot->name, slot->permitNo, slot->memberType);
    return false;
  }
  const auto idle_limit = std::chrono::milliseconds(static_cast<int64_t>(m->timings.idleSteps) * m->timings.stepMs);
  if (!m->noHealth && now - slot->lastPacketAt > idle_limit) {
    TzmWriteLog(kTzmLogTag, "%s: Client[%s] DEATH. PermitNo[%d] Type[%d]", kServer, slot->name, slot->permitNo,
                slot->memberType);
    return false;
  }
  return true;
}

void RunSlot(TzmMemberSlot* slot) {
  TzmServerRec* m = slot->server;
  plat::PollItem items[3];
  items[0].fd = slot->stopEvent->Fd();
  items[1].fd = slot->socket;
  items[2].fd = slot->sendEvent->Fd();
  for (;;) {
    items[1].wantWrite = slot->sendPending > 0;  // only while bytes wait
    const int n = plat::Poll(items, 3, m->timings.stepMs);
    if (n < 0) {
      TzmWriteLog(kTzmLogTag, "%s: FAIL WSAWaitForMultipleEvents() [%s]", kServer, slot->name);
      return;
    }
    if (!StillWanted(slot)) return;
    if (n == 0) continue;
    if (items[0].readable && slot->stopEvent->Consume()) {
      TzmWriteLog(kTzmLogTag, "%s: Exit WSAWaitForMultipleEvents() [%s]", kServer, slot->name);
      return;
    }
    if ((items[1].readable || items[1].closed) && !ReadAvailable(slot)) return;
    const bool send_now = items[1].writable || (items[2].readable && slot->sendEvent->Consume());
    if (send_now && !SendQueued(slot)) return;
  }
}

}  // namespace

bool TzmPrepareSlot(TzmServerRec* m, int index, int socket) {
  TzmMemberSlot& slot = m->slots[index];
  auto* recv = static_cast<unsigned char*>(MemAllocUnfilled(nullptr, kTzmBufferBytes, kServer));
  if (!recv) {
    TzmWriteLog(kTzmLogTag, "%s: FAIL MemAlloc() for tbl->recv.pkt [%s]", kServer, "");
    return false;
  }
  auto* send = static_cast<unsigned char*>(MemAllocUnfilled(nullptr, kTzmBufferBytes, kServer));
  if (!send) {
    TzmWriteLog(kTzmLogTag, "%s: PFAIL MemAlloc() for tbl->send.pkt [%s]", kServer, "");
    MemFree(nullptr, recv, kServer);
    return false;
  }
  slot.stopEvent->Reset();
  slot.sendEvent->Reset();
  slot.ended->Reset();
  QUE* queue = QUE_Create(kQueMaxPacketBytes, kQueSlots, kQueWaitMs, slot.sendEvent);
  if (!queue) {
    MemFree(nullptr, recv, kServer);
    MemFree(nullptr, send, kServer);
    return false;
  }
  std::memset(slot.name, 0, sizeof slot.name);
  slot.memberType = 0;
  slot.joinRefused = 0;
  slot.dialogCount = 0;
  slot.socket = socket;
  slot.sendQueue = queue;
  slot.recvPkt = recv;
  slot.sendPkt = send;
  slot.sendPending = slot.sendPos = 0;
  slot.lastPacketAt = slot.unjoinedSince = std::chrono::steady_clock::now();
  slot.relayUsers = 0;
  slot.released = 0;
  slot.holds.clear();
  TzmClearBacklog(&slot);
  WantHeader(&slot);
  slot.active = 1;
  return true;
}

bool TzmRetireSlot(TzmMemberSlot* slot) {
  TzmServerRec* m = slot->server;
  const int index = static_cast<int>(slot - m->slots);
  bool counted_out = false, was_joined = false;
  int joined = 0;
  char name[sizeof slot->name];
  {
    std::lock_guard<TzmTimedMutex> lock(m->tableMutex);
    std::memcpy(name, slot->name, sizeof name);
    if (slot->memberType != 0) {
      was_joined = true;
      m->joinedCount--;
      counted_out = slot->released == 0;
    }
    joined = m->joinedCount;
    TzmTablesHolderLeft(slot);
    slot->memberType = 0;
    std::memset(slot->name, 0, sizeof slot->name);
    // A synchronisation whose starter is gone would never finish.
    if (m->syncStarter == index) {
      m->syncFlag = 0;
      m->syncStarter = -1;
    }
  }
  if (was_joined && slot->released == 0) TzmReleaseHolds(slot);
  slot->holds.clear();
  // Relays picked this slot before it stopped being joined: their puts
  // never wait, so they are done soon; the queue stays until they are.
  for (;;) {
    {
      std::lock_guard<TzmTimedMutex> lock(m->tableMutex);
      if (slot->relayUsers == 0) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  TzmClearBacklog(slot);
  MemFree(nullptr, slot->recvPkt, kServer);
  MemFree(nullptr, slot->sendPkt, kServer);
  slot->recvPkt = slot->sendPkt = nullptr;
  QUE_Free(slot->sendQueue);
  slot->sendQueue = nullptr;
  {
    std::lock_guard<TzmTimedMutex> lock(m->tableMutex);
    plat::CloseSocket(slot->socket);
    slot->socket = plat::kNoSocket;
    slot->active = 0;
  }
  if (counted_out) PostBox(m, QNT_LoadString(kStrLostChild), QNT_LoadString(kStrManagerCaption));
  if (was_joined) TzmWriteLog(kTzmLogTag, "%s: Good by %s. Now %d person(s) joind.", kServer, name, joined);
  return counted_out;
}

void TzmServeSlot(TzmMemberSlot* slot) {
  TzmWriteLog(kTzmLogTag, "%s: START THREAD for %d:%s", kServer, slot->permitNo, slot->name);
  RunSlot(slot);
  char name[sizeof slot->name];
  std::memcpy(name, slot->name, sizeof name);
  TzmRetireSlot(slot);
  TzmWriteLog(kTzmLogTag, "%s: EXIT THREAD for [%s]", kServer, name);
  slot->ended->Set();
}

void TzmReceived(TzmMemberSlot* slot, long got) {
  slot->recvPos += got;
  slot->recvWanted -= got;
  if (slot->recvWanted > 0) return;
  const auto* header = reinterpret_cast<const TzmPacketHeader*>(slot->recvPkt);
  if (!slot->recvHeaderDone) {
    if (!CheckHeader(kTzmLogTag, *header)) {
      WantHeader(slot);
      return;
    }
    if (header->bodyLength > 0) {
      slot->recvHeaderDone = 1;
      slot->recvWanted = header->bodyLength;
      return;
    }
    // An empty body: the packet is complete (and too short for any command).
  }
  TzmPacketHeader copy;
  std::memcpy(&copy, header, sizeof copy);
  TzmDataReceived(slot, copy, slot->recvPkt + kTzmHeaderBytes, static_cast<size_t>(slot->recvPos) - kTzmHeaderBytes);
  slot->lastPacketAt = std::chrono::steady_clock::now();
  WantHeader(slot);
}

bool TzmSendNow(TzmMemberSlot* slot) {
  while (slot->sendPending > 0) {
    int error = 0;
    const long n = plat::SendSome(slot->socket, slot->sendPkt + slot->sendPos, static_cast<size_t>(slot->sendPending),
                                  &error);
    if (n == plat::kWouldBlock) return true;  // the socket's writable report resumes
    if (n == 0) {
      TzmWriteLog(kTzmLogTag, "%s: Detect Socket Close at send().", "send_now");
      return false;
    }
    if (n < 0) {
      TzmWriteLog(kTzmLogTag, "%s: FAIL send() %d", "send_now", error);
      return false;
    }
    slot->sendPos += n;
    slot->sendPending -= n;
  }
  return true;
}

int TzmQueueFor(TzmMemberSlot* target, int bytes, const void* packet) {
  std::lock_guard<std::mutex> g(target->backlogMutex);
  if (target->overrun.load()) return -1;
  if (target->backlog.empty()) {
    const int err = QUE_TryPut(target->sendQueue, bytes, packet);
    if (err != -1) return err;
    target->backlogSince = std::chrono::steady_clock::now();
  }
  if (bytes < 0 || bytes > kQueMaxPacketBytes) return -3;
  const long cost = static_cast<long>(bytes) + kBacklogEntryBytes;
  if (target->backlogBytes + cost > target->server->timings.backlogLimit) {
    target->overrun = 1;
    target->sendEvent->Set();  // its thread wakes and ends the connection
    return -1;
  }
  try {
    const auto* p = static_cast<const unsigned char*>(packet);
    target->backlog.emplace_back(p, p + bytes);
  } catch (const std::bad_alloc&) {
    return -3;
  }
  target->backlogBytes += cost;
  return 0;
}

void TzmClearBacklog(TzmMemberSlot* slot) {
  std::lock_guard<std::mutex> g(slot->backlogMutex);
  slot->backlog.clear();
  slot->backlogBytes = 0;
  slot->overrun = 0;
}

int TzmSend(TzmMemberSlot* slot, uint16_t command, const void* body, size_t body_bytes) {
  unsigned char packet[kTzmHeaderBytes + kTzmMembersBody];
  if (body_bytes > sizeof packet - kTzmHeaderBytes) return 0;
  const int32_t sequence = TzmNextSequence(&slot->server->sequence);
  TzmBuildHeader(reinterpret_cast<TzmPacketHeader*>(packet), sequence, command, static_cast<uint16_t>(body_bytes));
  std::memcpy(packet + kTzmHeaderBytes, body, body_bytes);
  const int err = TzmQueueFor(slot, static_cast<int>(kTzmHeaderBytes + body_bytes), packet);
  if (err != 0) {
    TzmWriteLog(kTzmLogTag, "%s: Queueing error. Seq=[%d] command=[0x%04x] err=%d", "tzm_Send", sequence, command,
                err);
    return 0;
  }
  return 1;
}
