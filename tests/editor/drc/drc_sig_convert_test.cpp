// Signal-line conversion: wired figure lines with and without rounded
// corners, the corner check that writes into the report, tapers and VIAs, on
// the small routed board (levels 1 and 2 checked).
#include "editor/drc/drc_sig_convert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/drc_param.h"
#include "core/db/store/page_lists.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/editor/drc/drc_conv_fixture.h"
#include "tests/program/defined_via_board.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

// Board units per millimetre. The report prints coordinates in millimetres with three decimals, so
// 900000 appears as 9.000.
constexpr int32_t kMm = 100000;

// A copy of one signal string with its net, taken so that tests can compare strings without
// walking pages again.
struct StringSeen {
  int32_t net;
  int16_t level;
  int32_t lineNo;
  std::vector<SigPoint> points;
};

// Tests lay out figure lines, arcs and VIAs, run DrcSig_Check or DrcSig_Convert, and then read
// back what is left: Strings and Vias give the signal data, LiveLines the figures not deleted,
// Report the text written by the check.
struct SigConvert : drc_test::ConvBoard {
  void SetUp() override {
    ConvBoard::SetUp();
    // The work store is the board's own store, so it can only be set once the base SetUp has run,
    // and TearDown clears it before the base takes the board down.
    ENGENV_SetWorkStore(store);
    report = plat::WindowsPath(tolva::test::TempDir() + "sig.drc");
  }
  void TearDown() override {
    ENGENV_SetWorkStore(nullptr);
    ConvBoard::TearDown();
  }

  // Gives the net a net group and a page of its own. Wiring on a net that lacks them is not
  // converted, as the last test shows.
  void Net(int32_t net) { DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, net, "N", "", 0)); }

  // A figure line (wired: its physical net set) on the level; the stored
  // record.
  QNFigRec* Line(int16_t level, int32_t net, FmtXY a, FmtXY b, int32_t lineNo = 1, uint32_t status = 0) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, lineNo, net, net, -1, a.x, a.y, b.x, b.y);
    r.status |= status;
    DataPH* page = nullptr;
    return PDL_InsertNewData(level, &r, &page);
  }
  // A counterclockwise arc from a to b about c; an R-corner arc with 'corner'.
  QNFigRec* Arc(int16_t level, int32_t net, FmtXY a, FmtXY b, FmtXY c, int32_t radius, bool corner = true,
                int32_t lineNo = 1) {
    // The record is first made as a line and then turned into an arc: the kind changes, the centre
    // is filled in and the length field takes the radius.
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, lineNo, net, net, -1, a.x, a.y, b.x, b.y);
    r.kind = kFigKindArcCcw;
    r.p.centre = {c.x, c.y};
    r.length = radius;
    // This mark alone separates a rounded corner, which joins two lines into one string, from a
    // plain arc, which is converted to a chord of its own.
    if (corner) r.status |= kDrcSigCornerArc;
    DataPH* page = nullptr;
    return PDL_InsertNewData(level, &r, &page);
  }
  // Two lines meeting at a 1 mm fillet: (0,0)-(9,0), arc to (10,1), (10,1)-(10,10).
  void Fillet(int16_t level, int32_t net, int32_t lineNo2 = 1, FmtXY arcEnd = {10 * kMm, 1 * kMm}) {
    // The three figures share end points exactly unless arcEnd says otherwise. Produced until they
    // cross, the two lines meet at (10,0), a point that lies on none of the figures.
    Line(level, net, {0, 0}, {9 * kMm, 0});
    Arc(level, net, {9 * kMm, 0}, arcEnd, {9 * kMm, 1 * kMm}, 1 * kMm);
    Line(level, net, {10 * kMm, 1 * kMm}, {10 * kMm, 10 * kMm}, lineNo2);
  }

  // Returns the strings of all nets in page order. The callbacks return false throughout, which
  // keeps both walks going to the end.
  std::vector<StringSeen> Strings() {
    std::vector<StringSeen> out;
    ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData* grp, int32_t, void* page) {
      ForEachStringOf(ctx, page, [&](SigStringData* s) {
        // A deleted string keeps its place in the page, so it has to be skipped by its status.
        if (s->status & kSigStsDeleted) return false;
        StringSeen seen{grp->netNo, s->level, s->lineNo, {}};
        for (int32_t i = 0; i < s->used; ++i) seen.points.push_back(*SigStringPoint(s, i));
        out.push_back(seen);
        return false;
      });
      return false;
    });
    return out;
  }
  std::vector<SigVia> Vias() {
    std::vector<SigVia> out;
    ForEachNetPage(ctx, kPageCodeSigVia, [&](NetGrpData*, int32_t, void* page) {
      // The count covers slots, not live VIAs, so each slot is checked for a record and for its
      // kind before it is copied.
      for (int32_t i = 0, n = DAM_GetCount(ctx->dam, page); i < n; ++i)
        if (auto* v = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, i)); v && v->kind == kSigKindVia)
          out.push_back(*v);
      return false;
    });
    return out;
  }
  // Live figure lines of a level.
  int LiveLines(int16_t level) {
    // Arcs are stored on the same pages as lines and count here too: one fillet with its two lines
    // gives 3.
    int n = 0;
    for (DataPH* p = dam_PrevPage(nullptr, kKindFigLines, 1, level); p; p = dam_PrevPage(p, kKindFigLines, 1, level))
      for (int32_t i = 0; i < p->cnt; ++i) n += !FigIsDeleted(PdpRecords<QNFigRec>(p)[i]);
    return n;
  }
  // Lines turning left and right through 0.1 mm fillets, 0.5 mm apart.
  void Staircase(int arcs) {
    // The path starts along the x axis and ends at (0,0). The first arc runs to (10000,10000) and
    // its line to (10000,60000); the second arc turns east to (20000,70000) and its line ends at
    // (70000,70000). In all this makes one line more than there are arcs.
    constexpr int32_t r = 10000, len = 50000;
    FmtXY p{0, 0};
    Line(1, 5, {-len, 0}, p);
    for (int i = 0; i < arcs; ++i) {
      const bool east = i % 2 == 0;  // heading east: turn north; else turn east
      const FmtXY b{p.x + r, p.y + r};
      Arc(1, 5, p, b, east ? FmtXY{p.x, p.y + r} : FmtXY{p.x + r, p.y}, r);
      const FmtXY next = east ? FmtXY{b.x, b.y + len} : FmtXY{b.x + len, b.y};
      Line(1, 5, b, next);
      p = next;
    }
  }
  // The report is written in Shift-JIS and is decoded here, so that it can be compared with the
  // literals in the tests.
  std::string Report() { return plat::FromSjis(tolva::test::ReadFileBytes(tolva::test::TempDir() + "sig.drc")); }

  std::string report;
};

