// The figure lines meeting at a picked line's end: on the picked line's
// level, on every level, and through a figure VIA at that end to the levels
// the VIA has pads on. Corner edits work on what these collect.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"

struct DDMContext;
struct DataPH;
struct QNFigRec;

// Level marks: one word per level 0..1000.
inline constexpr int32_t kPdlLevelMarks = 1001;

// The line under the point (shown levels, highlighted and selected ones
// passed over, the taper check as asked) as entry 0, then every other line
// on its level with an end exactly on the picked line's end nearer the point
// (the end point when both are as near), up to the capacity. The arrays
// receive pages and records in parallel; the end goes to *outEnd. The
// number collected, 0 when nothing is under the point.
int32_t PdlCollectAtEnd(DDMContext* ctx, FmtXY point, int taperCheck, int32_t capacity, DataPH** pages,
                        QNFigRec** records, FmtXY* outEnd);
// The same with arcs as well; when the walk at the end ran to its end the
// level of entry 0 goes to *outLevel.
int32_t PdlCollectAtEndAll(DDMContext* ctx, FmtXY point, int taperCheck, int32_t capacity, DataPH** pages,
                           QNFigRec** records, FmtXY* outEnd, int16_t* outLevel);
// The first line under the point with an end within 2.54 mm of it as entry
// 0; a figure VIA within 100 units of that end is collected next, and the
// lines with an end exactly there on every level the VIA has a pad on (only
// the picked line's level without a VIA). 0 when no such line.
int32_t PdlCollectThroughVia(DDMContext* ctx, FmtXY point, int32_t capacity, DataPH** pages, QNFigRec** records,
                             FmtXY* outEnd);
// Writes into the marks, for every level in use, the aperture number of the
// via or pin record's via row there (-1: no pad on the level). A mirrored
// record of a row below 1024 writes each level's number at its swap level;
// of a row 1024 or above nothing. Levels outside the marks are passed over.
void PdvAptNoByLevel(const QNFigRec& record, int32_t marks[kPdlLevelMarks]);
