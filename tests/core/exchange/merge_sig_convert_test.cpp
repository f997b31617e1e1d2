// Signal data of the other design turned into placed figure records.
#include "core/exchange/merge_sig_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/pages/environ_table.h"
#include "core/nets/rats.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "tests/core/exchange/merge_fixture.h"

namespace {

using merge_test::MergeDesign;

// The bytes of a signal page: its 16-byte rectangle, the records, the end record.
std::string Page(const std::vector<std::string>& records) {
  std::string out(16, '\0');
  for (const std::string& r : records) out += r;
  // The end record is a bare header of two 16-bit words, and its length of 4 counts the header
  // itself.
  const uint16_t end[2] = {4, kSigKindEnd};
  out.append(reinterpret_cast<const char*>(end), sizeof end);
  return out;
}

// Copies the object as it lies in memory, so T must be a plain record whose layout is the page
// layout.
template <typename T>
std::string Bytes(const T& v) {
  return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

// With used left at -1 the header counts the points given. Another value changes that one field
// while length and capacity stay true, which lets a test claim 40 points in a record that holds
// two.
std::string String(int16_t level, int32_t lineNo, const std::vector<SigPoint>& points, int32_t used = -1) {
  SigStringData h{};
  h.length = uint16_t(SigStringBytes(int32_t(points.size())));
  h.kind = kSigKindString;
  h.lineNo = lineNo;
  h.level = level;
  h.capacity = int32_t(points.size());
  h.used = used < 0 ? int32_t(points.size()) : used;
  std::string out = Bytes(h);
  for (const SigPoint& p : points) out += Bytes(p);
  return out;
}

SigPoint Point(uint16_t kind, int32_t x, int32_t y, int32_t value = 0) {
  SigPoint p{};
  p.kind = kind;
  p.x = x;
  p.y = y;
  p.value = value;
  return p;
}

// Holds the arguments and the result of a conversion. A test sets args and info, calls Run and
// reads recs; args keep their values from one Run to the next within a test.
struct Convert : MergeDesign {
  MergeConvertArgs args;
  std::vector<DDMLRec> recs;

  void SetUp() override {
    MergeDesign::SetUp();
    // With the origin at zero, coordinates in a page come out unshifted unless a test sets its own
    // origin.
    info.origin = {0, 0};
    // A minimum of 0 keeps short lines in the result; a larger one makes the taper converters drop
    // lines.
    DDM_Open_EnvironTable(ctx)->lineLenMin = 0;
  }
  using Fn = DDMLHead* (*)(DDMContext*, const TpwMergeInfo*, const MergeConvertArgs&, DDMLHead*, int32_t,
                           const void*, uint32_t);
  // Runs a converter over a page of 'count' records: false when it gave no list.
  bool Run(Fn fn, const std::string& page, int32_t count) {
    // Clearing first means that a converter without a list leaves recs empty instead of holding
    // the last run's records.
    recs.clear();
    DDMLHead* list = fn(ctx, &info, args, nullptr, count, page.data(), uint32_t(page.size()));
    if (!list) return false;
    // The records are copied out because the list is freed on the next line, and tests go on
    // reading recs.
    for (int32_t i = 0; i < list->count; ++i) recs.push_back(DDML_Records(list)[i]);
    MemFree(nullptr, list, "test");
    return true;
  }
};

// The corner at (1000000, 0) is a right angle, so a fillet of radius 100000 cuts 100000 off both
// lines. The first line ends at (900000, 0), the arc turns about (900000, 100000), and the second
// line starts at (1000000, 100000).
TEST_F(Convert, FilletCornerBecomesLineArcLine) {
  const std::string page = Page({String(3, 7,
                                        {Point(kSigPointFirst, 0, 0), Point(kSigPointFillet, 1000000, 0, 100000),
                                         Point(kSigPointLine, 1000000, 1000000)})});
  ASSERT_TRUE(Run(DDM_TPWMarge_SigStringToFig, page, 1));
  ASSERT_EQ(recs.size(), 3u);
  const QNFigRec &in = recs[0].fig, &arc = recs[1].fig, &out = recs[2].fig;
  EXPECT_EQ(in.kind, kFigKindLine);
  EXPECT_EQ(arc.kind, kFigKindArcCcw);  // a left turn
  EXPECT_EQ(out.kind, kFigKindLine);
  EXPECT_EQ(arc.status, 0x20000u);
  for (const DDMLRec& r : recs) {
    EXPECT_EQ(r.level, 3);
    EXPECT_EQ(r.fig.tableNo, 7);
    EXPECT_EQ(r.fig.pinNo, -1);
  }
  EXPECT_EQ(in.u.ends.x1, 0);
  EXPECT_NEAR(in.u.ends.x2, 900000, 1);
  EXPECT_EQ(in.length, in.u.ends.x2);
  EXPECT_NEAR(arc.p.centre.x, 900000, 1);
  EXPECT_NEAR(arc.p.centre.y, 100000, 1);
  // The length of an arc record holds its radius; the quarter arc itself would be about 157080
  // long.
  EXPECT_EQ(arc.length, 100000);
  // The joints are compared exactly, although the positions above allow 1 for rounding:
  // neighbouring records must share the same rounded point or a gap opens between them.
  EXPECT_EQ(arc.u.ends.x1, in.u.ends.x2);
  EXPECT_NEAR(arc.u.ends.y2, 100000, 1);
  EXPECT_EQ(out.u.ends.x1, arc.u.ends.x2);
  EXPECT_EQ(out.u.ends.y1, arc.u.ends.y2);
  EXPECT_EQ(out.u.ends.y2, 1000000);

  args.placement = 1;  // mirrored: the arc turns the other way
  ASSERT_TRUE(Run(DDM_TPWMarge_SigStringToFig, page, 1));
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[1].fig.kind, kFigKindArcCw);
  // Mirroring changes the sign of x, so the centre at 900000 comes to -900000 and the left turn
  // becomes a right one.
  EXPECT_NEAR(recs[1].fig.p.centre.x, -900000, 1);
}

TEST_F(Convert, StringsOutsideTheirRecordOrTheCountAreNotRead) {
  const std::string good = String(1, 1, {Point(kSigPointFirst, 0, 0), Point(kSigPointLine, 500, 0)});
  // The header claims 40 used points where the record has room for two. Its length is still right,
  // so the converter can step over it to the next record.
  const std::string overfull = String(1, 1, {Point(kSigPointFirst, 0, 0), Point(kSigPointLine, 9, 9)}, 40);
  ASSERT_TRUE(Run(DDM_TPWMarge_SigStringToFig, Page({overfull, good}), 2));
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].fig.u.ends.x2, 500);
  // The page holds two strings but the count says one, so the second is not converted.
  ASSERT_TRUE(Run(DDM_TPWMarge_SigStringToFig, Page({good, good}), 1));
  EXPECT_EQ(recs.size(), 1u);
  std::string cut = Page({good});
  // Ten bytes take away the 4-byte end record and the last 6 bytes of the string. The result is an
  // empty list, not a missing one.
  cut.resize(cut.size() - 10);  // the record runs past the page
  ASSERT_TRUE(Run(DDM_TPWMarge_SigStringToFig, cut, 1));
  EXPECT_TRUE(recs.empty());
}

