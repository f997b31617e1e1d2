// Arc tapers on signal vias and pins (see sig_arc_taper_cmd.h).
//
// NOTES ON THE DESIGN
// (1) Strings and vias are found again by element number whenever the
//     command has waited (see the header): the point index of a run names
//     every string point at once, a fresh via list every via.
// (2) The candidates are held by the edit batch until the answer; each
//     string whose point marks a run changed is reported once at its end,
//     with the record's used bytes, never more than the record holds.
// (3) A run finds the segment ends a flash may hold through the ends of
//     each level sorted in columns, so that a box of thousands of vias does
//     not test every segment against every via.
// (4) An end is marked when its taper was built (a taper on one side only
//     too), for pins as for vias: an end left unmarked would be tapered
//     again by the next run.
#include "editor/artwork/sig_arc_taper_cmd.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/flash_find.h"
#include "core/db/store/page_lists.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "editor/artwork/arc_taper_family.h"
#include "editor/artwork/artwork_commands.h"
#include "editor/figure/arc_taper.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/flash_search.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"
#include "core/db/figures/figure_hit.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_point_index.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/select/select_obj.h"
#include "editor/figure/arc_taper_runs.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/pin_marked.h"
#include "editor/figure/pin_search.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"

namespace {

// The net groups of the design for one walk.
class NetGroups {
 public:
  explicit NetGroups(DDMContext* ctx) : ctx_(ctx) {
    cond_ = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
    nets_ = cond_ ? DDM_GetNetGroups(ctx, cond_) : nullptr;
  }
  ~NetGroups() {
    if (nets_) DDM_SelectObjFree(ctx_, nets_);
    if (cond_) DDM_DelSelCondition(ctx_, cond_);
  }
  NetGroups(const NetGroups&) = delete;
  NetGroups& operator=(const NetGroups&) = delete;
  SelectObj* get() const { return nets_; }

 private:
  DDMContext* ctx_;
  SelCondition* cond_ = nullptr;
  SelectObj* nets_ = nullptr;
};

// A line list freed with its scope.
struct OwnedList {
  DDMContext* ctx;
  DDMLHead* list;
  ~OwnedList() {
    if (list) MemFree(ctx->owner, list, "SigArcTaper");
  }
};

}  // namespace

FmtXY SigArcTaperAperture() {
  const PdlViewMapping m;
  const FmtXY t = m.get() ? DSP_DWtoLWz(m.get(), 5, 5) : FmtXY{1, 1};
  return {std::max(t.x, 1), std::max(t.y, 1)};
}

int32_t SigArcTaperCollectLines(FmtXY corner1, FmtXY corner2, FmtXY aperture, const DDMLHead* list,
                                std::vector<DDMLRec>* out, uint32_t anyStatus) {
  if (!list || !out) return 0;
  const FmtXY box[4] = {corner1, {corner1.x, corner2.y}, corner2, {corner2.x, corner1.y}};
  const DDMLRec* r = DDML_Records(list);
  out->reserve(out->size() + size_t(list->count));
  int32_t added = 0;
  for (int32_t i = 0; i < list->count; ++i) {
    if (r[i].fig.kind != kFigKindLine || (anyStatus && !(r[i].fig.status & anyStatus))) continue;
    if (pDL_LineInBox(0, 4, box, aperture.x, aperture.y, &r[i].fig) <= 0) continue;
    out->push_back(r[i]);
    ++added;
  }
  return added;
}

int32_t SigArcTaperCollectVias(FmtXY corner1, FmtXY corner2, const DDMLHead* list, std::vector<DDMLRec>* out) {
  if (!list || !out) return 0;
  const DDMLRec* r = DDML_Records(list);
  out->reserve(out->size() + size_t(list->count));
  int32_t added = 0;
  for (int32_t i = 0; i < list->count; ++i) {
    if (!PointInSegBox(corner1, corner2, {r[i].fig.p.pos.x, r[i].fig.p.pos.y})) continue;
    DDMLRec v = r[i];
    if (const auto* via = static_cast<const SigVia*>(v.source)) v.fig.elementNo = via->elementNo;
    out->push_back(v);
    ++added;
  }
  return added;
}

bool SigArcTaperHold(DDMContext* ctx, plat::Hwnd view, EditBatch& batch, const SigArcTaperWork& work) {
  std::vector<int32_t> segments, vias;
  segments.reserve(work.lines.size());
  vias.reserve(work.vias.size());
  for (const DDMLRec& l : work.lines) segments.push_back(l.fig.elementNo);
  for (const DDMLRec& v : work.vias) vias.push_back(v.fig.elementNo);
  if (!batch.Kind<SigCandidateKind>().Hold(ctx, view, kSigArcTaperCandidate, segments, vias)) return false;
  batch.RepaintWhole();
  return true;
}