bool At(const SigPoint& p, int32_t x, int32_t y) { return p.x == x && p.y == y; }

// ---- Rounded corners -------------------------------------------------------------

TEST_F(SigConvert, TwoLinesAtAFilletBecomeOneStringWithAFilletCorner) {
  Net(5);
  Fillet(1, 5);
  // The check walks the same corners as the conversion but makes no strings and deletes no
  // figures, so both can run on one board.
  EXPECT_EQ(DrcSig_Check(report.c_str()), 0);
  EXPECT_EQ(Report().find("R付け"), std::string::npos);
  EXPECT_EQ(LiveLines(1), 3) << "the check pass leaves the figures";

  EXPECT_EQ(DrcSig_Convert(0, board.Param()), 0);
  const std::vector<StringSeen> s = Strings();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].net, 5);
  EXPECT_EQ(s[0].level, 1);
  // Three figures become three points: start, corner and end. The arc gets no points of its own;
  // it survives as the kind and value of the corner point.
  ASSERT_EQ(s[0].points.size(), 3u);
  EXPECT_TRUE(At(s[0].points[0], 0, 0));
  EXPECT_TRUE(At(s[0].points[1], 10 * kMm, 0)) << "the crossing of the two lines";
  EXPECT_EQ(s[0].points[1].kind, kDrcSigFilletKind);
  EXPECT_EQ(s[0].points[1].value, 1 * kMm) << "the arc's radius";
  EXPECT_TRUE(At(s[0].points[2], 10 * kMm, 10 * kMm));
  EXPECT_EQ(LiveLines(1), 0);
}

