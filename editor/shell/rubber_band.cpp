// Strokes of the rubber band.
#include "editor/shell/rubber_band.h"

#include <cmath>
#include <cstring>

#include "core/base/rubber/rubber_list.h"
#include "editor/shell/din_request.h"

namespace {

// The two lines parallel to a -> b at distance w on either side.
void Parallels(std::vector<RubberStroke>* out, uint32_t colour, int32_t ax, int32_t ay, int32_t bx, int32_t by,
               int32_t w) {
  const double len = std::hypot(double(bx) - ax, double(by) - ay);
  // Coinciding ends give no direction, and the division below would be by zero; nothing is drawn.
  if (len == 0) return;
  // The normal to the line, scaled to length w: from (0,0) to (10,0) with w = 2 it is (0,2),
  // giving lines at y = 2 and y = -2. The casts to double keep the difference of far-apart
  // coordinates from overflowing.
  const double nx = -(double(by) - ay) / len * w, ny = (double(bx) - ax) / len * w;
  for (int side : {1, -1}) {
    RubberStroke s;
    s.colour = colour;
    s.dotted = true;
    s.points = {int32_t(std::lround(ax + side * nx)), int32_t(std::lround(ay + side * ny)),
                int32_t(std::lround(bx + side * nx)), int32_t(std::lround(by + side * ny))};
    out->push_back(std::move(s));
  }
}

void Circle(std::vector<RubberStroke>* out, uint32_t colour, bool dotted, int32_t x, int32_t y, int32_t r) {
  RubberStroke s;
  s.kind = RubberStroke::kCircle;
  s.colour = colour;
  s.dotted = dotted;
  s.cx = x;
  s.cy = y;
  s.radius = r;
  out->push_back(std::move(s));
}

void Line(std::vector<RubberStroke>* out, uint32_t colour, bool dotted, std::vector<int32_t> pts) {
  RubberStroke s;
  s.colour = colour;
  s.dotted = dotted;
  s.points = std::move(pts);
  out->push_back(std::move(s));
}

// Kinds from 401 up are the cursor-relative twins of the absolute ones, 128 higher: 403 is the
// relative 275.
bool IsRelative(uint16_t k) { return k >= 401; }
bool IsWide(uint16_t k) { return k == 275 || k == 276 || k == 403 || k == 404; }

void ListStrokes(std::vector<RubberStroke>* out, const RubberList* list, int32_t cursor_x, int32_t cursor_y) {
  // The steps follow the list's header directly in memory. They are copied out one by one with
  // memcpy, so they need no particular alignment.
  const auto* steps = reinterpret_cast<const RubberStep*>(reinterpret_cast<const char*>(list) + sizeof(RubberList));
  const uint32_t colour = list->colour;
  // A list that begins with a line (the routing band: cursor, then far end)
  // draws it from the cursor, never from the design's origin.
  int32_t cx = cursor_x, cy = cursor_y, half = 0;
  RubberStroke path;  // the polyline being drawn with the current pen
  // Ends the current polyline; fewer than two points (four numbers) are dropped. It must run
  // before the pen jumps or the look changes, or unconnected parts would be joined.
  auto flush = [&] {
    if (path.points.size() >= 4) out->push_back(path);
    path.points.clear();
  };
  auto point_of = [&](const RubberStep& s, int32_t* x, int32_t* y) {
    *x = s.x;
    *y = s.y;
    if (IsRelative(s.kind)) {
      *x += cursor_x + list->baseDx;
      *y += cursor_y + list->baseDy;
    }
  };
  const int n = list->stepCount;
  for (int i = 0; i < n; ++i) {
    RubberStep s;
    std::memcpy(&s, &steps[i], sizeof s);
    const uint16_t kind = IsRelative(s.kind) ? static_cast<uint16_t>(s.kind - 128) : s.kind;
    // Other kinds (0, the display kinds 449 and 450) leave the pen where it is.
    if (!(kind >= 273 && kind <= 276) && kind != 305 && kind != 306) continue;
    int32_t x, y;
    point_of(s, &x, &y);
    const bool dotted = IsWide(s.kind);
    if (dotted != path.dotted) {
      flush();
      path.dotted = dotted;
    }
    path.colour = colour;
    switch (kind) {
      case 273:
        flush();
        half = 0;
        break;
      case 274:
        // The first line starts at the pen; later ones only add their end, so a run of lines
        // becomes one stroke.
        if (path.points.empty()) path.points = {cx, cy};
        path.points.insert(path.points.end(), {x, y});
        half = 0;
        break;
      case 275:
        flush();
        half = s.radius;
        if (!(s.flags & RUBBER_FLAG_NO_END_CIRCLE)) Circle(out, colour, true, x, y, half);
        break;
      case 276:
        flush();
        // Uses the half width left by the step before, so it must come before half is replaced.
        // After a 275 of radius 50, a 276 of radius 80 draws its sides 50 away and its end circle
        // at 80; the next segment then uses 80.
        Parallels(out, colour, cx, cy, x, y, half);
        if (!(s.flags & RUBBER_FLAG_NO_END_CIRCLE)) Circle(out, colour, true, x, y, s.radius);
        half = s.radius;
        break;
      default: {  // arcs: the next step's point is the other end and is consumed
        flush();
        if (i + 1 >= n) {
          // An arc with no end to reach is the whole circle round its centre
          // (a round void dragged by its centre).
          Circle(out, colour, dotted, x, y, s.radius);
          break;
        }
        RubberStep next;
        std::memcpy(&next, &steps[i + 1], sizeof next);
        int32_t nx, ny;
        point_of(next, &nx, &ny);
        RubberStroke a;
        a.kind = RubberStroke::kArc;
        a.colour = colour;
        a.cx = x;
        a.cy = y;
        a.radius = s.radius;
        // The two kinds differ in direction: 305 runs from the next step's point back to the pen,
        // 306 from the pen to that point.
        if (kind == 305) a.fromX = nx, a.fromY = ny, a.toX = cx, a.toY = cy;
        else a.fromX = cx, a.fromY = cy, a.toX = nx, a.toY = ny;
        out->push_back(a);
        // Skips the step used as the arc's end, and the pen moves there, so a following line joins
        // on.
        ++i;
        x = nx;
        y = ny;
        half = 0;
        break;
      }
    }
    cx = x;
    cy = y;
  }
  flush();
}

}  // namespace

