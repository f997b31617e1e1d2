// The void modes of the plane edit command: void add through the chain list
// (the rebuilt plane, picked chains, refusals, back, what is reported), and
// void move and delete on the plane edit work.
#include "editor/planes/plane_edit_void_modes.h"

#include <gtest/gtest.h>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "editor/planes/plane_marked.h"
#include "tests/editor/planes/plane_edit_cmd_fixture.h"

namespace plane_work_test {
namespace {

using tolva::test::MsgBoxScript;
using tolva::test::PortCall;
using Corners = std::vector<std::pair<int32_t, int32_t>>;

// Drives the void modes through the command's own prompts. Each step waits for the prompt it
// should lead to, so the next input is not sent before the command asks for it.
struct VoidModes : PlaneEditCmd {
  // A closed square of figure lines on the level; the pages and indices.
  std::vector<PdlElement> SquareLines(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // The corners are joined in turn and the remainder closes the last side to the first corner.
    // Element 0 is therefore the side along y1, the one the tests click and whose status they
    // check.
    const FmtXY c[] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    std::vector<PdlElement> out;
    for (int k = 0; k < 4; ++k) {
      QNFigRec rec{};
      PDL_MakeNewQNLine(1297, &rec, 1, -1, -1, -1, c[k].x, c[k].y, c[(k + 1) % 4].x, c[(k + 1) % 4].y);
      DataPH* page = nullptr;
      QNFigRec* in = PDL_InsertNewData(level, &rec, &page);
      EXPECT_NE(in, nullptr);
      // An element is named by its page number and its index from the page's first record, which
      // Line() turns back into a record.
      out.push_back({page->pageNo, int32_t(in - static_cast<QNFigRec*>(DAM_GetPageData(page)))});
    }
    return out;
  }
  const QNFigRec& Line(PdlElement e) { return *PdlElementRecord(DDM_GetDamHandle(ctx), e, nullptr); }
  void StartVoidAdd(int32_t x, int32_t y) {
    SetMode(kPeVoidAdd);
    PickPlane(x, y);
    Wait(DIN_REQ_POINT, kPromptVoid);
  }
  void FinishEdit() {
    ui->Space();
    Wait(DIN_REQ_POINT, kPromptPick);
  }
};

TEST_F(VoidModes, FinishWithoutAChainRebuildsThePlaneAsANewElementWithItsLineNumberAndNets) {
  DataPH* p = Plane({Box(kPzbOutlineHead, 0, 0, 10000, 10000), Box(kPzbIslandHead, 2000, 2000, 4000, 4000)});
  // The active plane line is set to 3 while the plane has 1, so a rebuild that took the active
  // number would show.
  tPL_SetActiveLTblNo(DDM_Open_PlaneLineTable(ctx), 3);
  dam_Set_key_of_DataPH(p, 3, 7);
  Recs(p)[0].head.phNet = 5;
  Recs(p)[0].head.hatchAngle = 900;
  const int16_t oldPage = PageNo(p);
  const int32_t oldElement = Recs(p)[0].head.elementNo;
  StartVoidAdd(5000, 0);
  // Drops the reports of picking the plane, so the list read later holds only those of the finish.
  TZMC_TestTakeReports();
  FinishEdit();

  ASSERT_EQ(Planes().size(), 1u);
  DataPH* fresh = Planes()[0];
  EXPECT_NE(PageNo(fresh), oldPage);
  // The old page is only flagged and can still be read by its number, while Planes() no longer
  // lists it.
  EXPECT_TRUE(dam_GetDataInPage(kKindPlanes, oldPage)->status & kPlanePageDeleted);
  EXPECT_EQ(Vertices(fresh), (Corners{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}));
  // n counts the records after a head, so the next figure's head is at n + 1.
  const int32_t island = Recs(fresh)[0].head.n + 1;
  ASSERT_EQ(Recs(fresh)[island].head.kind, kPzbIslandHead);
  EXPECT_EQ(Vertices(fresh, island), (Corners{{2000, 2000}, {4000, 2000}, {4000, 4000}, {2000, 4000}}));
  EXPECT_EQ(Recs(fresh)[0].head.lineNo, 1) << "the old plane-line number, not the active one";
  EXPECT_EQ(Recs(fresh)[0].head.hatchAngle, 900);
  EXPECT_EQ(dam_Get_key_of_DataPH(fresh, 3), 7);
  EXPECT_EQ(Recs(fresh)[0].head.phNet, 5);
  const int32_t element = Recs(fresh)[0].head.elementNo;
  EXPECT_GT(element, 0);
  EXPECT_NE(element, oldElement);

  const auto reports = TZMC_TestTakeReports();
  std::vector<std::pair<int, int32_t>> planeOps;
  // The new element's number is not known beforehand, so it is replaced by 0; the order of delete
  // and registration is what counts.
  for (const auto& r : reports)
    if (r.dataCode == 0x44030u) planeOps.push_back({r.operation, r.operation == 1 ? 0 : r.elementNo});
  // The old plane's delete ends its lock; the new one, never held, is
  // registered as it stands at the end.
  const std::vector<std::pair<int, int32_t>> expected{{2, oldElement}, {1, 0}};
  EXPECT_EQ(planeOps, expected);
  EXPECT_EQ((std::pair{reports.back().operation, reports.back().dataCode}), (std::pair{3, 0u}));
  // The first finish ended only the edit and went back to the plane pick; a second one leaves the
  // command.
  ui->Space();
  Wait(DIN_REQ_NONE, kRoot);
}

TEST_F(VoidModes, APickedChainBecomesAVoidAndItsLinesAreConsumed) {
  Plane({Box(kPzbOutlineHead, 0, 0, 10000, 10000)});
  const auto lines = SquareLines(2, 3000, 3000, 6000, 6000);
  StartVoidAdd(5000, 0);
  // The point lies on the bottom side of the square, and one click on one line takes the whole
  // chain.
  ui->Points({{4500, 3000, 0}});
  Wait(DIN_REQ_POINT, kPromptVoid);
  EXPECT_TRUE(Line(lines[0]).status & kFigHeld) << "highlighted while picked";
  TZMC_TestTakeReports();
  FinishEdit();
  DataPH* fresh = Planes()[0];
  const int32_t island = Recs(fresh)[0].head.n + 1;
  ASSERT_EQ(Recs(fresh)[island].head.kind, kPzbIslandHead);
  EXPECT_EQ(Vertices(fresh, island).size(), 4u);
  int deleted = 0;
  const auto reports = TZMC_TestTakeReports();
  // Adds one for each matching delete report, so the four sides must be reported separately.
  for (const auto& r : reports) deleted += r.operation == 2 && r.dataCode == 0x24010u;
  EXPECT_EQ(deleted, 4);
  // The consumed lines are part of the edit: the members' redraw request
  // closes it after their deletes.
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ((std::pair{reports.back().operation, reports.back().dataCode}), (std::pair{3, 0u}));
  for (PdlElement e : lines) EXPECT_TRUE(Line(e).status & kFigDeleted);
}

TEST_F(VoidModes, RefusedChainsAreNotTaken) {
  struct Case {
    const char* what;
    int16_t level;
    std::pair<int32_t, int32_t> low, high;
    bool drcBox;  // refused by the plane check, else by the chain search
  };
  // The first square differs from an accepted one only in its level, 3 instead of 2. The second
  // reaches from x = 8000 to 12000 and so crosses the outline's right side at 10000.
  const Case cases[] = {
      {"a chain on another level", 3, {3000, 3000}, {6000, 6000}, false},
      {"a void crossing the outline", 2, {8000, 3000}, {12000, 6000}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    DataPH* p = Plane({Box(kPzbOutlineHead, 0, 0, 10000, 10000)});
    const auto lines = SquareLines(k.level, k.low.first, k.low.second, k.high.first, k.high.second);
    StartVoidAdd(5000, 0);
    ui->ClearCalls();
    if (k.drcBox)
      MsgBoxScript::Expect("", plat::IDOK);
    else
      MsgBoxScript::Expect("選択したラインは閉図形ではありません。\nライン端点の接続を確認して下さい", plat::IDOK);
    // 500 to the right of the low corner is on the bottom side, and inside the outline in both
    // cases.
    ui->Points({{k.low.first + 500, k.low.second, 0}});
    Wait(DIN_REQ_POINT, kPromptVoid);
    ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
    // The caption tells which step refused the chain, the plane check or the chain search.
    EXPECT_EQ(MsgBoxScript::Shown()[0].caption, k.drcBox ? "塗り込みＤＲＣ" : "塗り込み化");
    EXPECT_FALSE(Line(lines[0]).status & kFigHeld);
    FinishEdit();
    DataPH* fresh = Planes().back();
    // The outline's head and its n records fill the page, so no other figure follows.
    EXPECT_EQ(Recs(fresh)[0].head.n + 1, fresh->cnt) << "no void";
    for (PdlElement e : lines) EXPECT_FALSE(Line(e).status & kFigDeleted);
    ui->Space();
    Wait(DIN_REQ_NONE, kRoot);
    // The next case builds the same outline in the same place; this plane is flagged deleted so
    // that the pick there cannot meet it.
    fresh->status |= kPlanePageDeleted;
    (void)p;
    // Empties the list of shown boxes, since the next case again expects exactly one.
    MsgBoxScript::Clear();
  }
}

TEST_F(VoidModes, BackTakesThePickedChainsOutOneByOneButNeverThePlanesOwn) {
  Plane({Box(kPzbOutlineHead, 0, 0, 10000, 10000), Box(kPzbIslandHead, 7000, 7000, 9000, 9000)});
  const auto first = SquareLines(2, 1000, 1000, 3000, 3000);
  const auto second = SquareLines(2, 4000, 1000, 6000, 3000);
  StartVoidAdd(5000, 0);
  ui->Points({{2000, 1000, 0}});
  Wait(DIN_REQ_POINT, kPromptVoid);
  ui->Points({{5000, 1000, 0}});
  Wait(DIN_REQ_POINT, kPromptVoid);
  // The chain picked last goes first: the second square loses its highlight while the first keeps
  // it.
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptVoid);
  EXPECT_FALSE(Line(second[0]).status & kFigHeld);
  EXPECT_TRUE(Line(first[0]).status & kFigHeld);
  // Three backs for one remaining chain: the first takes it out, and the other two must leave the
  // plane's own figures alone and stay at the same prompt.
  for (int k = 0; k < 3; ++k) {
    ui->Back();
    Wait(DIN_REQ_POINT, kPromptVoid);
  }
  FinishEdit();
  DataPH* fresh = Planes()[0];
  const int32_t island = Recs(fresh)[0].head.n + 1;
  ASSERT_LT(island, fresh->cnt);
  EXPECT_EQ(Vertices(fresh, island), (Corners{{7000, 7000}, {9000, 7000}, {9000, 9000}, {7000, 9000}}));
  // Nothing follows the island's last record, so neither picked square was turned into a void.
  EXPECT_EQ(island + Recs(fresh)[island].head.n + 1, fresh->cnt) << "the plane's own void only";
  // Taken out again, the lines are neither consumed nor left highlighted.
  for (PdlElement e : first) EXPECT_FALSE(Line(e).status & (kFigDeleted | kFigHeld));
}

TEST_F(VoidModes, ARoundVoidStaysRoundThroughTheChainList) {
  // The void is a full circle: it starts and ends at (6000, 5000) around the centre (5000, 5000)
  // with radius 1000.
  DataPH* p = Plane({Box(kPzbOutlineHead, 0, 0, 10000, 10000),
                     {kPzbIslandHead, 5000, 5000, {{P, 1000, 0}, {S, 1000, 0}, {CCW, 0, 0, 1000}}}});
  PzbChainList list;
  int32_t hatch = 0, count = 0;
  ASSERT_EQ(PzbPlaneToChainList(ctx, p, list, &hatch, &count), 1);
  ASSERT_EQ(count, 2);
  // The outline is chain 0 and the void chain 1. The circle has to come out as a single arc
  // record, not as a row of short sides.
  ASSERT_EQ(list.chains[1].copies.size(), 1u);
  const QNFigRec& arc = list.chains[1].copies[0];
  EXPECT_EQ(arc.kind, 1314);
  EXPECT_EQ(arc.length, 1000);
  EXPECT_EQ((std::pair{arc.p.centre.x, arc.p.centre.y}), (std::pair{5000, 5000}));
  EXPECT_EQ(list.chains[0].copies.size(), 4u) << "four sides of the outline";

  StartVoidAdd(5000, 0);
  FinishEdit();
  DataPH* fresh = Planes()[0];
  const int32_t island = Recs(fresh)[0].head.n + 1;
  // Three records are the opening point, the one vertex and the arc centre, which is why the
  // centre is read at island + 3.
  ASSERT_EQ(Recs(fresh)[island].head.n, 3);
  const PzbRec& centre = Recs(fresh)[island + 3];
  // Either turning direction is accepted, as both describe the same full circle.
  EXPECT_TRUE(centre.pt.kind == kPzbArcCcw || centre.pt.kind == kPzbArcCw);
  EXPECT_EQ(centre.pt.length, 1000);
  EXPECT_EQ((std::pair{Recs(fresh)[island].head.ox + centre.pt.x, Recs(fresh)[island].head.oy + centre.pt.y}),
            (std::pair{5000, 5000}));
}

TEST_F(VoidModes, VoidMoveAndDeleteAreRegisteredOrRefused) {
  DataPH* p = Plane({Box(kPzbOutlineHead, 0, 0, 10000, 10000), Box(kPzbIslandHead, 2000, 2000, 4000, 4000)});
  const int16_t page = PageNo(p);
  const Corners original{{2000, 2000}, {4000, 2000}, {4000, 4000}, {2000, 4000}};
  // Reads the page afresh at each call. Move and delete keep the plane on its page, unlike void
  // add, so the number taken at the start stays valid. An empty result means that nothing follows
  // the outline.
  auto island = [&] {
    DataPH* q = dam_GetDataInPage(kKindPlanes, page);
    const int32_t i = Recs(q)[0].head.n + 1;
    return i < q->cnt ? Vertices(q, i) : Corners{};
  };
  SetMode(kPeVoidMove);
  PickPlane(5000, 0);
  Wait(DIN_REQ_POINT, kPromptVoid);
  // Across the outline: refused by the registration, the void stays.
  MsgBoxScript::Expect("", plat::IDOK);
  // The void is gripped at (3000, 2000) and dropped 7000 to the right, where it would span x =
  // 9000 to 11000 across the side at 10000.
  ui->Points({{3000, 2000, 0}});
  Wait(DIN_REQ_POINT, kPromptVoidTo);
  ui->Points({{10000, 2000, 0}});
  Wait(DIN_REQ_POINT, kPromptVoid);
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(island(), original);
  // Inside: moved.
  ui->Points({{3000, 2000, 0}});
  Wait(DIN_REQ_POINT, kPromptVoidTo);
  // Moves by (1000, 1000), so the corner (2000, 2000) goes to (3000, 3000). The grip point is the
  // same as before because the refused move left the void in place.
  ui->Points({{4000, 3000, 0}});
  Wait(DIN_REQ_POINT, kPromptVoid);
  EXPECT_EQ(island(), (Corners{{3000, 3000}, {5000, 3000}, {5000, 5000}, {3000, 5000}}));

  // The mode changes while the plane is still held, so the void prompt comes without another plane
  // pick.
  PressMode(kPeVoidDelete);
  Wait(DIN_REQ_POINT, kPromptVoid);
  // Must hit the void where it now is: its bottom side runs from x = 3000 to 5000 at y = 3000.
  ui->Points({{4000, 3000, 0}});
  Wait(DIN_REQ_CLICK, kPromptSure);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptVoid);
  EXPECT_TRUE(island().empty());
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptVoid);
  EXPECT_EQ(island().size(), 4u) << "back brings the void back";
}

}  // namespace
}  // namespace plane_work_test
