// Single and box catches of vias and signal lines.
//
// NOTES ON THE DESIGN
//
// (1) The figure-via catch runs the cursor rule of the net scan over the
//     level pages: pass one from the cursor's record, pass two from the start
//     up to (not including) it, so repeated picks cycle through every via
//     under the point.
// (2) A rounded corner is one unit for the box line catch: a hit on any part
//     of it adds its whole run of segments, and duplicates are dropped at the
//     end, so each segment appears once.
#include "core/select/box_catch.h"

#include <algorithm>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/intersect.h"
#include "core/base/geometry/segment_box.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_via.h"
#include "core/select/hit_primitives.h"
#include "core/select/net_data_common_internal.h"
#include "core/select/net_scan_internal.h"
#include "core/select/pad_check.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/aperture_table.h"
#include "core/tables/aperture_table_internal.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"
#include "platform/msgbox.h"

namespace {

// Finds vias and line segments at a point or in a box and returns them as a selection list or, for
// a figure via, as an allocated block. FigViaScan walks the level pages for figure vias, and its
// hit is written back to the condition's cursor. A single line pick hands LineSingle to
// NetScanCatch, while the box catches run a test over ForNetRecords and collect through BoxHits.
// Deleted or marked records are passed over, and hits in locked nets set the caller's flag instead
// of being returned.
constexpr uint32_t kFigHidden = 0xE0000000u;  // deleted, selected, highlighted

// ---- Figure vias ---------------------------------------------------------------

struct ViaPos {
  // Indexes of a level, a page in that level's list and a record; in a hit, rec is one past the
  // via found.
  int32_t level, page, rec;
};

// Keeps a reference to the condition, which must outlive the scan. Without a root there are no
// levels, and without a via table nothing hits.
class FigViaScan {
 public:
  FigViaScan(DDMContext* ctx, const SelCondition& cond, FmtXY p) : ctx_(ctx), cond_(cond), p_(p) {
    root_ = DDM_Open_PCBInfData(ctx);
    vias_ = DDM_Open_ViaTable(ctx);
  }
  int32_t Levels() const { return root_ ? std::max(root_->lists[2].count, 0) : 0; }

  // Walks level pages [l0, l1]; 'from' bounds the start (pass one) or
  // 'upTo' the end (pass two) in the cursor's level and page.
  QNFigRec* Walk(int32_t l0, int32_t l1, const ViaPos& at, bool upTo, ViaPos* hit) {
    for (int32_t l = l0; l <= l1 && l < Levels(); ++l) {
      auto* lp = static_cast<LevelPage*>(DAM_GetPage(ctx_->dam, DDM_PCBInf_GetEntry(root_, 2, l)));
      if (!lp || DAM_GetPageCode(lp) != kPageCodeLevelPage) continue;
      const bool atLevel = l == at.level;
      const int32_t pages = FigLevelPageEntryCount(lp);
      // With a cursor of level 2, page 1, record 5, pass one starts at that record, and pass two
      // covers levels 0 to 2 and ends after record 4 of that page. Other levels and pages are
      // walked whole.
      const int32_t p0 = atLevel && !upTo ? at.page : 0;
      const int32_t p1 = atLevel && upTo ? std::min(at.page, pages - 1) : pages - 1;
      for (int32_t p = p0; p <= p1; ++p) {
        DataPH* h = dAM_GetPage(ctx_->dam, DDM_LevelPage_GetEntry(lp, p));
        if (!h || h->dataCode != kPageCodeFigViaPage) continue;
        auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(h));
        const int32_t n = FigPageRecordCount(h, sizeof(QNFigRec));
        const bool atPage = atLevel && p == at.page;
        const int32_t r0 = atPage && !upTo ? at.rec : 0;
        const int32_t r1 = atPage && upTo ? std::min(at.rec, n) : n;
        // hit gets r + 1 so that the next pass one starts behind this via; the pointer returned
        // leads into the page itself.
        for (int32_t r = r0; r < r1; ++r)
          if (Hit(recs[r])) {
            *hit = ViaPos{l, p, r + 1};
            return &recs[r];
          }
      }
    }
    return nullptr;
  }

