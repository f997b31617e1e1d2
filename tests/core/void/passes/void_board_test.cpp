// The automatic void on a seeded synthetic board, checked against GEOS.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/base/geometry/coordinates.h"
#include "core/base/heap/heap.h"
#include "core/base/settings/registry.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/pages/environ_access.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_status.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/level_table.h"
#include "core/void/bool_switch.h"
#include "core/void/cleanup.h"
#include "core/void/clearance_shape.h"
#include "core/void/offset.h"
#include "core/void/passes/void_net_index.h"
#include "core/void/plane_convert.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/support/seeded_board.h"
#include "tests/support/geos_oracle.h"

namespace {

using namespace void_passes_test;
using tolva::test::Geos;

struct VoidBoard : VoidDesign {
  std::vector<DAMPageNo> fills;
  void SetUp() override {
    VoidDesign::SetUp();
    fills = seeded_board::Build(*this, seeded_board::kTenth);
  }
  // Every element of another net on the level: vias (via number, centre),
  // string segments (width, ends) and pins (via number, centre).
  struct Element {
    enum Kind { kVia, kLine, kPin } kind;
    int32_t viaNo, width, x1, y1, x2, y2;
  };
  template <class Fn>
  void ForEachCopper(int16_t level, int32_t net, Fn fn) {
    for (int32_t j = 0; j < NetListCount(ctx); ++j) {
      NetGrpData* grp = NetListGroup(ctx, j);
      if (!grp || grp->netNo == net) continue;
      for (int32_t k = 0; k < grp->count; ++k) {
        if (void* vias = NetGrpDataPage(ctx, grp, k, kPageCodeSigVia)) {
          for (int32_t i = 0; i < DAM_GetCount(dam(), vias); ++i) {
            auto* v = static_cast<::SigVia*>(SigFixedSlot(vias, kSigViaBytes, i));
            fn(Element{Element::kVia, v->viaNo, 0, v->x, v->y, v->x, v->y});
          }
        }
        if (void* strings = NetGrpDataPage(ctx, grp, k, kPageCodeSigString)) {
          DDMLHead* list = DDM_SigPageToDDML(ctx, level, nullptr, grp, strings, 0);
          for (int32_t i = 0; list && i < list->count; ++i) {
            const QNFigRec& f = DDML_Records(list)[i].fig;
            int32_t w = f.tableNo == 1 ? 20000 : f.tableNo == 2 ? 25000 : 30000;
            fn(Element{Element::kLine, 0, w, f.u.ends.x1, f.u.ends.y1, f.u.ends.x2, f.u.ends.y2});
          }
          MemFree(nullptr, list, nullptr);
        }
      }
    }
    for (int32_t i = 0; i < SymPartCount(ctx); ++i) {
      SymPlace* part = SymPartAt(ctx, i);
      for (int32_t k = 0; part && k < part->count; ++k) {
        void* page = DAM_GetPage(dam(), SymPageAt(part, k));
        if (!page || DAM_GetPageCode(page) != kPageCodePinFigure) continue;
        for (int32_t r = 0; r < PinRecCount(ctx, page); ++r) {
          const char* rec = PinRecAt(ctx, page, r);
          if (RecGet<int32_t>(rec, kPinRecLogNet) == net) continue;
          int32_t x = RecGet<int32_t>(rec, kPinRecX), y = RecGet<int32_t>(rec, kPinRecY);
          fn(Element{Element::kPin, RecGet<int32_t>(rec, kPinRecViaNo), 0, x, y, x, y});
        }
      }
    }
  }
  // The copper of every element of another net on the level, each with the
  // clearance it must keep (before the 10-unit tolerance).
  struct Copper {
    Geos::Geom shape;
    double keep;
    const char* kind;
  };
  std::vector<Copper> CopperOf(Geos& g, int16_t level, int32_t net) {
    std::vector<Copper> out;
    const double padKeep = dtol(seeded_board::kClearanceMm * 100000 * kVoidPadFactor);
    const double lineKeep = dtol(seeded_board::kClearanceMm * 100000 * kVoidLineFactor);
    ForEachCopper(level, net, [&](const Element& e) {
      if (e.kind == Element::kVia) {
        out.push_back({g.RoundBuffer(g.Point(e.x1, e.y1).get(), 27500, 32), padKeep, "via"});
      } else if (e.kind == Element::kLine) {
        auto line = g.LineString({{e.x1, e.y1}, {e.x2, e.y2}});
        out.push_back({g.RoundBuffer(line.get(), e.width / 2.0, 32), lineKeep, "line"});
      } else {
        // Round pads of parts on level 1 (the others' distances follow the
        // same cut; round ones are measured exactly).
        bool onLevel = e.viaNo == seeded_board::kThroughPad || (e.viaNo == seeded_board::kRoundPad && level == 1);
        if (onLevel) out.push_back({g.RoundBuffer(g.Point(e.x1, e.y1).get(), 50000, 32), padKeep, "pin"});
      }
    });
    return out;
  }
  // The copper of every element of another net on the level as GEOS's exact
  // core (a point, a segment or a rectangle) and the radius around it, with
  // the clearance it must keep and the box beyond which a point keeps it
  // surely.
  struct ExactCopper {
    Geos::Geom core;
    double radius, keep;
    MinMaxRect reach;
  };
  std::vector<ExactCopper> ExactCopperOf(Geos& g, int16_t level, int32_t net) {
    std::vector<ExactCopper> out;
    const double padKeep = dtol(seeded_board::kClearanceMm * 100000 * kVoidPadFactor);
    const double lineKeep = dtol(seeded_board::kClearanceMm * 100000 * kVoidLineFactor);
    auto add = [&](Geos::Geom core, double radius, double keep, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
      auto m = int32_t(radius + keep + 2);
      MinMaxRect reach{std::min(x1, x2) - m, std::min(y1, y2) - m, std::max(x1, x2) + m, std::max(y1, y2) + m};
      out.push_back({std::move(core), radius, keep, reach});
    };
    ForEachCopper(level, net, [&](const Element& e) {
      const int32_t x = e.x1, y = e.y1;
      if (e.kind == Element::kLine) {
        bool dot = e.x1 == e.x2 && e.y1 == e.y2;
        add(dot ? g.Point(x, y) : g.LineString({{e.x1, e.y1}, {e.x2, e.y2}}), e.width / 2.0, lineKeep, e.x1, e.y1,
            e.x2, e.y2);
      } else if (e.kind == Element::kVia) {
        add(g.Point(x, y), 27500, padKeep, x, y, x, y);
      } else if (e.viaNo == seeded_board::kThroughPad || (e.viaNo == seeded_board::kRoundPad && level == 1)) {
        add(g.Point(x, y), 50000, padKeep, x, y, x, y);
      } else if (e.viaNo == seeded_board::kOblongPad && level == 1) {
        add(g.LineString({{x - 35000, y}, {x + 35000, y}}), 40000, padKeep, x - 35000, y, x + 35000, y);
      } else if (e.viaNo == seeded_board::kRectPad && level == 1) {
        add(g.Wrap(GEOSGeom_createRectangle_r(g.ctx(), x - 60000, y - 40000, x + 60000, y + 40000)), 0, padKeep,
            x - 60000, y - 40000, x + 60000, y + 40000);
      }
    });
    return out;
  }
};

// Every vertex of the set's contours and every edge's midpoint (on the arc
// for an arc), unrounded.
std::vector<std::pair<double, double>> OutlinePoints(const Nuris* s) {
  std::vector<std::pair<double, double>> out;
  for (int32_t i = 0; s && i < s->count; ++i)
    for (int32_t k = 0; (*s)[i] && k < (*s)[i]->count; ++k) {
      const Heiro* h = (*(*s)[i])[k];
      for (int32_t j = 0; j < h->count; ++j) {
        const HeiroVertex& v = (*h)[j];
        const HeiroVertex& w = (*h)[(j + 1) % h->count];
        out.emplace_back(v.x, v.y);
        if (v.kind != kHeiroArcCcw && v.kind != kHeiroArcCw) {
          out.emplace_back((double(v.x) + w.x) / 2, (double(v.y) + w.y) / 2);
          continue;
        }
        double from = std::atan2(double(v.y) - v.cy, double(v.x) - v.cx);
        double to = std::atan2(double(w.y) - v.cy, double(w.x) - v.cx);
        double sweep = v.kind == kHeiroArcCcw ? to - from : from - to;
        sweep = std::fmod(sweep + 4 * M_PI, 2 * M_PI);
        if (sweep == 0) sweep = 2 * M_PI;
        double mid = v.kind == kHeiroArcCcw ? from + sweep / 2 : from - sweep / 2;
        out.emplace_back(v.cx + v.radius * std::cos(mid), v.cy + v.radius * std::sin(mid));
      }
    }
  return out;
}

// Voids every fill; with 'check' the result must keep 'extra' more than the
// clearance (less 10 units of tolerance and 2 of GEOS's chords) from the
// copper of every other net on its level.
void VoidAll(VoidBoard& b, bool check, double extra) {
  Geos g;
  for (DAMPageNo fillNo : b.fills) {
    DataPH* fill = DAM_GetPageHeader(DAM_GetPage(b.dam(), fillNo));
    auto level = int16_t(fill->key[0].value);
    int32_t net = fill->key[2].value;
    std::vector<DAMPageNo> made;
    ASSERT_EQ(seeded_board::VoidOne(b.ctx, fillNo, nullptr, &made), kVoidDone);
    ASSERT_FALSE(made.empty());
    NurisPtr result;
    for (DAMPageNo no : made)
      result.reset(NurisAppend(result.release(), PlanePageToNuri(b.ctx, 0, 0, 0, DAM_GetPage(b.dam(), no))));
    Geos::Geom poly = g.MultiPolygon(result.get());
    EXPECT_TRUE(g.IsValid(poly.get())) << fillNo;
    if (!check) continue;
    for (const VoidBoard::Copper& c : b.CopperOf(g, level, net)) {
      double dist = 0;
      ASSERT_EQ(GEOSDistance_r(g.ctx(), poly.get(), c.shape.get(), &dist), 1);
      EXPECT_GE(dist, c.keep + extra - 10 - 2) << fillNo << " " << c.kind;
    }
  }
}

// Without the grow-back every cut keeps the clearance and the half width.
TEST_F(VoidBoard, EveryFillVoidsAndKeepsItsClearances) {
  ASSERT_EQ(SetMachineRegistry("no", 3, kEnvRegString, "After Offset"), 1);
  VoidAll(*this, true, 10000);
}

// Grown back by the half width the fills still void, into valid polygons
// (their clearances: GrownBackEveryOutlinePointKeepsTheClearance).
TEST_F(VoidBoard, EveryFillVoidsWithTheGrowBack) { VoidAll(*this, false, 0); }

// GEOS's cut of one fill (before it is voided): the fill shrunk by the half
// width less the union of the same clearance shapes the passes cut.
Geos::Geom GeosCut(VoidBoard& b, Geos& g, DAMPageNo fillNo, int32_t h) {
  DDMContext* ctx = b.ctx;
  DataPH* fill = DAM_GetPageHeader(DAM_GetPage(b.dam(), fillNo));
  auto level = int16_t(fill->key[0].value);
  MinMaxRect area{fill->area[0], fill->area[1], fill->area[2], fill->area[3]};
  NurisPtr before(NurisAppend(nullptr, PlanePageToNuri(ctx, 0, 0, 0, DAM_GetPageData(fill))));
  Geos::Geom shrunk = g.Buffer(g.MultiPolygon(before.get()).get(), -h, 2.5);
  const int32_t padD = dtol(seeded_board::kClearanceMm * 100000 * kVoidPadFactor) + h;
  const int32_t lineD = dtol(seeded_board::kClearanceMm * 100000 * kVoidLineFactor) + h;
  NurisPtr shapes;
  b.ForEachCopper(level, fill->key[2].value, [&](const VoidBoard::Element& e) {
    Heiro* c = nullptr;
    if (e.kind != VoidBoard::Element::kLine)
      c = PadClearanceShape(ctx, padD, area, level, e.viaNo, e.x1, e.y1);
    else if (e.x1 != e.x2 || e.y1 != e.y2)
      c = LineBandShape(ctx, lineD, e.x1, e.y1, e.x2, e.y2, e.width, kBandRoundEnds);
    if (c) shapes.reset(NurisAppend(shapes.release(), NuriAppend(nullptr, c, kHeiroOutline)));
  });
  return g.Difference(shrunk.get(), g.UnaryUnion(g.MultiPolygon(shapes.get()).get()).get());
}

// Voids the fill; the regions it made.
NurisPtr VoidedSet(VoidBoard& b, DAMPageNo fillNo) {
  std::vector<DAMPageNo> made;
  EXPECT_EQ(seeded_board::VoidOne(b.ctx, fillNo, nullptr, &made), kVoidDone);
  NurisPtr result;
  for (DAMPageNo no : made)
    result.reset(NurisAppend(result.release(), PlanePageToNuri(b.ctx, 0, 0, 0, DAM_GetPage(b.dam(), no))));
  return result;
}

// Voids the fill; the area of what it made.
double VoidedArea(VoidBoard& b, Geos& g, DAMPageNo fillNo) {
  NurisPtr result = VoidedSet(b, fillNo);
  return result ? g.Area(g.MultiPolygon(result.get()).get()) : 0;
}

// Grown back, no point of a voided fill's outline (every vertex and every
// edge's midpoint) lies nearer than the clearance to the copper of another
// net on its level, measured exactly from the element's shape (within one
// unit); and every region written is a valid polygon.
TEST_F(VoidBoard, GrownBackEveryOutlinePointKeepsTheClearance) {
  Geos g;
  for (DAMPageNo fillNo : fills) {
    DataPH* fill = DAM_GetPageHeader(DAM_GetPage(dam(), fillNo));
    auto level = int16_t(fill->key[0].value);
    std::vector<ExactCopper> copper = ExactCopperOf(g, level, fill->key[2].value);
    NurisPtr voided = VoidedSet(*this, fillNo);
    ASSERT_TRUE(voided);
    double worst = 0;
    std::string where;
    for (const auto& [x, y] : OutlinePoints(voided.get())) {
      Geos::Geom at = g.Point(x, y);
      for (const ExactCopper& c : copper) {
        if (x < c.reach.minx || x > c.reach.maxx || y < c.reach.miny || y > c.reach.maxy) continue;
        double dist = 0;
        ASSERT_EQ(GEOSDistance_r(g.ctx(), at.get(), c.core.get(), &dist), 1);
        double nearer = c.keep - (dist - c.radius);
        if (nearer > worst) {
          worst = nearer;
          where = std::to_string(x) + ", " + std::to_string(y);
        }
      }
    }
    EXPECT_LE(worst, 1.0) << "fill " << fillNo << " at " << where;
    for (int32_t i = 0; i < voided->count; ++i) EXPECT_TRUE(g.IsValid(g.Polygon((*voided)[i]).get())) << fillNo;
  }
}

// The set with every arc replaced by the chords GEOS sees (straight edges
// only, each vertex on the unit grid).
NurisPtr Chorded(const Nuris* s) {
  NurisPtr out;
  for (int32_t i = 0; s && i < s->count; ++i) {
    Nuri* r = nullptr;
    for (int32_t k = 0; (*s)[i] && k < (*s)[i]->count; ++k) {
      const Heiro* c = (*(*s)[i])[k];
      Heiro* h = MakeFmtHeiro(0, c->role);
      for (const auto& [x, y] : tolva::test::FlattenHeiro(c)) {
        auto v = MakeHeiroVertex(int32_t(std::lround(x)), int32_t(std::lround(y)), kHeiroLine, 0, 0, 0);
        if (h->count > 0 && (*h)[h->count - 1].x == v.x && (*h)[h->count - 1].y == v.y) continue;
        h = HeiroAppend(h, v);
      }
      if (h->count > 1 && (*h)[0].x == (*h)[h->count - 1].x && (*h)[0].y == (*h)[h->count - 1].y) --h->count;
      for (int32_t j = 0; j < h->count; ++j) HeiroUpdateVertex(h, j);
      HeiroUpdateBox(h);
      r = NuriAppend(r, h, c->role);
    }
    out.reset(NurisAppend(out.release(), r));
  }
  return out;
}

constexpr int32_t kHalfWidth = 10000;

// GEOS's cut less its pieces narrower than the plane line (none of the
// line's width fits in them, so nothing of them could be drawn): what the
// void keeps without the grow-back.
Geos::Geom CutLessPiecesNarrowerThanTheLine(Geos& g, const Geos::Geom& cut) {
  Geos::Geom kept = g.Wrap(GEOSGeom_clone_r(g.ctx(), cut.get()));
  for (int i = 0; i < GEOSGetNumGeometries_r(g.ctx(), cut.get()); ++i) {
    const GEOSGeometry* piece = GEOSGetGeometryN_r(g.ctx(), cut.get(), i);
    if (g.IsEmpty(g.RoundBuffer(piece, -kHalfWidth, 16).get())) kept = g.Difference(kept.get(), piece);
  }
  return kept;
}

// Without the grow-back the void is GEOS's cut less its pieces narrower
// than the plane line: the booleans, the arcs of the clearance shapes and
// the clean-up lose no other area.
TEST_F(VoidBoard, WithoutTheGrowBackTheAreaIsGeossCutLessItsPiecesNarrowerThanTheLine) {
  ASSERT_EQ(SetMachineRegistry("no", 3, kEnvRegString, "After Offset"), 1);
  Geos g;
  for (DAMPageNo fillNo : fills) {
    double want = g.Area(CutLessPiecesNarrowerThanTheLine(g, GeosCut(*this, g, fillNo, kHalfWidth)).get());
    EXPECT_NEAR(VoidedArea(*this, g, fillNo), want, want * 1e-5) << fillNo;
  }
}

// Grown back, the area lies near GEOS's round joins and below its mitre
// joins (limit 2.5). Where a mitre would reach past the half width the grow-
// back joins by an arc of the half width about the corner, as GEOS's round
// join does; where the offset curves of a corner do not meet at all (circles
// of cuts meeting at a narrow angle) it bridges the corner's feet straight,
// inside the round join: seen up to 0.13 % below it.
TEST_F(VoidBoard, GrownBackTheAreaLiesNearGeossRoundJoins) {
  Geos g;
  for (DAMPageNo fillNo : fills) {
    Geos::Geom cut = GeosCut(*this, g, fillNo, kHalfWidth);
    double round = g.Area(g.RoundBuffer(cut.get(), kHalfWidth, 64).get());
    double mitre = g.Area(g.Buffer(cut.get(), kHalfWidth, 2.5).get());
    double ours = VoidedArea(*this, g, fillNo);
    EXPECT_NEAR(ours, round, round * 0.0015) << fillNo;
    EXPECT_LT(ours, mitre) << fillNo;
  }
}

// The set grown back by the half width and cleaned up as the void does it.
NurisPtr GrownBack(DDMContext* ctx, Nuris* s) {
  NurisPtr out(NurisOffset(nullptr, ctx, s, kHalfWidth));
  if (!out) return out;
  NurisMergeEdges(ctx, out.get());
  NurisShortEdgeRemove(nullptr, ctx, out.get(), 2 * kHalfWidth, 10, 0);
  if (!NurisIslandTouchRepair(nullptr, ctx, out.get(), 2 * kHalfWidth, 0)) out.reset();
  return out;
}

// The area of the point set a multipolygon covers, rings that overlap
// themselves or each other counted once (GEOS's structure repair).
double CoveredArea(Geos& g, const GEOSGeometry* poly) {
  GEOSMakeValidParams* params = GEOSMakeValidParams_create_r(g.ctx());
  GEOSMakeValidParams_setMethod_r(g.ctx(), params, GEOS_MAKE_VALID_STRUCTURE);
  Geos::Geom valid = g.Wrap(GEOSMakeValidWithParams_r(g.ctx(), poly, params));
  GEOSMakeValidParams_destroy_r(g.ctx(), params);
  return valid ? g.Area(valid.get()) : -1;
}

// The same cuts (less their pieces narrower than the plane line, which the
// void drops) grown back with their arcs as chords: straight edges meet in
// mitres as GEOS's do, and the area covered comes within 0.1 % of GEOS's
// void (the offset of the many short chords leaves outlines that overlap
// themselves where lobes grow into each other; the overlap is counted once).
// Kept as arcs (concentric offsets meeting at their crossing, arc-arc
// corners capped) the grow-back lies further off. The worst of both is
// recorded.
TEST_F(VoidBoard, TheCutsWithArcsAsChordsGrowBackToGeossMitre) {
  ASSERT_EQ(SetMachineRegistry("no", 3, kEnvRegString, "After Offset"), 1);
  Geos g;
  double worstChords = 0, worstArcs = 0;
  for (DAMPageNo fillNo : fills) {
    Geos::Geom cut = CutLessPiecesNarrowerThanTheLine(g, GeosCut(*this, g, fillNo, kHalfWidth));
    double mitre = g.Area(g.Buffer(cut.get(), kHalfWidth, 2.5).get());
    NurisPtr voided = VoidedSet(*this, fillNo);
    ASSERT_TRUE(voided);
    NurisPtr arcs = GrownBack(ctx, NurisDup(voided.get()));
    NurisPtr chords = GrownBack(ctx, Chorded(voided.get()).release());
    ASSERT_TRUE(arcs && chords) << fillNo;
    double byChords = CoveredArea(g, g.MultiPolygon(chords.get()).get());
    EXPECT_NEAR(byChords, mitre, mitre * 0.001) << fillNo;
    worstChords = std::max(worstChords, std::fabs(byChords - mitre) / mitre);
    worstArcs = std::max(worstArcs, std::fabs(g.Area(g.MultiPolygon(arcs.get()).get()) - mitre) / mitre);
  }
  RecordProperty("worst_chords_percent", std::to_string(worstChords * 100));
  RecordProperty("worst_arcs_percent", std::to_string(worstArcs * 100));
}

// The pages a void made, byte for byte.
std::vector<std::string> MadePages(VoidDesign& d, const std::vector<DAMPageNo>& made) {
  std::vector<std::string> out;
  for (DAMPageNo no : made) {
    void* page = DAM_GetPage(d.dam(), no);
    out.emplace_back(reinterpret_cast<const char*>(DAM_GetPageHeader(page)), DAM_GetPageSize(d.dam(), page));
  }
  return out;
}

struct FreshBoard : VoidDesign {
  void TestBody() override {}
};

// What voiding every fill of a board wrote and said: the result codes, the
// pages made, the progress port's log and the member client's reports.
struct PathRun {
  std::vector<int> codes;
  std::vector<std::string> pages;
  std::vector<std::string> progress;
  std::vector<std::string> reports;
  int asked = 0;
};

std::string ReportText(const TzmcReport& r) {
  std::string t = std::to_string(r.operation) + " " + std::to_string(r.dataCode) + " " + std::to_string(r.subMode) +
                  " " + std::to_string(r.levelOrMode) + " " + std::to_string(r.elementNo);
  for (int32_t v : r.values) t += " " + std::to_string(v);
  return t + " " + std::string(r.payload.begin(), r.payload.end());
}

// How a fresh board is voided: on which path of the booleans, on how many
// threads, and the port's cancel from its n-th question (0 never).
struct PathOf {
  bool plain = false;
  int threads = 1;
  int cancelAt = 0;
  bool told = true;  // a progress port listens
  bool texts = true;  // the port shows texts
};

// Voids every fill of a fresh board in turn (the tenth-scale one, or a ball
// field: 1 without vias, 2 with them, 4 the benchmark's 32 x 32 field with
// 1,000 vias; or the standard one for 3).
PathRun VoidBoardOnPath(PathOf how, int board) {
  VoidBoolSetPlain(how.plain);
  FreshBoard d;
  d.SetUp();
  // Element numbers run on across boards: both start from the same one.
  TZMC_ReqInitElementNo(TZMC_GetClient(), 1000);
  std::vector<DAMPageNo> fills;
  // Without vias between the balls copper islands stay in the holes of the
  // mesh their clearances make.
  if (board == 1 || board == 2)
    fills.push_back(seeded_board::BuildBallField(d, 3, 12, board == 1 ? 0 : 300));
  else if (board == 4)
    fills.push_back(seeded_board::BuildBallField(d, 1));
  else
    fills = seeded_board::Build(d, board == 3 ? seeded_board::kStandard : seeded_board::kTenth);
  // The fills are voided as a batch: the signal data's boxes are made once.
  VoidNetIndexScope index(d.ctx);
  PathRun run;
  RecordingPort port;
  port.cancelAt = how.cancelAt;
  port.showsText = how.texts;
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  std::vector<DAMPageNo> made;
  run.codes = seeded_board::VoidAll(d.ctx, fills, how.threads, how.told ? &port : nullptr, &made);
  run.pages = MadePages(d, made);
  for (const TzmcReport& r : TZMC_TestTakeReports()) run.reports.push_back(ReportText(r));
  run.progress = std::move(port.log);
  run.asked = port.asked;
  d.TearDown();
  VoidBoolSetPlain(false);
  return run;
}

void ExpectSameRun(const PathRun& a, const PathRun& b, int board) {
  EXPECT_EQ(a.codes, b.codes) << board;
  ASSERT_EQ(a.pages.size(), b.pages.size()) << board;
  for (size_t i = 0; i < a.pages.size(); ++i) EXPECT_TRUE(a.pages[i] == b.pages[i]) << board << " page " << i;
  EXPECT_TRUE(a.progress == b.progress) << board;
  EXPECT_TRUE(a.reports == b.reports) << board;
}

// The indexed booleans (pads merged without copying the mesh, holes placed
// without cutting them, settled sets not merged again, nets out of reach
// passed over by their boxes) must write and say what the plain steps write
// and say.
TEST(VoidBoardPaths, TheIndexedAndPlainBooleansWriteTheSamePagesAndSayTheSame) {
  for (int board : {0, 1, 2, 4}) {
    PathRun plain = VoidBoardOnPath({.plain = true}, board);
    PathRun fast = VoidBoardOnPath({}, board);
    ASSERT_FALSE(plain.pages.empty());
    EXPECT_FALSE(plain.progress.empty());
    EXPECT_FALSE(plain.reports.empty());
    ExpectSameRun(plain, fast, board);
  }
  // Unannounced, the indexed passes read only what can reach each fill.
  ExpectSameRun(VoidBoardOnPath({.plain = true, .told = false}, 0), VoidBoardOnPath({.told = false}, 0), 0);
}

// A port that would show no text is sent none, and everything else as to
// one that shows them all: the same positions and cancel questions, pages
// and reports.
TEST(VoidBoardPaths, APortShowingNoTextGetsNoneAndTheSameRest) {
  for (int board : {0, 2}) {
    PathRun shown = VoidBoardOnPath({}, board);
    PathRun unshown = VoidBoardOnPath({.texts = false}, board);
    std::erase_if(shown.progress, [](const std::string& m) { return m.rfind("T ", 0) == 0; });
    EXPECT_EQ(shown.asked, unshown.asked) << board;
    ExpectSameRun(shown, unshown, board);
  }
}

// With the parts and signal passes of the fills run ahead on worker threads
// (three: the standard board's fills take three rounds), the voids write and say
// what they do one after another on one thread; so does a run cancelled
// halfway, whose later fills stop at their first question.
TEST(VoidBoardPaths, PassesAheadOnWorkersWriteTheSamePagesAndSayTheSame) {
  for (int board : {0, 2, 3}) {
    PathRun one = VoidBoardOnPath({}, board);
    ASSERT_FALSE(one.pages.empty());
    ExpectSameRun(one, VoidBoardOnPath({.threads = 3}, board), board);
    if (board != 3) continue;
    PathRun cancelled = VoidBoardOnPath({.cancelAt = one.asked / 2}, board);
    EXPECT_EQ(cancelled.codes.back(), kVoidCancelled);
    EXPECT_EQ(cancelled.codes.front(), kVoidDone);
    ExpectSameRun(cancelled, VoidBoardOnPath({.threads = 3, .cancelAt = one.asked / 2}, board), board);
  }
}

// The standard board voided with the minimum line length of a fresh
// environment (10 um; the tests' boards have none): the clean-up's
// short-edge removal moves outlines by no more than that, so every fill
// comes back in as many pieces as without it, each a valid polygon whose
// arcs end on their circles. An arc whose next line missed the circle before
// it once ran on off its circle there, and nine pieces of the board were
// lost as undrawable.
TEST(VoidBoardMinimumLine, TheShortEdgeRemovalLosesNoPieceAndLeavesNoArcOffItsCircle) {
  Geos g;
  const auto voidAll = [&](int32_t minLength) -> std::vector<size_t> {
    FreshBoard d;
    d.SetUp();
    const std::vector<DAMPageNo> fills = seeded_board::Build(d, seeded_board::kStandard);
    EnvironTable* env = ENV_Of(d.ctx) ? ENV_Of(d.ctx) : tolva::test::NewEnvTable(d.ctx);
    ENV_SetLineLenMin(env, minLength);
    std::vector<DAMPageNo> made;
    std::vector<size_t> pieces;
    const std::vector<int> codes =
        seeded_board::VoidAll(d.ctx, fills, 1, nullptr, &made, [&] { pieces.push_back(made.size()); });
    EXPECT_EQ(codes, std::vector<int>(fills.size(), kVoidDone)) << minLength;
    for (DAMPageNo no : made) {
      NuriPtr r(PlanePageToNuri(d.ctx, 0, 0, 0, DAM_GetPage(d.dam(), no)));
      if (!r) {
        ADD_FAILURE() << minLength << " page " << no << " unread";
        continue;
      }
      EXPECT_TRUE(g.IsValid(g.Polygon(r.get()).get())) << minLength << " page " << no;
      for (int32_t k = 0; k < r->count; ++k) {
        const Heiro* h = (*r)[k];
        for (int32_t i = 0; h->count > 1 && i < h->count; ++i) {
          const HeiroVertex& v = (*h)[i];
          if (v.kind != kHeiroArcCcw && v.kind != kHeiroArcCw) continue;
          const HeiroVertex& w = (*h)[HeiroNext(h, i)];
          EXPECT_NEAR(std::hypot(double(w.x) - v.cx, double(w.y) - v.cy), v.radius, 5)
              << minLength << " page " << no << " arc " << i;
        }
      }
    }
    d.TearDown();
    return pieces;
  };
  const std::vector<size_t> without = voidAll(0);
  ASSERT_FALSE(without.empty());
  EXPECT_EQ(voidAll(1000), without);
}

}  // namespace
