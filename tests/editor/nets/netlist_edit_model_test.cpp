// The netlist edit dialog's model on a small design: the netlist text, the
// terminal operations and their refusals, new-net mode, the searches, OK
// (edits applied in order, the log of the applied ones, the changes
// reported) and Cancel.
#include "editor/nets/netlist_edit_model.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/figures/pds_netin.h"
#include "core/db/figures/via_kind.h"
#include "core/db/pages/env_paths.h"
#include "core/nets/net_group_siglin.h"
#include "core/nets/netlist_edit_delpin.h"
#include "core/nets/netlist_edit_nets.h"
#include "core/nets/netlist_edit_pins.h"
#include "core/nets/sig_lin_nets.h"
#include "editor/nets/netlist_edit_work.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/core/nets/rats_fixture.h"
#include "tests/editor/nets/netlist_parts.h"
#include "tests/editor/nets/netlist_report_text.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

struct NetListEdit : rats_test::RatsDesign {
  QuilletParam param{};
  NetListEditModel m;
  std::string folder;
  int32_t next = 1;

  void SetUp() override {
    RatsDesign::SetUp();
    ASSERT_EQ(PDS_ModuleInit(ctx), 1);
    SetLevel(3, 3, 14);  // a ratsnest level
    SetLevelName(3, "RATS");
    QuilletInitialize(nullptr, &param, nullptr);
    folder = plat::WindowsPath(tolva::test::TempDir());
    EnvPathFile design{};
    std::snprintf(design.folder, sizeof design.folder, "%s", folder.c_str());
    std::snprintf(design.file, sizeof design.file, "board.tpw");
    ENV_SetPCBpathfile(env, &design);
    Part("U1", {{1, "P1", 1, 0, 0}, {2, "P2", 1, 1000, 0}, {3, "P3", 1, 2000, 0}, {4, "P4", 1, 3000, 0}});
    Part("U2", {{1, "P1", 1, 0, 5000}, {2, "P2", 1, 1000, 5000}, {3, "P3", 1, 2000, 5000}});
    Net("A", {"U1-P1", "U1-P2", "U1-P3"});
    Net("B", {"U2-P1", "U2-P2"});
    std::tm t{};
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 15, t.tm_hour = 10, t.tm_min = 30;
    plat::FixClock(t);
    MsgBoxScript::Clear();
  }
  void TearDown() override {
    NetListEdit_Close(&m);
    quillet::ClearScript();
    plat::ReleaseClock();
    QuilletInitialize(nullptr, nullptr, nullptr);
    RatsDesign::TearDown();
  }
  // A part whose pins are found by assign and pin name both ways: through
  // its part record and through its pin figures.
  void Part(const char* assign, std::initializer_list<tolva::test::PinFig> figs) {
    std::vector<const char*> names;
    for (const auto& f : figs) names.push_back(f.name);
    SymPlace* part = names.size() == 4 ? tolva::test::AddTestPart(ctx, assign, {"P1", "P2", "P3", "P4"}, figs)
                                       : tolva::test::AddTestPart(ctx, assign, {"P1", "P2", "P3"}, figs);
    tolva::test::AddPartRecord(ctx, part, assign);
  }
  void Net(const char* name, std::initializer_list<const char*> pins) {
    bool first = true;
    for (const char* p : pins) {
      ASSERT_EQ(first ? DDM_EdtNetList_AddNet(ctx, view, name, p, 0, 0, &next)
                      : DDM_EdtNetList_AddPin(ctx, view, name, p, 0, 0, &next),
                1);
      first = false;
    }
  }
  void Open(int width = 60) {
    m.width = width;
    ASSERT_TRUE(NetListEdit_Open(&m, ctx, view, view, folder + "edit.NEL"));
  }
  // The live terminals of the design's net.
  std::vector<std::string> Design(const char* net) {
    std::vector<std::string> out;
    int32_t page = 0, rec = 0;
    char name[64] = {};
    while (DDM_EdtNetList_AsgPinAcs(ctx, net, &page, &rec, name)) {
      out.push_back(name);
      ++rec;
    }
    return out;
  }
  std::vector<std::string> Work(const char* net) { return NetEditWork_Terminals(m.fd, m.nets, net); }
  std::vector<std::string> Edits() {
    std::vector<std::string> out;
    for (int32_t i = 0; m.edits && i < m.edits->count; ++i) {
      const NetEditLogEntry& e = NetEditEntries(m.edits)[i];
      out.push_back(std::to_string(e.kind) + " " + e.netName + " " + e.terminal +
                    (e.newTerminal[0] ? std::string(">") + e.newTerminal : ""));
    }
    return out;
  }
  static void Type(const std::string& text) { quillet::ScriptAnswer({{text}}); }
  std::string LogFile() {
    std::ifstream in(tolva::test::TempDir() + "edit.NEL", std::ios::binary);
    std::stringstream b;
    b << in.rdbuf();
    return b.str();
  }
  bool LogExists() { return std::ifstream(tolva::test::TempDir() + "edit.NEL").good(); }
};

