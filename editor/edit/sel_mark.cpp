/*
 * Marks vias, lines, texts, planes and parts by polygon, point, box or chain of lines, and counts
 * them per kind. The mark is a status bit on the element itself, and later edit steps find the
 * selection by that bit, not by a list. Each public marker comes in two forms that share one
 * worker: the plain form passes locks as 1 and respects locks, the All form passes 0. Afterwards
 * SelMarkSetAll turns the marks into select and highlight states and repaints, while SelClear
 * undoes both states and bits.
 */
#include "editor/edit/sel_mark.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch.h"
#include "core/editops/edit_batch_part.h"
#include "core/editops/edit_batch_part_box.h"
#include "editor/common/sel_polygon.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_select.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/parts/text_marked.h"
#include "editor/parts/text_pick.h"
#include "editor/parts/text_search.h"
#include "editor/planes/plane_marked.h"
#include "editor/planes/plane_box_list.h"
#include "editor/planes/plane_catch.h"

namespace {

// Both catch functions share one signature, so the lock choice is a choice of function.
QNFigRec* CatchLine(DDMContext* ctx, int32_t x, int32_t y, int locks, DataPH** page) {
  return (locks ? PdlCatchLine : PdlCatchLineAll)(ctx, 0, kPdlKindBoth, {x, y}, 0, page);
}

// The polygon's vertices, closed back to the first.
std::vector<FmtXY> ClosedVertices(const RubberList* list) {
  std::vector<FmtXY> out;
  // The list's last step is left out: five steps give four vertices.
  for (int32_t i = 0; i + 1 < list->stepCount; ++i) {
    RubberStep s;
    std::memcpy(&s, RubberListSteps(list) + i, sizeof s);
    out.push_back({s.x, s.y});
  }
  // A polygon that already ends on its first point gets no second closing point.
  if (!out.empty() && (out.back().x != out.front().x || out.back().y != out.front().y)) out.push_back(out.front());
  return out;
}

// Marks what the polygon holds and adds to the counts; with reset 0 they carry on from earlier
// calls. Returns whether the counts are non-zero in total, so earlier hits count too.
int PolygonMark(DDMContext* ctx, RubberList** list, int reset, const SelKindFilter& f, SelKindCounts& counts,
                int locks) {
  if (reset) counts = SelKindCounts{};
  if (!list || !*list) return SelCountsSum(counts) != 0;
  const std::vector<FmtXY> poly = ClosedVertices(*list);
  // True only when ClosedVertices added the closing point: five steps leave four vertices, and an
  // open polygon then has five points, more than four. The list may be replaced here, so callers
  // must use the pointer left in their variable.
  if (poly.size() > static_cast<size_t>((*list)->stepCount - 1)) {
    // Closed on the list too, so the caller's rubber shows the closing edge;
    // when it cannot grow the old list stays and the test above still closes.
    if (RubberList* closed = SelPolyPointAdd(*list, poly.back().x, poly.back().y)) *list = closed;
  }
  const int32_t n = static_cast<int32_t>(poly.size());
  auto hit = [&](int32_t x, int32_t y) { return PolygonHitPoints(x, y, poly.data(), n) != 0; };
  if (f.kinds[kSelVia])
    counts.count[kSelVia] += by_flag::MarkWhere<FigViaKind>(kSelMark, [&](int16_t, const QNFigRec& v) {
      // A via is judged by its centre alone; hidden vias are passed over in both forms, locked
      // ones only when locks is set.
      return FigRecordFree(v.status) && !(locks && (v.status & kViaLocked)) && PdvShown(ctx, v) &&
             hit(v.p.pos.x, v.p.pos.y);
    });
  if (f.kinds[kSelLine])
    counts.count[kSelLine] += by_flag::MarkWhere<FigLineKind>(kSelMark, [&](int16_t level, const QNFigRec& r) {
      // One end inside is enough. A line that crosses the polygon with both ends outside is not
      // marked.
      return level >= 1 && FigRecordFree(r.status) && PdlLevelOpen(ctx, level, locks) &&
             (hit(r.u.ends.x1, r.u.ends.y1) || hit(r.u.ends.x2, r.u.ends.y2));
    });
  if (f.kinds[kSelText])
    counts.count[kSelText] += by_flag::MarkWhere<TextMarkKind>(kSelMark, [&](int16_t level, const TextRec& t) {
      if (!FigRecordFree(t.status) || !PdlLevelOpen(ctx, level, locks)) return false;
      // One corner of the text's frame inside is enough.
      return std::any_of(std::begin(t.corner), std::end(t.corner), [&](const TextCorner& c) { return hit(c.x, c.y); });
    });
  if (f.kinds[kSelPlane]) counts.count[kSelPlane] += PzbPolygonMark(ctx, poly.data(), n, kSelMark, locks);
  if (f.kinds[kSelPart]) counts.count[kSelPart] += PdpSymPolygonMark(poly.data(), n, kSelMark, locks);
  return SelCountsSum(counts) != 0;
}

// The call's counts start from zero each time; the totals run on over several calls.
void Accumulate(const SelKindCounts& call, SelKindCounts& totals) {
  for (int k = 0; k < kSelKinds; ++k) totals.count[k] += call.count[k];
}

// Takes at most one element of each kind switched on, so a single point may mark up to five
// elements.
int PointMark(DDMContext* ctx, int32_t x, int32_t y, const SelKindFilter& f, SelKindCounts& call,
              SelKindCounts& totals, int locks) {
  call = SelKindCounts{};
  if (f.kinds[kSelVia]) {
    if (QNFigRec* v = locks ? PdvSearchAllLevels(ctx, {x, y}, nullptr) : PdvSearchAllLevels2(ctx, {x, y}, nullptr)) {
      v->status |= kSelMark;
      call.count[kSelVia] = 1;
    }
  }
  if (f.kinds[kSelLine]) {
    if (QNFigRec* r = CatchLine(ctx, x, y, locks, nullptr)) {
      r->status |= kSelMark;
      call.count[kSelLine] = 1;
    }
  }
  // A serial below 0 means no text was found, so the comparison gives a count of 1 or 0.
  if (f.kinds[kSelText]) call.count[kSelText] = PdtPickMark(ctx, x, y, kSelMark, locks).serial >= 0;
  if (f.kinds[kSelPlane]) {
    if (DataPH* p = locks ? PzbCatchEditable(ctx, x, y) : PzbCatch(ctx, x, y)) {
      // A plane carries its mark in the page status; the other bits there are read first and
      // written back.
      dam_Set_status_of_DataPH(p, dam_Get_status_of_DataPH(p) | kSelMark);
      call.count[kSelPlane] = 1;
    }
  }
  if (f.kinds[kSelPart]) {
    // The All form's pick tells the part held; the mark is all the
    // selection keeps, so the batch lets the part go again at once.
    EditBatch batch;
    if (ElemPickList* l = locks ? PdpSymPickUnlocked(nullptr, x, y)
                                : PdpSymPick(ctx, batch.Kind<PartEditKind>(), nullptr, x, y)) {
      // Only the first entry of the pick list is marked; the list belongs to this function and is
      // freed once the mark is set.
      PdpSymRecord(l->entries[0].part)->head |= kSelMark;
      call.count[kSelPart] = 1;
      MemFree(nullptr, l, "PdpSymPick");
    }
    batch.Commit(ctx);
  }
  Accumulate(call, totals);
  return SelCountsSum(call) != 0;
}

int BoxMark(DDMContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const SelKindFilter& f,
            SelKindCounts& call, SelKindCounts& totals, int locks) {
  call = SelKindCounts{};
  // The corners may come in any order. Texts and planes get this sorted box, the other kinds the
  // corners as given.
  const MinMaxRect box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  if (f.kinds[kSelVia])
    call.count[kSelVia] = (locks ? PdvSelectBox : PdvSelectBox2)(ctx, 0, 0, x1, y1, x2, y2, kSelMark);
  // Highlighted lines are passed over when adding to a selection and
  // reported otherwise.
  const int highlight = f.addSelect ? kPdlHighlightSkip : kPdlHighlightReport;
  if (f.kinds[kSelLine])
    call.count[kSelLine] =
        (locks ? PdlSelectBox : PdlSelectBoxAll)(ctx, 0, 0, kPdlKindBoth, highlight, x1, y1, x2, y2, kSelMark);
  if (f.kinds[kSelText]) call.count[kSelText] = PdtBoxMarkSel(ctx, box, kSelMark, locks);
  if (f.kinds[kSelPlane])
    call.count[kSelPlane] = locks ? PzbSelectBox(ctx, 0, 0, box, kSelMark) : PzbSelectBoxSameLayer(ctx, 0, 0, box, kSelMark);
  if (f.kinds[kSelPart]) {
    // The All form tells each part as the box marks it; the mark is all the
    // selection keeps, so the batch ends at once.
    EditBatch batch;
    call.count[kSelPart] = locks ? PdpSymBoxMarkUnlocked(0, x1, y1, x2, y2, kSelMark)
                                 : PdpSymBoxMark(batch.Kind<PartBoxKind>(), 0, x1, y1, x2, y2, kSelMark);
    batch.Commit(ctx);
  }
  Accumulate(call, totals);
  return SelCountsSum(call) != 0;
}

// Collects picked lines until a chain can be formed, then marks the whole chain. The caller keeps
// pickCount and list between calls. A return of 1 with pickCount 1 and zero counts means the first
// line was stored; 1 with pickCount 0 means a chain was marked; 0 means the pick failed.
int ChainMark(DDMContext* ctx, int32_t x, int32_t y, uint32_t mark, int32_t& pickCount, PdlChainItem*& list,
              SelKindCounts& call, SelKindCounts& totals, int locks) {
  call = SelKindCounts{};
  DataPH* page = nullptr;
  const by_flag::Found f = FigFound(page, CatchLine(ctx, x, y, locks, &page));
  if (f.serial < 0) return 0;
  if (pickCount == 0 || !list) {
    // The list may move when it grows, so the new pointer is taken over; on failure the old list
    // and count stay valid.
    PdlChainItem* grown = PdlChainPut(list, 0, f);
    if (!grown) return 0;
    list = grown;
    pickCount = 1;
    return 1;
  }
  const by_flag::Found first = list[0].at;
  // Picking the first line again adds no entry, and the chain is then sought from the entries
  // already there.
  if (f.serial != first.serial || f.index != first.index) {
    PdlChainItem* grown = PdlChainPut(list, pickCount, f);
    if (!grown) return 0;
    list = grown;
    ++pickCount;
  }
  const int32_t n = PdlPairSameLevel2(ctx, pickCount, list);
  if (n <= 0) {
    // No chain: the last pick is dropped by lowering the count, from 2 to 1 for example. The first
    // line always stays, so the user can try another end.
    pickCount = std::max(pickCount - 1, 1);
    return 0;
  }
  // After a successful search the first n entries are the chain's lines, which can be more than
  // were picked.
  for (int32_t i = 0; i < n; ++i)
    if (QNFigRec* r = PdlFoundRecord(list[i].at)) r->status |= mark;
  call.count[kSelLine] = n;
  Accumulate(call, totals);
  PdlChainFree(list);
  // A count of 0 makes the next pick start a new chain.
  pickCount = 0;
  return 1;
}

// One mode of SelMarkSetAll: which marked elements it touches, and the select and highlight states
// they get.
struct ModeRow {
  uint32_t mask;
  int select, highlight;
};

}  // namespace

