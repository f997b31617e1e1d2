/*
 * Makes tapers in bulk where work-marked string segments run into marked pins, marked vias or the
 * ends of wider marked lines. Each command turns its pad into a flash record and asks
 * DDM_SigTaper_NextBoxLine for the marked segments near it, one per call; a candidate must pass
 * the side tests before its taper is stored and painted. That search keeps its place in one shared
 * cursor, so it has to begin with restart set, and two searches cannot be interleaved. The work
 * marks must be set beforehand, as nothing here sets or clears them.
 */
#include "core/editops/taper_box_append.h"

#include "core/base/geometry/coordinates.h"
#include "core/db/figures/figure_line.h"
#include "core/editops/flash_pad_box.h"
#include "core/editops/pin_figure_walk_internal.h"
#include "core/editops/sig_taper_common_internal.h"
#include "core/editops/sig_walk_internal.h"
#include "core/nets/sig_flash.h"
#include "core/tables/aperture_table.h"
#include "core/tables/line_table.h"

namespace {

// Where DDM_SigTaper_NextBoxLine goes on: net entry, data page, string and
// point. Command thread only.
struct BoxLineCursor {
  int32_t net = 0, page = 0, string = 0, point = 0;
};
BoxLineCursor g_boxLine;

bool InBox(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

// A line whose aperture is missing or has no width gives a taper no narrow end to start from.
bool LineHasAperture(DDMContext* ctx, const SigStringData* s) {
  return ApertureOuterWidthX(ctx, TLL_Get_AptNo(TLL_Of(ctx), s->lineNo)) >= 1;
}

void RegistAndPaint(DDMContext* ctx, plat::Hwnd view, const PanelValues& pv, const SigTaperWorkLine& w,
                    const QNFigRec& flash, int side) {
  // Registration can still refuse, for instance when the line is not narrower than the pad; then
  // nothing is painted.
  if (SigTaper* t = DDM_SigTaper_RegistOne(ctx, view, pv.smooth, pv.taperLength, &w, &flash, side))
    SigTaperPaint(ctx, view, t, w.net);
}

// Tapers the caught segments of the net on the level that run into the pad.
void TaperIntoPad(DDMContext* ctx, plat::Hwnd view, const PanelValues& pv, const QNFigRec& flash, int32_t netNo,
                  int16_t level, bool atPin) {
  FlashPadBox sq{};
  if (!FlashPadBoxOf(ctx, flash, &sq)) return;
  SigTaperWorkLine w{};
  // The box only preselects segments. An end in the corner of a round pad's box is found here, but
  // the pad test below then gives side -1.
  for (int restart = 1; DDM_SigTaper_NextBoxLine(ctx, restart, 0, netNo, level, sq.x1, sq.y1, sq.x2, sq.y2, &w);
       restart = 0) {
    const int side = SigTaperPadSide(ctx, w, flash);
    const SigStringData* s = SigTaperWorkString(ctx, w);
    // The string's no-taper status counts only at pins; a via pad is tapered into regardless of
    // it.
    if (side < 0 || !s || (atPin && (s->status & kSigStsNoTaper)) || !SigTaperSideFree(ctx, s, w, side)) continue;
    RegistAndPaint(ctx, view, pv, w, flash, side);
  }
}

// Calls each(level) for every level in use that is shown.
template <typename Each>
void ForEachShownLevel(DDMContext* ctx, Each each) {
  const int32_t levels = TLV_Get_Level_UseNum(TLV_Of(ctx));
  // Level numbers run from 1 up to and including the number in use.
  for (int32_t k = 1; k <= levels; ++k)
    if (!SigLevelHidden(ctx, int16_t(k))) each(int16_t(k));
}

}  // namespace

int DDM_SigTaper_NextBoxLine(DDMContext* ctx, int restart, int32_t, int32_t netNo, int16_t level, int32_t x1,
                             int32_t y1, int32_t x2, int32_t y2, SigTaperWorkLine* out) {
  if (restart) g_boxLine = BoxLineCursor{};
  if (!ctx || !out) return 0;
  BoxLineCursor& c = g_boxLine;
  // The loops set no start values: after a hit they re-enter at the stored net, page, string and
  // point, and each step forward zeroes the index below it.
  for (const int32_t nets = NetListCount(ctx); c.net < nets; ++c.net, c.page = 0) {
    const NetGrpData* grp = NetListGroup(ctx, c.net);
    // A net number of 0 or less lifts the net filter, as a level of 0 or less lifts the level
    // filter below.
    if (!grp || (netNo > 0 && grp->netNo != netNo)) continue;
    for (; c.page < NetGrpListRoom(grp); ++c.page, c.string = 0) {
      void* page = NetGrpDataPage(ctx, grp, c.page, kPageCodeSigString);
      if (!page || SigPageCount(ctx, page) < 1) continue;
      for (;; ++c.string, c.point = 0) {
        auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, c.string));
        // The first slot that holds no string ends the page.
        if (!s || s->kind != kSigKindString) break;
        if ((s->status & kSigStsDeleted) || (level > 0 && s->level != level) || SigLevelHidden(ctx, s->level) ||
            !LineHasAperture(ctx, s))
          continue;
        for (const int32_t used = StringUsedPoints(s); c.point + 1 < used; ++c.point) {
          // A segment is marked through its first point.
          if (!(SigStringPoint(s, c.point)->marks & kSigPtMarkWork)) continue;
          SigTaperWorkLine w{};
          w.stringPage = DAM_GetPageNo(ctx->dam, page);
          w.stringIndex = c.string;
          w.startIndex = c.point;
          w.endIndex = c.point + 1;
          w.level = s->level;
          w.net = grp->netNo;
          if (!SigTaperWorkLineFill(ctx, s, &w)) continue;
          const auto& e = w.line.u.ends;
          // One end in the box, edges included, is enough; a segment that merely crosses the box
          // is passed over.
          if (!InBox(e.x1, e.y1, x1, y1, x2, y2) && !InBox(e.x2, e.y2, x1, y1, x2, y2)) continue;
          // The return skips the loop's own increment, so without this step the next call would
          // find the same segment again.
          ++c.point;
          *out = w;
          return 1;
        }
      }
    }
  }
  return 0;
}