TEST_F(SigConvert, AFilletAWalkTakesWithoutALineBeyondGoesWithTheNetsFigures) {
  // A second fillet hangs off the first line's start: the walk from there
  // takes it, finds no line at its far end, and no error is written for it.
  Net(5);
  Fillet(1, 5);
  Arc(1, 5, {0, 0}, {-1 * kMm, 1 * kMm}, {0, 1 * kMm}, 1 * kMm);
  EXPECT_EQ(DrcSig_Check(report.c_str()), 0) << Report();
  DrcSig_Convert(0, board.Param());
  const std::vector<StringSeen> s = Strings();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].points.size(), 3u);
  // The dangling arc adds no point to the string, yet it is deleted along with the figures that
  // did.
  EXPECT_EQ(LiveLines(1), 0);
}

TEST_F(SigConvert, AFilletWithoutItsSecondLineIsReportedAndTheCheckSaysSo) {
  Net(5);
  Line(1, 5, {0, 0}, {9 * kMm, 0});
  Arc(1, 5, {9 * kMm, 0}, {10 * kMm, 1 * kMm}, {9 * kMm, 1 * kMm}, 1 * kMm);
  EXPECT_EQ(DrcSig_Check(report.c_str()), 1);
  // The two points are the ends of the arc in millimetres, and the line ends in CR LF.
  EXPECT_EQ(Report(), "R付けｴﾗｰ( 9.000 0.000, 10.000 1.000 )\r\n");
  EXPECT_EQ(LiveLines(1), 2);
  EXPECT_TRUE(Strings().empty());
}

