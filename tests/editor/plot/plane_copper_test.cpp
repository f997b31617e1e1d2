// The planes of the medium model board (another preset in a run by hand:
// TOLVA_MODEL_PRESET=large, and another plane line: TOLVA_PLANE_LINE=25000) and of the small crossed board (planes on every
// layer crossed by tracks) as the Gerber output writes them: the board built
// from its model, every plane voided by the void pass, the copper levels
// written as RS-274X files and read back. GEOS measures the plane copper read
// back (the plane line's strokes, each round of the line's width) against
// the model's own copper of other nets on the same layer (pads, vias,
// tracks) and against other nets' planes: none may come nearer than the
// model's object clearance. And the plane copper written is what the plane
// outline offset gives for every stored plane: its outline and its
// hatching, stroke for stroke; a stored piece the offset cannot draw is
// named in the summary and left out, and the run still completes.
#include <gtest/gtest.h>
#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/db/planes/plane_hatch.h"
#include "core/db/store/page_lists.h"
#include "core/void/plane_convert.h"
#include "core/void/plane_offset.h"
#include "core/void/void_owner.h"
#include "core/db/planes/plane_record.h"
#include "core/db/figures/record_pages.h"
#include "editor/drc/drc_conv_lines.h"
#include "editor/drc/drc_conv_run.h"
#include "editor/drc/drc_state.h"
#include "editor/plot/gb_aperture.h"
#include "editor/plot/gb_param.h"
#include "editor/plot/gb_run.h"
#include "editor/plot/plane_outline.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "tests/editor/plot/gb_fixture.h"
#include "tests/support/geos_oracle.h"
#include "tests/support/gerber_read.h"
#include "tests/support/gerber_request.h"
#include "tests/support/model_board.h"

namespace {

using tolva::test::Geos;

// Gerber coordinates are written to 0.1 um (format 3.4 in millimetres).
constexpr double kWriteRounding = 10;

// A stroke as a sorted key of its ends (and an arc's centre) on the 0.1 um
// grid the files are written on.
using StrokeKey = std::vector<long>;
StrokeKey Key(double x1, double y1, double x2, double y2, bool arc, double cx, double cy) {
  const auto g = [](double v) { return std::lround(v / kWriteRounding); };
  StrokeKey a{g(x1), g(y1)}, b{g(x2), g(y2)};
  if (b < a) std::swap(a, b);
  StrokeKey k{arc ? 1L : 0L, a[0], a[1], b[0], b[1]};
  if (arc) k.push_back(g(cx)), k.push_back(g(cy));
  return k;
}

struct ModelBoard : model_board::VoidDesign {
  void TestBody() override {}
};

struct PlaneCopper : ::testing::Test {
  std::unique_ptr<ModelBoard> d = std::make_unique<ModelBoard>();
  model_board::Board board;
  QJsonObject model;
  GbOutParam p{};
  Geos geos;

  // The medium board; TOLVA_MODEL_PRESET picks another for a run by hand.
  virtual std::string Preset() const {
    const char* p = std::getenv("TOLVA_MODEL_PRESET");
    return p && *p ? p : "medium";
  }
  static int32_t PlaneLine() {
    const char* w = std::getenv("TOLVA_PLANE_LINE");
    return w && *w ? std::atoi(w) : model_board::kPlaneLineWidth;
  }

  void SetUp() override {
    d->storeBytes = (Preset().find("large") != std::string::npos ? 3072u : 512u) * 1048576u;
    d->SetUp();
    model = model_board::ReadModel(model_board::JsonPath(Preset()));
    board = model_board::Build(*d, model, PlaneLine());
    ENGENV_SetWorkStore(d->store);
  }
  void TearDown() override {
    GbParamFree(&p);
    plat::ReleaseClock();
    ENGENV_SetWorkStore(nullptr);
    d->TearDown();
  }

