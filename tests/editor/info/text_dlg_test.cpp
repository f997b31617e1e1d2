// The text dialog: its ten lines, the editors that recompute width and
// corners (and those that must not), the angle box, the level move with its
// reports, the locked level, and the window's layout.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/grid/grid.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/files/db_init.h"
#include "core/db/store/design_session.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch.h"
#include "core/tables/level_table.h"
#include "core/tables/system_table.h"
#include "editor/info/elem_frame_dialog.h"
#include "editor/info/text_dialog.h"
#include "editor/info/text_dlg_model.h"
#include "editor/parts/text_edit_flags.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/shell/engine_env.h"
#include "keyin/quillet.h"
#include "keyin/quillet_param.h"
#include "keyin/quillet_test_hook.h"
#include "platform/msgbox.h"
#include "tests/core/db/store/memory_store.h"
#include "tests/dialogs/layout_check.h"
#include "tests/support/test_env.h"

namespace {

// Works on one stored text record through TextDlgModel and the list frame, the way a double click
// in the dialog would. The fixture inserts the text "ABC" into an in-memory store and keeps its
// page and record as the entry the models are built on. Type queues a keyboard answer, fills the
// list and double-clicks a line, after which the tests read the record and the rebuilt lines.
// Reports and message boxes are recorded as they come, so a test that counts reports first drains
// those of earlier steps.
int gMoveTo = 0;
// Takes the place of the level picker. The model gets the level gMoveTo holds at the moment of the
// double click, so a test sets it before each move; models that are not to move a level are given
// nullptr.
int MoveLevel(plat::Hwnd, int) { return gMoveTo; }

// The work store, the grid origin, the string boxes' history and the message hook live outside the
// fixture. TearDown therefore has to undo what SetUp does, or the next test would start with them.
struct TextDlg : tolva::test::MemoryStore {
  TzmcReportRecorder recorder;
  std::vector<plat::MessageBoxCall> boxes;
  // The models take the address of this entry, so it has to outlive them; as a fixture member it
  // does.
  by_flag::Found entry;

  void SetUp() override {
    MemoryStore::SetUp();
    ASSERT_EQ(DDM_Initialize(ctx, nullptr), 1);
    ASSERT_EQ(FNT_Initialize(), 1);  // the stroke font the widths come from
    ENGENV_SetWorkStore(store);
    // Static because QuilletInitialize is given its address, which has to stay good after SetUp
    // returns. TearDown passes null in its place.
    static QuilletParam keys{};  // string boxes keep their history here
    QuilletInitialize(nullptr, &keys, nullptr);
    GRD_SetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0, 1000000, 500000);  // (10 mm, 5 mm)
    // The hook captures this fixture, so it must not be called once the fixture is gone. It
    // answers IDOK at once, which keeps a refused edit from waiting for a user.
    plat::SetMessageBoxHook([this](const plat::MessageBoxCall& c) {
      boxes.push_back(c);
      return plat::IDOK;
    });
    // "ABC" of row 1, 2 mm high, at (30 mm, 20 mm), angle 'deg'.
    TextRec t{};
    t.kind = 0x3300;
    t.textLineNo = 1;
    t.x = 3000000;
    t.y = 2000000;
    t.height = 200000;
    t.count = 3;
    for (int i = 0; i < 3; ++i) t.codes[i] = static_cast<uint16_t>('A' + i);
    // The width has to be in the record before the corners are placed, because the corners span
    // it.
    t.width = FNT_CalcStrWidth(ctx, 1, t.codes, t.height, t.count).x;
    TextDlg_PlaceCorners(&t);
    DataPH* page = nullptr;
    TextRec* rec = PDT_InsertNewData(1, &t, &page);
    ASSERT_NE(rec, nullptr);
    entry = by_flag::FoundAt<TextMarkKind>(page, rec);
    // Drops the report of the insertion, so that a test sees just what its own steps send.
    TZMC_TestTakeReports();
  }
  void TearDown() override {
    quillet::ClearScript();
    QuilletInitialize(nullptr, nullptr, nullptr);
    GRD_SetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0, 0, 0);
    tolva::test::RestoreScriptedHooks();
    ENGENV_SetWorkStore(nullptr);
    MemoryStore::TearDown();
  }
  // Does one edit and returns the double click's result, true when the line was changed. With
  // typed empty no answer is queued, which suits lines that open no keyboard box, such as the
  // mirror and the level. A caller that wants to see the rebuilt lines passes its own list.
  bool Type(TextDlgModel& m, int line, std::vector<std::string> typed, ElemDlgList* list = nullptr) {
    if (!typed.empty()) quillet::ScriptAnswer({std::move(typed)});
    ElemDlgList own;
    if (!list) list = &own;
    ElemFrame_Fill(m, list);
    return ElemFrame_DoubleClick(m, list, line, nullptr);
  }
};

