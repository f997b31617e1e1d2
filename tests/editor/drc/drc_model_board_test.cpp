// The whole design rule check on the shared model boards (tools/synth_board.py),
// built through the core's API and voided by the void pass: it runs to its
// end on the small and the medium board (another in a run by hand:
// TOLVA_MODEL_PRESET=large), and on the medium board its findings are the
// pairs of copper of two nets that GEOS finds closer than the clearance in
// the copper as drawn: pads, vias, tracks, and the planes as the plane line
// draws them (the outline offset's strokes with arcs as fine chords, and the
// hatching). Pairs within one unit of the clearance are left out on both
// sides: a gap is reported in whole units. The same comparison runs on the
// crossed boards (tools/crossed_planes.py: planes on every layer crossed by
// tracks and vias of other nets), the small one with plane lines of 250 and
// 500 um, the medium one with TOLVA_CROSSED_MEDIUM=1; there the planted
// pairs are found at their gaps, no finding is of one net, and the pieces
// the plane line cannot draw are named in the report. Every pad of every
// part is converted once although the boards place parts in two forms.
#include <gtest/gtest.h>
#include <geos_c.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/base/progress/progress.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/files/db_init.h"
#include "core/db/pages/drc_param.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/planes/plane_hatch.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/void/plane_offset.h"
#include "editor/drc/drc_collect.h"
#include "editor/drc/drc_conv_pads.h"
#include "editor/drc/drc_conv_run.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_records.h"
#include "editor/drc/drc_run.h"
#include "editor/drc/drc_state.h"
#include "editor/plot/plane_outline.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/editor/drc/drc_report_findings.h"
#include "tests/support/geos_oracle.h"
#include "tests/support/model_board.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::Geos;
using tolva::test::GeosPoints;

// The run's window: keeps the phase lines and a copy of the error array when
// the error output begins; never cancels.
struct WatchingPort : ProgressPort {
  std::vector<std::string> lines;
  std::vector<DrcErrRec> errors;
  const DRCParam* param = nullptr;
  drc_report_findings::Findings findings;
  void Text(const char* utf8) override {
    const std::string line = utf8 ? utf8 : "";
    lines.push_back(line);
    if (line.rfind("[ＤＲＣエラー出力]", 0) == 0) {
      errors = DrcErr_Array().recs;
      findings.Take(param);
    }
  }
  void Pos(int32_t, int32_t) override {}
  int IsCancel() override { return 0; }
  bool Saw(const std::string& head) const {
    for (const std::string& l : lines)
      if (l.rfind(head, 0) == 0) return true;
    return false;
  }
};

WatchingPort* g_port = nullptr;
ProgressPort* Start(plat::Hwnd, const char*, int) { return g_port; }
void End() {}
bool GoOn(plat::Hwnd, const std::string&) { return true; }
void Stopped(plat::Hwnd) {}
constexpr DrcRunUi kUi{&Start, &End, &GoOn, &Stopped};

struct ModelDesign : model_board::VoidDesign {
  void TestBody() override {}
};

struct DrcModelBoard : ::testing::Test {
  std::unique_ptr<ModelDesign> d = std::make_unique<ModelDesign>();
  model_board::Board board;
  QJsonObject model;
  WatchingPort port;
  int32_t result = -1, errorTotal = 0;
  int32_t planeLine = model_board::kPlaneLineWidth;

  // The board built with a plane line of 'line' units and voided, the
  // check's tables as the seeded boards have them (rule 1 at 0.2 mm, the
  // model's clearance). The void's answer is asserted on the easy boards
  // only: the check must be right on whatever the void leaves.
  void Make(const std::string& preset, int32_t line = model_board::kPlaneLineWidth) {
    planeLine = line;
    d->storeBytes = (preset.find("large") != std::string::npos ? 3072u : 512u) * 1048576u;
    d->SetUp();
    DDM_Initialize(d->ctx, nullptr);
    model = model_board::ReadModel(model_board::JsonPath(preset));
    board = model_board::Build(*d, model, line);
    seeded_board::CheckTables(d->ctx, seeded_board::Params{});
    ENGENV_SetWorkStore(d->store);
    const std::vector<int> codes = model_board::VoidPlanes(d->ctx, board);
    if (model_board::IsCrossed(preset)) return;
    for (size_t i = 0; i < codes.size(); ++i) ASSERT_EQ(codes[i], kVoidDone) << "plane " << i;
  }
  void TearDown() override {
    DrcRun_SetUi(nullptr);
    g_port = nullptr;
    DrcKept_Reset();
    ENGENV_SetWorkStore(nullptr);
    d->TearDown();
  }

