// The figure line dialog: its lines against the grid origin, the editors'
// limits (minimum line length, the work area, the angle box), the level move
// with its reports, the arc centre on the clipboard, and the window's layout.
#include <gtest/gtest.h>

#include <QPushButton>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "core/base/grid/grid.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/files/db_init.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_session.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store.h"
#include "core/editops/edit_batch.h"
#include "core/tables/line_table.h"
#include "core/tables/system_table.h"
#include "editor/info/elem_frame_dialog.h"
#include "editor/info/figline_dialog.h"
#include "editor/info/figline_dlg_model.h"
#include "editor/info/level_select_dialog.h"
#include "editor/shell/engine_env.h"
#include "keyin/quillet_test_hook.h"
#include "platform/clipboard.h"
#include "platform/msgbox.h"
#include "tests/core/db/store/memory_store.h"
#include "tests/dialogs/layout_check.h"
#include "tests/support/test_env.h"

namespace {

int NoLevel(plat::Hwnd, int) { return 0; }
int gMoveTo = 0;
int MoveLevel(plat::Hwnd, int) { return gMoveTo; }

struct FigLineDlg : tolva::test::MemoryStore {
  TzmcReportRecorder recorder;
  std::vector<plat::MessageBoxCall> boxes;
  std::vector<std::tuple<int, int32_t, int32_t>> painted;  // mode, start x, radius
  std::string clip;
  ElemPair pair{};

  void SetUp() override {
    MemoryStore::SetUp();
    ASSERT_EQ(DDM_Initialize(ctx, nullptr), 1);
    ENGENV_SetWorkStore(store);
    ASSERT_NE(ENV_Of(DDM_SessionContext()), nullptr);
    ENV_SetLineLenMin(ENV_Of(DDM_SessionContext()), 100000);  // 1 mm
    GRD_SetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0, 1000000, 500000);  // (10 mm, 5 mm)
    plat::SetMessageBoxHook([this](const plat::MessageBoxCall& c) {
      boxes.push_back(c);
      return plat::IDOK;
    });
    plat::SetClipboardHooks({nullptr, [this](const std::string& t) { clip = t; }, nullptr, nullptr});
    ElemFrame_SetPainter([this](const DataPH*, const QNFigRec* r, int16_t, int mode) {
      painted.emplace_back(mode, r->u.ends.x1, r->length);
    });
    TZMC_TestTakeReports();
  }
  void TearDown() override {
    quillet::ClearScript();
    plat::SetClipboardHooks({});
    ElemFrame_SetPainter({});
    GRD_SetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0, 0, 0);
    tolva::test::RestoreScriptedHooks();
    ENGENV_SetWorkStore(nullptr);
    MemoryStore::TearDown();
  }
  // A line of row 1 on level 1 from (12 mm, 5 mm) to (22 mm, 5 mm).
  void Line() {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, 1200000, 500000, 2200000, 500000);
    pair.rec = PDL_InsertNewData(1, &r, &pair.page);
    ASSERT_NE(pair.rec, nullptr);
  }
  // A counterclockwise quarter arc of radius 10 mm about (30 mm, 30 mm), from 0 to 90 degrees.
  void Arc() {
    QNFigRec r{};
    r.kind = kFigKindArcCcw;
    r.tableNo = 1;
    r.length = 1000000;
    r.p.centre = {3000000, 3000000};
    r.u.ends = {4000000, 3000000, 3000000, 4000000};
    r.phNet = r.lgNet = -1;
    pair.rec = PDL_InsertNewData(1, &r, &pair.page);
    ASSERT_NE(pair.rec, nullptr);
  }
  bool Type(FigLineDlgModel& m, int line, std::vector<std::string> typed) {
    quillet::ScriptAnswer({std::move(typed)});
    ElemDlgList list;
    ElemFrame_Fill(m, &list);
    return ElemFrame_DoubleClick(m, &list, line, nullptr);
  }
};