TEST_F(SigConvert, TheWalkAcceptsEndsWithinOneUnitButTheFirstCornerNeedsExactEnds) {
  struct Case {
    const char* what;
    FmtXY firstArcEnd;   // the first fillet's end, where its second line starts at (10,1)
    FmtXY secondArcEnd;  // the second fillet's end, where the third line starts at (11,10)
    int check;
    size_t points;
  };
  const Case cases[] = {
      {"exact ends: one string of four points", {10 * kMm, 1 * kMm}, {11 * kMm, 10 * kMm}, 0, 4},
      {"a walked end one unit off is accepted", {10 * kMm, 1 * kMm}, {11 * kMm + 1, 10 * kMm - 1}, 0, 4},
      {"the first corner one unit off is an R error", {10 * kMm + 1, 1 * kMm}, {11 * kMm, 10 * kMm}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new board for each case; otherwise the figures of earlier cases would touch the same
    // points and change the walk.
    TearDown();
    SetUp();
    Net(5);
    Line(1, 5, {0, 0}, {9 * kMm, 0});
    // Only the arc's end moves; the next line still starts at exactly (10,1). One unit between
    // them is already too much at the corner where the walk begins.
    Arc(1, 5, {9 * kMm, 0}, c.firstArcEnd, {9 * kMm, 1 * kMm}, 1 * kMm);
    Line(1, 5, {10 * kMm, 1 * kMm}, {10 * kMm, 9 * kMm});
    // This corner is reached by walking on from the first one, where an end one unit off in both x
    // and y still counts as joined.
    Arc(1, 5, {10 * kMm, 9 * kMm}, c.secondArcEnd, {11 * kMm, 9 * kMm}, 1 * kMm);
    Line(1, 5, {11 * kMm, 10 * kMm}, {20 * kMm, 10 * kMm});
    EXPECT_EQ(DrcSig_Check(report.c_str()), c.check) << Report();
    // A case that fails the check has nothing to convert, so its expected point count of 0 is
    // never compared.
    if (c.check) continue;
    DrcSig_Convert(0, board.Param());
    const std::vector<StringSeen> s = Strings();
    ASSERT_EQ(s.size(), 1u);
    ASSERT_EQ(s[0].points.size(), c.points);
    EXPECT_TRUE(At(s[0].points[1], 10 * kMm, 0));
    // The second corner is where x = 10 and y = 10 cross, so the string runs (0,0), (10,0),
    // (10,10), (20,10).
    EXPECT_EQ(s[0].points[2].kind, kDrcSigFilletKind);
    EXPECT_TRUE(At(s[0].points[3], 20 * kMm, 10 * kMm));
  }
}

TEST_F(SigConvert, ALineNumberChangeBetweenTwoCornersIsReported) {
  // Three fillets in a row; the line between the second and the third has
  // line number 2.
  Net(5);
  Line(1, 5, {0, 0}, {9 * kMm, 0});
  Arc(1, 5, {9 * kMm, 0}, {10 * kMm, 1 * kMm}, {9 * kMm, 1 * kMm}, 1 * kMm);
  Line(1, 5, {10 * kMm, 1 * kMm}, {10 * kMm, 9 * kMm});
  Arc(1, 5, {10 * kMm, 9 * kMm}, {11 * kMm, 10 * kMm}, {11 * kMm, 9 * kMm}, 1 * kMm);
  // Line number 2 between neighbours with number 1. The geometry joins exactly, so the number is
  // the only thing to report.
  Line(1, 5, {11 * kMm, 10 * kMm}, {19 * kMm, 10 * kMm}, 2);
  Arc(1, 5, {19 * kMm, 10 * kMm}, {20 * kMm, 11 * kMm}, {19 * kMm, 11 * kMm}, 1 * kMm);
  Line(1, 5, {20 * kMm, 11 * kMm}, {20 * kMm, 20 * kMm});
  EXPECT_EQ(DrcSig_Check(report.c_str()), 1);
  // The points given are the two corners at the ends of the odd line, not the ends of its arcs: x
  // = 10 crosses y = 10 at (10,10), and y = 10 crosses x = 20 at (20,10).
  EXPECT_EQ(Report(), "*R付けﾗｲﾝ番号変更( Lev1:10.000 10.000, 20.000 10.000 )\r\n");
}

TEST_F(SigConvert, PolylinesBeyondWhatOneStringHoldsStayFigures) {
  // A staircase of fillets: 'arcs' fillets make one polyline of arcs + 2
  // points. 4,998 of them reach the walk's limit of 5,000 points; 1,300 fit
  // the walk but not one signal string (1,258 points at most).
  struct Case {
    int arcs;
    bool box;
    int result;
  };
  for (const Case c : {Case{4998, true, 0}, Case{1300, false, 0}}) {
    SCOPED_TRACE(c.arcs);
    TearDown();
    SetUp();
    MsgBoxScript::Clear();
    Net(5);
    Staircase(c.arcs);
    // Only the walk's own limit raises a message box. A polyline that is merely too long for one
    // string is left alone without one.
    if (c.box) MsgBoxScript::Expect("１ネットＲ付け個数オーバー");
    // The result is 0 in both cases, so a caller cannot tell from it that wiring was left
    // unconverted.
    EXPECT_EQ(DrcSig_Convert(0, board.Param()), c.result);
    ASSERT_EQ(MsgBoxScript::Shown().size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "DRC 信号線化");
    }
    EXPECT_TRUE(Strings().empty());
    // A staircase has one line more than arcs, so 4,998 arcs leave 9,997 live figures and 1,300
    // leave 2,601.
    EXPECT_EQ(LiveLines(1), 2 * c.arcs + 1) << "the wiring stays as figures";
  }
}

// ---- Plain lines, VIAs and what stays -----------------------------------------------

