// The whole check on the seeded board grown to many times the standard board
// at the same density (counts times n, sides times the root of n), so that
// its findings outnumber the run's error array.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/db/files/db_init.h"
#include "core/db/pages/drc_param.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "editor/drc/drc_collect.h"
#include "editor/drc/drc_run.h"
#include "editor/drc/drc_state.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/support/seeded_board.h"
#include "tests/support/test_env.h"
#include "tests/support/drc_no_windows.h"

namespace {

using drc_no_windows::kNoWindows;

// The standard board n times over at its density.
seeded_board::Params Scaled(double n) {
  const seeded_board::Params s = seeded_board::kStandard;
  auto times = [n](int v) { return int(std::lround(v * n)); };
  seeded_board::Params out{s.boardMm * std::sqrt(n), times(s.parts), times(s.nets), s.powerNets,
                         times(s.segments),        times(s.vias),  times(s.fills), s.seed};
  out.extras.shapedParts = true;
  return out;
}

struct Board : void_passes_test::VoidDesign {
  void TestBody() override {}
};

struct RunResult {
  int32_t result = -1, errors = -1;
};

// The whole check of the board; errorMax, when given, the user's maximum of
// marks.
RunResult CheckBoard(const seeded_board::Params& def, uint32_t storeMb, int32_t errorMax = 0) {
  RunResult out;
  const std::string dir = tolva::test::TempDir();
  DrcRun_SetUi(&kNoWindows);
  auto b = std::make_unique<Board>();
  b->storeBytes = storeMb * 1048576u;
  b->SetUp();
  DDM_Initialize(b->ctx, nullptr);
  seeded_board::Build(*b, def);
  seeded_board::CheckTables(b->ctx, def);
  ENGENV_SetWorkStore(b->store);
  DrcKept_Reset();
  ENV_SetPCBpathname(ENV_Of(DDM_SessionContext()), plat::WindowsPath(dir).c_str());
  // The fill and hatching logs' notices and the error-level box of the
  // seeded tables are not what this check is about.
  tolva::test::MsgBoxScript::AllowAll(plat::IDOK);
  DRCParam* param = DDM_Open_DRCParam(b->ctx);
  param->flags = kDrcRoutingParts | kDrcCommonLevel;
  if (errorMax > 0) param->errorMax = errorMax;
  std::memset(param->outputs, 0, sizeof param->outputs);
  param->outputs[kDrcOutErrors].on = 1;
  std::strcpy(param->outputs[kDrcOutErrors].path, plat::WindowsPath(dir + "scaled.drc").c_str());
  int32_t warning = 0, outline = 0;
  out.result = DrcRun_Execute(nullptr, param, &out.errors, &warning, &outline);
  ENGENV_SetWorkStore(nullptr);
  DrcKept_Reset();
  b->TearDown();
  DrcRun_SetUi(nullptr);
  return out;
}

std::string Report() {
  std::ifstream in(tolva::test::TempDir() + "scaled.drc", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return plat::FromSjis(text.str());
}

// Eight times the standard board holds more findings than the error array:
// the run stops at the limit, says so in its result and its report, and
// reports the findings it holds rather than none.
TEST(DrcScaledBoard, ARunStoppedByTheErrorLimitSaysSoAndReportsItsFindings) {
  const RunResult r = CheckBoard(Scaled(8), 1024);
  EXPECT_EQ(r.result, kDrcRunStoppedAtLimit);
  const std::string report = Report();
  EXPECT_NE(report.find("[エラー数オーバーによる処理中断］"), std::string::npos);
  EXPECT_NE(report.find("[ＤＲＣエラー出力]"), std::string::npos);
  // The report stops at the user's maximum of marks (two a finding).
  EXPECT_EQ(r.errors, 50000);
  EXPECT_NE(report.find("合計 50000("), std::string::npos);
}

// A tenth of the standard board holds some 2,400 findings; with a maximum
// of 1,000 marks the report lists the first 500 and says it stopped there,
// and so does the run's result rather than a finished run's.
TEST(DrcScaledBoard, AReportCutAtTheUsersMaximumOfMarksStopsTheRunsResultToo) {
  seeded_board::Params def = seeded_board::kTenth;
  def.extras.shapedParts = true;
  const RunResult r = CheckBoard(def, 256, 1000);
  EXPECT_EQ(r.result, kDrcRunStoppedAtLimit);
  EXPECT_EQ(r.errors, 500);
  const std::string report = Report();
  EXPECT_NE(report.find("！！！エラーの最大数に達したのでエラー出力を中止します"), std::string::npos);
  EXPECT_NE(report.find("合計   500( 1000)"), std::string::npos);
}

}  // namespace
