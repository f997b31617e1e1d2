// GEOS as the oracle of the void engine's geometry: contours flattened into
// polygons (arcs as chords whose sagitta stays within one unit), region sets
// as multipolygons, and the few measures the tests compare with.
//
// Expected divergences between the engine and GEOS, which the tests skip
// rather than report:
//  - an offset whose result overlaps itself (a narrow neck pinched through,
//    lobes grown into each other): the engine keeps one contour, GEOS unions
//    it; such results are invalid polygons (IsValid false);
//  - a corner where an arc meets its neighbour on the outer side of the
//    turn: the engine carries the arc on along its circle to meet the other
//    offset curve, GEOS along the tangent of its last chord (they part by
//    about L^2 / 2r over a run L past the corner);
//  - arc-arc corners: the engine caps them at 2.2 |d| + 5, GEOS sees only
//    the chords;
//  - none for holes: the engine's run like their outline, which GEOS ignores.
#pragma once
#include <geos_c.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/void/heiro.h"

namespace tolva::test {

using GeosPoints = std::vector<std::pair<double, double>>;

// The contour's vertices with every arc replaced by chords.
GeosPoints FlattenHeiro(const Heiro* h);

class Geos {
 public:
  Geos();
  ~Geos();
  Geos(const Geos&) = delete;
  Geos& operator=(const Geos&) = delete;

  struct Deleter {
    GEOSContextHandle_t ctx;
    void operator()(GEOSGeometry* g) const {
      if (g) GEOSGeom_destroy_r(ctx, g);
    }
  };
  using Geom = std::unique_ptr<GEOSGeometry, Deleter>;

  GEOSContextHandle_t ctx() const { return ctx_; }
  Geom Wrap(GEOSGeometry* g) const { return Geom(g, Deleter{ctx_}); }
  Geom Polygon(const Nuri* r) const;
  Geom MultiPolygon(const Nuris* s) const;
  Geom Point(double x, double y) const;
  // Buffer with mitre joins clipped at 'limit' times the distance.
  Geom Buffer(const GEOSGeometry* g, double d, double limit) const;
  // Round caps and joins, arcs of 'quadSegs' chords a quarter.
  Geom RoundBuffer(const GEOSGeometry* g, double d, int quadSegs) const;
  Geom LineString(const GeosPoints& pts) const;
  Geom Union(const GEOSGeometry* a, const GEOSGeometry* b) const;
  Geom Difference(const GEOSGeometry* a, const GEOSGeometry* b) const;
  Geom Intersection(const GEOSGeometry* a, const GEOSGeometry* b) const;
  // The point set of a collection whose parts may touch.
  Geom UnaryUnion(const GEOSGeometry* g) const;
  bool IsValid(const GEOSGeometry* g) const;
  bool IsEmpty(const GEOSGeometry* g) const;
  double Area(const GEOSGeometry* g) const;
  double Length(const GEOSGeometry* g) const;
  double Hausdorff(const GEOSGeometry* a, const GEOSGeometry* b) const;
  double SymDifferenceArea(const GEOSGeometry* a, const GEOSGeometry* b) const;
  // Distance from the point to the polygon's boundary.
  double BoundaryDistance(const GEOSGeometry* polygon, double x, double y) const;
  bool Contains(const GEOSGeometry* polygon, double x, double y) const;

 private:
  GEOSGeometry* Ring(const Heiro* h) const;
  GEOSContextHandle_t ctx_;
};

}  // namespace tolva::test
