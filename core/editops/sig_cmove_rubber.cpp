// The corner move's rubber band is measured and filled by one walk over the
// selection (run twice: first counting, then writing), so the step count in
// the head always matches the steps written.
#include "core/editops/sig_cmove_rubber.h"

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/corner.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/base/rubber/rubber_steps.h"
#include "core/nets/rats.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_via.h"
#include "core/select/sel_records_internal.h"
#include "core/editops/sig_sel_entry_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/aperture_table.h"
#include "core/tables/line_table.h"
#include "core/tables/system_table.h"
#include "core/tables/via_table.h"

namespace {

constexpr char kCaption[] = "SigMakeCMoveRubber";

// Even codes up to 6 are drawn as circles, odd ones up to 7 as rectangles. Any other code,
// including ViaPad's default 0xFFFF, matches neither test and draws no outline.
bool IsRoundShape(uint16_t shape) { return shape == 0 || shape == 2 || shape == 4 || shape == 6; }
bool IsSquareShape(uint16_t shape) { return shape == 1 || shape == 3 || shape == 5 || shape == 7; }

// The outline of a via's drawn pad: the first display slot on whose level
// the via's row has an aperture. w <= 0 when none.
struct ViaPad {
  int32_t w = 0, h = 0;
  uint16_t shape = 0xFFFF;
};

ViaPad PadOfVia(DDMContext* ctx, int32_t viaNo) {
  void* vias = DDM_Open_ViaTable(ctx);
  DataPH* sizes = DDM_Open_APSizeTable(ctx);
  const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
  if (!row || !sizes) return {};
  for (int32_t slot = 0; slot < kViaDispSlots; ++slot) {
    // Slots are tried in order and the first usable aperture decides, so later slots have no
    // influence on the outline.
    const int16_t level = TVT_Get_QNVia_DspLevel(vias, slot);
    if (level <= 0) continue;
    const int32_t apt = TVT_Get_AptNo_Level(TVT_Get_TvtViaLayerTbl(vias), row, level);
    if (apt <= 0) continue;
    const TszTblRec* r = TSZ_Get_TszTblRec(sizes, apt);
    const FmtXY wh = TSZ_Get_OutWidthXY(r);
    return {wh.x, wh.y, TSZ_Get_ShpCode(r)};
  }
  return {};
}

// Writes steps when given a list, else only counts them.
struct StepSink {
  RubberList* list = nullptr;
  int32_t n = 0;
  FmtXY anchor{};

