// The input-request stack: creating, stacking, waiting for and answering the
// requests that commands put to the user.
//
// This module owns the stack of at most 64 requests, its critical section,
// the auto-reset event the command thread waits on, and the answer kept for
// the command thread's next wait.
//
// NOTES ON THE DESIGN
// (1) The stack, its count and every field read or written through a DIN_
//     function are guarded by one re-entrant critical section. The event has
//     one waiter, the command thread; a signal given while it works stays set
//     and ends its next wait at once.
// (2) "Armed" means the command thread is blocked in DIN_WaitAnswer and no
//     answer has reached it yet. An answer is written into the top request
//     only while armed and while that request is not busy; then the thread is
//     disarmed and woken. Any other answer (the command thread is working, a
//     handler answers its own request, the top is busy) is kept, latest wins,
//     and delivered by the command thread itself when it arms its next wait
//     (never from the UI thread, which may be running a handler call for the
//     command at that moment). So a busy request is never answered, and an
//     answer never overwrites one the command thread has not read yet.
// (3) Answers 0-4 belong to the request they were given for: a kept one is
//     delivered only when that request is still on top and nothing was pushed
//     or closed since (stack serial). A completion (0) of a point request is
//     refused unless its points are all entered: a handler would otherwise read
//     item 1 of an empty buffer as a click at (0, 0).
// (4) Each arming takes a new ticket, posted with the view message as its
//     wParam. The view accepts the message only while the request it was
//     posted for is still the waiting top with the same item buffer
//     (DIN_CheckViewMessage): a request closed in between is never touched
//     through a stale buffer pointer.
//
// (5) Input that reaches the view while the command works is kept in a queue
//     of its own, each entry tagged with the command run that was current
//     (the runs follow FUNC_Begin and FUNC_End). Only the current run's
//     entries are handed over, oldest first, and only while the top request
//     waits armed and not busy; a run's entries go with its end. Every wait
//     that finds entries of its run posts the view DIN_MSG_KEPT_INPUT.
//
// States of the command thread's wait:
//     working --DIN_WaitAnswer--> armed --DIN_Answer / kept delivery--> woken
//     woken --(returns from DIN_WaitAnswer)--> working
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/shell_port.h"
#include "platform/invariant.h"
#include "platform/sjis.h"
#include "platform/sync.h"

namespace {

constexpr int kStackSize = 64;

// Bytes of the default 76-byte string buffer's text: the rest after the head.
constexpr int kDefaultStringMax = 76 - static_cast<int>(sizeof(StringIORec)) - 1;

struct KeptAnswer {
  bool set = false;
  int kind = 0;
  int value = 0;
  void* data = nullptr;
  const DinRequest* req = nullptr;
  uint32_t serial = 0;
};

plat::CriticalSection g_cs;
plat::Event g_event(false, false);
DinRequest* g_stack[kStackSize];
int g_count = 0;
bool g_armed = false;
uint32_t g_ticket = 0;  // taken by each arming (note 4)
uint32_t g_serial = 0;  // moves with every push and close (note 3)
KeptAnswer g_kept;

struct Run {
  uint32_t id;
  bool takesInput;
};
struct KeptInput {
  uint32_t run;
  DinQueuedInput in;
};
std::vector<Run> g_runs;  // innermost last (note 5)
uint32_t g_next_run = 0;
std::deque<KeptInput> g_input;

using Guard = std::lock_guard<plat::CriticalSection>;

DinRequest* TopLocked() { return g_count > 0 ? g_stack[g_count - 1] : nullptr; }

bool IsPointType(int type) { return type >= DIN_REQ_POINT && type <= DIN_REQ_THREE_POINTS; }

// False for an answer that would complete a point request without its points.
bool AnswerFits(const DinRequest* top, int kind) {
  return kind != DIN_ANS_INPUT || !IsPointType(top->type) || top->itemCount >= DIN_MaxItems(top->type);
}

void WriteAnswerLocked(DinRequest* top, int kind, int value, void* data) {
  top->answerKind = kind;
  top->answerValue = value;
  top->answerData = data;
  top->waiting = 0;
  g_armed = false;
  g_event.Set();
}

// Delivers the kept answer when the command thread is armed and the top is
// free; drops it when it no longer fits (note 3). True when delivered.
bool DeliverKeptLocked() {
  if (!g_kept.set || !g_armed) return false;
  DinRequest* top = TopLocked();
  if (!top || top->busy) return false;
  KeptAnswer k = g_kept;
  g_kept = KeptAnswer{};
  bool bound = k.kind >= DIN_ANS_INPUT && k.kind <= DIN_ANS_BACK;
  if ((bound && (top != k.req || g_serial != k.serial)) || !AnswerFits(top, k.kind)) return false;
  WriteAnswerLocked(top, k.kind, k.value, k.data);
  return true;
}

// The current run when it keeps input, else null.
const Run* InputRunLocked() {
  return !g_runs.empty() && g_runs.back().takesInput ? &g_runs.back() : nullptr;
}

bool HasInputOfLocked(const Run* run) {
  if (!run) return false;
  for (const KeptInput& k : g_input)
    if (k.run == run->id) return true;
  return false;
}

void FreeRequest(DinRequest* req) {
  RubberListFree(nullptr, req->rubber, "CloseRequest");
  MemFree(nullptr, req->items, "CloseRequest");
  MemFree(nullptr, req, "CloseRequest");
}

}  // namespace

