// The figure point catch: every figure line, arc and copper plane of one
// level under a point, within three screen pixels of the view.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/base/view/view_state.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// One hit: the data page, the record (for a plane: the plane page's data)
// and the record's index (0 for a plane).
struct FigCatchHit {
  int32_t pageNo;
  void* record;
  int32_t index;
};

// The catch's heap record (freed by the caller with MemFree); it lives in
// memory only. Room for hitCount + 1 hits follows the head.
struct FigCatchObj {
  int32_t kindMask;     // bit 0 lines, bit 1 arcs, bit 3 planes
  int16_t level;        // the level searched; 0 until the first level page fixes it
  FmtXY point;          // the catch point
  FmtXY tolerance;      // design units
  int32_t levelIndex;   // in the root's level list, of the latest hit
  int32_t pageIndex;    // in that level page, of the latest hit
  int32_t recordIndex;  // after the latest figure-record hit
  int32_t spare;
  int32_t hitCount;
  int32_t start;  // 1
  FigCatchHit hits[];
};

inline constexpr int32_t kFigCatchLines = 0x1, kFigCatchArcs = 0x2, kFigCatchPlanes = 0x8;

// The figures of the level (0: the first level page of the root's level
// list fixes it) under (x, y) within 3 pixels of the view (its port's state
// when view is null): per data page the first live, unselected and
// unhighlighted line or arc that hits, or the plane when it hits. Levels
// that are locked (once fixed) or hidden give nothing. Null when the record
// cannot be had.
QNT_API FigCatchObj* FIG_PointCatch(plat::Hwnd window, const ViewWndState* view, DDMContext* ctx, int32_t x, int32_t y,
                                    int16_t level, int32_t kindMask);
