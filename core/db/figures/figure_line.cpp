// The figure line and arc kind: the PDL class page, line and arc records
// built from points, their extents, and flash records of vias and line ends.
//
// NOTES ON THE DESIGN
//
// (1) Constructors never touch the element number: a record gets it when it
//     is inserted, so building a record twice is harmless.
// (2) The three-point construction is the only place where an arc's turn
//     (1313 or 1314) is taken from geometry; every other mode keeps the kind
//     it is given.
// (3) A full circle is stored with start = end = (centre x + r, centre y).
#include "core/db/figures/figure_line.h"

#include <cstring>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/lines.h"
#include "core/db/figures/class_page.h"
#include "core/db/figures/figure_internal.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/via_table.h"
#include "core/db/store/design_session.h"

namespace {


void PdlDefaults(DDMContext*, void* data) {
  // Value initialisation zeroes the whole struct, so the taper settings and reserved bytes not
  // named below start at 0.
  PdlClass c{};
  c.first = 1;
  c.filletSize = 100000;
  c.chamferSize = 100000;
  c.sizePanel1 = 1000000;
  c.sizePanel2 = 100000;
  c.errorLevel = 23;
  c.errorLineNo = 1;
  c.setting50 = 1000000;
  std::memcpy(data, &c, sizeof c);
}

// Shared by the constructors and the updaters, so it leaves status, kind, page link and marks
// alone.
void PutCommon(QNFigRec* rec, int32_t tableNo, int32_t phNet, int32_t lgNet, int16_t pinNo) {
  rec->tableNo = tableNo;
  rec->phNet = phNet;
  rec->lgNet = lgNet;
  rec->pinNo = pinNo;
}

// Resets only these four fields and does not clear the record; everything else must be written by
// the update that follows.
void StartNew(QNFigRec* rec, int16_t kind) {
  rec->status = 0;
  rec->kind = kind;
  rec->taperPage = MakeDAMPageNo(0, 0);
  rec->work = 0;
}

void PutEnds(QNFigRec* rec, FmtXY s, FmtXY e) {
  rec->u.ends.x1 = s.x;
  rec->u.ends.y1 = s.y;
  rec->u.ends.x2 = e.x;
  rec->u.ends.y2 = e.y;
}

// 1314 when the middle point lies on the counterclockwise way from start to
// end about the centre, else 1313.
int16_t ThreePointKind(FmtXY s, FmtXY e, FmtXY m, FmtXY c) {
  // Both other angles are lifted to at least the start's. Start 350, end 20 and middle 5 become
  // 350, 380 and 365, which is counterclockwise; a middle at 180 becomes 540, beyond 380, so the
  // arc is clockwise.
  double a1 = AngleDirection(c.x, c.y, s.x, s.y);
  double a2 = AngleDirection(c.x, c.y, e.x, e.y);
  double am = AngleDirection(c.x, c.y, m.x, m.y);
  while (a2 < a1) a2 += 360.0;
  while (am < a1) am += 360.0;
  return am <= a2 ? kFigKindArcCcw : kFigKindArcCw;
}

// Centre, radius, ends and (mode 4) kind of an arc by mode; see the header.
int ArcByMode(QNFigRec* rec, int mode, FmtXY* start, FmtXY* end, FmtXY* mid, FmtXY* centre, int32_t* radius) {
  int16_t status = 0;
  switch (mode) {
    case kPdlArcFullCircle:
      *start = *end = MakeFmtXY(centre->x + *radius, centre->y);
      break;
    case kPdlArcGiven:
      break;
    case kPdlArcTwoPointsLeft:
    case kPdlArcTwoPointsRight:
      // The centre goes straight through the caller's pointer, and the record below is filled from
      // that same point.
      status = Get2PArcCenterPoint(mode == kPdlArcTwoPointsLeft ? 0 : 1, start->x, start->y, end->x, end->y, *radius,
                                   centre);
      break;
    case kPdlArcThreePoints: {
      FmtXY c;
      int32_t r;
      // The results land in locals first, so a failed construction leaves the caller's centre and
      // radius as they were, and c and r are read only on success.
      status = Get3PArcParam(start->x, start->y, mid->x, mid->y, end->x, end->y, &c, &r);
      if (status == 0) {
        *centre = c;
        *radius = r;
        rec->kind = ThreePointKind(*start, *end, *mid, c);
      }
      break;
    }
    default:
      return -1;
  }
  // Runs even when a construction failed, storing whatever the caller's points and radius then
  // hold. Callers must look at the returned status before using the record.
  rec->length = *radius;
  rec->p.centre.x = centre->x;
  rec->p.centre.y = centre->y;
  PutEnds(rec, *start, *end);
  // The cast keeps a negative status apart from the bad-mode result: a status of -1 comes back as
  // 65535, while -1 itself means an invalid mode.
  return mode >= kPdlArcTwoPointsLeft ? static_cast<uint16_t>(status) : 0;
}

bool ValidArcMode(int mode) { return mode >= kPdlArcFullCircle && mode <= kPdlArcThreePoints; }

void FlashCommon(QNFigRec* out, const QNFigRec* src, int32_t aperture, FmtXY at, int16_t origin) {
  // Clearing comes before src is read, so out and src must be different records; both callers pass
  // a local copy. Fields not set below, such as the length, stay 0.
  std::memset(out, 0, sizeof *out);
  out->status = src->status;
  out->kind = kFigKindFlash;
  out->tableNo = aperture;
  out->p.pos.x = at.x;
  out->p.pos.y = at.y;
  out->u.flash.origin = origin;
  out->phNet = src->phNet;
  out->lgNet = src->lgNet;
  out->pinNo = src->pinNo;
}

}  // namespace

