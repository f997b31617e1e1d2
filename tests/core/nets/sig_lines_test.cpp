/*
 * Checks the converters that turn strings, rats, tapers and routing items into lists of drawable
 * line records. Tests store data in the design or fill it in by hand, convert it, and compare the
 * result as plain segments through Segs; status, length and source are read from the records
 * themselves. Lists that a converter allocates go through Keep, so that the fixture frees them
 * before the design is torn down.
 */
#include "core/nets/sig_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_data_rect.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_place_item.h"
#include "core/nets/sig_temp_lines.h"
#include "core/db/pages/environ_access.h"
#include "tests/core/db/pages/env_fixture.h"
#include "core/select/select_obj.h"
#include "tests/core/nets/net_fixture.h"

namespace {

using tolva::test::StringBuf;

// The part of a record that is compared whole. In these tests kind 1297 is a straight line and
// 1314 the arc of a fillet corner.
struct Seg {
  int16_t kind;
  int32_t x1, y1, x2, y2;
  bool operator==(const Seg&) const = default;
};

// A null list has to count as zero records, since an empty level gives no list and is still
// compared through this helper.
std::vector<Seg> Segs(const DDMLHead* list) {
  std::vector<Seg> out;
  for (int32_t i = 0; i < DDM_GetDDMLDataNum(list); ++i) {
    const QNFigRec& f = DDML_Records(list)[i].fig;
    out.push_back({f.kind, f.u.ends.x1, f.u.ends.y1, f.u.ends.x2, f.u.ends.y2});
  }
  return out;
}

struct SigLines : tolva::test::NetDesign {
  std::vector<DDMLHead*> lists;
  void TearDown() override {
    for (DDMLHead* l : lists) MemFree(nullptr, l, nullptr);
    NetDesign::TearDown();
  }
  // Accepts null, so a result can be wrapped before it is known whether there is a list. Hand in a
  // list once: TearDown frees what was stored without looking for duplicates.
  DDMLHead* Keep(DDMLHead* l) {
    if (l) lists.push_back(l);
    return l;
  }
  void* AddString(int32_t net, StringBuf& s) {
    DAMPageNo no{};
    EXPECT_GE(DDM_RegistorSigLine2(ctx, s.data(), net, "N", "", &no), 0);
    return DAM_GetPage(dam(), no);
  }
  // Level 0 takes strings of whatever level. The group passed is that of net 7 even for a page
  // stored under another net, so lgNet is worth checking just for net 7's pages.
  DDMLHead* Page(void* page, int16_t level = 0) {
    return Keep(DDM_SigPageToDDML(ctx, level, nullptr, NetGrpFind(ctx, 7), page, 0));
  }
};

TEST_F(SigLines, StraightPointsGiveLinesSharingTheirPoints) {
  StringBuf s(3);
  s.Add(0x111, 0, 0).Add(0x112, 10000, 0).Add(0x112, 10000, 5000);
  s.head()->lineNo = 4;
  s.head()->physNet = 9;
  s.pt(0)->marks = 0x10;
  void* page = AddString(7, s);
  DDMLHead* list = Page(page);
  EXPECT_EQ(Segs(list), (std::vector<Seg>{{1297, 0, 0, 10000, 0}, {1297, 10000, 0, 10000, 5000}}));
  const DDMLRec& r = DDML_Records(list)[0];
  EXPECT_EQ(r.fig.tableNo, 4);
  EXPECT_EQ(r.fig.phNet, 9);
  EXPECT_EQ(r.fig.lgNet, 7);
  EXPECT_EQ(r.fig.length, 10000);
  EXPECT_EQ(r.fig.status, 0x10u);
  EXPECT_EQ(r.fig.pinNo, -1);
  EXPECT_EQ(r.fig.work, 0);
  EXPECT_EQ(r.source, DDM_GetSigStringData(ctx, page, 0));
  // Asked for zero flags, the point flags are left out.
  EXPECT_EQ(DDML_Records(Keep(DDM_SigPageToDDML(ctx, 0, nullptr, nullptr, page, 1)))[0].fig.status, 0u);
}

TEST_F(SigLines, AFilletCornerGivesALineAnArcAndALineFromItsFarTangentPoint) {
  StringBuf s(3);
  // At a right angle the tangent points lie one radius from the corner: 100000 - 20000 gives
  // (80000, 0) on the first leg and (100000, 20000) on the second, with the centre at (80000,
  // 20000).
  s.Add(0x111, 0, 0).Add(0x142, 100000, 0, 20000).Add(0x112, 100000, 100000);
  DDMLHead* list = Page(AddString(7, s));
  EXPECT_EQ(Segs(list), (std::vector<Seg>{{1297, 0, 0, 80000, 0},
                                          {1314, 80000, 0, 100000, 20000},
                                          {1297, 100000, 20000, 100000, 100000}}));
  const QNFigRec& arc = DDML_Records(list)[1].fig;
  EXPECT_EQ(arc.status, kDdmlFilletArc);
  // For an arc the length field carries the radius, not the length along the curve, which would be
  // about 31416.
  EXPECT_EQ(arc.length, 20000);
  EXPECT_EQ(arc.p.centre.x, 80000);
  EXPECT_EQ(arc.p.centre.y, 20000);

  // A radius too large for the corner: the corner adds nothing.
  StringBuf bad(3);
  bad.Add(0x111, 0, 0).Add(0x142, 1000, 0, 200000).Add(0x112, 1000, 1000);
  for (const Seg& g : Segs(Page(AddString(8, bad)))) EXPECT_EQ(g.kind, 1297);
}

TEST_F(SigLines, DeletedStringsAndOtherLevelsAreSkippedPendingOnesKept) {
  StringBuf a(2), b(2), c(2);
  a.Add(0x111, 0, 0).Add(0x112, 1000, 0);
  b.Add(0x111, 0, 1000).Add(0x112, 1000, 1000);
  c.Add(0x111, 0, 2000).Add(0x112, 1000, 2000);
  a.head()->level = 3;
  b.head()->level = 3;
  c.head()->level = 1;
  void* page = DDM_SigStringPageCreate(ctx, 3, 2);
  char* slot = static_cast<char*>(page) + kSigPageFirstRecord;
  // Records are packed by their byte size, so the copy position moves on by the size of the string
  // just written. The count is set afterwards to take in the three.
  for (StringBuf* one : {&a, &b, &c}) {
    std::memcpy(slot, one->data(), one->bytes.size());
    slot += one->bytes.size();
  }
  DAM_SetCount(dam(), page, 3);
  EXPECT_EQ(DDM_GetDDMLDataNum(Page(page)), 3);
  EXPECT_EQ(Segs(Page(page, 3)).size(), 2u);
  EXPECT_EQ(Segs(Page(page, 1)), (std::vector<Seg>{{1297, 0, 2000, 1000, 2000}}));

  // String a is deleted and drops out; b is deleted but held, so it stays and carries the pending
  // flag. Level 3 is left with one line of its former two.
  static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, 0))->status = kSigStsDeleted;
  static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, 1))->status = kSigStsDeleted | kSigStsHeld;
  DDMLHead* list = Page(page, 3);
  ASSERT_EQ(Segs(list), (std::vector<Seg>{{1297, 0, 1000, 1000, 1000}}));
  EXPECT_EQ(DDML_Records(list)[0].fig.status & kDdmlPending, kDdmlPending);
}

