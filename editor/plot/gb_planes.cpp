// The plane pass of the Gerber output: the copper fills of the output levels
// and of the shapes of placed parts, each as its outline (strokes and arcs of
// the plane line's aperture) and, unless outlines only are asked for, the
// hatching that fills it.
//
// NOTES ON THE DESIGN
//
// (1) An offset copy of a plane (the offset plane method) is made once per
//     pass and freed when the pass ends: the pass writes a part's shape fill
//     once for every part that places it and every plane once per panel.
//     The copies of all the pass's planes are made ahead on worker threads,
//     as the design rule check makes its own: a board of many thousand
//     pieces spends its time in the offset.
// (2) A plane whose line has no D-code would leave its copper out of the
//     file: the run stops as failed, never ends normally without it.
// (3) A piece the plane line cannot draw (its offset fails or gives nothing)
//     is named in the summary once, with its level, line and first point,
//     and skipped; the other planes are written and the run ends asking for
//     a check. A line of zero width stops the run: no plane of it can be
//     drawn.
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/db/planes/plane_hatch.h"
#include "core/db/planes/plane_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/db/figures/record_pages.h"
#include "core/tables/plane_line_table.h"
#include "editor/drc/drc_fill_offsets.h"
#include "editor/plot/gb_arcs.h"
#include "editor/plot/gb_passes.h"
#include "editor/plot/out_run_state.h"
#include "editor/plot/plane_outline.h"

namespace {

struct PlaneTexts {
  GbFamily family;
  const char* tooWide;
  const char* zeroWidth;
  const char* skipped;
};

const PlaneTexts kSingle{
    {"自動ＤコードはＯＦＦですが、基準サイズ[%ld]番のＤコードが自動になっています。[塗り込み]%s",
     "塗込ライン[%ld](基準サイズ[%ld]番)はＤコード未設定の為、ＧＢ出力しませんでした。[塗り込み]%s"},
    "単体塗込み(レベル[%d]、塗込みライン番号[%d])のライン幅が太すぎる為、出力できません%s",
    "単体塗込み(レベル[%d]、塗込みライン番号[%d])のライン幅がゼロの為、出力できません%s",
    "単体塗込み(レベル[%d]、塗込みライン番号[%d]、始点[X %f,Y %f])は塗込みラインで描けない形の為、出力しませんでした%s"};
const PlaneTexts kPart{
    {"自動ＤコードはＯＦＦですが、基準サイズ[%ld]番のＤコードが自動になっています。[部品塗り込み]%s",
     "塗込ライン[%ld](基準サイズ[%ld]番)はＤコード未設定の為、ＧＢ出力しませんでした[部品塗り込み]%s"},
    "部品塗込み(レベル[%d]、塗込みライン番号[%d])のライン幅が太すぎる為、出力できません%s",
    "部品塗込み(レベル[%d]、塗込みライン番号[%d])のライン幅がゼロの為、出力できません%s",
    "部品塗込み(レベル[%d]、塗込みライン番号[%d]、始点[X %f,Y %f])は塗込みラインで描けない形の為、出力しませんでした%s"};

bool Live(const DataPH* h) { return !(h->status & kPlanePageDeleted) && FigPageRecordCount(h, sizeof(PzbRec)) > 0; }
int32_t LineNo(DataPH* h) { return static_cast<const PzbRec*>(DAM_GetPageData(h))[0].head.lineNo; }
int32_t AptOfPlane(int32_t lineNo) { return TPL_Get_AptNo(TPL_Get_TplClass(), lineNo); }

class PlanePass {
 public:
  PlanePass(OutRunState& run, GbOutParam* p, DDMContext* ctx)
      : run_(run), p_(p), ctx_(ctx), shapePages_(run, p, kKindShapePlane) {}