  // The whole check of the wiring group on every copper level.
  void Check() {
    const std::string dir = tolva::test::TempDir();
    g_port = &port;
    DrcRun_SetUi(&kUi);
    DrcKept_Reset();
    ENV_SetPCBpathname(ENV_Of(DDM_SessionContext()), plat::WindowsPath(dir).c_str());
    tolva::test::MsgBoxScript::AllowAll(plat::IDOK);
    DRCParam* param = DDM_Open_DRCParam(d->ctx);
    port.param = param;
    param->flags = kDrcRoutingParts | kDrcCommonLevel;
    std::memset(param->outputs, 0, sizeof param->outputs);
    param->outputs[kDrcOutErrors].on = 1;
    std::strcpy(param->outputs[kDrcOutErrors].path, plat::WindowsPath(dir + "model.drc").c_str());
    int32_t warning = 0, outline = 0;
    const auto t0 = std::chrono::steady_clock::now();
    result = DrcRun_Execute(nullptr, param, &errorTotal, &warning, &outline);
    std::fprintf(stderr, "the check ran %.1f s\n",
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  // Whether the run went through every level to its end.
  void ExpectComplete() const {
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(port.Saw("[ＤＲＣエラー出力]"));
    EXPECT_TRUE(port.Saw("[ＤＲＣ終了]"));
    for (const char* stop : {"[エラー数オーバーによる処理中断］", "[塗り込みデータ異常のため処理を中断]",
                             "[ユーザによるキャンセルのため処理を中断]", "[オペレータによる処理中断]"})
      EXPECT_FALSE(port.Saw(stop)) << stop;
  }
};

// The medium board's run is the GEOS comparison's below.
TEST_F(DrcModelBoard, TheCheckRunsToItsEndOnTheVoidedSmallBoard) {
  const char* preset = std::getenv("TOLVA_MODEL_PRESET");
  ASSERT_NO_FATAL_FAILURE(Make(preset && *preset ? preset : "small"));
  Check();
  ExpectComplete();
  // The planted violations are found at least, and each finding has its
  // line in the written report.
  EXPECT_GE(port.errors.size(), model["plants"].toArray().size()) << "findings";
  drc_report_findings::ExpectEveryFindingReported(port.findings, tolva::test::TempDir() + "model.drc");
}


// Copper of the drawn board as a core and a radius, with what it is: a pad
// ("P" and its centre), a via ("V" and its centre), a track ("T" and its
// ends) or a stroke of a plane ("F" and the stored plane page).
struct Copper {
  Geos::Geom core;
  double radius = 0;
  std::string net;  // empty for none: never one net with anything
  std::string key;
};

std::string Key(const char* what, std::initializer_list<long> v) {
  std::string k = what;
  for (long x : v) k += ":" + std::to_string(x);
  return k;
}
std::string TrackKey(long x1, long y1, long x2, long y2) {
  if (std::make_pair(x2, y2) < std::make_pair(x1, y1)) std::swap(x1, x2), std::swap(y1, y2);
  return Key("T", {x1, y1, x2, y2});
}
std::string PlaneKey(const void* page) { return Key("F", {long(reinterpret_cast<intptr_t>(page))}); }

// An outline record's points: a line's ends, an arc as chords whose sagitta
// stays within a tenth of a unit.
GeosPoints StrokePoints(const QNFigRec& q) {
  if (q.kind != kFigKindArcCw && q.kind != kFigKindArcCcw)
    return {{q.u.ends.x1, q.u.ends.y1}, {q.u.ends.x2, q.u.ends.y2}};
  const double cx = q.p.centre.x, cy = q.p.centre.y;
  const double r = std::hypot(q.u.ends.x1 - cx, q.u.ends.y1 - cy);
  const double a1 = std::atan2(q.u.ends.y1 - cy, q.u.ends.x1 - cx), a2 = std::atan2(q.u.ends.y2 - cy, q.u.ends.x2 - cx);
  double sweep = q.kind == kFigKindArcCcw ? a2 - a1 : a1 - a2;
  while (sweep <= 0) sweep += 2 * M_PI;
  const double step = std::sqrt(8 * 0.1 / std::max(r, 1.0));
  const int n = std::max(1, int(std::ceil(sweep / step)));
  GeosPoints pts;
  for (int i = 0; i <= n; ++i) {
    const double a = a1 + (q.kind == kFigKindArcCcw ? 1 : -1) * sweep * i / n;
    pts.push_back(i == n ? std::pair<double, double>{q.u.ends.x2, q.u.ends.y2}
                         : std::pair<double, double>{cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return pts;
}

using Pair = std::pair<std::string, std::string>;
Pair Ordered(const std::string& a, const std::string& b) { return a < b ? Pair{a, b} : Pair{b, a}; }

struct DrcModelBoardGeos : DrcModelBoard {
  Geos geos;
  std::map<int32_t, std::string> netNames;  // number -> name
  mutable size_t undrawable = 0;            // plane pieces the plane line cannot draw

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

  // The copper of the level as drawn: the model's pads, vias and tracks, and
  // the planes' strokes from their outline offsets.
  std::vector<Copper> Drawn(int16_t level) const {
    const QJsonArray layers = model["board"].toObject()["layers"].toArray();
    const auto onLevel = [&](const QString& layer) {
      return layer == "all" || model_board::LevelOf(layers, layer) == level;
    };
    std::vector<Copper> out;
    for (const QJsonValue& v : model["pads"].toArray()) {
      const QJsonObject o = v.toObject();
      if (o["kind"].toString() != "tht" && !onLevel(o["layer"].toString())) continue;
      const double x = X(o["x"]), y = Y(o["y"]), w = X(o["w"]) / 2, h = o["h"].toDouble() * 50;
      const bool tht = o["kind"].toString() == "tht";
      out.push_back({tht ? geos.Point(x, y) : Box(x - w, y - h, x + w, y + h), tht ? w : 0,
                     o["net"].toString().toStdString(), Key("P", {std::lround(x), std::lround(y)})});
    }
    for (const QJsonValue& v : model["vias"].toArray()) {
      const QJsonObject o = v.toObject();
      const double x = X(o["x"]), y = Y(o["y"]);
      out.push_back({geos.Point(x, y), X(o["dia"]) / 2, o["net"].toString().toStdString(),
                     Key("V", {std::lround(x), std::lround(y)})});
    }
    for (const QJsonValue& v : model["segments"].toArray()) {
      const QJsonObject o = v.toObject();
      if (!onLevel(o["layer"].toString())) continue;
      const double x1 = X(o["x1"]), y1 = Y(o["y1"]), x2 = X(o["x2"]), y2 = Y(o["y2"]);
      out.push_back({geos.LineString({{x1, y1}, {x2, y2}}), X(o["width"]) / 2, o["net"].toString().toStdString(),
                     TrackKey(std::lround(x1), std::lround(y1), std::lround(x2), std::lround(y2))});
    }
    const double half = planeLine / 2.0;
    for (DataPH* page = dam_PrevPage(nullptr, kKindPlanes, 1, level); page;
         page = dam_PrevPage(page, kKindPlanes, 1, level)) {
      if ((page->status & kPlanePageDeleted) || FigPageRecordCount(page, sizeof(PzbRec)) < 1) continue;
      const std::string net = netNames.at(page->key[2].value);
      // A piece the plane line cannot draw is no copper: the check names it
      // and leaves it out.
      DataPH* copy = OFFSET(d->ctx, nullptr, page, 1);
      if (!copy) {
        ++undrawable;
        continue;
      }
      if (OutlineList* list = PlaneToOutlineLines(nullptr, level, copy)) {
        for (int32_t k = 0; k < list->count; ++k)
          out.push_back({geos.LineString(StrokePoints(OutlineRecords(list)[k])), half, net, PlaneKey(page)});
        MemFree(nullptr, list, nullptr);
      }
      if (HatchLineList* hatch = PZB_Hatching(copy)) {
        for (int32_t k = 0; k <= hatch->last; ++k) {
          const HatchLine& l = hatch->line[k];
          out.push_back({geos.LineString({{l.x1, l.y1}, {l.x2, l.y2}}), half, net, PlaneKey(page)});
        }
        MemFree(nullptr, hatch, nullptr);
      }
      MemFree(nullptr, copy, nullptr);
    }
    return out;
  }

  // The pairs of copper of two nets GEOS finds closer than the clearance,
  // and those within a unit of it (left out of the comparison).
  void Reference(int16_t level, std::map<Pair, double>* closer, std::set<Pair>* borderline) const {
    const std::vector<Copper> items = Drawn(level);
    const double clearance = board.clearance;
    constexpr double kSlack = 1;
    double widest = 0;
    for (const Copper& c : items) widest = std::max(widest, c.radius);
    GEOSSTRtree* tree = GEOSSTRtree_create_r(geos.ctx(), 10);
    for (const Copper& c : items) GEOSSTRtree_insert_r(geos.ctx(), tree, c.core.get(), const_cast<Copper*>(&c));
    for (const Copper& c : items) {
      double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      GEOSGeom_getXMin_r(geos.ctx(), c.core.get(), &x0);
      GEOSGeom_getYMin_r(geos.ctx(), c.core.get(), &y0);
      GEOSGeom_getXMax_r(geos.ctx(), c.core.get(), &x1);
      GEOSGeom_getYMax_r(geos.ctx(), c.core.get(), &y1);
      const double m = clearance + c.radius + widest + kSlack;
      Geos::Geom grown = Box(x0 - m, y0 - m, x1 + m, y1 + m);
      std::vector<const Copper*> near;
      GEOSSTRtree_query_r(
          geos.ctx(), tree, grown.get(),
          [](void* item, void* data) {
            static_cast<std::vector<const Copper*>*>(data)->push_back(static_cast<const Copper*>(item));
          },
          &near);
      for (const Copper* o : near) {
        if (o <= &c || o->key == c.key) continue;
        if (!c.net.empty() && c.net == o->net) continue;
        double dist = 0;
        GEOSDistance_r(geos.ctx(), c.core.get(), o->core.get(), &dist);
        const double gap = dist - c.radius - o->radius;
        const Pair key = Ordered(c.key, o->key);
        if (std::abs(gap - clearance) <= kSlack) {
          borderline->insert(key);
        } else if (gap < clearance) {
          auto [it, made] = closer->emplace(key, gap);
          if (!made) it->second = std::min(it->second, gap);
        }
      }
    }
    GEOSSTRtree_destroy_r(geos.ctx(), tree);
    // A pair closer somewhere is closer, whatever its other strokes.
    for (const auto& [key, gap] : *closer) borderline->erase(key);
  }
};

std::string MarkText(const DrcMarkShape& m) {
  return std::to_string(m.flags) + " (" + std::to_string(m.x1) + "," + std::to_string(m.y1) + ")-(" +
         std::to_string(m.x2) + "," + std::to_string(m.y2) + ") " + std::to_string(m.g1) + "," +
         std::to_string(m.g2) + "," + std::to_string(m.g3);
}

// One side of a finding as the reference names it; empty when it is not
// copper the reference draws.
std::string SideKey(int16_t kind, const DrcMarkShape& m, const void* source) {
  switch (kind) {
    case kDrcElemVia:
    case kDrcElemNetVia: return Key("V", {m.g1, m.g2});
    case kDrcElemPin: return Key("P", {m.g1, m.g2});
    case kDrcElemSignalLine: return TrackKey(m.x1, m.y1, m.x2, m.y2);
    case kDrcElemFill:
    case kDrcElemHatching: return PlaneKey(source);
    default: return {};
  }
}

// The check on the built and voided board against the reference: it runs
// to its end and writes every finding; its findings are the pairs GEOS finds
// closer than the clearance, none of one net nor of one piece with itself;
// every planted pair is found at
// its gap; every piece the plane line cannot draw is named in the report.
void ExpectTheReferencesFindings(DrcModelBoardGeos& t) {
  for (const auto& [name, n] : t.board.nets) t.netNames[n] = name;
  t.Check();
  t.ExpectComplete();
  std::map<std::string, std::string> netOfKey;
  t.undrawable = 0;
  for (int16_t level : t.board.levels)
    for (const Copper& c : t.Drawn(level)) netOfKey[c.key] = c.net;
  const size_t undrawable = t.undrawable;
  const std::string report = tolva::test::TempDir() + "model.drc";
  drc_report_findings::ExpectEveryFindingReported(t.port.findings, report, undrawable);
  std::map<int16_t, std::map<Pair, double>> closer;
  std::map<int16_t, std::set<Pair>> borderline;
  for (int16_t level : t.board.levels) t.Reference(level, &closer[level], &borderline[level]);
  std::map<int16_t, std::map<Pair, const DrcErrRec*>> found;
  size_t unknown = 0, sameNet = 0;
  for (const DrcErrRec& r : t.port.errors) {
    const DrcPairRec& p = r.pair;
    const std::string a = SideKey(p.kindA, r.markA, p.source_a), b = SideKey(p.kindB, r.markB, p.source_b);
    if (a.empty() || b.empty()) {
      if (++unknown <= 5) ADD_FAILURE() << "a finding of kinds " << p.kindA << " and " << p.kindB;
      continue;
    }
    const int16_t level = int16_t(p.level);
    const Pair key = Ordered(a, b);
    // One piece against itself: a neck or slot of its outline narrower than
    // the same-net rule, which the line does not draw.
    if (a == b) {
      if (++sameNet <= 5) ADD_FAILURE() << "a neck of one piece: " << a;
      continue;
    }
    const std::string na = netOfKey[a], nb = netOfKey[b];
    if (!na.empty() && na == nb && ++sameNet <= 5) ADD_FAILURE() << "same net " << na << ": " << a << " - " << b;
    if (borderline[level].count(key)) continue;
    found[level].emplace(key, &r);
  }
  EXPECT_EQ(sameNet, 0u);
  size_t total = 0;
  for (int16_t level : t.board.levels) {
    SCOPED_TRACE(level);
    size_t missed = 0, extra = 0;
    for (const auto& [key, gap] : closer[level]) {
      ++total;
      if (found[level].count(key)) continue;
      if (++missed <= 8)
        ADD_FAILURE() << "missed: " << key.first << " - " << key.second << " gap " << gap / 100 << " um";
    }
    for (const auto& [key, rec] : found[level]) {
      if (closer[level].count(key)) continue;
      if (++extra <= 8)
        ADD_FAILURE() << "not closer: " << key.first << " - " << key.second << " class " << rec->pair.errorClass
                      << " check " << DrcPair_CheckNo(rec->pair) << " gap " << rec->pair.distance / 100.0 << " um"
                      << " marks " << MarkText(rec->markA) << " and " << MarkText(rec->markB);
    }
    EXPECT_EQ(missed, 0u) << "of " << closer[level].size();
    EXPECT_EQ(extra, 0u) << "of " << found[level].size();
  }
  EXPECT_GE(total, t.model["plants"].toArray().size());
  // Every planted pair, at its gap to the unit.
  const QJsonArray segments = t.model["segments"].toArray(), layers = t.model["board"].toObject()["layers"].toArray();
  const auto trackKey = [&](int i) {
    const QJsonObject o = segments[i].toObject();
    return TrackKey(std::lround(t.X(o["x1"])), std::lround(t.Y(o["y1"])), std::lround(t.X(o["x2"])),
                    std::lround(t.Y(o["y2"])));
  };
  for (const QJsonValue& v : t.model["plants"].toArray()) {
    const QJsonObject plant = v.toObject();
    if (!plant.contains("seg") || !plant.contains("victim")) continue;
    const int16_t level = model_board::LevelOf(layers, plant["layer"].toString());
    const Pair key = Ordered(trackKey(plant["seg"].toInt()), trackKey(plant["victim"].toInt()));
    const auto it = found[level].find(key);
    if (it == found[level].end()) {
      ADD_FAILURE() << "plant not found: " << key.first << " - " << key.second;
      continue;
    }
    EXPECT_NEAR(it->second->pair.distance, plant["gap"].toDouble() * model_board::kUnitsPerUm, 1) << key.first;
  }
  // Each piece the plane line cannot draw has its line in the report.
  std::string text;
  {
    std::ifstream in(report, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string named = plat::ToSjis("塗り込みオフセットでエラーがありました");
  size_t lines = 0;
  for (size_t at = text.find(named); at != std::string::npos; at = text.find(named, at + 1)) ++lines;
  EXPECT_EQ(lines, undrawable);
}

TEST_F(DrcModelBoardGeos, TheFindingsAreThePairsGeosFindsCloserThanTheClearanceInTheDrawnCopper) {
  ASSERT_NO_FATAL_FAILURE(Make("medium"));
  ExpectTheReferencesFindings(*this);
}

// The small crossed board (planes on every layer crossed by tracks and vias
// of other nets) with plane lines of 250 and 500 um; the medium one with
// TOLVA_CROSSED_MEDIUM=1.
struct DrcCrossedBoard : DrcModelBoardGeos, ::testing::WithParamInterface<int32_t> {};

TEST_P(DrcCrossedBoard, TheFindingsAreThePairsGeosFindsOnTheSmallBoard) {
  ASSERT_NO_FATAL_FAILURE(Make("crossed-small", GetParam()));
  ExpectTheReferencesFindings(*this);
}

TEST_P(DrcCrossedBoard, TheFindingsAreThePairsGeosFindsOnTheMediumBoardWhenAsked) {
  const char* on = std::getenv("TOLVA_CROSSED_MEDIUM");
  if (!on || std::string(on) != "1") GTEST_SKIP() << "TOLVA_CROSSED_MEDIUM=1 runs it";
  ASSERT_NO_FATAL_FAILURE(Make("crossed-medium", GetParam()));
  ExpectTheReferencesFindings(*this);
}

INSTANTIATE_TEST_SUITE_P(PlaneLines, DrcCrossedBoard, ::testing::Values(25000, 50000));

}  // namespace

namespace {

// The model boards place each part in two forms, the shape-placed part the
// check reads and pin pages of the void's own whose key is left 0, the
// first part's key: the check's part walk reads every part's own pins, each
// pad once.
TEST_F(DrcModelBoard, EveryPadOfEveryPartIsConvertedOnce) {
  ASSERT_NO_FATAL_FAILURE(Make("crossed-small"));
  DrcRunScope run(d->ctx);
  DrcConv_Run().currentLevel = 1;
  ASSERT_EQ(DrcFlashConv_Pin(run.State(), nullptr, 1, 0, 1, 0, 0), 1);
  const DrcShapeTables& t = DrcRun_State().shapes;
  std::map<std::pair<int32_t, int32_t>, int> converted, modelled;
  for (int32_t i = 0; i < t.pinPads.count; ++i) ++converted[{t.pinPads[i].x, t.pinPads[i].y}];
  for (const QJsonValue& v : model["pads"].toArray()) {
    const QJsonObject o = v.toObject();
    ++modelled[{o["x"].toInt() * model_board::kUnitsPerUm, (board.heightUm - o["y"].toInt()) * model_board::kUnitsPerUm}];
  }
  EXPECT_EQ(converted, modelled);
  EXPECT_EQ(t.convertedParts, int32_t(model["parts"].toArray().size()));
}

}  // namespace