namespace {

// The segment ends of one level in columns 1 mm wide, sorted by column and
// y: a flash's box is a few runs of them.
constexpr int64_t kColumn = 100000;
int64_t ColumnOf(int64_t x) { return x >= 0 ? x / kColumn : -((-x + kColumn - 1) / kColumn); }
struct SegEnd {
  int64_t column;
  int32_t y, x;
  int32_t index;  // of the segment
  bool operator<(const SegEnd& o) const { return column != o.column ? column < o.column : y < o.y; }
};
using LevelEnds = std::vector<SegEnd>;

class TaperRun {
 public:
  TaperRun(DDMContext* ctx, SigArcTaperWork* work, SigCandidateKind& told)
      : ctx_(ctx), work_(*work), told_(told), points_(ctx) {
    s_ = ArcTaperSettingsRead();
    for (int32_t i = 0; i < int32_t(work_.lines.size()); ++i) {
      const DDMLRec& l = work_.lines[size_t(i)];
      if (!ArcTaperLinePasses(s_, l.fig.tableNo)) continue;
      const auto& e = l.fig.u.ends;
      LevelEnds& ends = levels_[l.level];
      ends.push_back({ColumnOf(e.x1), e.y1, e.x1, i});
      ends.push_back({ColumnOf(e.x2), e.y2, e.x2, i});
    }
    for (auto& [level, ends] : levels_) std::sort(ends.begin(), ends.end());
  }
  const ArcTaperSettings& Settings() const { return s_; }

  // The levels of the run in order.
  template <typename Fn>
  void ForEachLevel(Fn fn) {
    DataPH* levels = TLV_Of(ctx_);
    const int32_t used = levels ? TLV_Get_Level_UseNum(levels) : 0;
    for (int32_t l = 1; l <= used; ++l) {
      const auto level = static_cast<int16_t>(l);
      if (s_.errorOut && level == s_.errorLevel) continue;
      if (TLV_Get_DispSts(levels, level) & kLevDispHidden) continue;
      fn(level);
    }
  }

  // The tapers of the level's segments ending in the flash of the partner.
  void Flash(const QNFigRec& partner, int16_t level, bool pin, int32_t partKey) {
    auto it = levels_.find(level);
    if (it == levels_.end()) return;
    QNFigRec flash{};
    PDL_FigVia2Flash(&flash, &partner, 1, level);
    const FmtXY centre{partner.p.pos.x, partner.p.pos.y};
    DataPH* listPage = nullptr;
    const QNFigRec* listed =
        pin ? PinArcTaperOnce(centre, partKey, level, &listPage) : PdvArcTaperOnce(centre, level, &listPage);
    if (listed) flash = *listed;
    const TszTblRec* size = flash.tableNo > 0 ? TSZ_Get_TszTblRec(TSZ_Of(ctx_), flash.tableNo) : nullptr;
    if (!size || TSZ_Get_OutWidthXY(size).x <= 0) return;
    for (const int32_t i : Near(it->second, flash, *size)) Segment(work_.lines[size_t(i)], flash, level, pin);
  }

  int32_t made = 0, errors = 0;

