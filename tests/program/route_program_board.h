// The routing program tests' board and net: level 1 ready for routing,
// through pins of the redraw board's via row registered on net 5, and a
// net's live strings, vias and rats read from the running editor's work
// store.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "core/base/grid/grid.h"
#include "core/base/grid/grid_object.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/db/store/root_pages.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/pin_ref.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/rats_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/sig_strings.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/line_table.h"
#include "core/tables/via_table.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "tests/core/display/redraw_board.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/core/tables/line_row_fixture.h"

namespace route_program {

constexpr int32_t kNetNo = 5, kMm = 100000;

// Line row 1 (the redraw board's aperture 2) active; level 1 on layer 1,
// listed and active. The level rows for more settings, or null when the
// table has fewer than minRows.
inline LevelRec* RouteLevelOne(DDMContext* ctx, int32_t minRows = 3) {
  tolva::test::SetLineAperture(ctx, 1, 2);
  tLL_SetActiveLTblNo(DDM_Open_LineLineTable(ctx), 1);
  DataPH* lt = DDM_Open_LevelTable(ctx);
  int32_t rows = 0;
  LevelRec* row = TLV_LevelRows(lt, &rows);
  if (rows < minRows) return nullptr;
  row[1].layer = 1;
  TLV_SetLevStatus(lt, 1, kLevStatusListed | 1);
  TLV_SetActiveLevel(lt, 1);
  return row;
}

// A string of net 5 on level 1 and line row 1 (element number 1) whose
// points lie along y = 10 mm, 10 mm apart from x = 10 mm.
inline bool RowString(DDMContext* ctx, int points) {
  tolva::test::StringBuf s(points);
  s.head()->level = 1;
  s.head()->lineNo = 1;
  s.head()->elementNo = 1;
  for (int i = 0; i < points; ++i) s.Add(i ? kSigPointLine : kSigPointFirst, (10 + 10 * i) * kMm, 10 * kMm);
  return DDM_RegistorSigLine(ctx, s.data(), kNetNo, "N", "") > 0;
}

// The points of the net's live strings, in list order.
using Points = std::vector<std::pair<int32_t, int32_t>>;
inline std::vector<Points> LiveStrings(int32_t net = kNetNo) {
  std::vector<Points> out;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return out;
  if (NetGrpData* grp = NetGrpFind(ctx, net))
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t k = 0; auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, k)); ++k) {
          if (s->kind != kSigKindString || (s->status & kSigStsDeleted)) continue;
          Points p;
          for (int32_t j = 0; j < s->used; ++j) p.push_back({SigStringPoint(s, j)->x, SigStringPoint(s, j)->y});
          out.push_back(p);
        }
  DDM_Close(ctx);
  return out;
}

// A one-pin part at the point whose pin is registered on the net.
inline bool Pin(DDMContext* ctx, FmtXY at, int32_t net = kNetNo) {
  SymPlace* part = tolva::test::AddTestPart(ctx, "U", {"P"}, {{1, "P", redraw_board::kViaRow, at.x, at.y}});
  QNFigRec* fig = nullptr;
  ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) { fig = static_cast<QNFigRec*>(page); });
  if (!fig) return false;
  fig->lgNet = net;
  fig->phNet = -1;
  void* pinPage = DDM_GetSymPinPage_QnPinPage(ctx, fig);
  SymPin* pin = pinPage ? DDM_GetSymPinAdr_QnPin(ctx, fig, 0, pinPage) : nullptr;
  if (!pin) return false;
  pin->viaNo = redraw_board::kViaRow;
  pin->x = at.x;
  pin->y = at.y;
  PinRef ref{};
  DDM_MakeFmtPinRef(&ref, ctx, DAM_GetPageNo(ctx->dam, part), 0, -1);
  return DDM_RegistorPinRef(ctx, &ref, net, "N", "") > 0;
}