  template <typename Fn>
  void SinglePages(Fn fn) const {
    for (const int16_t level : GbOutputLevels(run_, p_))
      for (DataPH* h : GbPagesByKey(kKindPlanes, 1, level))
        if (Live(h)) fn(level, h);
  }
  template <typename Fn>
  void PartPages(Fn fn) const {
    shapePages_.ForEach([&](const GbPart& part, int16_t level, DataPH* h) {
      if (Live(h)) fn(part, level, h);
    });
  }

  int Decide(DataPH* h, const GbFamily& f, GbReportedList* rep) {
    int16_t d = p_->cur.planeOutlineDcode;
    if (d <= 0) {
      if (GbElementDcode(run_, p_, AptOfPlane(LineNo(h)), LineNo(h), f, rep, &d) == GbDcodeOutcome::kStop) return 0;
      if (d == 0) {  // see note (2)
        OutSummaryAppend(run_, OutFormat("処理中止%s", run_.outEol), 0);
        run_.gbError = 2;
        return 0;
      }
    }
    dcodes_.Set(h, 0, d);
    if (d != 0) GbDcodeList_Add(run_, d);
    return 1;
  }
  int FigDcodes() {
    GbReportedList rep;
    int ok = 1;
    SinglePages([&](int16_t, DataPH* h) { ok = ok && Decide(h, kSingle.family, &rep); });
    return ok;
  }
  int PartDcodes() {
    GbReportedList rep;
    int ok = 1;
    PartPages([&](const GbPart&, int16_t, DataPH* h) { ok = ok && Decide(h, kPart.family, &rep); });
    return ok;
  }

  int Stop(const char* line, int16_t level, int32_t lineNo) const {
    OutSummaryAppend(run_, OutFormat(line, int(level), int(lineNo), run_.outEol), 0);
    OutSummaryAppend(run_, OutFormat("処理中止%s", run_.outEol), 0);
    run_.gbError = 2;
    return 0;
  }
  // See note (3): the piece named once (whatever the panels and D-codes
  // that pass over it), the file's warning bit set.
  int Skip(DataPH* h, int16_t level, int32_t lineNo, const GbPart* part, const PlaneTexts& texts) const {
    if (!skipped_.insert({int64_t(h->pageNo), part ? int64_t(part->page) : -1}).second) return 1;
    const auto* r = static_cast<const PzbRec*>(DAM_GetPageData(h));
    FmtXY at{0, 0};
    if (FigPageRecordCount(h, sizeof(PzbRec)) > 1) at = {r[1].pt.x + r[0].head.ox, r[1].pt.y + r[0].head.oy};
    if (part) at = part->Place(at.x, at.y);
    run_.gbWarn |= kGbWarnPlaneSkipped;
    return OutSummaryAppend(
        run_, OutFormat(texts.skipped, int(level), int(lineNo), at.x / kUnitsPerMm, at.y / kUnitsPerMm, run_.outEol),
        0);
  }
  bool ZeroWidth(int32_t apt) const {
    if (!p_->apertureTbl) return true;
    for (int32_t i = 0; i <= p_->apertureTbl->count; ++i)
      if (p_->apertureTbl->rows[i].number == apt) return p_->apertureTbl->rows[i].outX == 0;
    return true;
  }

