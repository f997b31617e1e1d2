// The part dialogs: their lines, the locked-part and pin-signal guards, the
// angle box, duplicate assigns, the report of every double-click, and the
// assign log (its name, and what closing writes).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/grid/grid.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/files/db_init.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_session.h"
#include "core/db/store/page_store.h"
#include "core/db/parts/shape_index.h"
#include "core/db/store/root_pages.h"
#include "core/editops/edit_batch_part.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_pages.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/system_table.h"
#include "editor/info/assign_log.h"
#include "editor/info/elem_frame_dialog.h"
#include "editor/common/element_dialogs.h"
#include "editor/info/figline_dialog.h"
#include "editor/info/part_dialog.h"
#include "editor/info/part_dlg_model.h"
#include "editor/parts/elem_pick_list.h"
#include "editor/shell/engine_env.h"
#include "keyin/quillet.h"
#include "keyin/quillet_param.h"
#include "keyin/quillet_test_hook.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/editor/nets/assign_edit_fixture.h"
#include "tests/dialogs/layout_check.h"
#include "tests/support/test_env.h"

namespace {

struct PartDlg : assign_test::WithParts<tolva::test::SelEngineFixture> {
  TzmcReportRecorder recorder;
  std::vector<plat::MessageBoxCall> boxes;
  int boxAnswer = plat::IDOK;
  ElemPickEntry entry{};
  EditBatch batch;  // the change command's edit, holding the entry's part

  void SetUp() override {
    WithParts::SetUp();
    ENGENV_SetWorkStore(store);
    static QuilletParam keys{};  // string boxes keep their history here
    QuilletInitialize(nullptr, &keys, nullptr);
    GRD_SetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0, 1000000, 500000);  // (10 mm, 5 mm)
    plat::SetMessageBoxHook([this](const plat::MessageBoxCall& c) {
      boxes.push_back(c);
      return boxAnswer;
    });
    PartDlg_AssignLog() = PartAssignLog{};
    Hold(Place("R1", 3000000, 2000000));
  }
  // The part becomes the entry's, held by the batch as the change command
  // holds it.
  void Hold(DataPH* part) {
    entry.part = part;
    ASSERT_TRUE(batch.Kind<PartEditKind>().Touch(ctx, nullptr, part, 0));
    TZMC_TestTakeReports();
  }
  void TearDown() override {
    quillet::ClearScript();
    QuilletInitialize(nullptr, nullptr, nullptr);
    PartDlg_AssignLog() = PartAssignLog{};
    GRD_SetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0, 0, 0);
    tolva::test::RestoreScriptedHooks();
    ENGENV_SetWorkStore(nullptr);
    WithParts::TearDown();
  }
  SymbolRec* Rec() { return static_cast<SymbolRec*>(DAM_GetPageData(entry.part)); }
  bool Click(PartDlgModel& m, int line, std::vector<std::string> typed = {}) {
    if (!typed.empty()) quillet::ScriptAnswer({std::move(typed)});
    ElemDlgList list;
    ElemFrame_Fill(m, &list);
    return ElemFrame_DoubleClick(m, &list, line, nullptr);
  }
};

TEST_F(PartDlg, InformationAndChangeLines) {
  PartDlgModel info(&entry, false);
  std::vector<std::string> lines = info.Lines();
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "部品名　　　　：　P");
  EXPECT_EQ(lines[1], "シンボル名　　：　RES");
  EXPECT_EQ(lines[2], "アサイン名　　：　R1");
  EXPECT_EQ(lines[3], "座標Ｘ　　　　：　20.0000");
  EXPECT_EQ(lines[4], "座標Ｙ　　　　：　15.0000");
  EXPECT_EQ(lines[6], "反射　　　　　：　ＯＦＦ");
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8], "ＶＩＡ数　　　：　" + ElemFormat("%5d", PDP_GetShpViaCount(Rec()->shapeKey)));
  PartDlgModel change(&entry, true, &batch);
  lines = change.Lines();
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[7], "ロック        ：  ＯＦＦ");
  EXPECT_EQ(lines[8], "配　置　　　　：　--");
  EXPECT_EQ(lines[9], "高　さ　　　　：      0");
  EXPECT_EQ(change.Caption(), "部品変更");
}

