// The netlist update on a small design: both passes over a netlist file, the
// result lists, the applying with its log, the error log of a broken file,
// the cancelled comparison and the paths of the logs.
#include "editor/nets/netlist_update.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/figures/pds_netin.h"
#include "core/db/figures/via_kind.h"
#include "core/db/pages/env_paths.h"
#include "core/nets/netlist_edit_nets.h"
#include "core/nets/netlist_edit_pins.h"
#include "core/nets/sig_lin_nets.h"
#include "core/nets/sym_pages.h"
#include "core/select/select_obj.h"
#include "editor/nets/net_edit_log.h"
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
using Rows = std::vector<std::string>;

// Runs a netlist file against a small design and checks what the update finds and changes. SetUp
// places three parts with three pins each and makes net A from U1's pins and net B from two of
// U2's. Run writes the file's bytes and calls the update; its callback stands in for the result
// dialog, keeping the lists and edits and, when 'apply' is set, applying them. The expected
// message boxes have to be scripted before Run, because they come up inside it. Afterwards the
// tests read the design, the two logs and the member client's reports.
struct NetListUpdate : rats_test::RatsDesign {
  NetListUpdateParam p{};
  std::string folder;
  int32_t next = 1;
  NetListUpdateResult shown;
  Rows order;  // the edits as the result dialog got them: kind, net, terminal
  bool resultShown = false;
  bool apply = true;

  void SetUp() override {
    RatsDesign::SetUp();
    ASSERT_EQ(PDS_ModuleInit(ctx), 1);
    SetLevel(3, 3, 14);
    folder = plat::WindowsPath(tolva::test::TempDir());
    EnvPathFile design{};
    std::snprintf(design.folder, sizeof design.folder, "%s", folder.c_str());
    std::snprintf(design.file, sizeof design.file, "board.tpw");
    ENV_SetPCBpathfile(env, &design);
    Part("U1", 0);
    Part("U2", 5000);
    Part("U3", 10000);
    Net("A", {"U1-P1", "U1-P2", "U1-P3"});
    Net("B", {"U2-P1", "U2-P2"});
    std::snprintf(p.inputFolder, sizeof p.inputFolder, "%s", folder.c_str());
    std::snprintf(p.inputName, sizeof p.inputName, "new.net");
    // The path given here also yields the error log's folder and name: board.NEL leads to
    // board.NCL, which the broken-file test reads.
    NetListUpdate_SetLog(&p, folder + "board.NEL");
    p.ratsLevel = 3;
    p.ratsLine = 1;
    p.append = 1;
    std::tm t{};
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 15, t.tm_hour = 10, t.tm_min = 30;
    plat::FixClock(t);
    MsgBoxScript::Clear();
  }
  void TearDown() override {
    plat::ReleaseClock();
    RatsDesign::TearDown();
  }
  void Part(const char* assign, int32_t y) {
    SymPlace* part = tolva::test::AddTestPart(
        ctx, assign, {"P1", "P2", "P3"}, {{1, "P1", 1, 0, y}, {2, "P2", 1, 1000, y}, {3, "P3", 1, 2000, y}});
    tolva::test::AddPartRecord(ctx, part, assign);
  }
  void Net(const char* name, std::initializer_list<const char*> pins) {
    // The first pin creates the net and the others join it. 'next' goes by address into every
    // call, so one counter serves both nets. A failed ASSERT leaves only this helper, not SetUp or
    // the test that called it.
    bool first = true;
    for (const char* pin : pins) {
      ASSERT_EQ(first ? DDM_EdtNetList_AddNet(ctx, view, name, pin, 0, 0, &next)
                      : DDM_EdtNetList_AddPin(ctx, view, name, pin, 0, 0, &next),
                1);
      first = false;
    }
  }
  std::vector<std::string> Design(const char* net) {
    std::vector<std::string> out;
    // These two are the cursor of the walk and keep their values between calls; the loop steps rec
    // past the pin just returned.
    int32_t page = 0, rec = 0;
    char name[64] = {};
    while (DDM_EdtNetList_AsgPinAcs(ctx, net, &page, &rec, name)) out.push_back(name), ++rec;
    return out;
  }
  static std::string Read(const std::string& name) {
    // Binary mode keeps the CR LF pairs that the tests compare. A file that isn't there reads as
    // an empty string, so use Exists where the difference matters.
    std::ifstream in(tolva::test::TempDir() + name, std::ios::binary);
    std::stringstream b;
    b << in.rdbuf();
    return b.str();
  }
  static bool Exists(const std::string& name) { return std::ifstream(tolva::test::TempDir() + name).good(); }
  // Runs OK of the update dialog on the file's bytes; the result dialog's
  // lists are kept and, when 'apply', its OK is pressed.
  int Run(const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the update opens the file.
    std::ofstream(tolva::test::TempDir() + "new.net", std::ios::binary) << bytes;
    return NetListUpdate_Run(ctx, view, &p, [&](NetListUpdateParam* q) {
      resultShown = true;
      shown = NetListUpdate_Result(*q);
      // The edits are copied to strings here because p.edits is null again once the run is over.
      // An entry without a terminal leaves two spaces in a row, as in "1 B  1". 'order' is only
      // appended to, so a second run in one test would add to the first one's rows.
      for (int32_t i = 0; q->edits && i < q->edits->count; ++i) {
        const NetEditLogEntry& e = NetEditEntries(q->edits)[i];
        order.push_back(std::to_string(e.kind) + " " + e.netName + " " + e.terminal + " " + std::to_string(e.sequence));
      }
      if (apply) NetListUpdate_Apply(ctx, view, view, q);
    });
  }
  // The boxes of a run with edits: the question before applying, the one about the log, then the
  // closing notice. A run without edits shows just the last.
  void ExpectApplied() {
    MsgBoxScript::Expect("処理を開始します。よろしいですか。", plat::IDOK);
    MsgBoxScript::Expect("ログファイル(", plat::IDOK);
    MsgBoxScript::Expect("更新処理が終了しました。");
  }
};