TEST_F(SigLines, SelectedNetsAndRatsBecomeLines) {
  StringBuf s(2);
  s.Add(0x111, 0, 0).Add(0x112, 1000, 0);
  AddString(7, s);
  Rats r{};
  DDM_MakeFmtRats(ctx, 2, 5, 0, 0, 3000, 4000, 0, 0, &r);
  ASSERT_GT(DDM_RegistorRats(ctx, &r, 7, "N", ""), 0);
  NetGrpData* grp = NetGrpFind(ctx, 7);
  ASSERT_NE(grp, nullptr);
  void* ratsPage = nullptr;
  for (int32_t i = 0; i < NetGrpListRoom(grp) && !ratsPage; ++i) ratsPage = NetGrpDataPage(ctx, grp, i, kPageCodeRats);
  ASSERT_NE(ratsPage, nullptr);
  DDMLHead* rats = Keep(DDM_SigPageToDDML_Lines(ctx, nullptr, grp, ratsPage));
  ASSERT_EQ(Segs(rats), (std::vector<Seg>{{1297, 0, 0, 3000, 4000}}));
  EXPECT_EQ(DDML_Records(rats)[0].fig.status, kDdmlFromRats);
  EXPECT_EQ(DDML_Records(rats)[0].fig.phNet, -1);
  EXPECT_EQ(DDML_Records(rats)[0].fig.lgNet, 7);
  EXPECT_EQ(DDML_Records(rats)[0].level, 2);

  SelectObj* sel = DDM_SelectObj_AddData(ctx, nullptr, 0, int32_t(DAM_GetPageNo(dam(), grp)), 0, 0, 0, 0, 0, 0, 0, 0, 0);
  // The net also owns the rats line to (3000, 4000), but this conversion of a selected net gives
  // its string alone.
  EXPECT_EQ(Segs(Keep(DDM_SigToDDML(ctx, sel, 0, 0))), (std::vector<Seg>{{1297, 0, 0, 1000, 0}}));
  EXPECT_EQ(DDM_SigToDDML(ctx, sel, 5, 0), nullptr);  // nothing on level 5
  grp->status |= kNetGrpLocked;
  EXPECT_EQ(DDM_SigToDDML_NotLock(ctx, sel, 0, 0), nullptr);
  DDM_SelectObjFree(ctx, sel);
}