 private:
  // The segments with an end in the flash's box (every segment of the level
  // for a shape without one), in collected order.
  std::vector<int32_t> Near(const LevelEnds& ends, const QNFigRec& flash, const TszTblRec& size) const {
    std::vector<int32_t> out;
    FmtXY wh = TSZ_Get_OutWidthXY(&size);
    const uint16_t code = TSZ_Get_ShpCode(&size);
    if (code % 2 == 0 || wh.y <= 0) wh.y = wh.x;
    if (code > 7) {
      for (const SegEnd& e : ends) out.push_back(e.index);
    } else {
      const int64_t x1 = int64_t{flash.p.pos.x} - wh.x / 2, x2 = int64_t{flash.p.pos.x} + wh.x / 2;
      const int64_t y1 = int64_t{flash.p.pos.y} - wh.y / 2, y2 = int64_t{flash.p.pos.y} + wh.y / 2;
      const auto clamp = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
      for (int64_t c = ColumnOf(x1); c <= ColumnOf(x2); ++c) {
        auto e = std::lower_bound(ends.begin(), ends.end(), SegEnd{c, clamp(y1), 0, 0});
        for (; e != ends.end() && e->column == c && e->y <= y2; ++e)
          if (e->x >= x1 && e->x <= x2) out.push_back(e->index);
      }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }

  // One end's taper; true when it was built. The string point of the end
  // (the segment's start point or the one after) takes or loses its mark.
  bool End(DDMLRec& seg, const QNFigRec& flash, int16_t level, bool atEnd) {
    int code = 0, stage = 0;
    PdlArcTaperPrepare(nullptr, &seg.fig, &flash, level, &code, &stage, 1);
    const bool built = stage == 0;
    const int32_t i = points_.PointIndex(seg.fig.elementNo);
    SigStringData* s = i >= 0 ? points_.String(seg.fig.elementNo) : nullptr;
    const int32_t at = i + (atEnd ? 1 : 0);
    if (s && at < s->used && at < s->capacity) {
      const uint16_t mark = atEnd ? kSigPtTaperOnEndingSeg : kSigPtTaperOnStartingSeg;
      uint16_t& marks = SigStringPoint(s, at)->furtherMarks;
      marks = built ? marks | mark : marks & uint16_t(~mark);
      told_.Changed(s, seg.fig.elementNo, SigCandidateKind::Sent::kUsed);
    }
    return built;
  }

  void Segment(DDMLRec& seg, const QNFigRec& flash, int16_t level, bool pin) {
    const auto& e = seg.fig.u.ends;
    const bool startIn = PdvFlashSize(0, {e.x1, e.y1}, &flash) != 0;
    const bool endIn = PdvFlashSize(0, {e.x2, e.y2}, &flash) != 0;
    const bool startDone = (seg.fig.status & kFigTaperStart) != 0, endDone = (seg.fig.status & kFigTaperEnd) != 0;
    if (pin && ((startIn && startDone) || (endIn && endDone))) return;
    bool tried = false, failed = false;
    if (startIn && !startDone) tried = true, failed |= !End(seg, flash, level, false);
    if (endIn && !endDone) tried = true, failed |= !End(seg, flash, level, true);
    if (!tried) return;
    if (!failed) {
      ++made;
    } else if (!(startIn && endIn)) {
      if (s_.errorOut) PdlAddArcTaperLines(seg.fig, flash);
      ++errors;
    }
  }

  DDMContext* ctx_;
  SigArcTaperWork& work_;
  SigCandidateKind& told_;
  SigPointKeyIndex points_;
  ArcTaperSettings s_;
  std::unordered_map<int16_t, LevelEnds> levels_;
};

// The status line while a run works.
struct RunningText {
  RunningText() { SHELL_Port().SetStatusText(plat::ToSjis(EDT_LoadString(EDS_ARC_TAPER_RUNNING)).c_str()); }
  ~RunningText() { SHELL_Port().SetStatusText(""); }
};

}  // namespace

void SigViaArcTaperBuildAll(DDMContext* ctx, SigArcTaperWork* work, SigCandidateKind& told, int32_t* made,
                            int32_t* errors) {
  const RunningText text;
  TaperRun run(ctx, work, told);
  run.ForEachLevel([&](int16_t level) {
    for (const DDMLRec& v : work->vias)
      if (ArcTaperViaPasses(ctx, run.Settings(), v.fig.tableNo)) run.Flash(v.fig, level, false, 0);
  });
  *made = run.made, *errors = run.errors;
}

void SigPinArcTaperBuildAll(DDMContext* ctx, uint32_t pinMask, SigArcTaperWork* work, SigCandidateKind& told,
                            int32_t* made, int32_t* errors) {
  const RunningText text;
  TaperRun run(ctx, work, told);
  run.ForEachLevel([&](int16_t level) {
    for (const by_flag::PageAt& at : by_flag::Pages(kKindPartPins))
      for (int32_t i = 0; i < at.count; ++i) {
        // Looked up again for every pin: the tapers insert pages meanwhile.
        DataPH* p = dam_GetDataInPage(kKindPartPins, at.serial);
        if (!p || i >= dam_Get_cnt_of_DataPH(p)) break;
        const QNFigRec pin = static_cast<const QNFigRec*>(DAM_GetPageData(p))[i];
        if ((pin.status & kFigDeleted) || (pin.status & pinMask) != pinMask) continue;
        if (ArcTaperViaPasses(ctx, run.Settings(), pin.tableNo)) run.Flash(pin, level, true, dam_Get_key_of_DataPH(p, 4));
      }
  });
  *made = run.made, *errors = run.errors;
}

// ---- The commands ---------------------------------------------------------------------

namespace {

enum Step { kBox = 0, kConfirm = 1 };

// What a run keeps between its steps (FUNC_RunState): the work collected
// and the batch holding its candidates until the answer.
struct State {
  SigArcTaperWork work;
  EditBatch held;
};
SigArcTaperWork& WorkOf(const FigCmd& c) { return FUNC_RunState<State>(c.row).work; }
EditBatch& HeldOf(const FigCmd& c) { return FUNC_RunState<State>(c.row).held; }

bool Pins(const FigCmd& c) { return ArcTaperCommandOf(c.row->funcNo)->partner == ArcTaperPartner::kPin; }

// Levels whose signal lines a run takes: shown, of signal data.
bool SignalLevel(DataPH* levels, int16_t level) {
  if (TLV_Get_DispSts(levels, level) & kLevDispHidden) return false;
  const uint32_t type = TLV_GetLevCode_DatType(levels, level);
  return type == 2 || type == 15;
}

void CollectLines(DDMContext* ctx, SelectObj* nets, FmtXY a, FmtXY b, SigArcTaperWork& work) {
  work.lines.clear();
  const FmtXY aperture = SigArcTaperAperture();
  DataPH* levels = TLV_Of(ctx);
  const int32_t used = levels ? TLV_Get_Level_UseNum(levels) : 0;
  for (int32_t l = 1; l <= used; ++l) {
    const auto level = static_cast<int16_t>(l);
    if (!SignalLevel(levels, level)) continue;
    const OwnedList list{ctx, DDM_SigToDDML(ctx, nets, level, 0)};
    if (list.list && list.list->count > 0) SigArcTaperCollectLines(a, b, aperture, list.list, &work.lines);
  }
}

void PinHighlight(FigCmd& c, int on) {
  PdpPinSetEditFlags(kArcTaperBoxMark, 0, on);
  PdpPinPaintMarked(c.ctx, c.view, kArcTaperBoxMark);
}

// Without nets the command ends at once, its panel not shown.
StepNext Start(StepCmd& c) {
  if (!NetGroups(c.ctx).get()) {
    c.End(false);
    return StepNext::kStay;
  }
  c.Push(DIN_REQ_BOX, kArcTaperPromptBox, kBox);
  FigPanelShow(c.ctx, ArcTaperCommandOf(c.row->funcNo)->panel);
  ArcTaperErrorLevelWarning(c.ctx, c.view);
  return StepNext::kStay;
}

void Box(FigCmd& c, DinRequest* req) {
  const FmtXY a = FigCursorPoint(req, 1), b = FigCursorPoint(req, 2);
  while (DIN_GetItemCount(req) > 0) DIN_DropLastItem(req);
  WorkOf(c).Clear();
  const NetGroups nets(c.ctx);
  if (!nets.get()) return;
  CollectLines(c.ctx, nets.get(), a, b, WorkOf(c));
  if (Pins(c)) {
    if (PdpPinBoxMark(c.ctx, 1, ArcTaperBoxOf(a, b), kArcTaperBoxMark) == 0) return;
    PinHighlight(c, 1);
  } else {
    const OwnedList vias{c.ctx, DDM_SigToDDMV(c.ctx, nets.get())};
    if (!vias.list || vias.list->count == 0) {
      WorkOf(c).Clear();
      c.Beep(plat::MB_ICONERROR);
      VIEW_MessageBox(c.view, EDT_LoadString(EDS_SIG_ARC_TAPER_NO_VIA), EDT_LoadString(EDS_SIG_ARC_TAPER_CAPTION),
                      plat::MB_OK);
      return;
    }
    if (SigArcTaperCollectVias(a, b, vias.list, &WorkOf(c).vias) == 0) return;
  }
  HeldOf(c) = EditBatch(c.view);
  SigArcTaperHold(c.ctx, c.view, HeldOf(c), WorkOf(c));
  c.Push(DIN_REQ_CLICK, kArcTaperPromptConfirm, kConfirm);
}

void Confirm(FigCmd& c, bool yes) {
  int32_t made = 0, errors = 0;
  SigCandidateKind& told = HeldOf(c).Kind<SigCandidateKind>();
  if (yes) {
    if (Pins(c))
      SigPinArcTaperBuildAll(c.ctx, kArcTaperBoxMark, &WorkOf(c), told, &made, &errors);
    else
      SigViaArcTaperBuildAll(c.ctx, &WorkOf(c), told, &made, &errors);
  }
  HeldOf(c).Commit(c.ctx);
  WorkOf(c).Clear();
  if (Pins(c)) PinHighlight(c, 0);
  if (yes) ArcTaperResultBox(c.view, made, errors);
  c.CloseTop();
}

int Call(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = ArcTaperBoxCommand(
      {Start, Box, Confirm, [](StepCmd& c) { WorkOf(c).Clear(); },
       [](StepCmd& c) { ArcTaperErrorLevelWarning(c.ctx, c.view); }});
  return StepCommandCall(row, flag, req, d);
}

}  // namespace

int CMD_SigArcTaperViaBox(const FuncTblRec* row, int flag, DinRequest* req) { return Call(row, flag, req); }
int CMD_SigArcTaperPinBox(const FuncTblRec* row, int flag, DinRequest* req) { return Call(row, flag, req); }
