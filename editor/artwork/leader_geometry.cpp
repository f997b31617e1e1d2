#include "editor/artwork/leader_geometry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/base/geometry/geometry_types.h"
#include "core/base/geometry/lines.h"
#include "platform/sjis.h"

namespace {

// Where the text starts along the tail and where the tail ends, on one axis:
// bend at b, the user's point at t, the text's width w and the gap g. Past
// the bend the text ends a gap before t but never starts closer than a gap
// to the bend; before the bend the mirror of that.
struct Run {
  int64_t start, end;
};
Run AlongTail(int64_t b, int64_t t, int64_t w, int64_t g) {
  if (t > b) {
    const int64_t start = std::max(t - w - g, b + g);
    return {start, start + w + g};
  }
  int64_t start = t + g;
  if (start + w > b - g) start = b - w - g;
  return {start, start - g};
}

int32_t Clip(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

std::array<DimSeg, 2> LeaderArrowhead(FmtXY s, FmtXY b, int32_t h) {
  const double dir = GetAngle(s.x, s.y, b.x, b.y);
  return {DimSeg{s, XYDistAngle(s.x, s.y, h, dir + 15)}, DimSeg{s, XYDistAngle(s.x, s.y, h, dir - 15)}};
}

LeaderGeomOut LeaderBuildGeom(const LeaderGeomIn& in) {
  LeaderGeomOut out;
  const auto head = LeaderArrowhead(in.s, in.b, in.h);
  out.lines[0] = head[0];
  out.lines[1] = head[1];
  out.lines[2] = {in.s, in.b};
  out.lineCount = 3;
  if (!in.text) {
    if (in.tail) out.lines[out.lineCount++] = {in.b, in.t};
    return out;
  }
  // Integer quotients, truncated toward zero.
  const int64_t gap = in.h * 3 / 4, lift = in.h / 5;
  const bool horizontal = std::llabs(int64_t{in.b.x} - in.t.x) > std::llabs(int64_t{in.b.y} - in.t.y);
  if (horizontal) {
    const Run r = AlongTail(in.b.x, in.t.x, in.width, gap);
    out.origin = {Clip(r.start), Clip(in.b.y + lift)};
    out.lines[3] = {in.b, {Clip(r.end), in.b.y}};
    out.angle = 0;
  } else {
    const Run r = AlongTail(in.b.y, in.t.y, in.width, gap);
    out.origin = {Clip(in.b.x - lift), Clip(r.start)};
    out.lines[3] = {in.b, {in.b.x, Clip(r.end)}};
    out.angle = 90000;
  }
  out.lineCount = 4;
  return out;
}

std::string LeaderSizeLabel(bool radius, double units, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*lf", std::clamp(digits, 1, 4), (units < 0 ? 0 : units) / kUnitsPerMm);
  return plat::ToSjis(radius ? "R" : "φ") + buf;
}