// The lists of several levels made in one walk of the nets are each the
// list of a walk for that level alone, in the same order; an empty level
// gives none, and a level asked twice gets its list twice.
TEST_F(SigLines, ListsOfSeveralLevelsFromOneWalkAreTheListsOfEachLevel) {
  int32_t made = 0;
  for (int32_t net : {7, 8})
    for (int16_t level : {1, 2, 3, 2}) {
      StringBuf s(2);
      // The running number in the last y, 1 to 8, makes each string unique, so a wrong order or a
      // string taken twice shows in the comparison.
      s.Add(0x111, net * 100, level * 1000).Add(0x112, net * 100 + 500, level * 1000 + ++made);
      s.head()->level = level;
      DAMPageNo no{};
      ASSERT_GE(DDM_RegistorSigLine2(ctx, s.data(), net, net == 7 ? "N" : "M", "", &no), 0);
    }
  SelectObj* sel = nullptr;
  for (int32_t net : {8, 7})
    sel = DDM_SelectObj_AddData(ctx, sel, 0, int32_t(DAM_GetPageNo(dam(), NetGrpFind(ctx, net))), 0, 0, 0, 0, 0, 0, 0,
                                0, 0);
  const int16_t levels[] = {2, 1, 5, 3, 1};
  DDMLHead* together[5] = {};
  DDM_SigToDDMLLevels(ctx, sel, levels, 5, 0, together);
  for (int i = 0; i < 5; ++i) {
    // Level 1 is asked for twice, so its two results must be separate allocations, or TearDown
    // would free one list twice.
    Keep(together[i]);
    DDMLHead* alone = Keep(DDM_SigToDDML(ctx, sel, levels[i], 0));
    EXPECT_EQ(Segs(together[i]), Segs(alone)) << "level " << levels[i];
    EXPECT_EQ(together[i] == nullptr, levels[i] == 5);
    for (int32_t k = 0; k < DDM_GetDDMLDataNum(alone); ++k) {
      EXPECT_EQ(DDML_Records(together[i])[k].source, DDML_Records(alone)[k].source);
      EXPECT_EQ(DDML_Records(together[i])[k].fig.lgNet, DDML_Records(alone)[k].fig.lgNet);
    }
  }
  // Two nets with two strings each on level 2, one line per string.
  EXPECT_EQ(DDM_GetDDMLDataNum(together[0]), 4);
  DDM_SelectObjFree(ctx, sel);
}

TEST_F(SigLines, PointConvertersDrawAFilletCornerWhole) {
  StringBuf s(4);
  s.Add(0x111, 0, 0).Add(0x142, 100000, 0, 20000).Add(0x112, 100000, 100000).Add(0x112, 0, 100000);
  DDMLBlock<3> out;
  ASSERT_EQ(DDM_SigPointToDDML(ctx, s.data(), 1, &out, 7), 1);
  EXPECT_EQ(out.head.count, 3);
  EXPECT_EQ(out.head.capacity, 3);
  EXPECT_EQ(Segs(&out.head), (std::vector<Seg>{{1297, 0, 0, 80000, 0},
                                               {1314, 80000, 0, 100000, 20000},
                                               {1297, 100000, 20000, 100000, 100000}}));
  EXPECT_EQ(out.recs[0].fig.lgNet, 7);
  EXPECT_EQ(out.recs[0].fig.phNet, -1);

  // The index names the point where a segment starts. At 0 the line runs up to the fillet and
  // takes the arc with it. At 1 it is the remaining leg, drawn from point 2 back to the far
  // tangent point. At 2 it is an ordinary line in point order.
  struct Case {
    int32_t index;
    std::vector<Seg> want;
  } prev[] = {
      {0, {{1297, 0, 0, 80000, 0}, {1314, 80000, 0, 100000, 20000}}},
      {1, {{1297, 100000, 100000, 100000, 20000}}},
      {2, {{1297, 100000, 100000, 0, 100000}}},
  };
  for (const Case& c : prev) {
    DDMLBlock<3> b;
    ASSERT_EQ(DDM_SigPointToDDML_Prev(ctx, s.data(), c.index, &b, -1), 1);
    EXPECT_EQ(Segs(&b.head), c.want) << c.index;
  }
  // An uncomputable fillet: 0 and the block untouched.
  s.pt(1)->value = 900000;
  DDMLBlock<3> b;
  EXPECT_EQ(DDM_SigPointToDDML(ctx, s.data(), 1, &b, -1), 0);
  EXPECT_EQ(b.head.count, 0);
}