 private:
  bool Hit(const QNFigRec& v) const {
    // Figure vias keep the defined-via number in the physical-net word and a
    // pin number that must be above 0.
    const int32_t defVia = v.phNet;
    if ((v.status & kFigHidden) || v.pinNo <= 0) return false;
    // Number 0 takes any via, -1 takes those whose defined-via number is 0 or below, and another
    // number takes only its own.
    if (cond_.number != 0 && cond_.number != defVia && !(cond_.number == -1 && defVia <= 0)) return false;
    for (int s = 0; vias_ && s < kViaDispSlots; ++s) {
      const int16_t level = TVT_Get_QNVia_DspLevel(vias_, s);
      if (level > 0 && DDM_PointInPadCheck(ctx_, p_.x, p_.y, level, v.p.pos.x, v.p.pos.y, v.tableNo, 0)) return true;
    }
    return false;
  }

  DDMContext* ctx_;
  const SelCondition& cond_;
  FmtXY p_;
  PCBInfData* root_;
  void* vias_;
};

// ---- Box tests -----------------------------------------------------------------

LtrbRect Box(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Sorts two opposite corners, with y growing upward: (10, 2) and (4, 8) give left 4, top 8,
  // right 10, bottom 2.
  return LtrbRect{std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};
}

// Points on an edge count as inside.
bool InBox(const LtrbRect& b, FmtXY p) { return p.x >= b.left && p.x <= b.right && p.y >= b.bottom && p.y <= b.top; }

// The via's pad square on a display level meets the box.
bool ViaPadMeetsBox(DDMContext* ctx, const SigVia& v, int16_t level, const LtrbRect& box) {
  if (level <= 0) return false;
  DataPH* levels = DDM_Open_LevelTable(ctx);
  void* vias = DDM_Open_ViaTable(ctx);
  DataPH* sizes = DDM_Open_APSizeTable(ctx);
  const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, v.viaNo) : nullptr;
  const int32_t layer = levels ? TLV_GetViaLayerIdx(levels, level) : 0;
  if (!row || !sizes || layer < 1) return false;
  const int32_t apt = TVT_Get_AptNo(row, layer);
  const TszTblRec* ap = apt > 0 ? TSZ_FindTszTblRec(sizes, apt) : nullptr;
  const int32_t w = ap ? TSZ_Get_OutWidthXY(ap).x : 0;
  if (w <= 0) return false;
  // w reaches to each side of the centre: x 100 with w 30 spans 70 to 130. The sums are made in 64
  // bits because they could overflow 32.
  const LtrbRect pad{int32_t(int64_t{v.x} - w), int32_t(int64_t{v.y} + w), int32_t(int64_t{v.x} + w),
                     int32_t(int64_t{v.y} - w)};
  return !IsSeparateRect(box, pad);
}

// The counterclockwise arc s -> e about c meets the box.
bool ArcMeetsBox(const LtrbRect& b, FmtXY s, FmtXY e, FmtXY c, int32_t r) {
  // With both ends outside, the arc can only meet the box by crossing a side, so the four sides
  // decide the rest.
  if (InBox(b, s) || InBox(b, e)) return true;
  const int32_t sides[4][4] = {{b.left, b.bottom, b.right, b.bottom},
                               {b.right, b.bottom, b.right, b.top},
                               {b.right, b.top, b.left, b.top},
                               {b.left, b.top, b.left, b.bottom}};
  for (const auto& side : sides) {
    FmtXY k[2];
    // The crossings are computed from centre and radius without the arc's ends, so each must also
    // be found on the side and on the arc; both checks give 0 for that.
    const int n = LineArcCrossPointCalc(side[0], side[1], side[2], side[3], c.x, c.y, r, k);
    for (int i = 0; i < n; ++i)
      if (OnLinePointCheck(k[i].x, k[i].y, side[0], side[1], side[2], side[3]) == 0 &&
          OnArcPointCheck(k[i].x, k[i].y, c.x, c.y, s.x, s.y, e.x, e.y, r) == 0)
        return true;
  }
  return false;
}