// ---- Type table ---------------------------------------------------------------

int DIN_MaxItems(int type) {
  if (type >= DIN_REQ_POINT && type <= DIN_REQ_POINT_LOCK) return 1;
  if (type >= DIN_REQ_TWO_POINTS && type <= DIN_REQ_TWO_POINTS_B) return 2;
  if (type == DIN_REQ_THREE_POINTS) return 3;
  return 0;
}

int DIN_ItemBytes(int type) {
  switch (type) {
    case DIN_REQ_STRING: return 76;
    case DIN_REQ_REAL: return static_cast<int>(sizeof(FloatIORec));
    case DIN_REQ_INTEGER: return static_cast<int>(sizeof(IntegerIORec));
    case DIN_REQ_ZAHYOU: return static_cast<int>(sizeof(ZahyouIORec));
    default: return DIN_MaxItems(type) * static_cast<int>(sizeof(DinPointItem));
  }
}

int DIN_MessageOf(int type) {
  if (IsPointType(type)) return DIN_MSG_POINTS;
  switch (type) {
    case DIN_REQ_STRING: return DIN_MSG_STRING;
    case DIN_REQ_REAL: return DIN_MSG_REAL;
    case DIN_REQ_INTEGER: return DIN_MSG_INTEGER;
    case DIN_REQ_ZAHYOU: return DIN_MSG_ZAHYOU;
    case DIN_REQ_PART_TABLE: return DIN_MSG_PART_TABLE;
    case DIN_REQ_PART_FILE: return DIN_MSG_PART_FILE;
    default: return 0;
  }
}

// ---- Set-up ---------------------------------------------------------------------

int DINinitialize(void*) {
  if (!*EDT_LoadString(EDS_DIN_EVENT)) {
    ErrMsgFormat(nullptr, ENOENT, "DINinitialize");
    return 0;
  }
  DINending();
  Guard g(g_cs);
  g_event.Reset();
  return 1;
}

int DINending() {
  Guard g(g_cs);
  while (g_count > 0) FreeRequest(g_stack[--g_count]);
  g_armed = false;
  g_kept = KeptAnswer{};
  g_input.clear();
  g_runs.clear();
  ++g_serial;
  return 1;
}

// ---- Creating and stacking ----------------------------------------------------------

