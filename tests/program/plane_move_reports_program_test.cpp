// The plane move, delete, copy and net name commands in the running program,
// step by step: what
// they report to the other members, how they mark the plane, what they
// repaint, and that the view shows the design after each step. The board's
// plane (level 1, (35, 5) to (55, 20) mm with an island) is given element
// number 900.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sig_pages.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "keyin/quillet_test_hook.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/net_name_choice.h"
#include "tests/program/plane_steps.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using namespace tolva::program::plane_steps;

using ProgramPlaneEditReports = PlaneSteps;

TEST_F(ProgramPlaneEditReports, MovePickLetGoMoveAndTakeBack) {
  ASSERT_TRUE(ed().MenuId(40139));
  ASSERT_TRUE(ed().WaitPrompt(kPickPlane)) << ed().Prompt();

  // The pick: selected and highlighted, drawn so, locked, the members asked
  // to redraw.
  Pick(DIN_REQ_FROM_TO);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"4:" + e, "3:0/0"}));
  EXPECT_EQ(Marks(), kMarks);
  ExpectRepaints(1, 0);

  // Let go with back: unlocked, unmarked, repainted where it lies.
  RightClick(kPickPlane);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"5:" + e, "3:0/0"}));
  EXPECT_EQ(Marks(), 0u);
  EXPECT_EQ(Left(), 35 * kMm);
  ExpectRepaints(1, 0);
  ExpectViewShowsDesign(ed(), at);

  // Picked again and moved 2 mm to the right: reported as it stood and as
  // it stands, unlocked; one repaint over where it was and where it went.
  PickAgain(DIN_REQ_FROM_TO);
  port().Reset();
  ed().Click(ed().Pixel(40 * kMm, 5 * kMm));
  at = ed().Pixel(42 * kMm, 5 * kMm);
  ed().Click(at);
  ASSERT_TRUE(ed().WaitPrompt(kPickPlane));
  EXPECT_EQ(Reports(), (std::vector<std::string>{"3:" + e + "/2", "3:" + e + "/0", "5:" + e, "3:0/0"}));
  EXPECT_EQ(Left(), 37 * kMm);
  EXPECT_EQ(Marks(), 0u);
  ExpectRepaints(1, 0);
  ExpectViewShowsDesign(ed(), at);

  // Back at the pick: the move taken back and announced.
  RightClick(kPickPlane);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"3:" + e + "/0", "3:0/0"}));
  EXPECT_EQ(Left(), 35 * kMm);
  EXPECT_EQ(Marks(), 0u);
  ExpectRepaints(1, 0);
  ExpectViewShowsDesign(ed(), at);

  // Finished at the pick: nothing is held, nothing reported.
  Finish();
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ProgramPlaneEditReports, DeleteConfirmTakeBackAndEnd) {
  ASSERT_TRUE(ed().MenuId(40141));
  ASSERT_TRUE(ed().WaitPrompt(kPickPlane)) << ed().Prompt();
  const int live = LivePlanes();

  // No: let go, the plane as it was.
  Pick(DIN_REQ_CLICK);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"4:" + e, "3:0/0"}));
  EXPECT_EQ(Marks(), kMarks);
  ExpectRepaints(1, 0);
  RightClick(kPickPlane);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"5:" + e, "3:0/0"}));
  EXPECT_EQ(Marks(), 0u);
  EXPECT_EQ(LivePlanes(), live);
  ExpectRepaints(1, 0);

  // Yes: deleted; the members are told it is gone, which ends its lock.
  PickAgain(DIN_REQ_CLICK);
  port().Reset();
  ed().Click(at);
  ASSERT_TRUE(ed().WaitPrompt(kPickPlane));
  EXPECT_EQ(Reports(), (std::vector<std::string>{"3:" + e + "/0", "2:" + e, "3:0/0"}));
  EXPECT_EQ(LivePlanes(), live - 1);
  EXPECT_EQ(Marks(), 0u);
  ExpectRepaints(1, 0);
  ExpectViewShowsDesign(ed(), at);

  // Back at the pick: the plane stored again and announced as a new one.
  RightClick(kPickPlane);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"1:" + e, "3:0/0"}));
  EXPECT_EQ(LivePlanes(), live);
  EXPECT_EQ(Marks(), 0u);
  ExpectRepaints(1, 0);
  ExpectViewShowsDesign(ed(), at);

  // Deleted again and the command finished: nothing more to tell.
  PickAgain(DIN_REQ_CLICK);
  ed().Click(at);
  ASSERT_TRUE(ed().WaitPrompt(kPickPlane));
  EXPECT_EQ(Reports(), (std::vector<std::string>{"3:" + e + "/0", "2:" + e, "3:0/0"}));
  Finish();
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(LivePlanes(), live - 1);
}

