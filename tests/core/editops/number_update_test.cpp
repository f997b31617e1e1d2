// Line numbers of selected string sections, via numbers of vias and pins
// with the check that no connected line loses its pad, and defined-via
// numbers with what every member is told.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/db/parts/part_records.h"
#include "core/db/parts/shape_index.h"
#include "core/editops/def_via_number_update.h"
#include "core/editops/line_number_update.h"
#include "core/editops/via_number_update.h"
#include "tests/core/editops/route_board.h"
#include "tests/support/recording_sink.h"

namespace {

using route_board::Head;
using route_board::ReportHead;

// Via rows 2 (pads on levels 1 and 2) and 3 (a pad on level 1 only); net 1
// has a line on level 2 ending at (0, 0) and nothing at (5000, 0).
struct Numbers : route_board::RouteBoard {
  MemberSink members;
  void SetUp() override {
    RouteBoard::SetUp();
    Up();
    // Changing row 2 to row 3 loses the pad on level 2, where the fixture's line runs. Most
    // refusals in these tests rest on that difference.
    ViaPad(2, 1, Connected(1));
    ViaPad(2, 2, Connected(2));
    ViaPad(3, 1, Connected(1));
    Line(1, 2, -9000, 0, 0, 0);
    // Drops the reports of the set-up so that tests count only their own.
    Reports();
  }
  // Appends one via of net 1 to a selection, or starts a selection when none is given. Nested
  // calls add the innermost via first, so ViaSel(c, ViaSel(b, ViaSel(a))) lists a, b, c. The
  // search stops at the net's first via page, so the via must lie on that page.
  SelectObj* ViaSel(SigVia* via, SelectObj* to = nullptr) {
    NetGrpData* grp = NetGrpFind(ctx, 1);
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigVia)) {
        // An entry names a via by page and slot, so the pointer is turned into a slot number: its
        // byte distance from slot 0 divided by the slot size.
        const auto k = int32_t((reinterpret_cast<char*>(via) - static_cast<char*>(SigFixedSlot(page, kSigViaBytes, 0))) /
                               kSigViaBytes);
        to = DDM_SelectObj_AddData(ctx, to, 0, int32_t(DAM_GetPageNo(dam(), page)), k, 0, 0, 0,
                                   int32_t(DAM_GetPageNo(dam(), grp)), 0, 0, 0, 0);
        break;
      }
    return to;
  }
  // The lists are freed before the base class tears down, while ctx can still be used.
  void TearDown() override {
    for (SelectObj* s : lists) DDM_SelectObjFree(ctx, s);
    RouteBoard::TearDown();
  }
  // Hands ownership of a selection to the fixture, so a list must be kept once only and not freed
  // by the test.
  SelectObj* Keep(SelectObj* s) {
    lists.push_back(s);
    return s;
  }
  std::vector<SelectObj*> lists;
};

TEST_F(Numbers, AViaNumberThatDropsTheLevelOfAConnectedLineIsRefused) {
  // The arguments are net, x, y, old number and new number. Net 1's line ends at (0, 0) on level
  // 2, and row 3 has no pad there.
  EXPECT_EQ(DDM_ViaNoChangeCheck(ctx, 1, 0, 0, 2, 3), 0);
  EXPECT_EQ(DDM_ViaNoChangeCheck(ctx, 1, 0, 0, 3, 2), 1);  // gaining a pad is fine
  EXPECT_EQ(DDM_ViaNoChangeCheck(ctx, 1, 5000, 0, 2, 3), 1);  // no line ends there
  EXPECT_EQ(DDM_ViaNoChangeCheck(ctx, 2, 0, 0, 2, 3), 1);  // another net's point
}

TEST_F(Numbers, OneRefusedViaChangesNoneOfTheSelection) {
  SigVia* a = Via(1, 2, 0, 0);
  SigVia* b = Via(1, 2, 5000, 0);
  SigVia* c = Via(1, 2, 7000, 0);
  SelectObj* sel = Keep(ViaSel(c, ViaSel(b, ViaSel(a))));
  // Via a sits on the line's end and is refused, which holds back b and c too. The result is 2
  // here and also in the successful run below, so that value alone does not tell the two apart;
  // the via numbers have to be checked.
  EXPECT_EQ(DDM_SigDataUpdateViaNo_Via(ctx, sel, 3), 2);
  EXPECT_EQ(a->viaNo, 2);
  EXPECT_EQ(b->viaNo, 2);
  EXPECT_EQ(c->viaNo, 2);
  SelectObj* free = Keep(ViaSel(c, ViaSel(b)));
  EXPECT_EQ(DDM_SigDataUpdateViaNo_Via(ctx, free, 3), 2);
  EXPECT_EQ(b->viaNo, 3);
  EXPECT_EQ(c->viaNo, 3);
  EXPECT_TRUE(Reports().empty()) << "the command reports the vias";
}

