// The silk-against-resist pass on silk and resist objects laid out by hand
// over the routed fixture board (silk level 4 and resist level 5 on layer 1,
// 0.1 mm clearances in rule 1): which pair of kinds meets under which check
// number, kinds and level, what an unset clearance silences, the phase lines
// and cancel polls of the steps, the search area's border, holes without
// copper, part lines never met with themselves, and the candidate index
// changing nothing the walk over every pair finds.
#include "editor/drc/drc_pass_silk_resist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/progress/progress.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_log.h"
#include "editor/drc/drc_records.h"
#include "editor/drc/drc_run.h"
#include "editor/drc/drc_run_parts.h"
#include "editor/shell/engine_env.h"
#include "editor/drc/drc_silk_levels.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/editor/drc/drc_conv_fixture.h"
#include "tests/editor/drc/drc_prims.h"
#include "tests/support/test_env.h"
#include "tests/editor/drc/drc_conflict_bytes.h"

namespace {

constexpr int16_t kSilk = 4, kResist = 5, kStray = 6;  // kStray is in neither level list
constexpr int32_t kPart = 1;
constexpr int32_t kBigPad = 3;  // a 2 mm pad row

struct Port : ProgressPort {
  int polls = 0;
  int cancelFrom = 0;  // the poll from which the user has cancelled; 0 never
  void Text(const char*) override {}
  void Pos(int32_t, int32_t) override {}
  int IsCancel() override { return ++polls >= cancelFrom && cancelFrom > 0 ? 1 : 0; }
};

// What a finding is recorded as, and the two item codes its clearance is
// looked up by.
struct Finding {
  int check;
  int16_t kindA, kindB;
  int32_t level;
  int32_t codeA, codeB;
  bool operator==(const Finding&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Finding& f) {
  return os << "{" << f.check << ", " << f.kindA << "/" << f.kindB << ", level " << f.level << ", " << f.codeA << "/"
            << f.codeB << "}";
}

// The clearance codes of every pair the pass looks up.
constexpr int32_t kPairs[][2] = {{33, 113}, {33, 114}, {33, 116}, {33, 117}, {51, 113},
                                 {51, 114}, {51, 116}, {51, 117}, {65, 117}};

struct SilkResistPass : drc_test::ConvBoard {
  Port port;
  std::string dir;

  DrcShapeTables& T() { return DrcRun_State().shapes; }
  std::vector<DrcErrRec>& Recs() { return DrcErr_LevelList().recs; }

  void SetUp() override {
    ConvBoard::SetUp();
    board.SetLevel(kSilk, 1, 5);
    board.SetLevel(kResist, 1, 3);
    board.SetLevel(kStray, 1, 2);
    board.LevelHead()->levelUseNum = 6;
    for (const auto& p : kPairs) board.SetClearance(1, p[0], p[1], rt_board::kClearance);
    TszTblRec* big = TSZ_Get_TszTblRec(TSZ_Get_TszClass(), kBigPad);
    big->outX = big->outY = 200000;
    big->flags = kTszUseFlash;
    DrcSilk_SetLevels({kSilk}, {kResist});
    DrcConv_Run().currentLevel = kSilk;
    T().maxLineWidth = rt_board::kLineWidth;
    T().largestPad = T().largestVia = rt_board::kPadWidth;
    std::tm t{};
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 15, t.tm_hour = 13;
    plat::FixClock(t);
    dir = tolva::test::TempDir();
    std::remove((dir + "pass.drc").c_str());
  }
  void TearDown() override {
    DrcIndex_SetLiteral(0);
    plat::ReleaseClock();
    ConvBoard::TearDown();
  }