  int Write(const GbWriter& w, DataPH* h, int16_t level, const GbPart* part, const PlaneTexts& texts) const {
    const int16_t d = dcodes_.Get(h, 0);
    if (d == 0 || d != run_.gbCurDcode) return 1;
    const int32_t lineNo = LineNo(h), apt = AptOfPlane(lineNo);
    const bool offset = p_->cur.planeOutlineDcode == 0 && run_.gbFigPlaneOffset == 1;
    if (offset) PrepareOffsets();
    DataPH* polygon = offset ? OffsetOf(h) : h;
    if (!polygon && ZeroWidth(apt)) return Stop(texts.zeroWidth, level, lineNo);
    const auto place = [&](int32_t x, int32_t y) { return part ? part->Place(x, y) : FmtXY{x, y}; };
    if (!polygon) return Skip(h, level, lineNo, part, texts);
    int ok = 1;
    OutlineList* outline = PlaneToOutlineLines(nullptr, level, polygon);
    if (!outline) {
      ok = Stop(texts.tooWide, level, lineNo);  // memory ran out
    } else if (outline->count == 0) {
      MemFree(nullptr, outline, nullptr);
      return Skip(h, level, lineNo, part, texts);
    } else {
      for (int32_t k = 0; k < outline->count && ok; ++k) {
        const QNFigRec& q = OutlineRecords(outline)[k];
        FmtXY s = place(q.u.ends.x1, q.u.ends.y1), e = place(q.u.ends.x2, q.u.ends.y2);
        if (q.kind == kFigKindLine) {
          ok = w.Stroke(s.x, s.y, e.x, e.y);
          continue;
        }
        if (q.kind == kFigKindArcCw) std::swap(s, e);
        if (part && part->Mirrored()) std::swap(s, e);
        const FmtXY c = place(q.p.centre.x, q.p.centre.y);
        ok = GbOutArc(w, s.x, s.y, e.x, e.y, c.x, c.y);
      }
    }
    MemFree(nullptr, outline, nullptr);
    if (ok && p_->cur.planeOutlineDcode == 0)
      if (HatchLineList* hatch = PZB_Hatching(polygon)) {
        for (int32_t k = 0; k <= hatch->last && ok; ++k) {
          const HatchLine& l = hatch->line[k];
          const FmtXY s = place(l.x1, l.y1), e = place(l.x2, l.y2);
          ok = w.Stroke(s.x, s.y, e.x, e.y);
        }
        MemFree(nullptr, hatch, nullptr);
      }
    if (ok) w.Use(apt, 6, 4);
    return ok;
  }
  int Fig(const GbWriter& w) const {
    int ok = 1;
    SinglePages([&](int16_t level, DataPH* h) { ok = ok && Write(w, h, level, nullptr, kSingle); });
    return ok;
  }
  int Part(const GbWriter& w) const {
    int ok = 1;
    PartPages([&](const GbPart& part, int16_t level, DataPH* h) { ok = ok && Write(w, h, level, &part, kPart); });
    return ok;
  }

 private:
  // The inward copy of a plane page, made once for the pass: a shape's fill
  // is written for every part that places it, and every plane on every panel.
  DataPH* OffsetOf(DataPH* h) const {
    if (!ctx_) return nullptr;
    std::unique_ptr<DrcFillOffset>& copy = offsets_[h->pageNo];
    if (!copy) copy = std::make_unique<DrcFillOffset>(ctx_, nullptr, h);
    return copy->get();
  }
  // See note (1).
  void PrepareOffsets() const {
    if (prepared_ || !ctx_) return;
    prepared_ = true;
    std::vector<DataPH*> pages;
    SinglePages([&](int16_t, DataPH* h) { pages.push_back(h); });
    PartPages([&](const GbPart&, int16_t, DataPH* h) { pages.push_back(h); });
    DrcFillOffsets_Prepare(ctx_, nullptr, pages);
  }

  OutRunState& run_;
  GbOutParam* p_;
  DDMContext* ctx_;
  GbDcodeMap dcodes_;
  GbPartShapePages shapePages_;
  // The run of shared copies outlives the pass's handles on them.
  DrcFillOffsetsRun offsetRun_;
  mutable std::unordered_map<DAMPageNo, std::unique_ptr<DrcFillOffset>> offsets_;
  mutable bool prepared_ = false;
  mutable std::set<std::pair<int64_t, int64_t>> skipped_;  // plane page, part page
};

}  // namespace

int GbOutPlanes(OutRunState& run, GbOutParam* p, GbCodeTbl* codes, GbDcodeUse* use) {
  return GbRunTwoSourcePass<PlanePass>(2, run, p, codes, use, true);
}
