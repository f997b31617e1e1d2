// The aligned placement commands: the target set and release by box, and the
// placement of every target part into boxes.
//
// NOTES ON THE DESIGN
// (1) The target commands mark the parts of the current box with command mark
//     2 and hold them while the confirmation waits; the hold is released on
//     every way out of the confirmation, so no part stays held when the
//     command ends there.
// (2) The placement moves the parts with their pins only (no lines follow):
//     the start warns about wired parts.
// (3) Rows hang from their top line: each placed part's extent box gets its
//     left edge at the cursor and its top edge on the row's line; the next
//     row's line is one pitch below the tallest part of the row.
#include "editor/parts/align_cmds.h"

#include <algorithm>
#include <climits>

#include "core/base/geometry/geometry_types.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/display/display_context.h"
#include "core/editops/edit_batch.h"
#include "core/editops/edit_batch_part.h"
#include "core/nets/part_move.h"
#include "core/nets/sym_pages.h"
#include "editor/common/step_command.h"
#include "editor/parts/align_panel.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/part_search.h"
#include "editor/parts/parts_commands.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"

namespace {

constexpr int kFuncTargetSet = 341;
constexpr int kStepBox = 0, kStepConfirm = 1;
constexpr uint32_t kMark = 2;

plat::Hwnd View() { return SHELL_Port().ViewWindow(); }
void Status(const char* utf8) { SHELL_Port().SetStatusText(plat::ToSjis(utf8).c_str()); }
void StatusOfTop() {
  if (DinRequest* top = DIN_TopRequest()) SHELL_Port().SetStatusText(DIN_GetMessage(DIN_GetPromptNo(top)));
}
void Beep(unsigned kind) { SHELL_Port().MessageBeep(kind); }

SymbolRec* Rec(DataPH* part) { return part ? PdpSymRecord(part) : nullptr; }

struct Extent {
  int32_t minX, minY, maxX, maxY;
  int32_t Width() const { return maxX - minX; }
  int32_t Height() const { return maxY - minY; }
};
Extent PartExtentSize(const SymbolRec& s) {
  Extent e{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int k = 0; k < 4; ++k) {
    e.minX = std::min(e.minX, s.body[2 * k]), e.maxX = std::max(e.maxX, s.body[2 * k]);
    e.minY = std::min(e.minY, s.body[2 * k + 1]), e.maxY = std::max(e.maxY, s.body[2 * k + 1]);
  }
  return e;
}

template <typename F>
void ForEachPart(F&& f) {
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (SymbolRec* s = Rec(p)) f(p, *s);
}

// ---- Target set and release ------------------------------------------------------------

bool Setting(const FuncTblRec* row) { return row->funcNo == kFuncTargetSet; }

void PushTargetBox(StepCmd& r, const FuncTblRec* row) {
  r.Push(DIN_REQ_BOX, PROMPT_SILK_CUT_BOX, kStepBox);
  Status(Setting(row) ? "整列配置の対象にする部品をＢＯＸ指定して下さい"
                      : "整列配置対象から解除する部品をＢＯＸ指定して下さい");
}

// Marks the parts meeting the box; false when the box is to be drawn again.
bool TargetBoxMark(const FuncTblRec* row, DDMContext* ctx, DinRequest* req) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  DIN_GetItemPoint(req, 1, &x1, &y1);
  DIN_GetItemPoint(req, 2, &x2, &y2);
  DIN_DropLastItem(req);
  DIN_DropLastItem(req);
  const FmtXY box[4] = {{std::min(x1, x2), std::min(y1, y2)}, {std::max(x1, x2), std::min(y1, y2)},
                        {std::max(x1, x2), std::max(y1, y2)}, {std::min(x1, x2), std::max(y1, y2)}};
  PdpSymClearFlagsAll(kMark);
  DisplaySC sc{};
  const DisplaySC* map = PdpSymViewMapping(View(), &sc);
  int32_t found = 0, wired = 0;
  for (DataPH* p = PdpSymSearch(map, 1, 4, box); p; p = PdpSymSearch(map, 0, 4, box)) {
    Rec(p)->head |= kMark;
    ++found;
    if (DDM_SymPinNetInfCheck(ctx, p)) ++wired;
  }
  if (wired > 0 && Setting(row)) {
    Beep(plat::MB_ICONERROR);
    VIEW_MessageBox(View(), "ラッツネストや配線のある部品を選択しました。再度指定して下さい。", "警告",
                    plat::MB_OK | plat::MB_ICONWARNING);
    return false;
  }
  return found > 0;
}