using Rows = std::vector<std::string>;

TEST_F(NetListEdit, TheNetlistIsShownAsHeadersAndPackedTerminalRows) {
  Open(12);
  // "U1-P1," and "U1-P2," fill twelve characters; the last row loses its ",".
  EXPECT_EQ(m.rows, (Rows{"A:", "  U1-P1,U1-P2,", "  U1-P3", "B:", "  U2-P1,U2-P2"}));
  EXPECT_EQ(m.net, "A");
  EXPECT_EQ(m.terminals, (Rows{"U1-P1", "U1-P2", "U1-P3"}));
  EXPECT_EQ(m.terminal, "U1-P1");
  NetListEdit_SelectRow(&m, 4);
  EXPECT_EQ(m.net, "B");
  EXPECT_EQ(m.terminal, "U2-P1");
  ASSERT_EQ(m.levelItems.size(), 1u);
  EXPECT_EQ(m.levelItems[0].text, "   3  RATS ");
  EXPECT_EQ(m.lineItems.front().text, "   0 ");
  EXPECT_EQ(m.logPath, folder + "edit.NEL");
}

TEST_F(NetListEdit, TerminalsLeaveANetOnlyWhileTwoRemain) {
  Open();
  // B has two terminals: neither deleted nor moved away.
  NetListEdit_SelectRow(&m, 2);
  ASSERT_EQ(m.net, "B");
  MsgBoxScript::Expect("行先がなくなるため削除できません。");
  NetListEdit_DeleteTerminal(&m);
  Type("A");
  MsgBoxScript::Expect("移動元の行先がなくなるので移動できません。");
  NetListEdit_MoveTerminal(&m);
  // A has three: its first terminal moves to B.
  NetListEdit_SelectRow(&m, 0);
  Type("B");
  NetListEdit_MoveTerminal(&m);
  EXPECT_EQ(Work("A"), (Rows{"U1-P2", "U1-P3"}));
  EXPECT_EQ(Work("B"), (Rows{"U2-P1", "U2-P2", "U1-P1"}));
  EXPECT_EQ(m.net, "A");  // the net shown before stays current
  EXPECT_EQ(Edits(), (Rows{"3 A U1-P1", "4 B U1-P1"}));
  // A destination that does not exist, and a deletion the user confirms.
  NetListEdit_SelectRow(&m, 2);
  Type("Z");
  MsgBoxScript::Expect("移動先のネット名が存在しません。");
  NetListEdit_MoveTerminal(&m);
  MsgBoxScript::Expect("アサインピン[U2-P1]を削除します。", plat::IDOK);
  NetListEdit_DeleteTerminal(&m);
  EXPECT_EQ(Work("B"), (Rows{"U2-P2", "U1-P1"}));
  EXPECT_EQ(Design("B"), (Rows{"U2-P1", "U2-P2"}));  // the design waits for OK
}