TEST_F(SigConvert, WithoutFilletsEveryLineIsItsOwnStringAndArcsBecomeChords) {
  Net(5);
  Net(6);
  Line(1, 5, {0, 0}, {5 * kMm, 0}, 3);
  // The last argument leaves out the corner mark, so the arc joins nothing and becomes a two-point
  // string between its ends.
  Arc(1, 5, {5 * kMm, 0}, {7 * kMm, 2 * kMm}, {5 * kMm, 2 * kMm}, 2 * kMm, false);
  Line(2, 6, {0, 0}, {0, 5 * kMm});
  Line(1, 0, {0, 9 * kMm}, {5 * kMm, 9 * kMm});   // a break
  Line(1, -1, {0, 8 * kMm}, {5 * kMm, 8 * kMm});  // floating
  Line(1, 5, {1 * kMm, 1 * kMm}, {1 * kMm, 1 * kMm});  // zero length
  board.AddFigureVia(3 * kMm, 3 * kMm, 5);
  board.AddFigureVia(4 * kMm, 4 * kMm, 0);
  board.AddFigureVia(6 * kMm, 6 * kMm, -1);
  // Copies the logical net to the physical net on each VIA, so that the three differ only in being
  // on net 5, 0 or -1.
  for (DataPH* p = dam_PrevPage(nullptr, kKindFigVias, 0, 0); p; p = dam_PrevPage(p, kKindFigVias, 0, 0))
    for (int32_t i = 0; i < p->cnt; ++i) PdpRecords<QNFigRec>(p)[i].phNet = PdpRecords<QNFigRec>(p)[i].lgNet;

  EXPECT_EQ(DrcSig_Check(report.c_str()), 0);
  EXPECT_EQ(DrcSig_Convert(0, board.Param()), 0);
  const std::vector<StringSeen> s = Strings();
  // One string each for the line and the arc of net 5 on level 1 and the line of net 6 on level 2.
  // The first two touch at (5,0) but are not joined.
  ASSERT_EQ(s.size(), 3u);
  for (const StringSeen& one : s) EXPECT_EQ(one.points.size(), 2u);
  // Counted over all the strings, so the test does not depend on the order in which they are
  // found.
  int chords = 0;
  for (const StringSeen& one : s)
    if (one.net == 5 && At(one.points[0], 5 * kMm, 0) && At(one.points[1], 7 * kMm, 2 * kMm)) ++chords;
  EXPECT_EQ(chords, 1);
  bool lineNo3 = false;
  for (const StringSeen& one : s) lineNo3 |= one.net == 5 && one.lineNo == 3;
  EXPECT_TRUE(lineNo3);
  EXPECT_EQ(LiveLines(1), 3) << "the break, the floating line and the zero-length line stay figures";
  EXPECT_EQ(LiveLines(2), 0);
  const std::vector<SigVia> v = Vias();
  // Only the VIA on net 5 converts; those on nets 0 and -1 stay figures, as the lines on those
  // nets do.
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].x, 3 * kMm);
  EXPECT_EQ(v[0].viaNo, 1);
  int figureVias = 0;
  for (DataPH* p = dam_PrevPage(nullptr, kKindFigVias, 0, 0); p; p = dam_PrevPage(p, kKindFigVias, 0, 0))
    for (int32_t i = 0; i < p->cnt; ++i) figureVias += !FigIsDeleted(PdpRecords<QNFigRec>(p)[i]);
  EXPECT_EQ(figureVias, 2);
}

TEST_F(SigConvert, WithDefinedViasAViaTakesItsDefinedViasNumberBeforeItConverts) {
  ASSERT_NE(tolva::program::UseDefinedVias(ctx, 2), 0);
  // Has to be set before the conversion, which looks up the defined via through this row when it
  // numbers the VIA.
  board.Via(1)->convTarget = 1;  // row 1 becomes defined via 1
  Net(5);
  board.AddFigureVia(3 * kMm, 3 * kMm, 5);
  board.AddFigureVia(4 * kMm, 4 * kMm, 0);
  for (DataPH* p = dam_PrevPage(nullptr, kKindFigVias, 0, 0); p; p = dam_PrevPage(p, kKindFigVias, 0, 0))
    for (int32_t i = 0; i < p->cnt; ++i) PdpRecords<QNFigRec>(p)[i].phNet = PdpRecords<QNFigRec>(p)[i].lgNet;

  const int result = DrcSig_Convert(1, board.Param());
  EXPECT_TRUE(result == 1 || result == 3) << result;
  const std::vector<SigVia> v = Vias();
  ASSERT_EQ(v.size(), 1u);
  // Without defined vias the same kind of VIA keeps number 1, as in the test above; here it is
  // given a generated row, numbered from 1024 up.
  EXPECT_GE(v[0].viaNo, 1024) << "the generated row of defined via 1";
}