// The parts of the box held while the confirmation waits (note 1).
struct MarkState {
  EditBatch held;
};

// The held parts let go: marks cleared, told let go, repainted.
void LetGo(const FuncTblRec* row, DDMContext* ctx) { FUNC_RunState<MarkState>(row).held.Commit(ctx); }

// The confirmation answered: the target bits set or cleared on yes, the
// hold released, the next box asked for.
StepNext Confirmed(StepCmd& c, bool yes) {
  c.CloseTop();
  if (yes)
    ForEachPart([&](DataPH*, SymbolRec& s) {
      if ((s.head & kPdpHeld) && (s.head & kMark)) {
        if (Setting(c.row)) s.head |= kPdpAlignTarget;
        else s.head &= ~kPdpAlignTarget;
      }
    });
  LetGo(c.row, c.ctx);
  PushTargetBox(c, c.row);
  return StepNext::kStay;
}

// The box replaces itself with the confirmation.
StepNext MarkBox(StepCmd& c, const StepAns& a) {
  if (!TargetBoxMark(c.row, c.ctx, a.req)) return StepNext::kStay;
  c.CloseTop();
  MarkState& ms = FUNC_RunState<MarkState>(c.row);
  ms.held = EditBatch(View());
  ms.held.Kind<PartEditKind>().TouchMarked(c.ctx, View(), kMark);
  c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kStepConfirm);
  return StepNext::kStay;
}

// A box's first corner, given, is taken back and the box asked for again;
// else the command ends.
StepNext DropCorner(StepCmd& c, const StepAns& a) {
  if (StepDropPointOrEnd(c, a) == StepNext::kEnd) return StepNext::kEnd;
  c.CloseTop();
  PushTargetBox(c, c.row);
  return StepNext::kStay;
}

// The engine may close a box that has no corner yet.
bool NoCornerYet(StepCmd&) {
  const DinRequest* top = DIN_TopRequest();
  return top && DIN_GetItemCount(top) == 0;
}

StepCommand AlignTargetMark() {
  StepCommand d;
  d.steps = {{.step = kStepBox, .input = MarkBox, .back = DropCorner, .mayClose = NoCornerYet, .finishBacks = true},
             {.step = kStepConfirm,
              .yes = [](StepCmd& c, const StepAns&) { return Confirmed(c, true); },
              .no = [](StepCmd& c, const StepAns&) { return Confirmed(c, false); },
              .back =
                  [](StepCmd& c, const StepAns& a) {
                    LetGo(c.row, c.ctx);  // the held parts let go before anything else
                    return DropCorner(c, a);
                  },
              .leave = [](StepCmd& c, const StepAns&) { LetGo(c.row, c.ctx); },
              .closable = 0,
              .finishBacks = true}};
  d.start = [](StepCmd& c, int) {
    PushTargetBox(c, c.row);
    return StepNext::kStay;
  };
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_PARTS;
  d.cursorJump = false;
  return d;
}

// ---- Placement ---------------------------------------------------------------------------

// What a run keeps between its steps: its run's (FUNC_RunState).
struct PlaceState {
  bool built = false;
  std::vector<AlignTargetEntry> list;
  int32_t left = 0, right = 0, bottom = 0, top = 0;
  int32_t cx = 0, cy = 0;
  int32_t remaining = 0;
};

DataPH* PartOf(const AlignTargetEntry& e) { return PdpSymPageByNo(e.page); }

