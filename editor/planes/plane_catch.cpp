// Planes under the cursor (see plane_catch.h).
//
// NOTES ON THE DESIGN
// (1) The search pointer keeps the page number of the plane last caught
//     (in the page field of the environment's cursor). A walk starts after
//     it and, when it reaches the end, starts again from the first plane and
//     stops at the plane it started from, which is thus tested last: two
//     overlapping planes alternate and a lone plane comes back every time.
//     A pointer whose page has gone counts as before the first plane.
// (2) The walks over the plane under edit trust the copy as the load leaves
//     it, but every index they follow is checked against the copy and every
//     walk is bounded by the header's record count.
#include "editor/planes/plane_catch.h"

#include <algorithm>

#include "core/base/geometry/distance.h"
#include "core/base/view/view_port.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/member_sync.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/planes/plane_hit.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch_plane.h"
#include "core/display/display_context.h"
#include "core/display/transform_context.h"
#include "core/tables/level_table.h"
#include "core/tables/plane_line_table.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"

namespace {

constexpr const char* kCatchLimit = "並行設計での塗り込み最大構成数を超えているのでキャッチできません";
constexpr const char* kEditLimit = "この塗り込みは 並行設計での最大構成数を超える為、編集できません";
constexpr const char* kJoinedCaption = "並行設計";
constexpr int kPickPixels = 3;

// The environment's cursor; a design without an environment page keeps its
// position here.
EnvSearchCursor g_spareCursor;
EnvSearchCursor* Cursor() {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  EnvSearchCursor* c = env ? ENV_GetPzbSearchPointer(env) : nullptr;
  return c ? c : &g_spareCursor;
}

DataPH* PageOf(const EnvSearchCursor* c) {
  return c->page > 0 ? dam_GetDataInPage(kKindPlanes, static_cast<int16_t>(c->page)) : nullptr;
}

struct CatchRule {
  bool locks;  // planes on locked levels are passed over
  bool limit;  // the joined designers' size limit applies
};

// The line width of a plane-line row, looked up once per row in a walk.
struct LineWidths {
  void* table;
  int32_t lineNo = -1, width = 0;
  int32_t Of(int32_t k) {
    if (k != lineNo) lineNo = k, width = table ? TPL_GetLineWidth(table, k) : 0;
    return width;
  }
};

bool Catchable(DataPH* levels, LineWidths& widths, DataPH* p, FmtXY point, FmtXY t, bool locks) {
  if (p->status & kPlanePageDeleted) return false;
  const auto level = static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1));
  if (levels && locks && TLV_CheckLevelLock(levels, level)) return false;
  if (levels && (TLV_Get_DispSts(levels, level) & kLevDispHidden)) return false;
  if (p->cnt < 1) return false;
  const int32_t width = widths.Of(static_cast<const PzbRec*>(DAM_GetPageData(p))[0].head.lineNo);
  return pZB_PointOnPlaneOfWidth(p, point, t.x, t.y, nullptr, width) >= 0;
}

// The cyclic walk; the pointer is left on the plane found (or where it was).
DataPH* CyclicCatch(DDMContext* ctx, FmtXY point, bool locks) {
  const FmtXY t = PzbTolerance();
  DataPH* levels = TLV_Of(ctx);
  LineWidths widths{TPL_Of(ctx)};
  EnvSearchCursor* cur = Cursor();
  DataPH* start = PageOf(cur);
  auto hit = [&](DataPH* p) {
    cur->page = static_cast<DAMPageNo>(dam_GetPageNo(p));
    cur->index = 0;
    return p;
  };
  for (DataPH* p = start ? dam_NextPage(start, kKindPlanes, 0, 0) : dam_NextPage(nullptr, kKindPlanes, 0, 0); p;
       p = dam_NextPage(p, kKindPlanes, 0, 0))
    if (Catchable(levels, widths, p, point, t, locks)) return hit(p);
  if (!start) {
    *cur = EnvSearchCursor{};
    return nullptr;
  }
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0)) {
    if (Catchable(levels, widths, p, point, t, locks)) return hit(p);
    if (p == start) break;
  }
  return nullptr;
}