TEST_F(SigConvert, ALineTaperBecomesASignalTaperOfTheString) {
  Net(5);
  // The pointer is kept because registering the taper writes its page number into this stored
  // record, and the test reads that field again at the end.
  QNFigRec* l = Line(1, 5, {0, 0}, {5 * kMm, 0}, 1, kFigTaperStart);
  FigTaperRec t{};
  DDM_MakeFmtFigTaper(ctx, 1, 1, 0, 0, kFigTaperStraight, 5 * kMm, 0, 0, 0, 0, 0, 0, 10000, 0, 0, 30000,
                      kFigTaperAtFirst, &t);
  ASSERT_NE(DDM_RegistorFigTaper(ctx, &t, 1, &l->taperPage), nullptr);

  DrcSig_Convert(0, board.Param());
  const std::vector<StringSeen> s = Strings();
  ASSERT_EQ(s.size(), 1u);
  const SigPoint& first = s[0].points[0];
  // The taper sits at the line's first end, so the first point of the string carries both the mark
  // and the taper's page.
  EXPECT_EQ(first.furtherMarks & kSigPtTaperOnStartingSeg, kSigPtTaperOnStartingSeg);
  ASSERT_NE(first.taperPage, 0u);
  void* page = DAM_GetPage(ctx->dam, DAMPageNo(first.taperPage));
  ASSERT_NE(page, nullptr);
  const auto* st = static_cast<const SigTaper*>(SigFixedSlot(page, kSigTaperBytes, 0));
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(st->status, 0x4000000u);
  // The far end is the line's other end, and the half pad width is the 30000 passed when the
  // figure taper was made.
  EXPECT_EQ(st->farX, 5 * kMm);
  EXPECT_EQ(st->halfPadWidth, 30000);
  EXPECT_TRUE(IsPagenoEmpty(l->taperPage)) << "the figure taper is gone from its line";
}

TEST_F(SigConvert, ATaperAtAFilletedStringsEndMovesToThatPoint) {
  // The fillet's last line carries a taper at its far end (10, 10).
  Net(5);
  Line(1, 5, {0, 0}, {9 * kMm, 0});
  Arc(1, 5, {9 * kMm, 0}, {10 * kMm, 1 * kMm}, {9 * kMm, 1 * kMm}, 1 * kMm);
  // The line starts at the fillet and ends at (10,10), so its second end becomes the third and
  // last point of the string.
  QNFigRec* l = Line(1, 5, {10 * kMm, 1 * kMm}, {10 * kMm, 10 * kMm}, 1, kFigTaperEnd);
  FigTaperRec t{};
  DDM_MakeFmtFigTaper(ctx, 1, 1, 0, 0, kFigTaperStraight, 10 * kMm, 1 * kMm, 10 * kMm, 10 * kMm, 0, 0, 0, 10000,
                      10 * kMm, 10 * kMm, 30000, kFigTaperAtSecond, &t);
  ASSERT_NE(DDM_RegistorFigTaper(ctx, &t, 1, &l->taperPage), nullptr);

  DrcSig_Convert(0, board.Param());
  const std::vector<StringSeen> s = Strings();
  ASSERT_EQ(s.size(), 1u);
  ASSERT_EQ(s[0].points.size(), 3u);
  const SigPoint& last = s[0].points[2];
  EXPECT_EQ(last.furtherMarks & kSigPtTaperOnEndingSeg, kSigPtTaperOnEndingSeg);
  // The page must hang on the end point only; the start of the string belongs to another line,
  // which has no taper.
  EXPECT_EQ(s[0].points[0].taperPage, 0u);
  ASSERT_NE(last.taperPage, 0u);
  const auto* st = static_cast<const SigTaper*>(SigFixedSlot(DAM_GetPage(ctx->dam, last.taperPage), kSigTaperBytes, 0));
  ASSERT_NE(st, nullptr);
  // Differs from the 0x4000000 of a taper at the starting end, so the status tells which end the
  // taper belongs to.
  EXPECT_EQ(st->status, 0x8000000u);
  EXPECT_TRUE(IsPagenoEmpty(l->taperPage));
}

TEST_F(SigConvert, ANetWithoutANetGroupKeepsItsFigures) {
  // Net 7 is never passed to Net, so it has no net group when the conversion runs.
  Line(1, 7, {0, 0}, {5 * kMm, 0});
  board.AddFigureVia(3 * kMm, 3 * kMm, 7);
  for (DataPH* p = dam_PrevPage(nullptr, kKindFigVias, 0, 0); p; p = dam_PrevPage(p, kKindFigVias, 0, 0))
    PdpRecords<QNFigRec>(p)[0].phNet = 7;
  DrcSig_Convert(0, board.Param());
  EXPECT_TRUE(Strings().empty());
  EXPECT_EQ(LiveLines(1), 1) << "no string could hold it: the wiring stays";
  // The VIA needs the net group as much as the line does and is not converted either.
  EXPECT_TRUE(Vias().empty());
}

}  // namespace