TEST_F(NetListUpdate, AFileEqualToTheDesignChangesNothingAndWritesNoLog) {
  MsgBoxScript::Expect("更新処理が終了しました。");
  EXPECT_EQ(Run("A [ U1-P1, U1-P2, U1-P3 ]\r\nB [ U2-P1, U2-P2 ]\r\n"), 0);
  ASSERT_TRUE(resultShown);
  EXPECT_TRUE(shown.deleted.empty() && shown.added.empty());
  // The padding is part of the expected text, so a change of the column width fails here too.
  EXPECT_EQ(shown.deletedCount, "変更数              0");
  EXPECT_EQ(shown.addedCount, "変更数              0");
  EXPECT_FALSE(Exists("board.NEL"));
  EXPECT_EQ(Read("board.NCL"), "");
  EXPECT_EQ(Design("A"), (Rows{"U1-P1", "U1-P2", "U1-P3"}));
  EXPECT_EQ(p.edits, nullptr);  // the lists live for one run
}

// Nets are matched by their pins, not only by name. X has exactly A's pins, so no edit is listed
// and no start question comes up, yet the design's net still changes its name and number.
TEST_F(NetListUpdate, ANetWhosePinsMatchTakesTheFilesNameAndNumber) {
  const int32_t a = SigLin_GetNetnoFromName(ctx, "A");
  MsgBoxScript::Expect("更新処理が終了しました。");
  EXPECT_EQ(Run("B [ U2-P1, U2-P2 ]\r\nX [ U1-P1, U1-P2, U1-P3 ]\r\n"), 0);
  EXPECT_TRUE(shown.deleted.empty() && shown.added.empty());
  // -1 is the answer for a name that no net has.
  EXPECT_EQ(SigLin_GetNetnoFromName(ctx, "A"), -1);
  const int32_t x = SigLin_GetNetnoFromName(ctx, "X");
  EXPECT_GT(x, 0);
  EXPECT_NE(x, a);
  EXPECT_EQ(Design("X"), (Rows{"U1-P1", "U1-P2", "U1-P3"}));
  // The number is stored at the pin as well and has to follow the net, or the pin would still
  // point to the old one. The pin object belongs to the test and is freed below.
  SelectObj* pin = DDM_GetSymPinDataFromAssignPin(ctx, "U1", "P1");
  EXPECT_EQ(DDM_GetSymPinLGNet(ctx, pin, 0, 0), x);
  DDM_SelectObjFree(ctx, pin);
}

