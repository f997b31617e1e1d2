// The geometry of a dimension: the measured value as text, and the lines,
// text origin and text angle of a distance or an angle dimension. Pure
// arithmetic on design units (1/100000 mm); the dimension command makes the
// records from it.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/base/geometry/geometry_types.h"

// Orientation of a distance dimension.
enum DimOrient : int { kDimAligned = 0, kDimHorizontal = 1, kDimVertical = 2 };
// What the two points are: given points, nearest line ends, the width of a line.
enum DimPointMode : int { kDimPoints = 0, kDimLineEnds = 1, kDimLineWidth = 2 };

struct DimSeg {
  FmtXY a, b;
};

// The value printed with the digits (1-4): cut after them, and one unit of
// the last digit added when the first digit cut off is 5 or more.
std::string DimValueText(double mm, int digits);

struct DimDistanceIn {
  FmtXY p1, p2;        // first and second point (mode 2: the near and the far end of the line)
  int32_t w1 = 0, w2 = 0;  // line width at each point (modes 1 and 2)
  FmtXY text;          // where the user put the text
  int orient = kDimAligned;
  int mode = kDimPoints;
  double h = 0;        // text height, design units
  bool centred = false;
  int digits = 2;
};

struct DimDistanceOut {
  // Dimension line, the two extension lines, the four arrowhead strokes.
  std::array<DimSeg, 7> lines{};
  std::string value;
  FmtXY origin{};
  int32_t angle = 0;  // text angle, 1/1000 degree
  bool inside = false;
};

// The distance dimension; false when the measured distance is 0. width(s)
// gives the drawn width of a value text (for centring).
bool DimBuildDistanceGeom(const DimDistanceIn& in, const std::function<double(const std::string&)>& width,
                          DimDistanceOut* out);

struct DimAngleOut {
  std::array<DimSeg, 6> lines{};  // two radius lines, then the arrowheads
  FmtXY arcStart{}, arcEnd{}, centre{};
  int32_t radius = 0;
  std::string value;  // the sweep, ASCII digits; the caller appends the degree sign
  FmtXY origin{};
};

// The angle dimension about c from the direction of s to that of e
// (counterclockwise), its arc through the direction's distance of at.
void DimBuildAngleGeom(FmtXY c, FmtXY s, FmtXY e, FmtXY at, double h, int digits, DimAngleOut* out);
