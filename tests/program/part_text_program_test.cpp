// The part-derived texts in the running program on the sample board: the
// single assign text picked on a part, turned by the placement panel's mode
// while it hangs on the cursor, placed and finished; the box part texts of
// the parts in a box; the view then shows the design as it is.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "core/base/grid/grid.h"
#include "core/db/figures/text_kind.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/parts/text_panels.h"
#include "editor/parts/text_settings.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "editor/shell/option_panels.h"
#include "platform/paths.h"
#include "tests/program/program_harness.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/sample_board_editor.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = sample_board::kUnitsPerMm;
const sample_board::Part& kR1 = sample_board::kParts[1];

struct Text {
  std::string s;
  int32_t x, y;
  uint32_t flags;
  int16_t level;
};
// The live texts the board did not have.
std::vector<Text> NewTexts() {
  std::vector<Text> out;
  by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t level, TextRec& t) {
    if (t.status & kTextDeleted) return true;
    std::string s;
    for (int i = 0; i < t.count; ++i) s += char(t.codes[i]);
    for (const sample_board::Text& old : sample_board::kTexts)
      if (old.x == t.x && old.y == t.y) return true;
    out.push_back({s, t.x, t.y, t.flags, level});
    return true;
  });
  return out;
}

bool AnyPartHeld() {
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (PdpSymRecord(p)->head & (kPdpHeld | kPdpInUse)) return true;
  return false;
}

struct ProgramPartText : SampleBoardEditor {
  void SetUp() override {
    SampleBoardEditor::SetUp();
    if (HasFatalFailure()) return;
    // The panels write their settings into the design when shown.
    for (PdtTxKind k : {kPdtTxAssign, kPdtTxPart}) {
      TEXT_TxSettings(k).height.store(2.0);
      TEXT_TxSettings(k).mode.store(kPdtPlace0To90);
    }
  }
  QWidget* Panel() {
    MainWndState* st = MAIN_GetState();
    QWidget* p = nullptr;
    tolva::test::PumpEventsUntil([&] {
      p = static_cast<QWidget*>(PANEL_ActiveWindow(st));
      return p && p->isVisible();
    });
    return p;
  }
  void ExpectViewShowsTheDesign() {
    editor->MouseMove(QPoint(-5, -5));
    editor->Settle();
    EXPECT_EQ(DifferentPixels(editor->ViewImage(), editor->DrawnDesign()), 0);
  }
};

TEST_F(ProgramPartText, TheSingleAssignTextTurnsWithThePanelsModeAndStandsWhereClicked) {
  ASSERT_TRUE(editor->MenuId(40360));
  ASSERT_TRUE(editor->WaitPrompt("部品を指定して下さい"));
  QWidget* panel = Panel();
  ASSERT_NE(panel, nullptr);
  auto* mode = panel->findChild<QListWidget*>("1272");
  ASSERT_NE(mode, nullptr);
  editor->Click(editor->Pixel(kR1.x, kR1.y));
  ASSERT_TRUE(editor->WaitPrompt("配置位置を指定して下さい"));
  const QPoint to = editor->Pixel(kR1.x + 3 * kMm, kR1.y + 4 * kMm);
  editor->MouseMove(to);
  const QImage before = editor->ViewImage();
  ASSERT_GT(mode->count(), int(kPdtPlace180To270));
  mode->item(kPdtPlace180To270)->setSelected(true);  // R1 stands at 0 degrees: the text at 180
  ASSERT_TRUE(editor->WaitPrompt("配置位置を指定して下さい"));
  editor->MouseMove(to);
  editor->Settle();
  EXPECT_GT(DifferentPixels(before, editor->ViewImage()), 0) << "the band turned";
  editor->Click(to);
  ASSERT_TRUE(editor->WaitPrompt("部品を指定して下さい"));
  EXPECT_TRUE(NewTexts().empty()) << "pending until the next pick or the finish";
  editor->Click(to, true, true);  // finish
  ASSERT_TRUE(editor->WaitIdle());
  const auto texts = NewTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].s, kR1.name);
  const FmtXY at = OnGrid(to);
  EXPECT_EQ(texts[0].x, at.x);
  EXPECT_EQ(texts[0].y, at.y);
  EXPECT_EQ(texts[0].flags >> 8, 180000u);
  EXPECT_FALSE(AnyPartHeld());
  ExpectViewShowsTheDesign();
}