TEST_F(NetListUpdate, AMovedPinLeavesItsOldNetBeforeJoiningTheNewOne) {
  ExpectApplied();
  TzmcReportRecorder recorder;
  // B grows to three pins and is compared first.
  EXPECT_EQ(Run("A [ U1-P1, U1-P3 ]\r\nB [ U2-P1, U2-P2, U1-P2 ]\r\n"), 0);
  // Kind 3 takes a terminal out of a net and kind 4 puts one in. The removal from A has to come
  // first although B is compared first, since U1-P2 would otherwise be in two nets at once.
  EXPECT_EQ(order, (Rows{"3 A U1-P2 1", "4 B U1-P2 2"}));
  EXPECT_EQ(Design("A"), (Rows{"U1-P1", "U1-P3"}));
  EXPECT_EQ(Design("B"), (Rows{"U2-P1", "U2-P2", "U1-P2"}));
  const std::string log = Read("board.NEL");
  // Both lines are searched for as one string, so they must follow each other directly and in this
  // order.
  EXPECT_NE(log.find("DELTRM: A[U1-P2]\r\nADDTRM: B[U1-P2]\r\n"), std::string::npos) << log;
  // The moved pin's part pin and pin figure (B makes no rats), the flush.
  EXPECT_EQ(tolva::test::ReportLines(TZMC_TestTakeReports()), (Rows{"3 A5000 0", "3 740A0 0", "3 0 0"}));
}

TEST_F(NetListUpdate, NetsMissingOnEitherSideAreListedByName) {
  ExpectApplied();
  EXPECT_EQ(Run("A [ U1-P1, U1-P2, U1-P3 ]\r\nN [ U3-P1, U3-P2 ]\r\n"), 0);
  // A deleted net is listed by its name alone, although B had two pins; an added net gets a line
  // for itself and one for each pin.
  EXPECT_EQ(shown.deleted, (Rows{"B:"}));
  EXPECT_EQ(shown.added, (Rows{"N:", "N:U3-P1", "N:U3-P2"}));
  // The deletion of a net first, the comparison's edits after it, numbered on.
  EXPECT_EQ(order, (Rows{"1 B  1", "2 N  2", "2 N U3-P1 3", "2 N U3-P2 4"}));
  // Three changes: net N itself and its two terminals.
  EXPECT_EQ(shown.addedCount, "変更数              3");
  EXPECT_EQ(SigLin_GetNetnoFromName(ctx, "B"), -1);
  EXPECT_EQ(Design("N"), (Rows{"U3-P1", "U3-P2"}));
}

// A file with an error must fill the error log, never reach the result dialog and leave the design
// alone. A net name used twice gives 999 and a second box; the other errors give -1 and one box.
TEST_F(NetListUpdate, ABrokenFileIsLoggedAndStopsTheRun) {
  struct Case {
    const char* what;
    const char* file;
    int result;
    const char* ncl;
    std::vector<const char*> boxes;
  } cases[] = {
      {"a name twice", "A [ U1-P1, U1-P2 ]\r\nA [ U2-P1, U2-P2 ]\r\n", 999, " A が重複しています\r\n",
       {"ネットファイルに間違いがあります", "処理を中止します"}},
      {"a single pin", "A [ U1-P1, U1-P2 ]\r\nS [ U3-P1 ]\r\n", -1, " S の行き先がありません\r\n",
       {"ネットファイルに間違いがあります。"}},
      {"a pin named twice and a missing one", "A [ U1-P1, U1-P1, U9-P1 ]\r\n", -1,
       " U1-P1 重複しています\r\n U9-P1 が見つかりません\r\n", {"ネットファイルに間違いがあります。"}},
      {"no pin name, no assign", "A [ U1-, -P1 ]\r\n", -1,
       " A の U1 にピン名がついていません。\r\n A のネットにアサインのないデータがあります。\r\n",
       {"ネットファイルに間違いがあります。"}},
      {"a terminal without '-'", "A [ U1P1 ]\r\n", -1, " ネット内データの読み込みエラーが発生しました。［A］\r\n",
       {"ネットファイルに間違いがあります。"}},
      {"',' before '['", "A , [ U1-P1 ]\r\n", -1, "ネット名読み込みエラー\r\n", {"ネットファイルに間違いがあります。"}},
  };
  for (const Case& c : cases) {
    // The cases share one fixture, so the box script and the flag are reset by hand; Run only ever
    // sets resultShown to true.
    MsgBoxScript::Clear();
    for (const char* box : c.boxes) MsgBoxScript::Expect(box);
    resultShown = false;
    EXPECT_EQ(Run(c.file), c.result) << c.what;
    EXPECT_FALSE(resultShown) << c.what;
    // The log is Shift JIS on disk. The comparison is exact, so each run has to start the log
    // afresh: lines left by the case before would fail it.
    EXPECT_EQ(plat::FromSjis(Read("board.NCL")), c.ncl) << c.what;
    EXPECT_EQ(Design("A"), (Rows{"U1-P1", "U1-P2", "U1-P3"})) << c.what;
    // The scratch mark of the pins named is gone again.
    SelectObj* pin = DDM_GetSymPinDataFromAssignPin(ctx, "U1", "P1");
    EXPECT_EQ(DDM_GetSymPinSts(ctx, pin) & 0x10000000u, 0u) << c.what;
    DDM_SelectObjFree(ctx, pin);
  }
}

