// The QFP generator in the running program: "QFP作成" from the menu runs the
// generator's dialog (answered by script through its model: the values typed
// into the keyboard boxes, the terminal's level and line chosen, then
// "作業画面に展開"), and the command places the 40-pin part at the clicked
// point; the design then holds its pins. The SOP and BGA generators likewise.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "dialogs/footprint/chi_gen_model.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/din_request.h"
#include "keyin/quillet_test_hook.h"
#include "tests/program/board_fixture.h"
#include "tests/program/design_run_steps.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

std::set<std::pair<int32_t, int32_t>> LiveVias() {
  std::set<std::pair<int32_t, int32_t>> out;
  by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) {
    if (!FigIsDeleted(r)) out.insert({r.p.pos.x, r.p.pos.y});
    return true;
  });
  return out;
}

int Answer(zev::ChiGenModel& m) {
  using namespace zev;
  // The edge case of the QFP: 10 x 10 pins at 0.5, L = 1, X = Y = 12.
  const std::pair<int, const char*> values[] = {{kChiTermLen, "1"},  {kChiPitch, "0.5"},  {kChiSpanX, "12"},
                                                {kChiSpanY, "12"},   {kChiCountX, "10"},  {kChiCountY, "10"},
                                                {kChiDummyVia, "1"}};
  for (const auto& [id, typed] : values) {
    quillet::ScriptAnswer({{typed}});
    if (!m.Enter(id, nullptr)) return 0;
  }
  m.SelectList(kChiTermLevel, 1);
  // A terminal line narrower than the terminal.
  const ChiGenTables& t = m.Tables();
  for (int32_t i = 0; i < int32_t(t.lines.size()); ++i) {
    const int32_t size = ChiGenRowSize(t, t.lines, i);
    if (size > 0 && size < 100000) {
      m.SelectList(kChiTermLine, i);
      break;
    }
  }
  m.SetFolderText(tolva::test::TempDir() + "parts");
  tolva::test::MsgBoxScript::Expect("実行します", plat::IDYES);
  return m.Expand(nullptr);
}

TEST(ProgramFootprintMake, QfpFromTheMenuPlacesFortyPinsAtThePoint) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  std::filesystem::create_directories(tolva::test::TempDir() + "parts");
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  const auto before = LiveVias();
  zev::ChiGenSetDialogHook(Answer);
  ASSERT_TRUE(editor.MenuId(40440));  // QFP作成
  const bool asked = editor.WaitRequest(DIN_REQ_POINT);
  zev::ChiGenSetDialogHook(nullptr);
  ASSERT_TRUE(asked);
  const int32_t px = 15 * kMm, py = 28 * kMm;
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  editor.Click(editor.Pixel(px, py));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return LiveVias().size() >= before.size() + 40; }));
  editor.Click(editor.Pixel(px, py), true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());
  editor.Settle();
  // Each placed record registered as it was stored, the placing shape
  // deleted, then the members asked to redraw (they show what was added only
  // on it); the whole view drawn again once; no figure record is left in
  // use.
  EXPECT_EQ(ReportRuns(TZMC_TestTakeReports()),
            (std::vector<std::string>{"1@147472*40", "1@81920*40", "2@12304", "3@0"}));
  EXPECT_EQ(port.wholes.load(), 1);
  EXPECT_EQ(port.parts.load(), 0);
  EXPECT_EQ(MarkedFigures(), 0);
  auto after = LiveVias();
  for (const auto& v : before) after.erase(v);
  ASSERT_EQ(after.size(), 40u);
  // Pins 1, 10, 11, 21, 31 and 40 of the edge case, about the point.
  for (const auto& [x, y] : {std::pair{-225000, -550000}, {225000, -550000}, {550000, -225000}, {225000, 550000},
                             {-550000, 225000}, {-550000, -225000}})
    EXPECT_TRUE(after.count({px + x, py + y})) << x << ", " << y;
  // The dummy part file is gone again.
  EXPECT_FALSE(std::filesystem::exists(tolva::test::TempDir() + "parts/ZEVDummyCHI)(.chi"));
}