TEST_F(Numbers, APinTakesTheNumberWithItsPartPinAndBothAreReported) {
  // The pin stands at (5000, 0), where no line ends, so the change from row 2 to row 3 is allowed.
  QNFigRec* pin = PartPin1({2, 5000, 0, 1, 44});
  SymPin* sym = PartPin(pin, 0);
  ASSERT_NE(sym, nullptr);
  // A number different from the pin's 44 lets the two reports be told apart.
  sym->elementNo = 45;
  Reports();
  EXPECT_EQ(DDM_SigDataUpdateViaNo_PinSingle(ctx, 3, pin, pin), 1);
  EXPECT_EQ(pin->tableNo, 3);
  EXPECT_EQ(sym->viaNo, 3);
  EXPECT_TRUE(pin->status & 0x2000000);
  const auto r = Reports();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(Head(r[0]), (ReportHead{kTzmcUpdate, 0x740A0, 0, 0, 44, 0, 0, 0}));
  EXPECT_EQ(r[0].payload.size(), 60u);
  EXPECT_EQ(Head(r[1]), (ReportHead{kTzmcUpdate, 0xA5000, 0, 0, 45, 0, 0, 0}));
  EXPECT_EQ(r[1].payload.size(), 78u);
}

TEST_F(Numbers, APinBoxWithOneRefusedPinChangesNoPin) {
  QNFigRec* at = PartPin1({2, 0, 0, 1, 44});     // the line ends here
  QNFigRec* free = PartPin1({2, 5000, 0, 1, 46});
  QNFigRec* other = PartPin1({2, 8000, 0, 1, 47});  // not in the box
  // Bit 0x2 in the status is what puts a pin in the box; the same mask is passed to the call.
  at->status |= 0x2;
  free->status |= 0x2;
  int32_t refused = 0, failed = 0;
  EXPECT_EQ(DDM_SigDataUpdateViaNo_PinBox(ctx, 0x2, 3, &refused, &failed), 2);
  // The check covers the whole box before anything is written, so one refusal leaves the free pin
  // at 2 as well.
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(at->tableNo, 2);
  EXPECT_EQ(free->tableNo, 2);
  // With the refused pin out of the box, the same call goes through for the one left.
  at->status &= ~0x2u;
  EXPECT_EQ(DDM_SigDataUpdateViaNo_PinBox(ctx, 0x2, 3, &refused, &failed), 1);
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(free->tableNo, 3);
  EXPECT_EQ(other->tableNo, 2);
}

TEST_F(Numbers, TheDefinedViaTrialSendsTheAppliedRunsReportsAndChangesNothing) {
  const int32_t plain = Plain();
  SigVia* via = Via(1, plain, 0, 0);
  via->elementNo = 50;
  SelectObj* sel = Keep(ViaSel(via));
  Reports();
  // The argument after the sink chooses between trial (0) and applied run (1). The trial works out
  // the new number and sends it, but leaves the stored via as it was.
  EXPECT_EQ(DDM_SigDataUpdateDefViaNo_Via(ctx, members, 0, sel, 1), 1);
  const auto trial = Reports();
  EXPECT_EQ(via->viaNo, plain);
  EXPECT_EQ(DDM_SigDataUpdateDefViaNo_Via(ctx, members, 1, sel, 1), 1);
  const auto applied = Reports();
  EXPECT_NE(via->viaNo, plain);
  ASSERT_EQ(trial.size(), 3u);
  ASSERT_EQ(applied.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Head(trial[i]), Head(applied[i])) << i;
    // Equal payloads mean that the trial announces the very via number which the applied run then
    // stores.
    EXPECT_EQ(trial[i].payload, applied[i].payload) << i;
  }
  EXPECT_EQ(Head(applied[0]), (ReportHead{kTzmcRegister, 0x2060, 1, 1, 1, 0, 0, 0}));
  SigVia sent{};
  std::memcpy(&sent, applied[0].payload.data(), sizeof sent);
  EXPECT_EQ(sent.viaNo, 0);
  EXPECT_EQ(Head(applied[1]), (ReportHead{kTzmcUpdate, 0xA5040, 0, 0, 50, 0, 0, 0}));
  std::memcpy(&sent, applied[1].payload.data(), sizeof sent);
  EXPECT_EQ(sent.viaNo, via->viaNo);
  EXPECT_EQ(Head(applied[2]), (ReportHead{kTzmcUpdate, 0, 0, 0, 0, 0, 0, 0}));
}

