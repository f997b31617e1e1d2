// The plane-to-figure commands.
//
// NOTES ON THE DESIGN
// (1) Picking and marking report the planes locked, and giving them up or
//     deleting them reports them as that does (PzbSetSelect, PzbSetSelectAll,
//     PzbDeleteSelect); the command adds only the end of changes, so each
//     plane is announced once per change.
// (2) A plane is deleted only once all its figure lines are stored.
#include "editor/planes/plane_to_fig_cmd.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/concurrent/member_client.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/line_table.h"
#include "editor/figure/fig_command.h"
#include "editor/planes/plane_box_list.h"
#include "editor/planes/plane_catch.h"
#include "editor/planes/plane_figure_records.h"
#include "editor/planes/plane_marked.h"
#include "editor/planes/plane_select_one.h"
#include "editor/planes/plane_whole_ops.h"
#include "editor/planes/planes_commands.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/view_area.h"

namespace {

constexpr int kPromptPlane = 6, kPromptBox = 148;
constexpr uint32_t kBoxMark = 0x0002;

void Flush() { TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, 0, 0, 0, 0, 0, 0, 0, 0, nullptr); }

// The question with the active line's number and width (millimetres); true
// for OK.
bool Confirmed(const FigCmd& c) {
  void* lines = TLL_Get_TllClass();
  const int32_t no = lines ? TLL_GetActiveLTblNo(lines) : 0;
  const double width = lines ? TLL_Get_ZLinWidth(lines, no) / 100000.0 : 0.0;
  char text[160];
  std::snprintf(text, sizeof text, "ライン番号 %ld　ライン幅%.3lf で閉図形化します。よろしいですか？", static_cast<long>(no),
                width);
  return VIEW_MessageBox(c.view, text, "閉図形化", plat::MB_OKCANCEL | plat::MB_ICONQUESTION) == plat::IDOK;
}

void OnePoint(FigCmd& c, DinRequest* req) {
  const FmtXY at = FigCursorPoint(req);
  DIN_DropLastItem(req);
  DataPH* plane = PzbCatchEditable(c.ctx, at.x, at.y);
  if (!plane) {
    c.Beep(plat::MB_ICONASTERISK);
    return;
  }
  const int16_t page = dam_GetPageNo(plane);
  PzbSetSelect(plane, 0, 1, 1);
  const bool asked = Confirmed(c);
  const bool made = asked && PzbPlaneToFigLines(plane);
  if (!made) {
    if (asked) c.Beep(plat::MB_ICONHAND);  // the design took no more figure lines
    PzbSetSelect(dam_GetDataInPage(kKindPlanes, page), 0, 0, 1);
    return;
  }
  plane = dam_GetDataInPage(kKindPlanes, page);
  PzbSetSelect(plane, 0, 0, 0);
  PzbMarkPageDeleted(plane, 1);
  TZMC_UpdateData(TZMC_GetClient(), kTzmcDelete, kPageCodePlanePage, 0, 0, PzbElementNo(plane), 0, 0, 0, 0, nullptr);
  Flush();
}

void BoxCorners(FigCmd& c, DinRequest* req) {
  const FmtXY a = FigCursorPoint(req, 1), b = FigCursorPoint(req, 2);
  DIN_DropLastItem(req);
  DIN_DropLastItem(req);
  const MinMaxRect box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  if (PzbSelectBox(c.ctx, 1, 0, box, kBoxMark) == 0) {
    c.Beep(plat::MB_OK);
    return;
  }
  PzbSetSelectAll(kBoxMark, 0, 1);
  MinMaxRect area{};
  PzbGetSelectArea(c.ctx, c.view, kBoxMark, 1, 0, area);
  const int32_t extent[4] = {area.minx, area.miny, area.maxx, area.maxy};
  VIEW_Invalidate(extent, 1, 1);
  Flush();
  const bool asked = Confirmed(c);
  if (asked && PzbMarkedToFigLines(kBoxMark)) {
    PzbDeleteSelect(kBoxMark, 1);
  } else {
    if (asked) c.Beep(plat::MB_ICONHAND);
    PzbSetSelectAll(kBoxMark, 0, 0);
  }
  PzbClearStatus(kBoxMark);
  VIEW_Invalidate(extent, 1, 1);
  Flush();
}

// Finish, back, close and terminate, alike for both commands.
int Answer(FigCmd& c, DinRequest* req, void (*input)(FigCmd&, DinRequest*)) {
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT:
      input(c, req);
      return 0;
    case DIN_ANS_FINISH:
    case DIN_ANS_BACK:
      if (FigModesWereOn()) return 0;
      return c.End(false);
    case DIN_ANS_CLOSE:
      DIN_SetCloseReply(req, 1);
      return 0;
    case DIN_ANS_TERMINATE:
      FUNC_ResetZahyouModes();
      return c.End(false);
    default:
      return 2;
  }
}

}  // namespace

int PzbPlaneToFigLines(const DataPH* plane) {
  if (!plane) return 0;
  void* lines = TLL_Get_TllClass();
  const int32_t lineNo = lines ? TLL_GetActiveLTblNo(lines) : 0;
  const auto level = static_cast<int16_t>(dam_Get_key_of_DataPH(plane, 1));
  for (std::vector<QNFigRec>& chain : PzbPlaneFigRecords(plane, lineNo))
    for (QNFigRec& rec : chain) {
      DataPH* page = nullptr;
      if (!PDL_InsertNewData(level, &rec, &page)) return 0;
    }
  return 1;
}

int PzbMarkedToFigLines(uint32_t bits) {
  int ok = 1;
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
    if ((p->status & bits) && !(p->status & kPlanePageDeleted) && !PzbPlaneToFigLines(p)) ok = 0;
  return ok;
}

int CMD_PlaneToFigure(const FuncTblRec* row, int flag, DinRequest* req) {
  return FigCommandCall(
      row, flag, req,
      [](FigCmd& c) {
        c.Push(DIN_REQ_POINT, kPromptPlane, 0);
        return 0;
      },
      [](FigCmd& c, DinRequest* r) { return Answer(c, r, OnePoint); });
}

int CMD_PlaneToFigureBox(const FuncTblRec* row, int flag, DinRequest* req) {
  return FigCommandCall(
      row, flag, req,
      [](FigCmd& c) {
        c.Push(DIN_REQ_BOX, kPromptBox, 0);
        return 0;
      },
      [](FigCmd& c, DinRequest* r) { return Answer(c, r, BoxCorners); });
}
