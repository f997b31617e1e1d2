// Cutting one silk figure line or arc against one cut area (an axis-parallel
// rectangle, boundary included, or a circle): the record is replaced by the
// pieces that lie outside the area. Every piece is inserted through
// PDL_InsertNewData (so it is numbered and reported) with the old record's
// status; the old record is deleted once (status exactly the deleted bit,
// erased from the view, reported as a deletion).
//
// The cutting frame: frame 0 works in design coordinates; frame 1 means that
// the target's shape and the area are given in a text's own frame and every
// piece is mapped back with MrrAndRotAtGenten and the word before storing.
// The stored record itself is never rewritten, so it is erased where it is.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/page_store.h"

struct SilkCutTarget {
  int16_t serial = 0;  // the stored record: figure-line page serial and index
  int32_t index = 0;
  int16_t level = 0;
  QNFigRec shape{};    // the record's geometry in the cutting frame
  uint32_t status = 0; // the old record's status when the target was taken
  int frame = 0;
  PlaceFlags word = 0;
};

// The target of the record at index of the figure-line page, in design
// coordinates.
SilkCutTarget SilkCut_Target(const DataPH* page, int32_t index);
// The stored record of a target, looked up again (pages may have grown).
QNFigRec* SilkCut_Stored(const SilkCutTarget& t, DataPH** page = nullptr);

// Cuts against the rectangle: 1 when the record was cut or deleted, 0 when
// it was left.
int SilkCut_RectCut(SilkCutTarget& t, const MinMaxRect& area);
// Cuts against the circle; box is the obstacle's box without growth for the
// line, lineWidth the record's width (a line in neither crossing's reach is
// deleted when both its ends lie in the box grown by half the width).
int SilkCut_CircleCut(SilkCutTarget& t, FmtXY centre, int32_t radius, const MinMaxRect& box, int32_t lineWidth);

// While set, told of every piece stored (its page and index), so that a walk
// over the silk can take the pieces in without reading every page again.
using SilkCutPieceHook = void (*)(void* user, DataPH* page, int32_t index);
void SilkCut_SetPieceHook(SilkCutPieceHook hook, void* user);

// Deletes the stored record of the target unless it already is deleted.
void SilkCut_Delete(const SilkCutTarget& t);

// 1 when the frame word mirrors (an arc mapped by it changes its way round).
bool SilkCut_FrameReflects(PlaceFlags word);

// Exchanges the ends of x1, y1, x2, y2 when x2 < x1, or x2 == x1 and y2 < y1.
int32_t* SilkCut_SortLineEnds(int32_t seg[4]);
// 1 when any of the four points lies in the rectangle spanned by the
// segment's ends, bounds included.
int SilkCut_AnyPointInBox(const int32_t seg[4], const FmtXY points[4]);
// 1 when the box of the three points and the rectangle spanned by the
// segment's ends overlap or touch.
int SilkCut_BoxOverlap3(const FmtXY points[3], const int32_t seg[4]);
