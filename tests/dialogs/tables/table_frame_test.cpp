// The table editors' frame: the export sequence around the modal run, the
// library's message boxes, and the Cancel and OK rules every list-style
// editor shares.
#include "dialogs/tables/table_frame.h"

#include "core/concurrent/member_client_internal.h"
#include "core/db/store/design_context.h"
#include "core/db/store/table_page_find.h"
#include "core/tables/aperture_table.h"
#include "core/tables/line_table.h"
#include "core/tables/system_table.h"
#include "core/db/store/work_file_internal.h"
#include "dialogs/tables/zev_message.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using zev::RunTableEditor;
using zev::TableEditorState;
using zev::TableEditorSteps;

// Each test works on its own in-memory store. The queue of dialog notices and the limit level live
// outside that store, so the fixture empties the one before a test and resets the other after it.
class TableFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = WPS_OpenInMemory(8 * 1048576);
    TZMC_TestTakeDialogNotices();
  }
  void TearDown() override {
    // A limit level left at 1 would carry over into the next test, which may expect an editable
    // table.
    TZMC_TestSetDlgLimitLevel(0);
    WPS_Close(store_);
  }
  // Takes the notices queued since the last call as pairs of entering flag and dialog id. Taking
  // empties the queue, so where a test calls this matters: a second call returns only what was
  // announced in between.
  static std::vector<std::pair<int, int>> Notices() {
    std::vector<std::pair<int, int>> out;
    for (const TzmcDialogNotice& n : TZMC_TestTakeDialogNotices()) out.push_back({n.entering, n.dialogId});
    return out;
  }
  WpsHeader* store_ = nullptr;
};

TEST_F(TableFrameTest, AnnouncesTheRunAndConfirmsOnlyOk) {
  struct Case {
    int modal;
    int result;
  };
  // The modal value is mapped, not passed on: kModalOk gives 1, while kModalCancel and a plain 0
  // both give 0.
  for (Case c : {Case{zev::kModalOk, 1}, Case{zev::kModalCancel, 0}, Case{0, 0}}) {
    SCOPED_TRACE(c.modal);
    TZMC_TestSetDlgLimitLevel(1);
    std::vector<std::string> steps;
    DDMContext* seen = nullptr;
    TableEditorSteps s;
    s.dialogId = 149;
    s.prepare = [&](DDMContext* ctx) {
      steps.push_back("prepare");
      EXPECT_TRUE(Notices().empty()) << "prepared before the announcement";
      // The context is kept so that the later steps can prove they work on the same one.
      seen = ctx;
      return true;
    };
    s.run = [&](DDMContext* ctx, int level) {
      steps.push_back("run " + std::to_string(level));
      EXPECT_EQ(ctx, seen);
      // Besides checking the opening notice, this takes it from the queue. The check in finish can
      // then expect the closing notice alone.
      EXPECT_EQ(Notices(), (std::vector<std::pair<int, int>>{{1, 149}}));
      return c.modal;
    };
    s.finish = [&](DDMContext* ctx, int result) {
      steps.push_back("finish " + std::to_string(result));
      EXPECT_EQ(ctx, seen);
      // The closing notice is already queued when finish starts, so finish runs after the
      // announced part of the run has ended.
      EXPECT_EQ(Notices(), (std::vector<std::pair<int, int>>{{0, 149}})) << "finished after the closing announcement";
    };
    EXPECT_EQ(RunTableEditor(store_, s), c.result);
    // The finish step gets the mapped result, 1 or 0, and it also runs after a cancel. "run 1"
    // shows the limit level reaching the run step.
    EXPECT_EQ(steps, (std::vector<std::string>{"prepare", "run 1", "finish " + std::to_string(c.result)}));
    EXPECT_TRUE(MsgBoxScript::Shown().empty());
  }
}

// The editor reads and writes its tables under the data lock: an update of
// another member (its thread asking for the lock) waits until it is done.
TEST_F(TableFrameTest, TheRunAndTheWriteHoldTheDataLock) {
  TzcClientRec* client = TZMC_GetClient();
  // Starts at -1 so that a thread body that never ran cannot pass for a refused request, which
  // stores 0.
  int appliedMeanwhile = -1;
  TableEditorSteps s;
  s.dialogId = 149;
  s.run = [&](DDMContext*, int) {
    EXPECT_TRUE(TZMC_HoldsLock(client));
    // The request has to come from another thread, since this one holds the lock. Joining before
    // the return keeps the attempt inside the modal run and makes its result readable here.
    std::thread other([&] {
      appliedMeanwhile = TZMC_ReqLock2(client, 100, 0, 0) == 0;
      // If the lock is granted after all, it is given back at once, so a failed expectation does
      // not leave it with a thread that has ended.
      if (appliedMeanwhile) TZMC_ReqUnlock2(client);
    });
    other.join();
    return zev::kModalOk;
  };
  s.finish = [&](DDMContext*, int) { EXPECT_TRUE(TZMC_HoldsLock(client)); };
  EXPECT_EQ(RunTableEditor(store_, s), 1);
  EXPECT_EQ(appliedMeanwhile, 0);
  EXPECT_FALSE(TZMC_HoldsLock(client)) << "let go at the end";
}

