// A Gerber input request on a design in memory: levels 1-4 (level 1 on via
// layer 1), the design's line table, hand-made aperture and via work tables
// (D10 aperture 1 and D11 aperture 2 of line rows 1 and 2, D20 aperture 3 of
// via 7, D12 aperture 9999 of no row; via 9, the last row, has none), files
// written in the test folder and registered on a level, the clock fixed and
// every box answered OK. What the run creates is read back from the member
// client's reports.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/grid/grid.h"
#include "core/base/heap/heap.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_record.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "dialogs/options/gb_in_param.h"
#include "editor/plot/gb_aperture.h"
#include "editor/plot/gb_in_param.h"
#include "editor/plot/gb_in_run.h"
#include "editor/plot/out_run_state.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/tables/line_row_fixture.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/support/test_env.h"

namespace gbin_test {

inline std::string ReadFile(const std::string& native) {
  std::ifstream in(native, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One record the run reported: kind, level, table number and points.
struct Made {
  int16_t kind;
  int32_t level;
  int32_t number;
  int32_t x1, y1, x2, y2;  // a via: its point in x1, y1
  int32_t cx, cy, r;
  bool operator==(const Made&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const Made& m) {
  return o << "{" << m.kind << " L" << m.level << " #" << m.number << " (" << m.x1 << "," << m.y1 << ")-(" << m.x2
           << "," << m.y2 << ") c(" << m.cx << "," << m.cy << ") r" << m.r << "}";
}

inline Made Line(int32_t level, int32_t n, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return {kFigKindLine, level, n, x1, y1, x2, y2, 0, 0, 0};
}
inline Made Arc(int32_t level, int32_t n, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy,
                int32_t r) {
  return {kFigKindArcCcw, level, n, x1, y1, x2, y2, cx, cy, r};
}
inline Made Flash(int32_t n, int32_t x, int32_t y) { return {kFigKindVia, 0, n, x, y, 0, 0, 0, 0, 0}; }

struct GbInFixture : tables2_test::DesignTables {
  TzmcReportRecorder recorder;
  GbInParam p{};
  // The run state of tests of single steps (a whole run makes its own).
  GbInRun run;

  static std::string Folder() { return plat::WindowsPath(tolva::test::TempDir()); }
  static std::string Native(const std::string& name) { return tolva::test::TempDir() + name; }

  void SetUp() override {
    DesignTables::SetUp();
    MakeLevels(4);
    TablesUp();
    ASSERT_EQ(ENV_Initialize(ctx), 1);
    ENV_SetLineLenMin(ENV_Of(DDM_SessionContext()), 0);
    for (int32_t row = 1; row <= 3; ++row) tolva::test::SetLineAperture(ctx, row, row == 3 ? 9 : row == 2 ? 2 : 1);
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 15;
    t.tm_hour = 10;
    t.tm_min = 30;
    plat::FixClock(t);
    tolva::test::MsgBoxScript::AllowAll();
    std::strcpy(p.boardName, "B1");
    std::snprintf(p.boardFolder, sizeof p.boardFolder, "%s", Folder().c_str());
    std::snprintf(p.summaryPath, sizeof p.summaryPath, "%sB1.gis", Folder().c_str());
    p.runProc = GbInExec;
    GbInSet_Default(&p.cur, 1);
    p.sets = GbInSetTbl_Create(p.cur);
    p.sets->count = 0;
    p.fileCount = 0;
    p.levelTbl = GbWorkTableNew<GbLevelTbl>(4, 5);
    std::memset(p.levelTbl->rows, 0, sizeof(GbLevelRow) * 5);
    for (int i = 0; i <= 4; ++i) std::snprintf(p.levelTbl->rows[i].name, 32, "LV%d", i);
    p.levelTbl->rows[1].viaLayerIdx = 1;
    p.apertureTbl = GbWorkTableNew<GbApertureTbl>(4, 6);
    std::memset(p.apertureTbl->rows, 0, sizeof(GbApertureRow) * 6);
    const int16_t dcodes[] = {0, 10, 11, 20, 12};
    for (int i = 1; i <= 4; ++i) {
      p.apertureTbl->rows[i].number = i == 4 ? 9999 : i;
      p.apertureTbl->rows[i].dcode = dcodes[i];
      p.apertureTbl->rows[i].outX = 20000 * i;
    }
    p.viaTbl = GbWorkTableNew<GbViaTbl>(2, 3);
    std::memset(p.viaTbl->rows, 0, sizeof(GbViaRow) * 3);
    p.viaTbl->rows[1].viaNo = 7;
    p.viaTbl->rows[1].aptNo[1] = 3;
    p.viaTbl->rows[2].viaNo = 9;
    p.viaTbl->rows[2].aptNo[1] = 4000;
    TZMC_TestSetElementCounter(100);
    TZMC_TestTakeReports();
  }
  void TearDown() override {
    GbInParam_Free(&p);
    plat::ReleaseClock();
    DesignTables::TearDown();
  }

  GbInSet& Set(int i = 0) { return p.sets->sets[i]; }
  // Writes the file and registers it on the level with the default settings.
  GbInSet& File(const std::string& name, const std::string& content, int16_t level = 1) {
    std::ofstream(Native(name), std::ios::binary) << content;
    GbInSet& s = p.sets->sets[p.sets->count++];
    GbInSet_Default(&s, 1);
    std::snprintf(s.fileName, sizeof s.fileName, "%s", name.c_str());
    s.level = level;
    p.fileCount = p.sets->count;
    return s;
  }
  int Run() { return GbInExec(nullptr, &p); }

  // What the run inserted, in order, from the member client's reports.
  static std::vector<Made> Created() {
    std::vector<Made> out;
    for (const TzmcReport& r : TZMC_TestTakeReports()) {
      if (r.operation != kTzmcRegister || r.payload.size() < sizeof(QNFigRec)) continue;
      QNFigRec f;
      std::memcpy(&f, r.payload.data(), sizeof f);
      if (f.kind == kFigKindVia)
        out.push_back(Flash(f.tableNo, f.p.pos.x, f.p.pos.y));
      else
        out.push_back({f.kind, r.levelOrMode, f.tableNo, f.u.ends.x1, f.u.ends.y1, f.u.ends.x2, f.u.ends.y2,
                       f.kind == kFigKindLine ? 0 : f.p.centre.x, f.kind == kFigKindLine ? 0 : f.p.centre.y,
                       f.kind == kFigKindLine ? 0 : f.length});
    }
    return out;
  }
  std::string Summary() { return plat::FromSjis(ReadFile(Native("B1.gis"))); }
  static std::vector<std::string> BoxTexts() {
    std::vector<std::string> out;
    for (const auto& b : tolva::test::MsgBoxScript::Shown()) out.push_back(b.text);
    return out;
  }
  std::string WithSummary(const char* format) {
    char buf[1024];
    std::snprintf(buf, sizeof buf, format, plat::DisplayPath(p.summaryPath).c_str());
    return buf;
  }
};

}  // namespace gbin_test