  // ---- Shapes ----
  static DrcFlashRec Pad(uint16_t kindWord, int32_t x, int32_t y, int32_t part) {
    DrcFlashRec p{};
    p.kindWord = kindWord;
    p.x = x, p.y = y;
    p.aperture = 2;
    p.part = part;
    p.net = p.logicalNet = -1;
    p.pin = -1;
    return p;
  }
  DrcFlashRec& AddPin(int32_t x, int32_t y) { return T().pinPads.Append() = Pad(kDrcFlashPinFirst, x, y, kPart); }
  DrcFlashRec& AddVia(int32_t x, int32_t y) { return T().viaPads.Append() = Pad(kDrcFlashVia, x, y, 0); }
  static DRCLA Stroke(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t part) {
    DRCLA l = drc_test::Line(x1, y1, x2, y2);
    l.level = level;
    l.width = rt_board::kLineWidth;
    l.net = l.logicalNet = -1;
    l.pin = -1;
    l.part = part;
    return l;
  }
  DRCLA& AddItem(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return T().lineItems.Append() = Stroke(level, x1, y1, x2, y2, 0);
  }
  DRCLA& AddPartLine(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return T().partLines.Append() = Stroke(level, x1, y1, x2, y2, kPart);
  }
  static DrcFillPiece Square(int16_t level, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t part) {
    DrcFillPiece f;
    f.prims = {Stroke(level, x0, y0, x1, y0, part), Stroke(level, x1, y0, x1, y1, part),
               Stroke(level, x1, y1, x0, y1, part), Stroke(level, x0, y1, x0, y0, part)};
    for (DRCLA& e : f.prims) e.width = 0;
    f.prims.back().flags |= kDrclaFlagLastEdge;
    f.secondCount = 3;
    f.level = level;
    f.part = part;
    return f;
  }
  // A fill set of the layer with one square piece.
  void AddSet(int16_t level, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    DrcFillSet s;
    s.level = level;
    s.pieces.push_back(Square(level, x0, y0, x1, y1, 0));
    T().layerFills.push_back(std::move(s));
  }
  void AddPartFill(int16_t level, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    T().partFillSet.pieces.push_back(Square(level, x0, y0, x1, y1, kPart));
  }

  // One object of every kind, all crossing the origin, and the same again on
  // a level of neither list; the part fills when asked.
  void Scene(bool partFills = true) {
    T().partFillSet.level = kSilk;
    for (int16_t level : {kSilk, kStray}) {
      AddItem(level, -100000, 0, 100000, 0);
      AddPartLine(level, -100000, -100000, 100000, 100000);
    }
    for (int16_t level : {kResist, kStray}) {
      AddItem(level, 0, -100000, 0, 100000);
      AddPartLine(level, -100000, 100000, 100000, -100000);
    }
    AddSet(kSilk, -50000, -50000, 50000, 50000);
    AddSet(kResist, -40000, -60000, 40000, 60000);
    AddSet(kStray, -45000, -55000, 45000, 55000);
    if (partFills) {
      AddPartFill(kSilk, -30000, -70000, 30000, 70000);
      AddPartFill(kResist, -70000, -30000, 70000, 30000);
      AddPartFill(kStray, -65000, -35000, 65000, 35000);
    }
    AddPin(0, 0);
    AddVia(0, 0);
    T().figureLineCount = T().lineItems.count;
  }
  // What the pass finds in the scene, in its order.
  static std::vector<Finding> SceneFindings(bool partFills = true) {
    std::vector<Finding> f = {
        {34, 11, 20, kSilk, 33, 113},  // step 1
        {38, 11, 26, kSilk, 51, 113},  // step 2
        {44, 26, 14, kSilk, 51, 117},  // step 3
        {38, 26, 25, kSilk, 51, 113},  {44, 18, 14, kSilk, 51, 117}, {38, 18, 25, kSilk, 51, 113},
        {34, 19, 20, kSilk, 33, 113},  // step 4
        {37, 13, 20, kSilk, 33, 116},  {43, 20, 25, kSilk, 33, 113},  // step 5
        {38, 19, 26, kSilk, 51, 113},  {38, 11, 18, kSilk, 51, 113},  // step 6
        {38, 19, 18, kSilk, 51, 113},  // step 7
        {43, 20, 14, kSilk, 33, 117},  {34, 11, 17, kSilk, 33, 113},  // step 8
        {34, 19, 17, kSilk, 33, 113},  // step 9
        {37, 13, 17, kSilk, 33, 116},  {41, 13, 26, kResist, 51, 116},  // step 10
        {41, 13, 18, kResist, 51, 116}, {34, 17, 25, kSilk, 33, 113}, {43, 17, 14, kSilk, 33, 117},
        {39, 12, 26, kSilk, 51, 114},   // step 11
        {39, 12, 18, kSilk, 51, 114},   // step 12
        {35, 12, 17, kSilk, 33, 114},   // step 13
        {35, 12, 20, kSilk, 33, 114},
    };
    if (!partFills) {
      std::erase_if(f, [](const Finding& x) { return x.kindA == 25 || x.kindA == 26 || x.kindB == 25 || x.kindB == 26; });
    }
    return f;
  }
  // The findings recorded (codes from the expected list of the same check and kinds).
  std::vector<Finding> Found(const std::vector<Finding>& codes) {
    std::vector<Finding> out;
    for (const DrcErrRec& r : Recs()) {
      Finding f{DrcPair_CheckNo(r.pair), r.pair.kindA, r.pair.kindB, r.pair.level, 0, 0};
      for (const Finding& c : codes)
        if (c.check == f.check && c.kindA == f.kindA && c.kindB == f.kindB) f.codeA = c.codeA, f.codeB = c.codeB;
      out.push_back(f);
    }
    return out;
  }

