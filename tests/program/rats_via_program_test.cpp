// The ratsnest regeneration and the signal via delete in the running
// program: from the menu with view clicks, the design checked afterwards.
#include <gtest/gtest.h>

#include <array>
#include <set>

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
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/via_table.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "tests/core/display/redraw_board.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

// Coordinates run at 100000 units to the millimetre, so the via at 30 mm is stored at x = 3000000.
constexpr int32_t kNetNo = 5, kMm = 100000;
using Segment = std::array<int32_t, 4>;

// Builds a one-pin part and ties its pin to the net in two places: the net number in the part's
// figure record, and a pin reference registered on the net. False as soon as a lookup or the
// registration fails.
bool Pin(DDMContext* ctx, FmtXY at) {
  SymPlace* part = tolva::test::AddTestPart(ctx, "U", {"P"}, {{1, "P", redraw_board::kViaRow, at.x, at.y}});
  QNFigRec* fig = nullptr;
  // The walk overwrites fig on each page, so the last pin figure page is kept; fig stays null when
  // the part has none.
  ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) { fig = static_cast<QNFigRec*>(page); });
  if (!fig) return false;
  fig->lgNet = kNetNo;
  fig->phNet = -1;
  void* pinPage = DDM_GetSymPinPage_QnPinPage(ctx, fig);
  SymPin* pin = pinPage ? DDM_GetSymPinAdr_QnPin(ctx, fig, 0, pinPage) : nullptr;
  if (!pin) return false;
  pin->viaNo = redraw_board::kViaRow;
  pin->x = at.x;
  pin->y = at.y;
  PinRef ref{};
  DDM_MakeFmtPinRef(&ref, ctx, DAM_GetPageNo(ctx->dam, part), 0, -1);
  return DDM_RegistorPinRef(ctx, &ref, kNetNo, "N", "") > 0;
}

// Level 3 and line row 1 are the same values Board gives the net as ratsLevel and ratsLineNo.
bool AddRats(DDMContext* ctx, FmtXY a, FmtXY z) {
  Rats r{};
  DDM_MakeFmtRats(ctx, 3, 1, a.x, a.y, z.x, z.y, 0, 0, &r);
  return DDM_RegistorRats(ctx, &r, kNetNo, "N", "") > 0;
}

// Three pins in a row (the middle one at 12 mm, joined to nothing), a via
// at 30 mm with a rats line to the pin at 20 mm.
bool Board(DDMContext* ctx) {
  WIN_SetViaDispMode(ctx, 3);
  if (!redraw_board::PadTables(ctx)) return false;
  DataPH* lt = DDM_Open_LevelTable(ctx);
  int32_t rows = 0;
  LevelRec* row = TLV_LevelRows(lt, &rows);
  // Row index 3 is written below, so four rows are the least that will do.
  if (rows < 4) return false;
  row[1].layer = 1, row[2].layer = 2;
  // Only the low four bits are replaced by 14; the other bits of the code stay as they were.
  row[3].levelCode = (row[3].levelCode & ~0xFu) | 14;  // the rats level
  TLV_SetLevStatus(lt, 1, kLevStatusListed | 1);
  TLV_SetLevStatus(lt, 2, kLevStatusListed | 2);
  for (int16_t k = 1; k <= 2; ++k) TLV_SetViaLayerIdx(lt, k, k);
  NetGrpData* g = DDM_NetGrpCreate(ctx, kNetNo, "N", "", 0);
  if (!g || DDM_PCBInf_AddNetPage(ctx, g) <= 0) return false;
  // Written before the pins are added, since registering on the net may move its record and leave
  // g stale.
  g->ratsLevel = 3;
  g->ratsLineNo = 1;
  for (int32_t x : {10, 12, 20})
    if (!Pin(ctx, {x * kMm, 10 * kMm})) return false;
  SigVia v{};
  DDM_MakeFmtSigVia(ctx, redraw_board::kViaRow, -1, 0, 30 * kMm, 10 * kMm, &v);
  v.elementNo = 900;
  if (!DDM_RegistorSigVia(ctx, &v, kNetNo, "N", "", nullptr)) return false;
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{20 * kMm, 10 * kMm});
  return AddRats(ctx, {10 * kMm, 10 * kMm}, {20 * kMm, 10 * kMm}) &&
         AddRats(ctx, {20 * kMm, 10 * kMm}, {30 * kMm, 10 * kMm});
}

// The set folds equal lines into one while liveRats counts each, so a doubled line shows as a
// count above the set's size.
struct Design {
  std::set<Segment> rats;
  int liveRats = 0;
  int vias = 0;
};
// Opens its own context on the work store and closes it before returning. Without a context or the
// net, the result is empty with zero counts.
Design NetNow() {
  Design d;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return d;
  if (NetGrpData* grp = NetGrpFind(ctx, kNetNo)) {
    ForEachLiveRats(ctx, grp, [&](const Rats& r) {
      Segment s{r.x1, r.y1, r.x2, r.y2};
      // Puts the end with the smaller x first, so a line stored from 20 to 10 mm compares equal to
      // Seg(10, 20).
      if (r.x2 < r.x1) s = {r.x2, r.y2, r.x1, r.y1};
      d.rats.insert(s);
      ++d.liveRats;
    });
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigVia))
        ForEachLiveViaOfPage(ctx, page, [&](const SigVia&) { return ++d.vias, false; });
  }
  DDM_Close(ctx);
  return d;
}

// Give the smaller x first, as NetNow orders its segments; y is 10 mm for both ends.
Segment Seg(int32_t a, int32_t z) { return {a * kMm, 10 * kMm, z * kMm, 10 * kMm}; }

TEST(ProgramRatsVia, RatsAreRegeneratedAndAViaDeletedFromTheMenu) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  // A baseline: the zero expected later then shows a deletion.
  EXPECT_EQ(NetNow().vias, 1);

  // The via at 30 mm goes, and its rats are rebuilt between their far ends.
  ASSERT_TRUE(editor.MenuId(40336));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(30 * kMm, 10 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(editor.Pixel(30 * kMm, 10 * kMm));  // yes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(30 * kMm, 10 * kMm), true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());
  Design d = NetNow();
  EXPECT_EQ(d.vias, 0);
  // The via's only rats line led to the pin at 20 mm. With a single far end there is nothing to
  // join, so just the 10 to 20 line remains.
  EXPECT_EQ(d.rats, (std::set<Segment>{Seg(10, 20)}));

  // The regeneration replaces the rats between pins by the shortest ones,
  // the pin left out joined too; asked again it gives the same net, with no
  // rats twice.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(editor.MenuId(40372));
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
    editor.Click(editor.Pixel(20 * kMm, 10 * kMm));
    ASSERT_TRUE(editor.WaitIdle());
    d = NetNow();
    // Joining through the middle pin takes 2 + 8 = 10 mm; keeping the 10 to 20 line and adding 10
    // to 12 would take 12 mm.
    EXPECT_EQ(d.rats, (std::set<Segment>{Seg(10, 12), Seg(12, 20)})) << "round " << round;
    EXPECT_EQ(d.liveRats, 2) << "round " << round;
  }
}

}  // namespace