DataPH* PointCatch(DDMContext* ctx, int32_t x, int32_t y, CatchRule rule) {
  DataPH* p = CyclicCatch(ctx, {x, y}, rule.locks);
  if (p && rule.limit && PzbOverJoinedLimit(p, kCatchLimit)) return nullptr;
  return p;
}

int32_t LoadCaught(DDMContext* ctx, int32_t x, int32_t y, bool locks) {
  DataPH* p = CyclicCatch(ctx, {x, y}, locks);
  if (!p) return -1;
  PzbEditWork& w = PzbEditGet();
  if (w.page >= 0 && !PzbEditRelease(w.page, 0)) return -1;
  if (PzbOverJoinedLimit(p, kEditLimit)) return -1;
  const int16_t no = dam_GetPageNo(p);
  if (!PzbEditLoad(no, p)) return -1;
  w.target = *p;
  return no;
}

int32_t EditCatch(DDMContext* ctx, plat::Hwnd view, int32_t x, int32_t y, bool locks, PlaneEditKind& held) {
  const int32_t no = LoadCaught(ctx, x, y, locks);
  if (no < 1) return -1;
  held.Touch(ctx, view, static_cast<int16_t>(no), PlaneEditKind::Hold::kPicked);
  return no;
}

bool InCopy(int32_t i) { return i >= 0 && i < kPzbEditRecords; }

int32_t CopyLineWidth() {
  const PzbRec* r = PzbEditRecs();
  void* t = TPL_Get_TplClass();
  return r && t ? TPL_GetLineWidth(t, r[0].head.lineNo) : 0;
}

}  // namespace

FmtXY PzbTolerance() {
  DisplaySC sc;
  const FmtXY t = DSP_TransformSC(VPT_DefaultWindow(), VIEW_GetState(), &sc) ? DSP_DWtoLWz(&sc, kPickPixels, kPickPixels)
                                                                           : FmtXY{0, 0};
  // At least one unit: the side tests take no point as lying on a side of
  // no width at a reach of 0.
  return {std::max(t.x, 1), std::max(t.y, 1)};
}

bool PzbOverJoinedLimit(const DataPH* plane, const char* message) {
  if (plane->cnt <= kPzbJoinedRecordLimit || TZMC_JoinedMembers(TZMC_GetClient()) < 2) return false;
  VIEW_MessageBox(SHELL_Port().ViewWindow(), message, kJoinedCaption, plat::MB_OK);
  return true;
}

DataPH* PzbCatchEditable(DDMContext* ctx, int32_t x, int32_t y) { return PointCatch(ctx, x, y, {true, true}); }
DataPH* PzbCatch(DDMContext* ctx, int32_t x, int32_t y) { return PointCatch(ctx, x, y, {false, true}); }
DataPH* PzbCatchNoLimit(DDMContext* ctx, int32_t x, int32_t y) { return PointCatch(ctx, x, y, {false, false}); }
int32_t PzbEditCatch(DDMContext* ctx, plat::Hwnd view, int32_t x, int32_t y, PlaneEditKind& held) {
  return EditCatch(ctx, view, x, y, true, held);
}
int32_t PzbEditCatchAnyLevel(DDMContext* ctx, plat::Hwnd view, int32_t x, int32_t y, PlaneEditKind& held) {
  return EditCatch(ctx, view, x, y, false, held);
}
int32_t PzbEditLoadCaught(DDMContext* ctx, int32_t x, int32_t y, bool anyLevel) {
  return LoadCaught(ctx, x, y, !anyLevel);
}

