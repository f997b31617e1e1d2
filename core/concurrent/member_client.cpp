// The member client's record: creation and release, the current client,
// element numbers, dialog notices, the data-control lock and the client's
// notices. The link to the manager is in member_link.cpp, the change reports
// in member_updates.cpp.
#include "core/concurrent/member_client.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/member_client_rec.h"
#include "core/concurrent/member_session.h"
#include "core/concurrent/member_sync.h"
#include "core/concurrent/member_sync_internal.h"
#include "core/concurrent/table_changes.h"
#include "core/concurrent/tzm_manager_log.h"
#include "core/concurrent/tzm_packet.h"
#include "core/db/store/dozar_file.h"
#include "platform/computer_name.h"
#include "platform/paths.h"
#include "platform/sync.h"
#include "platform/ui_thread.h"

namespace {

constexpr int kDefaultPort = 7130;
constexpr size_t kComputerNameMax = 14;
constexpr int kLockDefaultMs = 3000;

// Made on first use and kept for the life of the process; the builtIn flag is what makes
// TZMC_Close leave it alone.
TzcClientRec* BuiltIn() {
  static TzcClientRec* c = [] {
    auto* r = new TzcClientRec;
    std::memcpy(r->tag, "TZC", 4);
    r->builtIn = true;
    return r;
  }();
  return c;
}

// Null stands for the built-in client, which TZMC_GetClient puts in its place.
std::atomic<TzcClientRec*> g_current{nullptr};

// Test switches of the local answers.
std::atomic<int> g_dlgLimit{0};
std::atomic<int> g_designWriter{0};
std::mutex g_dialogsMutex;
std::vector<TzmcDialogNotice> g_dialogs;
std::atomic<int> g_joinsAllowed{1};

// The fallback covers a key that cannot be read; a value that is there but does not start with a
// number gives 0 through strtol.
int DozarInt(const std::string& folder, const char* key, int fallback) {
  std::string value;
  if (!DozarReadValue(folder, key, &value)) return fallback;
  return static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
}

// Any mode other than 1 counts as local, not just 0.
bool Local(const TzcClientRec* c) { return c->mode != 1; }

}  // namespace

bool TzcTagged(const TzcClientRec* client) { return client && std::memcmp(client->tag, "TZC", 4) == 0; }

TzcClientRec* TZMC_GetClient() {
  TzcClientRec* c = g_current.load();
  return c ? c : BuiltIn();
}

