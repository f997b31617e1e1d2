// The DXF input command: the kept entries and the dialog, the order in which
// files are read, the log's bytes and the closing messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "editor/exchange/dxf_in_cmd.h"
#include "tests/editor/exchange/dxf_in_fixture.h"
#include "tests/support/lock_counting_client.h"

namespace {

using namespace dxf_test;
using tolva::test::MsgBoxScript;

// The dialog hook is a plain function and cannot capture anything, so each test puts its lambda
// here. The lambda stands in for the user: 1 confirms the dialog, 0 cancels it, and with none set
// the dialog counts as cancelled.
std::function<int(DxfInParam*)> g_user;
int Hook(DxfInParam* p) { return g_user ? g_user(p) : 0; }

struct DxfCommand : DxfDesign {
  std::string folder;
  void SetUp() override {
    DxfDesign::SetUp();
    SetFolder(plat::WindowsPath(tolva::test::TempDir()));
    // The dialog's entries outlive a run, so without this reset a test would start with the names
    // and edits left by the one before.
    DxfInParamFilled() = false;
    DLG_DXFINSetTestHook(Hook);
  }
  void TearDown() override {
    DLG_DXFINSetTestHook(nullptr);
    // The lambdas capture locals of the test body by reference, and those are gone by now, so none
    // may stay callable.
    g_user = nullptr;
    DxfDesign::TearDown();
  }
  // The design's folder and the name "board" decide the first line of the log, the log's place and
  // the default entry names.
  void SetFolder(const std::string& f) {
    folder = f;
    EnvPathFile design{};
    std::snprintf(design.folder, sizeof design.folder, "%s", f.c_str());
    std::snprintf(design.file, sizeof design.file, "board");
    ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  }
  void Write(const char* name, const std::string& dxf) {
    tolva::test::WriteFileBytes(tolva::test::TempDir() + name, dxf);
  }
  // Entries 0 to 14 stand for the letters A to O. The first level decides whether the entry is
  // read: 0 leaves it out even when a file is named.
  void Entry(DxfInParam* p, int i, const char* name, int16_t level) {
    std::snprintf(p->files[i].fileName, sizeof p->files[i].fileName, "%s%s", folder.c_str(), name);
    p->files[i].levels[0] = level;
  }
  std::string Log() { return tolva::test::ReadFileBytes(tolva::test::TempDir() + "DxfIn.log"); }
  static std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const auto& b : MsgBoxScript::Shown()) out.push_back(b.caption + ":" + b.text);
    return out;
  }
};

TEST_F(DxfCommand, WithNoEntryChosenTheLogHoldsOnlyTheDesignLine) {
  g_user = [&](DxfInParam* p) {
    Entry(p, 1, "named-but-level-0.dxf", 0);
    return 1;
  };
  EXPECT_EQ(DxfInMain(nullptr, ctx), 1);
  EXPECT_EQ(Log(), "TPW " + folder + "board\r\n\r\n");
  EXPECT_EQ(Boxes(), std::vector<std::string>{"DXF: DXF IN 終了しました "});
}