// With other designers joined, an editor of tables they take from it stays
// editable while no other designer's table editor is open: it holds the
// tables at the others for its run and reports what it wrote before the data
// lock goes. Another editor, or one while the tables are held, is read-only
// and reports nothing.
TEST_F(TableFrameTest, ACarriedEditorIsEditableAndReportsWhatItWrote) {
  {
    // The tables are set up in a context of their own, which is closed before the editor runs. The
    // carried case later writes into one of their pages.
    DDMContext* ctx = DDM_Open(store_);
    ASSERT_EQ(SYS_ModuleInit(ctx, 0), 1);
    ASSERT_EQ(TSZ_ModuleInit(ctx, 0), 1);
    ASSERT_EQ(TLL_ModuleInit(ctx, 0), 1);
    DDM_Close(ctx);
  }
  TzmcReportRecorder recorder;
  TzcClientRec* client = TZMC_GetClient();
  struct Case {
    const char* what;
    bool carried, heldByAnother;
    int level;
    std::vector<int> operations;  // of the reports, in order
  } cases[] = {
      {"carried", true, false, 0, {kTzmcLock, kTzmcUpdate, kTzmcUnlock}},
      {"carried, another designer's editor open", true, true, 1, {}},
      {"not carried", false, false, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TZMC_TestSetDlgLimitLevel(1);
    // Constructed only for the case that needs it and destroyed at the end of the pass, so the
    // tables are held during that one run and not in the next case.
    std::optional<TzcTablesHeldByAnother> held;
    if (c.heldByAnother) held.emplace();
    // Drops whatever was reported before this point, so the list compared below belongs to this
    // run alone.
    TZMC_TestTakeReports();
    int level = -1;
    TableEditorSteps s;
    s.dialogId = 150;
    s.carried = c.carried;
    // Only a run at level 0 writes. The exclusive-or with 1 changes the byte at 12 + 144 + 34 =
    // 190 whatever it held, so there is a real difference to report.
    s.run = [&](DDMContext* ctx, int l) {
      level = l;
      // A row's colour, as an editor writes it once it may.
      if (l == 0) static_cast<char*>(DDM_FindTablePage(ctx, 0x2080))[12 + 72 * 2 + 34] ^= 1;
      return zev::kModalOk;
    };
    s.finish = [&](DDMContext*, int) {
      EXPECT_TRUE(TZMC_HoldsLock(client)) << "reported under the data lock";
    };
    // A read-only run still returns 1 when it ends with OK; the limit shows in the level and in
    // the missing reports, not in the result.
    EXPECT_EQ(RunTableEditor(store_, s), 1);
    EXPECT_EQ(level, c.level);
    std::vector<int> operations;
    for (const TzmcReport& r : TZMC_TestTakeReports()) {
      EXPECT_EQ(r.dataCode, kTzcTableBytesCode);
      operations.push_back(r.operation);
    }
    // The order counts: the tables are locked at the others first, then the update is sent, then
    // they are unlocked. The read-only cases expect an empty list.
    EXPECT_EQ(operations, c.operations);
  }
}

TEST_F(TableFrameTest, AFailingOpenShows2110AndAnnouncesNothing) {
  MsgBoxScript::Expect("(DDM_Open)");
  bool ran = false;
  TableEditorSteps s;
  s.dialogId = 365;
  // The assignment is also the return value, so this step would report success. Either step being
  // called would set the flag.
  s.prepare = [&](DDMContext*) { return ran = true; };
  s.run = [&](DDMContext*, int) { return ran = true, zev::kModalOk; };
  // No store: DDM_Open answers no context.
  EXPECT_EQ(RunTableEditor(nullptr, s), 0);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(Notices().empty());
  // An assertion rather than an expectation, because the next line reads the first box.
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].text, "内部エラーが発生しました。(DDM_Open)\n処理を中止します。");
}

TEST_F(TableFrameTest, AFailedPreparationEndsBeforeTheAnnouncement) {
  bool ran = false;
  TableEditorSteps s;
  s.dialogId = 135;
  // A prepare step that returns false ends the run with result 0: the run step is skipped and
  // neither the opening nor the closing notice is queued.
  s.prepare = [](DDMContext*) { return false; };
  s.run = [&](DDMContext*, int) { return ran = true, zev::kModalOk; };
  EXPECT_EQ(RunTableEditor(store_, s), 0);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(Notices().empty());
}