TEST_F(NetListUpdate, CancellingTheProgressBoxLeavesTheDesign) {
  // The cancel is clicked at the progress box's first step.
  QTimer click;
  // Run doesn't return until the update is over, so the click must come from the event loop that
  // turns inside it. The box is found by its title and the button by its object name.
  QObject::connect(&click, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle() == QStringLiteral("ネットリスト更新"))
        if (auto* b = w->findChild<QPushButton*>(QStringLiteral("2"))) {
          // Stopped before the click, so that events handled during the click can't press the
          // button a second time.
          click.stop();
          b->click();
        }
  });
  click.start(0);
  MsgBoxScript::Expect("中断しますか？", plat::IDYES);
  MsgBoxScript::Expect("処理が中断されました。");
  // The file would change all three nets: A loses a pin, B gains one and C is new. An untouched
  // design therefore shows that the cancel came before any edit.
  EXPECT_EQ(Run("A [ U1-P1, U1-P2 ]\r\nB [ U2-P1, U2-P2, U3-P1 ]\r\nC [ U3-P2, U3-P3 ]\r\n"), 100);
  click.stop();
  EXPECT_FALSE(resultShown);
  EXPECT_EQ(Design("A"), (Rows{"U1-P1", "U1-P2", "U1-P3"}));
  EXPECT_EQ(SigLin_GetNetnoFromName(ctx, "C"), -1);
}

// Applying is not undone on an error. The edits are built by hand and handed straight to the apply
// step, without a file or a comparison.
TEST_F(NetListUpdate, AFailedEditStillLogsTheEditsAppliedBeforeIt) {
  // The first call gets null and makes the list; the returned pointer must be kept after every
  // call.
  NetEditList* edits = NetEdit_AddEntry(nullptr, kNetEditDeleteNet, "B", "", "");
  edits = NetEdit_AddEntry(edits, kNetEditAddTerminal, "A", "U9-P1", "");  // no such pin
  p.edits = edits;
  MsgBoxScript::Expect("処理を開始します。よろしいですか。", plat::IDOK);
  // The error box stands between the start question and the log question: the log is still offered
  // after the failure, and the closing notice still comes.
  MsgBoxScript::Expect("エラーが発生しました。");
  MsgBoxScript::Expect("ログファイル(", plat::IDOK);
  MsgBoxScript::Expect("更新処理が終了しました。");
  NetListUpdate_Apply(ctx, view, view, &p);
  EXPECT_EQ(SigLin_GetNetnoFromName(ctx, "B"), -1);
  const std::string log = Read("board.NEL");
  EXPECT_NE(log.find("DELNET: B\r\n"), std::string::npos) << log;
  // The edit that failed must not appear in the log as if it had been made.
  EXPECT_EQ(log.find("ADDTRM"), std::string::npos) << log;
  // This list was made outside Run, so the test has to free it.
  NetEdit_FreeList(p.edits);
}

// The path is split after its last backslash, and only a dot behind that counts. In "c:\a.b\board"
// the one dot is in the folder, so .NCL is appended; in "x.y.z" the last dot's ending is replaced,
// giving x.y.NCL. Without a backslash the folder is empty.
TEST_F(NetListUpdate, TheErrorLogTakesTheExtensionOfTheFileNameOnly) {
  struct Case {
    const char* log;
    const char* folder;
    const char* name;
  } cases[] = {
      {"c:\\pcb\\board.NEL", "c:\\pcb\\", "board.NCL"},
      {"c:\\a.b\\board", "c:\\a.b\\", "board.NCL"},
      {"c:\\a.b\\x.y.z", "c:\\a.b\\", "x.y.NCL"},
      {"board", "", "board.NCL"},
  };
  for (const Case& c : cases) {
    NetListUpdate_SetLog(&p, c.log);
    EXPECT_STREQ(p.names.errorLogFolder, c.folder) << c.log;
    EXPECT_STREQ(p.names.errorLogName, c.name) << c.log;
  }
}

}  // namespace
