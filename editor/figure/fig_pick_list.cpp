// Pick lists of the figure corner commands (see fig_pick_list.h).
//
// NOTES ON THE DESIGN
// (1) Entries are {page serial, index}: every access looks the page up again,
//     so the runs may insert records (which can re-size pages) between two
//     accesses.
// (2) The end index keys the entries' unused ends by point. A run only ever
//     moves an end it has marked used (the corner it cuts), so what the index
//     says of the ends still unused stays true for the whole run; an entry
//     found through it is checked against the record once more anyway.
#include "editor/figure/fig_pick_list.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/editops/edit_batch.h"
#include "core/db/figures/fig_taper.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_via_search.h"
#include "editor/figure/pin_search.h"

namespace {

int16_t LevelOf(const DataPH* page) { return FigLineKind::Level(page); }

bool Same(FmtXY a, int32_t x, int32_t y) { return a.x == x && a.y == y; }

FmtXY EndOf(const QNFigRec& r, int end) {
  return end ? FmtXY{r.u.ends.x2, r.u.ends.y2} : FmtXY{r.u.ends.x1, r.u.ends.y1};
}

int32_t UsedBit(int end) { return end ? kPdlEndUsed : kPdlStartUsed; }

// A pin or an unlocked via at the point on the level stops a corner there.
bool PinOrViaAt(DDMContext* ctx, int16_t level, FmtXY p) {
  DataPH* page = nullptr;
  if (PdpPinSearch(ctx, 1, level, 0, 1, &p, &page)) return true;
  return PdvSearchLevelUnlocked(ctx, 1, level, 0, kPdlTestPoint, &p, &page) != nullptr;
}

}  // namespace

FigAt PdlListAt(const PdlCatchList* list, int32_t i) {
  if (!list || i < 0 || i >= list->count) return {nullptr, nullptr};
  return PdlFoundAt(list->entries[i]);
}

void PdlListFree(PdlCatchList* list) {
  if (list) MemFree(nullptr, list, "PdlCatchList");
}

PdlCatchList* PdlBoxToBatch(DDMContext* ctx, EditBatch& batch, FmtXY a, FmtXY b, int kind, int taperFree,
                            uint32_t mask) {
  PdlCatchList* list = PdlCatchToList(ctx, a.x, a.y, b.x, b.y, kind, 0, mask, taperFree ? 1 : 0);
  for (int32_t i = 0; list && i < list->count; ++i) {
    const FigAt at = PdlListAt(list, i);
    if (!at.rec) continue;
    at.rec->work = 0;
    batch.Touch(ctx, at.page, at.rec, 0, EditBatch::Hold::kMarked);
  }
  return list;
}

int PdlRecGeom(const QNFigRec& rec, PdlRecShape* out) {
  PdlRecShape s{};
  s.work = rec.work;
  s.start = EndOf(rec, 0);
  s.end = EndOf(rec, 1);
  if (rec.kind == kFigKindLine) {
    s.length = rec.length;
  } else {
    s.centre = {rec.p.centre.x, rec.p.centre.y};
    s.radius = rec.length;
  }
  if (out) *out = s;
  return rec.kind;
}

class PdlListEndIndex {
 public:
  explicit PdlListEndIndex(const PdlCatchList* list) {
    for (int32_t i = 0; list && i < list->count; ++i) {
      const FigAt at = PdlListAt(list, i);
      if (!at.rec) continue;
      for (int end = 0; end < 2; ++end) ends_.emplace(Key(EndOf(*at.rec, end)), Slot{i, end});
    }
  }
  struct Slot {
    int32_t entry;
    int end;
  };
  // The slots of ends that lay on p when the index was built, in list order.
  std::vector<Slot> At(FmtXY p) const {
    std::vector<Slot> out;
    auto [lo, hi] = ends_.equal_range(Key(p));
    for (auto it = lo; it != hi; ++it) out.push_back(it->second);
    std::sort(out.begin(), out.end(),
              [](Slot x, Slot y) { return x.entry != y.entry ? x.entry < y.entry : x.end < y.end; });
    return out;
  }

 private:
  static uint64_t Key(FmtXY p) { return (uint64_t{static_cast<uint32_t>(p.x)} << 32) | static_cast<uint32_t>(p.y); }
  std::unordered_multimap<uint64_t, Slot> ends_;
};

std::shared_ptr<PdlListEndIndex> PdlListIndexEnds(const PdlCatchList* list) {
  return std::make_shared<PdlListEndIndex>(list);
}

int32_t PdlListPartnerAt(DDMContext* ctx, const PdlCatchList* list, int32_t j, int end, int32_t* partner,
                         int* partnerEnd, int16_t* level, const PdlListEndIndex* index) {
  const FigAt self = PdlListAt(list, j);
  if (!self.rec) return 0;
  const int16_t lv = LevelOf(self.page);
  if (level) *level = lv;
  const FmtXY p = EndOf(*self.rec, end);

  // The candidates: other entries on the level with an unused end on P.
  struct Hit {
    QNFigRec* rec;
    int32_t entry;
    int end;
  };
  std::vector<Hit> hits;
  auto consider = [&](int32_t i, int e) {
    if (i == j) return;
    const FigAt at = PdlListAt(list, i);
    if (!at.rec || LevelOf(at.page) != lv || (at.rec->work & UsedBit(e))) return;
    const FmtXY q = EndOf(*at.rec, e);
    if (Same(p, q.x, q.y)) hits.push_back({at.rec, i, e});
  };
  if (index) {
    for (const PdlListEndIndex::Slot& s : index->At(p)) consider(s.entry, s.end);
  } else {
    for (int32_t i = 0; i < list->count; ++i) {
      consider(i, 0);
      consider(i, 1);
    }
  }
  // An entry with both ends on P counts once, by its start.
  std::vector<Hit> counted;
  for (const Hit& h : hits)
    if (counted.empty() || counted.back().entry != h.entry) counted.push_back(h);
  if (counted.empty() || PinOrViaAt(ctx, lv, p)) return 0;
  for (const Hit& h : counted) {
    h.rec->work |= UsedBit(h.end);
    if (partner) *partner = h.entry;
    if (partnerEnd) *partnerEnd = h.end;
  }
  return static_cast<int32_t>(counted.size());
}
