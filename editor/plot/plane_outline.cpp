// Plane outline to figure lines (see the header).
#include "editor/plot/plane_outline.h"

#include <algorithm>
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_record.h"

namespace {

// Appends figure records to the list and holds its current address. Growing may move the block, so
// take the list from list() after adding, not from the pointer passed in.
class Builder {
 public:
  Builder(OutlineList* list, int32_t lineNo) : list_(list), lineNo_(lineNo) {}
  OutlineList* list() const { return list_; }

  bool Line(FmtXY a, FmtXY b) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, lineNo_, -1, -1, -1, a.x, a.y, b.x, b.y);
    return Add(r);
  }
  bool Arc(int16_t kind, FmtXY start, FmtXY end, FmtXY centre, int32_t radius) {
    QNFigRec r{};
    PDL_MakeNewQNArc(kind, &r, lineNo_, -1, -1, -1, kPdlArcGiven, &start, &end, nullptr, &centre, &radius);
    return Add(r);
  }

 private:
  bool Add(const QNFigRec& r) {
    // The block doubles when full: a record at a time would copy a piece of
    // many thousand sides over and over.
    const size_t need = sizeof(OutlineList) + (size_t(list_->count) + 1) * sizeof(QNFigRec);
    if (need > MemSize(list_)) {
      const size_t bytes = std::max(need, 2 * MemSize(list_));
      auto* grown = static_cast<OutlineList*>(MemReAllocUnfilled(nullptr, list_, bytes, nullptr));
      // list_ still holds the old block here, which is what Fail then frees.
      if (!grown) return false;
      list_ = grown;
    }
    std::memcpy(OutlineRecords(list_) + list_->count, &r, sizeof r);
    ++list_->count;
    return true;
  }
  OutlineList* list_;
  int32_t lineNo_;
};

// Frees a list the caller handed in as well, so after a null result its old pointer must not be
// used or freed.
OutlineList* Fail(const Builder& b) {
  MemFree(nullptr, b.list(), nullptr);
  return nullptr;
}

}  // namespace

OutlineList* PlaneToOutlineLines(OutlineList* list, int16_t level, const DataPH* page) {
  if (!list) {
    list = static_cast<OutlineList*>(MemAlloc(nullptr, 90, nullptr));
    if (!list) return nullptr;
    std::memset(list, 0, 90);
  }
  list->level = level;
  const int32_t total = FigPageRecordCount(page, sizeof(PzbRec));
  if (total < 1) return list;
  const auto* recs = static_cast<const PzbRec*>(DAM_GetPageData(const_cast<DataPH*>(page)));
  const int32_t countBefore = list->count;
  // The first loop's line number serves for every loop of the page.
  Builder b(list, recs[0].head.lineNo);
  int32_t h = 0;
  while (h < total) {
    const PzbHead& head = recs[h].head;
    const int32_t n = head.n2;
    // A loop that runs past the page: nothing of the plane can be trusted.
    if (n < 0 || int64_t(h) + n >= total) {
      // Takes back the sides this call added; those from earlier calls stay.
      b.list()->count = countBefore;
      return b.list();
    }
    const auto at = [&](int32_t i) { return FmtXY{recs[i].pt.x + head.ox, recs[i].pt.y + head.oy}; };
    // Three points make one arc, from the second point to the first about the third, whatever
    // their kinds.
    if (n == 3) {
      if (!b.Arc(kFigKindArcCcw, at(h + 2), at(h + 1), at(h + 3), recs[h + 3].pt.length)) return Fail(b);
      h += 4;
      continue;
    }
    FmtXY prev = at(h + 1);
    int32_t i = h + 1;
    // A centre stands between its arc's ends. With P1 P2 C P3 P4 this gives line P1-P2, arc P2-P3,
    // line P3-P4, and the code after the loop adds P4-P1.
    for (int32_t j = 0; j < n; ++j, ++i) {
      const uint16_t kind = recs[i].pt.kind;
      if (kind == kPzbStartPoint) {
        prev = at(i);
      } else if (kind == kPzbPoint) {
        if (j > 0) {
          if (!b.Line(prev, at(i))) return Fail(b);
          prev = at(i);
        }
      } else if (PzbIsCentre(kind)) {
        const bool inner = j < n - 1;
        // A centre in last place has its arc end on the loop's first point.
        const FmtXY end = inner ? at(i + 1) : at(h + 1);
        const int16_t arcKind = kind == kPzbArcCw ? kFigKindArcCw : kFigKindArcCcw;
        if (!b.Arc(arcKind, prev, end, at(i), recs[i].pt.length)) return Fail(b);
        if (inner) {
          // Steps over the arc's end point, which would otherwise add a zero-length line.
          ++j, ++i;
          prev = end;
        }
      }
    }
    // A loop ending on a centre was already closed by its arc.
    if (i - 1 > h && recs[i - 1].pt.kind == kPzbPoint && !b.Line(prev, at(h + 1)))
      return Fail(b);
    h = i;
  }
  return b.list();
}