TEST_F(ProgramPlaneEditReports, CopyPickLetGoAndCopy) {
  ASSERT_TRUE(ed().MenuId(40142));
  ASSERT_TRUE(ed().WaitPrompt(kPickPlane)) << ed().Prompt();
  const int live = LivePlanes();

  Pick(DIN_REQ_FROM_TO);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"4:" + e, "3:0/0"}));
  EXPECT_EQ(Marks(), kMarks);
  ExpectRepaints(1, 0);
  RightClick(kPickPlane);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"5:" + e, "3:0/0"}));
  EXPECT_EQ(Marks(), 0u);
  ExpectRepaints(1, 0);

  // One copy 20 mm up: the plane let go, the copy announced by its store.
  PickAgain(DIN_REQ_FROM_TO);
  quillet::ScriptAnswer({{"1"}});
  ed().Click(ed().Pixel(40 * kMm, 5 * kMm));
  ed().Click(ed().Pixel(40 * kMm, 25 * kMm));
  ASSERT_TRUE(ed().WaitPrompt(kPickPlane));
  quillet::ClearScript();
  const std::vector<std::string> copied = Reports();
  ASSERT_GE(copied.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(copied.begin(), copied.begin() + 2),
            (std::vector<std::string>{"5:" + e, "3:0/0"}));
  EXPECT_EQ(copied, (std::vector<std::string>{"5:" + e, "3:0/0", "1:0", "3:0/0"})) << "the copy registered";
  EXPECT_EQ(LivePlanes(), live + 1);
  EXPECT_EQ(Marks(), 0u);
  ExpectViewShowsDesign(ed(), at);

  // Back at the pick: the copy goes again, and the members are told.
  std::string copy;
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
    if (!(p->status & kPlanePageDeleted) && p->cnt > 0 && p->area[1] > 20 * kMm)
      copy = std::to_string(Records(p)[0].head.elementNo);
  RightClick(kPickPlane);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"2:" + copy, "3:0/0"}));
  EXPECT_EQ(LivePlanes(), live);
  EXPECT_EQ(Marks(), 0u);
  ExpectRepaints(1, 0);
  ExpectViewShowsDesign(ed(), at);
  Finish();
}

TEST_F(ProgramPlaneEditReports, NetNameOfOnePlaneAndOfABox) {
  for (const bool single : {true, false}) {
    SCOPED_TRACE(single ? "one plane" : "box");
    MAIN_GetState()->panels.planes.netNameAdd = 1;
    MAIN_GetState()->panels.planes.netNameSingle = single;
    int rows = 0;
    ChooseNetWhenAsked(&rows, "VCC");
    ASSERT_TRUE(ed().MenuId(40400));
    ASSERT_TRUE(ed().WaitRequest(single ? DIN_REQ_POINT : DIN_REQ_BOX));
    TZMC_TestTakeReports();
    port().Reset();
    at = ed().Pixel(40 * kMm, 5 * kMm);
    if (single) {
      ed().Click(at);
    } else {
      ed().Click(ed().Pixel(30 * kMm, 2 * kMm));
      ed().Click(at = ed().Pixel(58 * kMm, 22 * kMm));
    }
    ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return dam_Get_key_of_DataPH(Plane(), 3) == 7; }));
    ASSERT_TRUE(ed().WaitRequest(single ? DIN_REQ_POINT : DIN_REQ_BOX));
    // Locked (a picked plane with the redraw request), given the net,
    // unlocked; the marks gone.
    const std::vector<std::string> locked =
        single ? std::vector<std::string>{"4:" + e, "3:0/0"} : std::vector<std::string>{"4:" + e};
    std::vector<std::string> expected = locked;
    for (const char* r : {"3:900/0", "5:900", "3:0/0"}) expected.push_back(r);
    EXPECT_EQ(Reports(), expected);
    EXPECT_EQ(Plane()->status & (kMarks | 0x0002u), 0u);
    // The hold and the end each repaint the planes, never the whole view.
    ExpectRepaints(2, 0);
    ExpectViewShowsDesign(ed(), at);
    Finish();
    dam_Set_key_of_DataPH(Plane(), 3, -1);
  }
}

// The reports of a step without the figure lines' registrations, and how
// many lines were registered.
std::vector<std::string> WithoutLines(const std::vector<std::string>& reports, int* lines) {
  std::vector<std::string> out;
  *lines = 0;
  for (const std::string& r : reports)
    if (r.rfind("1:", 0) == 0) ++*lines;
    else out.push_back(r);
  return out;
}

TEST_F(ProgramPlaneEditReports, PlaneToFigureCancelledThenMade) {
  ASSERT_TRUE(ed().MenuId(40187));
  ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
  const int live = LivePlanes();

  // Cancelled at the question: locked, shown, let go as it was.
  tolva::test::MsgBoxScript::AllowAll(plat::IDCANCEL);
  Pick(DIN_REQ_POINT);
  ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(Reports(), (std::vector<std::string>{"4:" + e, "3:0/0", "5:" + e, "3:0/0"}));
  EXPECT_EQ(LivePlanes(), live);
  EXPECT_EQ(Marks(), 0u);
  ExpectRepaints(2, 1);  // the whole one: the question's box going

  // Made: its sides registered as figure lines, the plane deleted (which
  // ends its lock).
  tolva::test::MsgBoxScript::AllowAll(plat::IDOK);
  Pick(DIN_REQ_POINT);
  ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
  int lines = 0;
  EXPECT_EQ(WithoutLines(Reports(), &lines), (std::vector<std::string>{"4:" + e, "3:0/0", "2:" + e, "3:0/0"}));
  EXPECT_EQ(lines, 8) << "the outline's and the island's sides";
  EXPECT_EQ(LivePlanes(), live - 1);
  ExpectRepaints(2, 1);
  ExpectViewShowsDesign(ed(), at);
  Finish();
}

}  // namespace