DinRequest* CreateRequest(int func_no, int type, int value, int prompt_no, int value2, void* items,
                          int work_catch) {
  auto* req = static_cast<DinRequest*>(MemAlloc(nullptr, sizeof(DinRequest), "CreateRequest"));
  if (!req) return nullptr;
  if (!items) {
    int bytes = DIN_ItemBytes(type);
    if (bytes > 0) {
      items = MemAlloc(nullptr, static_cast<size_t>(bytes), "CreateRequest");
      if (!items) {
        MemFree(nullptr, req, "CreateRequest");
        return nullptr;
      }
      // A usable text limit for the default string buffer.
      if (type == DIN_REQ_STRING) static_cast<StringIORec*>(items)->maxLength = kDefaultStringMax;
    }
  }
  req->funcNo = func_no;
  req->type = type;
  req->value = value;
  req->promptNo = prompt_no;
  req->value2 = value2;
  req->items = items;
  req->workCatch = work_catch & 1;
  req->cursorKind = type == DIN_REQ_CLICK ? 3 : 0;
  return req;
}

DinRequest* CreateRequestNoLock(int func_no, int type, int value, int prompt_no, int value2, void* items) {
  return CreateRequest(func_no, type, value, prompt_no, value2, items, 0);
}

int DIN_PushRequest(DinRequest* req) {
  if (!req) return 0;
  {
    Guard g(g_cs);
    if (g_count >= kStackSize) return 0;
    for (int i = 0; i < g_count; ++i)
      TOLVA_INVARIANT(g_stack[i] != req, "(1) a request is on the stack once");
    g_stack[g_count++] = req;
    ++g_serial;
  }
  SHELL_Port().SetStatusText(DIN_GetMessage(req->promptNo));
  return 1;
}

DinRequest* DIN_PushStepRequest(int func_no, int type, int value, int prompt_no, int value2, void* items,
                                int step) {
  DinRequest* req = CreateRequestNoLock(func_no, type, value, prompt_no, value2, items);
  if (!req) return nullptr;
  req->step = step;
  if (!DIN_PushRequest(req)) {
    // Nobody else holds it: free it rather than lose it.
    FreeRequest(req);
    return nullptr;
  }
  return req;
}

DinRequest* CloseRequest(DinRequest* req) {
  Guard g(g_cs);
  if (g_count == 0) return nullptr;
  // The stack decides what is closed: the top, which callers pass.
  TOLVA_INVARIANT(!req || req == g_stack[g_count - 1], "(1) the request closed is the top of the stack");
  FreeRequest(g_stack[--g_count]);
  ++g_serial;
  return TopLocked();
}

DinRequest* CloseRequestN(DinRequest* req, int n) {
  Guard g(g_cs);
  for (int i = 0; i < n && g_count > 0; ++i) req = CloseRequest(req);
  return TopLocked();
}

DinRequest* DIN_CloseRequestsPrompt(int n, DinRequest* req) {
  unsigned count = static_cast<uint8_t>(n);
  DinRequest* top = nullptr;
  {
    Guard g(g_cs);
    top = TopLocked();
    // The caller names the top; each later close names the request the one
    // before left on top, so every close is of the top.
    for (unsigned i = 0; i < count; ++i) top = CloseRequest(i == 0 ? req : top);
  }
  if (top) SHELL_Port().SetStatusText(DIN_GetMessage(DIN_GetPromptNo(top)));
  return top;
}

DinRequest* DIN_CloseRequestsEnd(int n, DinRequest* req, const FuncTblRec* row) {
  DinRequest* top = DIN_CloseRequestsPrompt(n, req);
  FUNC_End(row);
  return top;
}

// ---- Waiting and answering ---------------------------------------------------------

void DIN_WaitAnswer() {
  {
    Guard g(g_cs);
    g_armed = true;
    ++g_ticket;
    if (!DeliverKeptLocked()) {
      DinRequest* top = TopLocked();
      if (top) {
        int msg = DIN_MessageOf(top->type);
        if (msg) SHELL_Port().PostViewMessage(msg, g_ticket, IsPointType(top->type) ? nullptr : top->items);
      }
      if (HasInputOfLocked(InputRunLocked())) SHELL_Port().PostViewMessage(DIN_MSG_KEPT_INPUT, g_ticket, nullptr);
      SHELL_Port().OnAnswerWait(top);
    }
  }
  g_event.Wait();
  Guard g(g_cs);
  g_armed = false;
}

