// The placed-parts list: its natural and symbol sorts, filters, lines, the
// lock and placement edits written into the design and reported, and the
// window's red locked lines and refusals without a line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/files/db_init.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/work_file_internal.h"
#include "editor/parts/part_list_out.h"
#include "editor/parts/placed_parts_list.h"
#include "editor/parts/placed_parts_list_dialog.h"
#include "editor/shell/engine_env.h"
#include "platform/sjis.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

// A row as the gathering would deliver it, unlocked and with placement 0. Row number and element
// number are both n.
PartListRow Row(const char* assign, const char* symbol = "", int32_t n = 0) {
  PartListRow r{};
  std::strcpy(r.assignName, assign);
  std::strcpy(r.shapeName, symbol);
  r.rowNo = n, r.elementNo = n, r.side = kSideNormal;
  return r;
}

std::vector<std::string> Assigns(const std::vector<PartListRow>& rows) {
  std::vector<std::string> out;
  for (const PartListRow& r : rows) out.push_back(r.assignName);
  return out;
}

std::vector<PartListRow> Rows(std::vector<const char*> assigns) {
  std::vector<PartListRow> rows;
  // Each row is numbered by its place in the input, which the sort test compares with the places
  // afterwards.
  for (const char* a : assigns) rows.push_back(Row(a, "", int32_t(rows.size())));
  return rows;
}

// Digits inside a name compare as a number, so R2 comes before R10, and R007 counts as 7 and
// precedes R8. Signs come before digits and digits before letters.
TEST(PlacedPartsSort, AssignNamesSortByTheirNumbersAndTiesKeepTheirOrder) {
  struct Case {
    std::vector<const char*> in, out;
  } cases[] = {
      {{"R10", "R2", "C3", "10", "2A", "1"}, {"1", "2A", "10", "C3", "R2", "R10"}},
      {{"R10", "R2", "C3", "10", "2A", "1", "#1"}, {"#1", "1", "2A", "10", "C3", "R2", "R10"}},
      {{"R1", "C2", "C1", "", "r1"}, {"", "C1", "C2", "R1", "r1"}},  // empty first, case ignored, ties kept
      {{"U", "R007", "R10", "R8"}, {"R007", "R8", "R10", "U"}},
      {{"R99999999999999999999", "R2"}, {"R2", "R99999999999999999999"}},  // numbers past 64 bits
  };
  for (const Case& c : cases) {
    std::vector<PartListRow> rows = Rows(c.in);
    PlacedParts_SortByAssign(rows);
    std::vector<std::string> expected(c.out.begin(), c.out.end());
    EXPECT_EQ(Assigns(rows), expected) << c.in[0];
    // The row number belongs to the place, not to the part. In the first case "1" enters with row
    // number 5 and must have 0 once it has moved to the front.
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].rowNo, int32_t(i)) << "the order stays in place";
  }
  // The empty symbol comes first. "dip14" and "DIP14" are equal without regard to case, so C stays
  // before D.
  std::vector<PartListRow> rows{Row("A", "SOP8"), Row("B", ""), Row("C", "dip14"), Row("D", "DIP14")};
  PlacedParts_SortBySymbol(rows);
  EXPECT_EQ(Assigns(rows), (std::vector<std::string>{"B", "C", "D", "A"}));
}

TEST(PlacedPartsSort, LinesShowPlacementSideAndLock) {
  PartListRow r = Row("R1", "R1608");
  EXPECT_EQ(plat::FromSjis(PlacedParts_Line(r)),
            "R1                 R1608                           0  　　--　  　部-")
      << "widths count Shift-JIS bytes";
  r.placement = 1, r.status = int32_t(kPartLocked);
  // The placement digit stands at offset 51. All text before it is ASCII, so the offset is the
  // same in Shift-JIS and in the converted string.
  EXPECT_EQ(plat::FromSjis(PlacedParts_Line(r)).substr(51), "1  　　--　  　半+");
  r.side = kSideReversed;
  EXPECT_EQ(plat::FromSjis(PlacedParts_Line(r)).substr(51), "1  　　逆　  　部+");
  // The mark takes the place of both the side and the placement text, while the lock sign at the
  // end remains.
  r.side = kSideMark;
  EXPECT_EQ(plat::FromSjis(PlacedParts_Line(r)).substr(51), "1  　マーク　　　+");
}

// A design in memory, set as the engine's work store because the gathering is given no design of
// its own. The list's memory outlives a single model and is shared by the tests, so it is cleared
// both before and after each one.
struct PlacedParts : ::testing::Test {
  WPSHandle store = nullptr;
  DDMContext* ctx = nullptr;
  TzmcReportRecorder recorder;
  std::vector<PartListRow> rows;