TEST_F(ProgramPartText, TheBoxPartTextsStandAtTheOriginsOfThePartsInTheBox) {
  ASSERT_TRUE(editor->MenuId(40094));
  ASSERT_TRUE(editor->WaitPrompt("部品を指定して下さい"));
  editor->Click(editor->Pixel(kR1.x - 2 * kMm, kR1.y - 2 * kMm));
  editor->Click(editor->Pixel(kR1.x + 5 * kMm, kR1.y + 2 * kMm));
  ASSERT_TRUE(editor->WaitPrompt("よろしいですか？[Y|N]"));
  EXPECT_TRUE(AnyPartHeld());
  editor->Click(editor->Pixel(kR1.x, kR1.y));  // yes
  ASSERT_TRUE(editor->WaitPrompt("部品を指定して下さい"));
  const auto texts = NewTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].x, kR1.x);
  EXPECT_EQ(texts[0].y, kR1.y);
  EXPECT_FALSE(AnyPartHeld());
  editor->Click(editor->Pixel(kR1.x, kR1.y), true, true);
  ASSERT_TRUE(editor->WaitIdle());
  ExpectViewShowsTheDesign();
}

// The other pick commands, one table row each: R1 boxed and confirmed (its
// assign name at its origin), or R1 or its first pin picked and the text
// placed at a click; the command finished, one new text stands, and the view
// shows the design.
struct PickRow {
  int menu;
  std::vector<Step> steps;
  const char* text;  // what the new text reads, null: not checked
};

void PrintTo(const PickRow& r, std::ostream* os) { *os << r.menu; }

constexpr const char* kPickPart = "部品を指定して下さい";
constexpr const char* kPlace = "配置位置を指定して下さい";

const PickRow kPickRows[] = {
    {.menu = 40093,  // BOXｱｻｲﾝＴＸ
     .steps = {{kPickPart, kR1.x - 2 * kMm, kR1.y - 2 * kMm},
               {kPickPart, kR1.x + 5 * kMm, kR1.y + 2 * kMm},
               {"よろしいですか？[Y|N]", kR1.x, kR1.y},
               {kPickPart, kR1.x, kR1.y, Press::kFinish}},
     .text = "R1"},
    {.menu = 40362,  // SINGLE部品ＴＸ
     .steps = {{kPickPart, kR1.x, kR1.y}, {kPlace, kR1.x + 3 * kMm, kR1.y + 4 * kMm},
               {kPickPart, kR1.x + 3 * kMm, kR1.y + 4 * kMm, Press::kFinish}},
     .text = nullptr},
    {.menu = 40388,  // ﾋﾟﾝ番号TX(単)
     .steps = {{"ピンを指定してください", kR1.x, kR1.y}, {kPlace, kR1.x + 3 * kMm, kR1.y + 4 * kMm},
               {"ピンを指定してください", kR1.x + 3 * kMm, kR1.y + 4 * kMm, Press::kFinish}},
     .text = "1"},
};

struct ProgramPartTextPick : ProgramPartText, ::testing::WithParamInterface<PickRow> {};

TEST_P(ProgramPartTextPick, OneTextStandsForThePickedPartOrPin) {
  const PickRow& row = GetParam();
  ASSERT_TRUE(editor->MenuId(row.menu));
  QPoint last;
  ASSERT_TRUE(Play(*editor, row.steps, &last));
  ASSERT_TRUE(editor->WaitIdle());
  const auto texts = NewTexts();
  ASSERT_EQ(texts.size(), 1u);
  if (row.text) {
    EXPECT_EQ(texts[0].s, row.text);
  }
  EXPECT_FALSE(AnyPartHeld());
  EXPECT_EQ(ViewAgainstDesign(*editor, last), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramPartTextPick, ::testing::ValuesIn(kPickRows));

}  // namespace