TEST_F(PartDlg, ALockedPartRefusesPositionAngleAndMirrorOnly) {
  Rec()->head |= kPartLocked;
  PartDlgModel m(&entry, true, &batch);
  for (int line : {3, 4, 5, 6}) {
    boxes.clear();
    EXPECT_FALSE(Click(m, line, {"1"})) << line;
    ASSERT_EQ(boxes.size(), 1u) << line;
    EXPECT_EQ(boxes[0].text, "部品はロックされています");
    EXPECT_EQ(boxes[0].caption, "変更できません");
  }
  EXPECT_EQ(Rec()->x, 3000000);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());  // refused before anything is reported
  // The side steps on and the lock comes off, each reported as an update of the part.
  EXPECT_TRUE(Click(m, 8));
  EXPECT_EQ(Rec()->side, 0x601);
  EXPECT_TRUE(Click(m, 8));
  EXPECT_EQ(Rec()->side, 0x602);
  EXPECT_TRUE(Click(m, 8));
  EXPECT_EQ(Rec()->side, 0x600);
  EXPECT_TRUE(Click(m, 7));
  EXPECT_EQ(Rec()->head & kPartLocked, 0u);
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 4u);
  for (const TzmcReport& r : reports) {
    EXPECT_EQ(r.operation, kTzmcUpdate);
    EXPECT_EQ(r.dataCode, kPageCodeSymbol);
    EXPECT_EQ(r.elementNo, Rec()->elementNo);
    EXPECT_EQ(r.payload.size(), 290u);
  }
  // Locked again, name and assign still change.
  Rec()->head |= kPartLocked;
  quillet::ClearScript();  // the refused lines never asked for their answers
  boxes.clear();
  EXPECT_TRUE(Click(m, 2, {"R7"}));
  EXPECT_TRUE(Click(m, 0, {"Q"}));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(std::string(Rec()->assignName), "R7");
  EXPECT_EQ(std::string(Rec()->partName), "Q");
}

// What changes nothing tells nothing: the shape name line (no editor of its
// own), an answer refused or cancelled, a change without the command's batch.
TEST_F(PartDlg, ALineThatChangesNothingTellsNothing) {
  Place("R5");
  const SymbolRec before = *Rec();
  PartDlgModel m(&entry, true, &batch);
  const struct {
    const char* name;
    int line;
    std::vector<std::string> typed;
  } cases[] = {
      {"shape name", 1, {}},
      {"assign of another part", 2, {"R5"}},
      {"angle out of range", 5, {"359.9995"}},
      {"position escaped", 3, {}},
  };
  for (const auto& c : cases) {
    quillet::ClearScript();
    quillet::ScriptAnswer({c.typed});  // no line typed: the box escaped
    EXPECT_FALSE(Click(m, c.line)) << c.name;
    EXPECT_TRUE(TZMC_TestTakeReports().empty()) << c.name;
  }
  PartDlgModel unheld(&entry, true);
  EXPECT_FALSE(Click(unheld, 8));
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_EQ(std::memcmp(Rec(), &before, sizeof before), 0);
}

// A part whose pins carry signal data keeps its shape and place: the shape
// name line and the position lines are refused with the pin message and
// nothing is reported; the part's selection bit comes off.
TEST_F(PartDlg, APartWhosePinsCarrySignalDataRefusesShapeAndPlaceChanges) {
  DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, 5, "N5", "", 4));
  const DAMPageNo grp = DAM_GetPageNo(ctx->dam, NetGrpFind(ctx, 5));
  ForEachPartPage(ctx, DDM_GetSymSymPlace_groupQN(ctx, entry.part->key[3].value), kPageCodeSymPin,
                  [&](void* page) { SymPinAt(page, 0)->netPages[0] = grp; });
  Rec()->head |= 2u;
  const SymbolRec before = *Rec();
  PartDlgModel m(&entry, true, &batch);
  for (int line : {1, 3, 4, 5, 6}) {
    boxes.clear();
    EXPECT_FALSE(Click(m, line, {"1"})) << line;
    ASSERT_EQ(boxes.size(), 1u) << line;
    EXPECT_EQ(boxes[0].text, kPartPinSignalText);
    EXPECT_EQ(boxes[0].caption, kPartPinSignalCaption);
  }
  EXPECT_EQ(Rec()->head & 2u, 0u);
  EXPECT_EQ(Rec()->x, before.x);
  EXPECT_EQ(Rec()->y, before.y);
  EXPECT_EQ(Rec()->placement, before.placement);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  // Name and assign stay open to it.
  quillet::ClearScript();  // the refused lines never asked for their answers
  boxes.clear();
  EXPECT_TRUE(Click(m, 2, {"R9"}));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(std::string(Rec()->assignName), "R9");
}

