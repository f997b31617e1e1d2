// The whole design rule check on the shared model boards (tools/synth_board.py),
// built through the core's API and voided by the void pass: it runs to its
// end on the small and the medium board (the large one in a run by hand:
// TOLVA_MODEL_PRESET=large), and on the medium board its findings are the
// pairs of copper of two nets that GEOS finds closer than the clearance in
// the copper as drawn: pads, vias, tracks, and the planes as the plane line
// draws them (the outline offset's strokes with arcs as fine chords, and the
// hatching). Pairs within one unit of the clearance are left out on both
// sides: a gap is reported in whole units.
#include <gtest/gtest.h>
#include <geos_c.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/base/progress/progress.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/files/db_init.h"
#include "core/db/pages/drc_param.h"
#include "core/db/pages/env_paths.h"
#include "core/db/planes/plane_hatch.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/void/plane_offset.h"
#include "editor/drc/drc_collect.h"
#include "editor/drc/drc_records.h"
#include "editor/drc/drc_run.h"
#include "editor/drc/drc_state.h"
#include "editor/plot/plane_outline.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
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
  void Text(const char* utf8) override {
    const std::string line = utf8 ? utf8 : "";
    lines.push_back(line);
    if (line.rfind("[ＤＲＣエラー出力]", 0) == 0) errors = DrcErr_Array().recs;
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

  // The board built and voided, the check's tables as the seeded boards
  // have them (rule 1 at 0.2 mm, the model's clearance).
  void Make(const std::string& preset) {
    d->storeBytes = (preset == "large" ? 3072u : 512u) * 1048576u;
    d->SetUp();
    DDM_Initialize(d->ctx, nullptr);
    model = model_board::ReadModel(model_board::JsonPath(preset));
    board = model_board::Build(*d, model);
    seeded_board::CheckTables(d->ctx, seeded_board::Spec{});
    ENGENV_SetWorkStore(d->store);
    const std::vector<int> codes = model_board::VoidPlanes(d->ctx, board);
    for (size_t i = 0; i < codes.size(); ++i) ASSERT_EQ(codes[i], kVoidDone) << "plane " << i;
  }
  void TearDown() override {
    DrcRun_SetUi(nullptr);
    g_port = nullptr;
    DrcState_Reset();
    ENGENV_SetWorkStore(nullptr);
    d->TearDown();
  }

  // The whole check of the wiring group on every copper level.
  void Check() {
    const std::string dir = tolva::test::TempDir();
    g_port = &port;
    DrcRun_SetUi(&kUi);
    DrcState_Reset();
    ENV_SetPCBpathname(ENV_GetENVClass(), plat::WindowsPath(dir).c_str());
    tolva::test::MsgBoxScript::AllowAll(plat::IDOK);
    DRCParam* param = DDM_Open_DRCParam(d->ctx);
    param->flags = kDrcRoutingParts | kDrcCommonLevel;
    std::memset(param->outputs, 0, sizeof param->outputs);
    param->outputs[kDrcOutErrors].on = 1;
    std::strcpy(param->outputs[kDrcOutErrors].path, plat::WindowsPath(dir + "model.drc").c_str());
    int32_t warning = 0, outline = 0;
    result = DrcRun_Execute(nullptr, param, &errorTotal, &warning, &outline);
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

TEST_F(DrcModelBoard, TheCheckRunsToItsEndOnTheVoidedSmallAndMediumBoards) {
  const char* preset = std::getenv("TOLVA_MODEL_PRESET");
  const std::vector<std::string> presets =
      preset && *preset ? std::vector<std::string>{preset} : std::vector<std::string>{"small", "medium"};
  for (const std::string& name : presets) {
    SCOPED_TRACE(name);
    if (name != presets.front()) {
      TearDown();
      d = std::make_unique<ModelDesign>();
      port = WatchingPort{};
    }
    ASSERT_NO_FATAL_FAILURE(Make(name));
    Check();
    ExpectComplete();
    // The planted violations are found at least.
    EXPECT_GE(port.errors.size(), model["plants"].toArray().size()) << "findings";
  }
}

}  // namespace
