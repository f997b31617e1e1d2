/*
 * Tests DDM_SigNetDataDisp_FlagSet, which sets or clears display marks on the data of a net and
 * returns how many items it took and the box around them. The flags 1, 2 and 4 can be combined,
 * and each family of records stores them as bits of its own, so the checks compare raw status
 * values. The net is given as a logical or a physical number, and a mask limits the call to some
 * families. The fixture builds figure, fill and via data that differ just in the field under test.
 */
#include "core/nets/net_display_flags.h"

#include <gtest/gtest.h>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_record.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_taper.h"
#include "tests/core/select/select_fixture.h"

namespace {

using select_test::Pt;

// Via row 1 with a round pad of 600 on level 1; figure records of level 1.
struct NetDisplayFlags : select_test::SelectDesign {
  // Null until FigureLines or FigureVias has built the page; a test has to call these before it
  // uses the pointers.
  QNFigRec* lines = nullptr;
  QNFigRec* figVias = nullptr;
  // Written by each call of Set, so a box has to be checked before the next call replaces it.
  FmtXY min{}, max{};

  void SetUp() override {
    SelectDesign::SetUp();
    SetAperture(2, 600, 0, 0);
    ViaPad(1, 1, 2);
  }

  template <typename T>
  T* LevelPageOf(uint32_t code, int32_t records, int32_t bytes) {
    // The helpers fill in only the fields a test needs and count on the rest of a new page, the
    // status above all, being zero.
    auto* page = static_cast<T*>(DAM_CreatePage(dam(), 8, code, uint32_t(records * bytes)));
    DAM_SetPageKey(dam(), page, 1, 1);
    DDM_AddPageToLevelPage(ctx, page, 1);
    DAM_SetCount(dam(), page, records);
    return page;
  }
  // Lines of logical nets 5 and 6, an arc of net 5 and a text kind.
  void FigureLines() {
    lines = LevelPageOf<QNFigRec>(kPageCodeFigLinePage, 4, 60);
    auto line = [](QNFigRec& r, int16_t kind, int32_t net, int32_t x1, int32_t x2) {
      r.kind = kind;
      r.lgNet = net;
      // The physical number is the logical one plus 100, so a search by the wrong kind of number
      // finds nothing: 6 and 106 both stand for lines[1], but under different types.
      r.phNet = net + 100;
      r.u.ends = {x1, 0, x2, 10};
    };
    line(lines[0], kFigKindLine, 5, -50, 40);
    line(lines[1], kFigKindLine, 6, -9000, 9000);
    line(lines[2], 0x3300, 5, -9000, 9000);
    // A deleted copy of the first line: same kind and nets, so only its status can keep it from
    // being marked.
    lines[3] = lines[0];
    lines[3].status = kFigDeleted;
  }
  void FigureVias() {
    figVias = LevelPageOf<QNFigRec>(kPageCodeFigViaPage, 2, 60);
    for (int i = 0; i < 2; ++i) {
      figVias[i].kind = kFigKindVia;
      figVias[i].tableNo = 1;
      figVias[i].lgNet = 5 + i;
      figVias[i].p.pos = {1000, 2000};
    }
  }
  PzbRec* Fill(int32_t lgNet, int32_t phNet) {
    auto* fill = LevelPageOf<PzbRec>(kPageCodePlanePage, 1, 40);
    // Replaces the key set by LevelPageOf. The logical net of a fill is in its page key and the
    // physical net in the head of its first record, so both have to be given for the two types of
    // search.
    DAM_SetPageKey(dam(), fill, 3, lgNet);
    fill[0].head = MakePzbHead(kPzbOutlineHead, 1, 0, 0);
    fill[0].head.phNet = phNet;
    DAM_SetArea(dam(), fill, -5, -6, 7, 8, nullptr);
    return fill;
  }
  uint32_t Status(const void* page) { return DAM_GetStatus(dam(), page); }
  SigStringData* String(int32_t net) { return static_cast<SigStringData*>(Record(Sel(net, kPageCodeSigString, 0))); }
  SigVia* Via(int32_t net) { return static_cast<SigVia*>(Record(Sel(net, kPageCodeSigVia, 0))); }
  int32_t Set(int32_t net, int32_t type, uint32_t flags, int set, uint32_t kinds = 0xFFFFFFFFu) {
    return DDM_SigNetDataDisp_FlagSet(ctx, net, type, flags, set, kinds, &min, &max);
  }
};

TEST_F(NetDisplayFlags, ClearingFlagSixRemovesEveryFamilysTwoMarks) {
  AddString(5, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 10, 0}});
  AddVia(5, 1, 1000, 2000);
  AddRats(5, 1, 1, {0, 0}, {5, 5});
  FigureLines();
  PzbRec* fill = Fill(5, 105);
  String(5)->status = 0;
  // Flag 2 is bit 0x4 here and flag 4 is bit 0x2. Clearing 6 takes both away, and 0x406 becomes
  // 0x400, the bit that belongs to flag 1.
  SigStringPoint(String(5), 0)->marks = 0x406;
  Via(5)->status = 0x406;
  // Figure records keep flag 2 in 0x20000000 and flag 4 in 0x40000000; the extra 0x40000 shows
  // that other bits survive the clearing.
  lines[0].status = 0x60040000;
  // For a fill the two marks are page status bits, 0x2000 and 0x4000, and the lowest bit has to
  // remain.
  DAM_SetStatus(dam(), fill, 0x6001);

  EXPECT_GT(Set(0, 0, 6, 0), 0);
  EXPECT_EQ(SigStringPoint(String(5), 0)->marks, 0x400);
  EXPECT_EQ(Via(5)->status, 0x400u);
  EXPECT_EQ(lines[0].status, 0x40000u);
  EXPECT_EQ(Status(fill), 0x1u);

  EXPECT_GT(Set(0, 0, 1, 1), 0);
  EXPECT_EQ(SigStringPoint(String(5), 1)->marks, 0x400);
  EXPECT_EQ(Status(fill), 0x1u);  // no fill mark for flag 1
  EXPECT_EQ(DDM_SigNetDataDisp_FlagSet_SigRats(ctx, 4, 1), 1);
  EXPECT_EQ(static_cast<Rats*>(Record(Sel(5, kPageCodeRats, 0)))->status, 0x2u);
}

