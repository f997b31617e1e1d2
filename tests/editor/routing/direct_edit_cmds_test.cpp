// Direct netlist edits through the command thread: change, delete and swap
// of pins' nets, the removal of a net left without partner, and the ".NEL"
// log beside the design file (its question, header, lines and bytes).
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/nets/pin_catch.h"
#include "core/nets/sel_sym_pin.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/via_table.h"
#include "editor/routing/net_edit_panel.h"
#include "editor/shell/main_command.h"
#include "editor/shell/option_panels.h"
#include "platform/clock.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/nets/rats_fixture.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
constexpr int kPin = 69, kPartner = 89, kFirst = 87, kSecond = 88, kSure = 8;

// Parts U1 (P1 at 0,0 on N5; P2 at 0,10000 without net), U2 (P1 at
// 20000,0 on N5), U3, U4, U5 (P1 at 40000/60000/80000,0 on N7); level 4 is
// the rats level; the design file is "board" in the test's folder.
struct DirectEditCmd : tolva::test::CommandThread<rats_test::RatsDesign> {
  char panelMarks[kPanelCount] = {};
  std::string logPath;

  void SetUp() override {
    CommandThread::SetUp();
    for (int i = 0; i < kPanelCount; ++i) main->panels.panelSlots[i] = &panelMarks[i];
    ViewWndState* v = port.State();
    v->unitsPerPixel = v->unitsPerPixelY = 100;
    v->x1 = -100000, v->y1 = 50000, v->x2 = 100000, v->y2 = -50000;
    VPT_Register(ui->ViewWindow(), &port);
    SetAperture(2, 600, 0, 0);
    ViaPad(1, 1, 2);
    SetLevel(4, 4, 14);
    static_cast<ViaTableHead*>(Vias())->slots[0] = {1, 5};  // pins are caught on level 1
    SetAperture(3, 600, 600, 0, 1);  // a flash row: the size index of new rats
    Part("U1", {{1, 0, 0, 5, 0}, {1, 0, 10000, 0, 0}});
    Part("U2", {{1, 20000, 0, 5, 0}});
    Part("U3", {{1, 40000, 0, 7, 0}});
    Part("U4", {{1, 60000, 0, 7, 0}});
    Part("U5", {{1, 80000, 0, 7, 0}});
    NetEditPanelRec& r = main->panels.netEdit;
    r.ratsLevel = 4;
    r.ratsLineNo = 2;
    r.log = 0;
    r.pickMode = 0;
    EnvPathFile* path = ROUTE_DesignPath();
    saved = *path;
    *path = EnvPathFile{};
    const std::string folder = plat::WindowsPath(tolva::test::TempDir());
    std::snprintf(path->folder, sizeof path->folder, "%s", folder.c_str());
    std::snprintf(path->file, sizeof path->file, "board.tpw");
    logPath = tolva::test::TempDir() + "board.NEL";
    std::tm t{};
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 15, t.tm_hour = 9, t.tm_min = 5, t.tm_sec = 7;
    plat::FixClock(t);
    MsgBoxScript::Clear();
  }
  void TearDown() override {
    plat::ReleaseClock();
    *ROUTE_DesignPath() = saved;
    MsgBoxScript::AllowAll();
    VPT_Register(ui->ViewWindow(), nullptr);
    CommandThread::TearDown();
  }
  EnvPathFile saved{};

