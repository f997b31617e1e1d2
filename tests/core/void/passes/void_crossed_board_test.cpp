// The void on the crossed model boards, whose planes on every layer are
// crossed by tracks and vias of other nets (model_board_audit.h): every
// plane voided, no stored piece nearer than the clearance to another net's
// copper, no two pieces of one net nearer each other than the check's
// same-net fill gap unless they touch, and every piece one the plane outline
// offset draws (so that the check and the outputs never stop on one), and
// no stored area the plane line does not draw (spurs and necks narrower
// than the line): what is stored is the copper written. The small board in
// the suite with plane lines
// of 250 and 500 um; the others by hand:
//   TOLVA_MODEL_PRESET=crossed-medium TOLVA_PLANE_LINE=25000 core_tests
//     --gtest_also_run_disabled_tests --gtest_filter='VoidCrossedBoard.DISABLED_*'
// TOLVA_AUDIT_LEVEL=N voids and audits the planes of copper level N alone
// (a plane's void reads only its own level), to go over one finding again
// in minutes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/db/pages/environ_table.h"
#include "tests/core/void/passes/model_board_audit.h"

namespace {

struct VoidCrossedBoard : model_board::VoidDesign, ::testing::WithParamInterface<int32_t> {
  void SetUp() override {
    storeBytes = 2048u * 1048576u;
    VoidDesign::SetUp();
    // The settings a design made in the program starts with (the check's
    // same-net fill gap among them).
    ASSERT_EQ(ENV_Initialize(ctx), 1);
  }
  void VoidAndAudit(const std::string& preset, int32_t line, int16_t onlyLevel = 0) {
    const QJsonObject m = model_board::ReadModel(model_board::JsonPath(preset));
    model_board::Board b = model_board::Build(*this, m, line);
    if (onlyLevel != 0) OnlyLevel(&b, onlyLevel);
    const std::vector<int> codes = model_board::VoidPlanes(ctx, b);
    for (size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(codes[i], kVoidDone) << "plane " << i;
    const model_board_audit::Findings f = model_board_audit::Audit(ctx, m, b, line);
    RecordProperty("pieces", f.pieces);
    EXPECT_GE(f.pieces, int(b.planes.size()));
    for (const std::string& s : f.undrawn) ADD_FAILURE() << "no drawn copy: " << s;
    for (const std::string& s : f.shorts) ADD_FAILURE() << "under the clearance: " << s;
    for (const std::string& s : f.twins) ADD_FAILURE() << "stored twice: " << s;
    for (const std::string& s : f.slivers) ADD_FAILURE() << "nearer its own net than the same-net gap: " << s;
    for (const std::string& s : f.spurs) ADD_FAILURE() << "stored and not drawn: " << s;
    RecordProperty("spur_area_mm2", std::to_string(f.spurArea / 1e10));
  }
  // Leaves the board only the planes of LEVEL, in their order.
  void OnlyLevel(model_board::Board* b, int16_t level) {
    std::vector<DAMPageNo> planes;
    for (DAMPageNo no : b->planes)
      if (DAM_GetPageHeader(DAM_GetPage(dam(), no))->key[0].value == level) planes.push_back(no);
    b->planes = planes;
    b->levels = {level};
  }
};

struct VoidCrossedSmallBoard : VoidCrossedBoard {};

TEST_P(VoidCrossedSmallBoard, EveryPieceKeepsTheClearanceAndIsTheCopperTheLineDraws) {
  VoidAndAudit("crossed-small", GetParam());
}

INSTANTIATE_TEST_SUITE_P(PlaneLines, VoidCrossedSmallBoard, ::testing::Values(25000, 50000));

TEST_F(VoidCrossedBoard, DISABLED_ThePresetOfTheEnvironment) {
  const char* preset = std::getenv("TOLVA_MODEL_PRESET");
  const char* line = std::getenv("TOLVA_PLANE_LINE");
  const char* level = std::getenv("TOLVA_AUDIT_LEVEL");
  VoidAndAudit(preset && *preset ? preset : "crossed-medium",
               line && *line ? std::atoi(line) : model_board::kPlaneLineWidth,
               int16_t(level && *level ? std::atoi(level) : 0));
}

}  // namespace