TEST_F(NetListEdit, ANewNetKeepsTheSelectionUntilItHasTwoTerminals) {
  Open();
  m.net = "C";
  NetListEdit_AddNet(&m);
  EXPECT_TRUE(m.newNet);
  EXPECT_FALSE(NetListEdit_SearchEnabled(m));
  EXPECT_EQ(m.rows, (Rows{"A:", "  U1-P1,U1-P2,U1-P3", "B:", "  U2-P1,U2-P2", "C:"}));
  Type("U9-P1");
  MsgBoxScript::Expect("指定のピンが存在しません。");
  NetListEdit_AddTerminal(&m);
  Type("U1-P2");
  MsgBoxScript::Expect("既に登録されています。");
  NetListEdit_AddTerminal(&m);
  Type("U1-P4");
  NetListEdit_AddTerminal(&m);
  NetListEdit_SelectRow(&m, 0);  // one terminal: C stays
  EXPECT_EQ(m.net, "C");
  EXPECT_EQ(m.row, 4);
  Type("U2-P3");
  NetListEdit_AddTerminal(&m);
  NetListEdit_SelectRow(&m, 0);
  EXPECT_EQ(m.net, "A");
  EXPECT_FALSE(m.newNet);
  EXPECT_EQ(Edits(), (Rows{"2 C U1-P4", "2 C U2-P3"}));
  // A name of its own only; an existing name is refused.
  m.net = "b";
  MsgBoxScript::Expect("指定のネット名が既に存在するため追加ができません。");
  NetListEdit_AddNet(&m);
}

TEST_F(NetListEdit, ATerminalAddedToADesignNetWithoutPinsStartsItsChain) {
  // D keeps its net group but loses its only pin before the dialog opens.
  Net("D", {"U1-P4"});
  int kind = 0;
  FmtXY end{};
  ASSERT_EQ(DDM_EdtNetList_DelPin(ctx, view, "D", "U1-P4", 0, 0, &kind, &end), 1);
  Open();
  NetListEdit_SelectRow(&m, 4);
  ASSERT_EQ(m.net, "D");
  EXPECT_TRUE(m.terminals.empty());
  Type("U1-P4");
  NetListEdit_AddTerminal(&m);
  EXPECT_EQ(Work("D"), (Rows{"U1-P4"}));
  EXPECT_EQ(m.rows.back(), "  U1-P4");
}

TEST_F(NetListEdit, AnExchangeFindsThePinsNetInTheEditedNetlist) {
  Open();
  // With a pin in no net: the old terminal leaves, the pin joins.
  Type("U2-P3");
  NetListEdit_ExchangeTerminal(&m);
  EXPECT_EQ(Edits(), (Rows{"3 A U1-P1", "4 A U2-P3"}));
  EXPECT_EQ(Work("A"), (Rows{"U2-P3", "U1-P2", "U1-P3"}));
  EXPECT_EQ(m.terminal, "U2-P3");
  EXPECT_TRUE(NetEditWork_NetOf(m.fd, m.nets, "U1-P1").empty());
  // U2-P3 is in A now only in the work file: B's U2-P1 swaps with it.
  NetListEdit_SelectRow(&m, 2);
  Type("U2-P3");
  NetListEdit_ExchangeTerminal(&m);
  EXPECT_EQ(Work("A"), (Rows{"U2-P1", "U1-P2", "U1-P3"}));
  EXPECT_EQ(Work("B"), (Rows{"U2-P3", "U2-P2"}));
  EXPECT_EQ(Edits(), (Rows{"3 A U1-P1", "4 A U2-P3", "3 B U2-P1", "3 A U2-P3", "4 B U2-P3", "4 A U2-P1"}));
  Type("U7-P1");
  MsgBoxScript::Expect("交換先のアサインピンが存在しません。");
  NetListEdit_ExchangeTerminal(&m);
}

