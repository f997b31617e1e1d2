// The member client's link to the design manager: connecting, the socket
// thread, the apply thread, sending, and the requests that wait for a reply.
//
// NOTES ON THE DESIGN
//
// (1) The socket thread only reads, writes and dispatches. Updates go into a
//     FIFO drained by the apply thread, which holds the data-control lock for
//     each: a command that holds that lock while it waits for element numbers
//     can never keep the socket thread from reading its reply.
// (2) Requests that wait are serialised by one mutex and take only the reply
//     whose command answers them. The end of the link wakes a waiter with -1;
//     a reply that never comes gives -12 after the wait bound (30 s). On the
//     client's own threads a request would wait for itself: it fails at once.
#include <chrono>
#include <cstring>
#include <new>

#include "core/base/res/string_table.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/member_client_rec.h"
#include "core/concurrent/member_sync.h"
#include "core/concurrent/tables_hold.h"
#include "core/concurrent/tzm_manager_log.h"
#include "core/concurrent/tzm_packet.h"
#include "platform/socket.h"

namespace {

constexpr const char* kThread = "TZMC_SocketThread";
constexpr int kStepMs = 1000;
constexpr auto kHealthEvery = std::chrono::seconds(30);
constexpr int kStrQueueing = 2343, kStrProgramError = 2344, kStrNoSocket = 2340, kStrUpdateCaption = 2342;

bool OnOwnThread(const TzcClientRec* c) {
  const std::thread::id me = std::this_thread::get_id();
  return c->socketThreadId.load() == me || c->applyThreadId.load() == me;
}

void EndWaiter(TzcClientRec* c) {
  {
    std::lock_guard<std::mutex> g(c->replyMutex);
    if (c->replyWanted != 0) c->replyState = -1;
  }
  c->replyCv.notify_all();
}

void Dispatch(TzcClientRec* c, const TzmPacketHeader& h, const unsigned char* body, size_t n) {
  switch (h.command) {
    case kTzmAnsJoin:
    case kTzmAnsAllowJoin:
    case kTzmAnsElementNo:
    case kTzmAnsInitElNo:
    case kTzmAnsMembers: {
      {
        std::lock_guard<std::mutex> g(c->replyMutex);
        // A reply nobody waits for (a waiter that timed out) is dropped.
        if (c->replyWanted != h.command || c->replyState != 0) return;
        c->replyBody.assign(body, body + n);
        // Short replies read as zeros beyond their end.
        if (c->replyBody.size() < kTzmMembersBody) c->replyBody.resize(kTzmMembersBody, 0);
        c->replyState = 1;
      }
      c->replyCv.notify_all();
      return;
    }
    case kTzmUpdateData:
      if (n < kTzmUpdateHeadBytes) return;
      TzcTablesAnswer(c, body, n);
      {
        std::lock_guard<std::mutex> g(c->applyMutex);
        c->applyQueue.emplace_back(body, body + n);
      }
      c->applyCv.notify_one();
      return;
    case kTzmSyncStart:
      if (n >= 2) TzcPostNotice(c, kTzcMsgSyncStart, static_cast<uint16_t>(TzmGet16(body)));
      return;
    case kTzmSyncReady:
      // A member's ready carries 0 first; the manager's refusal its error.
      if (n >= 2) {
        const int16_t code = TzmGet16(body);
        if (code == 0) {
          int ready = c->syncReady.load();
          while (ready >= 0 && !c->syncReady.compare_exchange_weak(ready, ready + 1)) {
          }
        } else {
          c->syncReady.store(code);
        }
      }
      return;
    case kTzmSyncFinish: TzcPostNotice(c, kTzcMsgSyncFinish, 0); return;
    default: return;
  }
}

struct Receiver {
  std::vector<unsigned char> pkt = std::vector<unsigned char>(kTzmMaxPacket);
  bool headerDone = false;
  size_t pos = 0;
  size_t wanted = kTzmHeaderBytes;