  // Does no bounds check: the list must have been allocated for the count of an identical earlier
  // walk. n advances with or without a list, which keeps the two walks in step.
  void Put(uint16_t kind, int32_t radius, int32_t x, int32_t y) {
    if (list) {
      RubberStep* s = RubberListSteps(list) + n;
      *s = RubberStep{};
      s->kind = kind, s->radius = radius, s->x = x, s->y = y;
    }
    ++n;
  }
  // For points that follow the drag: they are stored as offsets from the anchor, while fixed ends
  // go through Put in design coordinates. With anchor (1000, 500), a corner at (1010, 500) is
  // stored as (10, 0).
  void Rel(uint16_t kind, int32_t radius, FmtXY p) { Put(kind, radius, p.x - anchor.x, p.y - anchor.y); }
};

// Where the rubber line from the dragged corner to neighbour q ends: the
// neighbour itself, or the tangent point beyond it when it is a fillet.
FmtXY FixedEnd(const SigStringData* s, int32_t used, int32_t q, int32_t beyond, int32_t corner) {
  // The point beyond is passed to calc_Fillet first and the corner second, so t1 lies on the far
  // segment, away from the drag. SideEnd in the move itself wants the tangent point on the near
  // segment instead. The corner used here is the one before the drag; a fillet that does not fit
  // falls back to the point itself.
  const SigPoint* p = SigStringPoint(s, q);
  const FmtXY at{p->x, p->y};
  if (p->kind != kSigPointFillet || beyond < 0 || beyond >= used) return at;
  const SigPoint* b = SigStringPoint(s, beyond);
  const SigPoint* c = SigStringPoint(s, corner);
  FmtXY centre{}, t1{}, t2{};
  int side = 0;
  if (!calc_Fillet(p->x, p->y, b->x, b->y, c->x, c->y, p->value, &centre, &t1, &t2, &side, nullptr)) return at;
  return t1;
}

// Emits a start at the corner and a line to each neighbour. In a string of 5 points, g = 2 gives
// four steps, with points 0 and 4 as the far sides of possible fillets; g = 0 or g = 4 gives two
// steps.
void StringSteps(StepSink& out, const SigStringData* s, int32_t g, int32_t halfWidth) {
  const int32_t used = StringUsed(s);
  if (g < 0 || g >= used) return;
  const bool thin = halfWidth < 1;
  const uint16_t start = thin ? RUBBER_REL_MOVE : RUBBER_REL_WIDE_START;
  const uint16_t line = thin ? RUBBER_LINE : RUBBER_WIDE_LINE;
  const int32_t r = thin ? 0 : halfWidth;
  const FmtXY c{SigStringPoint(s, g)->x, SigStringPoint(s, g)->y};
  out.Rel(start, r, c);
  if (g > 0) {
    const FmtXY p = FixedEnd(s, used, g - 1, g - 2, g);
    out.Put(line, r, p.x, p.y);
    if (g + 1 >= used) return;
    // The first line ended at the previous neighbour, so the second needs its own start at the
    // corner.
    out.Rel(start, r, c);
  }
  // A lone point has no neighbour: its line ends where it starts.
  const FmtXY n = g + 1 < used ? FixedEnd(s, used, g + 1, g + 2, g) : c;
  out.Put(line, r, n.x, n.y);
}

// The whole outline moves with the cursor, so each step is anchor-relative. A via without a usable
// pad adds no steps.
void ViaSteps(StepSink& out, DDMContext* ctx, const SigVia* v) {
  const ViaPad pad = PadOfVia(ctx, v->viaNo);
  if (pad.w <= 0) return;
  const int32_t w2 = pad.w / 2;
  if (IsRoundShape(pad.shape)) {
    out.Rel(RUBBER_REL_MOVE, 0, {v->x + w2, v->y});
    // The arc step carries the centre and radius; the steps around it name the rightmost point of
    // the circle, where the outline begins and closes.
    out.Rel(RUBBER_REL_ARC_CCW, w2, {v->x, v->y});
    out.Rel(RUBBER_REL_LINE, 0, {v->x + w2, v->y});
  } else if (IsSquareShape(pad.shape)) {
    // A pad without a height is drawn as a square: w = 60 and h = 0 give w2 = h2 = 30.
    const int32_t h2 = (pad.h < 1 ? pad.w : pad.h) / 2;
    out.Rel(RUBBER_REL_MOVE, 0, {v->x - w2, v->y - h2});
    out.Rel(RUBBER_REL_LINE, 0, {v->x + w2, v->y - h2});
    out.Rel(RUBBER_REL_LINE, 0, {v->x + w2, v->y + h2});
    out.Rel(RUBBER_REL_LINE, 0, {v->x - w2, v->y + h2});
    out.Rel(RUBBER_REL_LINE, 0, {v->x - w2, v->y - h2});
  }
}

// A result below 1 makes StringSteps draw thin lines, which is how both a narrow rubber band and a
// missing line table are handled. Otherwise the clearance is added to half the line width, so it
// widens the band on both sides.
int32_t StringHalfWidth(DDMContext* ctx, const SigStringData* s, int wide, double clearanceMm) {
  void* lines = TLL_Of(ctx);
  if (!wide || !lines) return 0;
  return TLL_Get_ZLinWidth(lines, s->lineNo) / 2 + dtol(clearanceMm * kUnitsPerMm);
}

// One walk over the selection; false when an entry's record is missing.
bool Walk(StepSink& out, DDMContext* ctx, const SelectGrp* grp, int wide, double clearanceMm) {
  // What is emitted may depend only on the selection and tables, never on whether the sink has a
  // list; otherwise the filling walk could write past the counted size. Entries of other kinds add
  // no steps.
  for (int32_t i = 0; i < grp->count; ++i) {
    const SelectGrpData& e = grp->data[i];
    uint32_t code = 0;
    void* rec = SelEntryRecord(ctx, &e, &code);
    if (!rec) return false;
    if (code == kPageCodeRats) {
      const auto* r = static_cast<const Rats*>(rec);
      // The low 16 bits of the flags tell which end sits at the corner, 0 meaning the first, as in
      // MoveRats. That end follows the drag and the other stays fixed.
      const bool end1 = (e.flags & 0xFFFF) == 0;
      out.Rel(RUBBER_REL_MOVE, 0, end1 ? FmtXY{r->x1, r->y1} : FmtXY{r->x2, r->y2});
      const FmtXY other = end1 ? FmtXY{r->x2, r->y2} : FmtXY{r->x1, r->y1};
      out.Put(RUBBER_LINE, 0, other.x, other.y);
    } else if (code == kPageCodeSigString) {
      const auto* s = static_cast<const SigStringData*>(rec);
      StringSteps(out, s, e.pointIndex, StringHalfWidth(ctx, s, wide, clearanceMm));
    } else if (code == kPageCodeSigVia) {
      ViaSteps(out, ctx, static_cast<const SigVia*>(rec));
    }
  }
  return true;
}

}  // namespace