int DDM_SigTaperAppendBoxPin(DDMContext* ctx, plat::Hwnd view, PanelValues pv, uint32_t markBits) {
  if (!ctx) return 1;
  ForEachShownLevel(ctx, [&](int16_t level) {
    // Pins are walked anew for each level, because the flash and the segments matched against it
    // both belong to one level.
    ForEachPinFigure(ctx, [&](void*, QNFigRec* pin) {
      // All the mark bits must be present: with markBits 0x30, a pin carrying only 0x10 is
      // skipped.
      if ((pin->status & markBits) != markBits || !TaperViaFilterPasses(ctx, pv, pin->tableNo)) return;
      QNFigRec flash{};
      PDL_FigVia2Flash(&flash, pin, 1, level);
      TaperIntoPad(ctx, view, pv, flash, pin->lgNet, level, true);
    });
  });
  return 1;
}

int DDM_SigTaperAppendBoxVia(DDMContext* ctx, plat::Hwnd view, PanelValues pv) {
  if (!ctx) return 1;
  bool whole = true;
  ForEachShownLevel(ctx, [&](int16_t level) {
    // The walk runs before its result is combined, so an empty page on one level makes the final
    // result 0 without stopping the later levels.
    whole &= ForEachViaRecord(ctx, [&](NetGrpData* grp, SigVia* via) {
      if (!(via->status & kSigPtMarkWork) || !TaperViaFilterPasses(ctx, pv, via->viaNo)) return false;
      QNFigRec flash{};
      PDL_SigViaRec2Flash(&flash, ctx, grp, via, level);
      TaperIntoPad(ctx, view, pv, flash, grp->netNo, level, false);
      return false;
    });
  });
  return whole ? 1 : 0;
}

int DDM_SigTaperAppendBoxLine(DDMContext* ctx, plat::Hwnd view, PanelValues pv) {
  if (!ctx) return 1;
  bool whole = true;
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData* grp, int32_t, void* page) {
    if (SigPageCount(ctx, page) < 1) {
      whole = false;
      return false;
    }
    const int32_t netNo = grp->netNo;
    return ForEachStringOf(ctx, page, [&](SigStringData* s) {
      if ((s->status & kSigStsDeleted) || SigLevelHidden(ctx, s->level) || !LineHasAperture(ctx, s)) return false;
      for (int32_t p = 0, used = StringUsedPoints(s); p + 1 < used; ++p) {
        if (!(SigStringPoint(s, p)->marks & kSigPtMarkWork)) continue;
        // Both ends of the marked segment serve in turn as the pad, its start first.
        for (int atStart = 1; atStart >= 0; --atStart) {
          QNFigRec flash{};
          DDM_SigTaper_SigLinRec2Flash(&flash, ctx, grp, s, p, atStart);
          FlashPadBox sq{};
          if (!FlashPadBoxOf(ctx, flash, &sq)) continue;
          const int32_t flashHalf = ApertureOuterWidthX(ctx, flash.tableNo) / 2;
          const FmtXY c{flash.p.pos.x, flash.p.pos.y};
          SigTaperWorkLine w{};
          // The outer walk holds its place in its own page and point variables, so restarting the
          // shared cursor does not disturb it.
          for (int restart = 1;
               DDM_SigTaper_NextBoxLine(ctx, restart, 0, netNo, s->level, sq.x1, sq.y1, sq.x2, sq.y2, &w);
               restart = 0) {
            const int32_t half = ApertureOuterWidthX(ctx, TLL_Get_AptNo(TLL_Of(ctx), w.line.tableNo)) / 2;
            // Only a strictly wider line end counts as a pad. The halves are whole numbers, so
            // widths 7 and 6 both give 3 and are treated as equal.
            if (half <= 0 || half >= flashHalf) continue;
            const auto& e = w.line.u.ends;
            const bool startAt = IsEqualPoint(e.x1, e.y1, c.x, c.y), endAt = IsEqualPoint(e.x2, e.y2, c.x, c.y);
            // Here an end has to coincide with the flash centre, not just lie in its area. If both
            // ends or neither do, there is no side to taper.
            if (startAt == endAt) continue;
            const SigStringData* other = SigTaperWorkString(ctx, w);
            if (!other || !SigTaperSideFree(ctx, other, w, startAt ? 1 : 0)) continue;
            RegistAndPaint(ctx, view, pv, w, flash, startAt ? 1 : 0);
          }
        }
      }
      return false;
    });
  });
  return whole ? 1 : 0;
}
