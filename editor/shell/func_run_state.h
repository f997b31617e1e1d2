// What a command keeps from one step of its run to the next: typed state the
// engine owns per run. A run begins with FUNC_Begin and ends with FUNC_End,
// however it ends (the command finishes or is cancelled, a handler error
// ends it, a new command takes over, the engine is reset).
//
//   struct MoveState { int depth = 0; std::vector<Pick> picks; };
//   MoveState& s = FUNC_RunState<MoveState>(row);
//
// The first call within a run makes the state (value-initialised); later
// calls in the same run find it. A run keeps one state per type, so T is the
// command's own (declared in its file's unnamed namespace). Each run has its own: a command started
// again, or a command nested on another, starts from a fresh state. The state
// is destroyed, with its destructor, once the run has ended and the handler
// call in which it ended has returned, so a handler may still use its state
// (and find it again) after it ended the run.
//
// Rows that share a function number share the run's state, as they share the
// work buffers (FUNC_GetWork). A command that asks outside any run of its
// number (before FUNC_Begin, or when the stack was full) gets a state that
// lasts until the handler call returns.
//
// The engine's thread rules apply: the command thread and the UI thread take
// turns (docs/threads.md), so a state is read only by the thread running the
// command's handler; a window that shows part of it gets its own copy.
#pragma once
#include <memory>
#include <typeindex>

#include "editor/shell/func_run_state.h"
#include "editor/shell/func_table.h"

namespace func_run {

struct Held {
  virtual ~Held() = default;
};

template <class T>
struct HeldAs final : Held {
  T value{};
};

// The state of the type in the run of row's function number, or null.
Held* Find(const FuncTblRec* row, std::type_index type);
// The top-most row on the command stack with the handler, or null.
const FuncTblRec* RowRunning(FuncHandler handler);
// Hands the new state to that run (or to the running handler call, when the
// number has no run); the state kept.
Held* Keep(const FuncTblRec* row, std::type_index type, std::unique_ptr<Held> held);
// The state of the type in the top-most run on the stack holding one, else
// in a run ended within the running handler call (newest first), or null.
Held* FindAny(std::type_index type);
// The row on top of the command stack, or null when it is empty.
const FuncTblRec* TopRow();

}  // namespace func_run

// The state of the type in the run of row's function number (or in the
// running handler call), or null when none was made; it makes none.
template <class T>
T* FUNC_FindRunState(const FuncTblRec* row) {
  func_run::Held* held = row ? func_run::Find(row, typeid(T)) : nullptr;
  return held ? &static_cast<func_run::HeldAs<T>*>(held)->value : nullptr;
}

// The same for the run of the command with the handler, wherever it stands
// on the stack (a window reading what the waiting command shows).
template <class T>
T* FUNC_FindRunState(FuncHandler handler) {
  return FUNC_FindRunState<T>(func_run::RowRunning(handler));
}

// The state of the type wherever a run on the stack holds one, the top-most
// first (a run that ended within the running handler call still counts), or
// null: for a helper that serves several commands and is handed no row.
template <class T>
T* FUNC_FindAnyRunState() {
  func_run::Held* held = func_run::FindAny(typeid(T));
  return held ? &static_cast<func_run::HeldAs<T>*>(held)->value : nullptr;
}

template <class T>
T& FUNC_RunState(const FuncTblRec* row) {
  func_run::Held* held = func_run::Find(row, typeid(T));
  if (!held) held = func_run::Keep(row, typeid(T), std::make_unique<func_run::HeldAs<T>>());
  return static_cast<func_run::HeldAs<T>*>(held)->value;
}

// The state of the type in the run on top of the command stack (made there
// when it has none), or null when no command runs.
template <class T>
T* FUNC_TopRunState() {
  const FuncTblRec* row = func_run::TopRow();
  return row ? &FUNC_RunState<T>(row) : nullptr;
}