// The fillet corner at point i meets the box grown by the margins.
bool FilletMeetsBox(DDMContext* ctx, const SigStringData* s, int32_t i, const LtrbRect& box, int32_t mx, int32_t my) {
  const SigPoint* p1 = SigStringPoint(s, i);
  const FmtXY p0 = SIG_GetPrevPoint(ctx, s, i), p2 = SIG_GetNextPoint(ctx, s, i);
  const LtrbRect around{std::min({p0.x, p1->x, p2.x}) - mx, std::max({p0.y, p1->y, p2.y}) + my,
                        std::max({p0.x, p1->x, p2.x}) + mx, std::min({p0.y, p1->y, p2.y}) - my};
  const LtrbRect grown{box.left - mx, box.top + my, box.right + mx, box.bottom - my};
  if (IsSeparateRect(around, grown)) return false;
  FilletGeom f;
  if (!StringFillet(ctx, s, i, &f)) return false;
  // The straight pieces into and out of the bend, tested without margins.
  auto piece = [&](FmtXY a, FmtXY c) {
    return DDM_BoxCatch_SegmentCheck(ctx, a.x, a.y, c.x, c.y, box.left, box.bottom, box.right, box.top, 0, 0) > 0;
  };
  if (piece(p0, f.prevTangent) || piece(p2, f.nextTangent)) return true;
  // ArcMeetsBox wants the ends in counterclockwise order, so they are swapped when side is not 0.
  const FmtXY from = f.side == 0 ? f.prevTangent : f.nextTangent;
  const FmtXY to = f.side == 0 ? f.nextTangent : f.prevTangent;
  return ArcMeetsBox(box, from, to, f.centre, f.radius);
}

// ---- Strings -------------------------------------------------------------------

bool StringCandidate(DataPH* levels, const SelCondition& cond, const SigStringData* s) {
  return LevelShown(levels, s->level) && !(s->status & (kSelDeleted | kSelMarks)) &&
         (cond.number == 0 || cond.number == s->lineNo);
}

// The test NetScanCatch is given for a single line pick: AdmitPage keeps to string pages, Test
// finds the segment and Accept refuses locked nets. The condition is held by reference and must
// outlive it.
class LineSingle : public NetScanTest {
 public:
  LineSingle(DDMContext* ctx, const SelCondition& cond, FmtXY p, int32_t rx, int32_t ry, int32_t* locked)
      : ctx_(ctx), cond_(cond), p_(p), rx_(rx), ry_(ry), locked_(locked), levels_(DDM_Open_LevelTable(ctx)) {}
  bool AdmitPage(uint32_t code) override { return code == kPageCodeSigString; }
  bool Test(DDMContext*, const ScanRecord& r, int32_t* unit) override {
    const auto* s = static_cast<const SigStringData*>(r.record);
    if (!StringCandidate(levels_, cond_, s)) return false;
    const int32_t used = StringUsed(s);
    // The limit is one past r.to, capped at the points in use: with 5 used, to = 2 gives 3 and to
    // = 9 gives 5. kScanToEnd is tested first, so no 1 is added to it.
    const int32_t limit = r.to == kScanToEnd || r.to + 1 > used ? used : r.to + 1;
    // The reach rx, ry applies only to lines whose row width is 0; the others are tested with a
    // reach of 0.
    const bool drawn = LineRowWidth(ctx_, s->lineNo) != 0;
    int32_t segment = r.from;
    if (!DDM_SigStringLineCatch(ctx_, p_, drawn ? 0 : rx_, drawn ? 0 : ry_, s, &segment, limit)) return false;
    *unit = segment;
    return true;
  }
  // The flag is set to 1 here but not cleared, so the caller must zero it before the catch.
  bool Accept(const NetGrpData* grp) override {
    if (!(grp->status & kNetGrpLocked)) return true;
    plat::MessageBeep(0);
    if (locked_) *locked_ = 1;
    return false;
  }

 private:
  DDMContext* ctx_;
  const SelCondition& cond_;
  FmtXY p_;
  int32_t rx_, ry_;
  int32_t* locked_;
  DataPH* levels_;
};

