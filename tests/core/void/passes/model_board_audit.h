// What the void left on a voided model board (tests/support/model_board.h),
// measured by GEOS against the model's own copper: the pieces stored on
// every copper level, each piece's drawn copy (the plane outline offset the
// check and the outputs draw from), the other nets' copper each piece comes
// near (tracks, vias and pads from the model, other nets' pieces from the
// store), pieces of one net nearer each other than the check's same-net
// fill rule without touching, and the stored area the plane line does not
// draw.
#pragma once
#include <QJsonArray>
#include <QJsonObject>

#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/pages/environ_table.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/void/plane_convert.h"
#include "core/void/plane_offset.h"
#include "core/void/void_owner.h"
#include "tests/support/geos_oracle.h"
#include "tests/support/model_board.h"

namespace model_board_audit {

using tolva::test::Geos;

// Slack of the clearance: arcs flattened by GEOS (1 unit of sagitta) and the
// void's rounding to whole units.
inline constexpr double kClearanceSlack = 5;

struct Findings {
  int pieces = 0;
  std::vector<std::string> undrawn;  // pieces the plane outline offset gives no copy of
  std::vector<std::string> shorts;   // pieces nearer than the clearance to another net's copper
  std::vector<std::string> spurs;    // pieces with stored area the plane line does not draw
  double spurArea = 0;               // that area, square units, over every piece
  std::vector<std::string> twins;    // pieces stored again: another live page of the level and net
                                     // holds the same records (less the heads' net, work and number)
  std::vector<std::string> slivers;  // pairs of pieces of one net and level nearer each other than the
                                     // check's same-net fill gap, not touching
};

namespace detail {

// Copper as a core (a point, a segment or a polygon) and a radius about it.
struct Copper {
  Geos::Geom core;
  double radius = 0;
  int32_t net = -1;
  std::string what;
  const DataPH* piece = nullptr;  // the stored piece it is, if it is one
};

inline Geos::Geom Segment(const Geos& g, double x1, double y1, double x2, double y2) {
  return g.LineString({{x1, y1}, {x2, y2}});
}

inline Geos::Geom Rect(const Geos& g, double x0, double y0, double x1, double y1) {
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(g.ctx(), 5, 2);
  const double xs[] = {x0, x1, x1, x0, x0}, ys[] = {y0, y0, y1, y1, y0};
  for (unsigned i = 0; i < 5; ++i) GEOSCoordSeq_setXY_r(g.ctx(), seq, i, xs[i], ys[i]);
  return g.Wrap(GEOSGeom_createPolygon_r(g.ctx(), GEOSGeom_createLinearRing_r(g.ctx(), seq), nullptr, 0));
}

// The model's copper on LEVEL.
inline std::vector<Copper> ModelCopper(const Geos& g, const QJsonObject& m, const model_board::Board& b,
                                       int16_t level) {
  const QJsonArray layers = m["board"].toObject()["layers"].toArray();
  const auto X = [](double um) { return um * model_board::kUnitsPerUm; };
  const auto Y = [&](double um) { return (b.heightUm - um) * model_board::kUnitsPerUm; };
  const auto net = [&](const QJsonValue& v) {
    auto it = b.nets.find(v.toString().toStdString());
    return it == b.nets.end() ? -1 : it->second;
  };
  std::vector<Copper> out;
  for (const QJsonValue& sv : m["segments"].toArray()) {
    const QJsonObject s = sv.toObject();
    if (model_board::LevelOf(layers, s["layer"].toString()) != level) continue;
    const double x1 = X(s["x1"].toInt()), y1 = Y(s["y1"].toInt()), x2 = X(s["x2"].toInt()), y2 = Y(s["y2"].toInt());
    char what[96];
    std::snprintf(what, sizeof what, "track %.0f,%.0f-%.0f,%.0f", x1, y1, x2, y2);
    out.push_back({Segment(g, x1, y1, x2, y2), X(s["width"].toInt()) / 2, net(s["net"]), what});
  }
  for (const QJsonValue& vv : m["vias"].toArray()) {
    const QJsonObject v = vv.toObject();
    const double x = X(v["x"].toInt()), y = Y(v["y"].toInt());
    char what[64];
    std::snprintf(what, sizeof what, "via %.0f,%.0f", x, y);
    out.push_back({g.Point(x, y), X(v["dia"].toInt()) / 2, net(v["net"]), what});
  }
  for (const QJsonValue& pv : m["pads"].toArray()) {
    const QJsonObject p = pv.toObject();
    const bool tht = p["kind"].toString() == "tht";
    const int16_t side = p["layer"].toString() == "bottom" ? model_board::kBottomLevel : model_board::kTopLevel;
    if (!tht && level != side) continue;
    const double x = X(p["x"].toInt()), y = Y(p["y"].toInt()), w = X(p["w"].toInt()), h = X(p["h"].toInt());
    char what[64];
    std::snprintf(what, sizeof what, "pad %.0f,%.0f", x, y);
    if (tht)
      out.push_back({g.Point(x, y), w / 2, net(p["net"]), what});
    else
      out.push_back({Rect(g, x - w / 2, y - h / 2, x + w / 2, y + h / 2), 0, net(p["net"]), what});
  }
  return out;
}

inline void Envelope(const Geos& g, const GEOSGeometry* geom, double grow, double* x0, double* y0, double* x1,
                     double* y1) {
  GEOSGeom_getXMin_r(g.ctx(), geom, x0);
  GEOSGeom_getYMin_r(g.ctx(), geom, y0);
  GEOSGeom_getXMax_r(g.ctx(), geom, x1);
  GEOSGeom_getYMax_r(g.ctx(), geom, y1);
  *x0 -= grow, *y0 -= grow, *x1 += grow, *y1 += grow;
}

// The page's records as stored, less the words the void sets as it stores
// (the contour heads' net, work and element number).
inline std::string StoredShape(const DataPH* page) {
  std::string out;
  const auto* recs = static_cast<const PzbRec*>(DAM_GetPageData(page));
  for (int32_t i = 0; i < page->cnt; ++i) {
    PzbRec r = recs[i];
    if (PzbIsHead(r.head.kind)) r.head.phNet = r.head.work = r.head.elementNo = 0;
    out.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  return out;
}

inline std::string Where(const DataPH* page, int16_t level) {
  char s[96];
  std::snprintf(s, sizeof s, "level %d net %d box %d,%d-%d,%d", int(level), int(page->key[2].value),
                int(page->area[0]), int(page->area[1]), int(page->area[2]), int(page->area[3]));
  return s;
}

}  // namespace detail

// Audits every live piece on the board's levels against the model's copper
// with the clearance, and against the other pieces of its net with the
// same-net fill gap of the design's check settings; LINE is the plane line's
// width.
inline Findings Audit(DDMContext* ctx, const QJsonObject& m, const model_board::Board& b, int32_t line) {
  Findings f;
  Geos g;
  const EnvironTable* env = DDM_Open_EnvironTable(ctx);
  const double sameNetGap = env ? env->drcCheckLimit : 0;
  for (int16_t level : b.levels) {
    std::vector<detail::Copper> copper = detail::ModelCopper(g, m, b, level);
    struct Piece {
      DataPH* page;
      Geos::Geom polygon;
    };
    std::vector<Piece> pieces;
    // Net and records of every piece seen on the level.
    std::set<std::pair<int32_t, std::string>> seen;
    for (DataPH* page = dam_PrevPage(nullptr, kKindPlanes, 1, level); page;
         page = dam_PrevPage(page, kKindPlanes, 1, level)) {
      if (page->status & kPlanePageDeleted) continue;
      ++f.pieces;
      if (!seen.insert({int32_t(page->key[2].value), detail::StoredShape(page)}).second)
        f.twins.push_back(detail::Where(page, level));
      NuriPtr stored(PlanePageToNuriRegular(ctx, DAM_GetPageData(page)));
      Geos::Geom polygon = g.Polygon(stored.get());
      DataPH* copy = OFFSET(ctx, nullptr, page, 1);
      if (!copy) {
        f.undrawn.push_back(detail::Where(page, level));
      } else {
        NuriPtr drawn(PlanePageToNuriRegular(ctx, DAM_GetPageData(copy)));
        MemFree(nullptr, copy, nullptr);
        // The copper the line draws along the copy, against the piece (its
        // round corners flattened within half a unit).
        Geos::Geom written = g.RoundBuffer(g.Polygon(drawn.get()).get(), line / 2.0, 128);
        Geos::Geom left = g.Difference(polygon.get(), written.get());
        const double area = g.Area(left.get());
        // Up to a unit of rounding along the outline.
        if (area > 2 * g.Length(polygon.get())) {
          char how[96];
          std::snprintf(how, sizeof how, ": %.0f of %.0f square units", area, g.Area(polygon.get()));
          f.spurs.push_back(detail::Where(page, level) + how);
          f.spurArea += area;
        }
      }
      copper.push_back({g.Wrap(GEOSGeom_clone_r(g.ctx(), polygon.get())), 0, int32_t(page->key[2].value),
                        "piece " + detail::Where(page, level), page});
      pieces.push_back({page, std::move(polygon)});
    }
    GEOSSTRtree* tree = GEOSSTRtree_create_r(g.ctx(), 10);
    std::vector<Geos::Geom> boxes;
    for (size_t i = 0; i < copper.size(); ++i) {
      double x0, y0, x1, y1;
      detail::Envelope(g, copper[i].core.get(), copper[i].radius, &x0, &y0, &x1, &y1);
      boxes.push_back(detail::Rect(g, x0, y0, x1, y1));
      GEOSSTRtree_insert_r(g.ctx(), tree, boxes.back().get(), &copper[i]);
    }
    for (const Piece& p : pieces) {
      double x0, y0, x1, y1;
      detail::Envelope(g, p.polygon.get(), std::max<double>(b.clearance, sameNetGap), &x0, &y0, &x1, &y1);
      Geos::Geom box = detail::Rect(g, x0, y0, x1, y1);
      std::vector<const detail::Copper*> near;
      GEOSSTRtree_query_r(
          g.ctx(), tree, box.get(),
          [](void* item, void* to) {
            static_cast<std::vector<const detail::Copper*>*>(to)->push_back(static_cast<detail::Copper*>(item));
          },
          &near);
      const int32_t net = p.page->key[2].value;
      for (const detail::Copper* c : near) {
        double d = 0;
        if (c->net == net) {
          // Each pair once; touching pieces are one piece of copper.
          if (!c->piece || c->piece->pageNo <= p.page->pageNo) continue;
          GEOSDistance_r(g.ctx(), p.polygon.get(), c->core.get(), &d);
          if (d > 0 && d < sameNetGap - kClearanceSlack) {
            char gap[48];
            std::snprintf(gap, sizeof gap, " %.0f units from ", d);
            f.slivers.push_back(detail::Where(p.page, level) + gap + c->what);
          }
          continue;
        }
        GEOSDistance_r(g.ctx(), p.polygon.get(), c->core.get(), &d);
        if (d - c->radius < b.clearance - kClearanceSlack) {
          char gap[48];
          std::snprintf(gap, sizeof gap, " %.0f units from ", d - c->radius);
          f.shorts.push_back(detail::Where(p.page, level) + gap + c->what);
        }
      }
    }
    GEOSSTRtree_destroy_r(g.ctx(), tree);
  }
  return f;
}

}  // namespace model_board_audit
