// The figure placement work list (see fig_work_list.h).
//
// NOTES ON THE DESIGN
// (1) The list is a page header followed by 8000 record slots, so that the
//     painters and the database routines that take figure pages take it
//     unchanged; the header's maximum keeps the ordinary figure-page value
//     and never bounds the list.
// (2) The link table is walked from slot 0 along the next links; slots are
//     filled in order, so a link names the following slot, and a rollback
//     only lowers the count and the next index.
#include "editor/figure/fig_work_list.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_hit.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/via_kind.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/store/design_context.h"
#include "core/db/store/design_session.h"
#include "core/db/store/page_lists.h"
#include "core/display/transform_context.h"
#include "core/editops/fig_taper_corners.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_via_records.h"
#include "editor/figure/fig_via_search.h"
#include "editor/shell/view_area.h"

namespace {

constexpr int32_t kFigPageMax = 134;
constexpr const char* kCaption = "PdlWorkAlloc";

PdlWorkList gWork{nullptr, nullptr, 0, 0, -1};

// The box a taken-back element covered on the view: a line or arc grown by
// half its width, a via by its largest pad (wide enough for its thermal and
// hole marks).
MinMaxRect TakenBackBox(const QNFigRec& rec) {
  MinMaxRect box{};
  if (rec.kind != kFigKindVia) return *PDL_GetMinMaxPoint(&box, &rec);
  const FmtXY size = PDV_GetViaMaxSize(DDM_SessionContext(), rec.tableNo);
  const int32_t r = std::max(size.x, size.y) + 1;
  return {rec.p.pos.x - r, rec.p.pos.y - r, rec.p.pos.x + r, rec.p.pos.y + r};
}

}  // namespace

PdlWorkList& PdlWorkGet() { return gWork; }

plat::CriticalSection& PdlWorkLock() {
  static plat::CriticalSection lock;
  return lock;
}

int PdlWorkAlloc(plat::Hwnd owner) {
  std::lock_guard hold(PdlWorkLock());
  auto* page = static_cast<DataPH*>(
      MemAlloc(owner, size_t{kDataPHBytes} + size_t{kPdlWorkSlots} * sizeof(QNFigRec), kCaption));
  if (!page) return 0;
  auto* links = static_cast<PdlWorkLink*>(MemAlloc(owner, size_t{kPdlWorkSlots} * sizeof(PdlWorkLink), kCaption));
  if (!links) {
    MemFree(owner, page, kCaption);
    return 0;
  }
  // A command that forgot its free leaves blocks behind: taken back here.
  if (gWork.page) MemFree(owner, gWork.page, kCaption);
  if (gWork.links) MemFree(owner, gWork.links, kCaption);
  gWork.page = page;
  gWork.links = links;
  return 1;
}

int PdlWorkFree(plat::Hwnd owner) {
  std::lock_guard hold(PdlWorkLock());
  int ok = 1;
  if (gWork.page && !MemFree(owner, gWork.page, kCaption)) ok = 0;
  if (gWork.links && !MemFree(owner, gWork.links, kCaption)) ok = 0;
  gWork.page = nullptr;
  gWork.links = nullptr;
  gWork.activeMode = -1;
  return ok;
}

void PdlWorkInitHeader(DataPH* page, int32_t level) {
  if (!page) return;
  page->status = 0;
  dam_Set_key_of_DataPH(page, 1, level);
  page->max = kFigPageMax;
  page->cnt = 0;
  for (int32_t& v : page->area) v = 0;
}

void PdlWorkReset() {
  std::lock_guard hold(PdlWorkLock());
  PdlWorkInitHeader(gWork.page, 0);
  gWork.nextIndex = 0;
  gWork.lastPosition = 0;
  gWork.activeMode = -1;
}

namespace {

// The slots in use and one more fit.
bool Accepts(const PdlWorkList& w) {
  return w.page && w.links && w.nextIndex >= 0 && w.nextIndex < kPdlWorkSlots && PdlWorkCount(w) + 1 <= kPdlWorkSlots;
}

int32_t LineLenMin() {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  return env ? ENV_GetLineLenMin(env) : 0;
}

// A line or arc appended: last position the slot, drawn, next index raised.
int Added(const QNFigRec& rec, int16_t level, int32_t group, int32_t mode) {
  const int32_t at = PdlWorkAppend(rec, kFigKindLine, level, group, mode);
  if (at < 0) return 0;
  gWork.lastPosition = at;
  PdlPaintLine(nullptr, PdlWorkRecords(gWork) + at, level, 0);
  gWork.nextIndex = at + 1;
  return 1;
}

// The view's mapping without a device context: the pick tolerance only
// turns pixels into design units. The view's state, else the port's.
bool Tolerance(FmtXY* reach) {
  DisplaySC sc;
  if (!DSP_TransformSC(VPT_DefaultWindow(), VIEW_GetState(), &sc)) return false;
  *reach = DSP_DWtoLWz(&sc, 3, 3);
  return true;
}

int64_t Square(FmtXY a, FmtXY b) {
  const int64_t dx = int64_t{a.x} - b.x, dy = int64_t{a.y} - b.y;
  return dx * dx + dy * dy;
}

}  // namespace