// Fills the record by hand, so a case can hold values such as zero width or equal points. In the
// fans below, w is half the line width, c the middle of the base, R half the width to cover, and a
// length other than 0 the distance from the pad point to the tip.
SigTaper Taper(FmtXY far, FmtXY pad, int32_t w, FmtXY c, int32_t R, int32_t length) {
  SigTaper t{};
  t.length = kSigTaperBytes;
  t.kind = kSigKindTaper;
  t.level = 1;
  t.lineNo = 2;
  t.setting2 = length;
  t.farX = far.x, t.farY = far.y, t.padX = pad.x, t.padY = pad.y;
  t.halfLineWidth = w;
  t.cx = c.x, t.cy = c.y;
  t.halfPadWidth = R;
  return t;
}

// Fan lines run from a base through c to one tip, stepping sideways by the full line width, 2 * w
// = 20000. In the remainder case the tip is at 10000 + 30000 = 40000; after the pair at 20000 a
// last pair sits at R - w = 30000, so its outer edge just reaches R = 40000. With R = 30000 the
// first pair already reaches the edge and no remainder follows. With w = 1 the step is 2, which
// would take about 200000 lines a side.
TEST_F(SigLines, TaperFans) {
  struct Case {
    const char* what;
    SigTaper t;
    std::vector<Seg> want;
  } cases[] = {
      {"one step to each side, no centre line on the pad point",
       Taper({500000, 0}, {0, 0}, 10000, {0, 0}, 30000, 0),
       {{1297, 0, -20000, 60000, 0}, {1297, 0, 20000, 60000, 0}}},
      {"R = w: two fan lines, no centre line",
       Taper({500000, 0}, {10000, 0}, 10000, {0, 0}, 10000, 5000),
       {{1297, 0, -20000, 15000, 0}, {1297, 0, 20000, 15000, 0}}},
      {"a centre line and a remainder pair",
       Taper({500000, 0}, {10000, 0}, 10000, {0, 0}, 40000, 30000),
       {{1297, 0, 0, 40000, 0},
        {1297, 0, -20000, 40000, 0},
        {1297, 0, 20000, 40000, 0},
        {1297, 0, -30000, 40000, 0},
        {1297, 0, 30000, 40000, 0}}},
      {"far point inside the pad", Taper({1000, 0}, {0, 0}, 10000, {0, 0}, 30000, 0), {}},
      {"far point equal to the pad point", Taper({0, 0}, {0, 0}, 10000, {50000, 0}, 30000, 0), {}},
      {"no width", Taper({500000, 0}, {0, 0}, 0, {0, 0}, 30000, 0), {}},
      {"a fan of more than 10000 lines", Taper({900000000, 0}, {0, 0}, 1, {0, 0}, 400000, 0), {}},
  };
  for (const Case& c : cases) {
    DDMLHead* list = Keep(DDM_SigTaper2ddml(ctx, &c.t, nullptr));
    EXPECT_EQ(Segs(list), c.want) << c.what;
    if (list && list->count > 0) {
      EXPECT_EQ(DDML_Records(list)[0].source, &c.t);
      EXPECT_EQ(DDML_Records(list)[0].fig.lgNet, -1);
      EXPECT_EQ(DDML_Records(list)[0].level, 1);
    }
  }
  const SigTaper t = Taper({500000, 0}, {0, 0}, 10000, {0, 0}, 30000, 0);
  DDMLHead* given = Keep(DDM_SigTaper2ddml_withLgnet(ctx, &t, nullptr, 7));
  EXPECT_EQ(DDML_Records(given)[1].fig.lgNet, 7);
}

