// The multi-part move's marks: the held and in-use bits of every caught kind
// with their notices, and the omit marks of ends on parts that stay.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_record.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/fig_taper_ends.h"
#include "core/editops/move_multi_marks.h"
#include "core/nets/sig_taper_point.h"
#include "tests/core/editops/move_multi_board.h"
#include "tests/support/recording_sink.h"

namespace {

using move_multi_test::MoveBoard;

// Operation, data code, sub-mode, level field, element number, first value,
// payload bytes.
using Notice = std::array<int64_t, 7>;
// Flattens the reports into plain arrays that compare as a whole, in the order they were sent. Of
// the payload only its size is kept, not its bytes.
std::vector<Notice> Notices(const std::vector<TzmcReport>& reports) {
  std::vector<Notice> out;
  for (const TzmcReport& r : reports)
    out.push_back({r.operation, r.dataCode, r.subMode, r.levelOrMode, r.elementNo, r.values[0],
                   int64_t(r.payload.size())});
  return out;
}

// Keeps the figure records and the text by page and index, and the accessors below look each
// record up again at every call, so a test reads the marks as they stand after the step.
struct MoveMultiMarks : MoveBoard {
  SymPlace* part = nullptr;
  At figVia{}, figLine{}, text{};
  DAMPageNo planePage = 0;

  // One of each kind in the area (0, 0)-(300000, 300000) around the pin of
  // part 1 at (100000, 100000), net 5.
  void Build() {
    part = Part(1, {50000, 50000, 150000, 150000}, {{1, 100000, 100000, 5, 0}});
    AddString(5, 1, 1, {{kSigPointFirst, 100000, 100000}, {kSigPointLine, 900000, 100000}});
    ASSERT_NE(AddTaper(5, StringOf(5), 0, kTaperStsAtFirst), nullptr);
    AddRats(5, 1, 1, {100000, 100000}, {900000, 0});
    AddVia(5, 1, 200000, 200000);
    figVia = FigVia(250000, 250000);
    figLine = FigLine(1, 100000, 100000, 100000, 900000);
    FigTaperRec ft{};
    DDM_MakeFmtFigTaper(ctx, 1, 1, 0, 0, kFigTaperStraight, 100000, 300000, 100000, 100000, 0, 0, 0, 5000, 100000,
                        100000, 30000, kFigTaperAtFirst, &ft);
    // A fixed number that the notices can be compared with, like 4321 for the plane below.
    ft.elementNo = 777;
    ASSERT_NE(DDM_RegistorFigTaper(ctx, &ft, 1, &Fig(figLine)->taperPage), nullptr);
    text = Text(1, 280000, 20000);
    DataPH* h = PZB_AllocNewDataArea(1, 2, 4, 0, nullptr);
    auto* r = static_cast<PzbRec*>(DAM_GetPageData(h));
    r[0].head = MakePzbHead(kPzbOutlineHead, 1, 4, 0);
    r[0].head.elementNo = 4321;
    // Only the corner from 290000 to 300000 lies in the caught area; the rest of the plane reaches
    // beyond it.
    const FmtXY pts[] = {{290000, 290000}, {400000, 290000}, {400000, 400000}, {290000, 400000}};
    // Record 0 is the head, so corner i goes to record i + 1, and the first corner has the start
    // kind.
    for (int i = 0; i < 4; ++i) {
      r[i + 1].pt = PzbPoint{};
      r[i + 1].pt.kind = i == 0 ? kPzbStartPoint : kPzbPoint;
      r[i + 1].pt.x = pts[i].x, r[i + 1].pt.y = pts[i].y;
    }
    // The head and four corners: 5 records in use on the page.
    h->cnt = 5;
    planePage = h->pageNo;
    ASSERT_EQ(Catch({0, 0, 300000, 300000}), 0);
    // Drops the reports made while building and catching, so that the tests see only those of
    // SetBit.
    TZMC_TestTakeReports();
  }
  SigVia* Via0() { return ViaOf(5); }
  Rats* Rats0() { return RatsOf(5); }
  FigTaperRec* FigTaper() { return DDM_FigTaper_GetTaperData(ctx, Fig(figLine), kFigTaperAtFirst); }
  SigTaper* Taper() { return DDM_SigTaper_GetTaperData(ctx, SigStringPoint(StringOf(5), 0), kTaperStsAtFirst); }
  TextRec* TextAt() { return static_cast<TextRec*>(DAM_GetPage(dam(), text.page)) + text.index; }
  uint32_t PlaneStatus() { return DAM_GetStatus(dam(), DAM_GetPage(dam(), planePage)); }