TEST_F(PartDlg, DuplicateAssignIsRefused) {
  Place("r 1");
  Hold(Place("R5"));
  PartDlgModel m(&entry, true, &batch);
  EXPECT_FALSE(Click(m, 2, {"R1"}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "アサインが重複します。");
  EXPECT_EQ(boxes[0].caption, "エラー");
  EXPECT_STREQ(Rec()->assignName, "R5");
}

TEST_F(PartDlg, AngleBoxStopsAt359Point999) {
  PartDlgModel m(&entry, true, &batch);
  EXPECT_FALSE(Click(m, 5, {"359.9995"}));
  EXPECT_EQ(Rec()->placement, 0u);
  EXPECT_TRUE(Click(m, 5, {"12.3456"}));
  EXPECT_EQ(Rec()->placement >> 8, 12345u);
}

TEST_F(PartDlg, LogNameCutsTheFileNamesExtensionOnly) {
  const struct {
    const char* path;
    const char* log;
  } cases[] = {
      {"D:\\v1.2\\board.tpw", "D:\\v1.2\\board.ACL"},
      {"c:\\tolva\\pcb\\sample.tpw", "c:\\tolva\\pcb\\sample.ACL"},
      {"c:\\pcb\\noext", "c:\\pcb\\noext.ACL"},
  };
  for (const auto& c : cases) EXPECT_EQ(AssignLog_NameFor(c.path), c.log) << c.path;
}

TEST_F(PartDlg, ClosingAppendsTheAssignChangeOnlyWhenItDiffersWithoutBlanks) {
  const std::string stored = plat::WindowsPath(tolva::test::TempDir() + "assign_test.ACL");
  std::remove(plat::NativePath(stored).c_str());
  PartDlgModel m(&entry, true, &batch);
  m.OpenLog();
  EXPECT_FALSE(PartDlg_AssignLog().name.empty());  // proposed from the design path
  PartDlg_AssignLog().name = stored;               // as "参照" would choose
  auto read = [&] {
    std::ifstream in(plat::NativePath(stored), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  // R1 -> "R 1": equal without blanks, nothing written.
  std::strcpy(Rec()->assignName, "R 1");
  m.WriteLog(nullptr);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(read(), "");
  // R1 -> R2 with "追加" off: nothing.
  std::strcpy(Rec()->assignName, "R2");
  PartDlg_AssignLog().append = false;
  m.WriteLog(nullptr);
  EXPECT_EQ(read(), "");
  // On: the question for a new file, then four lines.
  PartDlg_AssignLog().append = true;
  m.WriteLog(nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "アサイン編集");
  const std::string text = plat::FromSjis(read());
  EXPECT_EQ(text.rfind("#編集－変更\r\n#", 0), 0u) << text;
  EXPECT_NE(text.find("\r\nR1,R2\r\n"), std::string::npos) << text;
  // The chosen name stays for the next opening.
  PartDlgModel again(&entry, true, &batch);
  again.OpenLog();
  EXPECT_EQ(PartDlg_AssignLog().name, stored);
  // Cancel on the question for a new file writes nothing.
  std::remove(plat::NativePath(stored).c_str());
  boxAnswer = plat::IDCANCEL;
  std::strcpy(Rec()->assignName, "R3");
  again.WriteLog(nullptr);
  EXPECT_EQ(read(), "");
}

TEST_F(PartDlg, EscOnTheChangeDialogWritesTheLogToo) {
  const std::string stored = plat::WindowsPath(tolva::test::TempDir() + "assign_esc.ACL");
  std::remove(plat::NativePath(stored).c_str());
  PartDlg_AssignLog().name = stored;
  std::string shown;
  bool checked = false;
  ElemInfoDlg_SetScript([&](ElemFrameDialog& d) {
    shown = qobject_cast<QLabel*>(d.Control(kPartLogName))->text().toStdString();
    checked = qobject_cast<QCheckBox*>(d.Control(kPartLogAppend))->isChecked();
    std::strcpy(Rec()->assignName, "R7");
    d.reject();
  });
  PartChangeDlg_Open(nullptr, &entry, &batch);
  ElemInfoDlg_SetScript({});
  EXPECT_EQ(shown, plat::DisplayPath(stored));
  EXPECT_TRUE(checked);
  std::ifstream in(plat::NativePath(stored), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\r\nR1,R7\r\n"), std::string::npos) << text.str();
}

TEST_F(PartDlg, WindowLayouts) {
  PartDlgModel info(&entry, false);
  ElemFrameDialog a(PartInfoDlg_Template(), kPartList, info, nullptr, false);
  PartDlg_Dress(a);
  tolva::test::ExpectCleanLayout(&a);
  PartDlgModel change(&entry, true, &batch);
  ElemFrameDialog b(PartChangeDlg_Template(), kPartList, change, nullptr, true);
  PartDlg_Dress(b);
  tolva::test::ExpectCleanLayout(&b);
}

}  // namespace