  // Takes 'got' bytes that arrived at pos.
  void Took(TzcClientRec* c, size_t got) {
    pos += got;
    wanted -= got;
    if (wanted > 0) return;
    TzmPacketHeader h;
    std::memcpy(&h, pkt.data(), sizeof h);
    if (!headerDone) {
      if (!CheckHeader(kTzcLogTag, h)) {
        pos = 0;
        wanted = kTzmHeaderBytes;
        return;
      }
      if (h.bodyLength > 0) {
        headerDone = true;
        wanted = h.bodyLength;
        return;
      }
    }
    Dispatch(c, h, pkt.data() + kTzmHeaderBytes, h.bodyLength);
    headerDone = false;
    pos = 0;
    wanted = kTzmHeaderBytes;
  }
};

// The link ended by itself. The holds other members set can never be let go
// now. Only a member still in the session is told: once it has asked to
// leave, the manager closing the link (its owner quitting first) is the
// session's normal end, not a lost peer.
void LinkEnded(TzcClientRec* c, bool wasJoined) {
  TZMC_ClearForeignHolds(c);
  if (wasJoined && c->linkLossTold.exchange(1) == 0)
    TzcPostBox(c, QNT_LoadString(kStrNoSocket), QNT_LoadString(kStrUpdateCaption));
}

void SocketThread(TzcClientRec* c) {
  c->socketThreadId.store(std::this_thread::get_id());
  TzmWriteLog(kTzcLogTag, "%s: START THREAD", kThread);
  const int sock = c->socket.load();
  Receiver in;
  std::vector<unsigned char> out(kTzmMaxPacket);
  size_t pending = 0, sendPos = 0;
  auto lastSent = std::chrono::steady_clock::now();
  bool stopped = false;
  for (;;) {
    plat::PollItem items[3];
    items[0].fd = c->stopEvent->Fd();
    items[1].fd = sock;
    items[1].wantWrite = pending > 0;
    items[2].fd = c->hasData->Fd();
    items[2].wantRead = pending == 0;
    const int ready = plat::Poll(items, 3, kStepMs);
    if (ready < 0) {
      TzmWriteLog(kTzcLogTag, "%s: FAIL WSAWaitForMultipleEvents()", kThread);
      break;
    }
    if (items[0].readable) {
      TzmWriteLog(kTzcLogTag, "%s: Exit WSAWaitForMultipleEvents()", kThread);
      stopped = true;
      break;
    }
    // The manager counts silence from the last whole packet it got, so the
    // beat follows what was sent, not only quiet polls: a member that only
    // receives keeps beating.
    if (!c->noHealth && std::chrono::steady_clock::now() - lastSent > kHealthEvery) {
      lastSent = std::chrono::steady_clock::now();
      TZMC_Health(c);
    }
    if (ready == 0) continue;
    bool broken = false;
    if (items[1].readable || items[1].closed) {
      int error = 0;
      const long n = plat::RecvSome(sock, in.pkt.data() + in.pos, in.wanted, &error);
      if (n == 0) {
        TzmWriteLog(kTzcLogTag, "%s: Socket Close by pair.", kThread);
        broken = true;
      } else if (n < 0 && n != plat::kWouldBlock) {
        TzmWriteLog(kTzcLogTag, "%s: FAIL recv(). Error= %d", kThread, error);
        broken = true;
      } else if (n > 0) {
        in.Took(c, static_cast<size_t>(n));
      }
    }
    if (!broken && pending == 0 && items[2].readable) {
      items[2].fd = -1;
      c->hasData->Consume();
      const int got = QUE_Get(c->sendQueue, out.data(), static_cast<int>(out.size()));
      if (got > 0) {
        pending = static_cast<size_t>(got);
        sendPos = 0;
      }
      // More may wait behind this one.
      if (got > 0) c->hasData->Set();
    }
    if (!broken && pending > 0) {
      int error = 0;
      const long n = plat::SendSome(sock, out.data() + sendPos, pending, &error);
      if (n > 0) {
        sendPos += static_cast<size_t>(n);
        pending -= static_cast<size_t>(n);
        lastSent = std::chrono::steady_clock::now();
      } else if (n != plat::kWouldBlock) {
        broken = true;
      }
    }
    if (broken) break;
  }
  TzmWriteLog(kTzcLogTag, "%s: EXIT THREAD", kThread);
  const int16_t permit = c->permitNo.exchange(0);
  if (!stopped) c->lostPermitNo.store(permit);
  const bool wasJoined = c->joined.exchange(0) != 0;
  c->socket.store(plat::kNoSocket);
  plat::CloseSocket(sock);
  EndWaiter(c);
  if (!stopped) LinkEnded(c, wasJoined);
  c->socketThreadId.store(std::thread::id{});
}

void ApplyThread(TzcClientRec* c) {
  c->applyThreadId.store(std::this_thread::get_id());
  std::unique_lock<std::mutex> g(c->applyMutex);
  for (;;) {
    c->applyCv.wait(g, [c] { return c->applyStop || !c->applyQueue.empty(); });
    if (c->applyQueue.empty()) break;
    std::vector<unsigned char> m = std::move(c->applyQueue.front());
    c->applyQueue.pop_front();
    TzcApplySink sink = c->applySink;
    ++c->applyBusy;
    g.unlock();
    c->dataLock.Lock(-1);
    if (sink) sink(c, m.data(), m.size());
    c->dataLock.Unlock();
    g.lock();
    --c->applyBusy;
    c->applyCv.notify_all();
  }
  c->applyThreadId.store(std::thread::id{});
}

}  // namespace

