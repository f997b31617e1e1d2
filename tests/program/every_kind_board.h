// A design with every element kind for the output commands' program tests,
// as the work file "board" in the test folder: the seeded board (figure
// lines on levels 1-8, two signal strings, one part of ten pins, three
// signal vias) with D10 on the pin pad, D11 on the via pad and a 0.2 mm D12
// (base size 3) for the lines, texts and planes of row 1; and on level 1 an
// arc, the text "AA" of a one-stroke "A", and a 20 x 10 mm plane at
// (100, 100) mm. Levels 1 and 2 are the via layers of the pads.
#pragma once
#include <cstdio>

#include "core/base/font/font.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/env_paths.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/text_line_table.h"
#include "platform/paths.h"
#include "tests/core/display/redraw_board.h"
#include "tests/support/test_env.h"

namespace every_kind {

constexpr int32_t kMm = 100000;

template <typename Row>
inline Row* LineFamilyRow(void* table, int32_t k) {
  return reinterpret_cast<Row*>(static_cast<char*>(table) + kDataPHBytes + 16 + size_t(k) * sizeof(Row));
}

// The seeded board (figure lines on levels 1-8, two signal strings, one part
// of ten pins, three signal vias) with D10 on the pin pad, D11 on the via
// pad and a 0.2 mm D12 for the lines, texts and planes of row 1; and on
// level 1 an arc, the text "AA" of a one-stroke "A", and a 20 x 10 mm plane
// at (100, 100) mm. Levels 1 and 2 are the via layers of the pads.
inline bool EveryKind(DDMContext* ctx) {
  if (!redraw_board::PadTables(ctx)) return false;
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "board");
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  if (!redraw_board::Build(ctx, {8, 2, 10, 3})) return false;
  // Levels 1 and 2 are the via layers 1 and 2 the pads are given on.
  for (int16_t k = 1; k <= 2; ++k) TLV_SetViaLayerIdx(DDM_Open_LevelTable(ctx), k, k);
  DataPH* sizes = DDM_Open_APSizeTable(ctx);
  TszTblRec* lineSize = TSZ_Get_TszTblRec(sizes, 3);
  if (!lineSize) return false;
  TSZ_Get_TszTblRec(sizes, 1)->dCode = 10;
  TSZ_Get_TszTblRec(sizes, 2)->dCode = 11;
  *lineSize = TszTblRec{};
  lineSize->number = 3, lineSize->dCode = 12, lineSize->outX = lineSize->outY = 20000;
  LineFamilyRow<ZLinTbl>(DDM_Open_LineLineTable(ctx), 1)->aptNo = 3;
  LineFamilyRow<TLtblRec>(DDM_Open_TextLineTable(ctx), 1)->aptNo = 3;
  LineFamilyRow<PlnLinTbl>(DDM_Open_PlaneLineTable(ctx), 1)->aptNo = 3;

  QNFigRec arc{};
  FmtXY s{60 * kMm, 50 * kMm}, e{50 * kMm, 60 * kMm}, c{50 * kMm, 50 * kMm};
  int32_t r = 10 * kMm;
  PDL_MakeNewQNArc(kFigKindArcCcw, &arc, 1, -1, -1, -1, kPdlArcGiven, &s, &e, nullptr, &c, &r);
  if (!PDL_InsertNewData(1, &arc, nullptr)) return false;

  const FontPoint stroke[] = {{10, 0}, {0, 0}, {5, 10}};
  FNT_Entry('A', 3, stroke);
  TextRec text{};
  text.kind = kTextKind;
  text.textLineNo = 1;
  text.x = 30 * kMm, text.y = 30 * kMm;
  text.width = text.height = 2 * kMm;
  text.count = 2;
  text.codes[0] = text.codes[1] = 'A';
  if (!PDT_InsertNewData(1, &text, nullptr)) return false;

  DataPH* plane = PZB_AppendPlanePage(1, 0, 4, 0, nullptr);
  if (!plane) return false;
  auto* recs = static_cast<PzbRec*>(DAM_GetPageData(plane));
  recs[0].head = MakePzbHead(kPzbOutlineHead, 1, 5, 0);
  recs[0].head.ox = 100 * kMm, recs[0].head.oy = 100 * kMm;
  // The head's first record repeats the start point, as every plane page has it.
  const int32_t corners[5][2] = {{0, 0}, {0, 0}, {20, 0}, {20, 10}, {0, 10}};
  for (int i = 0; i < 5; ++i) {
    recs[1 + i] = PzbRec{};
    recs[1 + i].pt.kind = i == 1 ? kPzbStartPoint : kPzbPoint;
    recs[1 + i].pt.lineNo = 1;
    recs[1 + i].pt.x = corners[i][0] * kMm, recs[1 + i].pt.y = corners[i][1] * kMm;
  }
  plane->cnt = 6;
  return true;
}

}  // namespace every_kind
