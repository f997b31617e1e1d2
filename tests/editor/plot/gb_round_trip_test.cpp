// Gerber written by the output passes and read back by the input onto an
// empty level: the lines, arcs and flashes come back with their numbers
// (by D-code) and their points within one output unit, in RS-274D and in
// RS-274X.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/grid/grid.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "dialogs/options/gb_in_param.h"
#include "editor/plot/gb_in_param.h"
#include "editor/plot/gb_in_run.h"
#include "tests/editor/plot/gb_design_fixture.h"

namespace {

using gb_test::kMm;

// One element of the design or of what the input made, by kind, table
// number and points (a flash: its point; a line: its ends; an arc: its ends
// and centre, counter-clockwise).
struct Elem {
  int16_t kind;
  int32_t number;
  std::vector<int32_t> pts;
};

std::ostream& operator<<(std::ostream& o, const Elem& e) {
  o << "{" << e.kind << " #" << e.number;
  for (int32_t v : e.pts) o << " " << v;
  return o << "}";
}

bool Near(const Elem& a, const Elem& b, int32_t unit) {
  if (a.kind != b.kind || a.number != b.number || a.pts.size() != b.pts.size()) return false;
  for (size_t i = 0; i < a.pts.size(); ++i)
    if (std::abs(a.pts[i] - b.pts[i]) > unit) return false;
  return true;
}

struct GbRoundTrip : gb_test::GbDesignFixture {
  TzmcReportRecorder recorder;

  void SetUp() override {
    GbDesignFixture::SetUp();
    // Level 2, empty, receives the read-back; it sits on via layer 1 as level 1 does.
    SetLevel(2, 1, 2);
    tables2_test::Put<int32_t>(Level(2), 12, 1);
    ASSERT_EQ(ENV_Initialize(ctx), 1);
    ENV_SetLineLenMin(ENV_Of(DDM_SessionContext()), 0);
  }

  // The output's design: a chain of two lines, a lone line, arcs both ways
  // and a full circle of line row 5 (D11), and two vias of row 5 (D10).
  void Draw() {
    FigLine(1, 5, 0, 0, 10 * kMm, 0);
    FigLine(1, 5, 10 * kMm, 0, 10 * kMm, 5 * kMm);
    FigLine(1, 5, 20 * kMm, 3 * kMm, 25 * kMm, 7 * kMm);
    FigArc(kFigKindArcCcw, 5, {30 * kMm, 0}, {20 * kMm, 10 * kMm}, {20 * kMm, 0}, 10 * kMm);
    FigArc(kFigKindArcCw, 5, {0, 20 * kMm}, {20 * kMm, 0}, {0, 0}, 20 * kMm);
    FigVia(3 * kMm, 4 * kMm);
    FigVia(-7 * kMm, 12 * kMm);
  }
  static std::vector<Elem> Expected() {
    return {
        {kFigKindLine, 5, {0, 0, 10 * kMm, 0}},
        {kFigKindLine, 5, {10 * kMm, 0, 10 * kMm, 5 * kMm}},
        {kFigKindLine, 5, {20 * kMm, 3 * kMm, 25 * kMm, 7 * kMm}},
        {kFigKindArcCcw, 5, {30 * kMm, 0, 20 * kMm, 10 * kMm, 20 * kMm, 0}},
        // A clockwise arc is the counter-clockwise arc from its second point.
        {kFigKindArcCcw, 5, {20 * kMm, 0, 0, 20 * kMm, 0, 0}},
        {kFigKindVia, 5, {3 * kMm, 4 * kMm}},
        {kFigKindVia, 5, {-7 * kMm, 12 * kMm}},
    };
  }