// Draws the fixed shape of the request type first, then the request's own list with (x2, y2) as
// its cursor. A null request gives no strokes. Except for the point lock, the fixed shapes need at
// least one item.
std::vector<RubberStroke> RubberBandStrokes(const DinRequest* req, int items, int32_t x1, int32_t y1, int32_t x2,
                                            int32_t y2, int32_t x3, int32_t y3) {
  std::vector<RubberStroke> out;
  if (!req) return out;
  const int type = req->type;
  const RubberList* list = req->rubber;
  if (type == DIN_REQ_POINT_LOCK) {
    // The third point is the corner: the line runs from 1 over 3 to 2.
    Line(&out, 0xFFFFFF, false, {x1, y1, x3, y3, x2, y2});
    if (list && list->halfWidth >= 1) {
      const int32_t w = list->halfWidth;
      Circle(&out, list->colour, true, x1, y1, w);
      Parallels(&out, list->colour, x1, y1, x3, y3, w);
      Circle(&out, list->colour, true, x3, y3, w);
      // With the corner on the end point there is no second leg, and its circle would repeat the
      // one just drawn.
      if (x2 != x3 || y2 != y3) {
        Parallels(&out, list->colour, x3, y3, x2, y2, w);
        Circle(&out, list->colour, true, x2, y2, w);
      }
    }
  } else if (items >= 1 && type == DIN_REQ_FROM_TO) {
    Line(&out, 0xFFFFFF, true, {x1, y1, x2, y2});
  } else if (items >= 1 && (type == DIN_REQ_BOX || type == DIN_REQ_TWO_POINTS_B)) {
    Line(&out, 0xFFFFFF, true, {x1, y1, x1, y2, x2, y2, x2, y1, x1, y1});
  } else if (items >= 1 && type == DIN_REQ_THREE_POINTS) {
    Line(&out, 0xFFFFFF, true, {x1, y1, x3, y3, x2, y2});
  }
  if (list) ListStrokes(&out, list, x2, y2);
  return out;
}