TEST_F(NetListEdit, SearchesFindTheNearestMatchInTheirDirection) {
  Net("CLK1", {"U1-P4", "U2-P3"});
  Open();
  ASSERT_EQ(m.rows, (Rows{"A:", "  U1-P1,U1-P2,U1-P3", "B:", "  U2-P1,U2-P2", "CLK1:", "  U1-P4,U2-P3"}));
  struct Case {
    const char* what;
    bool byTerminal;
    int from;
    const char* text;
    bool up;
    const char* net;  // null: not found
  } cases[] = {
      {"header below", false, 0, ":", false, "B"},
      {"header above", false, 4, ":", true, "B"},
      {"name part, any case", false, 0, "lk", false, "CLK1"},
      {"nothing above the first", false, 0, "A", true, nullptr},
      {"terminal in a later net", true, 0, "U2-P", false, "B"},
      {"terminal skips its own net", true, 2, "U1-P", true, "A"},
      {"terminal not below", true, 4, "U1-P1", false, nullptr},
      {"empty text", false, 0, "", false, nullptr},
  };
  for (const Case& c : cases) {
    NetListEdit_SelectRow(&m, c.from);
    m.byTerminal = c.byTerminal;
    m.netSearch = c.text;
    MsgBoxScript::Clear();
    if (!c.net) MsgBoxScript::Expect("検索されませんでした。");
    NetListEdit_SearchNet(&m, c.up);
    if (c.net) {
      EXPECT_EQ(m.net, c.net) << c.what;
    }
  }
  NetListEdit_SelectRow(&m, 0);
  m.termSearch = "p3";
  NetListEdit_SearchTerminal(&m, false);
  EXPECT_EQ(m.terminal, "U1-P3");
  MsgBoxScript::Expect("検索されませんでした。");
  NetListEdit_SearchTerminal(&m, false);
}

TEST_F(NetListEdit, OkNeedsAnEditAndCheckedSettingsThenAppliesAndLogs) {
  Open();
  EXPECT_FALSE(NetListEdit_Ok(&m));  // no edit: nothing, no box
  Type("B");
  NetListEdit_MoveTerminal(&m);  // U1-P1 from A to B
  NetListEdit_SelectRow(&m, 0);
  Type("U1-P4");
  NetListEdit_ChangeTerminal(&m);  // U1-P2 becomes U1-P4 (no route: added as a pin)
  m.ratsLevel = -1;
  MsgBoxScript::Expect("レベル番号が入力されていません。");
  EXPECT_FALSE(NetListEdit_Ok(&m));
  m.ratsLevel = 3;
  m.ratsLine = 0;
  MsgBoxScript::Expect("ライン番号が入力されていません。");
  EXPECT_FALSE(NetListEdit_Ok(&m));
  m.ratsLine = 1;
  MsgBoxScript::Expect("処理を開始します。よろしいですか。", plat::IDCANCEL);
  EXPECT_FALSE(NetListEdit_Ok(&m));
  MsgBoxScript::Expect("処理を開始します。よろしいですか。", plat::IDOK);
  MsgBoxScript::Expect("ログファイル(", plat::IDOK);
  EXPECT_TRUE(NetListEdit_Ok(&m));
  EXPECT_EQ(Design("A"), (Rows{"U1-P3", "U1-P4"}));
  EXPECT_EQ(Design("B"), (Rows{"U2-P1", "U2-P2", "U1-P1"}));
  EXPECT_EQ(LogFile(), "#" + plat::ToSjis("ネットリスト編集") +
                           "\r\n#board.tpw\r\n#2026/12/15   10:30:00\r\n"
                           "DELTRM: A[U1-P1]\r\nCHGTRM: A[U1-P2>U1-P4]\r\nADDTRM: B[U1-P1]\r\n");
}

