// Collections of figure lines at a picked line's end.
//
// NOTES ON THE DESIGN
// (1) The arrays are filled and handed back at once: they hold page and
//     record addresses, valid until the caller changes the design.
// (2) Every search is a collection walk of the figure-line search with the
//     view's mapping for its tolerance; the exact end test after it decides.
#include "editor/figure/fig_chain_collect.h"

#include <algorithm>

#include "core/base/geometry/distance.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_via_search.h"
#include "editor/figure/flash_search.h"

namespace {

// Gathers the records that meet at one end of a picked line into the caller's parallel arrays,
// with the picked line as entry 0. A search at the picked point finds that line, its end nearer
// the point becomes the meeting point, and further walks there add the records that start or end
// exactly on it. The through-via collection first adds a via and flashes at that end, and a local
// table of level marks then decides which levels are walked. The capacity is tested around every
// addition, so a full array ends the work early with the count so far.
constexpr int32_t kViaReach = 254000;  // 2.54 mm
constexpr int32_t kNear = 100;
// Stands in for an aperture number; the level loop only asks whether a mark is above 0.
constexpr int32_t kNoViaHere = 9999;
constexpr int32_t kMirroredRowsBelow = 1024;

// Add does not test the capacity itself, so Full must have been false before each call. The page
// array may be null, and the pages are then not reported.
struct Out {
  int32_t capacity;
  DataPH** pages;
  QNFigRec** records;
  int32_t count = 0;
  bool Full() const { return count >= capacity; }
  void Add(DataPH* p, QNFigRec* r) {
    if (pages) pages[count] = p;
    if (records) records[count] = r;
    ++count;
  }
};

FmtXY Start(const QNFigRec& r) { return {r.u.ends.x1, r.u.ends.y1}; }
FmtXY End(const QNFigRec& r) { return {r.u.ends.x2, r.u.ends.y2}; }
int32_t Dist(FmtXY a, FmtXY b) { return Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y); }
bool Eq(FmtXY a, FmtXY b) { return a.x == b.x && a.y == b.y; }

// The record's end nearer the point; the end point when both are as near.
FmtXY NearerEnd(const QNFigRec& r, FmtXY p) { return Dist(p, Start(r)) < Dist(p, End(r)) ? Start(r) : End(r); }

PdlSearchArgs Args(DDMContext* ctx, const DisplaySC* sc, int kind, int16_t level, const FmtXY* at, int taperCheck,
                   DataPH** page) {
  return {ctx, sc, 1, kind, level, kPdlHighlightSkip, 1, 1, kPdlTestPoint, at, taperCheck, page};
}

// Adds every record of the walk at 'at' on the level with an end exactly
// there, other than entry 0; false when the capacity stopped it.
bool AddAtEnd(Out& out, const PdlSearchArgs& a, FmtXY at) {
  bool room = true;
  PDL_QnLineSearchEach(a, [&](QNFigRec* r, DataPH* page) {
    // The assignment is also the walk's answer: false stops it and tells the caller that room ran
    // out.
    if (out.Full()) return room = false;
    // The picked line has an end here too and would otherwise be collected a second time.
    if (r != out.records[0] && (Eq(Start(*r), at) || Eq(End(*r), at))) out.Add(page, r);
    return true;
  });
  return room;
}

int32_t CollectAtEnd(DDMContext* ctx, FmtXY point, int taperCheck, int32_t capacity, DataPH** pages,
                     QNFigRec** records, FmtXY* outEnd, int kind, int16_t* outLevel) {
  if (capacity < 1 || !records) return 0;
  const PdlViewMapping view;
  DataPH* page = nullptr;
  QNFigRec* hit = PDL_QnLineSearch(Args(ctx, view.get(), kind, 0, &point, taperCheck, &page));
  if (!hit) return 0;
  Out out{capacity, pages, records};
  out.Add(page, hit);
  // With a capacity of 1 the result is the picked line alone, and neither *outEnd nor *outLevel is
  // written.
  if (out.Full()) return out.count;
  // For a line from (0,0) to (1000,0) picked at (300,0), the distances are 300 and 700, so the
  // start is taken; picked at (500,0) they tie and the end is taken.
  const FmtXY end = NearerEnd(*hit, point);
  if (outEnd) *outEnd = end;
  const int16_t level = FigLineKind::Level(page);
  bool ran = true;
  PDL_QnLineSearchEach(Args(ctx, view.get(), kind, level, &end, taperCheck, nullptr), [&](QNFigRec* r, DataPH* at) {
    if (out.Full()) return ran = false;
    if (r != hit && (Eq(Start(*r), end) || Eq(End(*r), end))) out.Add(at, r);
    return true;
  });
  // An array filled to its last entry also leaves *outLevel unwritten: with capacity 3 and three
  // lines found, 3 is returned without a level.
  if (ran && !out.Full() && outLevel) *outLevel = level;
  return out.count;
}

}  // namespace