// Keeps the first of entries naming the same segment, in their order.
void DropDuplicates(SelectObj* list) {
  SelectGrp* g = list->grp[0];
  // flags serves as the duplicate mark, so old values are cleared first and kept entries end with
  // 0.
  for (int32_t i = 0; i < g->count; ++i) g->data[i].flags = 0;
  for (int32_t i = 0; i < g->count; ++i) {
    if (g->data[i].flags) continue;
    for (int32_t j = i + 1; j < g->count; ++j)
      if (g->data[j].pageNo == g->data[i].pageNo && g->data[j].index == g->data[i].index &&
          g->data[j].pointIndex == g->data[i].pointIndex)
        g->data[j].flags = 1;
  }
  // Closes the gaps in place: A, B, A, C becomes A, B, C with a count of 3. kept does not pass i,
  // so no unread entry is overwritten.
  int32_t kept = 0;
  for (int32_t i = 0; i < g->count; ++i)
    if (!g->data[i].flags) g->data[kept++] = g->data[i];
  g->count = kept;
}

// The growing result of a box catch: hits in locked nets only set the
// locked flag; a refused heap ends the catch with nothing.
class BoxHits {
 public:
  BoxHits(DDMContext* ctx, int32_t* locked) : ctx_(ctx), locked_(locked) {}
  ~BoxHits() { DDM_SelectObjFree(ctx_, list_); }
  bool failed() const { return failed_; }
  // Takes the hit unless its net is locked; false once the heap refused.
  bool Take(const ScanRecord& r, int32_t point) {
    if (r.grp->status & kNetGrpLocked) {
      if (locked_) *locked_ = 1;
      // A locked hit returns true so that the catch goes on with the other nets.
      return !failed_;
    }
    SelectObj* grown = failed_ ? nullptr : DDM_SelectObj_GrowGrp(ctx_, list_, 0);
    // Sets failed_ and returns false in one step; list_ is left as it was for the destructor to
    // free.
    if (!grown) return !(failed_ = true);
    list_ = grown;
    SelectGrpData& e = grown->grp[0]->data[grown->grp[0]->count++];
    e = SelectGrpData{};
    e.pageNo = DAM_GetPageNo(ctx_->dam, r.page);
    e.index = r.index;
    e.pointIndex = point;
    e.ownerPageNo = r.grpPageNo;
    return true;
  }
  // The list (null when empty or failed), duplicates dropped when asked.
  SelectObj* Result(bool dropDuplicates) {
    if (failed_ || !list_ || list_->grp[0]->count == 0) return nullptr;
    if (dropDuplicates) DropDuplicates(list_);
    SelectObj* out = list_;
    // Ownership passes to the caller, so the destructor must no longer find the list.
    list_ = nullptr;
    return out;
  }

 private:
  DDMContext* ctx_;
  int32_t* locked_;
  SelectObj* list_ = nullptr;
  bool failed_ = false;
};

}  // namespace

QnViaCatchBlock* DDM_QnViaCatch_Single(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y) {
  if (!ctx || !cond) return nullptr;
  FigViaScan scan(ctx, *cond, FmtXY{x, y});
  const int32_t levels = scan.Levels();
  if (levels <= 0) return nullptr;
  // Clamped because the cursor may be negative or lie past the last level.
  const ViaPos at{std::clamp(cond->cursor[0], 0, levels - 1), std::max(cond->cursor[1], 0),
                  std::max(cond->cursor[2], 0)};
  ViaPos hit{};
  QNFigRec* via = scan.Walk(at.level, levels - 1, at, false, &hit);
  // Pass two can find a lone via again: found at record 4, it left the cursor at 5, and this pass
  // covers records 0 to 4.
  if (!via) via = scan.Walk(0, at.level, at, true, &hit);
  if (!via) return nullptr;
  auto* block = static_cast<QnViaCatchBlock*>(MemAlloc(nullptr, sizeof(QnViaCatchBlock), "DDM_QnViaCatch_Single"));
  // The cursor moves only once the block exists, so a refused allocation does not skip a via.
  if (!block) return nullptr;
  *block = QnViaCatchBlock{1, 0, via};
  cond->cursor[0] = hit.level;
  cond->cursor[1] = hit.page;
  cond->cursor[2] = hit.rec;
  cond->cursor[3] = cond->cursor[4] = cond->cursor[5] = 0;
  return block;
}