  void SetUp() override {
    store = WPS_OpenInMemory(64u << 20);
    ctx = DDM_Open(store);
    ASSERT_EQ(DDM_Initialize(ctx, nullptr), 1);
    ENGENV_SetWorkStore(store);
    PlacedParts_Memory() = {};
    TZMC_TestTakeReports();
  }
  void TearDown() override {
    PlacedParts_Memory() = {};
    // The engine lets go of the store before the design and the store are closed, so that it is
    // not left with a closed handle.
    ENGENV_SetWorkStore(nullptr);
    DDM_Close(ctx);
    WPS_Close(store);
  }
  // Returns the record inside the design's page, so a test sees the edits of the model directly
  // through this pointer.
  SymbolRec* Part(const char* assign, int32_t elementNo) {
    SymbolRec* s = PdpRecords<SymbolRec>(PDP_AllocNewDataArea_Sym());
    std::strcpy(s->assignName, assign);
    s->side = kSideNormal, s->elementNo = elementNo, s->shapeKey = -1;
    return s;
  }
  void Gather() { PartList_GatherAll(&rows); }
  // The line in the current view, or -1 when the filter hides the part. Lines move with each
  // filter, so tests look them up by name just before use.
  static int LineOf(const PlacedPartsModel& m, const char* assign) {
    for (size_t i = 0; i < m.view().size(); ++i)
      if (std::string(m.view()[i].assignName) == assign) return int(i);
    return -1;
  }
};

TEST_F(PlacedParts, FiltersTakeTheirRowsUpperCaseFirstAndRememberThemselves) {
  for (const char* a : {"r1", "R2", "C1", "1A", "#3", ""}) Part(a, 0);
  Gather();  // newest first: "", #3, 1A, C1, R2, r1
  // The cases below run one after another on this single model. Input order must come back
  // unchanged even after the "all" filter has sorted the view.
  PlacedPartsModel m(&rows);
  EXPECT_EQ(Assigns(m.view()), (std::vector<std::string>{"", "#3", "1A", "C1", "R2", "r1"}));
  struct Case {
    // Letter filters are 950 plus the capital letter, and they take both cases of it. R shows R2
    // before r1, although the "all" filter orders the same two by number as r1, R2.
    int id;
    std::vector<std::string> shown;
  } cases[] = {{950 + 'R', {"R2", "r1"}},
               {kPartsFilterDigits, {"1A"}},
               {kPartsFilterSigns, {"", "#3"}},
               {kPartsFilterAll, {"", "#3", "1A", "C1", "r1", "R2"}},
               {kPartsFilterInputOrder, {"", "#3", "1A", "C1", "R2", "r1"}},
               {950 + 'Z', {}},
               {kPartsFilterLocked, {}}};
  for (const Case& c : cases) {
    m.Filter(c.id);
    EXPECT_EQ(Assigns(m.view()), c.shown) << c.id;
  }
  EXPECT_EQ(m.current(), -1) << "nothing shown, nothing current";
  std::string name;
  EXPECT_FALSE(m.AssignOf(&name));
  // A new model on the same rows opens with the filter used last. That was the locked one, which
  // shows nothing here.
  PlacedPartsModel again(&rows);
  EXPECT_TRUE(again.view().empty()) << "the last filter is kept for the next opening";
}

TEST_F(PlacedParts, LockAndMarkEditsGoIntoTheDesignAndAreReported) {
  SymbolRec* r1 = Part("R1", 11);
  SymbolRec* u1 = Part("U1", 12);
  Gather();
  PlacedPartsModel m(&rows);
  m.Lock({LineOf(m, "R1"), LineOf(m, "U1")}, true);
  EXPECT_EQ(r1->head & kPartLocked, kPartLocked);
  EXPECT_EQ(u1->head & kPartLocked, kPartLocked);
  m.Lock({LineOf(m, "U1")}, false);
  EXPECT_EQ(u1->head & kPartLocked, 0u);
  EXPECT_EQ(m.lines()[size_t(LineOf(m, "R1"))].back(), '+');
  m.Filter(kPartsFilterLocked);
  EXPECT_EQ(Assigns(m.view()), std::vector<std::string>{"R1"});

  // The locked filter hides U1, so its line could not be found. Input order also makes view lines
  // and full rows agree, which lets the check on rows below use the same index.
  m.Filter(kPartsFilterInputOrder);
  m.Mark({LineOf(m, "U1")}, kSideMark);
  EXPECT_EQ(u1->side, kSideMark);
  EXPECT_NE(plat::FromSjis(m.lines()[size_t(LineOf(m, "U1"))]).find("　マーク　　　"), std::string::npos);
  EXPECT_EQ(rows[size_t(LineOf(m, "U1"))].side, kSideMark) << "the full list too";
  // R1 is the one part left in the first side list, and U1 appears in neither.
  EXPECT_TRUE(PartList_Collect(2, "A", nullptr).size() == 1 && PartList_Collect(3, "A", nullptr).empty())
      << "a marked part is in neither side list";

  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  // One report for each part changed: two from the first lock, one from the unlock and one from
  // the mark.
  ASSERT_EQ(reports.size(), 4u);
  for (const TzmcReport& r : reports) {
    EXPECT_EQ(r.operation, kTzmcUpdate);
    EXPECT_EQ(r.dataCode, 0x64090u);
    EXPECT_EQ(r.levelOrMode, 1);
    EXPECT_EQ(r.payload.size(), 290u);
  }
  EXPECT_EQ(reports.back().elementNo, 12);
}