RubberList* DDM_SigCMoveMakeRubber(DDMContext* ctx, RubberList* previous, int wide, double clearanceMm,
                                   const SelectObj* sel, int32_t anchorX, int32_t anchorY) {
  if (SelGroup0Count(ctx, sel) < 1) return nullptr;
  const SelectGrp* grp = sel->grp[0];
  StepSink count{nullptr, 0, {anchorX, anchorY}};
  if (!Walk(count, ctx, grp, wide, clearanceMm)) return nullptr;
  // Freed only after the counting walk succeeds. A null return before this point leaves previous
  // with the caller; one from the failed allocation below comes after it is gone.
  if (previous) RubberListFree(nullptr, previous, kCaption);
  auto* list = static_cast<RubberList*>(MemAlloc(nullptr, RubberListBytes(count.n), kCaption));
  if (!list) return nullptr;
  list->colour = RUBBER_COLOUR_WHITE;
  list->halfWidth = 0;
  list->baseDx = list->baseDy = 0;
  StepSink fill{list, 0, {anchorX, anchorY}};
  Walk(fill, ctx, grp, wide, clearanceMm);
  list->stepCount = fill.n;
  // Two strings meeting at the corner would each draw an end circle there.
  if (wide) RubberDropRepeatedEndCircles(list);
  return list;
}

// Collects the corner's neighbours over all string entries and locks the cursor against them. k
// counts neighbours: an end point adds one, an inner point two. Rats, vias, single-point strings
// and entries without a record are skipped.
int DDM_SigCMove_GetLockPoint(DDMContext* ctx, const SelectObj* sel, int32_t, int32_t, int32_t cursorX,
                              int32_t cursorY, int32_t fallbackX, int32_t fallbackY, FmtXY* out) {
  if (SelGroup0Count(ctx, sel) < 1) return 1;
  FmtXY p{cursorX, cursorY}, a{}, b{};
  int32_t k = 0;
  for (int32_t i = 0; i < sel->grp[0]->count; ++i) {
    const SelectGrpData& e = sel->grp[0]->data[i];
    uint32_t code = 0;
    const void* rec = SelEntryRecord(ctx, &e, &code);
    if (!rec || code != kPageCodeSigString) continue;
    const int32_t used = StringUsed(rec), g = e.pointIndex;
    if (used < 2 || g < 0 || g >= used) continue;
    auto at = [&](int32_t q) { return FmtXY{SigStringPoint(rec, q)->x, SigStringPoint(rec, q)->y}; };
    if (g == used - 1 || g == 0) {
      const FmtXY n = at(g == 0 ? 1 : g - 1);
      if (k == 0) a = n;
      else if (k == 1) b = n;
      k += 1;
    } else {
      // Two strings ending at the corner and one string passing through it both reach k = 2 with a
      // and b set. An end plus an inner point gives 3, for which a and b are not used.
      if (k == 0) a = at(g - 1), b = at(g + 1);
      k += 2;
    }
  }
  if (k == 1) {
    SIG_GetRoundLock(SYS_GetGridBlock(ctx), a, &p);
  } else if (k == 2) {
    // The only path that returns 0, and it leaves out unwritten. An empty selection also leaves it
    // unwritten but returns 1.
    if (!SIG_GetRoundLock_3p(SYS_GetGridBlock(ctx), &a, &p, &b)) return 0;
  } else {
    // With no neighbour, or three and more, there is no single direction or pair to lock to, so
    // the cursor position is dropped for the caller's fallback.
    p = {fallbackX, fallbackY};
  }
  if (out) *out = p;
  return 1;
}
