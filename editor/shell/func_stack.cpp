// The stack of running commands, the bracket every command runs in
// (FUNC_Begin ... FUNC_End) and the counted allocation of its working memory.
//
// NOTES ON THE DESIGN
// (1) The stack has 16 slots; the root occupies slot 0 for the whole run and
//     the top is the running command.
// (2) The stack and the working fields have no lock of their own. The two
//     threads take turns: the UI thread changes them (closing or terminating
//     a command) only while the command thread is blocked in its wait, and
//     the request layer's lock and event order those turns.
// (3) FUNC_Begin records how many requests were stacked, so a command whose
//     handler went astray can be ended with exactly its own requests closed.
// (4) Each stack slot has its run's state list (func_run_state.cpp): opened
//     when a run is pushed, closed before it is popped.
// (5) A reset ends the edits the runs still hold (their edit batches taken
//     back) before it drops the runs: the records are let go, unmarked and
//     given back, and the other members told, as a terminated command does.
#include <cstdio>
#include <string>

#include "core/base/heap/heap.h"
#include "core/db/store/design_context.h"
#include "core/editops/edit_batch.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_internal.h"
#include "editor/shell/shell_port.h"

namespace {

constexpr int kStackSize = 16;
const FuncTblRec* g_stack[kStackSize];
int g_count = 0;

}  // namespace

const FuncTblRec* FUNC_Push(const FuncTblRec* row) {
  if (g_count >= kStackSize) return nullptr;
  g_stack[g_count++] = row;
  return row;
}

const FuncTblRec* FUNC_Pop(const FuncTblRec*) { return g_count > 0 ? g_stack[--g_count] : nullptr; }

const FuncTblRec* FUNC_GetCurrent() { return g_count > 0 ? g_stack[g_count - 1] : nullptr; }

int FUNC_StackDepth() { return g_count; }

const FuncTblRec* FUNC_StackAt(int i) { return i >= 0 && i < g_count ? g_stack[i] : nullptr; }

void FUNC_ResetEngine() {
  if (DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr) {
    EditBatch::TakeBackOpen(ctx);
    DDM_Close(ctx);
  }
  g_count = 0;
  for (int i = 0; i < kStackSize; ++i) g_stack[i] = nullptr;
  FUNC_ClearRunStates();
  FUNC_ClearWork();
  FUNC_ClearStop();
  DIN_ClearRuns();
}

int FUNC_Begin(const FuncTblRec* row) {
  if (!FUNC_Push(row)) return 0;
  FUNC_OpenRunState(g_count - 1);
  FuncWork& w = FUNC_WorkOf(row);
  w.owner = SHELL_Port().MainWindow();
  w.view = SHELL_Port().ViewWindow();
  w.bytes = 0;
  w.reqDepth = DIN_StackCount();
  DIN_BeginRun(FUNC_IsEngineRow(row) ? 0 : 1);
  return 1;
}

int FUNC_End(const FuncTblRec* row) {
  ShellPort& port = SHELL_Port();
  FuncWork& w = FUNC_WorkOf(row);
  ENGENV_FlushDesign();
  if (w.bytes != 0) {
    char text[512];
    std::snprintf(text, sizeof text, EDT_LoadString(EDS_FUNC_MEMORY_LEAK), static_cast<int>(w.bytes));
    port.MessageBox(w.view, text, row->name, plat::MB_OK | plat::MB_ICONINFORMATION);
  }
  ENGENV_SetAbsZahyou(0);
  port.ShowZahyouMode(ZAHYOU_ABS, 0);
  if (row->funcNo != FUNC_NO_RELATIVE_BASE) {
    ENGENV_SetRelZahyou(0);
    port.ShowZahyouMode(ZAHYOU_REL, 0);
  }
  ENGENV_SetAssInZahyou(nullptr, 0);
  port.ShowZahyouMode(ZAHYOU_ASSIN, 0);
  if (g_count == 0) return 0;
  FUNC_CloseRunState(g_count - 1);
  FUNC_Pop(row);
  DIN_EndRun();
  MemFree(w.view, w.work1, nullptr);
  MemFree(w.view, w.work2, nullptr);
  w.work1 = w.work2 = nullptr;
  port.SetButtonBarDataKind(BAR_DATA_NONE);
  int no = row->funcNo;
  if (ENGENV_GetCursorJump() && no != 4 && no != 10 && no != 11 && no != 119) {
    int x, y;
    if (port.PointerInView(&x, &y)) {
      port.ViewReleaseCursor();
      ENGENV_SetCsrJmpXY(x, y);
      port.MarkViewCaptured();
    }
  }
  if (row->level == FUNC_LEVEL_EDIT) port.SendMainMessage(1029, 0, 0);
  return 1;
}

void* FUNC_Alloc(const FuncTblRec* row, size_t bytes) {
  FuncWork& w = FUNC_WorkOf(row);
  void* block = MemAlloc(w.view, bytes, row->name);
  if (block) w.bytes += static_cast<int32_t>(MemSize(block));
  return block;
}

void* FUNC_ReAlloc(const FuncTblRec* row, void* block, size_t bytes) {
  FuncWork& w = FUNC_WorkOf(row);
  size_t old = MemSize(block);
  void* grown = MemReAlloc(w.view, block, bytes, row->name);
  if (grown) w.bytes += static_cast<int32_t>(MemSize(grown)) - static_cast<int32_t>(old);
  return grown;
}

int FUNC_Free(const FuncTblRec* row, void* block) {
  FuncWork& w = FUNC_WorkOf(row);
  w.bytes -= static_cast<int32_t>(MemSize(block));
  return MemFree(w.view, block, row->name);
}
