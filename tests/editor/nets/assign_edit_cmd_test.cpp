// The assign edit command through the command thread: the count-up run after
// the edit dialog (scripted here; its window has tests of its own), picks
// renaming parts with the running counter, the one-step back and its log
// lines, the panel's counter steps, a taken name, and the end of the run.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/db/pages/env_paths.h"
#include "core/editops/assign_support.h"
#include "editor/nets/assign_edit_dialog.h"
#include "editor/shell/din_request.h"
#include "platform/clock.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/nets/assign_edit_fixture.h"

namespace {

using assign_test::kMm;
using tolva::test::MsgBoxScript;
using S = std::string;

constexpr int kPick = 48;

struct AssignEditCmd : assign_test::WithParts<tolva::test::CommandThread<tolva::test::SelEngineFixture>> {
  int dialogs = 0;
  int32_t firstNumber = 1;
  void SetUp() override {
    WithParts::SetUp();
    EnvPathFile design{};
    std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
    std::snprintf(design.file, sizeof design.file, "board.tpw");
    ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
    std::tm t{};
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 15, t.tm_hour = 9, t.tm_min = 5, t.tm_sec = 7;
    plat::FixClock(t);
    MsgBoxScript::Clear();
    // The first dialog chooses the count-up for prefix R; the next one exits.
    AssignEditDlg_SetRunner([this](AssignEditSettings* s, DDMContext* c, std::string* remembered) {
      if (dialogs++ > 0) return 0;
      // The remembered name outlives a test's folder: the log name as typed.
      s->logName = plat::WindowsPath(tolva::test::TempDir()) + "board.ACL";
      AssignEdit_SetMode(s, c, kAssignModeCountUp);
      s->prefixes[0].on = true;
      s->prefixes[0].number = std::to_string(firstNumber);
      *remembered = s->logName;
      return AssignEdit_BuildCountUp(s, nullptr) ? 1 : 0;
    });
  }
  void TearDown() override {
    AssignEditDlg_SetRunner({});
    plat::ReleaseClock();
    WithParts::TearDown();
  }
  void Start() {
    MsgBoxScript::Expect("の新規作成を行いますか？");
    ui->MenuRaw(40319);
    Wait(DIN_REQ_POINT, kPick);
  }
  void PickAt(int32_t x) {
    ui->Points({{x, 0}});
    Wait(DIN_REQ_POINT, kPick);
  }
  static S Log() {
    std::ifstream in(tolva::test::TempDir() + "board.ACL", std::ios::binary);
    std::stringstream b;
    b << in.rdbuf();
    return b.str();
  }
  static S Head() { return "#" + plat::ToSjis("アサイン変更") + "\r\n#board.tpw\r\n#2026/12/15   09:05:07\r\n"; }
  static bool Marked(DataPH* p) { return (PdpSymRecord(p)->head & kPartAssignEditMark) != 0; }
};

TEST_F(AssignEditCmd, PicksTakeTheCounterAndOneStepGoesBack) {
  DataPH* r7 = Place("R7", 0);
  Place("R9", 5 * kMm);
  DataPH* c1 = Place("C1", 10 * kMm);
  Start();
  EXPECT_TRUE(Marked(r7));
  EXPECT_FALSE(Marked(c1));
  PickAt(0);
  EXPECT_EQ(Names(), (std::vector<S>{"R1", "R9", "C1"}));
  ui->Back();  // the count goes back to 0: the next rename starts a new block
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Names(), (std::vector<S>{"R7", "R9", "C1"}));
  PickAt(5 * kMm);
  MsgBoxScript::Expect("この部品は更新の対象外です。C1");
  PickAt(10 * kMm);
  PickAt(0);
  EXPECT_EQ(Names(), (std::vector<S>{"R2", "R1", "C1"}));
  ui->Back();
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Names(), (std::vector<S>{"R7", "R1", "C1"}));
  MsgBoxScript::Expect("更新個数 = 1");
  ui->Back();  // only one step goes back: the second ends the run
  Wait(DIN_REQ_NONE, 1);
  EXPECT_FALSE(Marked(r7));
  EXPECT_EQ(Names(), (std::vector<S>{"R7", "R1", "C1"}));
  EXPECT_EQ(Log(), Head() + "R7,R1\r\nR1,R7\r\n" + Head() + "R9,R1\r\nR7,R2\r\nR2,R7\r\n");
}

TEST_F(AssignEditCmd, ATakenNameAsksToAdvanceAndThePanelStepsTheCounter) {
  firstNumber = 2;
  Place("R7", 0);
  Place("R2", 5 * kMm);
  Start();
  ui->Answer(DIN_ANS_PANEL, 0, nullptr);  // "－１する": 1
  Wait(DIN_REQ_POINT, kPick);
  ui->Answer(DIN_ANS_PANEL, 0, nullptr);  // never below 1
  Wait(DIN_REQ_POINT, kPick);
  PickAt(0);
  EXPECT_EQ(Names(), (std::vector<S>{"R1", "R2"}));
  MsgBoxScript::Expect("アサインが重複したので、カウントを進めて更新しますか？ R2", plat::IDCANCEL);
  PickAt(5 * kMm);
  MsgBoxScript::Expect("アサインが重複したので、カウントを進めて更新しますか？ R2", plat::IDOK);
  PickAt(5 * kMm);
  EXPECT_EQ(Names(), (std::vector<S>{"R1", "R2"})) << "advancing renames nothing";
  PickAt(5 * kMm);
  EXPECT_EQ(Names(), (std::vector<S>{"R1", "R3"}));
  ui->Answer(DIN_ANS_PANEL, 1, nullptr);  // "＋１する": R5 next
  Wait(DIN_REQ_POINT, kPick);
  PickAt(0);
  EXPECT_EQ(Names(), (std::vector<S>{"R5", "R3"}));
  MsgBoxScript::Expect("更新個数 = 3");
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
  EXPECT_EQ(Log(), Head() + "R7,R1\r\nR2,R3\r\nR1,R5\r\n");
  EXPECT_EQ(dialogs, 2) << "finishing the run opens the dialog again";
}

TEST_F(AssignEditCmd, ARefusedLogEndsTheCommandBeforeAnyRename) {
  Place("R7", 0);
  MsgBoxScript::Expect("の新規作成を行いますか？", plat::IDCANCEL);
  ui->MenuRaw(40319);
  Wait(DIN_REQ_NONE, 1);
  EXPECT_EQ(Names(), (std::vector<S>{"R7"}));
  EXPECT_FALSE(std::ifstream(tolva::test::TempDir() + "board.ACL").good());
}

}  // namespace