TEST_F(FigLineDlg, LinesOfALineAndAnArcAgainstTheGridOrigin) {
  Line();
  FigLineDlgModel info(&pair, false, NoLevel);
  EXPECT_EQ(info.Caption(), "図形線");
  std::vector<std::string> lines = info.Lines();
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "ライン番号　　：　  1");
  EXPECT_EQ(lines[2], "ライン長　　　：　10.0000");
  EXPECT_EQ(lines[5], "始点Ｘ　　　　：　 2.0000");
  EXPECT_EQ(lines[6], "始点Ｙ　　　　：　 0.0000");
  EXPECT_EQ(lines[7], "終点Ｘ　　　　：　12.0000");
  FigLineDlgModel change(&pair, true, NoLevel);
  EXPECT_EQ(change.Caption(), "図形線変更");
  lines = change.Lines();
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[11], "ピン番号  　　：　 -1");
  EXPECT_FALSE(change.CentreEnabled());

  Arc();
  FigLineDlgModel arc(&pair, true, NoLevel);
  lines = arc.Lines();
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[2], "ライン長　　　：　15.7080");  // a quarter of 2π·10 mm
  EXPECT_EQ(lines[5], "中心Ｘ　　　　：　20.0000");
  EXPECT_EQ(lines[6], "中心Ｙ　　　　：　25.0000");
  EXPECT_EQ(lines[7], "始角　　　　　：　  0.000");
  EXPECT_EQ(lines[8], "終角　　　　　：　 90.000");
  EXPECT_EQ(lines[9], "半径　　　　　：　10.0000");
  EXPECT_TRUE(arc.CentreEnabled());
}

TEST_F(FigLineDlg, ALineWithATaperPageIgnoresDoubleClicks) {
  Line();
  pair.rec->taperPage = 7;
  FigLineDlgModel m(&pair, true, NoLevel);
  for (int line = 0; line < 12; ++line) EXPECT_FALSE(m.HasEditor(line)) << line;
  EXPECT_FALSE(Type(m, 5, {"5"}));
  EXPECT_EQ(pair.rec->u.ends.x1, 1200000);
}

TEST_F(FigLineDlg, EndPointsKeepTheMinimumLineLength) {
  Line();
  FigLineDlgModel m(&pair, true, NoLevel);
  // The end is at 12 mm shown: a start at 11.5 leaves 0.5 mm, below the 1 mm minimum.
  EXPECT_FALSE(Type(m, 5, {"11.5"}));
  EXPECT_EQ(pair.rec->u.ends.x1, 1200000);
  EXPECT_TRUE(painted.empty());
  EXPECT_TRUE(Type(m, 5, {"11"}));  // exactly the minimum
  EXPECT_EQ(pair.rec->u.ends.x1, 2100000);
  EXPECT_EQ(pair.rec->p.d.dx, 100000);
  EXPECT_EQ(pair.rec->length, 100000);
  EXPECT_EQ(painted, (std::vector<std::tuple<int, int32_t, int32_t>>{{0, 1200000, 1000000}, {1, 2100000, 100000}}));
  EXPECT_EQ(m.Lines()[2], "ライン長　　　：　 1.0000");
}

TEST_F(FigLineDlg, ArcEditsStayInsideTheWorkArea) {
  Arc();
  FigLineDlgModel m(&pair, true, NoLevel);
  // A centre at 1495 mm puts the arc's right end 5 mm past the work area.
  EXPECT_FALSE(Type(m, 5, {"1485"}));
  EXPECT_EQ(pair.rec->p.centre.x, 3000000);
  EXPECT_TRUE(Type(m, 5, {"40"}));
  EXPECT_EQ(pair.rec->p.centre.x, 5000000);
  EXPECT_EQ(pair.rec->u.ends.x1, 6000000);  // the ends move with the centre
  EXPECT_EQ(pair.rec->u.ends.x2, 5000000);

  // A radius reaching past the work area: wiped, put back and drawn again.
  ASSERT_TRUE(Type(m, 5, {"1480"}));
  painted.clear();
  const QNFigRec before = *pair.rec;
  EXPECT_FALSE(Type(m, 9, {"2000"}));
  EXPECT_EQ(pair.rec->length, before.length);
  EXPECT_EQ(pair.rec->u.ends.x1, before.u.ends.x1);
  EXPECT_EQ(pair.rec->u.ends.y2, before.u.ends.y2);
  EXPECT_EQ(painted, (std::vector<std::tuple<int, int32_t, int32_t>>{{0, before.u.ends.x1, 1000000},
                                                                      {1, before.u.ends.x1, 1000000}}));
  // A smaller radius stays: both ends on the new circle.
  EXPECT_TRUE(Type(m, 9, {"5"}));
  EXPECT_EQ(pair.rec->length, 500000);
  EXPECT_EQ(pair.rec->u.ends.x1 - pair.rec->p.centre.x, 500000);
  EXPECT_EQ(pair.rec->u.ends.y2 - pair.rec->p.centre.y, 500000);
}

