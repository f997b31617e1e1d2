// The plane check: one plane's own geometry (outline and island edges that
// cross or fold back, islands crossing or outside the outline, edges shorter
// than the plane line, unusable plane-line apertures). Run when a plane is
// made, edited, moved or registered, where it shows what it found and asks
// or tells the user, and by the board rule check, where it only answers.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/check/drc_records.h"
#include "core/base/geometry/geometry_types.h"
#include "core/db/store/page_store.h"

struct DDMContext;

// Modes: plane made from figure lines (stops on short lines), plane made
// (asks), plane edited, plane moved (asks), board rule check (answers).
inline constexpr int16_t kPlaneDrcFromFigures = 0;
inline constexpr int16_t kPlaneDrcCreate = 1;
inline constexpr int16_t kPlaneDrcEdit = 2;
inline constexpr int16_t kPlaneDrcMove = 4;
inline constexpr int16_t kPlaneDrcBoard = 5;

// Findings besides the pair codes 3, 6 and 7.
inline constexpr int32_t kPlaneDrcNoWidth = 11;
inline constexpr int32_t kPlaneDrcIslandOutside = 256;
inline constexpr int32_t kPlaneDrcBadDcode = -1;
inline constexpr int32_t kPlaneDrcSquareAperture = -2;
inline constexpr int32_t kPlaneDrcZeroLength = -11;

// Where a finding is: the ends of the failing primitive (as stored).
struct PlaneDrcWhere {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A converted plane: one check primitive per outline and island edge, the
// outline first (0 .. outlineLast), the islands after it, each contour's
// last primitive flagged; boxes[i] is primitive i's extent (an arc's whole
// circle), the pair tests' prefilter.
struct PlaneDrcWork {
  const DataPH* plane = nullptr;
  int32_t last = -1;
  int32_t outlineLast = -1;
  int16_t level = 0;
  std::vector<DRCLA> prims;
  std::vector<MinMaxRect> boxes;
};

// Runs the check in a mode. Modes 0-4: 0 go on, 1 cancel (nothing checked,
// 0, while the design's plane-check switch is off). Mode 5: the finding's
// code, 0 for a clean plane, 1 when the plane could not be converted or
// offset. *where (when given) gets the finding's place.
int32_t PlaneDrc(const DataPH* plane, int16_t level, int32_t planeLineNo, int16_t mode, PlaneDrcWhere* where = nullptr);

// Converts the plane (a page or an image laid out like one) on the level
// with the plane-line number. 0, or -1 when it cannot be (a malformed arc:
// its ends go to *where and, unless quiet, a box names it).
int PlaneDrc_Convert(DDMContext* ctx, const DataPH* plane, int16_t level, int32_t planeLineNo, int quiet,
                     PlaneDrcWork* work, PlaneDrcWhere* where);

// The steps, for the board rule check and the tests.
// The first primitive no longer than the width (a full circle: pi r at most
// the width), or -1.
int32_t PlaneDrc_FindShortLine(const PlaneDrcWork& work, int32_t width);
// First pass, on the plane as drawn: width, aperture, zero-length, crossings
// inside each contour, fold-backs (the aperture read in the design). The
// finding's code or 0.
int32_t PlaneDrc_CheckCross(DDMContext* ctx, const PlaneDrcWork& work, DrcCheckResult* rec, PlaneDrcWhere* where);
// Second pass, on the plane or its offset copy: crossings inside each
// contour, islands against the outline and each other, islands outside.
int32_t PlaneDrc_CheckIsland(DDMContext* ctx, const PlaneDrcWork& work, DrcCheckResult* rec, PlaneDrcWhere* where);
// 1 when the point lies inside the first contour of the primitives
// 0 .. count - 1 and inside none of the others.
int PlaneDrc_PointInContours(int32_t x, int32_t y, int32_t count, const DRCLA* prims, int startInside);
// Two neighbouring segments folding back onto each other: 6, else 0.
int PlaneDrc_CheckFold(const DRCLA& a, const DRCLA& b, DrcCheckResult* rec);