int32_t SelCountsSum(const SelKindCounts& c) {
  int32_t sum = 0;
  for (int32_t n : c.count) sum += n;
  return sum;
}

int SelPolygonMark(DDMContext* ctx, plat::Hwnd, RubberList** list, int reset, const SelKindFilter& filter,
                   SelKindCounts& counts) {
  return PolygonMark(ctx, list, reset, filter, counts, 1);
}

int SelPolygonMarkAll(DDMContext* ctx, plat::Hwnd, RubberList** list, int reset, const SelKindFilter& filter,
                      SelKindCounts& counts) {
  return PolygonMark(ctx, list, reset, filter, counts, 0);
}

int SelPointMark(DDMContext* ctx, plat::Hwnd, int32_t x, int32_t y, const SelKindFilter& filter,
                 SelKindCounts& callCounts, SelKindCounts& totals) {
  return PointMark(ctx, x, y, filter, callCounts, totals, 1);
}

int SelPointMarkAll(DDMContext* ctx, plat::Hwnd, int32_t x, int32_t y, const SelKindFilter& filter,
                    SelKindCounts& callCounts, SelKindCounts& totals) {
  return PointMark(ctx, x, y, filter, callCounts, totals, 0);
}

int SelBoxMark(DDMContext* ctx, plat::Hwnd, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
               const SelKindFilter& filter, SelKindCounts& callCounts, SelKindCounts& totals) {
  return BoxMark(ctx, x1, y1, x2, y2, filter, callCounts, totals, 1);
}