TEST_F(FigLineDlg, TheAngleBoxStopsAt359Point9) {
  Arc();
  FigLineDlgModel m(&pair, true, NoLevel);
  EXPECT_FALSE(Type(m, 7, {"360"}));
  EXPECT_EQ(pair.rec->u.ends.x1, 4000000);
  EXPECT_TRUE(Type(m, 7, {"359.9"}));
  EXPECT_EQ(m.Lines()[7], "始角　　　　　：　359.900");
  // An end 0.1 degree after the start leaves less than the minimum length.
  EXPECT_FALSE(Type(m, 8, {"0"}));
  EXPECT_TRUE(Type(m, 8, {"180"}));
  EXPECT_EQ(pair.rec->u.ends.x2, 2000000);
  EXPECT_EQ(pair.rec->u.ends.y2, 3000000);
}

TEST_F(FigLineDlg, ArcCentreGoesToTheClipboardWithFourDecimals) {
  Arc();
  FigLineDlgModel m(&pair, true, NoLevel);
  m.CopyCentre(nullptr);
  EXPECT_EQ(clip, "20.0000,25.0000");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "円弧中心座標[20.0000,25.0000] をクリップボードへコピーします。　");
  EXPECT_EQ(boxes[0].caption, "円中心XY");
}

TEST_F(FigLineDlg, SignalLines) {
  QNFigRec work{};
  work.tableNo = 1;
  work.u.ends = {0, 0, 300000, 400000};
  work.phNet = work.lgNet = -1;
  work.work = 1;  // level
  ElemPair sig{nullptr, &work};
  FigLineDlgModel m(&sig, true, NoLevel);
  EXPECT_EQ(m.Caption(), "図形線");  // no logical net: the information caption
  const std::vector<std::string> lines = m.Lines();
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[2], "ライン長　　　：　 5.0000");
  EXPECT_TRUE(m.HasEditor(0));
  EXPECT_FALSE(m.HasEditor(5));
  // A kind other than 0 shows nothing and edits nothing.
  work.kind = kFigKindLine;
  EXPECT_TRUE(m.Lines().empty());
  EXPECT_FALSE(m.HasEditor(0));
}

TEST_F(FigLineDlg, ASignalLineRowOfWidthZeroAsksAgain) {
  void* table = DDM_Open_LineLineTable(ctx);
  ASSERT_GE(TLL_Get_ZLinTbl_UseNum(table), 3);
  auto row = [&](int k) {
    return reinterpret_cast<ZLinTbl*>(static_cast<char*>(table) + kDataPHBytes + 16 + size_t(k) * sizeof(ZLinTbl));
  };
  row(2)->aptNo = 0, row(2)->width = 0;
  row(3)->aptNo = 0, row(3)->width = 50000;
  ASSERT_EQ(TLL_Get_ZLinWidth(table, 2), 0);
  QNFigRec work{};
  work.tableNo = 1;
  work.u.ends = {0, 0, 300000, 400000};
  work.phNet = work.lgNet = -1;
  work.work = 1;
  ElemPair sig{nullptr, &work};
  FigLineDlgModel m(&sig, true, NoLevel);
  quillet::ScriptAnswer({{"2"}});
  quillet::ScriptAnswer({{"3"}});
  ElemDlgList list;
  ElemFrame_Fill(m, &list);
  ASSERT_TRUE(ElemFrame_DoubleClick(m, &list, 0, nullptr));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "ライン幅が０です");
  EXPECT_EQ(boxes[0].caption, "確 認");
  EXPECT_EQ(work.tableNo, 3);
  EXPECT_EQ(work.status, 0x20000000u);  // highlighted with its new row
  EXPECT_EQ(list.lines[1], "ライン幅　　　：　  0.500");
}