std::string TZMC_ComputerName() {
  const char* forced = std::getenv("TOLVA_COMPUTERNAME");
  std::string name = forced && forced[0] ? forced : plat::os::ComputerName();
  // The domain is cut off before the length is limited: "design-station-07.lan" becomes
  // "design-station-07", then "design-station". A name forced by the environment goes through the
  // same cuts.
  if (const size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  if (name.size() > kComputerNameMax) name.resize(kComputerNameMax);
  return name;
}

uint16_t TZMC_ConfiguredPort() {
  return static_cast<uint16_t>(DozarInt(plat::ProgramFolder(), "%tzm.port:", kDefaultPort));
}

TzcClientRec* TZMC_Open(plat::Hwnd main_window, int mode) {
  auto* c = new (std::nothrow) TzcClientRec;
  if (!c) return nullptr;
  std::memcpy(c->tag, "TZC", 4);
  c->mainWindow = main_window;
  c->mode = mode;
  const std::string folder = plat::ProgramFolder();
  c->port = TZMC_ConfiguredPort();
  c->noHealth = DozarInt(folder, "%tzm.nohealth:", 0);
  c->logging = DozarInt(folder, "%tzm.logging:", 0);
  TzmLogOpen(kTzcLogTag, c->logging);
  TzcUpdateLogStart();
  // The stop event, data event and send queue are made for concurrent mode alone; a local client
  // has no link to feed.
  if (mode == 1) {
    c->stopEvent = new (std::nothrow) plat::FdEvent(true);
    c->hasData = new (std::nothrow) plat::FdEvent(false);
    if (c->hasData && c->hasData->Valid())
      c->sendQueue = QUE_Create(kQueMaxPacketBytes, kQueSlots, kQueWaitMs, c->hasData);
    // The queue is made only with a valid hasData, so testing the queue covers that event too.
    // TZMC_Close then frees whatever was made.
    if (!c->stopEvent || !c->stopEvent->Valid() || !c->sendQueue) {
      TZMC_Close(c);
      c = nullptr;
    }
  }
  if (c) {
    // Element numbers are the process's own: a design loaded before this
    // record was opened set the counter on the one current then, and the
    // records numbered after it must not repeat those numbers.
    TzcClientRec* before = TZMC_GetClient();
    // The new record is not current yet, so these are two different mutexes; scoped_lock takes
    // both without risk of a deadlock from lock order.
    std::scoped_lock lock(before->mutex, c->mutex);
    c->elementCounter = before->elementCounter;
  }
  // After a failed setup this stores null, and TZMC_GetClient falls back to the built-in client.
  g_current.store(c);
  return c;
}

void TZMC_Close(TzcClientRec* client) {
  if (!TzcTagged(client) || client->builtIn) return;
  // The session and link are ended before the queue and events are freed below; keep that order,
  // as the link works with them.
  if (client->mode == 1) {
    if (TzcConnected(client)) TZMC_Disconnect(client);
    TzcStopLink(client);
  }
  QUE_Free(client->sendQueue);
  delete client->hasData;
  delete client->stopEvent;
  TzcClientRec* expected = client;
  // Clears the current client only if it is still this one, so closing an older client does not
  // unseat one opened later.
  g_current.compare_exchange_strong(expected, nullptr);
  std::memset(client->tag, 0, sizeof client->tag);
  delete client;
}

int TZMC_PermitNo(const TzcClientRec* client) { return TzcTagged(client) ? client->permitNo.load() : 0; }
int TZMC_LostPermitNo(const TzcClientRec* client) { return TzcTagged(client) ? client->lostPermitNo.load() : 0; }
int TZMC_Mode(const TzcClientRec* client) { return TzcTagged(client) ? client->mode : 0; }

int TZMC_SetParentWnd(TzcClientRec* client, plat::Hwnd window) {
  if (!TzcTagged(client)) return -1;
  std::lock_guard<std::mutex> g(client->mutex);
  client->mainWindow = window;
  return 0;
}

int TZMC_SetPlumeWnd(TzcClientRec* client, plat::Hwnd window) {
  if (!TzcTagged(client)) return -1;
  // The notice functions read the windows under this same mutex, possibly from another thread.
  std::lock_guard<std::mutex> g(client->mutex);
  client->viewWindow = window;
  return 0;
}

void TZMC_SetNoticeSink(TzcClientRec* client, TzcNoticeSink sink) {
  if (!TzcTagged(client)) return;
  std::lock_guard<std::mutex> g(client->mutex);
  client->noticeSink = std::move(sink);
}

void TZMC_SetApplySink(TzcClientRec* client, TzcApplySink sink) {
  if (!TzcTagged(client)) return;
  // The apply sink has a mutex of its own, apart from the one that guards the windows, notice sink
  // and element counter.
  std::lock_guard<std::mutex> g(client->applyMutex);
  client->applySink = std::move(sink);
}

namespace {

void Notify(TzcClientRec* client, TzcNotice notice) {
  TzcNoticeSink sink;
  {
    // The sink is copied under the mutex and called after it is released. A sink that calls back
    // into, say, TZMC_SetParentWnd would otherwise deadlock, since the mutex is not recursive.
    std::lock_guard<std::mutex> g(client->mutex);
    sink = client->noticeSink;
  }
  if (sink) {
    sink(notice);
    return;
  }
  // Without a sink, just boxes (message 0) have somewhere to go; window messages are dropped.
  if (notice.message != 0) return;
  if (!notice.fromLinkThread) {
    plat::MessageBox(notice.window, notice.text, notice.caption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return;
  }
  // Nobody of the client's threads may wait for the UI thread.
  plat::PostToUiThread([n = std::move(notice)] {
    plat::MessageBox(n.window, n.text, n.caption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
  });
}

}  // namespace

void TzcPostBox(TzcClientRec* client, const std::string& text, const std::string& caption) {
  plat::Hwnd owner;
  {
    std::lock_guard<std::mutex> g(client->mutex);
    owner = client->mainWindow;
  }
  const std::thread::id me = std::this_thread::get_id();
  // The calling thread's id is compared with those of the socket and apply threads, which tells
  // Notify whether it may show the box directly or must post it.
  const bool linkThread = client->socketThreadId.load() == me || client->applyThreadId.load() == me;
  Notify(client, {0, 0, owner, text, caption, linkThread});
}

void TzcPostNotice(TzcClientRec* client, int message, uintptr_t wparam) {
  plat::Hwnd window;
  {
    std::lock_guard<std::mutex> g(client->mutex);
    // The end of a synchronisation goes to the dialog window, other messages to the main window.
    window = message == kTzcMsgSyncFinish ? client->dialogWindow : client->mainWindow;
  }
  // Without a target window the notice is dropped even when a sink is set.
  if (!window) return;
  // The link-thread flag is set whatever thread calls, so a sink treats these notices as ones not
  // to wait on.
  Notify(client, {message, wparam, window, {}, {}, true});
}

// ---- element numbers

int TZMC_ReqElementNo(TzcClientRec* client, int32_t* first, int32_t count) {
  if (!TzcTagged(client) || count < 0) return -1;
  if (count == 0) count = 1;
  if (Local(client)) {
    std::lock_guard<std::mutex> lock(client->mutex);
    // With the counter at 41 and a count of 3, first becomes 42 and the counter 44, so the next
    // caller starts at 45. The mutex keeps two callers from getting overlapping ranges.
    if (first) *first = client->elementCounter + 1;
    client->elementCounter += count;
    return 0;
  }
  // The count travels in 16 bits.
  if (count > 0xFFFF || !client->joined.load()) return -1;
  unsigned char body[kTzmMinBody] = {};
  // The request holds the permit number at byte 0 and the count at byte 2; the rest of the minimum
  // body stays zero.
  TzmPut16(body, client->permitNo.load());
  TzmPut16(body + 2, count);
  std::vector<unsigned char> reply;
  const int r = TzcRequest(client, "TZMC_ReqElementNo", kTzmReqElementNo, body, sizeof body, kTzmAnsElementNo, &reply);
  if (r != 0) return r;
  const int result = TzmGet16(reply.data());
  // The caller's number is written on success alone; after an error it keeps its old value.
  if (result == 0 && first) *first = TzmGet32(reply.data() + 2);
  return result;
}

int TZMC_ReqInitElementNo(TzcClientRec* client, int32_t last) {
  if (!TzcTagged(client) || last < 0) return -1;
  if (Local(client)) {
    std::lock_guard<std::mutex> lock(client->mutex);
    // This sets the counter rather than raising it, so it can go down; numbers above last that are
    // still in use would then be handed out again.
    client->elementCounter = last;
    return 0;
  }
  if (!client->joined.load()) return -1;
  unsigned char body[kTzmMinBody] = {};
  TzmPut16(body, client->permitNo.load());
  TzmPut32(body + 2, last);
  std::vector<unsigned char> reply;
  const int r = TzcRequest(client, "TZMC_ReqInitElementNo", kTzmReqInitElNo, body, sizeof body, kTzmAnsInitElNo, &reply);
  return r != 0 ? r : TzmGet16(reply.data());
}

// ---- dialogs and joins

int TZMC_EnterDialog(int entering, int dialogId) {
  {
    // Recorded before the mode is looked at, so tests see the notices of a local client as well.
    std::lock_guard<std::mutex> g(g_dialogsMutex);
    g_dialogs.push_back({entering, dialogId});
  }
  TzcClientRec* client = TZMC_GetClient();
  if (Local(client)) return 0;
  if (!TzcConnected(client) || !client->joined.load()) return -1;
  unsigned char body[kTzmMinBody] = {};
  TzmPut16(body, client->permitNo.load());
  TzmPut16(body + 2, entering ? 1 : 0);
  TzmPut32(body + 4, dialogId);
  // Whatever way the send fails, the caller gets kTzmErrSend; no reply is awaited.
  return TzcSend(client, "TZMC_EnterDialog", kTzmReqEnterDlg, body, sizeof body) == 0 ? 0 : kTzmErrSend;
}

int TZMC_OthersJoined() {
  // A non-zero test level is returned as it stands, before the client is consulted.
  if (const int forced = g_dlgLimit.load()) return forced;
  TzcClientRec* client = TZMC_GetClient();
  if (Local(client)) return 0;
  // The joined count includes this member, so others take part from 2 upward.
  return TZMC_JoinedMembers(client) > 1 ? 1 : 0;
}

// The writer switch is tested first and so overrides even a level forced by the tests.
int TZMC_GetDlgLimitLevel() { return g_designWriter.load() ? 0 : TZMC_OthersJoined(); }

void TZMC_SetDesignWriter(int writing) { g_designWriter.store(writing ? 1 : 0); }

int TZMC_ReqJoinEnable(TzcClientRec* client, int allow) {
  if (!TzcTagged(client)) return -1;
  if (Local(client)) {
    // Others already taking part cannot be kept out by a refusal.
    if (!allow && TZMC_ReqMemberList(client, nullptr, 0) > 1) return 0;
    // Reached when joins are allowed or nobody else takes part; the refusal above returns without
    // touching the stored state.
    g_joinsAllowed.store(allow ? 1 : 0);
    return 1;
  }
  if (!client->joined.load()) return -1;
  unsigned char body[kTzmMinBody] = {};
  TzmPut16(body, client->permitNo.load());
  TzmPut16(body + 2, allow ? 1 : 0);
  std::vector<unsigned char> reply;
  const int r = TzcRequest(client, "TZMC_ReqJoinEnable", kTzmReqAllowJoin, body, sizeof body, kTzmAnsAllowJoin, &reply);
  return r != 0 ? r : TzmGet32(reply.data());
}

// ---- the data-control lock

bool TzcDataLock::LockFor(std::thread::id owner, int wait_ms) {
  std::unique_lock<std::mutex> g(m_);
  // Re-entry depends on whom the calling thread acts for, not on the owner passed in. Each nested
  // take raises the depth, so two takes need two unlocks.
  if (depth_ > 0 && plat::ActsFor(owner_)) {
    ++depth_;
    return true;
  }
  const auto free = [this] { return depth_ == 0; };
  // A negative wait has no limit; otherwise a time-out returns false with owner and depth
  // untouched. The predicate makes both forms ignore spurious wake-ups.
  if (wait_ms < 0)
    cv_.wait(g, free);
  else if (!cv_.wait_for(g, std::chrono::milliseconds(wait_ms), free))
    return false;
  owner_ = owner;
  depth_ = 1;
  return true;
}

bool TzcDataLock::Unlock() {
  {
    std::lock_guard<std::mutex> g(m_);
    // A thread that does not act for the owner cannot release the lock, and a surplus unlock is
    // refused instead of driving the depth below zero.
    if (depth_ == 0 || !plat::ActsFor(owner_)) return false;
    if (--depth_ > 0) return true;
    owner_ = {};
  }
  // Notified after the mutex is released, so the woken thread does not run straight into it.
  // Waking one is enough, as one waiter can take the lock.
  cv_.notify_one();
  return true;
}

bool TzcDataLock::HeldByMe() {
  std::lock_guard<std::mutex> g(m_);
  return depth_ > 0 && plat::ActsFor(owner_);
}

// The wait argument is ignored: -1 makes the lock wait without limit.
int TZMC_ReqLock(TzcClientRec* client, int) {
  if (!TzcTagged(client)) return -1;
  client->dataLock.Lock(-1);
  TzmWriteLog(kTzcLogTag, "TZMC_ReqLock: 制御権獲得");
  return 0;
}

int TZMC_ReqLock2(TzcClientRec* client, int wait_ms, long command_no, long application_no) {
  if (!TzcTagged(client)) return -1;
  // Negative waits get the 3000 ms default too, so this call cannot wait without limit the way
  // TZMC_ReqLock does.
  if (wait_ms <= 0) wait_ms = kLockDefaultMs;
  if (!client->dataLock.Lock(wait_ms)) {
    TzmWriteLog(kTzcLogTag, "TZMC_ReqLock2: timeout!! (%d msec) Cmd=%ld AplNo=%ld", wait_ms, command_no,
                application_no);
    return kTzmErrNoControl;
  }
  TzmWriteLog(kTzcLogTag, "TZMC_ReqLock2: 制御権獲得 %ld AplNo=%ld", command_no, application_no);
  return 0;
}

int TZMC_ReqUnlock(TzcClientRec* client) {
  if (!TzcTagged(client)) return -1;
  // The result of Unlock is dropped, so 0 comes back even when the calling thread did not hold the
  // lock.
  client->dataLock.Unlock();
  return 0;
}

int TZMC_ReqUnlock2(TzcClientRec* client) { return TZMC_ReqUnlock(client); }

bool TZMC_HoldsLock(TzcClientRec* client) { return TzcTagged(client) && client->dataLock.HeldByMe(); }

int TZMC_RetakeLock(TzcClientRec* client, int wait_ms) {
  if (!TzcTagged(client)) return -1;
  if (wait_ms <= 0) wait_ms = kLockDefaultMs;
  // The lock is recorded under the caller being served, not the thread running this, so that the
  // waiting caller can go on and later unlock it itself.
  if (!client->dataLock.LockFor(plat::ActedFor(), wait_ms)) {
    TzmWriteLog(kTzcLogTag, "TZMC_RetakeLock: timeout!! (%d msec)", wait_ms);
    return kTzmErrNoControl;
  }
  TzmWriteLog(kTzcLogTag, "TZMC_RetakeLock: 制御権獲得");
  return 0;
}

// ---- test switches

std::vector<TzmcDialogNotice> TZMC_TestTakeDialogNotices() {
  std::lock_guard<std::mutex> g(g_dialogsMutex);
  // Hands over the gathered notices and leaves the list empty, in one step under the mutex.
  return std::exchange(g_dialogs, {});
}

// Level 0 ends the forcing, and TZMC_OthersJoined goes back to the client's own answer.
void TZMC_TestSetDlgLimitLevel(int level) { g_dlgLimit.store(level); }

void TZMC_TestSetElementCounter(int32_t value) {
  TzcClientRec* c = TZMC_GetClient();
  std::lock_guard<std::mutex> lock(c->mutex);
  c->elementCounter = value;
}

void TZMC_TestSetCurrent(TzcClientRec* client) {
  // The built-in client is refused because a null g_current already stands for it.
  if (TzcTagged(client) && !client->builtIn) g_current.store(client);
}

int TZMC_TestJoinsAllowed() { return g_joinsAllowed.load(); }

void TZMC_TestSetReplyWait(TzcClientRec* client, int wait_ms) {
  if (TzcTagged(client)) client->replyWaitMs = wait_ms;
}

void TZMC_TestSetPort(TzcClientRec* client, uint16_t port) {
  if (TzcTagged(client)) client->port = port;
}

namespace {
std::atomic<TzcLinkLostHook> g_linkLost{nullptr};
}  // namespace

void TZMC_SetLinkLostHook(TzcLinkLostHook hook) { g_linkLost.store(hook); }

void TZMC_ClearForeignHolds(TzcClientRec* client) {
  TzcTablesHeldClear();
  // The hook is loaded once into a local, so a change to null between the test and the call does
  // no harm. It runs after the table holds are cleared.
  if (TzcLinkLostHook hook = g_linkLost.load()) hook(client);
}
