// Part update in the running program: the menu refuses a board without a
// ratsnest level; with one but no part of a library shape it opens nothing;
// with parts from the library the dialog (with its pictures of the modes)
// replaces their symbol by another one, and the design and the view show
// the new parts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/parts/part_class.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "editor/parts/part_marked.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/board_fixture.h"
#include "tests/program/library_parts.h"
#include "tests/program/design_run_steps.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::FileDialogScript;
using tolva::test::MsgBoxScript;

// The sample board with level 3 made a ratsnest level.
bool BoardWithRats(DDMContext* ctx) {
  if (!BuildBoard(ctx)) return false;
  int32_t n = 0;
  LevelRec* rows = TLV_LevelRows(DDM_Open_LevelTable(ctx), &n);
  if (!rows || n < 3) return false;
  rows[3].levelCode = (rows[3].levelCode & ~0xFu) | kLevDataTypeRats;
  return true;
}

// The live parts of the part name: {assign, pin count}, by assign.
std::vector<std::pair<std::string, int>> PartsNamed(const char* partName) {
  std::vector<std::pair<std::string, int>> out;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
    const SymbolRec* s = PdpSymRecord(p);
    if ((s->head & kPdpDeleted) || std::strcmp(s->partName, partName) != 0) continue;
    DataPH* pins = PDP_GetCripSymUsePinData(p);
    out.push_back({s->assignName, pins ? dam_Get_cnt_of_DataPH(pins) : -1});
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ProgramPartUpdate, WithoutARatsnestLevelTheMenuSaysSo) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  MsgBoxScript::Expect("ラッツ層の設定がありません。");
  ASSERT_TRUE(editor.MenuId(40305));
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "警　告");
}

TEST(ProgramPartUpdate, WithARatsnestLevelButNoPartFromTheLibraryNoDialogOpens) {
  ASSERT_TRUE(MakeWorkFile(BoardWithRats));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  bool opened = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d || d->objectName() != "225") return;
    opened = true;
    d->findChild<QPushButton*>("2")->click();
  });
  poll.start(10);
  ASSERT_TRUE(editor.MenuId(40305));
  ASSERT_TRUE(editor.WaitIdle());
  editor.Settle();
  poll.stop();
  EXPECT_FALSE(opened);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST(ProgramPartUpdate, TheDialogGivesTwoPlacedPartsAnotherSymbolAndEmptiesItsNames) {
  ASSERT_TRUE(MakeWorkFile(BoardWithRats));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(WriteLibraryPart("RES", 2, redraw_board::kPinRow));
  ASSERT_TRUE(WriteLibraryPart("RES2", 3, redraw_board::kPinRow));
  ASSERT_NE(PlaceLibraryPart("RES", "R1", "RA", 10 * kMm, 10 * kMm), nullptr);
  ASSERT_NE(PlaceLibraryPart("RES", "R2", "RA", 10 * kMm, 20 * kMm), nullptr);
  using Parts = std::vector<std::pair<std::string, int>>;
  ASSERT_EQ(PartsNamed("RA"), (Parts{{"R1", 2}, {"R2", 2}}));

  std::vector<std::string> seen;  // what the dialog showed, step by step
  bool done = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (done || !d || d->objectName() != "225") return;
    done = true;
    auto* list = d->findChild<QListWidget*>("1489");
    auto* newSymbol = d->findChild<QLineEdit*>("1497");
    auto text = [&](const char* id) { return d->findChild<QLineEdit*>(id)->text().toStdString(); };
    auto focusNewSymbol = [&] {
      QFocusEvent in(QEvent::FocusIn);
      QApplication::sendEvent(newSymbol, &in);
    };
    auto* run = d->findChild<QPushButton*>("1");
    for (const char* picture : {"340", "344", "345", "346"}) {
      auto* label = d->findChild<QLabel*>(picture);
      if (!label || label->pixmap().isNull()) seen.push_back(std::string("no picture ") + picture);
    }
    // The request's level 25 is no ratsnest level: the first one is chosen.
    seen.push_back(d->findChild<QComboBox*>("1511")->currentText().toStdString());
    auto rowOfRa = [&] {
      for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().startsWith("RA ")) return i;
      return -1;
    };
    const int ra = rowOfRa();
    seen.push_back(ra < 0 ? "no row RA" : list->item(ra)->text().toStdString());
    list->setCurrentRow(ra);
    d->findChild<QRadioButton*>("1494")->click();  // another symbol
    seen.push_back(text("1495"));
    // The old symbol's file in another case is refused; another file is taken.
    FileDialogScript::Answer(LibraryFolder() + "res.CHI");
    MsgBoxScript::Expect("更新前のシンボルと同じです。");
    focusNewSymbol();
    seen.push_back("new symbol: " + text("1497"));
    FileDialogScript::Answer(LibraryFolder() + "RES2.chi");
    focusNewSymbol();
    seen.push_back("new symbol: " + text("1497"));
    MsgBoxScript::Expect("シンボル［RES］を［RES2］に\n2個更新します。よろしいですか？");
    run->click();
    seen.push_back(rowOfRa() < 0 ? "no row RA" : list->item(rowOfRa())->text().toStdString());
    seen.push_back("names: " + text("1496") + text("1495") + text("1498") + text("1497"));
    MsgBoxScript::Expect("更新前の部品が指定されていません。");
    run->click();
    d->findChild<QPushButton*>("2")->click();
  });
  poll.start(10);
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(editor.MenuId(40305));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return done && QApplication::activeModalWidget() == nullptr; }));
  poll.stop();
  ASSERT_TRUE(editor.WaitIdle());
  // What the dialog's updates reported; the run repaints the whole view
  // once (the rest are the boxes that closed over it), nothing marked.
  EXPECT_EQ(ReportRuns(TZMC_TestTakeReports()), (std::vector<std::string>{"2@12304"}));
  EXPECT_EQ(port.wholes.load(), 3);
  EXPECT_EQ(port.parts.load(), 0);
  EXPECT_EQ(MarkedFigures(), 0);
  ASSERT_EQ(seen.size(), 7u);
  EXPECT_EQ(seen[0].substr(0, 6), "    3 ") << seen[0];
  EXPECT_EQ(seen[1].substr(0, 3), "RA ") << seen[1];
  EXPECT_NE(seen[1].find("RES "), std::string::npos) << seen[1];
  EXPECT_EQ(seen[2], "RES");
  EXPECT_EQ(seen[3], "new symbol: ");
  EXPECT_EQ(seen[4], "new symbol: RES2");
  EXPECT_NE(seen[5].find("RES2"), std::string::npos) << "the list shows the new symbol: " << seen[5];
  EXPECT_EQ(seen[6], "names: ");
  ASSERT_EQ(MsgBoxScript::Shown().size(), 3u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "部品更新");
  EXPECT_EQ(PartsNamed("RA"), (Parts{{"R1", 3}, {"R2", 3}})) << "both parts carry the three pads of RES2";
  editor.Settle();
  EXPECT_EQ(DifferentPixels(editor.ViewImage(), editor.DrawnDesign()), 0);
}

}  // namespace
