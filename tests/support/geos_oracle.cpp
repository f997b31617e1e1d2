// The GEOS oracle of the void engine's tests (see geos_oracle.h).
#include "tests/support/geos_oracle.h"

#include <algorithm>
#include <cmath>

namespace tolva::test {

namespace {

constexpr double kTwoPi = 6.283185307179588;
// Tighter values cost chords: at radius 5000 the step is about 0.04 rad, so a whole circle takes
// 158 of them.
constexpr double kMaxSagitta = 1.0;

// Appends v and the points inside the arc but not w, which the caller adds as its own next vertex;
// adding it here would double the point.
void AddArc(GeosPoints* out, const HeiroVertex& v, const HeiroVertex& w) {
  double r = v.radius;
  double a0 = std::atan2(double(v.y) - v.cy, double(v.x) - v.cx);
  double a1 = std::atan2(double(w.y) - v.cy, double(w.x) - v.cx);
  double sweep = a1 - a0;
  bool ccw = v.kind == kHeiroArcCcw;
  // The difference of two atan2 angles can have the wrong sign for the arc's direction. A
  // counterclockwise arc from 170 to -170 degrees gives -340, and a full turn makes it 20.
  // Coincident ends give 0 and so become a whole circle.
  if (ccw && sweep <= 0) sweep += kTwoPi;
  if (!ccw && sweep >= 0) sweep -= kTwoPi;
  // A chord of angle t has sagitta r (1 - cos(t / 2)).
  double step = r > kMaxSagitta ? 2 * std::acos(1 - kMaxSagitta / r) : kTwoPi / 4;
  // At least one chord, so that the vertex itself is always appended and can be overwritten with
  // its exact coordinates below.
  int n = std::max(1, int(std::ceil(std::fabs(sweep) / step)));
  for (int i = 0; i < n; ++i) {
    double t = a0 + sweep * i / n;
    out->push_back({v.cx + r * std::cos(t), v.cy + r * std::sin(t)});
  }
  (*out)[out->size() - size_t(n)] = {double(v.x), double(v.y)};  // the vertex itself, exact
}

}  // namespace

GeosPoints FlattenHeiro(const Heiro* h) {
  GeosPoints out;
  for (int32_t i = 0; i < h->count; ++i) {
    const HeiroVertex& v = (*h)[i];
    // The contour is stored open: the last vertex takes the first as its end.
    const HeiroVertex& w = (*h)[i + 1 < h->count ? i + 1 : 0];
    if (v.kind == kHeiroArcCcw || v.kind == kHeiroArcCw)
      AddArc(&out, v, w);
    else
      out.push_back({double(v.x), double(v.y)});
  }
  return out;
}

Geos::Geos() : ctx_(GEOS_init_r()) {}
// Every Geom keeps this context in its deleter, so all of them must be gone before the Geos that
// made them.
Geos::~Geos() { GEOS_finish_r(ctx_); }

GEOSGeometry* Geos::Ring(const Heiro* h) const {
  GeosPoints pts = FlattenHeiro(h);
  // GEOS accepts a ring only when its last point equals its first. The contour needs at least one
  // vertex, as front() of an empty list is undefined.
  pts.push_back(pts.front());
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx_, unsigned(pts.size()), 2);
  for (size_t i = 0; i < pts.size(); ++i) GEOSCoordSeq_setXY_r(ctx_, seq, unsigned(i), pts[i].first, pts[i].second);
  return GEOSGeom_createLinearRing_r(ctx_, seq);
}

Geos::Geom Geos::Polygon(const Nuri* r) const {
  // Contour 0 is the outline and must exist; the rest are holes. The polygon takes over the raw
  // rings, so they are not wrapped here.
  std::vector<GEOSGeometry*> holes;
  for (int32_t i = 1; i < r->count; ++i) holes.push_back(Ring((*r)[i]));
  // GEOS takes rings in either direction, so our holes need no turning.
  return Wrap(GEOSGeom_createPolygon_r(ctx_, Ring((*r)[0]), holes.data(), unsigned(holes.size())));
}