int PzbEditCatchCorner(int mode, FmtXY p, int32_t* figure, int32_t* vertex) {
  PzbEditWork& w = PzbEditGet();
  const PzbRec* r = PzbEditRecs();
  if (!r || !w.links) return 0;
  const int32_t t = PzbTolerance().x + CopyLineWidth() / 4;
  const int32_t cnt = w.copy->cnt;
  int32_t i = 0;
  for (int32_t seen = 0; seen < cnt && InCopy(i);) {
    const PzbHead& s = r[i].head;
    if (!PzbIsHead(s.kind) || s.n2 <= 0) {
      i = w.links[i].next, ++seen;
      continue;
    }
    const int32_t start = i;
    i = w.links[i].next;  // the closing record
    for (int32_t k = 1; k < s.n2; ++k) {
      if (!InCopy(i)) return 0;
      i = w.links[i].next;
      if (!InCopy(i)) return 0;
      const uint16_t kind = r[i].pt.kind;
      if (PzbIsCentre(kind)) continue;
      if (mode == 1) {
        const int32_t prev = w.links[i].prev, next = w.links[i].next;
        if (k > 1 && InCopy(prev) && PzbIsCentre(r[prev].pt.kind)) continue;
        if (k + 1 < s.n2 && InCopy(next) && PzbIsCentre(r[next].pt.kind)) continue;
      }
      if (Distance_Pnt_to_Pnt(s.ox + r[i].pt.x, s.oy + r[i].pt.y, p.x, p.y) > t) continue;
      w.figure = start, w.vertex = i;
      if (figure) *figure = start;
      if (vertex) *vertex = i;
      return 1;
    }
    seen += s.n2 + 1;
    if (InCopy(i)) i = w.links[i].next;
  }
  return 0;
}

int PzbEditCatchVertex(int figureMode, int sideMode, FmtXY p, int32_t* figure, int32_t* vertex) {
  PzbEditWork& w = PzbEditGet();
  const PzbRec* r = PzbEditRecs();
  if (!r || !w.links) return 0;
  const FmtXY t = PzbTolerance();
  const int32_t cnt = w.copy->cnt;
  auto found = [&](int32_t start, int32_t v) {
    w.figure = start, w.vertex = v;
    if (figure) *figure = start;
    if (vertex) *vertex = v;
    return 1;
  };
  int32_t i = 0;
  for (int32_t seen = 0; seen < cnt && InCopy(i);) {
    const PzbHead& s = r[i].head;
    const bool isVoid = s.kind == kPzbIslandHead;
    if (!PzbIsHead(s.kind) || s.n2 <= 0 || (figureMode == 2 && !isVoid)) {
      i = w.links[i].next, ++seen;
      continue;
    }
    if (figureMode == 1 && isVoid) return 0;
    const int32_t start = i;
    const FmtXY origin{s.ox, s.oy};
    const int32_t last = PzbEditLastVertex(start, nullptr);
    if (last <= 0) return 0;
    const int32_t first = w.links[start].next;
    auto succ = [&](int32_t c) { return c == last ? first : w.links[c].next; };
    int32_t c = InCopy(first) ? w.links[first].next : -1;
    if (!InCopy(c) || PzbIsCentre(r[c].pt.kind)) return -1;
    for (int32_t k = 1; k < s.n2 && InCopy(c); ++k) {
      const int32_t n = succ(c);
      if (!InCopy(n)) return 0;
      if (PzbIsCentre(r[n].pt.kind)) {
        if (n == first) return -1;
        const int32_t e = succ(n);
        if (!InCopy(e)) return 0;
        if (sideMode != 1 && pZB_PointOnArc(origin, &r[c], &r[n], &r[e], p, t.x, t.y) > 0) return found(start, n);
        ++k;
        c = e;
      } else {
        if (sideMode != 2 && pZB_PointOnLine(origin, &r[c], &r[n], p, t.x, t.y) > 0) return found(start, c);
        c = n;
      }
    }
    seen += s.n2 + 1;
    i = w.links[last].next;
  }
  return 0;
}
