#include "editor/parts/part_search.h"

#include <algorithm>
#include <array>

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/display/display_context.h"
#include "core/display/transform_context.h"
#include "core/select/kind_pick_index.h"
#include "editor/shell/view_area.h"
#include "editor/parts/part_marked.h"

namespace {

constexpr uint32_t kBusy = kPdpDeleted | kPdpInUse | kPdpHeld;

FmtXY Map(const DisplaySC* sc, int32_t x, int32_t y) { return sc ? DSP_LPtoDPz(sc, x, y) : FmtXY{x, y}; }

int64_t Cross(FmtXY o, FmtXY a, FmtXY b) {
  return (int64_t{a.x} - o.x) * (int64_t{b.y} - o.y) - (int64_t{a.y} - o.y) * (int64_t{b.x} - o.x);
}

bool OnSegment(FmtXY p, FmtXY a, FmtXY b) {
  return Cross(a, b, p) == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
         std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

int Sign(int64_t v) { return (v > 0) - (v < 0); }

// Segments meet, touching included.
bool SegmentsMeet(FmtXY a, FmtXY b, FmtXY c, FmtXY d) {
  const int d1 = Sign(Cross(c, d, a)), d2 = Sign(Cross(c, d, b)), d3 = Sign(Cross(a, b, c)), d4 = Sign(Cross(a, b, d));
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  return OnSegment(a, c, d) || OnSegment(b, c, d) || OnSegment(c, a, b) || OnSegment(d, a, b);
}

// Winding rule, the border included.
bool InPolygon(FmtXY p, const FmtXY* poly, size_t n) {
  int winding = 0;
  for (size_t i = 0; i < n; ++i) {
    const FmtXY a = poly[i], b = poly[(i + 1) % n];
    if (OnSegment(p, a, b)) return true;
    if (a.y <= p.y) {
      if (b.y > p.y && Cross(a, b, p) > 0) ++winding;
    } else if (b.y <= p.y && Cross(a, b, p) < 0) {
      --winding;
    }
  }
  return winding != 0;
}

bool PolygonsMeet(const FmtXY* a, size_t na, const FmtXY* b, size_t nb) {
  for (size_t i = 0; i < na; ++i)
    for (size_t j = 0; j < nb; ++j)
      if (SegmentsMeet(a[i], a[(i + 1) % na], b[j], b[(j + 1) % nb])) return true;
  return (na && InPolygon(a[0], b, nb)) || (nb && InPolygon(b[0], a, na));
}

bool InBox(const MinMaxRect& r, FmtXY p) { return r.minx <= p.x && p.x <= r.maxx && r.miny <= p.y && p.y <= r.maxy; }

const int32_t* PickCorners(const SymbolRec& s) { return s.padArea; }
const int32_t* ExtentCorners(const SymbolRec& s) { return s.body; }

bool Candidate(DataPH* p, bool unlockedOnly) {
  const uint32_t head = PdpSymRecord(p)->head;
  return !(head & kBusy) && !(unlockedOnly && (head & kPdpLocked));
}

// Where a part may be hit: the box of its pick and extent corners.
bool PartBox(const DataPH* page, int64_t b[4]) {
  const SymbolRec& s = *PdpSymRecord(const_cast<DataPH*>(page));
  b[0] = b[1] = INT64_MAX, b[2] = b[3] = INT64_MIN;
  for (const int32_t* c : {s.padArea, s.body})
    for (int k = 0; k < 8; k += 2)
      b[0] = std::min<int64_t>(b[0], c[k]), b[1] = std::min<int64_t>(b[1], c[k + 1]),
      b[2] = std::max<int64_t>(b[2], c[k]), b[3] = std::max<int64_t>(b[3], c[k + 1]);
  return true;
}

// Every hit needs the part's corners, mapped, to meet the probe's box, so
// the design box the probe's box maps back from, grown by the rounding of
// either way, holds every part hit: the picks' index names the parts whose
// corners meet it.
// The box of design units the probe may hit a part in (note the rounding
// either way); empty (x1 > x2) for a probe that hits every part.
std::array<int64_t, 4> ProbeArea(const PartProbe& probe) {
  if (probe.n <= 0) return {1, 0, 0, 0};
  constexpr int32_t kPixels = 2, kUnits = 2;
  const MinMaxRect& d = probe.box;
  std::array<int64_t, 4> q{d.minx, d.miny, d.maxx, d.maxy};
  if (probe.sc) {
    const FmtXY a = DSP_DPtoLPz(probe.sc, d.minx - kPixels, d.miny - kPixels);
    const FmtXY b = DSP_DPtoLPz(probe.sc, d.maxx + kPixels, d.maxy + kPixels);
    q = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }
  return {q[0] - kUnits, q[1] - kUnits, q[2] + kUnits, q[3] + kUnits};
}

// Below this many parts a walk costs less than following the store's
// journal, and the picks' callers, which mark what they find, would pay a
// fault on the watched store for each part they mark.
constexpr int32_t kIndexedFrom = 1000;

// The most parts a walk from the chain's start has passed in the store,
// noted by the walks themselves (counting them apart costs as much as
// the walk the index spares).
struct PartsSeen {
  WPSHandle store = nullptr;
  int32_t most = 0;
  void Walked(int32_t n) {
    if (store != DAM_GetStoreHandle()) *this = {DAM_GetStoreHandle(), 0};
    most = std::max(most, n);
  }
  bool Many() const { return store == DAM_GetStoreHandle() && most >= kIndexedFrom; }
};

// A series of one search kind: where it stands and the part it began with,
// by page number, and the parts the index named for its probe. Those are
// asked once a series: its callers mark each part found, and a write into
// the watched store between two steps would cost each step a follow of the
// journal. Parts are still tested as they are at each step; a page made
// during the series is walked.
struct Series {
  DAMPageNo position = 0;
  DAMPageNo startMark = 0;
  bool indexed = false;  // false: test every part
  std::array<int64_t, 4> asked{1, 0, 0, 0};
  KindPickHits near;
  PartsSeen seen;  // kept from series to series
};

// The series' parts near the probe, asked of the index when the series
// begins or its probe changes.
void Ask(Series& st, const PartsSeen& seen, const PartProbe& probe, int restart) {
  const std::array<int64_t, 4> q = ProbeArea(probe);
  if (!restart && q == st.asked) return;
  st.asked = q;
  st.indexed = q[0] <= q[2] && seen.Many() && KindPickPages(kKindSymbol, PartBox, q.data(), &st.near);
}

DataPH* Step(Series& st, const PartProbe& probe, bool unlockedOnly, int restart) {
  if (restart) {
    const PartsSeen seen = st.seen;
    st = Series{};
    st.seen = seen;
  }
  Ask(st, st.seen, probe, restart);
  auto hits = [&](DataPH* p) {
    return (!st.indexed || KindPickPageNear(st.near, p)) && Candidate(p, unlockedOnly) &&
           PdpSymProbeHits(probe, PickCorners(*PdpSymRecord(p)));
  };
  DataPH* from = st.position ? PdpSymPageByNo(st.position) : nullptr;
  const bool resumed = from != nullptr;
  int32_t walked = 0;
  for (DataPH* p = dam_NextPage(from, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
    ++walked;
    if (!hits(p)) continue;
    if (!resumed) st.seen.Walked(walked);
    st.position = p->pageNo;
    if (restart) st.startMark = p->pageNo;
    return p;
  }
  st.position = 0;
  if (!resumed) {  // the pass above already saw every page
    st.seen.Walked(walked);
    return nullptr;
  }
  walked = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
    ++walked;
    if (p->pageNo == st.startMark) break;
    if (!hits(p)) continue;
    st.seen.Walked(walked);
    st.position = p->pageNo;
    return p;
  }
  st.seen.Walked(walked);
  return nullptr;
}

Series g_search, g_searchUnlocked;

}  // namespace

PartProbe PdpSymProbe(const DisplaySC* sc, int32_t n, const FmtXY* points) {
  PartProbe probe;
  probe.n = points ? n : 0;
  probe.sc = sc;
  for (int32_t i = 0; i < probe.n; ++i) probe.pts.push_back(Map(sc, points[i].x, points[i].y));
  if (!probe.pts.empty()) {
    probe.box = {probe.pts[0].x, probe.pts[0].y, probe.pts[0].x, probe.pts[0].y};
    for (const FmtXY& p : probe.pts) {
      probe.box.minx = std::min(probe.box.minx, p.x), probe.box.maxx = std::max(probe.box.maxx, p.x);
      probe.box.miny = std::min(probe.box.miny, p.y), probe.box.maxy = std::max(probe.box.maxy, p.y);
    }
  }
  return probe;
}

bool PdpSymProbeHits(const PartProbe& probe, const int32_t corners[8]) {
  if (probe.n <= 0) return true;
  FmtXY quad[4];
  for (int k = 0; k < 4; ++k) quad[k] = Map(probe.sc, corners[2 * k], corners[2 * k + 1]);
  if (probe.n == 1) return InPolygon(probe.pts[0], quad, 4);
  if (probe.n == 4)
    for (const FmtXY& c : quad)
      if (InBox(probe.box, c)) return true;
  return PolygonsMeet(quad, 4, probe.pts.data(), probe.pts.size());
}

const DisplaySC* PdpSymViewMapping(plat::Hwnd view, DisplaySC* sc) {
  if (view && DSP_TransformSC(view, nullptr, sc)) return sc;
  if (const ViewWndState* st = VIEW_GetState(); st && DSP_TransformSC(nullptr, st, sc)) return sc;
  return nullptr;
}

DataPH* PdpSymPageByNo(DAMPageNo no) {
  if (!no) return nullptr;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (p->pageNo == no) return p;
  return nullptr;
}

DataPH* PdpSymSearch(const DisplaySC* sc, int restart, int32_t n, const FmtXY* points) {
  return Step(g_search, PdpSymProbe(sc, n, points), false, restart);
}

DataPH* PdpSymSearchUnlocked(const DisplaySC* sc, int restart, int32_t n, const FmtXY* points) {
  return Step(g_searchUnlocked, PdpSymProbe(sc, n, points), true, restart);
}

DataPH* PdpSymSearchResume(const DisplaySC* sc, int32_t n, const FmtXY* points) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  EnvSearchCursor* cursor = env ? ENV_GetPdpSearchPointer(env) : nullptr;
  const PartProbe probe = PdpSymProbe(sc, n, points);
  Series asked;
  Ask(asked, g_search.seen, probe, 1);  // the clicks' series knows the board
  auto hits = [&](DataPH* p) {
    return (!asked.indexed || KindPickPageNear(asked.near, p)) && Candidate(p, false) &&
           PdpSymProbeHits(probe, ExtentCorners(*PdpSymRecord(p)));
  };
  auto found = [&](DataPH* p) {
    if (cursor) *cursor = EnvSearchCursor{p->pageNo, 0};
    return p;
  };
  DataPH* entry = cursor ? PdpSymPageByNo(cursor->page) : nullptr;
  for (DataPH* p = dam_NextPage(entry, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (hits(p)) return found(p);
  if (!entry) return nullptr;
  // Round again, the entry part tested last: a lone part is found each time.
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
    if (hits(p)) return found(p);
    if (p == entry) break;
  }
  return nullptr;
}
