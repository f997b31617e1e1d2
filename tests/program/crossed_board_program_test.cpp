// The small crossed model board (tools/crossed_planes.py: planes on every
// layer crossed by tracks and vias of other nets) taken through the job in
// the running program: the design opened from its file, each plane voided
// from the automatic void's menu, the design rule check run from its dialog,
// the copper written as RS-274X Gerber from its menu. The void leaves no
// piece the plane line cannot draw; the check runs to its end and finds
// every planted pair of tracks at its gap, no plane nearer another net than
// the clearance and none nearer its own net than the same-net rule; the
// Gerber run completes and gerbv reads each file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/files/db_init.h"
#include "core/db/files/design_file.h"
#include "core/db/files/design_reader_internal.h"
#include "core/db/planes/plane_class.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"
#include "core/tables/level_via_layers.h"
#include "core/tables/via_layer_table.h"
#include "core/void/plane_offset.h"
#include "editor/drc/drc_result_model.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/shell/plane_panel_records.h"
#include "tests/editor/plot/gb_fixture.h"
#include "tests/program/whole_job_steps.h"
#include "tests/support/model_board.h"

namespace {

using namespace whole_job;
namespace mb = model_board;

constexpr char kPreset[] = "crossed-small";
constexpr char kName[] = "crossed";

struct CrossedDesign : mb::VoidDesign {
  void TestBody() override {}
};

// The model's board as a designer would have saved it: parts placed as the
// program places them, the check's rules at the model's clearance, and the
// automatic void's panel set to void every kind by that clearance. False
// when it could not be saved.
bool SaveTheBoard(const QJsonObject& model, const std::string& folder, mb::Board* board) {
  CrossedDesign d;
  d.SetUp();
  DDM_Initialize(d.ctx, nullptr);
  *board = mb::Build(d, model, mb::kPlaneLineWidth, mb::PartForm::kProgram);
  seeded_board::CheckTables(d.ctx, seeded_board::Params{});
  // The via layers as the program derives them from the via table.
  TVT_ViaLayerInit_idx(d.ctx, TLV_Get_TlvClass(), 0, 128, TVT_Get_TvtViaLayerTbl(DDM_Open_ViaTable(d.ctx)));
  TLV_ViaLayerNoInit(d.ctx);
  // The board's levels listed and shown, as the level table's dialog leaves them.
  DataPH* levels = TLV_Get_TlvClass();
  static_cast<LevelTableHead*>(DAM_GetPageData(levels))->levelDispNum = TLV_Get_Level_UseNum(levels);
  VoidPanelParam p{};
  for (double& c : p.clearances) c = double(board->clearance) / seeded_board::kUnits;
  std::snprintf(p.netName, sizeof p.netName, "%s", plat::ToSjis("設定なし").c_str());
  p.maxFigures = 1 << 20;
  p.minPerimeter = 0.001;
  bool ok = false;
  if (void* block = PzbGetAutoVoidParam(PZB_Get_PzbClass())) {
    std::memcpy(block, &p, sizeof p);
    DdmPathRecord path;
    TPW_MakePathRecord(plat::WindowsPath(folder).c_str(), (std::string(kName) + ".tpw").c_str(), &path);
    ok = DDM_SaveTPW(nullptr, d.ctx, &path, 0, "crossed board", nullptr) == 1;
  }
  d.TearDown();
  return ok;
}

struct CrossedJob : WholeJob {
  QJsonObject model;
  mb::Board board;

  void SetUp() override {
    const std::string folder = tolva::test::TempDir();
    model = mb::ReadModel(mb::JsonPath(kPreset));
    ASSERT_TRUE(SaveTheBoard(model, folder, &board));
    base = folder + kName;
    ASSERT_TRUE(tolva::program::MakeWorkFile([](DDMContext*) { return true; }));
    // A large view: the catch reaches 3 pixels beyond a side, and the planes
    // lie 0.6 mm apart.
    editor = std::make_unique<tolva::program::Editor>(0, 2000, 1400);
    ASSERT_TRUE(editor->Started());
    ASSERT_TRUE(editor->OpenDesign(base + ".tpw"));
  }