TEST_F(NetDisplayFlags, ALogicalNetTakesItsGroupAndEveryFigureOfThatNet) {
  AddString(5, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 10, 0}});
  AddString(6, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 10, 0}});
  AddVia(5, 1, 1000, 2000);
  AddVia(6, 1, 1000, 2000);
  FigureLines();
  FigureVias();
  SymPlace* part = AddPart({{1, 0, 0, 5, 0}, {1, 10, 0, 6, 0}});
  auto* rec = static_cast<SymbolRec*>(DAM_CreatePage(dam(), 7, kPageCodeSymbol, sizeof(SymbolRec)));
  part->partRecordPage = No(rec);

  // Two string points, one via, line and via figures and one pin of net 5.
  EXPECT_EQ(Set(5, kNetDispLogical, 2, 1), 2 + 1 + 1 + 1 + 1);
  EXPECT_EQ(SigStringPoint(String(5), 1)->marks, 0x4);
  EXPECT_EQ(SigStringPoint(String(6), 1)->marks, 0);
  EXPECT_EQ(Via(5)->status, 0x4u);
  EXPECT_EQ(Via(6)->status, 0u);
  EXPECT_EQ(lines[0].status, 0x20000000u);
  // lines[1] belongs to net 6. lines[2] is of net 5 but of a kind the search by net does not take.
  EXPECT_EQ(lines[1].status | lines[2].status, 0u);
  EXPECT_EQ(lines[3].status, kFigDeleted);
  EXPECT_EQ(figVias[0].status, 0x20000000u);
  EXPECT_EQ(figVias[1].status, 0u);
  auto pin = [&](int i) {
    return reinterpret_cast<QNFigRec*>(PinRecAt(ctx, DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure), i));
  };
  EXPECT_EQ(pin(0)->status, 0x20000000u);
  EXPECT_EQ(pin(1)->status, 0u);
  // The part record stays clear here, unlike in the calls for net 106 below.
  EXPECT_EQ(rec->head, 0u);  // a pin of the part was changed

  // Physical net 106: only the figure line of net 6 carries it.
  // The part record is marked when none of its pins changed: setting mark 2
  // or clearing mark 4.
  EXPECT_EQ(Set(106, kNetDispPhysical, 2, 1, kNetDispFigLines | kNetDispPinFigures), 1);
  EXPECT_EQ(lines[1].status, 0x20000000u);
  EXPECT_EQ(rec->head, 0x40000000u);
  // The opposite case: no pin changes, but setting mark 4 takes the part's bit away again.
  Set(106, kNetDispPhysical, 4, 1, kNetDispPinFigures);
  EXPECT_EQ(rec->head, 0u);
  Set(106, kNetDispPhysical, 4, 0, kNetDispPinFigures);
  EXPECT_EQ(rec->head, 0x40000000u);
}