int SelBoxMarkAll(DDMContext* ctx, plat::Hwnd, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  const SelKindFilter& filter, SelKindCounts& callCounts, SelKindCounts& totals) {
  return BoxMark(ctx, x1, y1, x2, y2, filter, callCounts, totals, 0);
}

int SelChainMark(DDMContext* ctx, plat::Hwnd, int32_t x, int32_t y, uint32_t mark, int32_t& pickCount,
                 PdlChainItem*& pickList, SelKindCounts& callCounts, SelKindCounts& totals) {
  return ChainMark(ctx, x, y, mark, pickCount, pickList, callCounts, totals, 1);
}

int SelChainMarkAll(DDMContext* ctx, plat::Hwnd, int32_t x, int32_t y, uint32_t mark, int32_t& pickCount,
                    PdlChainItem*& pickList, SelKindCounts& callCounts, SelKindCounts& totals) {
  return ChainMark(ctx, x, y, mark, pickCount, pickList, callCounts, totals, 0);
}

// Sets the edit states of all elements carrying a mark and redraws them. Modes 1 to 3 work on the
// selection mark: both states off, highlight only, select only. Modes 4 and 5 turn select off and
// on for the new-data mark, and mode 6 selects deleted records. The marks themselves stay.
void SelMarkSetAll(DDMContext* ctx, plat::Hwnd view, int mode) {
  static constexpr ModeRow kModes[] = {
      {kSelMark, 0, 0}, {kSelMark, 0, 1}, {kSelMark, 1, 0}, {kSelNewMark, 0, 0}, {kSelNewMark, 1, 0},
      {0x80000000u, 1, 0},
  };
  // The mode is used as an index less one, so other values must stop here.
  if (mode < 1 || mode > 6) return;
  const ModeRow& m = kModes[mode - 1];
  PdvSetSelectByFlagNoFlush(m.mask, m.select, m.highlight);
  PdlSetSelectByFlag(ctx, m.mask, m.select, m.highlight, 1);
  PdtSetEditFlagsMarkedNoFlush(m.mask, m.select, m.highlight);
  // A plane keeps its deleted bit in the 16-bit page status.
  const uint32_t planeMask = m.mask == kFigDeleted ? kPlanePageDeleted : m.mask;
  PzbSetSelectAll(planeMask, m.select, m.highlight);
  PdpSymSetEditFlagsMarked(m.mask, m.select, m.highlight);
  // Painting comes after all states are set, so that the elements are drawn in their new state.
  PdvPaintByFlag(m.mask, 0);
  PdlPaintByFlag(ctx, view, m.mask, 0, 1);
  PdtDrawMarkedFrame(view, m.mask);
  // Only needed by the two calls below; the planes' call gets it first, then the parts' call, and
  // it is dropped at the end.
  MinMaxRect area{};
  PzbGetSelectArea(ctx, view, planeMask, 1, 1, area);
  PdpSymMarkedRect(view, m.mask, 1, 1, area);
}

// Removes the mark bits alone, 1 for the selection mark and 2 for the new-data mark. Nothing is
// repainted and no select state changes.
void SelMarkBitsClear(DDMContext*, plat::Hwnd, int which) {
  if (which != 1 && which != 2) return;
  const uint32_t bits = which == 1 ? kSelMark : kSelNewMark;
  PdvClearStatus(bits);
  PdlClearStatus(bits);
  PdtClearFlagsAll(bits);
  PzbClearStatus(bits);
  PdpSymClearFlagsAll(bits);
}

SelKindCounts& SelClear(DDMContext* ctx, plat::Hwnd view, SelKindCounts& counts) {
  // The order matters: this step finds its elements by the mark, so with the bits cleared first
  // they would stay shown as selected.
  SelMarkSetAll(ctx, view, 1);
  SelMarkBitsClear(ctx, view, 1);
  counts = SelKindCounts{};
  return counts;
}