TEST_F(Convert, ViasAndRatsArePlacedAtThePick) {
  SigVia via{};
  via.length = kSigViaBytes;
  via.kind = kSigKindVia;
  via.viaNo = 1030;
  via.x = 20;
  via.y = 10;
  SigVia gone = via;
  // This via is counted in the page's two records but gives no figure.
  gone.status = kSigStsDeleted;
  ::Rats rats{};
  rats.length = kRatsBytes;
  rats.kind = kSigKindRats;
  rats.level = 4;
  rats.lineNo = 2;
  rats.len = 777;
  rats.x1 = 10;
  rats.y1 = 10;
  rats.x2 = 10;
  rats.y2 = 20;
  info.origin = {10, 10};
  // The angle stands above the low 8 bits in thousandths of a degree, so this is a quarter turn
  // without a mirror.
  args.placement = 90000u << 8;
  args.offset = {100, 100};
  args.phNet = 5;
  args.lgNet = 6;
  ASSERT_TRUE(Run(DDM_TPWMarge_SigViaToFig, Page({Bytes(via), Bytes(gone)}), 2));
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].fig.kind, kFigKindVia);
  EXPECT_EQ(recs[0].fig.tableNo, 1030);
  // (20, 10) less the origin (10, 10) is (10, 0); the quarter turn makes it (0, 10), and the
  // offset (100, 100) brings it to (100, 110).
  EXPECT_EQ(recs[0].fig.p.pos.x, 100);
  EXPECT_EQ(recs[0].fig.p.pos.y, 110);
  EXPECT_EQ(recs[0].fig.phNet, 5);
  EXPECT_EQ(recs[0].fig.lgNet, 6);
  EXPECT_EQ(recs[0].level, 0);

  ASSERT_TRUE(Run(DDM_TPWMarge_RatsToFig, Page({Bytes(rats)}), 1));
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].fig.status, 0x8000000u);
  // The length is taken over from the record: the two ends are 10 apart, yet 777 comes through.
  EXPECT_EQ(recs[0].fig.length, 777);
  EXPECT_EQ(recs[0].level, 4);
  EXPECT_EQ(recs[0].fig.u.ends.x1, 100);
  EXPECT_EQ(recs[0].fig.u.ends.y1, 100);
  // The second end (10, 20) becomes (0, 10) after the origin, (-10, 0) after the turn and (90,
  // 100) after the offset.
  EXPECT_EQ(recs[0].fig.u.ends.x2, 90);
  EXPECT_EQ(recs[0].fig.u.ends.y2, 100);

  args.mode = kMergeAsPart;  // placed later with the new part: only the origin comes off
  ASSERT_TRUE(Run(DDM_TPWMarge_SigViaToFig, Page({Bytes(via)}), 1));
  // The turn and the offset are still set in args but are not applied here: (20, 10) less (10, 10)
  // leaves (10, 0).
  EXPECT_EQ(recs[0].fig.p.pos.x, 10);
  EXPECT_EQ(recs[0].fig.p.pos.y, 0);
}