  // A named part whose pins link their nets.
  void Part(const char* assign, std::initializer_list<select_test::PinPlan> pins) {
    SymPlace* part = NamedPart(assign, pins);
    std::strcpy(part->assignName, assign);
    int32_t k = 0;
    for (const select_test::PinPlan& p : pins) {
      SymPin* pin = SymPinAt(DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin), k);
      pin->pinNo = static_cast<int16_t>(k + 1);
      if (p.lgNet > 0) pin->netPages[0] = No(Net(p.lgNet));
      ++k;
    }
  }

  void Start(int menu, int prompt) {
    ui->MenuRaw(menu);
    Wait(DIN_REQ_POINT, prompt);
  }
  void Click(FmtXY p, int type, int prompt) {
    ui->Points({{p.x, p.y}});
    Wait(type, prompt);
  }
  int32_t NetAt(FmtXY p) {
    SelectObj* sel = Keep(DDM_DefPinDataCatch(ctx, Cond(), p.x, p.y));
    return DDM_Get_SelSymPinNetNo(ctx, sel, 0, 0);
  }
  bool NetListed(int32_t net) { return NetGrpFind(ctx, net) != nullptr; }
  std::string Log() {
    std::string bytes;
    plat::os::ReadWholeFile(logPath, &bytes);
    return bytes;
  }
  static std::string Header() {
    return plat::ToSjis("#ダイレクト編集\r\n#board.tpw\r\n#2026/12/15   09:05:07\r\n");
  }
  static std::string Sjis(const char* utf8) { return plat::ToSjis(utf8); }
};

