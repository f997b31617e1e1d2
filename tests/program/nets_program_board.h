// The net display program tests' boards and start: levels 1 and 2 as
// signal levels on layers 1 and 2 with the redraw board's pad tables, net 5
// "N" and strings of it; the editor made ready and a command started from
// the menu.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "editor/shell/din_request.h"
#include "tests/program/program_harness.h"
#include "tests/program/route_program_board.h"

namespace nets_program {

using route_program::kMm;
using route_program::kNetNo;

// Levels 1 and 2: layers 1 and 2, data type 2, via layers 1 and 2, under
// the check when checked; the pad tables; net 5 "N" without data.
inline bool SignalLevelsAndNet(DDMContext* ctx, bool checked = true) {
  WIN_SetViaDispMode(ctx, 3);
  DataPH* lt = DDM_Open_LevelTable(ctx);
  int32_t rows = 0;
  LevelRec* row = TLV_LevelRows(lt, &rows);
  if (rows < 3) return false;
  for (int16_t k = 1; k <= 2; ++k) {
    row[k].layer = k;
    row[k].levelCode = (row[k].levelCode & ~0xFu) | 2;
    if (checked) row[k].flags |= kLevFlagDrc;
    TLV_SetViaLayerIdx(lt, k, k);
  }
  if (!redraw_board::PadTables(ctx)) return false;
  NetGrpData* g = DDM_NetGrpCreate(ctx, kNetNo, "N", "", 0);
  return g && DDM_PCBInf_AddNetPage(ctx, g) > 0;
}

// A string of the net through the points (mm) on the level, of that
// physical net (-1 none), line row 1.
inline bool AddString(DDMContext* ctx, const std::vector<std::pair<int32_t, int32_t>>& mm, int16_t level = 1,
                      int32_t phys = -1) {
  tolva::test::StringBuf b(int32_t(mm.size()));
  b.head()->level = level;
  b.head()->lineNo = 1;
  b.head()->physNet = phys;
  for (size_t k = 0; k < mm.size(); ++k) b.Add(k ? kSigPointLine : kSigPointFirst, mm[k].first * kMm, mm[k].second * kMm);
  return DDM_RegistorSigLine(ctx, b.data(), kNetNo, "N", "") > 0;
}

// Calls fn(string) for every string record of the net in the running
// editor's work store.
template <typename Fn>
void ForEachNetString(Fn fn) {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return;
  if (NetGrpData* grp = NetGrpFind(ctx, kNetNo))
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t k = 0; auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, k)); ++k)
          if (s->kind == kSigKindString) fn(s);
  DDM_Close(ctx);
}

// The editor up and painted, clicks landing on the 1 mm grid.
inline bool Ready(tolva::program::Editor& editor) {
  if (!editor.Started()) return false;
  editor.Settle();
  return editor.SetInputGrid(kMm);
}
// Ready, and the command of the menu item waiting for its first point.
inline bool StartFromMenu(tolva::program::Editor& editor, int menuId) {
  return Ready(editor) && editor.MenuId(menuId) && editor.WaitRequest(DIN_REQ_POINT);
}

}  // namespace nets_program