int DIN_Answer(int kind, int value, void* data) {
  Guard g(g_cs);
  DinRequest* top = TopLocked();
  if (!top || !AnswerFits(top, kind)) return 0;
  if (g_armed && !top->busy) {
    WriteAnswerLocked(top, kind, value, data);
  } else {
    g_kept = KeptAnswer{true, kind, value, data, top, g_serial};
  }
  return 1;
}

void DIN_SetEvent() { g_event.Set(); }

int DIN_GetTopRequest(DinRequest** out) {
  Guard g(g_cs);
  *out = TopLocked();
  return *out ? 1 : 0;
}

DinRequest* DIN_TopRequest() {
  Guard g(g_cs);
  return TopLocked();
}

DinRequest* DIN_CheckViewMessage(int msg, uintptr_t wparam, void* lparam) {
  Guard g(g_cs);
  DinRequest* top = TopLocked();
  if (!top || !g_armed || !top->waiting || wparam != g_ticket || DIN_MessageOf(top->type) != msg) return nullptr;
  if (!IsPointType(top->type) && lparam != top->items) return nullptr;
  return top;
}

bool DIN_IsWaitArmed() {
  Guard g(g_cs);
  return g_armed;
}

void DIN_LockStack() { g_cs.Enter(); }
void DIN_UnlockStack() { g_cs.Leave(); }

int DIN_StackCount() {
  Guard g(g_cs);
  return g_count;
}

// ---- Input given while the command works ------------------------------------------

void DIN_BeginRun(int takes_input) {
  Guard g(g_cs);
  g_runs.push_back(Run{++g_next_run, takes_input != 0});
}

void DIN_EndRun() {
  Guard g(g_cs);
  if (g_runs.empty()) return;
  const uint32_t id = g_runs.back().id;
  g_runs.pop_back();
  std::erase_if(g_input, [id](const KeptInput& k) { return k.run == id; });
}

void DIN_ClearRuns() {
  Guard g(g_cs);
  g_runs.clear();
  g_input.clear();
}

bool DIN_InputMustWait() {
  Guard g(g_cs);
  const Run* run = InputRunLocked();
  if (!run) return false;
  if (HasInputOfLocked(run)) return true;
  const DinRequest* top = TopLocked();
  return top && (top->busy || !top->waiting);
}

bool DIN_KeepInput(const DinQueuedInput& in) {
  Guard g(g_cs);
  const Run* run = InputRunLocked();
  if (!run) return false;
  g_input.push_back(KeptInput{run->id, in});
  return true;
}

bool DIN_TakeKeptInput(DinQueuedInput* out) {
  Guard g(g_cs);
  const Run* run = InputRunLocked();
  const DinRequest* top = TopLocked();
  if (!run || !top || !g_armed || !top->waiting || top->busy) return false;
  for (auto it = g_input.begin(); it != g_input.end(); ++it) {
    if (it->run != run->id) continue;
    *out = it->in;
    g_input.erase(it);
    return true;
  }
  return false;
}

int DIN_KeptInputCount() {
  Guard g(g_cs);
  return static_cast<int>(g_input.size());
}

// ---- Field accessors -------------------------------------------------------------

#define DIN_GETTER(name, field, null_value)     \
  int name(const DinRequest* req) {             \
    Guard g(g_cs);                              \
    return req ? req->field : (null_value);     \
  }
DIN_GETTER(DIN_GetType, type, -1)
DIN_GETTER(DIN_GetValue, value, -1)
DIN_GETTER(DIN_GetAnswerKind, answerKind, -1)
DIN_GETTER(DIN_GetAnswerValue, answerValue, -1)
DIN_GETTER(DIN_GetFuncNo, funcNo, -1)
DIN_GETTER(DIN_GetPromptNo, promptNo, -1)
DIN_GETTER(DIN_GetItemCount, itemCount, 0)
DIN_GETTER(DIN_IsBusy, busy, 0)
DIN_GETTER(DIN_IsWaiting, waiting, 0)
DIN_GETTER(DIN_GetCloseReply, closeReply, 0)
#undef DIN_GETTER