  // Every copper level to a file of its own with its via level.
  void WriteGerber() {
    gb_test::FillRecord(p);
    gerber_request::PerLevel(d->ctx, board.levels, &p);
    ASSERT_EQ(GbOutRun(nullptr, &p), 1) << plat::FromSjis(gb_test::ReadFile(tolva::test::TempDir() + "B1.gbs"));
  }
  std::string Summary() const { return plat::FromSjis(gb_test::ReadFile(tolva::test::TempDir() + "B1.gbs")); }
  std::string FileName(size_t file) const {
    const std::string n = std::to_string(file + 1);
    return tolva::test::TempDir() + "B1.G" + (n.size() < 2 ? "0" : "") + n;
  }
  gerber_read::File Read(size_t file) { return gerber_read::Parse(gb_test::ReadFile(FileName(file))); }
  int PlaneDcode() const { return GbApt_GetDcode(model_board::kPlaneApt, p.apertureTbl); }

  double X(const QJsonValue& v) const { return v.toDouble() * model_board::kUnitsPerUm; }
  double Y(const QJsonValue& v) const { return (board.heightUm - v.toDouble()) * model_board::kUnitsPerUm; }

  Geos::Geom Box(double x1, double y1, double x2, double y2) const {
    GEOSCoordSequence* s = GEOSCoordSeq_create_r(geos.ctx(), 5, 2);
    const double xs[] = {x1, x2, x2, x1, x1}, ys[] = {y1, y1, y2, y2, y1};
    for (unsigned i = 0; i < 5; ++i) {
      GEOSCoordSeq_setX_r(geos.ctx(), s, i, xs[i]);
      GEOSCoordSeq_setY_r(geos.ctx(), s, i, ys[i]);
    }
    return geos.Wrap(GEOSGeom_createPolygon_r(geos.ctx(), GEOSGeom_createLinearRing_r(geos.ctx(), s), nullptr, 0));
  }

  // Copper as a core and a radius: a disc's centre, a track's or stroke's
  // centre line grown by the radius, or a rectangle as it is.
  struct Copper {
    Geos::Geom core;
    double radius = 0;
    std::string net;  // empty for none
    std::string what;
  };

  // The model's copper on the level, with nets.
  std::vector<Copper> ModelCopper(int16_t level) const {
    const QJsonArray layers = model["board"].toObject()["layers"].toArray();
    std::vector<Copper> out;
    const auto onLevel = [&](const QString& layer) {
      return layer == "all" || model_board::LevelOf(layers, layer) == level;
    };
    for (const QJsonValue& v : model["pads"].toArray()) {
      const QJsonObject o = v.toObject();
      if (!onLevel(o["layer"].toString())) continue;
      const double x = X(o["x"]), y = Y(o["y"]), w = X(o["w"]) / 2, h = o["h"].toDouble() * 50;
      const bool tht = o["kind"].toString() == "tht";
      out.push_back({tht ? geos.Point(x, y) : Box(x - w, y - h, x + w, y + h), tht ? w : 0,
                     o["net"].toString().toStdString(),
                     "pad " + o["ref"].toString().toStdString() + "-" + o["num"].toString().toStdString()});
    }
    for (const QJsonValue& v : model["vias"].toArray()) {
      const QJsonObject o = v.toObject();
      out.push_back({geos.Point(X(o["x"]), Y(o["y"])), X(o["dia"]) / 2, o["net"].toString().toStdString(), "via"});
    }
    for (const QJsonValue& v : model["segments"].toArray()) {
      const QJsonObject o = v.toObject();
      if (!onLevel(o["layer"].toString())) continue;
      out.push_back({geos.LineString({{X(o["x1"]), Y(o["y1"])}, {X(o["x2"]), Y(o["y2"])}}), X(o["width"]) / 2,
                     o["net"].toString().toStdString(), "track"});
    }
    return out;
  }

  // The net of the model's plane on the level that holds the point.
  std::string PlaneNetAt(int16_t level, double x, double y) const {
    const QJsonArray layers = model["board"].toObject()["layers"].toArray();
    for (const QJsonValue& v : model["polygons"].toArray()) {
      const QJsonObject o = v.toObject();
      if (model_board::LevelOf(layers, o["layer"].toString()) != level) continue;
      GeosPoints ring;
      for (const QJsonValue& q : o["points"].toArray()) ring.push_back({X(q[0]), Y(q[1])});
      double minx = 1e18, miny = 1e18, maxx = -1e18, maxy = -1e18;
      for (auto [px, py] : ring)
        minx = std::min(minx, px), miny = std::min(miny, py), maxx = std::max(maxx, px), maxy = std::max(maxy, py);
      // The model's planes are rectangles.
      if (x >= minx && x <= maxx && y >= miny && y <= maxy) return o["net"].toString().toStdString();
    }
    return {};
  }
  using GeosPoints = tolva::test::GeosPoints;