bool TzcConnected(const TzcClientRec* client) { return client->socket.load() != plat::kNoSocket; }

bool TzcStartLink(TzcClientRec* c, int socket) {
  c->stopEvent->Reset();
  {
    std::lock_guard<std::mutex> g(c->applyMutex);
    c->applyStop = false;
  }
  c->socket.store(socket);
  c->linkLossTold.store(0);
  c->lostPermitNo.store(0);
  try {
    if (!c->applyThread.joinable()) c->applyThread = std::thread(ApplyThread, c);
    c->socketThread = std::thread(SocketThread, c);
  } catch (...) {
    c->socket.store(plat::kNoSocket);
    plat::CloseSocket(socket);
    return false;
  }
  return true;
}

void TzcStopLink(TzcClientRec* c) {
  if (c->stopEvent) c->stopEvent->Set();
  if (c->socketThread.joinable()) c->socketThread.join();
  {
    std::lock_guard<std::mutex> g(c->applyMutex);
    c->applyStop = true;
  }
  c->applyCv.notify_all();
  if (c->applyThread.joinable()) c->applyThread.join();
}

int TzcSend(TzcClientRec* c, const char* caller, uint16_t command, const void* body, size_t body_bytes) {
  if (body_bytes > kTzmMaxBody) return kTzmErrSend;
  std::vector<unsigned char> p;
  try {
    p.resize(kTzmHeaderBytes + body_bytes);
  } catch (const std::bad_alloc&) {
    TzmWriteLog(kTzcLogTag, "%s: FAIL MemAlloc()!!", caller);
    return -3;
  }
  const int32_t seq = TzmNextSequence(&c->sequence);
  TzmBuildHeader(reinterpret_cast<TzmPacketHeader*>(p.data()), seq, command, static_cast<uint16_t>(body_bytes));
  if (body_bytes) std::memcpy(p.data() + kTzmHeaderBytes, body, body_bytes);
  const int r = QUE_Put(c->sendQueue, static_cast<int>(p.size()), p.data());
  if (r == 0) return 0;
  TzmWriteLog(kTzcLogTag, "%s: Queueing error. Seq=[%d] command=[0x%04x] err=%d", caller, seq, command, r);
  TzcPostBox(c, QNT_LoadString(kStrQueueing), QNT_LoadString(kStrProgramError));
  return r == -3 ? -3 : kTzmErrSend;
}

int TzcRequest(TzcClientRec* c, const char* caller, uint16_t command, const void* body, size_t body_bytes,
               uint16_t reply, std::vector<unsigned char>* answer) {
  if (OnOwnThread(c)) {
    TzmWriteLog(kTzcLogTag, "%s: called on the client's own thread", caller);
    return kTzmErrParam;
  }
  std::lock_guard<std::mutex> one(c->requestMutex);
  {
    std::lock_guard<std::mutex> g(c->replyMutex);
    if (!TzcConnected(c)) return kTzmErrParam;
    c->replyWanted = reply;
    c->replyState = 0;
  }
  const auto done = [c] {
    std::lock_guard<std::mutex> g(c->replyMutex);
    c->replyWanted = 0;
  };
  if (TzcSend(c, caller, command, body, body_bytes) != 0) {
    TzmWriteLog(kTzcLogTag, "%s: SendFail", caller);
    done();
    return kTzmErrSend;
  }
  std::unique_lock<std::mutex> g(c->replyMutex);
  // The link may have ended between the check and the send.
  const bool woke = c->replyCv.wait_for(g, std::chrono::milliseconds(c->replyWaitMs), [c] {
    return c->replyState != 0 || !TzcConnected(c);
  });
  const int state = c->replyState;
  c->replyWanted = 0;
  if (!woke) {
    g.unlock();
    TzmWriteLog(kTzcLogTag, "%s: no reply in %d msec", caller, c->replyWaitMs);
    return kTzmErrSend;
  }
  if (state != 1) return kTzmErrParam;
  *answer = std::move(c->replyBody);
  return 0;
}