// Filtering edits the selection in place and returns the same pointer, so the list kept by the
// fixture remains the one to free.
TEST_F(Numbers, SelectingByDefinedViaDropsMissingRowsAndOtherDefinedVias) {
  const int32_t ofOne = Plain();
  SigVia* a = Via(1, ofOne, 0, 0);
  SigVia* b = Via(1, 9999, 1000, 0);  // no such row
  QNViaTblRec other{};
  other.defViaNo = 5;
  SigVia* c = Via(1, TVT_AddViaTblRec(ctx, &other), 2000, 0);
  SelectObj* sel = Keep(ViaSel(c, ViaSel(b, ViaSel(a))));
  // With 0 only the via whose row is missing goes, which leaves slots 0 and 2.
  EXPECT_EQ(DDM_SigDataUpdateDefViaNo_Select(ctx, 0, sel), sel);
  ASSERT_EQ(sel->grp[0]->count, 2);
  EXPECT_EQ(sel->grp[0]->data[1].index, 2) << "the kept entries move up in order";
  // With 1 the via made from defined via 5 goes too, and only slot 0 is left.
  DDM_SigDataUpdateDefViaNo_Select(ctx, 1, sel);
  ASSERT_EQ(sel->grp[0]->count, 1);
  EXPECT_EQ(sel->grp[0]->data[0].index, 0);
}

TEST_F(Numbers, BackToThePartsOwnViaTakesTheShapePinsNumber) {
  QNFigRec* pin = PartPin1({2, 5000, 0, 1, 44});
  SymPlace* part = nullptr;
  for (int32_t i = 0; i < SymPartCount(ctx) && !part; ++i) part = SymPartAt(ctx, i);
  ASSERT_NE(part, nullptr);
  // The part is remembered by page number and fetched again by it once the new pages exist, not
  // through the earlier pointer.
  const DAMPageNo partNo = DAM_GetPageNo(dam(), part);
  FmtSymShape* shape = DDM_CreateShapeIndexPage(ctx, "S", 4);
  ASSERT_NE(shape, nullptr);
  auto* pads = static_cast<QNFigRec*>(DAM_CreatePage(dam(), 7, kPageCodeShapeVia, 60 * 2));
  // The upper half of this word must not reach the pin: 0x70003 ends up as via number 3.
  pads[0].tableNo = 0x70003;
  DAM_SetCount(dam(), pads, 1);
  ShapeIndexPages(shape)[0] = DAM_GetPageNo(dam(), pads);
  shape->count = 1;
  static_cast<SymPlace*>(DAM_GetPage(dam(), partNo))->shapeIndexPage = DAM_GetPageNo(dam(), shape);
  Reports();
  // The number -1 asks for the via of the part's own shape. Unlike the trial for signal vias, this
  // one sends no reports.
  EXPECT_EQ(DDM_SigDataUpdateDefViaNo_PinSingle(ctx, members, 0, -1, pin, pin), 1);
  EXPECT_EQ(pin->tableNo, 2) << "the trial changes nothing";
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(DDM_SigDataUpdateDefViaNo_PinSingle(ctx, members, 1, -1, pin, pin), 1);
  EXPECT_EQ(pin->tableNo, 3);
  EXPECT_EQ(PartPin(pin, 0)->viaNo, 3);
  const auto r = Reports();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(Head(r[0]), (ReportHead{kTzmcUpdate, 0x740A0, 0, 0, 44, 0, 0, 0}));
  EXPECT_EQ(r[1].dataCode, 0xA5000u);
  // No pad page: nothing changes.
  shape->count = 0;
  // The call returns 0 when the shape's index lists no page to read a number from.
  EXPECT_EQ(DDM_SigDataUpdateDefViaNo_PinSingle(ctx, members, 1, -1, pin, pin), 0);
}

