// The written report holds every finding of the run: a board of some
// thousands of findings (the report's lines reach the file in many blocks)
// checked whole, its error array against its report.
#include "tests/editor/drc/drc_report_findings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/base/progress/progress.h"
#include "core/db/files/db_init.h"
#include "core/db/pages/drc_param.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "editor/drc/drc_run.h"
#include "editor/drc/drc_state.h"
#include "platform/paths.h"
#include "tests/support/seeded_board.h"
#include "tests/support/test_env.h"

namespace {

// The run's window: takes the findings when the error output begins.
struct TakingPort : ProgressPort {
  const DRCParam* param = nullptr;
  drc_report_findings::Findings findings;
  void Text(const char* utf8) override {
    // Only the start of the text is compared, so whatever follows the phase name does not matter.
    // The param member must be set before the run, since the findings are worded with it.
    if (utf8 && std::string(utf8).rfind("[ＤＲＣエラー出力]", 0) == 0) findings.Take(param);
  }
  void Pos(int32_t, int32_t) override {}
  int IsCancel() override { return 0; }
};

// The run's callbacks are plain functions without user data, so Start can reach the port only
// through this global. It has to be set before the run and cleared before the port goes out of
// scope.
TakingPort* g_port = nullptr;
ProgressPort* Start(plat::Hwnd, const char*, int) { return g_port; }
void End() {}
bool GoOn(plat::Hwnd, const std::string&) { return true; }
void Stopped(plat::Hwnd) {}
constexpr DrcRunUi kUi{&Start, &End, &GoOn, &Stopped};

struct Board : void_passes_test::VoidDesign {
  // GoogleTest leaves TestBody pure virtual. Defining it lets the test create this fixture by
  // hand, and the test must then call SetUp and TearDown itself.
  void TestBody() override {}
};

TEST(DrcReportFindings, TheWrittenReportHoldsEveryFindingOfTheRun) {
  seeded_board::Params def = seeded_board::kTenth;
  def.extras.shapedParts = true;
  auto b = std::make_unique<Board>();
  b->storeBytes = 256u * 1048576u;
  b->SetUp();
  DDM_Initialize(b->ctx, nullptr);
  seeded_board::Build(*b, def);
  seeded_board::CheckTables(b->ctx, def);
  ENGENV_SetWorkStore(b->store);
  DrcKept_Reset();
  const std::string dir = tolva::test::TempDir();
  ENV_SetPCBpathname(ENV_Of(DDM_SessionContext()), plat::WindowsPath(dir).c_str());
  tolva::test::MsgBoxScript::AllowAll(plat::IDOK);
  DRCParam* param = DDM_Open_DRCParam(b->ctx);
  param->flags = kDrcRoutingParts | kDrcCommonLevel | kDrcNoHoleCheck;
  // All outputs are cleared first, so the error report enabled next is the only one requested.
  std::memset(param->outputs, 0, sizeof param->outputs);
  param->outputs[kDrcOutErrors].on = 1;
  std::strcpy(param->outputs[kDrcOutErrors].path, plat::WindowsPath(dir + "findings.drc").c_str());
  TakingPort port;
  port.param = param;
  g_port = &port;
  DrcRun_SetUi(&kUi);
  int32_t errors = 0, warning = 0, outline = 0;
  const int32_t result = DrcRun_Execute(nullptr, param, &errors, &warning, &outline);
  DrcRun_SetUi(nullptr);
  g_port = nullptr;

  EXPECT_EQ(result, 1);
  EXPECT_GT(port.findings.texts.size(), 1000u) << "a board of many findings";
  // The run's own error count is checked against the collected texts before those are compared
  // with the file, so a disagreement shows on which side it lies.
  EXPECT_EQ(errors, static_cast<int32_t>(port.findings.texts.size()));
  drc_report_findings::ExpectEveryFindingReported(port.findings, dir + "findings.drc");

  // The engine's pointer to the work store is dropped before the board behind it is torn down.
  ENGENV_SetWorkStore(nullptr);
  DrcKept_Reset();
  b->TearDown();
}

}  // namespace