DataPH* PDL_Get_PdlClass() { return FigOpenClassPage(DDM_SessionContext(), kDdmClassFigLine, kPageCodePdlClass); }

int PDL_ModuleInit(DDMContext* ctx) {
  DataPH* page = FigOpenOrCreateClassPage(ctx, kDdmClassFigLine, kPageCodePdlClass, sizeof(PdlClass), PdlDefaults);
  return page ? 1 : 0;
}

QNFigRec* PDL_MakeNewQNLine(int16_t kind, QNFigRec* rec, int32_t tableNo, int32_t phNet, int32_t lgNet,
                            int16_t pinNo, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  StartNew(rec, kind);
  return PDL_UpdateQNLine(rec, tableNo, phNet, lgNet, pinNo, x1, y1, x2, y2);
}

QNFigRec* PDL_UpdateQNLine(QNFigRec* rec, int32_t tableNo, int32_t phNet, int32_t lgNet, int16_t pinNo, int32_t x1,
                           int32_t y1, int32_t x2, int32_t y2) {
  PutCommon(rec, tableNo, phNet, lgNet, pinNo);
  // Length, dx and dy are derived from the ends and stored beside them, so code that moves an end
  // must refresh them too. The differences run from start to end and keep their sign.
  rec->length = Distance_Pnt_to_Pnt(x1, y1, x2, y2);
  rec->p.d.dx = x2 - x1;
  rec->p.d.dy = y2 - y1;
  PutEnds(rec, MakeFmtXY(x1, y1), MakeFmtXY(x2, y2));
  return rec;
}

int PDL_MakeNewQNArc(int16_t kind, QNFigRec* rec, int32_t tableNo, int32_t phNet, int32_t lgNet, int16_t pinNo,
                     int mode, FmtXY* start, FmtXY* end, FmtXY* mid, FmtXY* centre, int32_t* radius) {
  // Checked before StartNew so that a bad mode leaves the record untouched; the updater repeats
  // the check for those who call it directly.
  if (!ValidArcMode(mode)) return -1;
  StartNew(rec, kind);
  return PDL_UpdateQNArc(rec, tableNo, phNet, lgNet, pinNo, mode, start, end, mid, centre, radius);
}

int PDL_UpdateQNArc(QNFigRec* rec, int32_t tableNo, int32_t phNet, int32_t lgNet, int16_t pinNo, int mode,
                    FmtXY* start, FmtXY* end, FmtXY* mid, FmtXY* centre, int32_t* radius) {
  if (!ValidArcMode(mode)) return -1;
  PutCommon(rec, tableNo, phNet, lgNet, pinNo);
  return ArcByMode(rec, mode, start, end, mid, centre, radius);
}

int32_t PDL_GetLineWidth(DDMContext* ctx, const QNFigRec* rec) {
  void* lines = TLL_Of(ctx);
  // Without a line table the width is 0, which PDL_GetMinMaxPoint still turns into a margin of 1.
  return lines ? TLL_Get_ZLinWidth(ctx, lines, rec->tableNo) : 0;
}

