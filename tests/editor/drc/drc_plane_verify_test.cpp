// The checks before a run of the design rule check: the fill log and the
// hatching log on the small routed board (fills drawn from corner lists,
// shape fills on placed parts), the hatch segment test on a fill with an
// island, the VIA drill messages, and the driver stopping on fill errors.
#include "core/db/store/design_session.h"
#include "editor/drc/drc_plane_verify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/db/pages/drc_param.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/store/page_lists.h"
#include "core/base/grid/grid.h"
#include "core/db/pages/env_paths.h"
#include "core/db/figures/figure_record.h"
#include "core/tables/hole_table.h"
#include "core/tables/via_table.h"
#include "core/tables/aperture_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/system_table.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_run.h"
#include "editor/drc/drc_threads.h"
#include "editor/shell/engine_env.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/db/planes/plane_page_builder.h"
#include "tests/editor/drc/drc_conv_fixture.h"
#include "tests/support/test_env.h"

namespace {

using plane_test::Contour;
using tolva::test::MsgBoxScript;
using Corners = std::vector<std::pair<int32_t, int32_t>>;

// Must agree with the clock that SetUp fixes, as the expected logs are compared character by
// character. A change to one needs the same change in the other.
constexpr const char* kTime = "2026/12/15   13:04:05";
// The line ends are mixed and belong to the comparison: the start line closes with CR LF and is
// followed by a bare LF, findings close with CR LF, and the end line has a bare LF.
const std::string kFillLogEmpty =
    std::string("[塗り込みＤＲＣ開始] (") + kTime + ")\r\n\n[塗り込みＤＲＣ終了] (" + kTime + ")\n";
const std::string kHatchLogEmpty = std::string("[塗り込みハッチング検査開始] (") + kTime +
                                   ")\r\n\n[塗り込みハッチング検査終了] (" + kTime + ")\n";

// A contour through the corners, relative to the first one.
Contour Poly(uint16_t head, const Corners& corners) {
  // The first corner becomes the contour's origin and the other corners are stored as offsets from
  // it. The two leading records both lie at (0, 0), so n corners give n + 1 records: a box has 5.
  // The closing edge is not written out as a repeated corner. The list needs at least one corner.
  const int32_t ox = corners[0].first, oy = corners[0].second;
  Contour c{head, ox, oy, {{kPzbPoint, 0, 0}, {kPzbStartPoint, 0, 0}}};
  for (size_t i = 1; i < corners.size(); ++i)
    c.records.push_back({kPzbPoint, corners[i].first - ox, corners[i].second - oy});
  return c;
}
Contour Box(uint16_t head, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return Poly(head, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
}
// Outline crossing itself.
const Corners kBowTie{{0, 0}, {1000000, 1000000}, {1000000, 0}, {0, 1000000}};

// Writes the contours into a page made for them (records after the heads).
void PutContours(DataPH* h, const std::vector<Contour>& contours, int32_t lineNo = 1) {
  // Contours lie one after the other, a head followed by its points, and the head counts its
  // points without itself. An outline box with one island box takes 1 + 5 + 1 + 5 = 12 records.
  // The caller must have made the page with that much room, because i simply runs on.
  auto* r = static_cast<PzbRec*>(DAM_GetPageData(h));
  int32_t i = 0;
  for (const Contour& c : contours) {
    PzbHead& head = r[i++].head;
    head = MakePzbHead(c.headKind, lineNo, static_cast<int32_t>(c.records.size()), 0);
    head.ox = c.ox;
    head.oy = c.oy;
    for (const auto& p : c.records) {
      PzbPoint& pt = r[i++].pt;
      // Clearing the record first leaves the fields a Contour does not carry at zero. The arc
      // radius is one of them, which is why the round-island test fills in the length afterwards.
      pt = PzbPoint{};
      pt.kind = p.kind;
      pt.lineNo = lineNo;
      pt.x = p.x;
      pt.y = p.y;
    }
  }
  // The count is set last and covers heads and points together; the round-island test uses it to
  // find the last point.
  h->cnt = i;
}

int32_t RecordCount(const std::vector<Contour>& contours) {
  int32_t n = 0;
  for (const Contour& c : contours) n += 1 + static_cast<int32_t>(c.records.size());
  return n;
}

struct PlaneVerify : drc_test::ConvBoard {
  std::string folder;

  void SetUp() override {
    ConvBoard::SetUp();
    // The work store is set for the length of one test. TearDown takes it away again before the
    // base fixture is torn down.
    ENGENV_SetWorkStore(store);
    folder = tolva::test::TempDir();
    // Without its closing separator: the check adds one.
    std::string stored = plat::WindowsPath(folder);
    while (!stored.empty() && stored.back() == '\\') stored.pop_back();
    ENV_SetPCBpathname(ENV_Of(DDM_SessionContext()), stored.c_str());
    std::tm t{};
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 15, t.tm_hour = 13, t.tm_min = 4, t.tm_sec = 5;
    plat::FixClock(t);
    // The tests start with the offset method off; the one that needs it switches it on itself.
    SYS_SetFigPlaneMethod_Offset(ctx, 0);
    PlaneLineAperture()->dCode = 10;  // the plane check wants a D-code
  }
  // The aperture of plane-line row 1 (the board's line aperture).
  static TszTblRec* PlaneLineAperture() {
    // Goes from the plane-line row to its aperture number and from there to the table record. The
    // pointer leads into the table itself, so a write through it changes the aperture that the
    // checks read.
    return TSZ_Get_TszTblRec(TSZ_Get_TszClass(), TPL_Get_AptNo(TPL_Get_TplClass(), 1));
  }
  void TearDown() override {
    plat::ReleaseClock();
    ENGENV_SetWorkStore(nullptr);
    ConvBoard::TearDown();
  }

  // The first contour is the outline and the rest are islands, so at least one is needed. The
  // allocator gets the point counts without the heads, unlike ShapeFill below, which passes the
  // total with heads.
  DataPH* Fill(int16_t level, const std::vector<Contour>& contours, int32_t net = -1) {
    std::vector<int32_t> islands;
    for (size_t i = 1; i < contours.size(); ++i) islands.push_back(static_cast<int32_t>(contours[i].records.size()));
    DataPH* h = PZB_AllocNewDataArea(level, net, static_cast<int32_t>(contours[0].records.size()),
                                     static_cast<int32_t>(islands.size()), islands.data());
    PutContours(h, contours);
    return h;
  }
  // The corners are in the shape's own coordinates. They reach the board through the parts that
  // place the shape, so a shape without a live part gives the checks nothing to place.
  DataPH* ShapeFill(DataPH* shape, int16_t level, const std::vector<Contour>& contours) {
    DataPH* h = PDP_AllocNewDataArea_ShpPln2(level, 0, shape->key[3].value, RecordCount(contours));
    PutContours(h, contours);
    return h;
  }

  // The logs are Shift-JIS on disk and are decoded here so that they compare with the literals of
  // this file.
  std::string Log(const char* name) const {
    return plat::FromSjis(tolva::test::ReadFileBytes(folder + name));
  }
  // Passes a starting count in and gives back what the check added to it, so Fills(5) returning 2
  // means the check itself returned 7. The equality of result and count does not hold when the log
  // cannot be opened; that test calls the check directly.
  int32_t Fills(int32_t count = 0) {
    int32_t c = count;
    const int32_t r = DrcPlane_FillCheck(ctx, nullptr, board.Param(), &c);
    EXPECT_EQ(r, c) << "the result is the count";
    return c - count;
  }
  // The result is a flag and not a count: it is 1 both for one faulty fill and for two, and also
  // when the log cannot be written.
  int Hatches() { return DrcPlane_HatchCheck(ctx, nullptr, board.Param(), nullptr); }
  static std::string FillLog(const std::string& lines) {
    return std::string("[塗り込みＤＲＣ開始] (") + kTime + ")\r\n\n" + lines + "[塗り込みＤＲＣ終了] (" + kTime + ")\n";
  }
  static std::string HatchLog(const std::string& lines) {
    return std::string("[塗り込みハッチング検査開始] (") + kTime + ")\r\n\n" + lines + "[塗り込みハッチング検査終了] (" +
           kTime + ")\n";
  }
};

TEST_F(PlaneVerify, ADesignWithoutFillsGivesBothLogsWithOnlyTheirStartAndEndLines) {
  // Old content proves that the check starts its log afresh instead of adding to what an earlier
  // run left.
  tolva::test::WriteFileBytes(folder + kDrcFillLogName, "left over from the last run");
  EXPECT_EQ(Hatches(), 0);
  EXPECT_EQ(Fills(5), 0) << "nothing added to the count passed in";
  EXPECT_EQ(Log(kDrcFillLogName), kFillLogEmpty);
  EXPECT_EQ(Log(kDrcHatchLogName), kHatchLogEmpty);
}

// A design whose folder is gone writes its logs beside the run's report: no
// file error box, and no log failure taken for a fill finding.
TEST_F(PlaneVerify, AMissingDesignFolderPutsTheLogsBesideTheReport) {
  const std::string gone = folder + "gone";
  ENV_SetPCBpathname(ENV_Of(DDM_SessionContext()), plat::WindowsPath(gone).c_str());
  // The report's path gives the logs their fallback folder. The old logs are removed next, so what
  // is read back below must have been written by these two checks.
  std::strcpy(board.Param()->outputs[kDrcOutErrors].path, plat::WindowsPath(folder + "run.drc").c_str());
  std::remove((folder + kDrcFillLogName).c_str());
  std::remove((folder + kDrcHatchLogName).c_str());
  tolva::test::MsgBoxScript::Clear();
  EXPECT_EQ(Hatches(), 0);
  EXPECT_EQ(Fills(), 0);
  EXPECT_TRUE(tolva::test::MsgBoxScript::Shown().empty());
  EXPECT_EQ(Log(kDrcFillLogName), kFillLogEmpty);
  EXPECT_EQ(Log(kDrcHatchLogName), kHatchLogEmpty);
  // Falling back must not create the missing folder as a side effect.
  EXPECT_FALSE(std::filesystem::exists(gone));
}

TEST_F(PlaneVerify, FillFindingsNameTheirLevelAndPlaceFromTheOriginAndAreCounted) {
  GrdObject* grid = SYS_GetGridBlock(DDM_SessionContext());
  const FmtXY origin = GRD_GetGenten(grid, 0);
  // Logged places are measured from this origin at 100000 units to 1.000. The outline's right
  // edge, x = 1000000 from y = 0 to 1000000, becomes (1000000 - 100000) / 100000 = 9.000 and runs
  // from (0 + 200000) / 100000 = 2.000 to 12.000. The level 2 fill is added first so that the
  // log's order shows the sorting by level.
  GRD_SetGenten(grid, 0, 100000, -200000);
  Fill(2, {Poly(kPzbOutlineHead, kBowTie)});
  Fill(1, {Box(kPzbOutlineHead, 0, 0, 1000000, 1000000)});  // clean
  Fill(1, {Box(kPzbOutlineHead, 0, 0, 1000000, 1000000), Box(kPzbIslandHead, 800000, 200000, 1200000, 600000)});
  const int32_t added = Fills(5);
  GRD_SetGenten(grid, 0, origin.x, origin.y);
  EXPECT_EQ(added, 2);
  EXPECT_EQ(Log(kDrcFillLogName),
            FillLog("塗り込みにクロスエラーがあります  ﾚﾍﾞﾙ1 ( X1=9.000 Y1=2.000 ) (X2=9.000 Y2=12.000)\r\n"
                    "塗り込みにクロスエラーがあります  ﾚﾍﾞﾙ2 ( X1=-1.000 Y1=2.000 ) (X2=9.000 Y2=12.000)\r\n"))
      << "levels ascending";
}

TEST_F(PlaneVerify, FillsOnDrcOffLevelsAndDeletedFillsAreNotChecked) {
  board.Levels()[2].flags = 0;
  Fill(2, {Poly(kPzbOutlineHead, kBowTie)});
  // Both bow ties would be findings on a live, checked level, so the empty log comes from the
  // level's flags and the deleted mark alone.
  Fill(1, {Poly(kPzbOutlineHead, kBowTie)})->status |= kPlanePageDeleted;
  EXPECT_EQ(Hatches(), 0);
  EXPECT_EQ(Fills(), 0);
  EXPECT_EQ(Log(kDrcFillLogName), kFillLogEmpty);
}

TEST_F(PlaneVerify, FillsThePlaneCheckCannotJudgeWriteNoLineAndDoNotCount) {
  Fill(1, {Poly(kPzbOutlineHead, kBowTie)});
  struct Case {
    const char* what;
    std::function<void()> spoil;
  } cases[] = {
      {"square plane-line aperture (-2)", [] { PlaneLineAperture()->shape = 1; }},
      {"no D-code (-1)", [] { PlaneLineAperture()->dCode = 0; }},
  };
  for (const Case& c : cases) {
    // The record is kept and put back around each case, so one case's change does not reach the
    // next. It also lets the last expectation show that the same fill is a finding once the
    // aperture is whole again.
    const TszTblRec kept = *PlaneLineAperture();
    c.spoil();
    // The check's negative codes must not be added to the running count: 3 goes in and 3 has to
    // come out.
    EXPECT_EQ(Fills(3), 0) << c.what;
    EXPECT_EQ(Log(kDrcFillLogName), kFillLogEmpty) << c.what;
    *PlaneLineAperture() = kept;
  }
  EXPECT_EQ(Fills(), 1) << "the same fill judged";
}

TEST_F(PlaneVerify, AShapePlacedBySeveralPartsIsCheckedOnceForItsFirstLivePart) {
  DataPH* shape = NewShape({});
  ShapeFill(shape, 1, {Box(kPzbOutlineHead, 0, 0, 1000000, 1000000), Box(kPzbIslandHead, 800000, 200000, 1200000, 600000)});
  ShapeFill(shape, 2, {Box(kPzbOutlineHead, 0, 0, 500000, 500000)});  // clean
  DataPH* gone = Place(shape, 0, 0, 0, "U1");
  // The first part placed is marked deleted, so U2 is the first live one. U3 places the same
  // faulty fill again and must add no second finding.
  static_cast<SymbolRec*>(DAM_GetPageData(gone))->head |= kPdpDeleted;
  Place(shape, 3000000, 0, 0, "U2  ");
  Place(shape, 6000000, 0, 0, "U3");
  Fill(1, {Poly(kPzbOutlineHead, kBowTie)});

  // One finding is the board's bow tie, the other the shape's island that reaches over the
  // outline. The shape's second fill is sound and gives no line.
  EXPECT_EQ(Fills(), 2);
  EXPECT_EQ(Log(kDrcFillLogName),
            FillLog("塗り込みにクロスエラーがあります  ﾚﾍﾞﾙ1 ( X1=0.000 Y1=0.000 ) (X2=10.000 Y2=10.000)\r\n"
                    "塗り込みにクロスエラーがあります  ﾚﾍﾞﾙ1 ｱｻｲﾝ(U2  )\r\n"))
      << "board fills first; the assign name as stored";
  // The bow tie has no hatching fault, which leaves the shape fill. U2 stands at x = 3000000, so
  // the outline's first edge from 0 to 1000000 is logged as 30.000 to 40.000.
  EXPECT_EQ(Hatches(), 1);
  EXPECT_EQ(Log(kDrcHatchLogName),
            HatchLog("塗り込みのハッチングラインに問題が有ります  ﾚﾍﾞﾙ1 ( X1=30.000 Y1=0.000 ) (X2=40.000 Y2=0.000)\r\n"))
      << "a shape fill is named by its first outline edge as placed";
}

TEST_F(PlaneVerify, OnlyTheFirstFaultyHatchSegmentOfAFillIsLogged) {
  // Two islands overlapping: their common part is hatched though it lies in
  // an island; an island outside the outline is hatched outside the fill.
  Fill(1, {Box(kPzbOutlineHead, 0, 0, 1000000, 1000000), Box(kPzbIslandHead, 200000, 200000, 600000, 600000),
           Box(kPzbIslandHead, 400000, 400000, 800000, 800000)});
  Fill(1, {Box(kPzbOutlineHead, 0, 0, 1000000, 1000000)});
  Fill(2, {Box(kPzbOutlineHead, 0, 0, 1000000, 1000000), Box(kPzbIslandHead, 800000, 200000, 1200000, 600000)});
  EXPECT_EQ(Hatches(), 1);
  // The islands on level 1 share the square from 400000 to 600000, and the logged segment lies
  // 5000 units inside it, from 5.950 to 4.050 at 4.050. On level 2 the island sticks out from
  // 1000000 to 1200000, giving 10.050 to 11.950. Many segments of these fills are at fault, yet
  // one line stands for each fill; the sound fill between them has none.
  EXPECT_EQ(Log(kDrcHatchLogName),
            HatchLog("塗り込みのハッチングラインに問題が有ります  ﾚﾍﾞﾙ1 ( X1=5.950 Y1=4.050 ) (X2=4.050 Y2=4.050)\r\n"
                     "塗り込みのハッチングラインに問題が有ります  ﾚﾍﾞﾙ2 ( X1=10.050 Y1=2.100 ) (X2=11.950 Y2=2.100)\r\n"));
}

TEST_F(PlaneVerify, TheHatchCheckFindsTheSameOverTheEdgeIndexAndOnWorkerThreadsAsOverEveryEdge) {
  // The fixed seed repeats the same fills on each run. The outlines are dented on the left and
  // right, so a hatch line can meet several edges of one fill.
  std::mt19937 rng(161);
  auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
  for (int i = 0; i < 30; ++i) {
    const int32_t x = pick(0, 3000000), y = pick(0, 3000000), w = pick(200000, 900000), h = pick(200000, 900000);
    std::vector<Contour> contours{Poly(kPzbOutlineHead, {{x, y}, {x + w, y}, {x + w / 2, y + h / 3}, {x + w, y + h},
                                                         {x, y + h}, {x + w / 3, y + h / 2}})};
    for (int k = pick(0, 3); k > 0; --k) {  // islands anywhere near, some outside, some overlapping
      const int32_t ix = x + pick(-100000, w), iy = y + pick(-100000, h);
      contours.push_back(Box(kPzbIslandHead, ix, iy, ix + pick(50000, 300000), iy + pick(50000, 300000)));
    }
    Fill(static_cast<int16_t>(pick(1, 2)), contours);
  }
  // The reference run tests every edge on a single thread. Both setters return the former value,
  // which is put back at the end because these settings outlive the test.
  const int previous = DrcIndex_SetLiteral(1);
  const int threads = DrcThreads_Set(1);
  const int literal = Hatches();
  const std::string literalLog = Log(kDrcHatchLogName);
  DrcIndex_SetLiteral(0);
  // One thread; the fills on eight workers; every fill on this thread with
  // its segments tested on four workers in small chunks: the first faulty
  // segment of each fill is still the one logged, in the order of the fills.
  const struct {
    int threads;
    DrcThreadsSplit split;
  } modes[] = {{1, {}}, {8, {}}, {4, {1, 64}}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.threads);
    DrcThreads_Set(m.threads);
    const DrcThreadsSplit split = DrcThreads_SetSplit(m.split);
    // Comparing the logs as well as the result matters: the result says no more than that
    // something was found, while the log shows which segment was picked and in which order the
    // fills were written.
    EXPECT_EQ(Hatches(), literal);
    EXPECT_EQ(Log(kDrcHatchLogName), literalLog);
    DrcThreads_SetSplit(split);
  }
  DrcThreads_Set(threads);
  DrcIndex_SetLiteral(previous);
  // A finding line is shorter than 200 bytes and a fill gets at most one, so passing means that at
  // least two fills were faulty.
  EXPECT_GT(literalLog.size(), kHatchLogEmpty.size() + 200) << "enough faulty fills to compare";
}

TEST_F(PlaneVerify, WithTheOffsetMethodAFillWhosePlaneLineHasNoWidthIsNotHatched) {
  SYS_SetFigPlaneMethod_Offset(ctx, 1);
  PlaneLineAperture()->outX = PlaneLineAperture()->outY = 0;
  // The same fill is logged as faulty on level 2 in an earlier test with the offset method off.
  // Here the zero width keeps it from being hatched, so there is no segment to fault.
  Fill(2, {Box(kPzbOutlineHead, 0, 0, 1000000, 1000000), Box(kPzbIslandHead, 800000, 200000, 1200000, 600000)});
  EXPECT_EQ(Hatches(), 0);
  EXPECT_EQ(Log(kDrcHatchLogName), kHatchLogEmpty);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST_F(PlaneVerify, ALogThatCannotBeWrittenEndsItsCheckWithOne) {
  ENV_SetPCBpathname(ENV_Of(DDM_SessionContext()), plat::WindowsPath(folder + "no-such-folder/").c_str());
  Fill(1, {Poly(kPzbOutlineHead, kBowTie)});
  // Opening the logs fails in this test, and the error boxes that follow are expected. The
  // missing-folder test above gives a report path to fall back on; this one sets none.
  MsgBoxScript::AllowAll();
  EXPECT_EQ(Hatches(), 1);
  int32_t count = 4;
  // Called directly because Fills() expects the result to equal the count. Here the 1 reports the
  // failed log while the count stays at the 4 passed in.
  EXPECT_EQ(DrcPlane_FillCheck(ctx, nullptr, board.Param(), &count), 1);
  EXPECT_EQ(count, 4) << "nothing counted";
  ASSERT_FALSE(MsgBoxScript::Shown().empty());
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "ファイルオープンエラー");
}

// ---- The hatch segment test ------------------------------------------------------

// Hatch strokes beside a round island overlap its edge's stroke without their
// centre lines meeting it: only a segment that runs across the circle fails.
TEST_F(PlaneVerify, AHatchSegmentFailsAcrossARoundIslandButNotBesideIt) {
  // The contour starts at (600000, 500000) and its arc centre is 100000 to the left, so the circle
  // lies about (500000, 500000) and its top is at y = 600000.
  const Contour circle{kPzbIslandHead, 600000, 500000, {{kPzbPoint, 0, 0}, {kPzbStartPoint, 0, 0}, {kPzbArcCcw, -100000, 0}}};
  DataPH* fill = Fill(1, {Box(kPzbOutlineHead, 0, 0, 1000000, 1000000), circle});
  auto* recs = static_cast<PzbRec*>(DAM_GetPageData(fill));
  // The arc is the last record of the page, and PutContours left its length at zero, so the radius
  // has to be set before the fill is converted.
  recs[fill->cnt - 1].pt.length = 100000;  // the island's radius
  PlaneDrcWork work;
  ASSERT_EQ(PlaneDrc_Convert(ctx, fill, 1, 1, 1, &work, nullptr), 0);
  const int32_t w = rt_board::kLineWidth, top = 600000;  // the circle's top
  struct Case {
    const char* what;
    int32_t y;
    int result;
  } cases[] = {
      {"across the circle", 500000, -1},
      {"strokes overlapping the edge's stroke", top + w / 2, 0},
      {"clear of the edge's stroke", top + 2 * w, 0},
  };
  for (const Case& c : cases) {
    // The segment is horizontal, so dy stays at the zero from the initialiser. At half a line
    // width above the circle's top the strokes overlap but the centre lines do not meet, which
    // must pass.
    DRCLA seg{};
    seg.x1 = 100000, seg.y1 = c.y, seg.x2 = 900000, seg.y2 = c.y;
    seg.dx = seg.x2 - seg.x1;
    seg.width = w;
    seg.lineTable = 1;
    DrcCheckResult pair{};
    EXPECT_EQ(DrcPlane_HatchLineCheck(seg, work, &pair), c.result) << c.what;
  }
}


TEST_F(PlaneVerify, AHatchSegmentFailsWhenItCrossesAnEdgeOrEndsOutsideTheFill) {
  DataPH* fill = Fill(1, {Box(kPzbOutlineHead, 0, 0, 1000000, 1000000), Box(kPzbIslandHead, 400000, 400000, 600000, 600000)});
  PlaneDrcWork work;
  ASSERT_EQ(PlaneDrc_Convert(ctx, fill, 1, 1, 1, &work, nullptr), 0);
  // A copy from before the checks, compared edge by edge at the end.
  const PlaneDrcWork before = work;
  // Touching an edge passes and going beyond it fails: from x = 100000 at y = 500000, a segment
  // that ends at 400000 stops on the island's side and gives 0, while one that ends at 500000 is
  // inside the island and gives -1. A segment wholly outside crosses no edge, so it has to be
  // caught by the position of its ends.
  struct Case {
    const char* what;
    int32_t x1, y1, x2, y2;
    int result;
  } cases[] = {
      {"inside, clear of every edge", 100000, 100000, 300000, 100000, 0},
      {"reversed ends", 300000, 100000, 100000, 100000, 0},
      {"ends on the outline", 0, 200000, 1000000, 200000, 0},
      {"runs along the outline just inside", 100000, 100, 900000, 100, 0},
      {"ends on the island's edge", 100000, 500000, 400000, 500000, 0},
      {"crosses the outline", 900000, 200000, 1100000, 200000, -1},
      {"wholly outside", 1100000, 200000, 1300000, 200000, -1},
      {"ends inside the island", 100000, 500000, 500000, 500000, -1},
      {"crosses the island", 300000, 500000, 700000, 500000, -1},
  };
  for (const Case& c : cases) {
    DRCLA seg{};
    seg.x1 = c.x1, seg.y1 = c.y1, seg.x2 = c.x2, seg.y2 = c.y2;
    seg.dx = c.x2 - c.x1, seg.dy = c.y2 - c.y1;
    seg.width = rt_board::kLineWidth;
    seg.lineTable = 1;
    const DRCLA kept = seg;
    DrcCheckResult pair{};
    // A value that neither outcome gives. Finding 3 after a failure and 0 after a pass shows that
    // the check writes the class in both cases.
    pair.errorClass = 5;
    EXPECT_EQ(DrcPlane_HatchLineCheck(seg, work, &pair), c.result) << c.what;
    EXPECT_EQ(pair.errorClass, c.result ? 3 : 0) << c.what;
    // The caller's segment must come back byte for byte, also when its ends are given in reverse.
    EXPECT_EQ(std::memcmp(&seg, &kept, sizeof seg), 0) << c.what;
  }
  ASSERT_EQ(work.prims.size(), before.prims.size());
  for (size_t i = 0; i < work.prims.size(); ++i)
    EXPECT_EQ(std::memcmp(&work.prims[i], &before.prims[i], sizeof(DRCLA)), 0)
        << "edge " << i << ": the fill's edges keep their direction for the inside test";
}

// ---- The drill check -------------------------------------------------------------

struct DrillCheck : PlaneVerify {
  // Via row k on via layers 1 and 2 (the wiring layers 1 and 2) with drill
  // row 'drill'.
  void ViaRow(int32_t k, int32_t drill, uint16_t setMode = 0) {
    QNViaTblRec* v = board.Via(k);
    v->apt[1] = v->apt[2] = 2;
    v->drlNo = drill;
    v->setMode = setMode;
    auto* head = static_cast<ViaTableHead*>(DAM_GetPageData(static_cast<DataPH*>(DDM_Open_ViaTable(ctx))));
    // Raises the table's count of used rows to take in row k and does not lower it, so the rows
    // can be filled in any order.
    head->useNum = std::max(head->useNum, k);
  }
  void Hole(int32_t k, uint16_t from, uint16_t to) {
    HoleTblRec* h = THL_Get_HoleTblRec(ctx, k);
    h->sizeX = h->sizeY = rt_board::kDrill;
    h->fromLayer = from;
    h->toLayer = to;
  }
  // Gives the messages in the order the check added them. The expected list relies on that: by VIA
  // row first, then by wiring layer.
  std::vector<std::string> Messages() {
    DrcDrillMsgList list;
    DrcVia_DrillCheck(ctx, &list);
    std::vector<std::string> out;
    for (const std::string& l : list.lines) out.push_back(plat::FromSjis(l));
    return out;
  }
};

TEST_F(DrillCheck, AUsedViaGetsOneMessageForEachWiringFlashItsDrillMisses) {
  Hole(1, 0, 0);  // every layer
  Hole(2, 1, 2);
  Hole(3, 1, 1);
  ViaRow(1, 0);                // no drill
  ViaRow(2, 1);                // through
  ViaRow(3, 2);                // spans both flashes
  ViaRow(4, 3);                // misses layer 2
  ViaRow(5, 0, 0x401);         // a dummy
  ViaRow(6, 0);                // used by nothing
  ViaRow(7, THL_Get_HoleTbl_UseNum(ctx) + 1);  // no such hole row
  // Rows 1 and 2 are used by figure VIAs, row 3 by a signal VIA, and rows 4, 5 and 7 by the pins
  // of the placed shape. Row 4's hole covers layer 1 alone, so it gets one message; rows 1 and 7
  // have no usable hole and get one for each of the two layers. Row 5 is used but is a dummy, and
  // row 6 has no user, so both stay silent.
  board.AddFigureVia(0, 0, -1, 1);
  board.AddFigureVia(0, 0, -1, 2);
  board.AddVia(5, 100000, 0, 3);  // a signal via
  Place(NewShape({{"1", 1, 4, 0, 0}, {"2", 2, 5, 100000, 0}, {"3", 3, 7, 200000, 0}}), 1000000, 0);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Via[1]の配線層[1]のフラッシュにドリルが設定されていません",
                                                  "Via[1]の配線層[2]のフラッシュにドリルが設定されていません",
                                                  "Via[4]の配線層[2]のフラッシュにドリルが設定されていません",
                                                  "Via[7]の配線層[1]のフラッシュにドリルが設定されていません",
                                                  "Via[7]の配線層[2]のフラッシュにドリルが設定されていません"}));
}