// The fan spans x from 0 to 60000 and y from -20000 to 20000, and with width 0 nothing is added.
// Top is the larger y.
TEST_F(SigLines, TheRectangleOfATaperIsItsFanGrownByHalfTheLineWidth) {
  SigTaper t = Taper({500000, 0}, {0, 0}, 10000, {0, 0}, 30000, 0);
  t.lineNo = 0;  // no line table in this design: width 0
  LtrbRect r{};
  ASSERT_NE(DDM_SigDataRect(&r, ctx, &t, 0), nullptr);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 60000);
  EXPECT_EQ(r.top, 20000);
  EXPECT_EQ(r.bottom, -20000);
}

TEST_F(SigLines, FanLinesBelowTheMinimumLengthAreOverwrittenByTheNext) {
  // Centre line 40000 long, the first pair about 44721, the remainder pair 50000.
  const SigTaper t = Taper({500000, 0}, {10000, 0}, 10000, {0, 0}, 40000, 30000);
  // A minimum of 45000 rules out the centre line and the first pair, whose places in the list are
  // then reused, and lets the remainder pair through.
  ENV_SetLineLenMin(tolva::test::NewEnvTable(ctx), 45000);
  DDMLHead* list = Keep(DDM_SigTaper2ddml(ctx, &t, nullptr));
  EXPECT_EQ(Segs(list), (std::vector<Seg>{{1297, 0, -30000, 40000, 0}, {1297, 0, 30000, 40000, 0}}));
  EXPECT_EQ(DDM_SigTaper2ddml_LineSet(ctx, &t, 0, 0, &list, -1), 2);  // computed, not kept
  EXPECT_EQ(DDM_GetDDMLDataNum(list), 2);
  // The list was passed by address and may have been replaced, so the stored pointer, the last one
  // kept, is renewed for TearDown.
  lists.back() = list;
}

TEST_F(SigLines, RoutingItemsAndRatsBecomeOneRecord) {
  SigPlaceTmpItem line{};
  line.type = kPlaceItemLine;
  line.flags = kPlaceItemErased;
  line.number = 4;
  line.level = 2;
  line.u.line.x2 = 3000;
  line.u.line.y2 = 4000;
  DDMLBlock<1> b;
  EXPECT_EQ(DDM_SigPlace_TempToDDMLine(ctx, &line, &b), 1);
  EXPECT_EQ(b.head.count, 1);
  EXPECT_EQ(b.head.capacity, 1);
  // A reference into the block, so the later conversions into b are read through f as well.
  const QNFigRec& f = b.recs[0].fig;
  EXPECT_EQ(Segs(&b.head), (std::vector<Seg>{{1297, 0, 0, 3000, 4000}}));
  EXPECT_EQ(b.recs[0].level, 2);
  EXPECT_EQ(f.status, kPlaceItemErased);
  EXPECT_EQ(f.tableNo, 4);
  EXPECT_EQ(f.length, 5000);
  EXPECT_EQ(f.phNet, -1);
  EXPECT_EQ(f.lgNet, -1);
  EXPECT_EQ(b.recs[0].source, nullptr);

  SigPlaceTmpItem via{};
  via.type = kPlaceItemVia;
  via.number = 9;
  via.u.via.x = 700;
  via.u.via.y = 800;
  EXPECT_EQ(DDM_SigPlace_TempToDDMLine(ctx, &via, &b), 1);
  EXPECT_EQ(f.kind, 1328);
  EXPECT_EQ(f.tableNo, 9);
  EXPECT_EQ(f.p.pos.x, 700);
  EXPECT_EQ(f.p.pos.y, 800);

  SigPlaceTmpItem arc{};
  arc.type = 6;  // arcs of the temporary displays are not converted
  EXPECT_EQ(DDM_SigPlace_TempToDDMLine(ctx, &arc, &b), 1);
  // This is still the kind left by the via. The call returns 1 for the arc too, so the return
  // value does not tell whether the block was filled anew.
  EXPECT_EQ(f.kind, 1328);

  Rats r{};
  DDM_MakeFmtRats(ctx, 3, 5, 10, 20, 10, 920, 0, 0, &r);
  EXPECT_EQ(DDM_SigTempLineToDDML(ctx, &r, &b), &b);
  EXPECT_EQ(Segs(&b.head), (std::vector<Seg>{{1297, 10, 20, 10, 920}}));
  EXPECT_EQ(b.recs[0].level, 3);
  EXPECT_EQ(f.tableNo, 5);
}

}  // namespace
