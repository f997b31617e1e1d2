// The commands' per-run state (func_run_state.h): one list of typed states
// per slot of the command stack, opened by FUNC_Begin and closed by FUNC_End.
//
// NOTES ON THE DESIGN
// (1) A run is found by its function number, from the top of the stack down:
//     the answers reach the first row with the number, which need not be the
//     row the command began with. One number is never on the stack twice
//     (the menu selection refuses the running number), so the top-most match
//     is the run.
// (2) A closed run's states are set aside and destroyed when the outermost
//     handler call returns (FUNC_CallHandler), not inside FUNC_End: a handler
//     that ends its run usually still touches its state on the way out, and
//     finds it by its function number among the set-aside states. A run
//     closed outside any handler call is destroyed at once.
// (3) The UI thread calls a handler only while the command thread is blocked
//     in its wait, itself inside the response wait's handler call: the call
//     count is then above zero and a run the UI thread closes is destroyed by
//     the command thread once its wait returns.
// (4) States are destroyed newest first, the way locals are.
#include "editor/shell/func_run_state.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

#include "editor/shell/func_engine.h"
#include "editor/shell/func_internal.h"

namespace {

struct Entry {
  std::type_index type;
  std::unique_ptr<func_run::Held> held;
};

// A state no longer (or never) in a run on the stack, kept until the
// outermost handler call returns.
struct SetAside {
  int funcNo;
  Entry entry;
};

constexpr int kSlots = 16;  // the command stack's
std::vector<Entry> g_runs[kSlots];
std::vector<SetAside> g_setAside;  // oldest first
std::atomic<int> g_calls{0};       // handler calls in progress

void DestroyNewestFirst(std::vector<Entry>& entries) {
  while (!entries.empty()) entries.pop_back();
}

void DestroySetAside() {
  std::vector<SetAside> aside = std::move(g_setAside);
  g_setAside.clear();
  while (!aside.empty()) aside.pop_back();
}

void SetAsideRun(int slot) {
  const FuncTblRec* row = FUNC_StackAt(slot);
  for (Entry& e : g_runs[slot]) g_setAside.push_back({row ? row->funcNo : -1, std::move(e)});
  g_runs[slot].clear();
}

// The stack slot of the run of row's function number, or -1.
int RunSlot(const FuncTblRec* row) {
  for (int i = FUNC_StackDepth() - 1; i >= 0; --i)
    if (const FuncTblRec* r = FUNC_StackAt(i); r && r->funcNo == row->funcNo) return i;
  return -1;
}

}  // namespace

namespace func_run {

Held* Find(const FuncTblRec* row, std::type_index type) {
  const int slot = RunSlot(row);
  if (slot >= 0 && slot < kSlots) {
    for (Entry& e : g_runs[slot])
      if (e.type == type) return e.held.get();
    return nullptr;
  }
  // The run ended during this handler call (or there was none): newest first.
  for (auto it = g_setAside.rbegin(); it != g_setAside.rend(); ++it)
    if (it->funcNo == row->funcNo && it->entry.type == type) return it->entry.held.get();
  return nullptr;
}

const FuncTblRec* RowRunning(FuncHandler handler) {
  for (int i = FUNC_StackDepth() - 1; i >= 0; --i)
    if (const FuncTblRec* r = FUNC_StackAt(i); r && r->handler == handler) return r;
  return nullptr;
}

Held* FindAny(std::type_index type) {
  for (int slot = std::min(FUNC_StackDepth(), kSlots) - 1; slot >= 0; --slot)
    for (Entry& e : g_runs[slot])
      if (e.type == type) return e.held.get();
  for (auto it = g_setAside.rbegin(); it != g_setAside.rend(); ++it)
    if (it->entry.type == type) return it->entry.held.get();
  return nullptr;
}

const FuncTblRec* TopRow() { return FUNC_StackAt(FUNC_StackDepth() - 1); }

Held* Keep(const FuncTblRec* row, std::type_index type, std::unique_ptr<Held> held) {
  Held* kept = held.get();
  const int slot = RunSlot(row);
  if (slot >= 0 && slot < kSlots)
    g_runs[slot].push_back({type, std::move(held)});
  else
    g_setAside.push_back({row->funcNo, {type, std::move(held)}});
  return kept;
}

}  // namespace func_run

void FUNC_OpenRunState(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  // Left by a run that was popped without its end: never handed to this one.
  SetAsideRun(slot);
}

void FUNC_CloseRunState(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  SetAsideRun(slot);
  if (g_calls.load() == 0) DestroySetAside();
}

void FUNC_ClearRunStates() {
  for (int slot = kSlots - 1; slot >= 0; --slot) DestroyNewestFirst(g_runs[slot]);
  DestroySetAside();
}

int FUNC_CallHandler(const FuncTblRec* row, int flag, DinRequest* req) {
  g_calls.fetch_add(1);
  const int next = row->handler(row, flag, req);
  if (g_calls.fetch_sub(1) == 1) DestroySetAside();
  return next;
}