void* DIN_GetAnswerData(const DinRequest* req) {
  Guard g(g_cs);
  return req ? req->answerData : nullptr;
}

int DIN_SetWaiting(DinRequest* req, int value) {
  Guard g(g_cs);
  if (!req) return 0;
  int old = req->waiting;
  req->waiting = value;
  return old;
}

int DIN_SetCloseReply(DinRequest* req, int value) {
  Guard g(g_cs);
  if (!req) return 0;
  req->closeReply = value;
  return 1;
}

int DIN_SetAnswerKind(DinRequest* req, int kind) {
  Guard g(g_cs);
  if (!req) return -1;
  int old = req->answerKind;
  req->answerKind = kind;
  return old;
}

int DIN_SetBasePoint(DinRequest* req, int x, int y) {
  Guard g(g_cs);
  if (!req) return 0;
  req->baseX = x;
  req->baseY = y;
  return 1;
}

void DIN_SetRubberOnGrid(DinRequest* req, int on) {
  Guard g(g_cs);
  if (req) req->rubberOnGrid = on ? 1 : 0;
}

void DIN_GetBasePoint(const DinRequest* req, int* x, int* y) {
  Guard g(g_cs);
  *x = req ? req->baseX : 0;
  *y = req ? req->baseY : 0;
}

// ---- Busy flag ------------------------------------------------------------------------

namespace {

// Commands whose own work the other members need not wait for: plane create
// and edit, texts, signal makeup, continuous routing and corner edits, the
// figure-line commands, the change and information dialogs.
bool NoticeExempt(int kind, int func_no) {
  if (kind == DIN_ANS_MENU || kind == DIN_ANS_SCROLL || kind == DIN_ANS_CLOSE || kind == DIN_ANS_TERMINATE)
    return true;
  if (kind != DIN_ANS_INPUT && kind != DIN_ANS_BACK) return false;
  static constexpr int kRanges[][2] = {{100, 100}, {107, 107}, {200, 202}, {250, 254}, {300, 317},
                                       {322, 322}, {710, 716}, {720, 728}};
  for (const auto& r : kRanges)
    if (func_no >= r[0] && func_no <= r[1]) return true;
  return false;
}

constexpr int kWaitNotice = 0xF00C0;
constexpr int kBackupState = 0xF00E0;

}  // namespace

int DIN_SetBusy(DinRequest* req, int on) {
  int old = 0;
  {
    Guard g(g_cs);
    if (!req) return 1;
    old = req->busy;
    req->busy = on;
  }
  DinMemberClient* client = ENGENV_MemberClient();
  if (!ENGENV_ConcurrentMode() || !client) return old;
  // The data lock is waited for outside the stack's section: its holder (an
  // output run on the UI thread, an update being applied) may need the stack
  // before it lets go, and the UI thread must never wait for a section held
  // by a thread that waits for the data lock.
  if (on) {
    // A command never changes the design without the lock: each time-out is
    // logged and the wait goes on.
    while (client->ReqLock2(5000, req->answerKind, req->funcNo) == -2) {
    }
    if (!NoticeExempt(req->answerKind, req->funcNo)) {
      char payload[256] = {};
      static const std::string kText = plat::ToSjis("お待ちください");
      std::memcpy(payload, kText.c_str(), kText.size());
      client->UpdateData(3, kWaitNotice, 0, 2, 0, 0, 0, 0, sizeof payload, payload);
      client->UpdateData(3, kBackupState, 1, 0, 0, 0, 0, 0, 0, nullptr);
    }
  } else {
    client->ReqUnlock2();
    int element = (req->answerKind == DIN_ANS_INPUT || req->answerKind == DIN_ANS_BACK) ? 0 : 1;
    client->UpdateData(3, kWaitNotice, 1, 2, element, 0, 0, 0, 0, nullptr);
    client->UpdateData(3, kBackupState, 0, 0, 0, 0, 0, 0, 0, nullptr);
  }
  return old;
}
