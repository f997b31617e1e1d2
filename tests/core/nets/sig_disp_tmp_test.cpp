/*
 * Fills, flags, measures and draws a temporary buffer of display items made from selected strings.
 * The buffer lives in a work list slot, and filling it can replace it, so the pointer returned by
 * DDM_SigLine_DispTmpChange is the one to use afterwards. Each item names its string and segment,
 * which is how the flag calls find the items for a selection entry. Length and drawing need only
 * the items, so their tests build a buffer in plain storage.
 */
#include "core/nets/sig_disp_tmp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/base/heap/heap_internal.h"
#include "core/db/figures/line_list.h"
#include "core/nets/sig_sel_strings.h"
#include "core/tables/work_list.h"
#include "tests/core/select/select_fixture.h"
#include "tests/support/test_env.h"

namespace {

// A selection list of several groups held in plain storage (never freed
// through the selection module).
struct GroupedSel {
  // Storage in 8-byte words gives the records laid over it the alignment they need.
  std::vector<std::vector<uint64_t>> groups;
  std::vector<uint64_t> obj;
  explicit GroupedSel(const std::vector<std::vector<SelectGrpData>>& entries) {
    // One word for the head and one for each group pointer behind it.
    obj.resize(1 + entries.size());
    auto* o = reinterpret_cast<SelectObj*>(obj.data());
    o->grpNum = int32_t(entries.size());
    for (const auto& es : entries) {
      // The division rounds down, so one more word covers the remainder.
      groups.emplace_back((sizeof(SelectGrp) + sizeof(SelectGrpData) * es.size()) / 8 + 1);
      auto* g = reinterpret_cast<SelectGrp*>(groups.back().data());
      g->capacity = g->count = int32_t(es.size());
      for (size_t i = 0; i < es.size(); ++i) g->data[i] = es[i];
    }
    // These pointers lead into the vectors of this very object; a copy of it would still point at
    // the groups of the original.
    for (size_t i = 0; i < groups.size(); ++i) o->grp[i] = reinterpret_cast<SelectGrp*>(groups[i].data());
  }
  SelectObj* get() { return reinterpret_cast<SelectObj*>(obj.data()); }
  SelectGrpData& at(int g, int c) { return get()->grp[g]->data[c]; }
};

// buf has to name the live buffer, or be null, when a test ends, because TearDown ends whatever it
// points to.
struct SigDispTmpTest : select_test::SelectDesign {
  SigDispTmp* buf = nullptr;
  void SetUp() override {
    SelectDesign::SetUp();
    // The work list must be open before a buffer is started, since the buffer takes one of its
    // slots.
    WRK_Open_WorkList(ctx, 0);
  }
  void TearDown() override {
    DDM_Sig_DispTmpEnd(ctx, buf);
    SelectDesign::TearDown();
  }
  // A string 0 -> fillet at (10000, 0) -> (10000, 10000) in net 5.
  void FilletString() {
    AddString(5, 1, 2, {{kSigPointFirst, 0, 0}, {kSigPointFillet, 10000, 0, 2000}, {kSigPointLine, 10000, 10000}});
  }
  std::vector<uint16_t> Types() {
    std::vector<uint16_t> out;
    for (int32_t i = 0; i < buf->count; ++i) out.push_back(buf->items[i].type);
    return out;
  }
  std::vector<uint32_t> Selected() {
    std::vector<uint32_t> out;
    for (int32_t i = 0; i < buf->count; ++i) out.push_back(buf->items[i].flags & kPlaceItemSelected ? 1 : 0);
    return out;
  }
};

TEST_F(SigDispTmpTest, TheBufferLivesInAWorkListSlotOfKindOne) {
  // The count taken before the start shows at the end that the buffer was given back to the heap.
  const long live = MemTestLiveBlocks();
  buf = DDM_Sig_DispTmpStart(ctx);
  ASSERT_NE(buf, nullptr);
  EXPECT_EQ(buf->count, 0);
  // An empty buffer is 76 bytes, and each item adds 68, so the three items of the next test take
  // 280.
  EXPECT_EQ(MemSize(buf), 76u);
  EXPECT_EQ(WRK_GetData(ctx, buf->slot), buf);
  EXPECT_EQ(WRK_GetKind(ctx, buf->slot), kWorkKindSignal);
  // The slot number is copied out because the buffer holding it is gone after the end call.
  const int32_t slot = buf->slot;
  EXPECT_NE(DDM_Sig_DispTmpEnd(ctx, buf), 0);
  buf = nullptr;
  EXPECT_EQ(WRK_GetData(ctx, slot), nullptr);
  EXPECT_EQ(MemTestLiveBlocks(), live);
  EXPECT_EQ(DDM_Sig_DispTmpEnd(ctx, nullptr), 1);
}

TEST_F(SigDispTmpTest, AFilletStringGivesLineArcLineNamingItsString) {
  FilletString();
  SelectObj* sel = Sel(5, kPageCodeSigString, 0);
  buf = DDM_Sig_DispTmpStart(ctx);
  // The result goes into a second variable first: on failure it is null, and buf must still name
  // the old buffer for TearDown.
  SigDispTmp* out = DDM_SigLine_DispTmpChange(ctx, buf, sel);
  ASSERT_NE(out, nullptr);
  buf = out;
  EXPECT_EQ(WRK_GetData(ctx, buf->slot), buf);
  EXPECT_EQ(MemSize(buf), 68u * 3 + 76);
  ASSERT_EQ(buf->count, 3);
  EXPECT_EQ(buf->items[0].type, kPlaceItemLine);
  EXPECT_TRUE(buf->items[1].type == kPlaceItemArcCw || buf->items[1].type == kPlaceItemArcCcw);
  EXPECT_EQ(buf->items[2].type, kPlaceItemLine);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(buf->items[i].sourceString, Entry(sel).pageNo);
    EXPECT_EQ(buf->items[i].sourceIndex, 0);
    EXPECT_EQ(buf->items[i].number, 2);
    EXPECT_EQ(buf->items[i].level, 1);
    EXPECT_EQ(buf->items[i].net, 5);
  }
  EXPECT_EQ(buf->items[0].u.line.x1, 0);
  // The radius 2000 is taken off both legs at (10000, 0): the line ends at 8000, and the arc's
  // centre is (8000, 2000).
  EXPECT_EQ(buf->items[0].u.line.x2, 8000);  // the tangent point
  EXPECT_EQ(buf->items[1].u.arc.radius, 2000);
  EXPECT_EQ(buf->items[1].u.arc.cx, 8000);
  EXPECT_EQ(buf->items[1].u.arc.cy, 2000);
  // The last line belongs to the segment that starts at point 1, the fillet point.
  EXPECT_EQ(buf->items[2].sourcePoint, 1u);