struct Counts {
  int strings = 0, vias = 0, rats = 0;
};
inline Counts NetCounts() {
  Counts c;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return c;
  if (NetGrpData* grp = NetGrpFind(ctx, kNetNo)) {
    ForEachLiveRats(ctx, grp, [&](const Rats&) { ++c.rats; });
    for (int32_t i = 0; i < grp->count; ++i) {
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigVia))
        ForEachLiveViaOfPage(ctx, page, [&](const SigVia&) { return ++c.vias, false; });
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t k = 0; auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, k)); ++k)
          c.strings += s->kind == kSigKindString && !(s->status & kSigStsDeleted);
    }
  }
  DDM_Close(ctx);
  return c;
}

// The view showing lines and vias, the redraw board's pad tables, and
// routing levels 1 and 2 on layers 1 and 2, listed, each on its via layer
// (the vias and pins are found through them), level 1 active
// (RouteLevelOne). The level rows, or null.
inline LevelRec* RouteTwoLevels(DDMContext* ctx, int32_t minRows = 3) {
  WIN_SetLineDispMode(ctx, 1);
  WIN_SetViaDispMode(ctx, 3);
  if (!redraw_board::PadTables(ctx)) return nullptr;
  LevelRec* row = RouteLevelOne(ctx, minRows);
  if (!row) return nullptr;
  row[2].layer = 2;
  DataPH* lt = DDM_Open_LevelTable(ctx);
  TLV_SetLevStatus(lt, 2, kLevStatusListed | 2);
  for (int16_t k = 1; k <= 2; ++k) TLV_SetViaLayerIdx(lt, k, k);
  return row;
}

// RouteTwoLevels with the pad tables' via row active: the two levels are
// joined by vias.
inline LevelRec* RouteTwoLevelsWithVias(DDMContext* ctx, int32_t minRows = 3) {
  LevelRec* row = RouteTwoLevels(ctx, minRows);
  if (!row) return nullptr;
  void* vt = DDM_Open_ViaTable(ctx);
  TVT_Get_QNViaTblRec(vt, redraw_board::kViaRow)->setMode = kViaSetUser;
  TVT_Set_ActiveQNViaNo(vt, redraw_board::kViaRow);
  return row;
}

// Two routing levels (RouteTwoLevels) with level 3 the rats level, and net
// N with a through pin at each point, drawing its rats on level 3 with line
// row 1. False when a step fails.
inline bool RatsNetWithPins(DDMContext* ctx, std::initializer_list<FmtXY> pins) {
  LevelRec* row = RouteTwoLevels(ctx, 4);
  if (!row) return false;
  row[3].levelCode = (row[3].levelCode & ~0xFu) | 14;  // the rats level
  NetGrpData* g = DDM_NetGrpCreate(ctx, kNetNo, "N", "", 0);
  if (!g || DDM_PCBInf_AddNetPage(ctx, g) <= 0) return false;
  for (FmtXY at : pins)
    if (!Pin(ctx, at)) return false;
  g = NetGrpFind(ctx, kNetNo);  // the pins' registration may move the net's record
  if (!g) return false;
  g->ratsLevel = 3;
  g->ratsLineNo = 1;
  return true;
}

// A rats line of net N between through pins at (10, 10) and (30, 20) mm, two
// routing levels and a via row.
inline bool RatsBetweenTwoPins(DDMContext* ctx) {
  if (!RouteTwoLevelsWithVias(ctx)) return false;
  NetGrpData* g = DDM_NetGrpCreate(ctx, kNetNo, "N", "", 0);
  if (!g || DDM_PCBInf_AddNetPage(ctx, g) <= 0) return false;
  if (!Pin(ctx, {10 * kMm, 10 * kMm}) || !Pin(ctx, {30 * kMm, 20 * kMm})) return false;
  Rats r{};
  DDM_MakeFmtRats(ctx, 3, 1, 10 * kMm, 10 * kMm, 30 * kMm, 20 * kMm, 0, 0, &r);
  if (DDM_RegistorRats(ctx, &r, kNetNo, "N", "") <= 0) return false;
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{20 * kMm, 15 * kMm});
  return true;
}

}  // namespace route_program