// The fields left at zero put the pad centre at (0, 0) and both line ends on the x axis, so the
// fan comes out symmetrical about y = 0.
FigTaperRec Taper(int32_t w, int32_t R, int32_t form = kFigTaperStraight) {
  FigTaperRec t{};
  t.size = kFigTaperBytes;
  t.kind = kFigTaperKind;
  t.level = 2;
  t.lineNo = 9;
  t.lineForm = form;
  t.ax = -100000;
  t.bx = 1000;
  t.halfLineWidth = w;
  t.halfPadWidth = R;
  return t;
}

// In these cases the side lines start 200, twice the half line width, from the centre, and R = 4w
// adds a last pair at 400 - 100 = 300. The lines meet at 1000 less twice the half pad width: 800,
// 400 and 200.
TEST_F(Convert, StraightFansFromThePadCentreAndEachSide) {
  struct Case {
    const char* what;
    Fn fn;
    FigTaperRec taper;
    int32_t minLength;
    std::vector<FmtXY> starts;  // the fan lines' starts, in order
    int32_t endX;
  } cases[] = {
      {"R = w, signal", DDM_TPWMarge_SigTaperToFig, Taper(100, 100), 0, {{0, 0}, {0, 200}, {0, -200}}, 800},
      {"R = w, figure", DDM_TPWMarge_FigTaperToFig, Taper(100, 100), 0, {{0, 0}, {0, 200}, {0, -200}}, 800},
      {"R = 3w", DDM_TPWMarge_SigTaperToFig, Taper(100, 300), 0, {{0, 0}, {0, 200}, {0, -200}}, 400},
      {"R = 4w: one step and a half", DDM_TPWMarge_FigTaperToFig, Taper(100, 400), 0,
       {{0, 0}, {0, 200}, {0, -200}, {0, 300}, {0, -300}}, 200},
      {"short line dropped", DDM_TPWMarge_SigTaperToFig, Taper(100, 100), 810, {{0, 200}, {0, -200}}, 800},
  };
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  ASSERT_NE(env, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With a minimum of 810 the centre line, 800 long, is dropped. The side lines run from (0,
    // 200) and (0, -200) to (800, 0), about 825 long, and stay.
    env->lineLenMin = c.minLength;
    ASSERT_TRUE(Run(c.fn, Page({Bytes(c.taper)}), 1));
    ASSERT_EQ(recs.size(), c.starts.size());
    for (size_t i = 0; i < recs.size(); ++i) {
      EXPECT_EQ(recs[i].fig.kind, kFigKindLine);
      EXPECT_EQ(recs[i].level, 2);
      EXPECT_EQ(recs[i].fig.tableNo, 9);
      EXPECT_EQ(recs[i].fig.u.ends.x1, c.starts[i].x);
      EXPECT_EQ(recs[i].fig.u.ends.y1, c.starts[i].y);
      EXPECT_EQ(recs[i].fig.u.ends.x2, c.endX);
      EXPECT_EQ(recs[i].fig.u.ends.y2, 0);
    }
  }
  env->lineLenMin = 0;
}

TEST_F(Convert, DegenerateTapersGiveNoListWithoutDividingByZero) {
  FigTaperRec onB = Taper(100, 100);
  onB.ax = onB.bx;  // A = B
  onB.ay = onB.by;
  onB.padX = 5000;  // A outside the pad
  FigTaperRec noRadius = Taper(100, 100, 1);  // a curved taper of arc radius 0
  // A is 100000 from the pad centre, less than the half pad width of 200000.
  FigTaperRec inside = Taper(100, 200000);    // A inside the pad circle
  FigTaperRec unknown = Taper(100, 100, 7);
  struct Case {
    const char* what;
    Fn fn;
    FigTaperRec taper;
  } cases[] = {{"A = B", DDM_TPWMarge_SigTaperToFig, onB},
               {"r = 0", DDM_TPWMarge_FigTaperToFig, noRadius},
               {"A inside the pad", DDM_TPWMarge_FigTaperToFig, inside},
               {"unknown kind", DDM_TPWMarge_FigTaperToFig, unknown}};
  for (const Case& c : cases) EXPECT_FALSE(Run(c.fn, Page({Bytes(c.taper)}), 1)) << c.what;
  // The same taper failed above in this converter, so a list here shows that the status is looked
  // at before the geometry.
  FigTaperRec skipped = onB;
  skipped.status = 2;  // signal tapers marked skipped are left out, not failed
  EXPECT_TRUE(Run(DDM_TPWMarge_SigTaperToFig, Page({Bytes(skipped)}), 1));
}

TEST_F(Convert, CurvedFanArcsRunFromTheTaperArcToThePad) {
  // The line is an arc about O = (0, -100000) of radius 100000, clockwise
  // from A to B (kind 2); the pad sits just below B.
  FigTaperRec t = Taper(100, 300, 2);
  t.cx = 0;
  t.cy = -100000;
  t.radius = 100000;
  t.ax = -70711;
  t.ay = -29289;
  t.bx = 0;
  t.by = 0;
  t.padX = 0;
  t.padY = -50;
  ASSERT_TRUE(Run(DDM_TPWMarge_FigTaperToFig, Page({Bytes(t)}), 1));
  ASSERT_EQ(recs.size(), 3u);  // from C and one on each side
  for (const DDMLRec& r : recs) {
    EXPECT_EQ(r.fig.kind, kFigKindArcCw);
    // As with fillets, length is the radius; the fan arcs keep the radius and the sense of the
    // taper's own line.
    EXPECT_EQ(r.fig.length, 100000);
    // Every arc ends on the pad side and starts on the taper's arc.
    const double fromO = std::hypot(double(r.fig.u.ends.x1), double(r.fig.u.ends.y1) + 100000);
    // The centre lies at y = -100000, hence the 100000 added to y; the 2 allows for rounding in
    // both coordinates.
    EXPECT_NEAR(fromO, 100000, 2);
  }
}

TEST(MergePlacement, NewPointTurnsAboutTheOriginAndMovesToThePick) {
  const FmtXY p = DDM_TPWMargeGetNewPoint(10, 0, 100, 100, 0, 0, 90000, 0);
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.y, 110);
  // The origin comes off before the mirror: 15 - 5 = 10 becomes -10. Mirroring first would give
  // -20.
  const FmtXY m = DDM_TPWMargeGetNewPoint(15, 7, 0, 0, 5, 7, 0, 1);
  EXPECT_EQ(m.x, -10);
  EXPECT_EQ(m.y, 0);
}

}  // namespace
