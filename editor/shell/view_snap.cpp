// Snapping in the order lead-in, edge, angle lock, grid.
//
// NOTES ON THE DESIGN
// (1) Every catch saves the environment's search cursors it may move and
//     puts them back, however it ends, so snapping never disturbs the walk a
//     command makes at the same point.
#include "editor/shell/view_snap.h"

#include <cstring>

#include "core/base/geometry/angle_lock.h"
#include "core/base/grid/grid.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_session.h"
#include "core/tables/system_table.h"
#include "platform/msgbox.h"

namespace {

const SnapSources* g_sources = &kSnapSources;

// The search cursors of pins, figure lines, figure vias and planes.
struct SavedCursors {
  EnvSearchCursor* where[4] = {};
  EnvSearchCursor saved[4] = {};
  SavedCursors() {
    if (EnvironTable* env = ENV_Of(DDM_SessionContext())) {
      where[0] = ENV_GetPdppinSearchPointer(env);
      where[1] = ENV_GetPdlSearchPointer(env);
      where[2] = ENV_GetPdvSearchPointer(env);
      where[3] = ENV_GetPzbSearchPointer(env);
      for (int i = 0; i < 4; ++i)
        if (where[i]) std::memcpy(&saved[i], where[i], sizeof saved[i]);
    }
  }
  ~SavedCursors() {
    for (int i = 0; i < 4; ++i)
      if (where[i]) std::memcpy(where[i], &saved[i], sizeof saved[i]);
  }
};

int64_t Dist2(const int32_t a[2], const int32_t b[2]) {
  const int64_t dx = int64_t{a[0]} - b[0], dy = int64_t{a[1]} - b[1];
  return dx * dx + dy * dy;
}

// The nearer of two candidates (second on a tie) when within the limit.
bool TakeNearer(int32_t p[2], const int32_t first[2], const int32_t second[2]) {
  const int32_t* pick = Dist2(p, first) < Dist2(p, second) ? first : second;
  if (Dist2(p, pick) > kSnapCatchLimit * kSnapCatchLimit) return false;
  p[0] = pick[0];
  p[1] = pick[1];
  return true;
}

using Walker = bool (*)(const int32_t p[2], int skip, int32_t a[2], int32_t b[2], const void** id);

bool WalkCandidates(Walker next, int32_t p[2], int skip) {
  if (!next) return false;
  const void* first = nullptr;
  for (bool start = true;; start = false) {
    int32_t a[2], b[2];
    const void* id = nullptr;
    if (!next(p, skip, a, b, &id)) return false;
    if (start) first = id;
    else if (id == first) return false;
    if (TakeNearer(p, a, b)) return true;
  }
}

int EnvSwitch(int32_t (*get)(EnvironTable*)) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  return env ? get(env) : 0;
}

// The edge catch mode: what the running command holds is not caught.
int SkipHeld() { return EnvSwitch(ENV_GetEdgeCatchMode) != 0; }

}  // namespace

void SNAP_SetSources(const SnapSources* sources) { g_sources = sources ? sources : &kSnapSources; }

bool LeadInCatch(int32_t p[2]) {
  SavedCursors keep;
  return g_sources->pinPad && g_sources->pinPad(p, SkipHeld());
}

bool EdgeCatch(int32_t p[2]) {
  SavedCursors keep;
  const int skip = SkipHeld();
  const SnapSources& s = *g_sources;
  if (s.signalEdge && s.signalEdge(p, skip)) return true;
  if (s.signalVia && s.signalVia(p, skip)) return true;
  if (s.figureVia && s.figureVia(p, skip)) return true;
  if (WalkCandidates(s.nextFigureLine, p, skip)) return true;
  // The designer may keep plane outlines out of the catch ("塗り込み端点をキャッチ しない").
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  if (env && env->planeEndNoCatch) return false;
  return WalkCandidates(s.nextPlaneEdge, p, skip);
}

int64_t SnapInputPoint(int* code, int32_t px, int32_t py, int32_t bx, int32_t by, int lock_allowed, int work_catch) {
  const int invalid = EnvSwitch(ENV_GetEdgeLeadinInvalid);
  int32_t p[2] = {px, py};
  int result = SNAP_GRID;
  auto caught = [&](int c) {
    plat::MessageBeep(plat::MB_ICONHAND);
    result = c;
  };
  if (!(invalid & 1) && EnvSwitch(ENV_GetLeadin) && LeadInCatch(p)) {
    caught(SNAP_PIN);
  } else if (!(invalid & 2) && EnvSwitch(ENV_GetEdge) &&
             (EdgeCatch(p) || (work_catch && ((g_sources->workHit && g_sources->workHit(p)) ||
                                              (g_sources->workEdge && g_sources->workEdge(p)))))) {
    caught(SNAP_EDGE);
  } else {
    const int lock = EnvSwitch(ENV_GetLock);
    const FmtXY g = GRD_RoundInGrid(SYS_GetGridBlock(DDM_SessionContext()), px, py);
    if (lock_allowed && (lock == 1 || ((lock == 2 || lock == 3) && !MP_IsAbleToAutoLock(bx, by, px, py)))) {
      const FmtXY l = MP_RoundLock(bx, by, g.x, g.y, px, py);
      p[0] = l.x;
      p[1] = l.y;
      result = SNAP_LOCK;
    } else {
      p[0] = g.x;
      p[1] = g.y;
    }
  }
  if (code) *code = result;
  return static_cast<int64_t>(static_cast<uint32_t>(p[0])) | static_cast<int64_t>(static_cast<uint32_t>(p[1])) << 32;
}
