/*
 * Checks three walks that collect the chain of net elements between two picked ones: the full
 * walk, the line-only walk and the one-level walk. A test lays out strings, rats and vias, names a
 * start and an end as selection lists, runs a walk and compares the items in walking order. Line
 * remembers where each string was stored; Seg needs that to build a selection list and Items needs
 * it to turn stored places back into creation order, so strings must be made first. The walks
 * share from, to and status as outputs, so these must be checked before the next walk.
 */
#include "core/select/chain_catch.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/nets/sig_string.h"
#include "tests/core/select/select_fixture.h"

namespace {

using select_test::Pt;

// Net 1 on level 1; level 4 is a rats level; via row 1 has pads on levels 1
// and 2.
struct Chains : select_test::SelectDesign {
  FmtXY from{}, to{};
  // Starts at a value no walk here reports, so a call that returns early can be told from one that
  // set a status.
  int32_t status = 99;

  void SetUp() override {
    SelectDesign::SetUp();
    SetLevel(4, 4, 14);
    SetAperture(2, 600, 0, 0);
    ViaPad(1, 1, 2);
    ViaPad(1, 2, 2);
  }
  // A straight string through the points, on level 1.
  void Line(std::vector<FmtXY> pts, int32_t net = 1, int16_t level = 1) {
    tolva::test::StringBuf s(int32_t(pts.size()));
    for (size_t i = 0; i < pts.size(); ++i) s.Add(i == 0 ? kSigPointFirst : kSigPointLine, pts[i].x, pts[i].y);
    s.head()->level = level;
    s.head()->lineNo = 1;
    Net(net);
    DAMPageNo no{};
    const int32_t slot = DDM_RegistorSigLine2(ctx, s.data(), net, Name(net).c_str(), "", &no);
    ASSERT_GE(slot, 0);
    strings_.push_back({no, slot});
  }
  // A list naming segment 'point' of the k-th string made by Line.
  SelectObj* Seg(size_t k, int32_t point) {
    // The owner given is net 1, which fits because the tests leave Line at its default net; a
    // string on another net would need its own owner here.
    return Keep(DDM_SelectObj_AddData(ctx, nullptr, 0, int32_t(strings_[k].first), strings_[k].second, point, 0, 0,
                                      int32_t(No(Net(1))), 0, 0, 0, 0));
  }
  std::vector<std::pair<DAMPageNo, int32_t>> strings_;
  // Page codes, records, points and flags of a result (kept for freeing).
  struct Item {
    uint32_t code;
    // flags is 1 for an element walked from its second end to its first, and 0 otherwise.
    int32_t index, point, flags;
    bool operator==(const Item&) const = default;
  };
  std::vector<Item> Items(SelectObj* sel) {
    std::vector<Item> out;
    if (!sel) return out;
    Keep(sel);
    for (int32_t i = 0; i < sel->grp[0]->count; ++i) {
      const SelectGrpData& e = sel->grp[0]->data[i];
      const uint32_t code = DAM_GetPageCode(DAM_GetPage(dam(), e.pageNo));
      int32_t index = e.index;  // strings: their number in the order Line made them
      // Page and slot must both match, since a slot number alone does not identify a string.
      for (size_t k = 0; code == kPageCodeSigString && k < strings_.size(); ++k)
        if (strings_[k] == std::make_pair(e.pageNo, e.index)) index = int32_t(k);
      out.push_back({code, index, e.pointIndex, e.flags});
    }
    return out;
  }
  std::vector<Item> Full(SelectObj* a, SelectObj* b) {
    return Items(DDM_SigChaineDataCatch(ctx, a, b, 0, 0, &from, &to, &status));
  }
  std::vector<Item> Lines(SelectObj* a, SelectObj* b) {
    return Items(DDM_SigChaineDataCatch2(ctx, a, b, &from, &to, &status));
  }
  std::vector<Item> OneLevel(SelectObj* a, SelectObj* b) {
    return Items(DDM_SigChaineDataCatch_Level(ctx, a, b, 0, 0, 0, &from, &to, &status));
  }
};

constexpr uint32_t kS = kPageCodeSigString, kR = kPageCodeRats, kV = kPageCodeSigVia;

TEST_F(Chains, OneSegmentIsItsOwnChain) {
  Line({{0, 0}, {100, 0}, {200, 0}});
  EXPECT_EQ(Full(Seg(0, 0), Seg(0, 0)), (std::vector<Item>{{kS, 0, 0, 0}}));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(from.x, 0);
  EXPECT_EQ(to.x, 100);
}

TEST_F(Chains, AllThreeWalksFollowSegmentsAndFindAnEndBehindTheStart) {
  Line({{0, 0}, {100, 0}});
  Line({{100, 0}, {200, 0}, {300, 0}});
  const std::vector<Item> forward{{kS, 0, 0, 0}, {kS, 1, 0, 0}, {kS, 1, 1, 0}};
  // Walking from x 300 down to 0 meets each segment at its second end, so the order turns round
  // and each flag becomes 1.
  const std::vector<Item> backward{{kS, 1, 1, 1}, {kS, 1, 0, 1}, {kS, 0, 0, 1}};
  for (int walk = 0; walk < 3; ++walk) {
    auto run = [&](SelectObj* a, SelectObj* b) {
      return walk == 0 ? Full(a, b) : walk == 1 ? Lines(a, b) : OneLevel(a, b);
    };
    EXPECT_EQ(run(Seg(0, 0), Seg(1, 1)), forward) << walk;
    EXPECT_EQ(status, 1);
    EXPECT_EQ(from.x, 0);
    EXPECT_EQ(to.x, 300);
    EXPECT_EQ(run(Seg(1, 1), Seg(0, 0)), backward) << walk;
    EXPECT_EQ(from.x, 300);
    EXPECT_EQ(to.x, 0);
  }
}

TEST_F(Chains, RatsAndSegmentsAlternateWithTheViaBeforeTheNextElement) {
  AddRats(1, 4, 1, {0, 0}, {100, 0});
  Line({{100, 0}, {200, 0}});
  AddVia(1, 1, 200, 0);
  AddRats(1, 4, 1, {300, 0}, {200, 0});
  SelectObj* a = Sel(1, kR, 0);
  SelectObj* b = Sel(1, kR, 1);
  // The second rats runs from 300 to 200 and is entered at 200, its second end, so its flag is 1
  // and the chain ends at x 300.
  EXPECT_EQ(Full(a, b), (std::vector<Item>{{kR, 0, 0, 0}, {kS, 0, 0, 0}, {kV, 0, 0, 0}, {kR, 1, 0, 1}}));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(to.x, 300);
  // The line-only walk does not follow rats.
  EXPECT_TRUE(Lines(Seg(0, 0), b).empty());
  EXPECT_EQ(status, -2);
}

TEST_F(Chains, BranchesPinsAndViasStopTheWalks) {
  Line({{0, 0}, {100, 0}});
  Line({{100, 0}, {200, 0}});
  // Both ends of the start segment get an obstacle, here and below, because a walk may leave the
  // start from either end.
  AddVia(1, 1, 0, 0);
  AddVia(1, 1, 100, 0);
  EXPECT_TRUE(OneLevel(Seg(0, 0), Seg(1, 0)).empty());
  EXPECT_EQ(status, -11);
  EXPECT_EQ(Lines(Seg(0, 0), Seg(1, 0)).size(), 2u);  // through the via
  AddPart({{1, 100, 0, 1, 0}, {1, 0, 0, 1, 0}});
  EXPECT_TRUE(Full(Seg(0, 0), Seg(1, 0)).empty());
  EXPECT_EQ(status, -10);
  Line({{100, 0}, {100, 100}});
  Line({{0, 0}, {0, 100}});
  Line({{0, 0}, {-100, 0}});
  EXPECT_TRUE(Lines(Seg(0, 0), Seg(1, 0)).empty());
  EXPECT_EQ(status, -20);
}

TEST_F(Chains, NoMoreThan199ElementsAreWalked) {
  std::vector<FmtXY> pts;
  // 401 points make segments 0 to 399. From segment 200 there are 200 segments up to the last and
  // 201 down to the first, so the search for the separate string hits the limit both ways and
  // reports -3.
  for (int32_t i = 0; i <= 400; ++i) pts.push_back({i * 10, 0});
  Line(pts);
  Line({{5000, 5000}, {6000, 5000}});
  EXPECT_TRUE(Full(Seg(0, 200), Seg(1, 0)).empty());
  EXPECT_EQ(status, -3);
  // Segments 200 down to 2 are 199 elements, which just fits; going on to segment 1 would make
  // 200.
  const std::vector<Item> r = Full(Seg(0, 200), Seg(0, 2));
  EXPECT_EQ(status, 1);
  ASSERT_EQ(r.size(), 199u);
  EXPECT_EQ(r.back().point, 2);
  EXPECT_TRUE(Full(Seg(0, 200), Seg(0, 1)).empty());
  EXPECT_EQ(status, -3);
}

TEST_F(Chains, EmptyListsReturnAtOnce) {
  Line({{0, 0}, {100, 0}});
  SelectObj* empty = Keep(DDM_SelectObjCreate(ctx));
  EXPECT_TRUE(Full(empty, Seg(0, 0)).empty());
  EXPECT_TRUE(Full(Seg(0, 0), nullptr).empty());
  // Still the initial value: neither an empty start list nor a null end list lets the walk write a
  // status.
  EXPECT_EQ(status, 99);
}

}  // namespace
