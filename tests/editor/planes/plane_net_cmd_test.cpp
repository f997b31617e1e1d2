// The plane net name command through the command thread: the labels of the
// picked plane's nets, what the picker's answers store in one plane and in a
// box, deleting with the question, and what goes to the member client.
#include "editor/planes/plane_net_cmd.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/editor/planes/void_cmd_fixture.h"

namespace plane_work_test {
namespace {

constexpr int kMenu = 40400;
// Each combination of add or delete with one plane or a box has a prompt of its own, which is how
// the tests tell the four modes apart.
constexpr int kPromptAddOne = 162, kPromptAddBox = 163, kPromptDeleteOne = 164, kPromptDeleteBox = 165;
constexpr char kDeleteQuestion[] = "指定された塗り込みから、ネット名を削除します\n\nよろしいですか？";
constexpr uint32_t kPlaneCode = 0x44030;

struct PlaneNetCmd : PlaneCmdDesign {
  // Starts the command in the panel's mode; the request it waits on.
  void Start(bool add, bool single) {
    // The panel's settings are written before the menu call, so that the command starts in the
    // wanted mode.
    main->panels.planes.netNameAdd = add;
    main->panels.planes.netNameSingle = single;
    ui->MenuRaw(kMenu);
    Wait(single ? DIN_REQ_POINT : DIN_REQ_BOX, Prompt(add, single));
  }
  static int Prompt(bool add, bool single) {
    return add ? (single ? kPromptAddOne : kPromptAddBox) : (single ? kPromptDeleteOne : kPromptDeleteBox);
  }
  static std::pair<int32_t, int32_t> Nets(const DataPH* p) { return {PzbPhysicalNet(p), PzbLogicalNet(p)}; }
  static void SetNets(DataPH* p, int32_t ph, int32_t lg) {
    // The two numbers live in different places: the physical net in the first record's head, the
    // logical net under key 3 of the page header.
    Recs(p)[0].head.phNet = ph;
    dam_Set_key_of_DataPH(p, 3, lg);
  }
};

TEST_F(PlaneNetCmd, LabelsNameNoNetABrokenNetANamedNetAndANetWithoutAName) {
  const struct {
    int32_t net;
    const char* label;
  } cases[] = {{-1, "未結線"}, {-5, "未結線"}, {0, "断線"}, {7, "VCC"}, {12, "12"}};
  // The label comes in Shift-JIS and is converted before the comparison. Negative numbers mean no
  // net, 0 a broken one, and a net without a name is shown by its number.
  for (const auto& c : cases) EXPECT_EQ(plat::FromSjis(PzbNetLabel(ctx, c.net)), c.label) << c.net;
}

TEST_F(PlaneNetCmd, OnePlaneShowsItsNetsAndStoresWhatThePickerGives) {
  const struct {
    const char* picked;
    std::pair<int32_t, int32_t> after;
    bool updated;
  } cases[] = {
      {"GND", {9, 9}, true},
      {"NONE", {-1, -1}, true},  // a name that names no net is stored as no net
      {"", {-1, 0}, false},      // cancelled: unchanged
  };
  Start(true, true);
  // Each case places its plane 30000 further to the right, so a pick cannot meet the plane of an
  // earlier case.
  int32_t x = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picked);
    DataPH* p = SquarePlane(x, 0, 10000);
    // The start values differ from each other, so a cancel, which leaves -1 and 0, can be told
    // from NONE, which stores -1 twice.
    SetNets(p, -1, 0);
    const int16_t page = PageNo(p);
    Picker(c.picked);
    ui->ClearCalls();
    TZMC_TestTakeReports();
    // The point lies halfway up the square's left side, as a pick needs a side and not the fill.
    ui->Points({{x, 5000}});
    Wait(DIN_REQ_POINT, kPromptAddOne);
    p = dam_GetDataInPage(kKindPlanes, page);
    EXPECT_EQ(Nets(p), c.after);
    ASSERT_FALSE(StatusTexts().empty());
    EXPECT_EQ(StatusTexts().front(), "      物理ネット名 (未結線)    論理ネット名 (断線)");
    EXPECT_EQ(p->status & 0x6000u, 0u) << "released";
    const auto reports = TZMC_TestTakeReports();
    std::vector<std::pair<int, uint32_t>> want{{4, kPlaneCode}, {3, 0}};  // the pick locks it
    // The update, when there is one, comes after the lock and before the unlock. A cancel still
    // unlocks the plane.
    if (c.updated) want.push_back({3, kPlaneCode});
    want.push_back({5, kPlaneCode});
    want.push_back({3, 0});
    EXPECT_EQ(Ops(reports), want);
    if (c.updated) {
      // Index 2 is the update, after the lock and its end of changes.
      EXPECT_EQ(reports[2].payload.size(), 57968u);
      EXPECT_EQ(reports[2].values[0], page);
    }
    x += 30000;
  }
  ui->Space();
  Ended();
}

TEST_F(PlaneNetCmd, NoPlaneUnderThePointBeepsAndOpensNoPicker) {
  SquarePlane(0, 0, 10000);
  // A name is ready, so a picker opened by mistake would show up in pickerRuns.
  Picker("VCC");
  Start(true, true);
  ui->Points({{5000, 5000}});  // inside the fill, far from its sides
  Wait(DIN_REQ_POINT, kPromptAddOne);
  EXPECT_EQ(Beeps().size(), 1u);
  EXPECT_EQ(pickerRuns, 0);
  ui->Back();
  Ended();
}