TEST_F(PlacedParts, WithoutRememberingEveryRefillSelectsTheFirstLine) {
  for (const char* a : {"A1", "A2", "A3"}) Part(a, 0);
  Gather();
  {
    PlacedPartsModel m(&rows);
    m.SetCurrent(2);
    m.Close();
  }
  EXPECT_EQ(PlacedPartsModel(&rows).current(), 2) << "remembered";
  PlacedParts_Memory().remember = false;
  PlacedPartsModel m(&rows);
  EXPECT_EQ(m.current(), 0);
  m.SetCurrent(2);
  m.Filter(kPartsFilterAll);
  EXPECT_EQ(m.current(), 0);
  m.Close();
  EXPECT_EQ(PlacedParts_Memory().position, 0);
}

TEST_F(PlacedParts, TheWindowDrawsLockedLinesRedAndRefusesButtonsWithoutALine) {
  Part("R1", 11);
  Part("C1", 12);
  Gather();
  std::string picked;
  // The dialog blocks in its own event loop, so the steps are queued first and run once that loop
  // has started. The modal window is then the active one.
  QTimer::singleShot(0, [] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    // Widgets are found by object name, which is the control number written as text.
    auto* list = d->findChild<QListWidget*>("1758");
    auto click = [d](int id) { d->findChild<QPushButton*>(QString::number(id))->click(); };
    // The newest part comes first, so row 0 is C1 and row 1 is R1. The line is made both current
    // and selected before the lock button is pressed.
    list->setCurrentRow(1);
    list->item(1)->setSelected(true);
    click(1749);
    EXPECT_EQ(list->item(1)->foreground().color(), QColor(0xC8, 0x40, 0x40));
    EXPECT_EQ(list->item(0)->foreground().color(), QColor(Qt::black));
    // Drawn: the selected locked line in red on light green.
    const QImage shown = list->viewport()->grab().toImage();
    const QRect line = list->visualItemRect(list->item(1));
    int red = 0, green = 0;
    for (int y = line.top(); y <= line.bottom(); ++y)
      for (int x = line.left(); x <= line.right(); ++x) {
        // The grabbed image can have more pixels than the viewport has units, for example on a
        // scaled display, so each position is converted before the colour is read.
        const QColor c = shown.pixelColor(x * shown.width() / list->viewport()->width(),
                                          y * shown.height() / list->viewport()->height());
        red += c == QColor(0xC8, 0x40, 0x40);
        green += c == QColor(0x40, 0xFF, 0x40);
      }
    // Smoothed letters contain few pixels of the pure text colour, so a single one is enough. The
    // background has to fill more than half of the line.
    EXPECT_GT(red, 0);
    EXPECT_GT(green, line.width() * line.height() / 2);
    // No part begins with Z, so the list is empty and the next button has no line to act on. The
    // refusal leaves the window open for the steps that follow.
    click(950 + 'Z');
    EXPECT_EQ(list->count(), 0);
    MsgBoxScript::Expect("選択されていません");
    click(4);
    EXPECT_EQ(MsgBoxScript::Shown().back().caption, "部品名選択");
    click(kPartsFilterInputOrder);
    list->setCurrentRow(0);
    // This button accepts the current line: it ends the dialog with 1 and hands back the name C1.
    click(1);
  });
  EXPECT_EQ(PlacedPartsDlg_Run(nullptr, &rows, &picked), 1);
  EXPECT_EQ(picked, "C1");
  // The lock set in the window has also reached the caller's rows, where R1 is the second.
  EXPECT_EQ(rows[1].status & int32_t(kPartLocked), int32_t(kPartLocked));
}

}  // namespace