  // The live planes of the level.
  static std::vector<DataPH*> Planes(int16_t level) {
    std::vector<DataPH*> out;
    for (DataPH* page = dam_PrevPage(nullptr, kKindPlanes, 1, level); page;
         page = dam_PrevPage(page, kKindPlanes, 1, level))
      if (!(page->status & kPlanePageDeleted) && FigPageRecordCount(page, sizeof(PzbRec)) > 0) out.push_back(page);
    return out;
  }

  // Every plane written keeps the object clearance to the model's copper of
  // other nets and to other nets' planes, as GEOS measures the files read
  // back.
  void ExpectClearance() {
    const int planeDcode = PlaneDcode();
    ASSERT_GT(planeDcode, 0);
    const double clearance = board.clearance;
    const double least = clearance - kWriteRounding;
    const double halfLine = PlaneLine() / 2.0;
    size_t planeStrokes = 0, measured = 0;
    for (size_t f = 0; f < board.levels.size(); ++f) {
      const int16_t level = board.levels[f];
      const gerber_read::File g = Read(f);
      // Every via of the model is flashed where the model puts it: the files
      // and the model share one frame.
      std::set<std::pair<long, long>> flashes;
      for (const gerber_read::Object& o : g.objects)
        if (o.flash) flashes.insert({std::lround(o.x2 / kWriteRounding), std::lround(o.y2 / kWriteRounding)});
      for (const QJsonValue& v : model["vias"].toArray()) {
        const QJsonObject o = v.toObject();
        ASSERT_TRUE(flashes.count({std::lround(X(o["x"]) / kWriteRounding), std::lround(Y(o["y"]) / kWriteRounding)}))
            << "level " << level << ": no flash at a via";
      }
      // The plane copper read back, by the net of the plane it lies in.
      std::vector<Copper> planes;
      for (const gerber_read::Object& o : g.objects) {
        if (o.flash || o.dcode != planeDcode) continue;
        ASSERT_NEAR(g.apertures.at(o.dcode).w, 2 * halfLine, 1);
        const std::string net = PlaneNetAt(level, o.x1, o.y1);
        ASSERT_FALSE(net.empty()) << "level " << level << ": plane copper outside every plane at " << o.x1 << ", "
                                  << o.y1;
        planes.push_back({geos.LineString(gerber_read::DrawPoints(o)), halfLine, net, "plane"});
      }
      planeStrokes += planes.size();
      GEOSSTRtree* tree = GEOSSTRtree_create_r(geos.ctx(), 10);
      for (Copper& c : planes) GEOSSTRtree_insert_r(geos.ctx(), tree, c.core.get(), &c);
      std::vector<Copper> others = ModelCopper(level);
      for (Copper& c : planes)
        others.push_back({geos.Wrap(GEOSGeom_clone_r(geos.ctx(), c.core.get())), c.radius, c.net, "plane"});
      std::vector<std::string> faults;
      for (const Copper& c : others) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        GEOSGeom_getXMin_r(geos.ctx(), c.core.get(), &x0);
        GEOSGeom_getYMin_r(geos.ctx(), c.core.get(), &y0);
        GEOSGeom_getXMax_r(geos.ctx(), c.core.get(), &x1);
        GEOSGeom_getYMax_r(geos.ctx(), c.core.get(), &y1);
        const double m = clearance + c.radius + halfLine;
        Geos::Geom grown = Box(x0 - m, y0 - m, x1 + m, y1 + m);
        struct Query {
          std::vector<const Copper*> near;
        } q;
        GEOSSTRtree_query_r(
            geos.ctx(), tree, grown.get(),
            [](void* item, void* data) { static_cast<Query*>(data)->near.push_back(static_cast<const Copper*>(item)); },
            &q);
        for (const Copper* plane : q.near) {
          if (plane->net == c.net) continue;
          double dist = 0;
          GEOSDistance_r(geos.ctx(), plane->core.get(), c.core.get(), &dist);
          dist -= plane->radius + c.radius;
          ++measured;
          if (dist < least && faults.size() < 10)
            faults.push_back(c.what + " of " + (c.net.empty() ? "no net" : c.net) + " " + std::to_string(dist / 100) +
                             " um from plane copper of " + plane->net);
        }
      }
      GEOSSTRtree_destroy_r(geos.ctx(), tree);
      for (const std::string& fault : faults) ADD_FAILURE() << "level " << level << ": " << fault;
    }
    EXPECT_GT(planeStrokes, 1000u);
    EXPECT_GT(measured, 1000u);
  }