int32_t PdlWorkAppend(const QNFigRec& rec, int16_t elementClass, int16_t level, int32_t group, int32_t mode) {
  std::lock_guard hold(PdlWorkLock());
  if (!Accepts(gWork)) return -1;
  const int32_t at = gWork.nextIndex;
  PdlWorkLink& link = gWork.links[at];
  link = PdlWorkLink{};
  link.previous = at - 1;
  link.next = at + 1;
  link.elementClass = elementClass;
  link.level = level;
  link.group = group;
  if (at == 0) {
    PdlWorkInitHeader(gWork.page, 0);
    gWork.activeMode = mode;
  }
  PdlWorkRecords(gWork)[at] = rec;
  ++gWork.page->cnt;
  return at;
}

int PdlWorkAddLine(int32_t mode, int16_t level, int32_t lineNo, int32_t attr1, int32_t attr2, FmtXY start,
                   FmtXY end, int32_t group) {
  std::lock_guard hold(PdlWorkLock());
  if (!Accepts(gWork)) return 0;
  if (Distance_Pnt_to_Pnt(start.x, start.y, end.x, end.y) < LineLenMin()) return 0;
  QNFigRec rec{};
  PDL_MakeNewQNLine(kFigKindLine, &rec, lineNo, attr1, attr2, -1, start.x, start.y, end.x, end.y);
  return Added(rec, level, group, mode);
}

int PdlWorkAddArc(int32_t mode, int type, int16_t level, int32_t lineNo, int32_t attr1, int32_t attr2, FmtXY first,
                  FmtXY second, FmtXY third, FmtXY* centre, int32_t* radius) {
  std::lock_guard hold(PdlWorkLock());
  if (!Accepts(gWork) || !centre || !radius) return 0;
  QNFigRec rec{};
  FmtXY start = first, end = second, mid = third, c = *centre;
  int32_t r = *radius;
  if (PDL_MakeNewQNArc(kFigKindArcCcw, &rec, lineNo, attr1, attr2, -1, type, &start, &end, &mid, &c, &r) != 0)
    return 0;
  *centre = c;
  *radius = r;
  FmtXY min{}, max{};
  PDL_Arc_MinMaxPointGet(&rec, &min, &max);
  if (min.x < -kWorkAreaLimit || min.y < -kWorkAreaLimit || max.x > kWorkAreaLimit || max.y > kWorkAreaLimit)
    return 0;
  // Measured along its own direction: a clockwise arc runs counterclockwise
  // from its end to its start.
  const auto& e = rec.u.ends;
  const bool cw = rec.kind == kFigKindArcCw;
  const int32_t length = GetArcDistance2(cw ? e.x2 : e.x1, cw ? e.y2 : e.y1, cw ? e.x1 : e.x2, cw ? e.y1 : e.y2, 0,
                                         rec.p.centre.x, rec.p.centre.y, rec.length);
  if (length < LineLenMin()) return 0;
  return Added(rec, level, 0, mode);
}

int PdlWorkAddVia(int32_t mode, uint32_t status, FmtXY centre, int32_t viaNo, int32_t attr1, int16_t levelWord,
                  const char* name, int32_t extra) {
  std::lock_guard hold(PdlWorkLock());
  QNFigRec rec{};
  PdvMakeNewVia(kFigKindVia, &rec, viaNo, attr1, viaNo >= 1024 ? extra : -1, centre, name, levelWord);
  rec.status |= status;
  const int32_t at = PdlWorkAppend(rec, kFigKindVia, 0, 0, mode);
  if (at < 0) return 0;
  gWork.nextIndex = gWork.lastPosition = at + 1;
  PdvPaintVia(nullptr, PdlWorkRecords(gWork) + at, 0);
  return 1;
}