int32_t PdlCollectAtEnd(DDMContext* ctx, FmtXY point, int taperCheck, int32_t capacity, DataPH** pages,
                        QNFigRec** records, FmtXY* outEnd) {
  return CollectAtEnd(ctx, point, taperCheck, capacity, pages, records, outEnd, kPdlKindLines, nullptr);
}

int32_t PdlCollectAtEndAll(DDMContext* ctx, FmtXY point, int taperCheck, int32_t capacity, DataPH** pages,
                           QNFigRec** records, FmtXY* outEnd, int16_t* outLevel) {
  return CollectAtEnd(ctx, point, taperCheck, capacity, pages, records, outEnd, kPdlKindBoth, outLevel);
}

int32_t PdlCollectThroughVia(DDMContext* ctx, FmtXY point, int32_t capacity, DataPH** pages, QNFigRec** records,
                             FmtXY* outEnd) {
  if (capacity < 1 || !records) return 0;
  int32_t marks[kPdlLevelMarks] = {};
  const PdlViewMapping view;
  DataPH* page = nullptr;
  QNFigRec* hit = nullptr;
  PDL_QnLineSearchEach(Args(ctx, view.get(), kPdlKindLines, 0, &point, 0, nullptr), [&](QNFigRec* r, DataPH* at) {
    // A line whose ends both lie beyond the reach is passed over and the walk goes on to the next
    // one under the point; an end at exactly 254000 still counts.
    if (Dist(point, Start(*r)) > kViaReach && Dist(point, End(*r)) > kViaReach) return true;
    hit = r, page = at;
    return false;
  });
  if (!hit) return 0;
  Out out{capacity, pages, records};
  out.Add(page, hit);
  if (out.Full()) return out.count;
  const FmtXY end = NearerEnd(*hit, point);
  if (outEnd) *outEnd = end;
  const int16_t level = FigLineKind::Level(page);
  DataPH* viaPage = nullptr;
  QNFigRec* via = PdvPickMovable(ctx, level, end, &viaPage);
  // The via need not sit exactly on the end: 99 units away is accepted, 100 is not.
  if (via && Dist({via->p.pos.x, via->p.pos.y}, end) < kNear) {
    out.Add(viaPage, via);
    if (out.Full()) return out.count;
    PdvAptNoByLevel(*via, marks);
    // Free flashes at the via centre join, each marking its level with its
    // line number.
    const FmtXY centre{via->p.pos.x, via->p.pos.y};
    DataPH* flashPage = nullptr;
    // Only the first call starts the search; the later ones pass 0 to continue it, until no flash
    // is left or the arrays are full.
    for (int first = 1;; first = 0) {
      QNFigRec* f = PdfFlashSearch(kKindEditListByLevel, first, 0, 1, 1, kFlashTestPoint, &centre, &flashPage, nullptr);
      if (!f) break;
      out.Add(flashPage, f);
      if (out.Full()) return out.count;
      const int16_t fl = FigLineKind::Level(flashPage);
      // Replaces what the via wrote for this level, so a flash can open a level on which the via
      // has no pad.
      if (fl >= 0 && fl < kPdlLevelMarks) marks[fl] = f->tableNo;
    }
  } else if (level >= 0 && level < kPdlLevelMarks) {
    marks[level] = kNoViaHere;
  }
  DataPH* levels = TLV_Of(ctx);
  // Capped at 1000, the last index of the marks.
  const int32_t used = levels ? std::min(TLV_Get_Level_UseNum(levels), kPdlLevelMarks - 1) : 0;
  for (int16_t l = 1; l <= used; ++l) {
    if (marks[l] <= 0) continue;
    // The walk is at the line's end, not at the via centre, which may lie a little off it.
    if (!AddAtEnd(out, Args(ctx, view.get(), kPdlKindLines, l, &end, 0, nullptr), end) || out.Full()) break;
  }
  return out.count;
}

// Entries it does not reach keep their old values, so the caller clears the marks first. A table
// number without a row gives -1 on the levels written.
void PdvAptNoByLevel(const QNFigRec& record, int32_t marks[kPdlLevelMarks]) {
  void* vias = TVT_Get_TvtClass();
  DataPH* levels = TLV_Get_TlvClass();
  if (!vias || !levels) return;
  const QNViaTblRec* row = TVT_Get_QNViaTblRec(vias, record.tableNo);
  const ViaLayerRec* layers = TVT_Get_TvtViaLayerTbl(vias);
  const bool mirrored = (record.status & kFigMirrored) != 0;
  if (mirrored && record.tableNo >= kMirroredRowsBelow) return;
  const int32_t used = TLV_Get_Level_UseNum(levels);
  for (int32_t i = 1; i <= used && i < kPdlLevelMarks; ++i) {
    const int16_t level = static_cast<int16_t>(i);
    const int16_t to = mirrored ? TLV_GetSwapLevel(levels, level) : level;
    if (to < 0 || to >= kPdlLevelMarks) continue;
    // The number is read for the unswapped level and only stored at the swapped one: if level 1
    // swaps with 4, level 1's number lands in marks[4].
    marks[to] = row ? TVT_Get_AptNo_Level(layers, row, level) : -1;
  }
}