  // A refill starts again from an empty buffer.
  buf = DDM_SigLine_DispTmpChange(ctx, buf, sel);
  EXPECT_EQ(buf->count, 3);
}

TEST_F(SigDispTmpTest, AStringNamedTwiceIsShownOnce) {
  FilletString();
  AddString(5, 1, 2, {{kSigPointFirst, 0, 0}, {kSigPointLine, 0, 500}});
  SelectObj* sel = Sel(5, kPageCodeSigString, 0);
  // Passing sel adds a second entry to the same selection instead of starting a new one.
  Sel(5, kPageCodeSigString, 0, 1, sel);  // the same string, another segment
  EXPECT_EQ(DDM_SigLine_SelDupStringChk(ctx, sel), 1);
  EXPECT_EQ(uint32_t(Entry(sel, 0).flags), 0u);
  EXPECT_EQ(uint32_t(Entry(sel, 1).flags), kSelRepeatedString);
  buf = DDM_SigLine_DispTmpChange(ctx, DDM_Sig_DispTmpStart(ctx), sel);
  ASSERT_NE(buf, nullptr);
  // The marked entry is passed over, so there are 3 items and not 6; the unselected second string
  // adds none either.
  EXPECT_EQ(buf->count, 3);
}

TEST_F(SigDispTmpTest, RepeatsAreFoundAcrossGroupsWhateverTheirIndex) {
  SelectGrpData a{}, b{}, other{};
  a.pageNo = 7;
  a.index = 1;
  b = a;
  other.pageNo = 7;
  other.index = 2;
  SelectGrpData marked = a;
  marked.flags = 3;  // a kind word that is not 0 is never marked
  // The match for a sits in another group, and at a different place in it, so the search cannot
  // just compare neighbours.
  GroupedSel sel({{other, a}, {b, marked}});
  sel.at(0, 0).flags = int32_t(kSelRepeatedString);  // an old mark is cleared first
  EXPECT_EQ(DDM_SigLine_SelDupStringChk(ctx, sel.get()), 1);
  EXPECT_EQ(sel.at(0, 0).flags, 0);
  EXPECT_EQ(sel.at(0, 1).flags, 0);
  EXPECT_EQ(uint32_t(sel.at(1, 0).flags), kSelRepeatedString);
  EXPECT_EQ(sel.at(1, 1).flags, 3);
}