TEST_F(PlaneNetCmd, ABoxAddSetsEveryMarkedPlaneAndTreatsMinusOneAsACancel) {
  DataPH* a = SquarePlane(0, 0, 1000);
  DataPH* b = SquarePlane(3000, 0, 1000);
  DataPH* far = SquarePlane(50000, 0, 1000);
  // The far plane gets nets of its own, so a change outside the box would be noticed.
  SetNets(far, 7, 7);
  const int16_t pa = PageNo(a), pb = PageNo(b), pf = PageNo(far);
  auto page = [](int16_t n) { return dam_GetDataInPage(kKindPlanes, n); };

  // A box meeting no plane.
  Picker("VCC");
  Start(true, false);
  ui->Box({20000, 20000}, {30000, 30000});
  Wait(DIN_REQ_BOX, kPromptAddBox);
  EXPECT_EQ(Beeps().size(), 1u);
  EXPECT_EQ(pickerRuns, 0);

  // -1 from the picker is a cancel here.
  Picker("NONE");
  TZMC_TestTakeReports();
  // The box takes in the squares at x = 0 and x = 3000, but not the one at 50000.
  ui->Box({-500, -500}, {5000, 2000});
  Wait(DIN_REQ_BOX, kPromptAddBox);
  EXPECT_EQ(Nets(page(pa)), (std::pair{-1, -1}));
  for (int16_t n : {pa, pb}) EXPECT_EQ(page(n)->status & (0x6000u | kPzbNetBoxMark), 0u);
  // Both planes are locked and unlocked again with no update between. With a single plane the same
  // answer is stored as no net.
  EXPECT_EQ(Ops(TZMC_TestTakeReports()),
            (std::vector<std::pair<int, uint32_t>>{{4, kPlaneCode}, {4, kPlaneCode}, {5, kPlaneCode}, {5, kPlaneCode},
                                                   {3, 0}}));

  Picker("GND");
  ui->Box({-500, -500}, {5000, 2000});
  Wait(DIN_REQ_BOX, kPromptAddBox);
  for (int16_t n : {pa, pb}) {
    EXPECT_EQ(Nets(page(n)), (std::pair{9, 9}));
    EXPECT_EQ(page(n)->status & (0x6000u | kPzbNetBoxMark), 0u);
  }
  EXPECT_EQ(Nets(page(pf)), (std::pair{7, 7})) << "outside the box";
  const auto reports = TZMC_TestTakeReports();
  // Both planes are locked first. Each is then updated and unlocked in turn, and one end of
  // changes closes the whole box.
  EXPECT_EQ(Ops(reports), (std::vector<std::pair<int, uint32_t>>{{4, kPlaneCode},
                                                                 {4, kPlaneCode},
                                                                 {3, kPlaneCode},
                                                                 {5, kPlaneCode},
                                                                 {3, kPlaneCode},
                                                                 {5, kPlaneCode},
                                                                 {3, 0}}))
      << "every updated plane is unlocked again";
  EXPECT_EQ(reports[2].payload.size(), 57968u);
  ui->Space();
  Ended();
}

TEST_F(PlaneNetCmd, DeletingAsksAndClearsBothNumbers) {
  DataPH* a = SquarePlane(0, 0, 1000);
  DataPH* b = SquarePlane(3000, 0, 1000);
  SetNets(a, 7, 7);
  SetNets(b, 9, 9);
  const int16_t pa = PageNo(a), pb = PageNo(b);
  auto page = [](int16_t n) { return dam_GetDataInPage(kKindPlanes, n); };

  Start(false, false);
  MsgBoxScript::Expect(kDeleteQuestion, plat::IDNO);
  ui->Box({-500, -500}, {5000, 2000});
  Wait(DIN_REQ_BOX, kPromptDeleteBox);
  // Answering no keeps the nets, but the marks and the held bits must still be cleared.
  EXPECT_EQ(Nets(page(pa)), (std::pair{7, 7}));
  EXPECT_EQ(page(pa)->status & (0x6000u | kPzbNetBoxMark), 0u);

  MsgBoxScript::Expect(kDeleteQuestion, plat::IDYES);
  TZMC_TestTakeReports();
  ui->Box({-500, -500}, {5000, 2000});
  Wait(DIN_REQ_BOX, kPromptDeleteBox);
  for (int16_t n : {pa, pb}) {
    EXPECT_EQ(Nets(page(n)), (std::pair{-1, -1}));
    EXPECT_EQ(page(n)->status & (0x6000u | kPzbNetBoxMark), 0u) << "marks cleared";
  }
  const auto ops = Ops(TZMC_TestTakeReports());
  // Both planes must be unlocked, and the end of changes must come last.
  EXPECT_EQ(std::count(ops.begin(), ops.end(), std::pair{5, kPlaneCode}), 2);
  EXPECT_EQ(ops.back(), (std::pair{3, 0u}));
  const auto boxes = ui->Calls(PortCall::kViewMessageBox);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().caption, "塗り込みネット名削除");

  // The panel switches to one plane: the request is replaced.
  SetNets(page(pa), 7, 7);
  // The setting changes while the box request is waiting. The panel's answer then makes the
  // command ask for a point without being started again.
  main->panels.planes.netNameSingle = 1;
  ui->Answer(DIN_ANS_PANEL, 1892, nullptr);
  Wait(DIN_REQ_POINT, kPromptDeleteOne);
  MsgBoxScript::Expect(kDeleteQuestion, plat::IDYES);
  // This point is on the left side of the first square, whose nets were set again above so that
  // there is something to delete.
  ui->Points({{0, 500}});
  Wait(DIN_REQ_POINT, kPromptDeleteOne);
  EXPECT_EQ(Nets(page(pa)), (std::pair{-1, -1}));
  ui->Space();
  Ended();
}

}  // namespace
}  // namespace plane_work_test