Geos::Geom Geos::MultiPolygon(const Nuris* s) const {
  std::vector<GEOSGeometry*> parts;
  // Regions without contours are passed over, since Polygon reads contour 0. release() hands each
  // part to the collection, which then frees it.
  for (int32_t i = 0; i < s->count; ++i)
    if ((*s)[i]->count) parts.push_back(Polygon((*s)[i]).release());
  return Wrap(GEOSGeom_createCollection_r(ctx_, GEOS_MULTIPOLYGON, parts.data(), unsigned(parts.size())));
}

Geos::Geom Geos::Point(double x, double y) const { return Wrap(GEOSGeom_createPointFromXY_r(ctx_, x, y)); }

Geos::Geom Geos::Buffer(const GEOSGeometry* g, double d, double limit) const {
  return Wrap(GEOSBufferWithStyle_r(ctx_, g, d, 8, GEOSBUF_CAP_FLAT, GEOSBUF_JOIN_MITRE, limit));
}

Geos::Geom Geos::RoundBuffer(const GEOSGeometry* g, double d, int quadSegs) const {
  // The final 5 is a mitre limit, which round joins do not use.
  return Wrap(GEOSBufferWithStyle_r(ctx_, g, d, quadSegs, GEOSBUF_CAP_ROUND, GEOSBUF_JOIN_ROUND, 5));
}

Geos::Geom Geos::LineString(const GeosPoints& pts) const {
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx_, unsigned(pts.size()), 2);
  for (size_t i = 0; i < pts.size(); ++i) GEOSCoordSeq_setXY_r(ctx_, seq, unsigned(i), pts[i].first, pts[i].second);
  return Wrap(GEOSGeom_createLineString_r(ctx_, seq));
}

Geos::Geom Geos::Union(const GEOSGeometry* a, const GEOSGeometry* b) const { return Wrap(GEOSUnion_r(ctx_, a, b)); }
Geos::Geom Geos::Difference(const GEOSGeometry* a, const GEOSGeometry* b) const {
  return Wrap(GEOSDifference_r(ctx_, a, b));
}
Geos::Geom Geos::Intersection(const GEOSGeometry* a, const GEOSGeometry* b) const {
  return Wrap(GEOSIntersection_r(ctx_, a, b));
}
Geos::Geom Geos::UnaryUnion(const GEOSGeometry* g) const { return Wrap(GEOSUnaryUnion_r(ctx_, g)); }

// GEOS predicates return 2 on an exception, so comparing with 1 makes a failure read as false.
bool Geos::IsValid(const GEOSGeometry* g) const { return GEOSisValid_r(ctx_, g) == 1; }
bool Geos::IsEmpty(const GEOSGeometry* g) const { return GEOSisEmpty_r(ctx_, g) == 1; }

double Geos::Area(const GEOSGeometry* g) const {
  double a = 0;
  GEOSArea_r(ctx_, g, &a);
  return a;
}

double Geos::Length(const GEOSGeometry* g) const {
  double l = 0;
  GEOSLength_r(ctx_, g, &l);
  return l;
}

double Geos::Hausdorff(const GEOSGeometry* a, const GEOSGeometry* b) const {
  double d = 0;
  // The fraction 0.25 splits each segment into quarters, so points between the vertices are
  // measured too.
  GEOSHausdorffDistanceDensify_r(ctx_, a, b, 0.25, &d);
  return d;
}

double Geos::SymDifferenceArea(const GEOSGeometry* a, const GEOSGeometry* b) const {
  Geom diff = Wrap(GEOSSymDifference_r(ctx_, a, b));
  // -1 marks a failed overlay, apart from the 0 of shapes that cover the same area.
  return diff ? Area(diff.get()) : -1;
}

double Geos::BoundaryDistance(const GEOSGeometry* polygon, double x, double y) const {
  // Measured to the polygon itself, an inner point would be at distance 0; against the boundary,
  // the middle of a 10 by 10 square gives 5.
  Geom boundary = Wrap(GEOSBoundary_r(ctx_, polygon));
  Geom p = Point(x, y);
  double d = 0;
  GEOSDistance_r(ctx_, boundary.get(), p.get(), &d);
  return d;
}

bool Geos::Contains(const GEOSGeometry* polygon, double x, double y) const {
  Geom p = Point(x, y);
  // A point exactly on the boundary does not count as contained.
  return GEOSContains_r(ctx_, polygon, p.get()) == 1;
}

}  // namespace tolva::test