TEST_F(DrillCheck, DeletedUsersMarkNothing) {
  ViaRow(1, 0);
  board.AddFigureVia(0, 0, -1, 1);
  DataPH* page = dam_PrevPage(nullptr, kKindFigVias, 0, 0);
  ASSERT_NE(page, nullptr);
  static_cast<QNFigRec*>(DAM_GetPageData(page))[0].status |= kFigDeleted;
  // Row 1 has no drill and now has two users, a figure VIA and a pin. Either one left live would
  // bring messages, so the empty list needs both deletions to be respected.
  Place(NewShape({{"1", 1, 1, 0, 0}}), 0, 0);
  Pin(0).status |= kPdpDeleted;
  EXPECT_TRUE(Messages().empty());
}

// ---- The driver --------------------------------------------------------------------

struct FillStop : PlaneVerify {
  // Without a progress port the run goes on with a null one, and Ask answers yes, so the driver
  // does not wait for a user.
  static ProgressPort* Start(plat::Hwnd, const char*, int) { return nullptr; }
  static void End() {}
  static bool Ask(plat::Hwnd, const std::string&) { return true; }
  static void Stopped(plat::Hwnd) {}
  static constexpr DrcRunUi kUi{&Start, &End, &Ask, &Stopped};

  void SetUp() override {
    PlaneVerify::SetUp();
    // The driver is handed a pointer to the table, which is static and so outlives the test
    // object. TearDown still unsets it before the base fixture goes.
    DrcRun_SetUi(&kUi);
    DRCParam* p = board.Param();
    // Clearing the outputs first leaves the error report as the one output with a path.
    std::memset(p->outputs, 0, sizeof p->outputs);
    std::strcpy(p->outputs[kDrcOutErrors].path, plat::WindowsPath(folder + "run.drc").c_str());
  }
  void TearDown() override {
    DrcRun_SetUi(nullptr);
    PlaneVerify::TearDown();
  }
  // Gives 0 when the run was ended early and 1 when it went through; the three counts are not
  // looked at.
  int32_t Run(uint32_t flags) {
    board.Param()->flags = flags;
    int32_t total = 0, warning = 0, outline = 0;
    return DrcRun_Execute(nullptr, board.Param(), &total, &warning, &outline);
  }
};