TEST_F(NetDisplayFlags, ExtentOfAViaAndOfPointsInAnyOrder) {
  AddVia(5, 1, 1000, 2000);
  EXPECT_EQ(Set(5, kNetDispLogical, 2, 1), 1);
  // The pad of 600 adds 300 on each side of the via at (1000, 2000), which gives 700 to 1300 in x
  // and 1700 to 2300 in y.
  EXPECT_EQ(min.x, 700);
  EXPECT_EQ(min.y, 1700);
  EXPECT_EQ(max.x, 1300);
  EXPECT_EQ(max.y, 2300);

  FmtXY lo{INT32_MAX, INT32_MAX}, hi{INT32_MIN, INT32_MIN};
  // The x values fall from 50 to -10, so the maximum can only come from the first point. That
  // point has to move both corners: if a new minimum kept the maximum from being tested, hi.x
  // would never become 50.
  dDM_MinMaxPointAdd(50, -3, &lo, &hi);
  dDM_MinMaxPointAdd(20, 7, &lo, &hi);
  dDM_MinMaxPointAdd(-10, 1, &lo, &hi);
  EXPECT_EQ(hi.x, 50);
  EXPECT_EQ(hi.y, 7);
  EXPECT_EQ(lo.x, -10);
  EXPECT_EQ(lo.y, -3);

  // A net without data counts 0 and leaves the starting values in the box, not the extent of the
  // call before.
  EXPECT_EQ(Set(9, kNetDispLogical, 2, 1), 0);
  EXPECT_EQ(min.x, INT32_MAX);
  EXPECT_EQ(max.y, INT32_MIN);
}

TEST_F(NetDisplayFlags, AGuardedPointAndItsTapersAreLeftAlone) {
  AddString(5, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 10, 0}, {kSigPointLine, 20, 0}});
  void* tapers = DDM_SigTaperPageCreate(ctx);
  ASSERT_NE(tapers, nullptr);
  auto* taper = static_cast<SigTaper*>(SigFixedSlot(tapers, kSigTaperBytes, 0));
  taper->length = kSigTaperBytes;
  taper->kind = kSigKindTaper;
  // The taper is written by hand, so the page's count has to be raised too; with a count of 0 the
  // page holds no tapers, which is the case at the end of this test.
  DAM_SetCount(dam(), tapers, 1);
  SigPoint* guarded = SigStringPoint(String(5), 1);
  // Bit 0x1 is the guard: such a point is neither marked nor counted, and the tapers it links to
  // are passed over with it.
  guarded->marks = 0x1;
  guarded->taperPage = No(tapers);

  EXPECT_EQ(Set(5, kNetDispLogical, 2, 1, kNetDispSigStrings), 2);
  EXPECT_EQ(guarded->marks, 0x1);
  EXPECT_EQ(taper->status, 0u);
  EXPECT_EQ(min.x, 0);
  EXPECT_EQ(max.x, 20);
  guarded->marks = 0;
  // All three points are counted now. The taper receives the mark as well but adds nothing to the
  // number.
  EXPECT_EQ(Set(5, kNetDispLogical, 2, 1, kNetDispSigStrings), 3);
  EXPECT_EQ(taper->status, 0x4u);
  // A taper page without tapers gives nothing for the whole page.
  DAM_SetCount(dam(), tapers, 0);
  EXPECT_EQ(Set(5, kNetDispLogical, 2, 0, kNetDispSigStrings), 0);
}

TEST_F(NetDisplayFlags, FillsByNetAndNeverWhenDeleted) {
  PzbRec* five = Fill(5, 105);
  PzbRec* gone = Fill(5, 105);
  DAM_SetStatus(dam(), gone, kPlanePageDeleted);
  struct Case {
    int32_t net, type, count;
  } cases[] = {{5, kNetDispLogical, 1}, {105, kNetDispPhysical, 1}, {6, kNetDispLogical, 0},
               {5, kNetDispPhysical, 0}, {0, 0, 1}};
  for (const Case& c : cases) {
    // The live fill starts each case without marks; otherwise the mark of an earlier case would
    // hide a net that was wrongly matched or missed.
    DAM_SetStatus(dam(), five, 0);
    EXPECT_EQ(Set(c.net, c.type, 4, 1, kNetDispFills), c.count) << c.net << " type " << c.type;
    EXPECT_EQ(Status(five), c.count ? 0x4000u : 0u);
    EXPECT_EQ(Status(gone), kPlanePageDeleted);
  }
  // This is the box of the last case, where net 0 with type 0 takes fills of whatever net.
  EXPECT_EQ(min.x, -5);
  EXPECT_EQ(max.y, 8);
}

TEST_F(NetDisplayFlags, TextsTakeOnlyTheirTwoMarks) {
  auto* texts = LevelPageOf<TextRec>(kPageCodeTextPage, 2, sizeof(TextRec));
  texts[1].status = kFigDeleted;
  EXPECT_EQ(DDM_SigNetDataDisp_FlagSet_QnText(ctx, 7, 1), 1);
  // Of the flags 1, 2 and 4 in 7, only 2 and 4 have a bit in a text, 0x20000000 and 0x40000000;
  // flag 1 leaves no trace.
  EXPECT_EQ(texts[0].status, 0x60000000u);
  EXPECT_EQ(texts[1].status, kFigDeleted);
  EXPECT_EQ(DDM_SigNetDataDisp_FlagSet_QnText(ctx, 2, 0), 1);
  EXPECT_EQ(texts[0].status, 0x40000000u);
}

}  // namespace
