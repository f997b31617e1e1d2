// The grid object's access functions, the conversion between absolute and
// logical points, and the rounding of a point into the active input grid.
//
// NOTES ON THE DESIGN
// (1) The object lives in a design's system table page and every function
//     takes it from its caller, who finds it through the design it works on;
//     nothing here remembers one, so two designs never see each other's.
// (2) The object comes from a design file, so every index it holds (current
//     group, active slot, input grid of a slot, display grid of an input grid,
//     absolute-value origin group) is range-checked where it is followed; an
//     index out of range answers like a missing object. A pitch that is not
//     positive is never divided by: that axis is not snapped.
#include <atomic>
#include <cstring>
#include <limits>

#include "core/base/grid/grid.h"
#include "core/base/grid/grid_internal.h"

namespace {

std::atomic<double> g_main_limit{0.0};
std::atomic<double> g_sub_limit{0.0};

bool InRange(int v, int n) { return v >= 0 && v < n; }

const GrdGroup* Group(const GrdObject* obj, int group) {
  return obj && InRange(group, kGrdGroups) ? &obj->groups[group] : nullptr;
}

const GrdGroup* CurrentGroup(const GrdObject* obj) { return obj ? Group(obj, obj->currentGroup) : nullptr; }

// The active input grid's number, or -1.
int ActiveInpNo(const GrdObject* obj) {
  const GrdGroup* g = CurrentGroup(obj);
  if (!g || !InRange(g->activeSlot, kGrdSlots)) return -1;
  int n = g->slots[g->activeSlot];
  return InRange(n, kGrdInpGrids) ? n : -1;
}

const GrdInpGrid* ActiveInp(const GrdObject* obj) {
  int n = ActiveInpNo(obj);
  return n >= 0 ? &obj->inp[n] : nullptr;
}

int CurrentDspNo(const GrdObject* obj) {
  const GrdInpGrid* inp = ActiveInp(obj);
  return inp && InRange(inp->dspGrid, kGrdDspGrids) ? inp->dspGrid : -1;
}

const GrdDspGrid* CurrentDsp(const GrdObject* obj) {
  int n = CurrentDspNo(obj);
  return n >= 0 ? &obj->dsp[n] : nullptr;
}

FmtXY OriginOf(const GrdGroup* g) { return g ? FmtXY{g->originX, g->originY} : FmtXY{0, 0}; }

int32_t Clamp(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// v snapped to the lattice of pitch p anchored at origin o; near the ends of
// the coordinate range, the nearest lattice point that is still inside it.
int32_t Snap(int32_t v, int32_t o, int32_t p) {
  if (p <= 0) return v;
  double q = static_cast<double>(static_cast<int64_t>(v) - o) / p;
  int64_t n = static_cast<int64_t>(q >= 0 ? q + 0.5 : q - 0.5);
  int64_t r = n * p + o;
  if (r > std::numeric_limits<int32_t>::max()) r -= p;
  if (r < std::numeric_limits<int32_t>::min()) r += p;
  return static_cast<int32_t>(r);
}

}  // namespace

void GRD_TerminateNames(GrdObject* obj) {
  if (obj)
    for (GrdDspGrid& d : obj->dsp) d.name[sizeof d.name - 1] = '\0';
}

int GRD_GetCurrentGridGroupNo(const GrdObject* obj) { return obj ? obj->currentGroup : -1; }

int GRD_SetCurrentGridGroupNo(GrdObject* obj, int group) {
  if (!obj || !InRange(group, kGrdGroups)) return 0;
  obj->currentGroup = static_cast<int16_t>(group);
  return 1;
}

GrdGroup* GRD_GetInpGridGroup(GrdObject* obj, int group) { return const_cast<GrdGroup*>(Group(obj, group)); }

FmtXY GRD_GetGenten(const GrdObject* obj, int group) { return OriginOf(Group(obj, group)); }

FmtXY GRD_SetGenten(GrdObject* obj, int group, int32_t x, int32_t y) {
  GrdGroup* g = GRD_GetInpGridGroup(obj, group);
  FmtXY old = OriginOf(g);
  if (g) {
    g->originX = x;
    g->originY = y;
  }
  return old;
}

FmtXY GRD_GetCurrentGenten(const GrdObject* obj) { return OriginOf(CurrentGroup(obj)); }

FmtXY GRD_GetCurrentAbsGenten(const GrdObject* obj) {
  const GrdGroup* g = CurrentGroup(obj);
  return OriginOf(g ? Group(obj, g->absGroup) : nullptr);
}

int GRD_GetCurrentGridGroupChar(const GrdObject* obj) {
  const GrdGroup* g = CurrentGroup(obj);
  return g && InRange(g->letter, kGrdGroups) ? 'A' + g->letter : '@';
}

int GRD_GetCurrentCrrInpGridNo(const GrdObject* obj) {
  const GrdGroup* g = CurrentGroup(obj);
  return g && InRange(g->activeSlot, kGrdSlots) ? g->activeSlot : -1;
}

int GRD_GetCurrentInpGridNo(const GrdObject* obj) { return ActiveInpNo(obj); }

FmtXY GRD_GetCurrentInpPitch(const GrdObject* obj) {
  const GrdInpGrid* inp = ActiveInp(obj);
  return inp ? FmtXY{inp->pitchX, inp->pitchY} : FmtXY{0, 0};
}

GrdInpGrid* GRD_GetInpGrid(GrdObject* obj, int n) { return obj && InRange(n, kGrdInpGrids) ? &obj->inp[n] : nullptr; }

GrdDspGrid* GRD_GetDspGrid(GrdObject* obj, int n) { return obj && InRange(n, kGrdDspGrids) ? &obj->dsp[n] : nullptr; }

int GRD_GetCurrentDspGridNo(const GrdObject* obj) { return CurrentDspNo(obj); }

const char* GRD_GetCurrentDspGridName(const GrdObject* obj) {
  const GrdDspGrid* d = CurrentDsp(obj);
  return d ? d->name : nullptr;
}

FmtXY GRD_GetCurrentDspPitch(const GrdObject* obj) {
  const GrdDspGrid* d = CurrentDsp(obj);
  return d ? FmtXY{d->pitchX, d->pitchY} : FmtXY{0, 0};
}

int GRD_GetCurrentDspSubPoints(const GrdObject* obj, FmtXY* out) {
  const GrdDspGrid* d = CurrentDsp(obj);
  if (!d) return -1;
  int n = 0;
  for (const GrdSubPoint& s : d->sub)
    if (s.x != 0 || s.y != 0) out[n++] = {s.x, s.y};
  return n;
}

int GRD_GetCurrentDspAutoSub(const GrdObject* obj) {
  const GrdDspGrid* d = CurrentDsp(obj);
  return d ? (d->style / 10) % 10 : 0;
}

FmtXY GRD_Conv2LogicalPoint(const GrdObject* obj, int32_t x, int32_t y) {
  if (!obj) return {0, 0};
  FmtXY o = GRD_GetCurrentGenten(obj);
  return {Clamp(int64_t{x} - o.x), Clamp(int64_t{y} - o.y)};
}

FmtXY GRD_Conv2AbsolutePoint(const GrdObject* obj, int32_t x, int32_t y) {
  if (!obj) return {0, 0};
  FmtXY o = GRD_GetCurrentGenten(obj);
  return {Clamp(int64_t{x} + o.x), Clamp(int64_t{y} + o.y)};
}

void GRD_Conv2LogicalRect(const GrdObject* obj, int32_t box[4], int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  FmtXY a = GRD_Conv2LogicalPoint(obj, x1, y1), b = GRD_Conv2LogicalPoint(obj, x2, y2);
  box[0] = a.x;
  box[1] = a.y;
  box[2] = b.x;
  box[3] = b.y;
}

FmtXY GRD_RoundInGrid(const GrdObject* obj, int32_t x, int32_t y) {
  if (!obj) return {0, 0};
  const GrdInpGrid* inp = ActiveInp(obj);
  if (!inp) return {x, y};
  FmtXY o = GRD_GetCurrentGenten(obj);
  return {Snap(x, o.x, inp->pitchX), Snap(y, o.y, inp->pitchY)};
}

void SetDspMainGrdLimit(double limit) { g_main_limit.store(limit); }
void SetDspSubGrdLimit(double limit) { g_sub_limit.store(limit); }
double GRD_GetDspMainGrdLimit() { return g_main_limit.load(); }
double GRD_GetDspSubGrdLimit() { return g_sub_limit.load(); }