TEST_F(DxfCommand, EntriesAreReadFromAToOAndAMissingFileIsLogged) {
  tolva::test::LockCountingClient client;  // the files are read under the data lock, once
  // The files are written and entered out of order, and the lengths 2 and 1 tell them apart:
  // a.dxf's 200000 has to come before c.dxf's 100000.
  Write("c.dxf", Entities(Lines({"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "0"})));
  Write("a.dxf", Entities(Lines({"0", "LINE", "10", "0", "20", "0", "11", "2", "21", "0"})));
  g_user = [&](DxfInParam* p) {
    Entry(p, 2, "c.dxf", 4);
    Entry(p, 0, "a.dxf", 4);
    Entry(p, 1, "none.dxf", 4);
    return 1;
  };
  EXPECT_EQ(DxfInMain(nullptr, ctx), 1);
  // The log is stored in Shift-JIS and converted for the comparison. The lines about a file end in
  // two carriage returns and a line feed here, the TPW line in just one.
  EXPECT_EQ(plat::FromSjis(Log()), "TPW " + folder + "board\r\n\r\nDXF " + folder + "a.dxf\r\r\nlevel 4\r\r\n\r\nDXF " +
                                       folder + "none.dxf\r\r\n   ★DXFファイルオープンに失敗しました \r\r\n\r\nDXF " +
                                       folder + "c.dxf\r\r\nlevel 4\r\r\n\r\n");
  EXPECT_EQ(Segs(Figures()), (std::vector<Seg>{{1297, 0, 0, 200000, 0}, {1297, 0, 0, 100000, 0}}));
  // A missing file gets its own box, but the remaining entries are still read and the run still
  // ends with 1.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"DXFIN: DXFファイルをオープンできません", "DXF: DXF IN 終了しました "}));
  EXPECT_EQ(client.locks, 1);
  EXPECT_EQ(client.unlocks, 1);
}

TEST_F(DxfCommand, ACancelledDialogKeepsItsEditsForTheNextRun) {
  g_user = [&](DxfInParam* p) {
    // On the first run the names are filled in from the design: index 14 gets the letter O.
    EXPECT_EQ(std::string(p->files[14].fileName), folder + "board-O.dxf");
    EXPECT_EQ(p->files[0].lineNo, 1);
    EXPECT_EQ(p->files[0].context, ctx);
    p->files[0].lineNo = 7;
    return 0;
  };
  EXPECT_EQ(DxfInMain(nullptr, ctx), 0);
  int seen = 0;
  g_user = [&](DxfInParam* p) {
    seen = p->files[0].lineNo;
    return 0;
  };
  EXPECT_EQ(DxfInMain(nullptr, ctx), 0);
  // The entries are filled only once, so the second run sees the 7 set before the cancel and not
  // the default 1.
  EXPECT_EQ(seen, 7);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

// Skipped data, a new line row, data outside the work area and over the arc
// limit: the summary lines in that order, then the boxes: the line table,
// the end (with the log's name), the two warnings.
TEST_F(DxfCommand, TheSummaryAndTheMessagesComeInTheirOrder) {
  // Each entity sets off one message: LEADER is not taken in, the width 0.3 needs a new line row,
  // x 9999 lies beyond the 1500 mm work area, and the arc centred at 30000 exceeds the arc limit.
  Write("all.dxf", Entities(Lines({"0", "LEADER", "0", "LWPOLYLINE", "90", "2", "43", "0.3", "10", "0", "20", "0",
                                   "10", "1", "20", "0", "0", "LINE", "10", "0", "20", "0", "11", "9999", "21", "0", "0",
                                   "ARC", "10", "30000", "20", "0", "40", "1", "50", "0", "51", "90"})));
  g_user = [&](DxfInParam* p) {
    Entry(p, 0, "all.dxf", 4);
    return 1;
  };
  EXPECT_EQ(DxfInMain(nullptr, ctx), 1);
  const std::string log = plat::FromSjis(Log());
  const size_t skipped = log.find("   ★取り込めない図形等がありました \r\r\n");
  const size_t out = log.find("   ★作業エリア範囲外のデータがありました \r\r\n");
  const size_t over = log.find("   ★制限値を超えるデータがありました \r\r\n");
  ASSERT_NE(skipped, std::string::npos) << log;
  EXPECT_LT(skipped, out);
  EXPECT_LT(out, over);
  // The number is the line in the DXF file: four lines open the ENTITIES section, the 0 is the
  // fifth and LEADER the sixth.
  EXPECT_NE(log.find("L  6: LEADER\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("ライン番号更新 "), std::string::npos) << log;
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0], "DXF: ライン表を更新しました");
  // Only the start of the text is compared, since the rest contains the log's name.
  EXPECT_EQ(boxes[1].rfind("DXFIN終了:DXF IN 終了しました。\n\n取り込めない図形等がありましたので", 0), 0u);
  EXPECT_EQ(boxes[2], "DXF: 作業エリア範囲外のデータがありましたので読み飛ばしました");
  EXPECT_EQ(boxes[3], "DXF: 制限値を超えるデータがありましたので読み飛ばしました");
}

TEST_F(DxfCommand, ALogThatCannotBeCreatedEndsTheRun) {
  // The folder does not exist, so the log cannot be created in it.
  SetFolder(plat::WindowsPath(tolva::test::TempDir() + "no-such-folder/"));
  g_user = [&](DxfInParam*) { return 1; };
  // The result is 0, as after a cancel, although the dialog was confirmed, and the usual closing
  // box does not appear.
  EXPECT_EQ(DxfInMain(nullptr, ctx), 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"DXFIN: DXFサマリーファイルをオープンできません"});
}

}  // namespace
