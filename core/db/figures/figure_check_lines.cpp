// Figure records to check primitives (see the header).
#include "core/db/figures/figure_check_lines.h"

#include <utility>

#include "core/base/check/check_internal.h"
#include "core/base/geometry/distance.h"
#include "core/db/store/design_session.h"
#include "core/tables/aperture_table.h"
#include "core/tables/line_table.h"

namespace {

// Everything a line and an arc take alike from their record.
DRCLA FromRecord(DDMContext* ctx, const QNFigRec& rec) {
  DRCLA d{};
  d.flags = rec.status;
  d.length = rec.length;
  d.lineTable = rec.tableNo;
  d.net = rec.phNet;
  d.pin = rec.pinNo;
  d.logicalNet = rec.lgNet;
  d.source = &rec;
  // The row number gives the aperture number, and that gives the record. When no record is found,
  // width and aperture keep their initial values.
  const TszTblRec* ap = TSZ_Get_TszTblRec(TSZ_Of(ctx), TLL_Get_AptNo(TLL_Of(ctx), rec.tableNo));
  if (ap) {
    d.width = TSZ_Get_OutWidthXY(ap).x;
    d.aperture = TSZ_Get_ShpCode(ap);
  }
  return d;
}

}  // namespace

DRCLA* drcPdlLineDataSet(DDMContext* ctx, DRCLA* out, const QNFigRec* rec) {
  *out = FromRecord(ctx, *rec);
  out->kind = static_cast<uint16_t>(rec->kind);
  out->x1 = rec->u.ends.x1;
  out->y1 = rec->u.ends.y1;
  out->x2 = rec->u.ends.x2;
  out->y2 = rec->u.ends.y2;
  out->dx = rec->p.d.dx;
  out->dy = rec->p.d.dy;
  return out;
}

DRCLA* drcPdlArcDataSet(DDMContext* ctx, DRCLA* out, const QNFigRec* rec) {
  *out = FromRecord(ctx, *rec);
  // Must follow the copy from FromRecord, which sets the flags from the record's status.
  out->flags |= kDrclaFlagArc;
  out->kind = kDrclaArc;
  // Exchanging the ends keeps the same curve: clockwise from (0,0) to (10,0) is counterclockwise
  // from (10,0) to (0,0). The centre stays as it is.
  bool cw = rec->kind == kFigKindArcCw;
  out->x1 = cw ? rec->u.ends.x2 : rec->u.ends.x1;
  out->y1 = cw ? rec->u.ends.y2 : rec->u.ends.y1;
  out->x2 = cw ? rec->u.ends.x1 : rec->u.ends.x2;
  out->y2 = cw ? rec->u.ends.y1 : rec->u.ends.y2;
  out->dx = rec->p.centre.x;
  out->dy = rec->p.centre.y;
  return out;
}

DRCLA* drcPdlDataSet(DDMContext* ctx, DRCLA* out, const QNFigRec* rec) {
  // Any kind other than a line is taken as an arc, so pass only line or arc records.
  return rec->kind == kFigKindLine ? drcPdlLineDataSet(ctx, out, rec) : drcPdlArcDataSet(ctx, out, rec);
}

DRCLA* drcPdlLineDataSet(DRCLA* out, const QNFigRec* rec) { return drcPdlLineDataSet(DDM_SessionContext(), out, rec); }
DRCLA* drcPdlArcDataSet(DRCLA* out, const QNFigRec* rec) { return drcPdlArcDataSet(DDM_SessionContext(), out, rec); }

int32_t drcLineDataSet(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t level, int32_t lineNo, int32_t width,
                       DRCLA* out) {
  DRCLA d{};
  d.kind = kDrclaLine;
  d.x1 = x1;
  d.y1 = y1;
  d.x2 = x2;
  d.y2 = y2;
  // Needs the four coordinates set. A line from (10,0) to (0,0) is stored starting at (0,0); its
  // length is the same either way.
  drcOrderLineEnds(&d);
  d.length = Distance_Pnt_to_Pnt(x1, y1, x2, y2);
  d.level = level;
  d.lineTable = lineNo;
  // Set explicitly, since the cleared record would otherwise name net 0 and pin 0.
  d.net = d.logicalNet = -1;
  d.pin = -1;
  d.width = width;
  *out = d;
  return width;
}