  // ---- Report ----
  std::string Path(const char* name) const { return plat::WindowsPath(dir + name); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int Run() { return DrcPass_SilkResist(ctx, &port, 0, 1, 1, Path("pass.drc").c_str()); }
  // The phase lines (kinds a, b, number A; number B is the resist level).
  std::string Want(const std::vector<std::array<int16_t, 3>>& phases) {
    std::remove((dir + "want.drc").c_str());
    for (const auto& p : phases) DrcLog_ConnectCheck(p[0], p[1], p[2], kResist, 0, 0, Path("want.drc").c_str());
    return Read(dir + "want.drc");
  }
};

TEST_F(SilkResistPass, EveryPairOfKindsMeetsUnderItsCheckNumberAndLevel) {
  Scene();
  EXPECT_EQ(Run(), 1);
  const std::vector<Finding> want = SceneFindings();
  EXPECT_EQ(Found(want), want);
  // The sides as the objects give them: owner parts of pins, part lines and
  // part fills, none for VIAs, figure lines and the layer's fills.
  for (const DrcErrRec& r : Recs()) {
    for (auto [kind, part] : {std::pair{r.pair.kindA, r.pair.attrA}, std::pair{r.pair.kindB, r.pair.attrB}}) {
      const bool owned = kind == 11 || kind == 19 || kind == 20 || kind == 25 || kind == 26;
      EXPECT_EQ(part, owned ? kPart : 0) << kind;
    }
    EXPECT_EQ(r.pair.clearance, rt_board::kClearance);
    EXPECT_EQ(DrcPair_Rule(r.pair), 1);
  }
}

// An unset clearance silences exactly the sections looked up by its codes
// (51/113: the resist pins against silk fills, the part resist lines against
// silk fills and the part resist fills against silk fills), and no other.
TEST_F(SilkResistPass, AnUnsetClearanceSilencesExactlyItsOwnSections) {
  const std::vector<Finding> all = SceneFindings();
  for (const auto& pair : kPairs) {
    SCOPED_TRACE(testing::Message() << pair[0] << "/" << pair[1]);
    DrcShapes_FreeLayer(&T());
    Recs().clear();
    board.SetClearance(1, pair[0], pair[1], -1);
    Scene();
    EXPECT_EQ(Run(), 1);
    std::vector<Finding> want = all;
    std::erase_if(want, [&](const Finding& f) { return f.codeA == pair[0] && f.codeB == pair[1]; });
    EXPECT_EQ(Found(all), want);
    board.SetClearance(1, pair[0], pair[1], rt_board::kClearance);
  }
}

TEST_F(SilkResistPass, EachStepWritesItsPhaseLineAndStepTwoOnlyWithPartFills) {
  for (bool partFills : {true, false}) {
    SCOPED_TRACE(partFills);
    DrcShapes_FreeLayer(&T());
    Recs().clear();
    std::remove((dir + "pass.drc").c_str());
    Scene(partFills);
    port.polls = 0;
    EXPECT_EQ(Run(), 1);
    std::vector<std::array<int16_t, 3>> phases = {{17, 11, kSilk}};
    if (partFills) phases.push_back({11, 26, kSilk});
    // Steps 5 and 11 write theirs with an empty part-fill set too.
    const std::vector<std::array<int16_t, 3>> rest = {
        {18, 14, kSilk}, {20, 13, kSilk}, {20, 25, kSilk}, {26, 19, kSilk},                        // 3-5
        {18, 11, kSilk}, {18, 11, kResist}, {18, 11, kStray},                                      // 6
        {20, 14, kSilk}, {18, 19, kSilk}, {20, 14, kSilk}, {18, 19, kSilk}, {20, 14, kSilk}, {18, 19, kSilk},  // 7
        {17, 11, kSilk}, {17, 13, kSilk}, {18, 13, kSilk}, {26, 12, kSilk},                        // 8-11
        {18, 12, kSilk}, {18, 12, kResist}, {18, 12, kStray}, {17, 12, kSilk},                     // 12-13
    };
    phases.insert(phases.end(), rest.begin(), rest.end());
    EXPECT_EQ(Read(dir + "pass.drc"), Want(phases));
    EXPECT_EQ(Found(SceneFindings()), SceneFindings(partFills));
    EXPECT_EQ(port.polls, partFills ? 13 : 12);
  }
}

// The cancel is polled after each step; the fill-set loops of steps 6, 7 and
// 12 finish every set first.
TEST_F(SilkResistPass, ACancelInTheFillSetStepIsNoticedAfterTheLastSet) {
  Scene();
  port.cancelFrom = 6;  // steps 1-5 polled, then the end of step 6
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(port.polls, 6);
  const std::string got = Read(dir + "pass.drc");
  EXPECT_EQ(got, Want({{17, 11, kSilk}, {11, 26, kSilk}, {18, 14, kSilk}, {20, 13, kSilk}, {20, 25, kSilk},
                       {26, 19, kSilk}, {18, 11, kSilk}, {18, 11, kResist}, {18, 11, kStray}}));
  ASSERT_FALSE(Recs().empty());
  EXPECT_EQ(Found(SceneFindings()).back(), (Finding{38, 11, 18, kSilk, 51, 113}));
}

TEST_F(SilkResistPass, AResistPinThatIsAHoleWithoutCopperIsNeverCompared) {
  Scene();
  T().pinPads[0].flags = kDrcFlashBareHole;
  EXPECT_EQ(Run(), 1);
  std::vector<Finding> want = SceneFindings();
  std::erase_if(want, [](const Finding& f) { return f.kindA == kDrcElemResistPin; });
  EXPECT_EQ(Found(SceneFindings()), want);
}

// A 2 mm pad counted as no larger than the holes (the largest pin and VIA
// pads left at 0): its copper reaches the silk object wherever it lies, but
// it is compared only while its centre is inside the object's grown box, the
// border included. For the VIAs the clearance of codes 33/115 widens that
// box, while the record keeps the clearance of 33/114.
TEST_F(SilkResistPass, APadIsComparedUpToTheBorderOfTheGrownBox) {
  T().largestPad = T().largestVia = 0;
  constexpr int32_t kHoleClearance = 40000;
  board.SetClearance(1, 33, 115, kHoleClearance);
  const int32_t hole = rt_board::kDrill, w = rt_board::kLineWidth, c = rt_board::kClearance;
  struct Case {
    const char* what;
    int32_t reach;  // from the object's extent to the box border
    bool via;
    void (*add)(SilkResistPass*);
    void (*check)(SilkResistPass*);
  };
  const Case cases[] = {
      {"pin, silk line", c + w / 2 + hole / 2, false, [](SilkResistPass* s) { s->AddItem(kSilk, -50000, 0, 50000, 0); },
       [](SilkResistPass* s) { DrcChk_SilkLineResistPin(s->ctx, &s->port, 0); }},
      // The fill's box grows by the margin twice.
      {"pin, silk fill", 2 * (c + hole / 2 + w), false,
       [](SilkResistPass* s) { s->AddSet(kSilk, -50000, 0, 50000, 50000); },
       [](SilkResistPass* s) { DrcChk_ResistPinSilkFill(s->ctx, &s->port, kSilk, &s->T().layerFills[0]); }},
      {"VIA, silk line", w / 2 + hole / 2 + kHoleClearance, true,
       [](SilkResistPass* s) { s->AddItem(kSilk, -50000, 0, 50000, 0); },
       [](SilkResistPass* s) { DrcChk_ResistViaSilkLine(s->ctx, &s->port); }},
  };
  for (const Case& k : cases) {
    for (int32_t beyond : {0, 1}) {
      SCOPED_TRACE(testing::Message() << k.what << " +" << beyond);
      DrcShapes_FreeLayer(&T());
      Recs().clear();
      k.add(this);
      T().figureLineCount = T().lineItems.count;
      (k.via ? AddVia(0, -k.reach - beyond) : AddPin(0, -k.reach - beyond)).aperture = kBigPad;
      k.check(this);
      ASSERT_EQ(Recs().size(), beyond == 0 ? 1u : 0u);
      if (beyond == 0) {
        EXPECT_EQ(Recs()[0].pair.clearance, c);
      }
    }
  }
}

// Part resist lines against part silk lines: every resist line meets every
// silk line, whichever comes first, and never itself, even where one level
// is in both lists.
TEST_F(SilkResistPass, PartLinesAreNeverComparedWithThemselves) {
  AddPartLine(kSilk, -100000, 0, 100000, 0);
  AddPartLine(kResist, 0, -100000, 0, 100000);
  AddPartLine(kSilk, -100000, 100, 100000, 100);
  DrcChk_SilkLineResistLine(ctx, &port, 1);
  ASSERT_EQ(Recs().size(), 2u);
  EXPECT_EQ(Recs()[0].pair.prim_a, &T().partLines[1]);
  EXPECT_EQ(Recs()[0].pair.prim_b, &T().partLines[0]);
  EXPECT_EQ(Recs()[1].pair.prim_b, &T().partLines[2]);

  Recs().clear();
  DrcSilk_SetLevels({kSilk, kResist}, {kSilk, kResist});
  DrcChk_SilkLineResistLine(ctx, &port, 1);
  EXPECT_EQ(Recs().size(), 6u);
  for (const DrcErrRec& r : Recs()) EXPECT_NE(r.pair.prim_a, r.pair.prim_b);
}

// The marks the checks leave: the primitives of the list marked last that
// met the last area, the others cleared (whatever they carried before).
TEST_F(SilkResistPass, TheMarksOfTheLastAreaStayOnTheLines) {
  AddItem(kResist, 0, -100000, 0, 100000);
  AddItem(kResist, 900000, 0, 900000, 100000).flags = kDrcSilkMark;
  AddSet(kSilk, -50000, -50000, 50000, 50000);
  AddSet(kSilk, 700000, -50000, 750000, 50000);
  board.SetClearance(1, 33, 113, -1);
  board.SetClearance(1, 33, 117, -1);
  DrcChk_SilkResistLineFill(ctx, &port);
  ASSERT_EQ(Recs().size(), 1u);
  EXPECT_EQ(T().lineItems[0].flags & kDrcSilkMark, 0u) << "the last piece is far from the first line";
  EXPECT_EQ(T().lineItems[1].flags & kDrcSilkMark, 0u);
  const DrcCheckArea& a = DrcRun_State().area;
  EXPECT_LT(a.minX, 700000);
  EXPECT_GT(a.maxX, 750000);
}

// ---- Indexed and literal walks ------------------------------------------------------

template <typename T>
void Put(std::string* out, const T& v) {
  out->append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Every field of the findings, the marks on both line lists and the check area.
std::string Results() {
  std::string s;
  s += drc_test::ConflictListBytes();
  s += "|marks|";
  const DrcShapeTables& t = DrcRun_State().shapes;
  for (const DrcTable<DRCLA>* lines : {&t.lineItems, &t.partLines})
    for (int32_t i = 0; i < lines->count; ++i) Put(&s, (*lines)[i].flags);
  const DrcCheckArea& a = DrcRun_State().area;
  Put(&s, a.minX), Put(&s, a.minY), Put(&s, a.maxX), Put(&s, a.maxY);
  return s;
}

struct SilkResistEquivalence : SilkResistPass {
  DrcShapeTables design;

  // Random silk and resist objects (some on a level of neither list, some
  // arcs, some holes and bare holes) over a small board; random clearances,
  // some unset.
  void Design(uint32_t seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (const auto& p : kPairs) board.SetClearance(1, p[0], p[1], pick(0, 5) == 0 ? -1 : pick(0, 60000));
    board.SetClearance(1, 33, 115, pick(-1, 30000));
    board.SetClearance(1, 51, 115, pick(-1, 30000));
    const int32_t span = pick(300000, 3000000);
    auto level = [&] {
      const int k = pick(0, 8);
      return k < 4 ? kSilk : k < 8 ? kResist : kStray;
    };
    auto xy = [&] { return pick(0, span); };
    DrcShapeTables& t = design;
    t = DrcShapeTables{};
    auto stroke = [&](int32_t part) {
      const int32_t x = xy(), y = xy();
      DRCLA l = Stroke(level(), x, y, x + pick(-200000, 200000), y + pick(-200000, 200000), part);
      if (pick(0, 5) == 0) {
        const int32_t r = pick(10000, 100000);
        l = drc_test::Arc(x, y, r, x + r, y, x, y + r);
        l.level = level(), l.width = pick(0, 1) ? 20000 : 5000, l.part = part, l.net = l.logicalNet = -1;
      }
      l.width = pick(0, 40000);
      return l;
    };
    for (int i = 0, n = pick(0, 60); i < n; ++i) t.lineItems.Append() = stroke(0);
    t.figureLineCount = t.lineItems.count - pick(0, 3) * (t.lineItems.count > 3);
    for (int i = 0, n = pick(0, 60); i < n; ++i) t.partLines.Append() = stroke(pick(1, 4));
    auto square = [&](int32_t part) {
      const int32_t x = xy(), y = xy();
      return Square(level(), x, y, x + pick(1000, 300000), y + pick(1000, 300000), part);
    };
    for (int s = 0, n = pick(0, 4); s < n; ++s) {
      DrcFillSet set;
      set.level = level();
      for (int i = 0, m = pick(0, 6); i < m; ++i) {
        set.pieces.push_back(square(0));
        set.pieces.back().level = static_cast<int16_t>(set.level);
        for (DRCLA& e : set.pieces.back().prims) e.level = static_cast<int16_t>(set.level);
      }
      t.layerFills.push_back(std::move(set));
    }
    t.partFillSet.level = kSilk;
    for (int i = 0, n = pick(0, 10); i < n; ++i) t.partFillSet.pieces.push_back(square(pick(1, 4)));
    for (int i = 0, n = pick(0, 20); i < n; ++i) {
      t.textBoxes.push_back(square(0));
      t.partTextBoxes.push_back(square(0));
    }
    auto pad = [&](uint16_t kind, int32_t part) {
      DrcFlashRec p = Pad(kind, xy(), xy(), part);
      p.aperture = pick(0, 4) == 0 ? kBigPad : 2;
      if (pick(0, 6) == 0) p.holeX = p.holeY = 30000, p.aperture = 0, p.kindWord |= kDrcFlashHoleRec;
      if (pick(0, 10) == 0) p.flags = kDrcFlashBareHole;
      return p;
    };
    for (int i = 0, n = pick(0, 40); i < n; ++i) t.pinPads.Append() = pad(kDrcFlashPinFirst, pick(1, 4));
    for (int i = 0, n = pick(0, 40); i < n; ++i) t.viaPads.Append() = pad(kDrcFlashVia, 0);
    t.maxLineWidth = 40000;
    t.largestPad = t.largestVia = pick(0, 1) ? 200000 : 60000;
  }

  // One run over a copy of the design, in the given mode.
  std::string Run(int literal, bool texts) {
    T() = design;
    Recs().clear();
    DrcRun_State().area = DrcCheckArea{};
    DrcIndex_SetLiteral(literal);
    EXPECT_EQ(SilkResistPass::Run(), 1);
    if (texts) DrcChk_SilkTextFillResistFill(ctx, &port);
    return Results();
  }
};

TEST_F(SilkResistEquivalence, IndexedAndLiteralRunsGiveIdenticalResultsOnFiftySeededDesigns) {
  int withFindings = 0;
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    Design(seed);
    const bool texts = seed % 2 == 0;
    const std::string indexed = Run(0, texts);
    const size_t found = Recs().size();
    EXPECT_EQ(indexed, Run(1, texts)) << "seed " << seed;
    if (found > 0) ++withFindings;
  }
  EXPECT_GT(withFindings, 25) << "the designs find conflicts to compare";
}

}  // namespace

// ---- The whole run ------------------------------------------------------------------

struct QuietUi {
  static inline Port* port = nullptr;
  static ProgressPort* Start(plat::Hwnd, const char*, int) { return port; }
  static void End() {}
  static bool Ask(plat::Hwnd, const std::string&) { return true; }
  static void Stopped(plat::Hwnd) {}
};
constexpr DrcRunUi kQuietUi{&QuietUi::Start, &QuietUi::End, &QuietUi::Ask, &QuietUi::Stopped};

// The silk group of a whole run on the design: a silk level and a resist
// level of layer 1, each with a fill and a figure line, the four crossing.
struct SilkResistRun : SilkResistPass {
  void SetUp() override {
    SilkResistPass::SetUp();
    ENGENV_SetWorkStore(store);
    QuietUi::port = &port;
    DrcRun_SetUi(&kQuietUi);
    Drc_SetLogicNetCountForTest(0);
    DRCParam* p = board.Param();
    std::memset(p->outputs, 0, sizeof p->outputs);
    std::strcpy(p->outputs[kDrcOutErrors].path, Path("run.drc").c_str());
    std::remove((dir + "run.drc").c_str());
    board.Levels()[kResist].viaLayerIdx = 1;
    board.Levels()[kStray].flags = 0;
  }
  void TearDown() override {
    DrcRun_SetUi(nullptr);
    ENGENV_SetWorkStore(nullptr);
    SilkResistPass::TearDown();
  }
  std::string Report() const { return plat::FromSjis(Read(dir + "run.drc")); }
};

// Both levels' fills reach the pass (each level's conversion adds its set to
// the layer's list), and its figure lines are silk and resist lines.
TEST_F(SilkResistRun, TheRunFindsSilkAgainstResistOnEveryLevelOfTheLayer) {
  board.AddFill(kSilk, -1, 0, 0, 1000000, 1000000);
  board.AddFill(kResist, -1, 500000, 500000, 1500000, 1500000);
  board.AddFigureLine(kSilk, -2000000, 3000000, 2000000, 3000000);
  board.AddFigureLine(kResist, 0, 2000000, 0, 4000000);
  board.Param()->flags = kDrcSilkResist | kDrcCommonLevel;
  board.Param()->commonErrorLevel = 3;  // the markers' level
  int32_t total = -1, warning = 0, outline = 0;
  EXPECT_EQ(DrcRun_Execute(nullptr, board.Param(), &total, &warning, &outline), 1);
  const std::string report = Report();
  EXPECT_NE(report.find("1 シルク塗り込みとレジスト塗り込み"), std::string::npos) << report;
  EXPECT_NE(report.find("2 レジストラインとシルクライン"), std::string::npos) << report;
  EXPECT_EQ(total, 2);
}
