// The plane-to-figure commands.
//
// NOTES ON THE DESIGN
// (1) Each conversion is one edit batch: the picked plane (or the planes the
//     box meets) held and shown highlighted, the figure lines stored joined
//     as added (their store announces them), the planes deleted; then one
//     commit: the planes reported deleted, the end of changes, one repaint.
// (2) A plane is deleted only once all the figure lines are stored; when
//     the design takes no more, the batch is taken back: the lines stored
//     go again (reported deleted) and the planes are let go as they were.
#include "editor/planes/plane_to_fig_cmd.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch_plane.h"
#include "core/tables/line_table.h"
#include "editor/figure/fig_command.h"
#include "editor/planes/plane_box_list.h"
#include "editor/planes/plane_catch.h"
#include "editor/planes/plane_figure_records.h"
#include "editor/planes/plane_marked.h"
#include "editor/planes/planes_commands.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/view_area.h"

namespace {

constexpr uint32_t kBoxMark = 0x0002;

// The question with the active line's number and width (millimetres); true
// for OK.
bool Confirmed(const FigCmd& c) {
  void* lines = TLL_Of(c.ctx);
  const int32_t no = lines ? TLL_GetActiveLTblNo(lines) : 0;
  const double width = lines ? TLL_Get_ZLinWidth(lines, no) / kUnitsPerMm : 0.0;
  char text[160];
  std::snprintf(text, sizeof text, "ライン番号 %ld　ライン幅%.3lf で閉図形化します。よろしいですか？", static_cast<long>(no),
                width);
  return VIEW_MessageBox(c.view, text, "閉図形化", plat::MB_OKCANCEL | plat::MB_ICONQUESTION) == plat::IDOK;
}

// The held planes made figure lines and deleted, or, refused or when the
// design takes no more lines, let go as they were.
void Convert(FigCmd& c, EditBatch& batch) {
  PlaneEditKind& held = batch.Kind<PlaneEditKind>();
  const bool asked = Confirmed(c);
  bool made = asked;
  for (size_t i = 0; made && i < held.Count(); ++i)
    if (const DataPH* p = held.Page(i)) made = PzbPlaneToFigLines(c.ctx, p, batch) != 0;
  if (!made) {
    if (asked) c.Beep(plat::MB_ICONHAND);  // the design took no more figure lines
    batch.TakeBack(c.ctx);
    return;
  }
  for (size_t i = 0; i < held.Count(); ++i)
    if (DataPH* p = held.Page(i)) p->status |= kPlanePageDeleted;
  batch.Commit(c.ctx);
}

void OnePoint(FigCmd& c, DinRequest* req) {
  const FmtXY at = FigCursorPoint(req);
  DIN_DropLastItem(req);
  DataPH* plane = PzbCatchEditable(c.ctx, at.x, at.y);
  if (!plane) {
    c.Beep(plat::MB_ICONASTERISK);
    return;
  }
  EditBatch batch(c.view);
  if (!batch.Kind<PlaneEditKind>().Touch(c.ctx, c.view, dam_GetPageNo(plane), PlaneEditKind::Hold::kPickedInView))
    return;
  Convert(c, batch);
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
  std::vector<int16_t> marked;
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
    if ((p->status & kBoxMark) && !(p->status & kPlanePageDeleted)) marked.push_back(dam_GetPageNo(p));
  PzbClearStatus(kBoxMark);
  EditBatch batch(c.view);
  batch.Kind<PlaneEditKind>().Touch(c.ctx, c.view, marked, PlaneEditKind::Hold::kPickedInView);
  Convert(c, batch);
}

// Finish, back, close and terminate, alike for both commands.
StepCommand ToFigureCommand(int type, int prompt, void (*input)(FigCmd&, DinRequest*)) {
  StepCommand d;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.start = [type, prompt](StepCmd& c, int) {
    c.Push(type, prompt, 0);
    return StepNext::kStay;
  };
  d.steps = {{.step = 0, .input = [input](StepCmd& c, const StepAns& a) {
                input(c, a.req);
                return StepNext::kStay;
              }}};
  return d;
}

}  // namespace

int PzbPlaneToFigLines(DDMContext* ctx, const DataPH* plane, EditBatch& batch) {
  if (!plane) return 0;
  void* lines = TLL_Of(ctx);
  const int32_t lineNo = lines ? TLL_GetActiveLTblNo(lines) : 0;
  const auto level = static_cast<int16_t>(dam_Get_key_of_DataPH(plane, 1));
  for (std::vector<QNFigRec>& chain : PzbPlaneFigRecords(plane, lineNo))
    for (QNFigRec& rec : chain) {
      DataPH* page = nullptr;
      QNFigRec* stored = PDL_InsertNewData(level, &rec, &page);
      if (!stored) return 0;
      batch.Added(ctx, page, stored);
    }
  return 1;
}

int CMD_PlaneToFigure(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = ToFigureCommand(DIN_REQ_POINT, PROMPT_PLANE, OnePoint);
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_PlaneToFigureBox(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = ToFigureCommand(DIN_REQ_BOX, PROMPT_PLANE_TO_FIGURE_BOX, BoxCorners);
  return StepCommandCall(row, flag, req, cmd);
}