int TZMC_ConnectTo(TzcClientRec* c, const char*) {
  if (!TzcTagged(c)) return kTzmErrParam;
  if (c->mode != 1) return 0;
  if (TzcConnected(c) || c->socketThread.joinable()) {
    // A link that ended by itself leaves its thread to be joined first.
    if (TzcConnected(c)) return kTzmErrParam;
    c->socketThread.join();
  }
  const int sock = plat::ConnectLoopback(c->port);
  if (sock == plat::kNoSocket) {
    TzmWriteLog(kTzcLogTag, "TZMC_Connect: FAIL connect()");
    return kTzmErrParam;
  }
  TzmWriteLog(kTzcLogTag, "TZMC_Connect: Success connect():port[%d] socket[%d]", c->port, sock);
  plat::SetNoDelay(sock);
  plat::SetNonBlocking(sock);
  return TzcStartLink(c, sock) ? 0 : kTzmErrParam;
}

int TZMC_Disconnect(TzcClientRec* c) {
  if (!TzcTagged(c) || c->mode != 1 || !TzcConnected(c)) return kTzmErrParam;
  if (c->joined.load()) TZMC_ReqDisjoin(c);
  c->stopEvent->Set();
  if (c->socketThread.joinable()) c->socketThread.join();
  return 0;
}

int TZMC_ReqJoinAs(TzcClientRec* c, int type, uint32_t key, const std::string& name) {
  if (!TzcTagged(c)) return kTzmErrParam;
  if (c->mode != 1) return 0;
  if (!TzcConnected(c) || c->joined.load() || type < 1 || type > 2 || name.size() > 14) return kTzmErrParam;
  unsigned char body[kTzmJoinBody] = {};
  std::memcpy(body, name.data(), name.size());
  body[31] = static_cast<unsigned char>(type);
  TzmPut32(body + 32, static_cast<int32_t>(key));
  std::vector<unsigned char> reply;
  const int r = TzcRequest(c, "TZMC_ReqJoin", kTzmReqJoin, body, sizeof body, kTzmAnsJoin, &reply);
  if (r != 0) return r;
  const int result = TzmGet16(reply.data());
  if (result > 0) {
    c->permitNo.store(static_cast<int16_t>(result));
    c->joined.store(1);
  }
  return result;
}

int TZMC_ReqDisjoin(TzcClientRec* c) {
  if (!TzcTagged(c)) return kTzmErrParam;
  if (c->mode != 1) return 0;
  if (!TzcConnected(c) || c->permitNo.load() < 1) return kTzmErrParam;
  unsigned char body[kTzmMinBody] = {};
  TzmPut16(body, c->permitNo.load());
  // Left from the moment it asks (the flag is cleared whatever the reply
  // says): the others may end the session as soon as the manager has
  // counted it out, before this thread sees the reply.
  c->joined.store(0);
  std::vector<unsigned char> reply;
  const int r = TzcRequest(c, "TZMC_ReqDisjoin", kTzmReqDisjoin, body, sizeof body, kTzmAnsJoin, &reply);
  c->permitNo.store(0);
  return r != 0 ? r : TzmGet16(reply.data());
}

int TZMC_Health(TzcClientRec* c) {
  if (!TzcTagged(c) || c->mode != 1 || !TzcConnected(c) || !c->joined.load() || QUE_IsFull(c->sendQueue)) return 0;
  unsigned char body[kTzmMinBody] = {};
  TzmPut16(body, c->permitNo.load());
  if (TzcSend(c, "TZMC_Health", kTzmHealth, body, sizeof body) != 0) {
    TzmWriteLog(kTzcLogTag, "TZMC_Health: SendFail");
    return kTzmErrSend;
  }
  return 0;
}

int TzcSendPermitOnly(TzcClientRec* c, const char* caller, uint16_t command, int second) {
  if (!TzcTagged(c)) return kTzmErrParam;
  if (c->mode != 1) return 0;
  if (!TzcConnected(c) || !c->joined.load()) return kTzmErrParam;
  unsigned char body[kTzmMinBody] = {};
  TzmPut16(body, command == kTzmSyncReady ? 0 : c->permitNo.load());
  TzmPut16(body + 2, second);
  return TzcSend(c, caller, command, body, sizeof body) == 0 ? 0 : kTzmErrSend;
}

void TZMC_TestWaitApplied(TzcClientRec* c) {
  std::unique_lock<std::mutex> g(c->applyMutex);
  c->applyCv.wait_for(g, std::chrono::seconds(10), [c] { return c->applyQueue.empty() && c->applyBusy == 0; });
}
