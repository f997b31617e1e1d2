// Figure lines and arcs, and free lines, as check primitives of the
// clearance checks, with the width and end shape of their line-table row's
// aperture. The level and the rule are the caller's to set.
#pragma once
#include <cstdint>

#include "core/base/check/drc_records.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// The line as stored (its status, kind, points, dx and dy, length, nets and
// pin), its width and ends from ctx's design; returns out.
QNT_API DRCLA* drcPdlLineDataSet(DDMContext* ctx, DRCLA* out, const QNFigRec* rec);
// The arc running counterclockwise (a clockwise record's points exchanged),
// flagged as an arc; returns out.
QNT_API DRCLA* drcPdlArcDataSet(DDMContext* ctx, DRCLA* out, const QNFigRec* rec);
// The line or the arc, as the record's kind says.
QNT_API DRCLA* drcPdlDataSet(DDMContext* ctx, DRCLA* out, const QNFigRec* rec);
// The same two in the session's design (design_session.h): for the UI thread,
// and for callers not yet given their design.
QNT_API DRCLA* drcPdlLineDataSet(DRCLA* out, const QNFigRec* rec);
QNT_API DRCLA* drcPdlArcDataSet(DRCLA* out, const QNFigRec* rec);
// A line of no record, its ends ordered (smaller x, then smaller y, first),
// no nets and no pin; returns the width.
QNT_API int32_t drcLineDataSet(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t level, int32_t lineNo,
                               int32_t width, DRCLA* out);
