// Net number assignment: the final numbers of physical nets with and without
// net comparison, the write-back into the design, the run's net files and
// the net-file command, and the run's small net steps.
#include "editor/drc/drc_net_numbers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/heap/heap_internal.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/drc_param.h"
#include "core/db/planes/plane_record.h"
#include "core/tables/aperture_table.h"
#include "core/tables/line_table.h"
#include "core/nets/sig_string.h"
#include "editor/drc/drc_net_files.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_run.h"
#include "editor/shell/engine_env.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "tests/editor/drc/drc_conv_fixture.h"
#include "tests/support/test_env.h"

namespace {

// The tests fill a physical net table, close its groups and compare the final numbers with worked
// cases. Entries are numbered from 0 in the order they are added, and the copper records of a
// design hold these entry numbers until closing replaces them with final nets. The first tests
// drive the table directly, while those on NetRun place parts and copper on a board and look at
// its records and files. Table, record list and signal via list are global, so each test starts
// from a reset or clears what it filled.
struct TablePin {
  int32_t logicalNet;
  int16_t pinNo = 1;
};

// A table of pins joined into groups, some touched by further copper.
void BuildTable(const std::vector<TablePin>& pins, const std::vector<std::vector<int32_t>>& joins,
                const std::vector<int32_t>& touched) {
  DrcNet_Reset();
  for (const TablePin& p : pins) DrcNet_AddPin(p.pinNo, p.logicalNet);
  // Each list is joined as a star around its first entry: {2, 3, 4} becomes the connections 2-3
  // and 2-4. The numbers go through locals because DrcNet_Connect writes the surviving number back
  // into both arguments.
  for (const auto& j : joins)
    for (size_t i = 1; i < j.size(); ++i) {
      int32_t a = j[0], b = j[i];
      DrcNet_Connect(&a, &b);
    }
  // A partner of -1 is copper without a net. Connecting it merges nothing but moves a lone pin
  // from state 2 to state 4, a pin with copper.
  for (int32_t t : touched) {
    int32_t a = t, b = -1;
    DrcNet_Connect(&a, &b);
  }
}

TEST(DrcNetNumbers, PhysicalNetsTakeTheirFinalNumbers) {
  const struct {
    const char* what;
    bool compare;
    std::vector<TablePin> pins;
    std::vector<std::vector<int32_t>> joins;
    std::vector<int32_t> touched;
    // Entry numbers in record order. The order decides who keeps a contested net: with {2, 3, 0,
    // 1} the group of entries 2 and 3 comes first and keeps 5, so entries 0 and 1 get 20000.
    std::vector<int32_t> records;
    // Final numbers by entry, not by record.
    std::vector<int32_t> want;
  } cases[] = {
      {"N routed as A and B: B's pins all carry N, so B gets a new number", true,
       {{5}, {5}, {5}, {5}}, {{0, 1}, {2, 3}}, {}, {0, 1, 2, 3}, {5, 5, 20000, 20000}},
      {"N routed as A and B: B takes the majority of its other pins", true,
       {{5}, {5}, {5}, {9}, {9}}, {{0, 1}, {2, 3, 4}}, {}, {0, 1, 2, 3, 4}, {5, 5, 9, 9, 9}},
      {"the part holding the earlier record keeps N", true,
       {{5}, {5}, {5}, {5}}, {{0, 1}, {2, 3}}, {}, {2, 3, 0, 1}, {20000, 20000, 5, 5}},
      {"three pins of net 5 and two of net 7 shorted: 5", true,
       {{7}, {5}, {5}, {7}, {5}}, {{0, 1, 2, 3, 4}}, {}, {0, 1, 2, 3, 4}, {5, 5, 5, 5, 5}},
      {"a 2-2 tie goes to the net of the lower entry", true,
       {{7}, {5}, {5}, {7}}, {{0, 1, 2, 3}}, {}, {3, 2, 1, 0}, {7, 7, 7, 7}},
      {"pins without a logical net vote for nothing", true,
       {{-1}, {-1}, {8}}, {{0, 1}}, {2}, {0, 1, 2}, {20000, 20000, 0}},
      {"without comparison: from 1000 in first-record order, lone pins -1, pin and copper 0", false,
       {{1}, {1}, {1}, {1}, {1}, {1}}, {{0, 1}, {2, 3}}, {4}, {2, 3, 0, 1, 4, 5}, {1001, 1001, 1000, 1000, 0, -1}},
      {"a negative pin number closes to -1", true,
       {{5, -1}, {5}, {5}}, {{1, 2}}, {}, {0, 1, 2}, {-1, 5, 5}},
      {"a negative pin number closes to -1 without comparison too", false,
       {{5, -1}, {5}, {5}}, {{1, 2}}, {}, {0, 1, 2}, {-1, 1000, 1000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BuildTable(c.pins, c.joins, c.touched);
    // The start lies far above the logical nets of the cases, so a 20000 in the result can only be
    // a newly drawn number. The cases without comparison count from 1000 regardless of it.
    DrcNet_NewNetNo() = 20000;
    // The list goes in as entry numbers and is overwritten in place with final nets, so the order
    // must be taken from c.records afterwards.
    DrcNet_RecNets() = c.records;
    DrcNet_AssignPhysNets(static_cast<int32_t>(c.records.size()), c.compare);
    std::vector<int32_t> got = DrcNet_RecNets();
    // Results by entry number, whatever the record order.
    std::vector<int32_t> byEntry(c.records.size());
    // In the third case the records {2, 3, 0, 1} come back as {5, 5, 20000, 20000}, which is
    // {20000, 20000, 5, 5} by entry.
    for (size_t k = 0; k < c.records.size(); ++k) byEntry[static_cast<size_t>(c.records[k])] = got[k];
    EXPECT_EQ(byEntry, c.want);
    // Lone pins and groups that end at -1 or 0 must be closed too, not just those that got a net.
    for (const DrcPhysNetEntry& e : DrcNet_Table().entries) EXPECT_EQ(e.state, kDrcNetNumbered);
  }
  DrcNet_Reset();
}

// The vote accepts only an open group in the state it is given. Entries 0 and 1 form such a group
// on net 5, and entry 2 stays a lone pin.
TEST(DrcNetNumbers, ClosingOperationsRefuseEntriesOfAnotherState) {
  BuildTable({{5}, {5}, {6}}, {{0, 1}}, {});
  int32_t next = 20000;
  EXPECT_EQ(DrcNet_VoteLogicNet(kDrcNetPins, 2, &next), -1) << "a lone pin is not in state 8";
  EXPECT_EQ(DrcNet_VoteLogicNet(kDrcNetPins, -1, &next), -1);
  EXPECT_EQ(DrcNet_VoteLogicNet(kDrcNetPins, 99, &next), -1) << "no such entry";
  // Voting through entry 1 closes the whole group, which is why entry 0 is refused right after.
  EXPECT_EQ(DrcNet_VoteLogicNet(kDrcNetPins, 1, &next), 0);
  EXPECT_EQ(DrcNet_VoteLogicNet(kDrcNetPins, 0, &next), -1) << "closed already";
  int32_t group = 0;
  int16_t state = 0;
  // The group starts at 0, so reading -1 below shows that the output is written even when the call
  // fails.
  EXPECT_EQ(DrcNet_GetGroup(-3, &group, &state), -1);
  EXPECT_EQ(group, -1);
  EXPECT_EQ(state, 0);
  EXPECT_EQ(DrcNet_GetGroup(0, &group, &state), 0);
  EXPECT_EQ(group, 5);
  EXPECT_EQ(state, kDrcNetNumbered);
  // Both pins voted for net 5, so no new number was drawn.
  EXPECT_EQ(next, 20000);
  DrcNet_Reset();
}

// -1 counts as a net of its own, and equal numbers need not be neighbours: 12 stands in the third
// and fifth place but counts once. The sixth record adds 7 and raises the count to 4.
TEST(DrcNetNumbers, CountPhysNetsCountsDistinctNetsOfTheFirstRecords) {
  DrcNet_RecNets() = {5, 5, 12, -1, 12, 7};
  EXPECT_EQ(DrcNet_CountPhysNets(nullptr, 5), 3) << "5, 12 and -1";
  EXPECT_EQ(DrcNet_CountPhysNets(nullptr, 6), 4);
  EXPECT_EQ(DrcNet_CountPhysNets(nullptr, 99), 4) << "no further than the records";
  EXPECT_EQ(DrcNet_CountPhysNets(nullptr, 0), 0);
  // The record list is global and would otherwise reach the next test.
  DrcNet_RecNets().clear();
}

struct NetRun : drc_test::ConvBoard {
  void SetUp() override {
    ConvBoard::SetUp();
    ENGENV_SetWorkStore(store);
  }
  void TearDown() override {
    // These globals are undone here rather than in the tests, because a failed ASSERT leaves a
    // test body early.
    DrcNet_RemoveTmp();
    // The list belongs to a local item of the test body, which is gone by now.
    DrcNet_SetSignalViaList(nullptr);
    // Ends a simulated heap failure before the base class tears down its store.
    MemTestFailAfter(-1);
    ENGENV_SetWorkStore(nullptr);
    ConvBoard::TearDown();
  }
  // A part of pins "1", "2", ... with the logical nets given; its pin page.
  DataPH* AddPart(const char* ref, const std::vector<int32_t>& nets) {
    // There are four names, so a part may have at most four pins; a longer nets list would read
    // past the array.
    static const char* kNames[] = {"1", "2", "3", "4"};
    std::vector<drc_test::PinPlan> defs;
    for (size_t i = 0; i < nets.size(); ++i)
      defs.push_back({kNames[i], static_cast<int16_t>(i + 1), 1, static_cast<int32_t>(i) * 100000, 0});
    Place(NewShape(defs), 0, 0, 0, ref);
    // The logical nets are written straight into the placed records, while Pin and lastPins still
    // refer to this part.
    for (size_t i = 0; i < nets.size(); ++i) Pin(static_cast<int>(i)).lgNet = nets[i];
    return lastPins;
  }
  std::string Path(const char* name) { return plat::WindowsPath(tolva::test::TempDir() + name); }
  // A missing file gives a marker instead of an empty string, so it can't be mistaken for a file
  // without lines.
  std::string File(const char* name) {
    std::string content;
    if (!plat::os::ReadWholeFile(tolva::test::TempDir() + name, &content)) return "<missing>";
    return content;
  }
  // Pin-record files left in the program folder.
  static int RecordFiles() {
    int n = 0;
    // rfind from position 0 can match only at the start of the name, which makes it a prefix test.
    for (const auto& e : std::filesystem::directory_iterator(plat::ProgramFolder()))
      if (e.path().filename().string().rfind("nettmp.", 0) == 0) ++n;
    return n;
  }
  void SetOutput(DRCParam* p, int slot, const char* name) {
    p->outputs[slot].on = 1;
    std::snprintf(p->outputs[slot].path, sizeof p->outputs[slot].path, "%s", Path(name).c_str());
  }
};

TEST_F(NetRun, TheRunNumbersTheNetsWritesTheFilesAndTheDesign) {
  const struct {
    const char* what;
    uint32_t flags;
    // U1-2 ends at -1 and U2-2 at 0, and neither appears in a line.
    const char* net;
    // Each item is pin number, dash, net, so "2--1" is pin 2 on net -1.
    const char* idx;
    int32_t joined;  // the final number of U1-1 and U2-1
  } cases[] = {
      {"with net comparison", kDrcRoutingParts | kDrcNetCompare, "5[U1-1,U2-1]\r\n", "U1[1-5,2--1]\r\nU2[1-5,2-0]\r\n",
       5},
      {"without", kDrcRoutingParts, "1000[U1-1,U2-1]\r\n", "U1[1-1000,2--1]\r\nU2[1-1000,2-0]\r\n", 1000},
  };
  DataPH* u1 = AddPart("U1", {5, 5});
  DataPH* u2 = AddPart("U2", {5, 7});
  auto pin = [](DataPH* page, int i) -> QNFigRec& { return PdpRecords<QNFigRec>(page)[i]; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Numbers the pins afresh. Without it the second case would take the final nets written into
    // the records by the first case for entry numbers.
    DrcRun_InitPinNetTable();
    // Copies, so the pin records keep their own entry numbers. Both still get the joined number,
    // since it is looked up through their common group.
    int32_t a = pin(u1, 0).phNet, b = pin(u2, 0).phNet;
    DrcNet_Connect(&a, &b);  // U1-1 and U2-1 routed together
    int32_t touched = pin(u2, 1).phNet, none = -1;
    DrcNet_Connect(&touched, &none);  // U2-2's wiring ends without a second pin
    DRCParam* p = board.Param();
    p->flags = c.flags;
    p->netListDigits = 0;
    SetOutput(p, kDrcOutNet, "run.net");
    SetOutput(p, kDrcOutIndex, "run.idx");
    SetOutput(p, kDrcOutEmptyPins, "run.pin");
    ASSERT_EQ(DrcNet_OutputRunFiles(ctx, nullptr, 1, p), 1);
    EXPECT_EQ(File("run.net"), c.net);
    EXPECT_EQ(File("run.idx"), c.idx);
    // U1-2 has no copper at all and is listed as NCPIN; U2-2 has copper that reaches no other pin
    // and is listed as BRKLINE. Net comparison changes neither.
    EXPECT_EQ(File("run.pin"), "NCPIN[U1-2]\r\nBRKLINE[U2-2]\r\n");
    EXPECT_EQ(pin(u1, 0).phNet, c.joined);
    EXPECT_EQ(pin(u2, 0).phNet, c.joined);
    EXPECT_EQ(pin(u1, 1).phNet, -1);
    EXPECT_EQ(pin(u2, 1).phNet, 0);
    EXPECT_EQ(pin(u2, 1).lgNet, 7) << "logical nets stay";
    EXPECT_EQ(DrcNet_NetFileIsOurs(Path("run.net").c_str()), 1) << "the check's own net file";
  }
  EXPECT_EQ(RecordFiles(), 0) << "the pin-record file is gone";
}

TEST_F(NetRun, TheNetFileCommandWritesTheLogicalNetlist) {
  // U2 is placed first, yet the expected lines start with U1 and net 5 precedes net 7, so the file
  // does not follow the order of placement.
  AddPart("U2", {5, -1, 7});
  AddPart("U1", {7, 5, -1});
  DrcNet_SetPinTable();
  ASSERT_EQ(DrcNet_OutNetFile(nullptr, Path("logic.net").c_str()), 1);
  EXPECT_EQ(File("logic.net"), "5[U1-2,U2-1]\r\n7[U1-1,U2-3]\r\n") << "pins without a net are in no line";
  EXPECT_EQ(RecordFiles(), 0) << "the pin-record file is gone";
}

TEST_F(NetRun, NoPinRecordWritesNoFile) {
  DRCParam* p = board.Param();
  p->flags = kDrcRoutingParts;
  // The output is switched on, so the file stays away because there are no pin records and not
  // because nobody asked for it.
  SetOutput(p, kDrcOutNet, "none.net");
  DrcRun_InitPinNetTable();
  EXPECT_EQ(DrcNet_OutputRunFiles(ctx, nullptr, 1, p), 0);
  EXPECT_EQ(File("none.net"), "<missing>");
  DrcNet_SetPinTable();
  EXPECT_EQ(DrcNet_OutNetFile(nullptr, Path("none.net").c_str()), 0);
  EXPECT_EQ(File("none.net"), "<missing>");
}

TEST_F(NetRun, FinalNumbersReachEveryCopperRecord) {
  DrcNet_Reset();
  DrcNet_AddPin(1, 5);
  DrcNet_AddPin(1, 5);
  int32_t a = 0, b = 1;
  DrcNet_Connect(&a, &b);
  const int32_t copper = DrcNet_New(kDrcNetNoPin);
  // Entry 1 stands for its whole group, so entry 0 closes with it. 77 is no logical net here;
  // finding it in a record proves that it came from this closing.
  ASSERT_EQ(DrcNet_RenumberGroup(kDrcNetPins, 1, 77), 0);
  DrcNet_CloseState(kDrcNetNoPin, -1);

  // The copper below carries 0 in some records and 1 in others. Both belong to the closed group,
  // so each must end at 77.
  SigStringData* string = board.AddString(5, 1, {{0, 0}, {100000, 0}});
  string->physNet = 1;
  DataPH* page = nullptr;
  QNFigRec r = rt_board::ViaRecord(0, 0, 5, 1);
  r.phNet = 1;
  QNFigRec* via = PDV_InsertNewData(&r, &page);
  QNFigRec line{};
  PDL_MakeNewQNLine(kFigKindLine, &line, 1, -1, 5, -1, 0, 0, 100000, 0);
  line.phNet = 0;
  QNFigRec* fig = PDL_InsertNewData(1, &line, &page);
  line.phNet = copper;
  QNFigRec* loose = PDL_InsertNewData(2, &line, &page);
  DataPH* fill = board.AddFill(2, 5, 0, 0, 100000, 100000);
  static_cast<PzbRec*>(DAM_GetPageData(fill))->head.phNet = 1;
  // Signal vias lie in a list of their own instead of the design's pages, so the write-back has to
  // be told about them.
  rt_board::Item sigVia = rt_board::Item::Via(0, 0, 5);
  DDMLHead* list = const_cast<DDMLHead*>(sigVia.List());
  DDML_Records(list)[0].fig.phNet = 0;
  DrcNet_SetSignalViaList(list);

  DrcNet_ApplyNetNumbers(ctx);
  EXPECT_EQ(via->phNet, 77);
  EXPECT_EQ(fig->phNet, 77);
  EXPECT_EQ(loose->phNet, -1) << "copper without a pin closes to -1";
  EXPECT_EQ(static_cast<PzbRec*>(DAM_GetPageData(fill))->head.phNet, 77);
  EXPECT_EQ(string->physNet, 77);
  EXPECT_EQ(DDML_Records(list)[0].fig.phNet, 77);
  DrcNet_Reset();
}

TEST_F(NetRun, ResetAndLogicalNetUpdateTouchTheCheckLevelsOnly) {
  AddPart("U1", {5});
  DataPH* page = nullptr;
  QNFigRec r = rt_board::ViaRecord(0, 0, 3, 1);
  // The physical net 12 differs from the logical net 3, which makes any copying between the two
  // visible.
  r.phNet = 12;
  QNFigRec* via = PDV_InsertNewData(&r, &page);
  r.phNet = 0;
  QNFigRec* via0 = PDV_InsertNewData(&r, &page);
  QNFigRec line{};
  PDL_MakeNewQNLine(kFigKindLine, &line, 1, -1, 3, -1, 0, 0, 100000, 0);
  line.phNet = 0;
  QNFigRec* checked = PDL_InsertNewData(1, &line, &page);
  line.phNet = 12;
  // Takes level 3 out of the check, so its line must keep logical net 3 and physical net 12
  // through both operations.
  board.SetLevel(3, 0, 2, false);
  QNFigRec* unchecked = PDL_InsertNewData(3, &line, &page);  // level 3 is not checked
  DataPH* fill = board.AddFill(2, 3, 0, 0, 100000, 100000);
  static_cast<PzbRec*>(DAM_GetPageData(fill))->head.phNet = 12;

  DrcNet_UpdateLogicNets(ctx, 1);
  EXPECT_EQ(via->lgNet, 3) << "findings keep the wiring's nets";
  EXPECT_EQ(checked->lgNet, 3);
  EXPECT_EQ(fill->key[2].value, 12) << "the fill's net key follows whatever the count";

  DrcNet_UpdateLogicNets(ctx, 0);
  EXPECT_EQ(via->lgNet, 12);
  EXPECT_EQ(via0->lgNet, 3) << "a via's physical net 0 is no net";
  // Unlike on a via, physical net 0 on a line is copied, so the logical net goes from 3 to 0.
  EXPECT_EQ(checked->lgNet, 0);
  EXPECT_EQ(unchecked->lgNet, 3);

  const int32_t pinNet = PdpRecords<QNFigRec>(lastPins)[0].phNet;
  DrcNet_ClearPhysNets(ctx);
  EXPECT_EQ(via->phNet, -1);
  EXPECT_EQ(via0->phNet, -1);
  EXPECT_EQ(checked->phNet, -1);
  EXPECT_EQ(unchecked->phNet, 12);
  EXPECT_EQ(PdpRecords<QNFigRec>(lastPins)[0].phNet, pinNet) << "pins are numbered by the run itself";
}

TEST_F(NetRun, ApplyPlaneNetsGivesTheNetHoldingAFillTheFillsNet) {
  // Entry 0: a pin with copper (state 4); entries 1 and 2: two pins joined (8).
  BuildTable({{5}, {6}, {6}}, {{1, 2}}, {0});
  // The fill's physical number names the entry and its net key supplies the final number: entry 0
  // votes 5 as a pin but closes with 40.
  DataPH* keyed = board.AddFill(1, 40, 0, 0, 100000, 100000);
  static_cast<PzbRec*>(DAM_GetPageData(keyed))->head.phNet = 0;
  DataPH* unkeyed = board.AddFill(2, 0, 0, 0, 100000, 100000);  // net key 0: left alone
  static_cast<PzbRec*>(DAM_GetPageData(unkeyed))->head.phNet = 1;
  EXPECT_EQ(DrcNet_ApplyPlaneNets(ctx), 1);
  int32_t group = 0;
  int16_t state = 0;
  DrcNet_GetGroup(0, &group, &state);
  EXPECT_EQ(group, 40);
  EXPECT_EQ(state, kDrcNetNumbered);
  DrcNet_GetGroup(1, &group, &state);
  EXPECT_EQ(state, kDrcNetPins) << "the net under a fill without a net key stays open";
  DrcNet_Reset();
}

TEST_F(NetRun, MaxLineWidthIsTheWidestRowInUse) {
  void* t = TLL_Get_TllClass();
  ASSERT_NE(t, nullptr);
  const int32_t rows = TLL_Get_ZLinTbl_UseNum(t);
  ASSERT_GE(rows, 1);
  // Just a lower bound, because another row in use may be wider.
  EXPECT_GE(DrcNet_MaxLineWidth(ctx), rt_board::kLineWidth);
  // The last row in use made the widest through its aperture.
  TszTblRec* ap = TSZ_Get_TszTblRec(TSZ_Get_TszClass(), TLL_Get_AptNo(t, rows));
  ASSERT_NE(ap, nullptr);
  // Rows count from 1, so the row numbered by the use count is the last one; a loop that stops one
  // row early would miss this width.
  ap->outX = 91000;
  EXPECT_EQ(DrcNet_MaxLineWidth(ctx), 91000);
}

TEST_F(NetRun, LogicalNetCountCountsDistinctNetsAndSurvivesAFailedHeap) {
  AddPart("U1", {5, 5, 7, -1});
  AddPart("U2", {9});
  // The nets are 5, 7 and 9: the second 5 adds nothing and -1 is no net.
  EXPECT_EQ(Drc_LogicNetCount(), 3);
  tolva::test::MsgBoxScript::Expect("");
  // With the heap failing, the count falls back to 0 and one message box appears, which had to be
  // announced beforehand.
  MemTestFailAfter(0);
  EXPECT_EQ(Drc_LogicNetCount(), 0);
  MemTestFailAfter(-1);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
}

}  // namespace