void PushPlaceBox(StepCmd& r, const char* status) {
  r.Push(DIN_REQ_BOX, PROMPT_ZOOM_BOX, kStepBox);
  Status(status);
}

void PlaceOne(PlaceState& ps, DDMContext* ctx, DataPH* part, const Extent& e) {
  SymbolRec& s = *Rec(part);
  const int32_t nx = s.x + (ps.cx - e.minX), ny = s.y + (ps.cy - e.maxY);
  s.head &= ~kPdpAlignTarget;
  // Held in use while the core moves it; the commit lets it go and repaints
  // where it stood and where it stands.
  EditBatch batch(View());
  batch.Kind<PartEditKind>().Touch(ctx, View(), part, 1);
  const PdpPlacement place{(static_cast<int32_t>(s.placement) >> 8) / 1000.0, int32_t(s.placement & 1),
                           int32_t((s.placement >> 1) & 1)};
  DDM_MoveSymbol(ctx, batch, s.x, s.y, nx, ny, &place, &place, part, nullptr);
  batch.Commit(ctx);
}

// One row: 1 next row, 2 box full with parts left, 0 all placed.
int PlaceRow(PlaceState& ps, DDMContext* ctx, int32_t pitch) {
  const int32_t rowX = ps.cx;
  ps.cx += pitch;
  ps.cy -= pitch;
  int32_t tallest = 0, placed = 0;
  for (AlignTargetEntry& t : ps.list) {
    if (t.placed) continue;
    DataPH* part = PartOf(t);
    if (!part) continue;
    const Extent e = PartExtentSize(*Rec(part));
    // A part too wide for what is left of the row is skipped; a later one
    // may still fit.
    if (int64_t(ps.cx) + e.Width() + pitch > ps.right) continue;
    if (int64_t(ps.cy) - e.Height() - pitch < ps.bottom) break;
    PlaceOne(ps, ctx, part, e);
    t.placed = 1;
    ps.cx += e.Width() + pitch;
    tallest = std::max(tallest, e.Height());
    ++placed;
    --ps.remaining;
  }
  if (ps.remaining > 0 && placed > 0) {
    ps.cx = rowX;
    ps.cy -= tallest;
    return 1;
  }
  return ps.remaining > 0 ? 2 : 0;
}

// 0 all placed, 1 the box is full, -3 a box without width or height.
int PlaceRun(PlaceState& ps, DDMContext* ctx, FmtXY a, FmtXY b, int32_t pitch) {
  if (!ps.built) {
    ps.list = AlignTargetList_Build();
    ps.built = true;
    // What the list holds is what can be placed: a count that could never
    // reach 0 would report every box full.
    ps.remaining = int32_t(ps.list.size());
  }
  if (ps.remaining <= 0) return 0;
  if (a.x == b.x || a.y == b.y) {
    Beep(plat::MB_ICONINFORMATION);
    return -3;
  }
  ps.left = std::min(a.x, b.x), ps.right = std::max(a.x, b.x);
  ps.bottom = std::min(a.y, b.y), ps.top = std::max(a.y, b.y);
  ps.cx = ps.left, ps.cy = ps.top;
  int rc = 1;
  while ((rc = PlaceRow(ps, ctx, pitch)) == 1) {
  }
  return rc == 2 ? 1 : 0;
}

void EndPlacement(StepCmd& c) {
  PlaceState& ps = FUNC_RunState<PlaceState>(c.row);
  ps.list.clear();
  ps.built = false;
}

StepNext PlaceBox(StepCmd& c, const StepAns& a) {
  const int32_t pitch = static_cast<int32_t>(AlignPitch_Current() * kUnitsPerMm);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  DIN_GetItemPoint(a.req, 1, &x1, &y1);
  DIN_GetItemPoint(a.req, 2, &x2, &y2);
  DIN_DropLastItem(a.req);
  DIN_DropLastItem(a.req);
  Status("処理中です");
  const int rc = PlaceRun(FUNC_RunState<PlaceState>(c.row), c.ctx, {x1, y1}, {x2, y2}, pitch);
  if (rc == 0) return StepNext::kEnd;
  if (rc == -3) Beep(plat::MB_ICONERROR);
  c.CloseTop();
  PushPlaceBox(c, rc == 1 ? "更に配置するエリアをＢＯＸで指定して下さい" : "配置するエリアをＢＯＸで指定して下さい");
  return StepNext::kStay;
}

