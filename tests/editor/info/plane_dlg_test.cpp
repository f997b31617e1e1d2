// The plane dialog: its lines, the level move to a new page with its two
// reports, the plane-line number and the hatching toggle, the level lock,
// and the read-only information dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/planes/plane_payload.h"
#include "core/editops/edit_batch_plane.h"
#include "core/tables/level_table.h"
#include "core/tables/plane_line_table.h"
#include "editor/info/elem_frame_dialog.h"
#include "editor/info/plane_dialog.h"
#include "editor/info/plane_dlg_model.h"
#include "editor/info/level_select_dialog.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "platform/msgbox.h"
#include "tests/dialogs/layout_check.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/support/test_env.h"

namespace {

// The counts lie on both sides of each step: 10 records still fit in 512 bytes while 11 need 1024,
// 21 stay there while 22 need 2048, and 47 stay there while 48 need 4096. An empty plane still
// gets 512 bytes.
TEST(PlanePageBytes, GrowsByDoublingUntilTheRecordsFit) {
  const struct {
    int32_t count, bytes;
  } cases[] = {{0, 512}, {10, 512}, {11, 1024}, {21, 1024}, {22, 2048}, {47, 2048}, {48, 4096}};
  for (const auto& c : cases) EXPECT_EQ(Plane_PageBytes(c.count), c.bytes) << c.count;
}

// Fixture for planes opened in a PlaneDlgModel and changed by double-clicking lines of the list.
// The level dialog is answered by chosenLevel and the number box by quillet answers, so no window
// waits for input. Level moves also need an EditBatch that already holds the plane, and their
// reports appear only when that batch is committed. The tests compare the page, the list lines,
// the boxes and the reports. The hooks are global and are taken back in TearDown.
struct PlaneDlg : tolva::test::SelEngineFixture {
  MainWndState state{};
  MainWndState* before = nullptr;
  std::vector<plat::MessageBoxCall> boxes;
  // The level picked in the level dialog; 0 stands for Cancel.
  int chosenLevel = 0;
  void SetUp() override {
    SelEngineFixture::SetUp();
    ENGENV_SetWorkStore(store);
    static QuilletParam keys{};
    QuilletInitialize(nullptr, &keys, nullptr);
    // Kept so that TearDown can put the former main window state back before state ends with the
    // fixture.
    before = MAIN_GetState();
    MAIN_SetState(&state);
    plat::SetMessageBoxHook([this](const plat::MessageBoxCall& c) {
      boxes.push_back(c);
      return plat::IDOK;
    });
    // The hook reads chosenLevel when the dialog is asked for, so a test can set a new value
    // before each double-click.
    LogLevelDlg_SetTestHook([this](int) { return chosenLevel; });
  }
  void TearDown() override {
    LogLevelDlg_SetTestHook({});
    quillet::ClearScript();
    QuilletInitialize(nullptr, nullptr, nullptr);
    tolva::test::RestoreScriptedHooks();
    MAIN_SetState(before);
    ENGENV_SetWorkStore(nullptr);
    SelEngineFixture::TearDown();
  }
  // A square plane with n records in all (outline head, start, n - 3
  // points, closing point).
  DataPH* PlaneOf(int records, int16_t level = 1) {
    std::vector<FmtXY> pts;
    // The outline head and the closing point are added to these points: 6 records come from the 4
    // points (0,0), (1000,1000), (2000,0) and (3000,1000).
    for (int i = 0; i < records - 2; ++i) pts.push_back({i * 1000, (i % 2) * 1000});
    return PlanePage(Plane(level, pts));
  }
  PzbRec* Recs(DataPH* p) { return static_cast<PzbRec*>(DAM_GetPageData(p)); }
};

TEST_F(PlaneDlg, LinesShowLevelsLineSidesHatchingAndNets) {
  DataPH* p = PlaneOf(6);
  // Tenths of a degree, shown as 90.
  Recs(p)[0].head.hatchAngle = 900;
  Recs(p)[0].head.pinNo = 3;
  PlaneDlgModel info(p, false), change(p, true);
  const std::vector<std::string> lines = change.Lines();
  ASSERT_EQ(lines.size(), 9u);
  // The change dialog has one line more than the information dialog.
  EXPECT_EQ(info.Lines().size(), 8u);
  EXPECT_EQ(lines[2], "ライン番号　　：　  1");
  EXPECT_EQ(lines[4], "ﾊｯﾁﾝｸﾞ角度　　：　   90");
  EXPECT_EQ(lines[7], "論理ネット　　：　未結線");
  EXPECT_EQ(lines[8], "ピン番号  　　：　  3");
  EXPECT_EQ(change.Caption(), "塗り込み");
}

TEST_F(PlaneDlg, LevelMoveCopiesToANewPageEvenOnTheSameLevel) {
  for (int16_t level : {1, 2}) {
    // Eleven records are one more than a 512-byte page takes, so the new page must have 1024
    // bytes.
    DataPH* p = PlaneOf(11);
    const int32_t oldNo = PzbElementNo(p);
    // The serial is noted before the move, because afterwards the model points to the new page and
    // the old one has to be fetched by number.
    const int16_t oldSerial = dam_GetPageNo(p);
    // The change command's edit holds the plane while the dialog is up.
    EditBatch batch;
    // The batch must hold the plane before the model is used; without it the move is refused, as
    // the next test shows.
    ASSERT_TRUE(batch.Kind<PlaneEditKind>().Touch(ctx, nullptr, oldSerial, PlaneEditKind::Hold::kPickedInView));
    TZMC_TestTakeReports();
    PlaneDlgModel m(p, true, &batch);
    ElemDlgList list;
    ElemFrame_Fill(m, &list);
    chosenLevel = level;
    ASSERT_TRUE(ElemFrame_DoubleClick(m, &list, 0, nullptr)) << level;
    DataPH* moved = m.Page();
    DataPH* old = dam_GetDataInPage(kKindPlanes, oldSerial);
    // Holds for level 1 as well, where the plane already lies on the chosen level.
    ASSERT_NE(moved, old);
    EXPECT_EQ(moved->pageSize, 1024u);
    EXPECT_EQ(dam_Get_key_of_DataPH(moved, 1), level);
    EXPECT_EQ(dam_Get_cnt_of_DataPH(moved), 11);
    EXPECT_EQ(dam_Get_status_of_DataPH(old) & 0xE000u, kPlanePageDeleted);
    EXPECT_NE(PzbElementNo(moved), oldNo);
    EXPECT_EQ(Recs(moved)[1].pt.x, Recs(old)[1].pt.x);
    // Compares only the level part of the line, cut at the first double blank from byte 30 on.
    EXPECT_EQ(list.lines[0].substr(0, list.lines[0].find("  ", 30)), ElemLine("論理レベル", ElemFormat("%3d", level)));
    EXPECT_EQ(list.selected, 0);
    // Nothing is told until the edit ends: then the old plane deleted, the
    // new one registered with its page, the members asked to redraw.
    EXPECT_TRUE(TZMC_TestTakeReports().empty());
    ASSERT_TRUE(batch.Commit(ctx));
    const auto reports = TZMC_TestTakeReports();
    // The order counts: the old number is deleted before the new one is registered, and the redraw
    // request with data code 0 comes last.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].operation, kTzmcDelete);
    EXPECT_EQ(reports[0].elementNo, oldNo);
    EXPECT_TRUE(reports[0].payload.empty());
    EXPECT_EQ(reports[1].operation, kTzmcRegister);
    EXPECT_EQ(reports[1].dataCode, 0x44030u);
    ASSERT_EQ(reports[1].payload.size(), size_t(kPzbReportBytes));
    // The payload is an image of the page, so its first record must carry the new plane's element
    // number.
    EXPECT_EQ(static_cast<const PzbRec*>(DAM_GetPageData(reinterpret_cast<const DataPH*>(reports[1].payload.data())))[0]
                  .head.elementNo,
              PzbElementNo(moved));
    EXPECT_EQ(reports[2].dataCode, 0u);
    // The commit also lets go of the new page: neither the held nor the in-use mark remains.
    EXPECT_EQ(dam_Get_status_of_DataPH(moved) & (kPlanePageHeld | kPlanePageInUse), 0u);
  }
}

TEST_F(PlaneDlg, LevelMoveWithoutAnEditHoldingThePlaneIsRefused) {
  DataPH* p = PlaneOf(6);
  TZMC_TestTakeReports();
  // The model gets no batch here, which is the only reason for the refusal: level 2 is a valid
  // choice.
  PlaneDlgModel m(p, true);
  ElemDlgList list;
  ElemFrame_Fill(m, &list);
  chosenLevel = 2;
  EXPECT_FALSE(ElemFrame_DoubleClick(m, &list, 0, nullptr));
  EXPECT_EQ(m.Page(), p);
  EXPECT_EQ(dam_Get_status_of_DataPH(p) & kPlanePageDeleted, 0u);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

TEST_F(PlaneDlg, CancelledLevelDialogAndLockedLevelChangeNothing) {
  DataPH* p = PlaneOf(6);
  const int planes = PlaneCount();
  PlaneDlgModel m(p, true);
  ElemDlgList list;
  ElemFrame_Fill(m, &list);
  const std::vector<std::string> before = list.lines;
  // A cancelled dialog shows no box, so the two boxes counted below both come from the lock.
  chosenLevel = 0;
  EXPECT_FALSE(ElemFrame_DoubleClick(m, &list, 0, nullptr));
  // Locks level 1, where the plane lies. The chosen level 2 stays unlocked, so it is the plane's
  // own level that counts.
  TLV_SetLevStatus(levelTable, 1, kLevStatusLock);
  chosenLevel = 2;
  // The lock stops the level line and the hatching line alike, with one box for each click.
  for (int line : {0, 4}) EXPECT_FALSE(ElemFrame_DoubleClick(m, &list, line, nullptr));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "レベルはロックされています");
  EXPECT_EQ(boxes[0].caption, "変更できません");
  EXPECT_EQ(m.Page(), p);
  EXPECT_EQ(PlaneCount(), planes);
  EXPECT_EQ(Recs(p)[0].head.hatchAngle, 0);
  EXPECT_EQ(list.lines, before);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

TEST_F(PlaneDlg, HatchingTogglesBetweenZeroAndNinetyOnEveryHead) {
  // An outline and one inner contour give two heads, and both must change together.
  DataPH* p = PlanePage(Plane(1, {{0, 0}, {9000, 0}, {9000, 9000}}, {{1000, 1000}, {2000, 1000}, {2000, 2000}}));
  PlaneDlgModel m(p, true);
  ElemDlgList list;
  ElemFrame_Fill(m, &list);
  // Collects the angles of the head records only, as the other records hold points.
  auto heads = [&] {
    std::vector<int32_t> out;
    for (int i = 0; i < dam_Get_cnt_of_DataPH(p); ++i)
      if (PzbIsHead(Recs(p)[i].head.kind)) out.push_back(Recs(p)[i].head.hatchAngle);
    return out;
  };
  ASSERT_TRUE(ElemFrame_DoubleClick(m, &list, 4, nullptr));
  EXPECT_EQ(heads(), (std::vector<int32_t>{900, 900}));
  EXPECT_EQ(list.lines[4], "ﾊｯﾁﾝｸﾞ角度　　：　   90");
  ASSERT_TRUE(ElemFrame_DoubleClick(m, &list, 4, nullptr));
  EXPECT_EQ(heads(), (std::vector<int32_t>{0, 0}));
  // 45 degrees is neither of the two toggle values. Any angle other than 0 goes to 0, not to 90.
  Plane_SetHatchAngle(p, 450);
  ASSERT_TRUE(ElemFrame_DoubleClick(m, &list, 4, nullptr));
  EXPECT_EQ(heads(), (std::vector<int32_t>{0, 0}));
}

TEST_F(PlaneDlg, LineNumberGoesIntoEveryRecordAndAWiderLineWarns) {
  void* table = DDM_Open_PlaneLineTable(ctx);
  // Rows 1 and 2 are written below, so the table must have them in use.
  ASSERT_GE(TPL_Get_PlnTbl_UseNum(table), 2);
  auto row = [&](int k) {
    // Rows are reached past the page header and 16 more bytes; k counts from row 0.
    return reinterpret_cast<PlnLinTbl*>(static_cast<char*>(table) + kDataPHBytes + 16 + size_t(k) * sizeof(PlnLinTbl));
  };
  row(1)->aptNo = row(2)->aptNo = 0;
  row(1)->width = 20000;
  row(2)->width = 30000;
  DataPH* p = PlaneOf(6);
  PlaneDlgModel m(p, true);
  ElemDlgList list;
  ElemFrame_Fill(m, &list);
  quillet::ScriptAnswer({{"2"}});
  ASSERT_TRUE(ElemFrame_DoubleClick(m, &list, 2, nullptr));
  // The number is held in every record of the plane, not just in the head.
  for (int i = 0; i < dam_Get_cnt_of_DataPH(p); ++i) EXPECT_EQ(Recs(p)[i].head.lineNo, 2) << i;
  EXPECT_EQ(list.lines[2], "ライン番号　　：　  2");
  // The hatching size follows the new line: 30000 units are 0.300 mm.
  EXPECT_EQ(list.lines[5], "ﾊｯﾁﾝｸﾞサイズ　：　  0.300");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kPlaneWiderWarning);
  EXPECT_EQ(boxes[0].caption, kPlaneWiderCaption);
  // Back to the narrower line: no warning; a cancelled box changes nothing.
  quillet::ScriptAnswer({{"1"}});
  ASSERT_TRUE(ElemFrame_DoubleClick(m, &list, 2, nullptr));
  EXPECT_EQ(boxes.size(), 1u);
  quillet::ScriptAnswer({{}});
  EXPECT_FALSE(ElemFrame_DoubleClick(m, &list, 2, nullptr));
  EXPECT_EQ(Recs(p)[0].head.lineNo, 1);
  // The cancelled change, too, must release the plane.
  EXPECT_EQ(dam_Get_status_of_DataPH(p) & kPlanePageInUse, 0u);
}

TEST_F(PlaneDlg, InformationDialogChangesNothing) {
  DataPH* p = PlaneOf(6);
  PlaneDlgModel m(p, false);
  // A level is ready to be picked, so a double-click that did reach the level dialog would show up
  // as a change.
  chosenLevel = 2;
  ElemFrameDialog d(PlaneDlg_Template(), kPlaneList, m, nullptr, false);
  const std::vector<std::string> before = d.Lines().lines;
  // Tries every line of the information form, which has eight.
  for (int line = 0; line < 8; ++line) d.DoubleClick(line);
  EXPECT_EQ(d.Lines().lines, before);
  EXPECT_EQ(m.Page(), p);
  EXPECT_EQ(Recs(p)[0].head.hatchAngle, 0);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

TEST_F(PlaneDlg, Layout) {
  DataPH* p = PlaneOf(6);
  PlaneDlgModel m(p, true);
  // The last argument opens the frame for changes, so its layout is checked with the nine-line
  // form.
  ElemFrameDialog d(PlaneDlg_Template(), kPlaneList, m, nullptr, true);
  tolva::test::ExpectCleanLayout(&d);
}

}  // namespace