// With defViaFlag the number is compared with the defined via of the via's table row, otherwise
// with viaNo itself. No condition or number 0 accepts any entry, even one that names no via.
int DDM_SigViaCatch_CheckSameViaNo(DDMContext* ctx, const SelCondition* cond, const SelectGrpData* entry,
                                   int defViaFlag) {
  if (!cond || cond->number == 0) return 1;
  uint32_t code = 0;
  const auto* v = static_cast<const SigVia*>(SelEntryRecord(ctx, entry, &code));
  if (!v || code != kPageCodeSigVia) return 0;
  if (!defViaFlag) return v->viaNo == cond->number;
  void* vias = DDM_Open_ViaTable(ctx);
  const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, v->viaNo) : nullptr;
  return row && TVT_Get_DefViaNo(row) == cond->number;
}

SelectObj* DDM_SigViaCatch_Box(DDMContext* ctx, SelCondition* cond, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                               int defViaFlag, int32_t* locked) {
  if (!ctx || !cond) return nullptr;
  const LtrbRect box = Box(x1, y1, x2, y2);
  void* vias = DDM_Open_ViaTable(ctx);
  BoxHits hits(ctx, locked);
  ForNetRecords(ctx, 0, true, kPageCodeSigVia, [&](const ScanRecord& r) {
    const auto* v = static_cast<const SigVia*>(r.record);
    if (v->status & (kSelDeleted | kSelMarks)) return false;
    SelectGrpData e{};
    e.pageNo = DAM_GetPageNo(ctx->dam, r.page);
    e.index = r.index;
    if (!DDM_SigViaCatch_CheckSameViaNo(ctx, cond, &e, defViaFlag)) return false;
    bool meets = false;
    // Stops at the first slot that meets the box, so a via is taken once and Result need not drop
    // duplicates.
    for (int s = 0; vias && s < kViaDispSlots && !meets; ++s)
      meets = ViaPadMeetsBox(ctx, *v, TVT_Get_QNVia_DspLevel(vias, s), box);
    // True only when the heap refused the hit.
    return meets && !hits.Take(r, 0);
  });
  return hits.Result(false);
}

SelectObj* DDM_SigLineCatch_Single(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx, int32_t ry,
                                   int32_t* locked) {
  if (!ctx || !cond) return nullptr;
  LineSingle test(ctx, *cond, FmtXY{x, y}, rx, ry, locked);
  return NetScanCatch(ctx, cond, test);
}

SelectObj* DDM_SigLineCatch_Box(DDMContext* ctx, SelCondition* cond, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                int32_t marginX, int32_t marginY, int32_t* locked) {
  if (!ctx || !cond) return nullptr;
  const LtrbRect box = Box(x1, y1, x2, y2);
  DataPH* levels = DDM_Open_LevelTable(ctx);
  BoxHits hits(ctx, locked);
  ForNetRecords(ctx, 0, true, kPageCodeSigString, [&](const ScanRecord& r) {
    const auto* s = static_cast<const SigStringData*>(r.record);
    if (!StringCandidate(levels, *cond, s)) return false;
    const int32_t used = StringUsed(s);
    // Segment i joins points i and i + 1, so the last point starts none and a string with fewer
    // than 2 points gives nothing.
    for (int32_t i = 0; i + 1 < used && !hits.failed(); ++i) {
      const SigPoint* p = SigStringPoint(s, i);
      if (SigPointIsStraight(p->kind) && SigPointIsStraight(SigStringPoint(s, i + 1)->kind)) {
        const SigPoint* q = SigStringPoint(s, i + 1);
        if (DDM_BoxCatch_SegmentCheck(ctx, p->x, p->y, q->x, q->y, x1, y1, x2, y2, marginX, marginY) > 0)
          hits.Take(r, i);
      } else if (p->kind == kSigPointFillet && FilletMeetsBox(ctx, s, i, box, marginX, marginY)) {
        // The run back to (and including) the first straight point, then
        // forward up to the next straight point.
        for (int32_t k = i - 1; k >= 0 && hits.Take(r, k); --k)
          if (SigPointIsStraight(SigStringPoint(s, k)->kind)) break;
        int32_t j = i;
        for (; j + 1 < used && !SigPointIsStraight(SigStringPoint(s, j)->kind) && hits.Take(r, j); ++j) {
        }
        // The outer ++i then resumes at j, the straight point 3 in that example, so the run just
        // taken is not tested again.
        i = j - 1;
      }
    }
    return hits.failed();
  });
  return hits.Result(true);
}