// The parts to place at the start; false when the command is not to run.
bool PlacementStart(PlaceState& ps) {
  int32_t count = 0, all = 0;
  bool lockedTarget = false;
  ForEachPart([&](DataPH*, SymbolRec& s) {
    if (s.head & kPdpDeleted || !(s.head & kPdpAlignTarget)) return;
    ++all;
    if (s.head & kPdpLocked) lockedTarget = true;
    else ++count;
  });
  if (count == 0) {
    Beep(plat::MB_ICONERROR);
    VIEW_MessageBox(View(), "対象部品がありません  処理を中断します", "整列配置", plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  Beep(plat::MB_ICONERROR);
  if (VIEW_MessageBox(View(),
                      "現バージョンでは、ラッツネストや配線のある部品には、絶対に使用しないで下さい。\r\n\r\n"
                      "処理を開始しますか？",
                      "警告", plat::MB_YESNO | plat::MB_ICONWARNING) != plat::IDYES)
    return false;
  if (lockedTarget) {
    if (VIEW_MessageBox(View(), "注意：ロック部品が存在しています。移動しますか？　", "整列配置", plat::MB_OKCANCEL) !=
        plat::IDOK)
      return false;
    ForEachPart([&](DataPH*, SymbolRec& s) {
      if (!(s.head & kPdpDeleted) && (s.head & kPdpAlignTarget)) s.head &= ~kPdpLocked;
    });
    count = all;
  }
  ps.remaining = count;
  return true;
}

StepCommand PartAlignPlace() {
  StepCommand d;
  d.steps = {{.step = kStepBox,
              .input = PlaceBox,
              .back = StepDropPointOrEnd,
              .panel = [](StepCmd&, const StepAns&) { return StepNext::kPass; },
              .mayClose = NoCornerYet,
              .finishBacks = true}};
  d.start = [](StepCmd& c, int) {
    if (!PlacementStart(FUNC_RunState<PlaceState>(c.row))) {
      StatusOfTop();
      FUNC_End(c.row);
      return StepNext::kStay;
    }
    PushPlaceBox(c, "配置するエリアをＢＯＸで指定して下さい");
    PANEL_Show(kAlignPanelNo);
    return StepNext::kStay;
  };
  d.finish = EndPlacement;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_PARTS;
  d.cursorJump = false;
  return d;
}

}  // namespace

std::vector<AlignTargetEntry> AlignTargetList_Build() {
  std::vector<AlignTargetEntry> list;
  ForEachPart([&](DataPH* p, SymbolRec& s) {
    if (!(s.head & (kPdpDeleted | kPdpLocked)) && (s.head & kPdpAlignTarget))
      list.push_back({0, int32_t(list.size()), p->pageNo, 0});
  });
  std::stable_sort(list.begin(), list.end(), [](const AlignTargetEntry& a, const AlignTargetEntry& b) {
    const Extent ea = PartExtentSize(*Rec(PartOf(a))), eb = PartExtentSize(*Rec(PartOf(b)));
    return ea.Height() != eb.Height() ? ea.Height() < eb.Height() : ea.Width() < eb.Width();
  });
  return list;
}

int CMD_AlignTargetMark(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = AlignTargetMark();
  return StepCommandCall(row, flag, req, d);
}

int CMD_AlignTargetSet(const FuncTblRec* row, int flag, DinRequest* req) { return CMD_AlignTargetMark(row, flag, req); }
int CMD_AlignTargetRelease(const FuncTblRec* row, int flag, DinRequest* req) {
  return CMD_AlignTargetMark(row, flag, req);
}

int CMD_PartAlignPlace(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = PartAlignPlace();
  return StepCommandCall(row, flag, req, d);
}