TEST_F(FillStop, WithTheStopOptionAFillErrorEndsTheRunWithItsBox) {
  // The bow tie is a fill error without a hatching fault, so the hatching check, which comes
  // first, lets the run go on to the fill check and its box.
  Fill(1, {Poly(kPzbOutlineHead, kBowTie)});
  MsgBoxScript::Expect("エラーの塗り込みが検出されました。\n[PlaneDrcerr.log]ファイルで確認し");
  EXPECT_EQ(Run(kDrcRoutingParts | kDrcStopOnFillError), 0);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "警告");
}

TEST_F(FillStop, WithTheStopOptionAHatchingErrorEndsTheRunFirst) {
  // This fill fails both checks, since its island crosses the outline and is hatched beyond it.
  // One box in all shows that the run ended before the fill check could raise its own.
  Fill(1, {Box(kPzbOutlineHead, 0, 0, 1000000, 1000000), Box(kPzbIslandHead, 800000, 200000, 1200000, 600000)});
  MsgBoxScript::Expect("!!!!塗り込みのハッチングに異常あります!!!!\n[PlaneHattingerr.log]");
  EXPECT_EQ(Run(kDrcRoutingParts | kDrcStopOnFillError), 0);
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
}

TEST_F(FillStop, FillsThePlaneCheckCannotJudgeDoNotStopTheRun) {
  Fill(1, {Poly(kPzbOutlineHead, kBowTie)});
  // The same bow tie ends the run in the first test of this group. With an aperture the check
  // cannot judge, it counts as no finding, so the run goes through although the stop option is
  // set.
  PlaneLineAperture()->shape = 1;  // square: -2
  EXPECT_EQ(Run(kDrcRoutingParts | kDrcStopOnFillError), 1);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  EXPECT_EQ(Log(kDrcFillLogName), kFillLogEmpty);
}

}  // namespace
