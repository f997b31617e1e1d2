// Hit tests on plane pages: whether a point lies on the stroke of a plane's
// outline or of one of its islands (as wide as the record's plane-line), and
// which side or arc it hit. Tolerances tx and ty come from the caller's pick
// distance, in design units; record indexes count from the page's first
// record (the outline head is 0).
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_store.h"
#include "core/qnt_api.h"

struct DDMContext;

// 1 when the point lies in the box grown by w/2 (truncated) on every side,
// borders included, else 0.
QNT_API int pZB_Point_AreaCheck(int32_t w, const MinMaxRect* box, FmtXY point);
// 1 when the point lies within *t of the segment a-b, else 0.
QNT_API int pZB_PointOnLine_Check(const int32_t* t, FmtXY point, FmtXY a, FmtXY b);
// 1 when the point lies within *t of the arc about c of radius r running
// counterclockwise from s to e (s and e in one direction: a full circle);
// the directions of s and e themselves belong to the arc. Else 0.
QNT_API int pZB_PointOnArc_Check(const int32_t* t, FmtXY point, FmtXY s, FmtXY e, FmtXY c, int32_t r);

// The stroke tests below take each side's half width from the plane-line
// table of ctx's design. Their forms without a design read the session's, for
// the UI thread and callers not yet given their design.

// The side from record a to record b of a contour at origin: 0 miss, 1 near
// a, 2 near b, 3 on the side between.
QNT_API int pZB_PointOnLine(DDMContext* ctx, FmtXY origin, const PzbRec* a, const PzbRec* b, FmtXY point, int32_t tx,
                            int32_t ty);
QNT_API int pZB_PointOnLine(FmtXY origin, const PzbRec* a, const PzbRec* b, FmtXY point, int32_t tx, int32_t ty);
// The arc from start about centre to end: 0 miss, 1 near the start, 2 near
// the end, 3 on the arc between.
QNT_API int pZB_PointOnArc(DDMContext* ctx, FmtXY origin, const PzbRec* start, const PzbRec* centre,
                           const PzbRec* end, FmtXY point, int32_t tx, int32_t ty);
QNT_API int pZB_PointOnArc(FmtXY origin, const PzbRec* start, const PzbRec* centre, const PzbRec* end, FmtXY point,
                           int32_t tx, int32_t ty);
// The contour whose head is record headIndex: the index of the record hit
// (a side's start point or an arc's centre), or -1 (also for a head that is
// none or a contour running past the page).
QNT_API int32_t pZB_PointOnFugure(DDMContext* ctx, int32_t headIndex, const DataPH* page, FmtXY point, int32_t tx,
                                  int32_t ty);
QNT_API int32_t pZB_PointOnFugure(int32_t headIndex, const DataPH* page, FmtXY point, int32_t tx, int32_t ty);
// The head index of the contour whose stroke holds the point (the outline or
// an island), or -1; *record (when given) gets the record hit. The interior
// of the plane is no hit.
QNT_API int32_t pZB_PointOnPlane(DDMContext* ctx, const DataPH* page, FmtXY point, int32_t tx, int32_t ty,
                                 int32_t* record);
QNT_API int32_t pZB_PointOnPlane(const DataPH* page, FmtXY point, int32_t tx, int32_t ty, int32_t* record);
// The same with the plane's line width given (a walk over many planes looks
// each line width up once).
QNT_API int32_t pZB_PointOnPlaneOfWidth(DDMContext* ctx, const DataPH* page, FmtXY point, int32_t tx, int32_t ty,
                                        int32_t* record, int32_t lineWidth);
QNT_API int32_t pZB_PointOnPlaneOfWidth(const DataPH* page, FmtXY point, int32_t tx, int32_t ty, int32_t* record,
                                        int32_t lineWidth);