  // The plane strokes of every file are the offset copies' outlines and
  // hatching of the stored pieces, stroke for stroke; a piece the offset
  // cannot draw is named in the summary once. The offset copies' outline
  // sides by stored piece, for the check's comparison, in *outlines.
  void ExpectWrittenAsStored(std::map<const void*, std::multiset<StrokeKey>>* outlines, size_t* planes,
                             size_t* undrawable) {
    const int planeDcode = PlaneDcode();
    for (size_t f = 0; f < board.levels.size(); ++f) {
      const int16_t level = board.levels[f];
      std::multiset<StrokeKey> written, offset;
      for (const gerber_read::Object& o : Read(f).objects)
        if (!o.flash && o.dcode == planeDcode) written.insert(Key(o.x1, o.y1, o.x2, o.y2, o.arc, o.cx, o.cy));
      for (DataPH* page : Planes(level)) {
        ++*planes;
        DataPH* copy = OFFSET(d->ctx, nullptr, page, 1);
        if (!copy) {
          ++*undrawable;
          const PzbRec* r = static_cast<const PzbRec*>(DAM_GetPageData(page));
          char at[64];
          std::snprintf(at, sizeof at, "、始点[X %f,Y %f])", (r[1].pt.x + r[0].head.ox) / 100000.0,
                        (r[1].pt.y + r[0].head.oy) / 100000.0);
          EXPECT_NE(Summary().find(at), std::string::npos) << "level " << level << ": a piece left out unnamed " << at;
          continue;
        }
        OutlineList* list = PlaneToOutlineLines(nullptr, level, copy);
        ASSERT_NE(list, nullptr);
        for (int32_t k = 0; k < list->count; ++k) {
          const QNFigRec& q = OutlineRecords(list)[k];
          const bool arc = q.kind != kFigKindLine;
          offset.insert(Key(q.u.ends.x1, q.u.ends.y1, q.u.ends.x2, q.u.ends.y2, arc, q.p.centre.x, q.p.centre.y));
          if (outlines) (*outlines)[page].insert(Key(q.u.ends.x1, q.u.ends.y1, q.u.ends.x2, q.u.ends.y2, false, 0, 0));
        }
        MemFree(nullptr, list, nullptr);
        if (HatchLineList* hatch = PZB_Hatching(copy)) {
          for (int32_t k = 0; k <= hatch->last; ++k) {
            const HatchLine& l = hatch->line[k];
            offset.insert(Key(l.x1, l.y1, l.x2, l.y2, false, 0, 0));
          }
          MemFree(nullptr, hatch, nullptr);
        }
        MemFree(nullptr, copy, nullptr);
      }
      // Strokes of one side only (ends a rounding of 0.1 um apart may key
      // apart: matched by their neighbours).
      std::vector<StrokeKey> onlyWritten, onlyOffset;
      std::set_difference(written.begin(), written.end(), offset.begin(), offset.end(),
                          std::back_inserter(onlyWritten));
      std::set_difference(offset.begin(), offset.end(), written.begin(), written.end(),
                          std::back_inserter(onlyOffset));
      EXPECT_EQ(written.size(), offset.size()) << "level " << level;
      size_t unmatched = 0;
      for (const StrokeKey& w : onlyWritten) {
        bool near = false;
        for (const StrokeKey& o : onlyOffset) {
          bool close = o.size() == w.size();
          for (size_t k = 1; close && k < w.size(); ++k) close = std::labs(o[k] - w[k]) <= 1;
          near = near || close;
        }
        if (!near && ++unmatched <= 5) ADD_FAILURE() << "level " << level << ": a plane stroke no offset copy draws";
      }
      EXPECT_EQ(unmatched, 0u) << "level " << level;
    }
  }
};