// An edit's sink hears the derivation, the via and the redraw request; the
// member client nothing.
TEST_F(Numbers, TheDefinedViaUpdateTellsItsSinkAlone) {
  SigVia* via = Via(1, Plain(), 0, 0);
  via->elementNo = 50;
  SelectObj* sel = Keep(ViaSel(via));
  Reports();
  tolva::test::RecordingSink sink;
  EXPECT_EQ(DDM_SigDataUpdateDefViaNo_Via(ctx, sink, 1, sel, 1), 1);
  EXPECT_TRUE(Reports().empty());
  // Each entry gives action, code, level and sub mode, and element number, in step with the three
  // reports that the member client gets in the trial test; "r" stands for the last, all-zero
  // update.
  EXPECT_EQ(sink.told, (std::vector<std::string>{"a:2060:1/1:1", "u:a5040:0/0:50", "r"}));
}

TEST_F(Numbers, FigureViasTakeTheDefinedViaAndAreReported) {
  QNFigRec vias[2]{};
  // The entries follow the list's head directly in memory, so one zeroed block is sized for the
  // head and two of them.
  unsigned char block[sizeof(QnViaList) + 2 * sizeof(QnViaListEntry)]{};
  auto* list = reinterpret_cast<QnViaList*>(block);
  list->count = 2;
  QnViaListEntries(list)[0].via = &vias[0];
  QnViaListEntries(list)[1].via = &vias[1];
  EXPECT_EQ(DDM_SigDataUpdateDefViaNo_QnVia(ctx, members, list, 4), 2);
  EXPECT_EQ(vias[1].phNet, 4);
  const auto r = Reports();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(Head(r[0]), (ReportHead{kTzmcUpdate, 0x14000, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(r[0].payload.size(), 60u);
  EXPECT_EQ(r[0].payload[38], 4);
  EXPECT_EQ(DDM_QnViaDataInuse_Single(ctx, list, 1, 0), 2);
  EXPECT_EQ(vias[0].status, 0x40000000u);
  EXPECT_EQ(DDM_QnViaDataInuse_Single(ctx, list, 0, 1), 2);
  // The second call clears the bit set by the first as well as setting its own, and neither call
  // sends a report.
  EXPECT_EQ(vias[0].status, 0x20000000u);
  EXPECT_TRUE(Reports().empty());
}

// Net 1 with one string on level 1, line 1, points 0..3 along x.
struct LineNumbers : Numbers {
  SigStringData* s = nullptr;
  void SetUp() override {
    Numbers::SetUp();
    tolva::test::StringBuf b(4);
    b.Add(kSigPointFirst, 0, 5000).Add(kSigPointLine, 1000, 5000).Add(kSigPointLine, 2000, 5000).Add(kSigPointLine,
                                                                                                    3000, 5000);
    b.head()->level = 1;
    b.head()->lineNo = 1;
    b.head()->physNet = 17;
    b.head()->elementNo = 90;
    ASSERT_GT(DDM_RegistorSigLine(ctx, b.data(), 1, "N", ""), 0);
    // Registering stores the string in the net, so the tests need the stored record and not the
    // buffer. Line number 1 picks it out, as the fixture's own line has another number.
    for (SigStringData* x : route_board::NetStrings(ctx, NetGrpFind(ctx, 1)))
      if (x->lineNo == 1) s = x;
    ASSERT_NE(s, nullptr);
    Reports();
  }
  // Leaves out strings marked deleted, such as a replaced original, and the fixture's line on
  // level 2.
  std::vector<SigStringData*> Live() {
    std::vector<SigStringData*> out;
    for (SigStringData* x : route_board::NetStrings(ctx, NetGrpFind(ctx, 1)))
      if (!(x->status & kSigStsDeleted) && x->level == 1) out.push_back(x);
    return out;
  }
};

TEST_F(LineNumbers, AFlaggedMiddleSegmentGivesThreeStringsSharingTheirEnds) {
  // A mark on a point selects the segment starting there, so point 1 selects x 1000 to 2000. The
  // pieces before and after it keep line number 1.
  SigStringPoint(s, 1)->marks |= 0x4;
  EXPECT_NE(DDM_SigDataUpdateLineNo_Line(ctx, view, 7), 0);
  EXPECT_TRUE(s->status & kSigStsDeleted);
  const auto live = Live();
  ASSERT_EQ(live.size(), 3u);
  std::set<int32_t> numbers;
  std::vector<std::array<int32_t, 4>> got;
  for (SigStringData* x : live) {
    ASSERT_EQ(x->used, 2);
    got.push_back({x->lineNo, SigStringPoint(x, 0)->x, SigStringPoint(x, 1)->x, SigStringPoint(x, 0)->kind});
    EXPECT_EQ(x->physNet, 17);
    numbers.insert(x->elementNo);
    for (int32_t k = 0; k < 2; ++k) {
      numbers.insert(SigStringPoint(x, k)->elementNo);
      EXPECT_EQ(SigStringPoint(x, k)->marks, 0);
    }
  }
  // Sorting by start x makes the comparison independent of the order in which the strings were
  // stored.
  std::sort(got.begin(), got.end(), [](auto& a, auto& b) { return a[1] < b[1]; });
  EXPECT_EQ(got, (std::vector<std::array<int32_t, 4>>{
                     {1, 0, 1000, kSigPointFirst}, {7, 1000, 2000, kSigPointFirst}, {1, 2000, 3000, kSigPointFirst}}));
  // Three strings and their two points each give 3 + 6 = 9 numbers, all different, and the old 90
  // is not used again.
  EXPECT_EQ(numbers.size(), 9u);
  EXPECT_EQ(numbers.count(90), 0u);
  const auto r = Reports();
  ASSERT_EQ(r.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Head(r[size_t(i)]), (ReportHead{kTzmcRegister, 0xA5030, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(r[size_t(i)].payload.size(), 54u + 26u * 2);
  }
  // The original is reported as deleted after its replacements are registered, and still with all
  // four points: 54 + 26 * 4 = 158 bytes.
  EXPECT_EQ(Head(r[3]), (ReportHead{kTzmcDelete, 0xA5030, 0, 0, 90, 0, 0, 0}));
  EXPECT_EQ(r[3].payload.size(), 54u + 26u * 4);
}

TEST_F(LineNumbers, AFlagOnTheLastPointAloneGivesARenumberedCopy) {
  // No segment starts at the last point, so nothing takes line number 7. The string is still
  // replaced by a copy with a new element number.
  SigStringPoint(s, 3)->marks |= 0x4;
  EXPECT_NE(DDM_SigDataUpdateLineNo_Line(ctx, view, 7), 0);
  const auto live = Live();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0]->lineNo, 1);
  EXPECT_EQ(live[0]->used, 4);
  EXPECT_NE(live[0]->elementNo, 90);
}

TEST_F(LineNumbers, HiddenStringsAreLeftAndTheNetCatchListsEverySegment) {
  SigStringPoint(s, 0)->marks |= 0x4;
  s->status |= kSigStsHidden;
  // The result is non-zero even though the hidden string was passed over, so it does not show that
  // something changed.
  EXPECT_NE(DDM_SigDataUpdateLineNo_Line(ctx, view, 7), 0);
  EXPECT_FALSE(s->status & kSigStsDeleted);
  SelectObj* none = Keep(DDM_SigDataUpdateNetLineCatch(ctx, 1, 0));
  s->status &= ~kSigStsHidden;
  SelectObj* all = Keep(DDM_SigDataUpdateNetLineCatch(ctx, 1, 0));
  SelectObj* ofOne = Keep(DDM_SigDataUpdateNetLineCatch(ctx, 1, 1));
  SelectObj* ofTwo = Keep(DDM_SigDataUpdateNetLineCatch(ctx, 1, 2));
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(none->grp[0]->count, 1);  // the line of the fixture
  // With 0 as line number every visible segment counts: three of this string and one of the
  // fixture's line.
  EXPECT_EQ(all->grp[0]->count, 4);
  EXPECT_EQ(ofOne->grp[0]->count, 3);
  // When nothing matches, the list still has a group, with no entries in it.
  EXPECT_EQ(ofTwo->grp[0]->count, 0);
  // An entry names its segment by the start point, so the third segment has index 2.
  EXPECT_EQ(ofOne->grp[0]->data[2].pointIndex, 2);
}

}  // namespace
