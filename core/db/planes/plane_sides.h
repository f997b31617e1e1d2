// Contours of a plane page as side records in the 44-byte line form of board
// files (FilLineRec): one side per straight stretch or arc, every contour
// turned counter-clockwise; the turning sum and the reversal of a side list.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/figures/file_records.h"
#include "core/db/planes/plane_record.h"
#include "core/qnt_api.h"

// Mode bits of a side record.
enum : uint16_t {
  kSideArc = 0x80, kSideIsland = 0x100, kSideLast = 0x200, kSideKeep = 0x400, kSideReversed = 0x1000,
  kSidePlane = 0x2000, kSideLargeArc = 0x40, kSideKind = 0x8,
};

// Whether the arc from 'from' to 'to' counter-clockwise about 'centre' spans
// half a circle or more (equal directions: no).
QNT_API bool PcbIsLargeArc(FmtXY centre, FmtXY from, FmtXY to);
// Converts the contour whose head is records[*index] (its points follow it;
// none at or past 'count' is read) into 44-byte sides (FilLineRec) written
// from 'sidesOut', which has room for one side per record of the contour. Words 36, 38 and 42 of every
// side take the given values, word 32 the level. Adds the contour's element
// count plus one to *index and the sides written to *sideCount; returns the
// place after the last side written.
QNT_API void* PcbPlaneSidesMake(void* sidesOut, int island, int16_t word38, int16_t level, int16_t word36,
                                      int16_t word42, const PzbRec* records, int32_t count, int32_t* index,
                                      int32_t* sideCount);
// 1 when the sides' turning sum is negative (the turn back to the first side
// not counted), else 0.
QNT_API int PcbSidesAreClockwise(int32_t count, const FilLineRec* sides);
// Reverses the list after its first side, the last-side and keep bits staying
// with their places, and toggles every side's direction bit. 1.
QNT_API int PcbSidesReverse(int32_t count, FilLineRec* sides);
// The same over records of 'stride' bytes whose mode word is at 0 and whose
// points are at 4 to 19 (the part-library file's 40-byte sides too).
QNT_API int PcbSidesAreClockwiseAt(int32_t count, const void* sides, size_t stride);
QNT_API int PcbSidesReverseAt(int32_t count, void* sides, size_t stride);