  // Reads B1.G01 back with the settings it was written with.
  int ReadBack(const GbOutSet& out) {
    GbInParam in{};
    std::strcpy(in.boardName, "B1");
    const std::string folder = plat::WindowsPath(tolva::test::TempDir());
    std::snprintf(in.boardFolder, sizeof in.boardFolder, "%s", folder.c_str());
    std::snprintf(in.summaryPath, sizeof in.summaryPath, "%sB1.gis", folder.c_str());
    in.runProc = GbInExec;
    GbInSet_Default(&in.cur, 1);
    in.sets = GbInSetTbl_Create(in.cur);
    in.levelTbl = GbLevelTblNew(ctx);
    in.viaTbl = GbViaTblNew(ctx);
    in.apertureTbl = gb_test::Apertures({gb_test::Circle(7, 10, 30000), gb_test::Circle(8, 11, 20000),
                                         gb_test::Circle(9, 12, 10000)});
    GbInSet& s = in.sets->sets[0];
    in.sets->count = 1;
    in.fileCount = 1;
    GbInSet_Default(&s, 1);
    std::snprintf(s.fileName, sizeof s.fileName, "B1.G01");
    s.level = 2;
    s.unit = out.unit;
    s.intDigits = out.intDigits;
    s.decDigits = out.decDigits;
    s.zeroSuppress = out.zeroSuppress == 3 ? 1 : out.zeroSuppress;
    s.coordMode = out.coordMode;
    TZMC_TestTakeReports();
    const int result = GbInExec(nullptr, &in);
    GbInParam_Free(&in);
    return result;
  }

  static std::vector<Elem> Made() {
    std::vector<Elem> out;
    for (const TzmcReport& r : TZMC_TestTakeReports()) {
      if (r.operation != kTzmcRegister || r.payload.size() < sizeof(QNFigRec)) continue;
      QNFigRec f;
      std::memcpy(&f, r.payload.data(), sizeof f);
      if (f.kind == kFigKindVia)
        out.push_back({f.kind, f.tableNo, {f.p.pos.x, f.p.pos.y}});
      else if (f.kind == kFigKindLine)
        out.push_back({f.kind, f.tableNo, {f.u.ends.x1, f.u.ends.y1, f.u.ends.x2, f.u.ends.y2}});
      else
        out.push_back({f.kind, f.tableNo, {f.u.ends.x1, f.u.ends.y1, f.u.ends.x2, f.u.ends.y2, f.p.centre.x,
                                           f.p.centre.y}});
    }
    return out;
  }

  // Every expected element matched by one made element and nothing else made.
  static void ExpectSame(const std::vector<Elem>& want, std::vector<Elem> got, int32_t unit) {
    for (const Elem& w : want) {
      auto it = std::find_if(got.begin(), got.end(), [&](const Elem& g) { return Near(w, g, unit); });
      if (it == got.end()) {
        ADD_FAILURE() << "not read back: " << w;
        continue;
      }
      got.erase(it);
    }
    for (const Elem& g : got) ADD_FAILURE() << "made but not in the design: " << g;
  }
};

TEST_F(GbRoundTrip, WrittenFilesReadBackAsTheirElements) {
  const struct {
    const char* name;
    int16_t fileFormat, unit, intDigits, decDigits, zeroSuppress;
    int32_t unitInDesign;  // one output unit
  } cases[] = {
      {"RS-274D mm 3.4", 0, 0, 3, 4, 0, 10},
      {"RS-274D mm 3.3 leading", 0, 0, 3, 3, 1, 100},
      {"RS-274X mm 3.4", 1, 0, 3, 4, 0, 10},
      {"RS-274X inch 2.4", 1, 1, 2, 4, 0, 254},
  };
  Draw();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    GbOutSet& s = Set();
    s.fileFormat = k.fileFormat;
    s.unit = k.unit;
    s.intDigits = k.intDigits;
    s.decDigits = k.decDigits;
    s.zeroSuppress = k.zeroSuppress;
    ASSERT_EQ(Run(), 1) << Summary();
    ASSERT_EQ(ReadBack(s), 1) << plat::FromSjis(gb_test::ReadFile(tolva::test::TempDir() + "B1.gis"));
    ExpectSame(Expected(), Made(), k.unitInDesign);
  }
}

}  // namespace
