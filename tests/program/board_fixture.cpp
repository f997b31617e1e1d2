#include "tests/program/board_fixture.h"

#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/planes/plane_page.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "tests/core/db/planes/plane_page_builder.h"
#include "tests/core/display/redraw_board.h"

namespace tolva::program {

namespace {

void Line(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x1, y1, x2, y2);
  DataPH* page = nullptr;
  PDL_InsertNewData(level, &r, &page);
}

void Text(int16_t level, int32_t x, int32_t y, const std::string& s) {
  TextRec t{};
  t.kind = kTextKind;
  t.textLineNo = 1;
  t.x = x;
  t.y = y;
  t.width = int32_t(s.size()) * 2 * kMm;
  t.height = 3 * kMm;
  t.corner[0] = {x, y + t.height};
  t.corner[1] = {x, y};
  t.corner[2] = {x + t.width, y + t.height};
  t.corner[3] = {x + t.width, y};
  t.count = int16_t(s.size());
  for (size_t i = 0; i < s.size(); ++i) t.codes[i] = static_cast<uint8_t>(s[i]);
  DataPH* page = nullptr;
  PDT_InsertNewData(level, &t, &page);
}

}  // namespace

bool BuildBoard(DDMContext* ctx) {
  WIN_SetLineDispMode(ctx, 1);
  WIN_SetViaDispMode(ctx, 3);
  // Levels 1 and 2 are the copper layers 1 and 2 of a two-layer board (a new
  // design leaves every level on layer 0); the pads' via layers follow them.
  int32_t levels = 0;
  LevelRec* level = TLV_LevelRows(DDM_Open_LevelTable(ctx), &levels);
  if (!level || levels < 2) return false;
  level[1].layer = 1, level[2].layer = 2;
  // Their pads are those of via layers 1 and 2, so a click finds a pad there.
  for (int16_t k = 1; k <= 2; ++k) TLV_SetViaLayerIdx(DDM_Open_LevelTable(ctx), k, k);
  if (!redraw_board::PadTables(ctx)) return false;
  // The pad rows count as set by the user (a loaded design keeps them).
  void* vt = DDM_Open_ViaTable(ctx);
  for (int32_t row : {redraw_board::kPinRow, redraw_board::kViaRow}) TVT_Get_QNViaTblRec(vt, row)->setMode = kViaSetUser;
  Line(1, 0, 0, kBoardW, 0);
  Line(1, kBoardW, 0, kBoardW, kBoardH);
  Line(1, kBoardW, kBoardH, 0, kBoardH);
  Line(1, 0, kBoardH, 0, 0);
  Line(2, kDiagX1, kDiagY1, kDiagX2, kDiagY2);
  QNFigRec via{};
  via.kind = kFigKindVia;
  via.tableNo = redraw_board::kViaRow;
  via.p.pos.x = kViaX;
  via.p.pos.y = kViaY;
  DataPH* page = nullptr;
  PDV_InsertNewData(&via, &page);
  if (!redraw_board::Part(ctx, 1, kPartX, kPartY)) return false;
  using plane_test::Pt;
  constexpr uint16_t P = kPzbPoint, S = kPzbStartPoint;
  const int32_t a = 35 * kMm, b = 5 * kMm, c = 55 * kMm, d = 20 * kMm;  // the plane's box
  const int32_t ia = 42 * kMm, ib = 9 * kMm, ic = 48 * kMm, id = 15 * kMm;  // its island
  DataPH* plane = plane_test::BuildPlanePage({{kPzbOutlineHead, 0, 0, {{P, a, b}, {S, a, b}, {P, c, b}, {P, c, d}, {P, a, d}}},
                              {kPzbIslandHead, 0, 0, {{P, ia, ib}, {S, ia, ib}, {P, ia, id}, {P, ic, id}, {P, ic, ib}}}},
                             1, 1);
  // The page's area is its contours' box, as the commands that make planes keep it.
  MinMaxRect box{};
  PZB_ReCalcArea(&box, plane);
  DAM_SetArea(ctx->dam, DAM_GetPageData(plane), box.minx, box.miny, box.maxx, box.maxy, nullptr);
  Text(1, 5 * kMm, 30 * kMm, "TOLVA");
  return true;
}

}  // namespace tolva::program