TEST(ZevMessageTest, TextsFillTheirPlaceholders) {
  struct Case {
    int id;
    const char* a1;
    const char* a2;
    const char* text;
  };
  // The first argument replaces %1 and the second %2. Texts without a placeholder, such as 2002,
  // come back unchanged.
  const Case cases[] = {
      {2001, "a.gbp", "", "上書きしてもよろしいですか？\n( a.gbp )"},
      {2002, "", "", "変更した内容は保存されません。\n終了してもよろしいですか？"},
      {2004, "3", "", "レイヤー3の設定がなくなります。\n変更しますか？"},
      {2106, "Ｄコード", "", "Ｄコードが指定されていません。"},
      {2108, "99", "", "これ以上入力できません。(99)"},
      {2110, "DDM_UpdateLineLineTable", "", "内部エラーが発生しました。(DDM_UpdateLineLineTable)\n処理を中止します。"},
      {2113, "", "", "クリアランス\"-1\"に設定するとホールのチェックは行われません。"},
      {2115, "基準サイズ", "", "基準サイズの指定がありません"},
      // A full-width space before レベル, an ASCII one before ペア.
      {2116, "12", "3", "対になるレベルのペア番号は既に設定されています\u3000レベル12 ペア番号3"},
      {2117, "4", "5",
       "指定したレベルのペア層は既に設定されています。 レベル4\u3000ペア番号5\n相手先レベルのペア層を０にしてから指定してください。"},
      // An argument holding a placeholder stays as given.
      {2001, "x%2y.hpp", "Z", "上書きしてもよろしいですか？\n( x%2y.hpp )"},
      {2121, "", "", "禁止エリア用の設定値をクリアします。よろしいですか？"},
  };
  for (const Case& c : cases) EXPECT_EQ(zev::ZevMessageText(c.id, c.a1, c.a2), c.text) << c.id;
  // Walks the whole range to pin the gap as well: 2001 to 2005 and 2101 to 2121 have a text, 2006
  // to 2100 give an empty one.
  for (int id = 2001; id <= 2121; ++id) {
    const bool listed = id <= 2005 || id >= 2101;
    EXPECT_EQ(!zev::ZevMessageText(id).empty(), listed) << id;
  }
}

TEST(ZevMessageTest, QuestionsAskYesOrNoAndNoticesOnlyInform) {
  for (int id : {2001, 2002, 2003, 2004, 2005, 2101, 2110, 2118, 2119, 2120, 2121}) {
    SCOPED_TRACE(id);
    // Questions are 2001 to 2005 and 2119 to 2121; the ids sampled between them, 2101, 2110 and
    // 2118, are plain notices.
    const bool question = id <= 2005 || id >= 2119;
    // Boxes shown in earlier passes are dropped, so the count of one below holds for each id.
    MsgBoxScript::Clear();
    MsgBoxScript::Expect("", question ? plat::IDNO : plat::IDOK);
    EXPECT_EQ(zev::ZevMessage(id, "f"), question ? plat::IDNO : plat::IDOK);
    ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
    const plat::MessageBoxCall& box = MsgBoxScript::Shown()[0];
    EXPECT_EQ(box.caption, "ZevDlg");
    EXPECT_EQ(box.owner, nullptr) << "owned by the active window";
    EXPECT_EQ(box.type, plat::MB_ICONEXCLAMATION | (question ? plat::MB_YESNO : plat::MB_OK));
  }
}

TEST(TableEditorStateTest, CancelAsksOnlyAfterAChange) {
  TableEditorState state(nullptr, 0);
  // Repairs made while opening are not changes: no question.
  EXPECT_TRUE(state.ConfirmCancel());
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  // From here on ConfirmCancel asks. No returns false, which keeps the editor open with its
  // changes still marked; Yes returns true.
  state.MarkModified();
  MsgBoxScript::Expect("終了してもよろしいですか？", plat::IDNO);
  EXPECT_FALSE(state.ConfirmCancel());
  EXPECT_TRUE(state.Modified()) << "No keeps the changes";
  MsgBoxScript::Expect("終了してもよろしいですか？", plat::IDYES);
  EXPECT_TRUE(state.ConfirmCancel());
}

TEST(TableEditorStateTest, AFailedWriteIsNamedAndTheLimitMarksTheCaption) {
  // A result of 1 passes through without a box. A result of 0 shows the internal-error box with
  // the function's name and is returned as 0, so a caller can hand the value straight on.
  EXPECT_EQ(TableEditorState::ReportWrite(1, "DDM_UpdatePlaneLineTable"), 1);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  MsgBoxScript::Expect("(DDM_UpdatePlaneLineTable)");
  EXPECT_EQ(TableEditorState::ReportWrite(0, "DDM_UpdatePlaneLineTable"), 0);
  EXPECT_EQ(zev::LimitedCaption("基準サイズ", 1), "基準サイズ : 操作制限中");
  EXPECT_EQ(zev::LimitedCaption("基準サイズ", 0), "基準サイズ");
  EXPECT_EQ(zev::LimitedCaption("基準サイズ", 2), "基準サイズ") << "only level 1 limits";
  // Limited() follows the same rule as the caption: level 1 limits, level 2 does not.
  EXPECT_TRUE(TableEditorState(nullptr, 1).Limited());
  EXPECT_FALSE(TableEditorState(nullptr, 2).Limited());
}

}  // namespace