TEST_F(TextDlg, LinesShowTheTextAgainstTheGridOrigin) {
  TextDlgModel m(&entry, false, nullptr);
  EXPECT_EQ(m.Caption(), "文字");
  const std::vector<std::string> lines = m.Lines();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "ライン番号　　：　  1");
  EXPECT_EQ(lines[2], "文字高　　　　：　  2.000");
  // Shown is the stored value less the grid origin, at 100000 units to the millimetre: 3000000 -
  // 1000000 = 2000000 gives 20.0000, and in Y 2000000 - 500000 gives 15.0000.
  EXPECT_EQ(lines[3], "座標Ｘ　　　　：　20.0000");
  EXPECT_EQ(lines[4], "座標Ｙ　　　　：　15.0000");
  EXPECT_EQ(lines[5], "反射　　　　　：　ＯＦＦ");
  EXPECT_EQ(lines[6], "回転角　　　　：　  0.000");
  EXPECT_EQ(lines[9], "文字列　　　　：　ABC");
  EXPECT_EQ(TextDlgModel(&entry, true, nullptr).Caption(), "文字変更");
}

TEST_F(TextDlg, ALongerStringWidensTheTextAndMovesTheCorners) {
  TextDlgModel m(&entry, true, nullptr);
  const int32_t before = m.Rec()->width;
  ASSERT_TRUE(Type(m, 9, {"ABCDE"}));
  const TextRec& t = *m.Rec();
  EXPECT_EQ(t.count, 5);
  // Computed afresh from the codes now in the record, so a width left over from "ABC" would fail
  // here.
  EXPECT_EQ(t.width, FNT_CalcStrWidth(ctx, 1, t.codes, 200000, 5).x);
  EXPECT_GT(t.width, before);
  EXPECT_EQ(t.corner[2].x - t.corner[0].x, t.width);  // (w, h) right of (0, h) at angle 0
  EXPECT_EQ(m.Lines()[9], "文字列　　　　：　ABCDE");
}

TEST_F(TextDlg, XAtNinetyDegreesKeepsTheAngleAndMovesTheCorners) {
  TextDlgModel m(&entry, true, nullptr);
  ASSERT_TRUE(Type(m, 6, {"90"}));
  const TextRec before = *m.Rec();
  // The angle sits above the low 8 bits of flags, in thousandths of a degree: 90 is kept as 90000.
  EXPECT_EQ(before.flags >> 8, 90000u);
  ASSERT_TRUE(Type(m, 3, {"25"}));  // 5 mm further right
  const TextRec& t = *m.Rec();
  EXPECT_EQ(t.flags, before.flags);
  // 25 mm from the origin is 2500000 + 1000000 = 3500000, which is 500000 more than before. Each
  // corner has to shift by just that in X, although the text is turned.
  EXPECT_EQ(t.x, 3500000);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(t.corner[i].x - before.corner[i].x, 500000) << i;
    EXPECT_EQ(t.corner[i].y, before.corner[i].y) << i;
  }
}

TEST_F(TextDlg, AngleBoxStopsAt359Point9) {
  TextDlgModel m(&entry, true, nullptr);
  // The refused value must leave the flags at 0. The accepted 359.9 is stored as 359900.
  EXPECT_FALSE(Type(m, 6, {"359.95"}));
  EXPECT_EQ(m.Rec()->flags, 0u);
  EXPECT_TRUE(Type(m, 6, {"359.9"}));
  EXPECT_EQ(m.Rec()->flags >> 8, 359900u);
}

TEST_F(TextDlg, LinesWithoutEditorsAndANewRowNumber) {
  TextDlgModel m(&entry, true, nullptr);
  const TextRec before = *m.Rec();
  EXPECT_FALSE(m.HasEditor(1));  // "ライン幅"
  EXPECT_FALSE(m.HasEditor(8));  // "物理レベル"
  EXPECT_FALSE(Type(m, 1, {}));
  EXPECT_FALSE(Type(m, 8, {}));
  // A new text-line row keeps the width and corners of the old one.
  ASSERT_TRUE(Type(m, 0, {"2"}));
  const TextRec& t = *m.Rec();
  EXPECT_EQ(t.textLineNo, 2);
  EXPECT_EQ(t.width, before.width);
  EXPECT_EQ(std::memcmp(t.corner, before.corner, sizeof t.corner), 0);
}