int16_t PdlWorkRollback(FmtXY* point) {
  std::vector<MinMaxRect> gone;
  int16_t result = -1;
  {
    std::lock_guard hold(PdlWorkLock());
    for (;;) {
      if (gWork.nextIndex <= 0 || !gWork.page || PdlWorkCount(gWork) <= 0) break;
      const int32_t at = --gWork.nextIndex;
      QNFigRec& rec = PdlWorkRecords(gWork)[at];
      const PdlWorkLink& link = gWork.links[at];
      rec.status |= kFigDeleted;
      const bool via = rec.kind == kFigKindVia;
      result = via ? 1 : 0;
      if (point) *point = via ? FmtXY{rec.p.pos.x, rec.p.pos.y} : FmtXY{rec.u.ends.x1, rec.u.ends.y1};
      --gWork.page->cnt;
      gWork.lastPosition = gWork.nextIndex;
      if (via)
        PdvPaintVia(nullptr, &rec, 0);
      else
        PdlPaintLine(nullptr, &rec, link.level, 0);
      gone.push_back(TakenBackBox(rec));
      if (!link.group) break;
    }
  }
  // Painted away, an element leaves gaps in what it crossed (a rectangle's
  // side in a line it shared): its box is drawn again from the design and
  // what is left of the list, once the view may take the list's lock.
  for (const MinMaxRect& b : gone) {
    const int32_t area[4] = {b.minx, b.miny, b.maxx, b.maxy};
    VIEW_Invalidate(area, 1, 0);
  }
  return result;
}

int PdlWorkCommit() {
  std::lock_guard hold(PdlWorkLock());
  int32_t wanted = 0;
  PdlWorkForEach(gWork, [&](int32_t, const QNFigRec& r, const PdlWorkLink&) {
    wanted += FigKindIsLineOrArc(r.kind) || r.kind == kFigKindVia;
    return true;
  });
  int ok = 1;
  int32_t next = 0, stored = 0;
  if (wanted > 0 && TZMC_ReqElementNo(TZMC_GetClient(), &next, wanted) != 0) ok = 0;
  if (ok)
    PdlWorkForEach(gWork, [&](int32_t, QNFigRec& r, const PdlWorkLink& link) {
      DataPH* page = nullptr;
      const QNFigRec* in = nullptr;
      if (FigKindIsLineOrArc(r.kind))
        in = PDL_InsertNewData_NoENo(link.level, &r, &page, next++);
      else if (r.kind == kFigKindVia)
        in = PDV_InsertNewData_NoENo(&r, &page, next++);
      else
        return true;
      ok &= in != nullptr;
      stored += in != nullptr;
      return true;
    });
  // Each store registered its record; nothing stored, nothing to redraw.
  if (stored > 0) TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
  return ok;
}

bool PdlWorkHitTest(int32_t p[2]) {
  // The view's snapping asks on the UI thread, which never waits for the list.
  std::unique_lock hold(PdlWorkLock(), std::try_to_lock);
  FmtXY reach{};
  if (!hold.owns_lock() || !p || PdlWorkCount(gWork) <= 0 || !Tolerance(&reach)) return false;
  const FmtXY at{p[0], p[1]};
  bool hit = false;
  PdlWorkForEach(gWork, [&](int32_t, const QNFigRec& r, const PdlWorkLink&) {
    FmtXY to{};
    if (r.kind == kFigKindVia) {
      if (!PdvPadHit(0, at, &r)) return true;
      to = {r.p.pos.x, r.p.pos.y};
    } else if (FigKindIsLineOrArc(r.kind)) {
      const int code = r.kind == kFigKindLine ? pDL_PointOnLine(0, at, reach.x, reach.y, &r)
                                              : pDL_PointOnArc(0, at, reach.x, reach.y, &r);
      if (code == kHitNone) return true;
      const FmtXY s{r.u.ends.x1, r.u.ends.y1}, e{r.u.ends.x2, r.u.ends.y2};
      to = code == kHitStart ? s : code == kHitEnd ? e : (Square(at, s) < Square(at, e) ? s : e);
    } else {
      return true;
    }
    p[0] = to.x;
    p[1] = to.y;
    hit = true;
    return false;
  });
  return hit;
}

int16_t PdlWorkPrevLineLevel() {
  std::lock_guard hold(PdlWorkLock());
  const int32_t at = gWork.lastPosition - 1;
  if (gWork.lastPosition <= 0 || !gWork.page || at >= kPdlWorkSlots) return 0;
  return PdlWorkRecords(gWork)[at].kind == kFigKindLine ? gWork.links[at].level : 0;
}

int PdlWorkMakeupCommit(DDMContext* ctx, EditSink& sink, QNFigRec* rec, int direction, int32_t endX,
                        int32_t endY) {
  std::lock_guard hold(PdlWorkLock());
  return DDM_PDL_MakeupDataDecision(ctx, sink, rec, direction, &gWork, endX, endY);
}