int32_t PDL_GetLineWidth(const QNFigRec* rec) { return PDL_GetLineWidth(DDM_SessionContext(), rec); }

void PDL_Lin_MinMaxPointGet(const QNFigRec* rec, FmtXY* min, FmtXY* max) {
  Lin_MinMaxPointGet(rec->u.ends.x1, rec->u.ends.y1, rec->u.ends.x2, rec->u.ends.y2, min, max);
}

void PDL_Arc_MinMaxPointGet(const QNFigRec* rec, FmtXY* min, FmtXY* max) {
  const auto& e = rec->u.ends;
  // A clockwise way from start to end covers the same points as the counterclockwise way from end
  // to start, so swapping the ends is enough.
  if (rec->kind == kFigKindArcCw)
    Arc_MinMaxPointGet(e.x2, e.y2, e.x1, e.y1, rec->p.centre.x, rec->p.centre.y, rec->length, min, max);
  else
    Arc_MinMaxPointGet(e.x1, e.y1, e.x2, e.y2, rec->p.centre.x, rec->p.centre.y, rec->length, min, max);
}

MinMaxRect* PdlGrownExtent(MinMaxRect* rect, const QNFigRec* rec, int32_t width) {
  FmtXY min, max;
  // Any kind other than a line is measured as an arc, so the record must have a valid centre and
  // radius.
  if (rec->kind == kFigKindLine)
    PDL_Lin_MinMaxPointGet(rec, &min, &max);
  else
    PDL_Arc_MinMaxPointGet(rec, &min, &max);
  // The extra unit makes up for the halving: width 5 gives 3, which covers the true half of 2.5.
  int32_t w = width / 2 + 1;
  *rect = MinMaxRect{min.x - w, min.y - w, max.x + w, max.y + w};
  return rect;
}

MinMaxRect* PDL_GetMinMaxPoint(DDMContext* ctx, MinMaxRect* rect, const QNFigRec* rec) {
  return PdlGrownExtent(rect, rec, PDL_GetLineWidth(ctx, rec));
}

MinMaxRect* PDL_GetMinMaxPoint(MinMaxRect* rect, const QNFigRec* rec) {
  return PDL_GetMinMaxPoint(DDM_SessionContext(), rect, rec);
}

QNFigRec* PDL_FigVia2Flash(DDMContext* ctx, QNFigRec* out, const QNFigRec* via, int16_t originWord, int16_t level) {
  QNFigRec src = *via;  // out may be the via itself
  DataPH* levels = TLV_Of(ctx);
  // The level is swapped before the aperture lookup, since the lookup depends on it. Vias numbered
  // 1024 and up keep the level given even when mirrored, as does every via when there is no level
  // table.
  if ((src.status & kFigMirrored) && src.tableNo < 1024 && levels) level = TLV_GetSwapLevel(levels, level);
  void* vias = TVT_Of(ctx);
  // Stays -1 when the design has no via table; the flash record is filled in either case.
  int32_t aperture = -1;
  if (vias)
    aperture = TVT_Get_AptNo_OnLevels(levels, TVT_Get_QNViaTblRec(vias, src.tableNo), level);
  FlashCommon(out, &src, aperture, MakeFmtXY(src.p.pos.x, src.p.pos.y), originWord);
  return out;
}

QNFigRec* PDL_FigVia2Flash(QNFigRec* out, const QNFigRec* via, int16_t originWord, int16_t level) {
  return PDL_FigVia2Flash(DDM_SessionContext(), out, via, originWord, level);
}

QNFigRec* PDL_FigLine2Flash(QNFigRec* out, DDMContext* ctx, const QNFigRec* rec, int, int atStart) {
  // The copy lets out be the same record as rec, because FlashCommon clears out before reading its
  // source.
  QNFigRec src = *rec;
  FmtXY at = atStart ? MakeFmtXY(src.u.ends.x1, src.u.ends.y1) : MakeFmtXY(src.u.ends.x2, src.u.ends.y2);
  void* lines = TLL_Of(ctx);
  // A missing line table gives aperture 0 here, not the -1 used for vias. The kind is not looked
  // at, so an arc's ends work the same way as a line's.
  FlashCommon(out, &src, lines ? TLL_Get_AptNo(lines, src.tableNo) : 0, at, 0);
  return out;
}