  FmtXY Design(double xUm, double yUm) const {
    return {int32_t(std::lround(xUm * mb::kUnitsPerUm)),
            int32_t(std::lround((board.heightUm - yUm) * mb::kUnitsPerUm))};
  }

  static std::vector<DataPH*> LivePlanesOn(int16_t level) {
    std::vector<DataPH*> out;
    for (DataPH* p = dam_PrevPage(nullptr, kKindPlanes, 1, level); p; p = dam_PrevPage(p, kKindPlanes, 1, level))
      if (!(p->status & kPlanePageDeleted)) out.push_back(p);
    return out;
  }

  // The middle of a side of the model's plane that lies on no other plane's
  // side: the plane catch takes planes of every level by their sides.
  FmtXY UniquePoint(const QJsonObject& plane) const {
    const auto side = [](const QJsonArray& pts, int i) {
      const QJsonArray a = pts[i].toArray(), b = pts[(i + 1) % pts.size()].toArray();
      return std::array<double, 4>{a[0].toDouble(), a[1].toDouble(), b[0].toDouble(), b[1].toDouble()};
    };
    const QJsonArray own = plane["points"].toArray();
    for (int i = 0; i < own.size(); ++i) {
      const auto s = side(own, i);
      const double mx = (s[0] + s[2]) / 2, my = (s[1] + s[3]) / 2;
      bool shared = false;
      for (const QJsonValue& v : model["polygons"].toArray()) {
        const QJsonArray other = v.toObject()["points"].toArray();
        if (other == own) continue;
        for (int k = 0; k < other.size() && !shared; ++k) {
          const auto o = side(other, k);
          const double dx = o[2] - o[0], dy = o[3] - o[1];
          const double t = std::clamp(((mx - o[0]) * dx + (my - o[1]) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
          shared = std::hypot(o[0] + t * dx - mx, o[1] + t * dy - my) < 550;  // um: beyond the catch's reach
        }
      }
      if (!shared) return Design(mx, my);
    }
    ADD_FAILURE() << "no side of its own";
    return {};
  }

  // 自動ボイド on the model's plane, picked on a side of its own with its
  // level active; waits until the void has replaced it.
  void VoidPlane(const QJsonObject& plane) {
    const QJsonArray layers = model["board"].toObject()["layers"].toArray();
    const int16_t level = mb::LevelOf(layers, plane["layer"].toString());
    const FmtXY at = UniquePoint(plane);
    const size_t before = LivePlanesOn(level).size();
    ASSERT_NO_FATAL_FAILURE(ChooseLevel(level));
    ASSERT_TRUE(tolva::program::StartAutoVoid(*editor, at));
    ASSERT_TRUE(tolva::test::PumpEventsUntil(
        [&] {
          const auto live = LivePlanesOn(level);
          if (live.size() <= before) return false;
          for (const DataPH* p : live)
            if (p->status & 0x6000u) return false;
          return true;
        },
        60000))
        << "the void of the " << plane["net"].toString().toStdString() << " plane on level " << level << ": "
        << editor->Prompt();
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    editor->Click(editor->Pixel(0, 0), true, true);  // finish
    ASSERT_TRUE(editor->WaitIdle());
  }
};

TEST_F(CrossedJob, TheSmallCrossedBoardIsVoidedCheckedAndWrittenInTheProgram) {
  for (const QJsonValue& plane : model["polygons"].toArray()) ASSERT_NO_FATAL_FAILURE(VoidPlane(plane.toObject()));

  // Every stored piece is copper the plane line draws.
  size_t pieces = 0, undrawable = 0;
  {
    DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
    for (int16_t level : board.levels)
      for (DataPH* p : LivePlanesOn(level)) {
        ++pieces;
        if (DataPH* copy = OFFSET(ctx, nullptr, p, 1))
          MemFree(nullptr, copy, nullptr);
        else
          ++undrawable;
      }
    DDM_Close(ctx);
  }
  EXPECT_GT(pieces, 50u);
  EXPECT_EQ(undrawable, 0u);

  ASSERT_NO_FATAL_FAILURE(RunCheck(false));
  EXPECT_NE(plat::FromSjis(Read(base + ".drc")).find("[ＤＲＣ終了]"), std::string::npos);
  DrcResultModel list;
  ASSERT_EQ(list.Open(plat::WindowsPath(base + ".drc")), DrcResultStatus::kOk);
  std::string all;
  for (int32_t i = 1; i <= list.View().list.Count(); ++i) all += plat::FromSjis(list.View().list.entries[size_t(i)].text) + "\n";
  // The planted pairs of tracks, each at its place and its gap.
  for (const QJsonValue& v : model["plants"].toArray()) {
    const QJsonObject plant = v.toObject();
    const FmtXY at = Design(plant["x"].toDouble(), plant["y"].toDouble());
    char gap[32];
    std::snprintf(gap, sizeof gap, "接触%.5fmm", plant["gap"].toDouble() / 1000);
    bool found = false;
    for (int32_t i = 1; i <= list.View().list.Count() && !found; ++i) {
      const DrcResultEntry& e = list.View().list.entries[size_t(i)];
      const int32_t slack = 500 * mb::kUnitsPerUm;
      const bool near = e.kind == 1 && std::min(e.place[0], e.place[2]) - slack <= at.x &&
                        at.x <= std::max(e.place[0], e.place[2]) + slack &&
                        std::min(e.place[1], e.place[3]) - slack <= at.y &&
                        at.y <= std::max(e.place[1], e.place[3]) + slack;
      const std::string text = plat::FromSjis(e.text);
      found = near && text.rfind("信号ラインと信号ライン", 0) == 0 && text.find(gap) != std::string::npos;
    }
    EXPECT_TRUE(found) << "the planted pair at " << plant["x"].toInt() << "," << plant["y"].toInt() << " um, gap "
                       << plant["gap"].toInt() << " um\n"
                       << all;
  }
  // No plane comes nearer another net than the clearance (pieces of one net
  // nearer each other than the same-net rule are that rule's findings).
  for (size_t at = 0, end; at < all.size(); at = end + 1) {
    end = all.find('\n', at);
    const std::string line = all.substr(at, end - at);
    if (line.find("塗込み") != std::string::npos && line.find("同ネット塗込み") == std::string::npos)
      ADD_FAILURE() << line;
  }
  EXPECT_EQ(all.find("塗り込みオフセット"), std::string::npos) << all;
  // Nor does one net's plane come nearer itself than the same-net rule: the
  // pieces are the copper the line draws, and a few short edges where a
  // clearance nicks a plane's edge are no neck.
  EXPECT_EQ(all.find("同ネット塗込み"), std::string::npos) << all;

  // The Gerber dialog with a D-code given to every base size in its table.
  ASSERT_NO_FATAL_FAILURE(WriteGerber(+[](GbOutParam* p) {
    for (int32_t i = 1; p->apertureTbl && i <= p->apertureTbl->count; ++i)
      p->apertureTbl->rows[i].dcode = int16_t(9 + i);
    return TwoCopperFiles(p);
  }));
  const std::string summary = plat::FromSjis(Read(base + ".gbs"));
  EXPECT_EQ(summary.find("Ｄコード未設定"), std::string::npos) << summary;
  for (const char* g : {".G01", ".G02"}) {
    std::string complaints, exported;
    GB_SKIP_WITHOUT_GERBV(gb_test::GerbvComplaints(base + g, &complaints, &exported));
    EXPECT_EQ(complaints, "") << g;
    EXPECT_FALSE(exported.empty()) << g;
  }
}

}  // namespace