TEST_F(SigDispTmpTest, SameElementAndSameStringChecks) {
  SelectGrpData a{};
  a.pageNo = 4;
  a.index = 2;
  a.pointIndex = 3;
  SelectGrpData b = a;
  EXPECT_EQ(DDM_SelectObj_SameCheck(&a, &b), 1);
  // The spare word is part of the element comparison but plays no role for the string, whereas a
  // different index makes it another string.
  b.spare = 1;
  EXPECT_EQ(DDM_SelectObj_SameCheck(&a, &b), 0);
  EXPECT_EQ(DDM_SelectObj_SameStringCheck(&a, &b), 1);
  b.index = 1;
  EXPECT_EQ(DDM_SelectObj_SameStringCheck(&a, &b), 0);
  EXPECT_EQ(DDM_SelectObj_SameCheck(&a, nullptr), 0);
  EXPECT_EQ(DDM_SelectObj_SameStringCheck(nullptr, &a), 0);
}

TEST_F(SigDispTmpTest, ASelectedCornerMarksBothSegmentsAndTheFilletArcsBesideThem) {
  // 0 -> fillet 1 -> corner 2 -> fillet 3 -> 4
  AddString(5, 1, 2,
            {{kSigPointFirst, 0, 0},
             {kSigPointFillet, 10000, 0, 1000},
             {kSigPointLine, 10000, 10000},
             {kSigPointFillet, 20000, 10000, 1000},
             {kSigPointLine, 20000, 0}});
  buf = DDM_SigLine_DispTmpChange(ctx, DDM_Sig_DispTmpStart(ctx), Sel(5, kPageCodeSigString, 0));
  ASSERT_NE(buf, nullptr);
  // The items run line, arc at 1, line, line, arc at 3, line. The two arcs are compared with
  // themselves, which leaves their direction open.
  ASSERT_EQ(Types(), (std::vector<uint16_t>{5, Types()[1], 5, 5, Types()[4], 5}));
  EXPECT_EQ(DDM_SigLine_WorkCDataSelFlgSet(ctx, buf, Sel(5, kPageCodeSigString, 0, 2), 1), 1);
  // Corner 2 joins the segments 1 to 2 and 2 to 3, items 2 and 3. The arcs at points 1 and 3,
  // items 1 and 4, touch those segments and go with them.
  EXPECT_EQ(Selected(), (std::vector<uint32_t>{0, 1, 1, 1, 1, 0}));
  EXPECT_EQ(DDM_SigLine_WorkCDataSelFlgSet(ctx, buf, Sel(5, kPageCodeSigString, 0, 2), 0), 1);
  EXPECT_EQ(Selected(), (std::vector<uint32_t>(6, 0)));

  // A selected segment marks its line items only; hidden is its own bit.
  EXPECT_EQ(DDM_SigLine_WorkDataSelFlgSet(ctx, buf, Sel(5, kPageCodeSigString, 0, 0), 1), 1);
  // The arc at the end of segment 0 stays unmarked here, unlike with the corner call.
  EXPECT_EQ(Selected(), (std::vector<uint32_t>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(DDM_SigLine_WorkDataHiddenFlgSet(ctx, buf, Sel(5, kPageCodeSigString, 0, 3), 1), 1);
  // Entry 3 is the segment from point 3 to point 4, the last item; its flags hold the hidden bit
  // and nothing else.
  EXPECT_EQ(buf->items[5].flags, kPlaceItemHidden);
}

TEST_F(SigDispTmpTest, LengthsCountLinesAndArcsButNotVias) {
  // The vector is zeroed, so the buffer starts with a count of 0 and a length of 0.
  std::vector<uint64_t> storage(SigDispTmpBytes(3) / 8 + 1);
  auto* b = reinterpret_cast<SigDispTmp*>(storage.data());
  EXPECT_EQ(DDM_SigLine_GetDistTmpData(ctx, b), 0.0);
  b->count = 2;
  b->items[0].type = kPlaceItemVia;
  b->items[0].u.via.x = 999999;
  b->items[1].type = kPlaceItemLine;
  b->items[1].u.line = {0, 0, 600, 800, 0, {}};
  // The line measures 1000 from its sides 600 and 800; the via's large x must not enter the sum.
  EXPECT_EQ(DDM_SigLine_GetDistTmpData(ctx, b), 1000.0);
  b->count = 3;  // a half circle of radius 1000
  b->items[2].type = kPlaceItemArcCcw;
  b->items[2].u.arc = {1000, 0, -1000, 0, 0, 0, 1000, 0};
  // Half a circle adds pi * 1000, about 3141.6.
  EXPECT_NEAR(DDM_SigLine_GetDistTmpData(ctx, b), 1000.0 + 3141.6, 1.0);
}

TEST_F(SigDispTmpTest, DrawingSendsEachShownItemAsOneEntryList) {
  std::vector<uint64_t> storage(SigDispTmpBytes(4) / 8 + 1);
  auto* b = reinterpret_cast<SigDispTmp*>(storage.data());
  b->count = 4;
  b->items[0].type = kPlaceItemLine;
  b->items[0].flags = kPlaceItemPassed | kPlaceItemSelected;
  b->items[0].number = 3;
  b->items[0].net = 9;
  b->items[0].level = 2;
  b->items[0].u.line = {0, 0, 300, 400, 0, {}};
  b->items[1].type = kPlaceItemVia;
  b->items[1].number = 12;
  b->items[1].u.via.x = 50;
  b->items[1].u.via.y = 60;
  b->items[2].type = 0;  // not shown
  b->items[3].type = kPlaceItemArcCw;
  b->items[3].flags = kPlaceItemHidden;
  b->items[3].u.arc = {10, 0, -10, 0, 0, 0, 10, 0};
  EXPECT_EQ(DDM_SigLine_DispTmp(ctx, view, b, 0), 1);
  const auto& paints = port.Paints();
  // Four items give three lists, because the one of type 0 is left out; a hidden item is still
  // sent.
  ASSERT_EQ(paints.size(), 3u);
  // The one record of a list follows directly behind its head.
  auto rec = [&](size_t i) { return reinterpret_cast<const DDMLRec*>(paints[i].bytes.data() + sizeof(DDMLHead)); };
  EXPECT_EQ(paints[0].wParam, 0xA5030u);
  EXPECT_EQ(rec(0)->fig.kind, kFigKindLine);
  EXPECT_EQ(rec(0)->fig.status, 0x5u);
  EXPECT_EQ(rec(0)->fig.length, 500);
  EXPECT_EQ(rec(0)->fig.p.d.dx, 300);
  // A display item has no physical net or pin to offer, so both are -1, while lgNet takes the
  // item's net.
  EXPECT_EQ(rec(0)->fig.phNet, -1);
  EXPECT_EQ(rec(0)->fig.lgNet, 9);
  EXPECT_EQ(rec(0)->fig.pinNo, -1);
  EXPECT_EQ(rec(0)->level, 2);
  EXPECT_EQ(paints[1].wParam, 0xA5040u);
  EXPECT_EQ(rec(1)->fig.kind, kFigKindVia);
  EXPECT_EQ(rec(1)->fig.tableNo, 12);
  EXPECT_EQ(rec(1)->fig.p.pos.y, 60);
  EXPECT_EQ(paints[2].wParam, 0xA5030u);
  EXPECT_EQ(rec(2)->fig.kind, kFigKindArcCw);
  EXPECT_EQ(rec(2)->fig.status, 0x2u);
  // The length field of an arc carries its radius; half the circle would measure about 31.
  EXPECT_EQ(rec(2)->fig.length, 10);
  EXPECT_EQ(DDM_SigLine_DispTmp(ctx, view, b, 1), 1);  // erasing marks every item
  // Three lists were sent before, so index 3 is the first item again. Its status goes from 0x5 to
  // 0x7, gaining the 0x2 that the hidden arc showed above.
  EXPECT_EQ(reinterpret_cast<const DDMLRec*>(port.Paints()[3].bytes.data() + sizeof(DDMLHead))->fig.status, 0x7u);
}

TEST_F(SigDispTmpTest, AFailedGrowthLeavesTheBufferInItsSlot) {
  FilletString();
  SelectObj* sel = Sel(5, kPageCodeSigString, 0);
  buf = DDM_Sig_DispTmpStart(ctx);
  ASSERT_NE(buf, nullptr);
  // The conversion takes one block; the growth after it fails.
  MemTestFailAfter(1);
  // The failure brings up a message box, so the expected text is set before the call.
  tolva::test::MsgBoxScript::Expect("メモリ(Heap)の再確保に失敗しました．");
  // The null result is not stored in buf, which would otherwise lose the buffer that TearDown has
  // to end.
  EXPECT_EQ(DDM_SigLine_DispTmpChange(ctx, buf, sel), nullptr);
  // Ends the forced failure before the later calls and the teardown use the heap again.
  MemTestFailAfter(-1);
  EXPECT_EQ(WRK_GetData(ctx, buf->slot), buf);
  EXPECT_EQ(MemSize(buf), 76u);
}

}  // namespace