TEST_F(FigLineDlg, LevelMoveRegistersTheCopyThenDeletesTheOld) {
  Line();
  QNFigRec* old = pair.rec;
  DataPH* oldPage = pair.page;
  const int32_t oldNo = old->elementNo;
  // The change command's edit holds the line while the dialog is up.
  EditBatch batch;
  ASSERT_TRUE(batch.Touch(ctx, pair.page, pair.rec, 0, EditBatch::Hold::kMarked));
  gMoveTo = 2;
  TZMC_TestTakeReports();
  FigLineDlgModel m(&pair, true, MoveLevel, &batch);
  ElemDlgList list;
  ElemFrame_Fill(m, &list);
  ASSERT_TRUE(ElemFrame_DoubleClick(m, &list, 3, nullptr));
  EXPECT_NE(old->status & kFigDeleted, 0u);
  EXPECT_NE(pair.rec, old);
  EXPECT_NE(pair.page, oldPage);
  EXPECT_EQ(dam_Get_key_of_DataPH(pair.page, 1), 2);
  EXPECT_EQ(pair.rec->status & (kFigDeleted | kFigInUse), 0u);
  EXPECT_NE(pair.rec->elementNo, oldNo);
  EXPECT_EQ(list.lines[3].substr(0, std::strlen("論理レベル　　：　  2")), "論理レベル　　：　  2");
  // The copy registered by the store, the old line deleted (held by the
  // marking's one lock: not marked again), the new one held in its place.
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].operation, kTzmcRegister);
  EXPECT_EQ(reports[0].dataCode, kPageCodeFigLinePage);
  ASSERT_EQ(reports[0].payload.size(), sizeof(QNFigRec));
  uint32_t status = 0;
  std::memcpy(&status, reports[0].payload.data(), 4);
  EXPECT_EQ(status & kFigDeleted, 0u);
  EXPECT_EQ(reports[1].operation, kTzmcDelete);
  EXPECT_EQ(reports[1].dataCode, kPageCodeFigLinePage);
  EXPECT_EQ(reports[1].elementNo, oldNo);
  EXPECT_EQ(reports[2].operation, kTzmcLock);
  EXPECT_EQ(reports[2].elementNo, pair.rec->elementNo);
  // No level chosen: nothing moves.
  gMoveTo = 0;
  EXPECT_FALSE(ElemFrame_DoubleClick(m, &list, 3, nullptr));
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  // The commit lets the new line go and asks the members to redraw.
  const int32_t now = pair.rec->elementNo;
  ASSERT_TRUE(batch.Commit(ctx));
  const std::vector<TzmcReport> end = TZMC_TestTakeReports();
  ASSERT_EQ(end.size(), 2u);
  EXPECT_EQ(end[0].operation, kTzmcUnlock);
  EXPECT_EQ(end[0].elementNo, now);
  EXPECT_EQ(end[1].dataCode, 0u);
  EXPECT_EQ(pair.rec->status & (kFigInUse | kFigHeld | kFigDeleted), 0u);
}

TEST_F(FigLineDlg, LevelMoveWithoutAnEditHoldingTheLineIsRefused) {
  Line();
  gMoveTo = 2;
  TZMC_TestTakeReports();
  FigLineDlgModel m(&pair, true, MoveLevel);
  ElemDlgList list;
  ElemFrame_Fill(m, &list);
  EXPECT_FALSE(ElemFrame_DoubleClick(m, &list, 3, nullptr));
  EXPECT_EQ(dam_Get_key_of_DataPH(pair.page, 1), 1);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

int gHooked = 0;
void CountLaunch(ElemDlgKind, void*) { ++gHooked; }

TEST_F(FigLineDlg, TheCentreButtonIsOffForLinesAndCopiesForArcs) {
  Line();
  bool enabled = true;
  ElemInfoDlg_SetScript([&](ElemFrameDialog& d) {
    enabled = d.Control(kFigLineCentreButton)->isEnabled();
    EXPECT_EQ(d.windowTitle().toStdString(), "図形線変更");
  });
  FigLineChangeDlg_Open(nullptr, &pair);
  EXPECT_FALSE(enabled);
  Arc();
  ElemInfoDlg_SetScript([&](ElemFrameDialog& d) {
    enabled = d.Control(kFigLineCentreButton)->isEnabled();
    qobject_cast<QPushButton*>(d.Control(kFigLineCentreButton))->click();
  });
  FigLineChangeDlg_Open(nullptr, &pair);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(clip, "20.0000,25.0000");
  // In information mode the button does nothing.
  clip.clear();
  FigLineInfoDlg_Open(nullptr, &pair);
  EXPECT_EQ(clip, "");
  // A test hook stands in for the dialog.
  int scripted = 0;
  ElemInfoDlg_SetScript([&](ElemFrameDialog&) { ++scripted; });
  ElemDlg_SetHook(CountLaunch);
  FigLineInfoDlg_Open(nullptr, &pair);
  ElemDlg_SetHook(nullptr);
  ElemInfoDlg_SetScript({});
  EXPECT_EQ(gHooked, 1);
  EXPECT_EQ(scripted, 0);
}

TEST_F(FigLineDlg, WindowLayout) {
  Arc();
  FigLineDlgModel m(&pair, true, NoLevel);
  ElemFrameDialog d(FigLineDlg_Template(), kFigLineList, m, nullptr, true);
  FigLineDlg_Dress(d);
  tolva::test::ExpectCleanLayout(&d);
}

}  // namespace