TEST_F(NetListEdit, OkReportsThePinsThatChangedNetAndTheRatsMadeThenFlushes) {
  DDM_SetNetGrpSigLinData(ctx, "B", 3, 1, 0, 0);  // B's pins get rats
  DDM_UpdateAllSymPinPnt_QnPin(ctx);               // to the nearest pin
  const int32_t b = SigLin_GetNetnoFromName(ctx, "B");
  Open();
  Type("B");
  NetListEdit_MoveTerminal(&m);  // U1-P1 from A to B
  m.net = "A";
  MsgBoxScript::Expect("ネットを削除してもよろしいですか？", plat::IDOK);
  NetListEdit_DeleteNet(&m);  // U1-P2 and U1-P3 in no net
  m.ratsLevel = 3;
  m.ratsLine = 1;
  TzmcReportRecorder recorder;
  MsgBoxScript::Expect("処理を開始します。よろしいですか。", plat::IDOK);
  MsgBoxScript::Expect("ログファイル(", plat::IDOK);
  EXPECT_TRUE(NetListEdit_Ok(&m));
  // U1's three part pins, then their pin figures, the rats of U1-P1 in B,
  // the flush.
  const std::string rats = "1 A5020 " + std::to_string(b);
  EXPECT_EQ(tolva::test::ReportLines(TZMC_TestTakeReports()),
            (Rows{"3 A5000 0", "3 A5000 0", "3 A5000 0", "3 740A0 0", "3 740A0 0", "3 740A0 0", rats, "3 0 0"}));
}

TEST_F(NetListEdit, OkRefusesANetLeftWithoutDestination) {
  Open();
  m.net = "C";
  NetListEdit_AddNet(&m);
  Type("U1-P4");
  NetListEdit_AddTerminal(&m);
  m.ratsLevel = 3;
  m.ratsLine = 1;
  MsgBoxScript::Expect("ネット[C]の行先がありません。");
  EXPECT_FALSE(NetListEdit_Ok(&m));
  EXPECT_EQ(SigLin_GetNetnoFromName(ctx, "C"), -1);
}

TEST_F(NetListEdit, CancelAfterEditsLeavesTheDesignAndWritesNoLog) {
  Open();
  MsgBoxScript::Expect("ネットを削除してもよろしいですか？", plat::IDOK);
  NetListEdit_DeleteNet(&m);
  EXPECT_EQ(m.rows, (Rows{"B:", "  U2-P1,U2-P2"}));
  EXPECT_EQ(m.net, "B");
  MsgBoxScript::Expect("変更した内容は保存されません\nよろしいですか？", plat::IDNO);
  EXPECT_FALSE(NetListEdit_Cancel(&m));
  MsgBoxScript::Expect("変更した内容は保存されません\nよろしいですか？", plat::IDYES);
  EXPECT_TRUE(NetListEdit_Cancel(&m));
  EXPECT_EQ(Design("A"), (Rows{"U1-P1", "U1-P2", "U1-P3"}));
  EXPECT_FALSE(LogExists());
}

TEST_F(NetListEdit, ATypedNetNameIsCheckedAndTakesTheNetsRatsSettings) {
  ASSERT_EQ(DDM_SetNetGrpSigLinData(ctx, "B", 3, 2, 0, 0), 1);
  Open();
  EXPECT_EQ(m.ratsLevel, -1);  // A has none and net input named no level
  Type("25000");
  MsgBoxScript::Expect("入力されたネット名が正しくありません。");
  NetListEdit_TypeNetName(&m);
  Type("B");
  NetListEdit_TypeNetName(&m);
  EXPECT_EQ(m.terminals, (Rows{"U2-P1", "U2-P2"}));
  EXPECT_EQ(m.ratsLevel, 3);
  EXPECT_EQ(m.ratsLine, 2);
  Type("NEW");
  NetListEdit_TypeNetName(&m);
  EXPECT_TRUE(m.terminals.empty());
  EXPECT_EQ(m.net, "NEW");
}

}  // namespace