TEST_F(PlaneCopper, PlanesWrittenKeepTheClearanceToEveryOtherNetOnTheMediumBoard) {
  const std::vector<int> codes = model_board::VoidPlanes(d->ctx, board);
  for (size_t i = 0; i < codes.size(); ++i) ASSERT_EQ(codes[i], kVoidDone) << "plane " << i;
  ASSERT_NO_FATAL_FAILURE(WriteGerber());
  ExpectClearance();
}

// The Gerber output and the design rule check draw a plane from the plane
// outline offset, as the view's hatching does: the Gerber's plane strokes
// are the offset copies' outlines and hatching, stroke for stroke, and the
// check's fill pieces hold the copies' outline elements (by their ends: the
// check keeps arcs in a form of its own).
TEST_F(PlaneCopper, TheCheckAndTheGerberDrawTheSamePlaneOutlines) {
  const std::vector<int> codes = model_board::VoidPlanes(d->ctx, board);
  for (size_t i = 0; i < codes.size(); ++i) ASSERT_EQ(codes[i], kVoidDone) << "plane " << i;
  ASSERT_NO_FATAL_FAILURE(WriteGerber());
  std::map<const void*, std::multiset<StrokeKey>> outlines;
  size_t planes = 0, undrawable = 0;
  ASSERT_NO_FATAL_FAILURE(ExpectWrittenAsStored(&outlines, &planes, &undrawable));
  EXPECT_EQ(undrawable, 0u);
  for (size_t f = 0; f < board.levels.size(); ++f) {
    const int16_t level = board.levels[f];
    // The check's fills, converted from the offset copies.
    const DrcRunScope run(d->ctx);
    DrcConv_Run().figPlaneOffset = 1;
    tolva::test::MsgBoxScript::AllowAll();
    ASSERT_EQ(DrcPZbConv_DrcPln(d->ctx, level, 0), 1) << "level " << level;
    const DrcFillSet& fills = DrcRun_State().shapes.levelFills;
    size_t onLevel = 0;
    for (DataPH* page : Planes(level)) onLevel += outlines.count(page);
    ASSERT_EQ(fills.pieces.size(), onLevel) << "level " << level;
    for (const DrcFillPiece& piece : fills.pieces) {
      std::multiset<StrokeKey> checked;
      for (const DRCLA& e : piece.prims)
        checked.insert(Key(e.x1, e.y1, e.x2, e.y2, false, 0, 0));
      EXPECT_EQ(checked, outlines[piece.source]) << "level " << level;
    }
  }
  EXPECT_GT(planes, 100u);
}

// The small crossed board: planes on every layer crossed by tracks and vias
// of other nets, voided into many pieces. The Gerber run completes, gerbv
// reads every file without a complaint, and every stored piece is written as
// its offset copy draws it (a piece the offset cannot draw is named in the
// summary and left out).
struct CrossedPlaneCopper : PlaneCopper {
  std::string Preset() const override { return "crossed-small"; }
};

TEST_F(CrossedPlaneCopper, TheGerberOfTheSmallCrossedBoardCompletesAndWritesThePiecesAsStored) {
  model_board::VoidPlanes(d->ctx, board);  // a fill the void refuses stays as stored, and is written so
  ASSERT_NO_FATAL_FAILURE(WriteGerber());
  for (size_t f = 0; f < board.levels.size(); ++f) {
    std::string complaints, exported;
    GB_SKIP_WITHOUT_GERBV(gb_test::GerbvComplaints(FileName(f), &complaints, &exported));
    EXPECT_EQ(complaints, "") << FileName(f);
    EXPECT_FALSE(exported.empty()) << FileName(f);
  }
  size_t planes = 0, undrawable = 0;
  ASSERT_NO_FATAL_FAILURE(ExpectWrittenAsStored(nullptr, &planes, &undrawable));
  EXPECT_GT(planes, 100u);
  RecordProperty("stored_pieces", int(planes));
  RecordProperty("undrawable_pieces", int(undrawable));
}

}  // namespace
