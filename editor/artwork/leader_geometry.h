// The geometry of a leader: an arrowhead at the start point, the line to the
// bend point, and a horizontal or vertical tail from the bend that carries
// the text or runs to a given end point. Pure arithmetic on design units;
// the leader commands make the records from it.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/base/geometry/geometry_types.h"
#include "editor/artwork/dim_geometry.h"

// The two strokes of the arrowhead at s pointing away from b: length h at
// 15 degrees either side of the direction s to b.
std::array<DimSeg, 2> LeaderArrowhead(FmtXY s, FmtXY b, int32_t h);

struct LeaderGeomIn {
  FmtXY s{}, b{};
  FmtXY t{};           // where the user put the text, or the end point without a text
  int32_t h = 0;       // text height, design units
  bool text = false;   // a text rides on the tail
  bool tail = false;   // without a text: a tail from b to t
  int32_t width = 0;   // the drawn width of the text
};

struct LeaderGeomOut {
  // Arrowhead strokes, the line s-b, the tail.
  std::array<DimSeg, 4> lines{};
  int lineCount = 0;
  FmtXY origin{};      // the text's origin
  int32_t angle = 0;   // text angle, 1/1000 degree
};

LeaderGeomOut LeaderBuildGeom(const LeaderGeomIn& in);

// The label of a size in design units: "R" (radius) or "φ" (diameter, or
// a pad or hole size) and the size in mm with the digits (1-4), Shift-JIS.
std::string LeaderSizeLabel(bool radius, double units, int digits);