TEST_F(TextDlg, LevelMoveLeavesADeletedRecordAndANewElement) {
  // The change command's edit holds the text while the dialog is up.
  EditBatch batch;
  DataPH* page = dam_GetDataInPage(TextMarkKind::kKind, entry.serial);
  // A level move needs the text held by an edit, so the batch touches it first and is then handed
  // to the model.
  ASSERT_TRUE(batch.Touch(ctx, page, PdtFoundRecord(entry), 0));
  TZMC_TestTakeReports();
  TextDlgModel m(&entry, true, MoveLevel, &batch);
  TextRec* old = m.Rec();
  // Kept now because the model goes over to another record, while the delete report has to name
  // this one.
  const int32_t oldNo = old->elementNo;
  gMoveTo = 2;
  ElemDlgList list;
  ASSERT_TRUE(Type(m, 7, {}, &list));
  // The level belongs to the page, not to the record. A move thus leaves the old record behind,
  // marked deleted, and the model's Rec and Page follow the copy on the new level.
  EXPECT_NE(old->status & kTextDeleted, 0u);
  TextRec* now = m.Rec();
  ASSERT_NE(now, nullptr);
  EXPECT_NE(now, old);
  EXPECT_EQ(now->status & (kTextDeleted | kTextInUse), 0u);
  EXPECT_NE(now->elementNo, oldNo);
  EXPECT_EQ(TextMarkKind::Level(m.Page()), 2);
  // rfind from position 0 is a test for a prefix; whatever follows the level number is left open.
  EXPECT_EQ(list.lines[7].rfind("論理レベル　　：　  2", 0), 0u) << list.lines[7];
  EXPECT_EQ(list.lines[8], "物理レベル　　：　" + ElemFormat("%3d", ElemLayerOf(2)));
  // The copy registered by the store, the old text deleted, the new one held.
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].operation, kTzmcRegister);
  EXPECT_EQ(reports[0].dataCode, kTextReportCode);
  uint32_t status = 0;
  ASSERT_EQ(reports[0].payload.size(), sizeof(TextRec));
  // The status is read from the first 4 bytes of the reported record. The copy has to go out
  // without the deleted mark that the old record got.
  std::memcpy(&status, reports[0].payload.data(), 4);
  EXPECT_EQ(status & kTextDeleted, 0u);
  EXPECT_EQ(reports[1].operation, kTzmcDelete);
  EXPECT_EQ(reports[1].dataCode, kTextReportCode);
  EXPECT_EQ(reports[1].elementNo, oldNo);
  EXPECT_EQ(reports[2].operation, kTzmcLock);
  EXPECT_EQ(reports[2].elementNo, now->elementNo);
  // A second move holds the newest text and deletes the one the first made.
  gMoveTo = 3;
  const int32_t firstMoved = now->elementNo;
  ASSERT_TRUE(Type(m, 7, {}, &list));
  EXPECT_EQ(TextMarkKind::Level(m.Page()), 3);
  const std::vector<TzmcReport> again = TZMC_TestTakeReports();
  ASSERT_EQ(again.size(), 3u);
  EXPECT_EQ(again[1].operation, kTzmcDelete);
  EXPECT_EQ(again[1].elementNo, firstMoved);
  // The commit lets the newest go and asks the members to redraw.
  const int32_t last = m.Rec()->elementNo;
  ASSERT_TRUE(batch.Commit(ctx));
  const std::vector<TzmcReport> end = TZMC_TestTakeReports();
  // One unlock is enough: the original and the result of the first move are both deleted, and just
  // the last record was still held.
  ASSERT_EQ(end.size(), 2u);
  EXPECT_EQ(end[0].operation, kTzmcUnlock);
  EXPECT_EQ(end[0].elementNo, last);
  EXPECT_EQ(end[1].dataCode, 0u);
  EXPECT_EQ(m.Rec()->status & (kTextHeld | kTextInUse | kTextDeleted), 0u);
}

TEST_F(TextDlg, LevelMoveWithoutAnEditHoldingTheTextIsRefused) {
  TextDlgModel m(&entry, true, MoveLevel);
  gMoveTo = 2;
  // Refused as a whole: the page stays on level 1 and no report goes out, not even for a copy.
  EXPECT_FALSE(Type(m, 7, {}));
  EXPECT_EQ(TextMarkKind::Level(m.Page()), 1);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

TEST_F(TextDlg, ALockedLevelRefusesEveryLine) {
  TLV_SetLevStatus(DDM_Open_LevelTable(ctx), 1, kLevStatusLock);
  TextDlgModel m(&entry, true, nullptr);
  // The queued 25 must not reach the record, so X stays at 3000000. Each refused click shows one
  // box, which makes two with the mirror line.
  EXPECT_FALSE(Type(m, 3, {"25"}));
  EXPECT_FALSE(Type(m, 5, {}));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "レベルはロックされています");
  EXPECT_EQ(boxes[0].caption, "変更できません");
  EXPECT_EQ(m.Rec()->x, 3000000);
  EXPECT_EQ(m.Rec()->flags, 0u);
}

TEST_F(TextDlg, WindowLayout) {
  TextDlgModel m(&entry, true, nullptr);
  // The model is declared before the dialog that refers to it, so it is destroyed after it.
  ElemFrameDialog d(TextDlg_Template(), kTextList, m, nullptr, true);
  TextDlg_Dress(d);
  tolva::test::ExpectCleanLayout(&d);
}

}  // namespace
