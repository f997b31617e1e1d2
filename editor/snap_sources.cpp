// The searches behind point snapping (editor/shell/view_snap.h): the core's
// catches of pins, signal lines and vias and the work list, and the figure and
// plane areas' walks, each on the open design and the view's mapping.
//
// NOTES ON THE DESIGN
// (1) Each search opens the design for itself and takes the view's mapping
//     without a device context: the catches only turn pixels into design
//     units, and a click never waits for the view's surface.
#include "core/base/view/view_port.h"
#include "core/db/figures/figure_record.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/store/design_context.h"
#include "core/display/transform_context.h"
#include "core/editops/edge_catch.h"
#include "core/nets/pin_pad_search.h"
#include "core/tables/via_table.h"
#include "core/tables/work_list.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_via_search.h"
#include "editor/figure/fig_work_list.h"
#include "editor/planes/plane_snap.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_snap.h"

namespace {

// Pixels of reach: the signal catches' own, and the figure lines' and plane
// outlines'.
constexpr int kWalkReachPixels = 3;

struct Design {
  DDMContext* ctx;
  Design() : ctx(ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr) {}
  ~Design() {
    if (ctx) DDM_Close(ctx);
  }
  Design(const Design&) = delete;
  Design& operator=(const Design&) = delete;
};

bool ViewMapping(DisplaySC* sc) { return DSP_TransformSC(VPT_DefaultWindow(), VIEW_GetState(), sc) != 0; }

bool Reach(FmtXY* reach) {
  DisplaySC sc;
  if (!ViewMapping(&sc)) return false;
  *reach = DSP_DWtoLWz(&sc, kWalkReachPixels, kWalkReachPixels);
  return true;
}

// fn(level) for the via display slots 0-5 whose level is above 0, until it
// holds.
template <typename Fn>
bool OnDisplayLevels(DDMContext* ctx, Fn fn) {
  void* vias = DDM_Open_ViaTable(ctx);
  if (!vias) return false;
  for (int slot = 0; slot < kViaDispSlots; ++slot) {
    const int16_t level = TVT_Get_QNVia_DspLevel(vias, slot);
    if (level > 0 && fn(level)) return true;
  }
  return false;
}

bool Moved(int32_t p[2], bool found, FmtXY at) {
  if (found) p[0] = at.x, p[1] = at.y;
  return found;
}

bool PinPad(int32_t p[2], int skip) {
  Design d;
  FmtXY at{};
  return d.ctx && Moved(p, OnDisplayLevels(d.ctx, [&](int16_t level) {
                          return DDM_PinPadSearch(d.ctx, level, skip, p[0], p[1], &at) != 0;
                        }),
                        at);
}

template <int (*Catch)(DDMContext*, const DisplaySC*, FmtXY*, int)>
bool SignalCatch(int32_t p[2], int skip) {
  Design d;
  DisplaySC sc;
  FmtXY at{p[0], p[1]};
  return d.ctx && ViewMapping(&sc) && Moved(p, Catch(d.ctx, &sc, &at, skip) != 0, at);
}

bool FigureVia(int32_t p[2], int skip) {
  Design d;
  if (!d.ctx) return false;
  const FmtXY at{p[0], p[1]};
  QNFigRec* via = nullptr;
  OnDisplayLevels(d.ctx, [&](int16_t level) {
    via = PdvSearchLevel(d.ctx, 1, level, skip, kPdlTestPoint, &at, nullptr);
    return via != nullptr;
  });
  return Moved(p, via != nullptr, via ? FmtXY{via->p.pos.x, via->p.pos.y} : at);
}

EnvSearchCursor* Cursor(EnvSearchCursor* (*get)(EnvironTable*)) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  return env ? get(env) : nullptr;
}

// Locked levels are caught too; each call gives the next candidate.
bool NextFigureLine(const int32_t p[2], int skip, int32_t start[2], int32_t end[2], const void** id) {
  Design d;
  DisplaySC sc;
  if (!d.ctx || !ViewMapping(&sc)) return false;
  const FmtXY at{p[0], p[1]};
  const PdlSearchArgs a{d.ctx, &sc, 1, kPdlKindBoth, 0, skip ? kPdlHighlightSkip : kPdlHighlightAny, 1, 1,
                        kPdlTestPoint, &at, 0, nullptr};
  const QNFigRec* r = PDL_QnLineSearchAll(a);
  if (!r) return false;
  start[0] = r->u.ends.x1, start[1] = r->u.ends.y1;
  end[0] = r->u.ends.x2, end[1] = r->u.ends.y2;
  *id = r;
  return true;
}

bool NextPlaneEdge(const int32_t p[2], int skip, int32_t a[2], int32_t b[2], const void** id) {
  Design d;
  FmtXY reach{};
  return d.ctx && Reach(&reach) && PzbSnapNext(d.ctx, p, reach, skip, Cursor(ENV_GetPzbSearchPointer), a, b, id);
}

bool WorkEdge(int32_t p[2]) {
  Design d;
  FmtXY at{p[0], p[1]};
  return d.ctx && Moved(p, WRK_Edge_Catch(d.ctx, &at) != 0, at);
}

constexpr SnapSources Sources() {
  SnapSources s{};
  s.pinPad = PinPad;
  s.signalEdge = SignalCatch<Edge_Catch4Signal>;
  s.signalVia = SignalCatch<Edge_Catch4SigVia>;
  s.figureVia = FigureVia;
  s.nextFigureLine = NextFigureLine;
  s.nextPlaneEdge = NextPlaneEdge;
  s.workHit = PdlWorkHitTest;
  s.workEdge = WorkEdge;
  return s;
}

}  // namespace

constinit const SnapSources kSnapSources = Sources();