TEST_F(DirectEditCmd, ChangeMovesAPinToThePartnersNetAndLogsIt) {
  // The design's environment page may name any place: the log ignores it.
  EnvPathFile elsewhere{};
  std::snprintf(elsewhere.folder, sizeof elsewhere.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(elsewhere.file, sizeof elsewhere.file, "elsewhere");
  ENV_SetPCBpathfile(env, &elsewhere);
  Start(40282, kPin);
  Click({0, 10000}, DIN_REQ_POINT, kPartner);  // U1-P2, without net
  MsgBoxScript::Expect(" 未結線 を N5 に変更してよろしいですか？", plat::IDYES);
  MsgBoxScript::Expect("の新規作成を行いますか？");
  Click({20000, 0}, DIN_REQ_POINT, kPin);
  EXPECT_EQ(NetAt({0, 10000}), 5);
  EXPECT_EQ(Log(), Header() + "ADDTRM: N5[U1-P2]\r\n") << "an unconnected pin leaves no net";
  std::string none;
  EXPECT_FALSE(plat::os::ReadWholeFile(tolva::test::TempDir() + "elsewhere.NEL", &none));

  // N5 has three pins now: U1-P1 may go to N7. The run's header is written
  // once and the file is not emptied again.
  Click({0, 0}, DIN_REQ_POINT, kPartner);
  MsgBoxScript::Expect(" N5 を N7 に変更してよろしいですか？", plat::IDYES);
  Click({40000, 0}, DIN_REQ_POINT, kPin);
  EXPECT_EQ(NetAt({0, 0}), 7);
  EXPECT_EQ(Log(), Header() + "ADDTRM: N5[U1-P2]\r\nDELTRM: N5[U1-P1]\r\nADDTRM: N7[U1-P1]\r\n");

  // Two pins left on N5: moving one would leave the other alone.
  Click({20000, 0}, DIN_REQ_POINT, kPartner);
  MsgBoxScript::Expect(" N5 を N7 に変更してよろしいですか？", plat::IDYES);
  MsgBoxScript::Expect("行き先が無くなります。");
  Click({60000, 0}, DIN_REQ_POINT, kPin);
  EXPECT_EQ(NetAt({20000, 0}), 5);
  EXPECT_EQ(NetAt({0, 10000}), 5);

  // The second pick's refusals keep it waiting.
  Click({60000, 0}, DIN_REQ_POINT, kPartner);
  MsgBoxScript::Expect("一つ目のピンと同じネット番号です。");
  Click({60000, 0}, DIN_REQ_POINT, kPartner);  // the same pin
  MsgBoxScript::Expect("一つ目のピンと同じネット番号です。");
  Click({80000, 0}, DIN_REQ_POINT, kPartner);  // the same net
  ui->Back();
  Wait(DIN_REQ_POINT, kPin);
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
  EXPECT_EQ(MsgBoxScript::Shown().size(), 7u);
}

TEST_F(DirectEditCmd, DeletingAPinOfATwoPinNetRemovesTheNetAndLogsBothPins) {
  Start(40283, kPin);
  MsgBoxScript::Expect("行き先が無くなるので、ネット[N5]を削除します。");
  MsgBoxScript::Expect("の新規作成を行いますか？");
  Click({20000, 0}, DIN_REQ_POINT, kPin);
  EXPECT_FALSE(NetListed(5));
  EXPECT_LE(NetAt({20000, 0}), 0);
  EXPECT_LE(NetAt({0, 0}), 0) << "the partner loses its net too";
  EXPECT_EQ(Log(), Header() + "DELTRM: N5[U2-P1] [U1-P1] \r\nDELNET: N5\r\n");

  // A net of three pins: the click confirms, the pin leaves it.
  Click({60000, 0}, DIN_REQ_CLICK, kSure);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPin);
  EXPECT_LE(NetAt({60000, 0}), 0);
  EXPECT_EQ(NetAt({40000, 0}), 7);
  EXPECT_EQ(Log(), Header() + "DELTRM: N5[U2-P1] [U1-P1] \r\nDELNET: N5\r\nDELTRM: N7[U4-P1]\r\n");
  // A pin without net is refused.
  MsgBoxScript::Expect("ネット番号がついていません。");
  Click({0, 10000}, DIN_REQ_POINT, kPin);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);

  // Without "ログ追加" the next run starts the file afresh.
  Start(40283, kPin);
  MsgBoxScript::Expect("ネット[N7]を削除します。");
  Click({40000, 0}, DIN_REQ_POINT, kPin);
  EXPECT_EQ(Log(), Header() + "DELTRM: N7[U3-P1] [U5-P1] \r\nDELNET: N7\r\n");
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(DirectEditCmd, WithLogAddingARunAppendsAndACancelledLogChangesNothing) {
  // The question about a missing log: Cancel abandons the edit.
  Start(40283, kPin);
  MsgBoxScript::Expect("ネット[N5]を削除します。");
  MsgBoxScript::Expect("の新規作成を行いますか？", plat::IDCANCEL);
  Click({20000, 0}, DIN_REQ_POINT, kPin);
  EXPECT_TRUE(NetListed(5));
  EXPECT_EQ(NetAt({0, 0}), 5);
  std::string none;
  EXPECT_FALSE(plat::os::ReadWholeFile(logPath, &none)) << "no file made";
  ui->Space();
  Wait(DIN_REQ_NONE, 1);

  {
    const int fd = plat::os::OpenReadWrite(logPath, true);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(plat::os::WriteAt(fd, 0, "old\r\n", 5), 5);
    plat::os::CloseFile(fd);
  }
  main->panels.netEdit.log = 1;
  Start(40284, kFirst);
  Click({0, 10000}, DIN_REQ_POINT, kSecond);  // U1-P2, without net
  MsgBoxScript::Expect(" 未結線 と N7 を交換してよろしいですか？", plat::IDYES);
  Click({40000, 0}, DIN_REQ_POINT, kFirst);
  EXPECT_EQ(NetAt({0, 10000}), 7);
  EXPECT_LE(NetAt({40000, 0}), 0);
  EXPECT_EQ(Log(), "old\r\n" + Header() + Sjis("DELTRM: 未結線[U1-P2]\r\nADDTRM: N7[U1-P2]\r\n") +
                       Sjis("DELTRM: N7[U3-P1]\r\nADDTRM: 未結線[U3-P1]\r\n"));
  // Equal net names cannot be swapped.
  Click({60000, 0}, DIN_REQ_POINT, kSecond);
  MsgBoxScript::Expect("一つ目のピンと同じネット番号です。");
  Click({80000, 0}, DIN_REQ_POINT, kSecond);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

}  // namespace
