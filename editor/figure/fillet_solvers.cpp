#include "editor/figure/fillet_solvers.h"

OffsetCurve OffsetCurveOf(const QNFigRec&) { return {}; }
double OffsetLineLineCross(int32_t, int32_t, int32_t) { return 0; }
int OffsetParallelLA(const OffsetCurve&, const OffsetCurve&, int32_t[2], int32_t[2]) { return 0; }
int OffsetParallelLL(const OffsetCurve&, const OffsetCurve&, int32_t[2], int32_t[2]) { return 0; }
int FilletLineArc(int32_t, int32_t, int32_t, QNFigRec, QNFigRec, FilletResult*) { return -1; }
int FilletArcArc(int32_t, int32_t, int32_t, QNFigRec, QNFigRec, FilletResult*) { return -1; }
int FilletCentreLineArc(const OffsetCurve&, const OffsetCurve&, int32_t, int32_t, const OffsetCurve&,
                        const OffsetCurve&, int32_t[2], int32_t[2], int32_t[2], int32_t[2]) {
  return -1;
}
int FilletCentreArcArc(const OffsetCurve&, const OffsetCurve&, int32_t, int32_t, const OffsetCurve&,
                       const OffsetCurve&, int32_t[2], int32_t[2], int32_t[2], int32_t[2]) {
  return -1;
}
int PerpendicularFoot(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t*, int32_t*) { return 1; }
int ArcTangentPoint(int32_t, int32_t, const OffsetCurve&, const OffsetCurve&, int32_t*, int32_t*) { return -1; }
int ArcPointInRange(int32_t, int32_t, const OffsetCurve&, int) { return 1; }
int NearerCrossingFirst(int32_t, int32_t, int32_t[2], int32_t[2]) { return 0; }