  // Every caught record's marks: the head-word kinds, the signal kinds, the
  // plane page and the net group.
  void ExpectMarks(uint32_t head, uint32_t signal, uint32_t plane, uint32_t net) {
    // The held and in-use bits differ between the head-word kinds and the signal kinds, hence two
    // masks. Each covers both bits, so a bit left over from an earlier step fails the comparison
    // as well as a missing one.
    const uint32_t headMask = kFigHeld | kFigInUse, sigMask = kMoveSigHeld | kMoveSigInUse;
    EXPECT_EQ(PartRecord(part)->head & headMask, head);
    EXPECT_EQ(Fig(figVia)->status & headMask, head);
    EXPECT_EQ(Fig(figLine)->status & headMask, head);
    EXPECT_EQ(TextAt()->status & headMask, head);
    EXPECT_EQ(Via0()->status & sigMask, signal);
    EXPECT_EQ(Rats0()->status & sigMask, signal);
    EXPECT_EQ(SigStringPoint(StringOf(5), 0)->marks & sigMask, signal);
    EXPECT_EQ(SigStringPoint(StringOf(5), 1)->marks & sigMask, 0u) << "the last point starts no segment";
    EXPECT_EQ(Taper()->status & sigMask, signal);
    // A figure taper carries the signal kinds' bits, although the figure line it hangs on carries
    // the head-word ones.
    EXPECT_EQ(FigTaper()->status & sigMask, signal);
    EXPECT_EQ(PlaneStatus() & (kPlanePageHeld | kPlanePageInUse), plane);
    EXPECT_EQ(Net(5)->status & kNetGrpMoveHeld, net);
  }
};

TEST_F(MoveMultiMarks, EachStepOfTheCommandLeavesExactlyItsBits) {
  Build();
  // Held, in use, held again, then free. Each step must replace the bits of the one before and not
  // add to them. The net group has a mark only while held, so its column is 0 in the in-use step.
  const struct {
    int held, inUse;
    uint32_t head, signal, plane, net;
  } steps[] = {
      {1, 0, kFigHeld, kMoveSigHeld, kPlanePageHeld, kNetGrpMoveHeld},
      {0, 1, kFigInUse, kMoveSigInUse, kPlanePageInUse, 0},
      {1, 0, kFigHeld, kMoveSigHeld, kPlanePageHeld, kNetGrpMoveHeld},
      {0, 0, 0, 0, 0, 0},
  };
  for (const auto& s : steps) {
    DDM_MoveSymMulti_SetBit(ctx, EditSink_Members(), &obj, s.held, s.inUse, 0);
    ExpectMarks(s.head, s.signal, s.plane, s.net);
  }
}

TEST_F(MoveMultiMarks, TheMarksAreToldToTheirSinkAlone) {
  Build();
  // These numbers are given when the records are made, so they are read from the records; 901,
  // 4321 and 777 are known beforehand.
  const int via = Via0()->elementNo, taper = Taper()->elementNo, figVia = Fig(this->figVia)->elementNo,
            line = Fig(figLine)->elementNo, textNo = TextAt()->elementNo;
  auto note = [](const char* kind, uint32_t code, int sub, int level, int element) {
    char s[80];
    std::snprintf(s, sizeof s, "%s:%x:%d/%d:%d", kind, code, sub, level, element);
    return std::string(s);
  };
  for (int held : {1, 0}) {
    tolva::test::RecordingSink sink;
    DDM_MoveSymMulti_SetBit(ctx, sink, &obj, held, 0, 0);
    // The members' own report queue must stay empty: with a recording sink passed in, nothing may
    // go round it.
    EXPECT_TRUE(TZMC_TestTakeReports().empty()) << "the members heard it besides the sink";
    const char* k = held ? "h" : "g";
    // The order counts, as the two vectors are compared entry by entry. "h" stands for the held
    // step and "g" for the release. Updates are "u" in both; those with code f00d0 carry the held
    // flag as sub-mode, and the text gets an update before its own notice.
    const std::vector<std::string> expected = {
        note(k, 0x64090, 0, 0, 901),      note(k, 0x14000, 0, 0, figVia), note(k, 0xA5040, 0, 0, via),
        note(k, 0x44030, 0, 0, 4321),     note(k, 0xA50D0, 0, 0, taper),  note("u", 0xF00D0, held, 5, 1),
        note("u", 0xF00D0, held, 5, 1),   note(k, 0x24010, 0, 0, line),   note(k, 0xA50E0, 0, 0, 777),
        note("u", 0x34020, 0, 0, textNo), note(k, 0x34020, 0, 0, textNo)};
    EXPECT_EQ(sink.told, expected) << held;
  }
}

TEST_F(MoveMultiMarks, EachKindIsAnnouncedWithItsCodeAndElement) {
  Build();
  const int64_t via = Via0()->elementNo, taper = Taper()->elementNo, figVia = Fig(this->figVia)->elementNo,
                line = Fig(figLine)->elementNo, textNo = TextAt()->elementNo;
  for (int held : {1, 0}) {
    // Exactly one of the two flags is set in each pass, first held and then in use.
    const int inUse = 1 - held;
    DDM_MoveSymMulti_SetBit(ctx, EditSink_Members(), &obj, held, inUse, 0);
    const int64_t lock = 4;  // both steps lock: one flag is always set
    // A lock notice carries the in-use flag in its level field, while the f00d0 updates carry held
    // as sub-mode and in-use as first value. The text follows the held flag alone: in the in-use
    // pass the others still send 4, but the text sends 5.
    const std::vector<Notice> expected = {
        {lock, 0x64090, 0, inUse, 901, 0, 0},
        {lock, 0x14000, 0, inUse, figVia, 0, 0},
        {lock, 0xA5040, 0, inUse, via, 0, 0},
        {lock, 0x44030, 0, inUse, 4321, 0, 0},
        {lock, 0xA50D0, 0, inUse, taper, 0, 0},
        {3, 0xF00D0, held, 5, 1, inUse, 0},
        {3, 0xF00D0, held, 5, 1, inUse, 0},
        {lock, 0x24010, 0, inUse, line, 0, 0},
        {lock, 0xA50E0, 0, inUse, 777, 0, 0},
        {3, 0x34020, 0, 0, textNo, 1, 200},
        {held ? 4 : 5, 0x34020, 0, 0, textNo, 1, 0},
    };
    EXPECT_EQ(Notices(TZMC_TestTakeReports()), expected) << held;
  }
  // With both flags clear, each notice that is no update must now be 5 with a level field of 0.
  DDM_MoveSymMulti_SetBit(ctx, EditSink_Members(), &obj, 0, 0, 0);
  for (const Notice& n : Notices(TZMC_TestTakeReports()))
    if (n[1] != 0xF00D0 && n[0] != 3) {
      EXPECT_EQ(n[0], 5) << n[1];
      EXPECT_EQ(n[3], 0) << n[1];
    }
}

TEST_F(MoveMultiMarks, EndsOnPinsOfPartsThatStayAreMarkedWhileHeldAndClearedAtTheEnd) {
  // The end marks on strings and figure lines are the same in both modes; only the rats differ.
  for (int16_t mode : {0, 1}) {
    SetUp();
    // Part 1 moves; part 2 is locked and stays, its pin inside the area.
    Part(1, {50000, 50000, 150000, 150000}, {{1, 100000, 100000, 5, 0}});
    Part(2, {180000, 180000, 220000, 220000}, {{1, 200000, 200000, 5, 0}}, kPdpLocked);
    AddString(5, 1, 1, {{kSigPointFirst, 100000, 100000}, {kSigPointLine, 200000, 200000}});
    AddRats(5, 1, 1, {100000, 100000}, {200000, 200000});
    const At line = FigLine(1, 100000, 100000, 200000, 200000);
    // The area covers both pins, so the string, the rats and the figure line each have one end on
    // the moving part and one on the locked part.
    ASSERT_EQ(Catch({0, 0, 300000, 300000}, mode), 0);
    ASSERT_EQ(Count(obj.sigLineList), 2);
    DDM_MoveSymMulti_SetBit(ctx, EditSink_Members(), &obj, 1, 0, mode);
    SigStringData* s = StringOf(5);
    Rats* rats = RatsOf(5);
    // End by end: the one at (100000, 100000) goes with part 1 and has no omit mark, the one at
    // (200000, 200000) stays with part 2 and has it.
    EXPECT_EQ(SigStringPoint(s, 0)->marks & kSigPtMarkMoveOmit, 0) << mode;
    EXPECT_EQ(SigStringPoint(s, 1)->marks & kSigPtMarkMoveOmit, kSigPtMarkMoveOmit) << mode;
    EXPECT_EQ(Fig(line)->status & (kFigLineOmitStart | kFigLineOmitEnd), uint32_t(kFigLineOmitEnd)) << mode;
    if (mode == 0) {
      // In mode 0 the rats has its second end fixed and is not marked held; in mode 1 it is held
      // and has no fixed end.
      EXPECT_EQ(rats->status & (kRatsStsEnd1Fixed | kRatsStsEnd2Fixed | kMoveSigHeld), kRatsStsEnd2Fixed);
    } else {
      EXPECT_EQ(rats->status & (kRatsStsEnd1Fixed | kRatsStsEnd2Fixed | kMoveSigHeld), kMoveSigHeld)
          << "no rats marks while taking parts whole";
    }
    // The end marks must go too, not only the held bits. The mode is the same as when marking,
    // since it decides which marks the rats got.
    DDM_MoveSymMulti_SetBit(ctx, EditSink_Members(), &obj, 0, 0, mode);
    EXPECT_EQ(SigStringPoint(s, 1)->marks & kSigPtMarkMoveOmit, 0) << mode;
    EXPECT_EQ(Fig(line)->status & (kFigLineOmitStart | kFigLineOmitEnd), 0u) << mode;
    EXPECT_EQ(rats->status & (kRatsStsEnd1Fixed | kRatsStsEnd2Fixed | kMoveSigHeld), 0u) << mode;
    TearDown();
  }
  // Leaves a design standing for the TearDown that gtest runs after the body.
  SetUp();
}

}  // namespace