// The chip generator from the menu with the terminal length left empty: its
// refusal names the field, and nothing is placed.
TEST(ProgramFootprintMake, AChipWithAnEmptyFieldIsRefusedNamingTheField) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  std::filesystem::create_directories(tolva::test::TempDir() + "parts");
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  const auto before = LiveVias();
  tolva::test::MsgBoxScript::Clear();
  zev::ChiGenSetDialogHook([](zev::ChiGenModel& m) {
    using namespace zev;
    for (const auto& [id, typed] : {std::pair{kChiSpanX, "4"}, std::pair{kChiDummyVia, "1"}}) {
      quillet::ScriptAnswer({{typed}});
      if (!m.Enter(id, nullptr)) return 0;
    }
    m.SelectList(kChiTermLevel, 1);
    m.SetFolderText(tolva::test::TempDir() + "parts");
    tolva::test::MsgBoxScript::Expect("未入力の項目があります\n（端子長）");
    return m.Expand(nullptr);
  });
  ASSERT_TRUE(editor.MenuId(40442));  // CHIP作成
  const bool idle = editor.WaitIdle();
  zev::ChiGenSetDialogHook(nullptr);
  ASSERT_TRUE(idle);
  const auto& shown = tolva::test::MsgBoxScript::Shown();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front().text, "未入力の項目があります\n（端子長）");
  EXPECT_EQ(LiveVias(), before);
}

// The SOP and BGA generators from the menu, one table row each: the values
// typed into the fields of that kind's dialog, the
// terminal's level and a line narrower than it chosen, then "作業画面に展開";
// the part is placed at the click with that many pins.
struct GenRow {
  int menu;
  std::vector<std::pair<int, const char*>> values;
  size_t pins;
};

void PrintTo(const GenRow& r, std::ostream* os) { *os << r.menu; }

const GenRow kGenRows[] = {
    {.menu = 40441,  // SOP作成: 2 x 5 pins at 1.27
     .values = {{zev::kChiTermLen, "1"}, {zev::kChiPitch, "1.27"}, {zev::kChiSpanY, "6"}, {zev::kChiCountX, "5"},
                {zev::kChiDummyVia, "1"}},
     .pins = 10},
    {.menu = 40443,  // BGA作成: 3 x 2 balls at 1 mm
     .values = {{zev::kChiBgaColumns, "3"}, {zev::kChiBgaRows, "2"}, {zev::kChiBgaPitchX, "1"},
                {zev::kChiBgaPitchY, "1"}},
     .pins = 6},
};

const GenRow* gRow = nullptr;

int AnswerRow(zev::ChiGenModel& m) {
  using namespace zev;
  for (const auto& [id, typed] : gRow->values) {
    quillet::ScriptAnswer({{typed}});
    if (!m.Enter(id, nullptr)) return 0;
  }
  m.SelectList(kChiTermLevel, 1);
  // The narrowest terminal line there is.
  const ChiGenTables& t = m.Tables();
  int32_t narrowest = -1;
  for (int32_t i = 0; i < int32_t(t.lines.size()); ++i) {
    const int32_t size = ChiGenRowSize(t, t.lines, i);
    if (size > 0 && (narrowest < 0 || size < ChiGenRowSize(t, t.lines, narrowest))) narrowest = i;
  }
  if (narrowest >= 0) m.SelectList(kChiTermLine, narrowest);
  m.SetFolderText(tolva::test::TempDir() + "parts");
  tolva::test::MsgBoxScript::Expect("実行します", plat::IDYES);
  return m.Expand(nullptr);
}

class ProgramFootprintKinds : public ::testing::TestWithParam<GenRow> {};

TEST_P(ProgramFootprintKinds, ThePartIsPlacedAtThePointWithItsPins) {
  const GenRow& row = GetParam();
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  std::filesystem::create_directories(tolva::test::TempDir() + "parts");
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  const auto before = LiveVias();
  tolva::test::MsgBoxScript::Clear();
  gRow = &row;
  zev::ChiGenSetDialogHook(AnswerRow);
  ASSERT_TRUE(editor.MenuId(row.menu));
  const bool asked = editor.WaitRequest(DIN_REQ_POINT);
  zev::ChiGenSetDialogHook(nullptr);
  quillet::ClearScript();
  ASSERT_TRUE(asked) << (tolva::test::MsgBoxScript::Shown().empty() ? "" : tolva::test::MsgBoxScript::Shown().back().text);
  const int32_t px = 15 * kMm, py = 28 * kMm;
  editor.Click(editor.Pixel(px, py));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return LiveVias().size() >= before.size() + row.pins; }));
  editor.Click(editor.Pixel(px, py), true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(LiveVias().size(), before.size() + row.pins);
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  EXPECT_EQ(DifferentPixelsBesides(editor.ViewImage(), editor.DrawnDesign(), editor.Pixel(px, py)), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramFootprintKinds, ::testing::ValuesIn(kGenRows));

}  // namespace
