// Lookups in the command table and the working fields of its commands.
//
// NOTES ON THE DESIGN
// (1) Rows are constant. The working fields of a running command (windows,
//     counted bytes, work buffers) are kept per function number, in the slot
//     of the first row with that number: requests are routed by number and
//     reach the first such row, so a command started through its second row
//     still finds the fields it set up when it began.
// (2) The table in use can be swapped only while the command thread is
//     stopped (tests run the engine on small tables of their own).
#include <vector>

#include "core/base/heap/heap.h"
#include "editor/shell/func_internal.h"

namespace {

const FuncTblRec* g_table = FuncTbl;
int g_rows = 0;              // rows before the end row
std::vector<int> g_slot;     // row index -> index of the first row with its number
std::vector<FuncWork> g_work;  // by slot

void Index() {
  g_rows = 0;
  while (g_table[g_rows].menuId >= 0) ++g_rows;
  g_slot.assign(static_cast<size_t>(g_rows), 0);
  for (int i = 0; i < g_rows; ++i) {
    int first = i;
    for (int j = 0; j < i; ++j)
      if (g_table[j].funcNo == g_table[i].funcNo) {
        first = j;
        break;
      }
    g_slot[static_cast<size_t>(i)] = first;
  }
  g_work.assign(static_cast<size_t>(g_rows) + 1, FuncWork{});  // + a slot for foreign rows
}

struct Indexer {
  Indexer() { Index(); }
} g_indexer;

}  // namespace

void FUNC_UseTable(const FuncTblRec* table) {
  FUNC_ClearWork();
  g_table = table ? table : FuncTbl;
  Index();
}

void FUNC_ClearWork() {
  for (FuncWork& w : g_work) {
    MemFree(w.view, w.work1, nullptr);
    MemFree(w.view, w.work2, nullptr);
    w = FuncWork{};
  }
}

FuncWork& FUNC_WorkOf(const FuncTblRec* row) {
  if (row >= g_table && row < g_table + g_rows) return g_work[static_cast<size_t>(g_slot[static_cast<size_t>(row - g_table)])];
  // A copy of a row: its number still decides.
  for (int i = 0; i < g_rows; ++i)
    if (g_table[i].funcNo == row->funcNo) return g_work[static_cast<size_t>(i)];
  return g_work[static_cast<size_t>(g_rows)];
}

bool FUNC_IsEngineRow(const FuncTblRec* row) {
  return row->funcNo == FUNC_NO_RESPONSE_WAIT || row->funcNo == FUNC_NO_ROOT ||
         row->funcNo == FUNC_NO_MENU_SELECT;
}

int FUNC_GetLevelById(int menu_id) {
  const FuncTblRec* row = FUNC_FindById(menu_id);
  return row ? row->level : 0;
}

const FuncTblRec* FUNC_FindByNo(int func_no) {
  for (int i = 0; i < g_rows; ++i)
    if (g_table[i].funcNo == func_no) return &g_table[i];
  return nullptr;
}

const FuncTblRec* FUNC_FindById(int menu_id) {
  for (int i = 0; i < g_rows; ++i)
    if (g_table[i].menuId == menu_id) return &g_table[i];
  return nullptr;
}

int FUNC_GetRouteById(int menu_id) {
  for (int i = 0; FuncTbl[i].menuId >= 0; ++i)
    if (FuncTbl[i].menuId == menu_id) return FuncTblRoute[i];
  return 0;
}

const char* FUNC_GetName(const FuncTblRec* row) { return row->name; }
int FUNC_GetNo(const FuncTblRec* row) { return row->funcNo; }
int FUNC_GetLevel(const FuncTblRec* row) { return row->level; }
int FUNC_GetId(const FuncTblRec* row) { return row->menuId; }

void* FUNC_GetWork(const FuncTblRec* row) { return FUNC_WorkOf(row).work1; }
void* FUNC_SetWork(const FuncTblRec* row, void* block) { return FUNC_WorkOf(row).work1 = block; }
void* FUNC_GetWork2(const FuncTblRec* row) { return FUNC_WorkOf(row).work2; }
void* FUNC_SetWork2(const FuncTblRec* row, void* block) { return FUNC_WorkOf(row).work2 = block; }

plat::Hwnd FUNC_GetOwnerWindow(const FuncTblRec* row) { return FUNC_WorkOf(row).owner; }
plat::Hwnd FUNC_GetViewWindow(const FuncTblRec* row) { return FUNC_WorkOf(row).view; }
int FUNC_GetAllocBytes(const FuncTblRec* row) { return FUNC_WorkOf(row).bytes; }
