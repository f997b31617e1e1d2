// The silk-text pass on the routed fixture board with two silk levels (3
// and 5) and a resist level (4) on layer 1: the steps and the bar of the
// board-text loop, the VIA checks an unset clearance leaves out, texts
// measured against each other from both sides and never against
// themselves, part texts taken on the first silk level only, and the pad
// margin of the part texts grown by their own stroke width. Then the
// candidate indexes of both silk passes against the walk over every pair on
// seeded designs.
#include "editor/drc/drc_pass_silk_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/progress/progress.h"
#include "core/db/pages/text_line_rect.h"
#include "core/db/figures/figure_check_lines.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/page_lists.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/text_line_table.h"
#include "editor/drc/drc_conv_lines.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_log.h"
#include "editor/drc/drc_pass_silk_silk.h"
#include "editor/drc/drc_silk_levels.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "tests/editor/drc/drc_board_pads.h"
#include "tests/editor/drc/drc_conv_fixture.h"
#include "tests/support/test_env.h"

namespace {

constexpr int16_t kSilk = 3, kResist = 4, kSilk2 = 5;
constexpr int32_t kW = 10000;  // line width of the layer's lines
constexpr int32_t kClr = rt_board::kClearance;

struct Port : ProgressPort {
  std::vector<int32_t> steps;
  int polls = 0;
  int cancelFrom = 0;  // the poll from which the user has cancelled; 0 never
  void Text(const char*) override {}
  void Pos(int32_t done, int32_t) override { steps.push_back(done); }
  int IsCancel() override { return cancelFrom > 0 && ++polls >= cancelFrom ? 1 : 0; }
};

struct Phase {
  int16_t a, b, na, nb;
};

struct SilkText : drc_test::ConvBoard {
  std::string dir;
  DrcShapeTables& T() { return DrcRun_State().shapes; }
  std::vector<DrcErrRec>& Recs() { return DrcErr_LevelList().recs; }

  void SetUp() override {
    ConvBoard::SetUp();
    std::tm t{};
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 15, t.tm_hour = 13;
    plat::FixClock(t);
    dir = tolva::test::TempDir();
    board.LevelHead()->levelUseNum = 5;
    board.SetLevel(kSilk, 1, 5);
    board.SetLevel(kResist, 1, 3);
    board.SetLevel(kSilk2, 1, 5);
    for (int32_t b : {113, 114, 115, 116, 117, 65}) board.SetClearance(1, 65, b, kClr);
    DrcSilk_SetLevels({kSilk, kSilk2}, {kResist});
    DrcConv_Run().currentLevel = kSilk;
    T().maxLineWidth = kW;
    T().largestVia = T().largestPad = rt_board::kPadWidth;
    const FontPoint bar[] = {{20, 0}, {0, 0}, {0, 32}};
    ASSERT_EQ(FNT_Entry('I', 3, bar), 1);
  }
  void TearDown() override {
    DrcIndex_SetLiteral(0);
    plat::ReleaseClock();
    ConvBoard::TearDown();
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string Want(const std::vector<Phase>& phases) {
    const std::string path = plat::WindowsPath(dir + "want.drc");
    std::remove((dir + "want.drc").c_str());
    for (const Phase& p : phases) DrcLog_ConnectCheck(p.a, p.b, p.na, p.nb, 0, 0, path.c_str());
    return Read(dir + "want.drc");
  }
  int Run(ProgressPort* port = nullptr) {
    std::remove((dir + "pass.drc").c_str());
    return DrcPass_SilkText(ctx, port, 0, 1, 1, plat::WindowsPath(dir + "pass.drc").c_str());
  }
  std::string Got() { return Read(dir + "pass.drc"); }

  static TextRec Text(int32_t x, int32_t y = 0) {
    TextRec t{};
    t.textLineNo = 1;
    t.x = x, t.y = y;
    t.height = 3200;
    t.count = 1;
    t.codes[0] = 'I';
    t.corner[0] = {x, y + 3200}, t.corner[1] = {x, y}, t.corner[2] = {x + 2000, y + 3200};
    t.corner[3] = {x + 2000, y};
    return t;
  }
  // A text "I" on the level: one stroke from (x, y) to (x, y + 3200).
  void AddText(int16_t level, int32_t x, int32_t y = 0) {
    TextRec t = Text(x, y);
    DataPH* page = nullptr;
    ASSERT_NE(PDT_InsertNewData(level, &t, &page), nullptr);
  }
  static DRCLA Line(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width = kW) {
    DRCLA d{};
    drcLineDataSet(x1, y1, x2, y2, level, 1, width, &d);
    d.net = d.logicalNet = -1;
    d.pin = -1;
    return d;
  }
  void AddVia(int32_t x, int32_t y) {
    DrcFlashRec& p = T().viaPads.Append();
    p = DrcFlashRec{};
    p.kindWord = kDrcFlashVia;
    p.x = x, p.y = y;
    p.aperture = 2;
    p.net = p.logicalNet = -1;
    p.pin = -1;
  }
  std::vector<int> CheckNumbers() {
    std::vector<int> out;
    for (const DrcErrRec& r : Recs()) out.push_back(DrcPair_CheckNo(r.pair));
    return out;
  }
  // The phase lines of the part-text steps with every clearance set.
  static std::vector<Phase> PartTextSteps() {
    return {{21, 22, kSilk, kResist}, {23, 22, kSilk, kResist}, {23, 21, kSilk, kSilk}, {23, 12, kSilk, kResist},
            {23, 11, kSilk, kResist}, {23, 13, kSilk, kResist}, {23, 14, kSilk, kResist}};
  }
};

TEST_F(SilkText, BoardTextsAddNoStepAndMoveTheBarByTheirCount) {
  struct Case {
    int texts;  // on the layer, added to the earlier cases' texts
    std::vector<int32_t> steps;
  };
  std::vector<int32_t> twenty;
  for (int32_t i = 0; i < 20; ++i) twenty.push_back(i);
  int have = 0;
  for (const Case& c : {Case{0, {}}, Case{3, {20}}, Case{40, twenty}}) {
    for (; have < c.texts; ++have) AddText(have % 2 ? kSilk2 : kSilk, 100000 * have, 0);
    Port port;
    EXPECT_EQ(Run(&port), 1) << c.texts;
    EXPECT_EQ(Got(), Want(PartTextSteps())) << c.texts;
    EXPECT_EQ(port.steps, c.steps) << c.texts << " texts";
    EXPECT_TRUE(Recs().empty());
  }
}

TEST_F(SilkText, ACancelIsNoticedAfterTheTextsLineCheckNotAtThePadChecksPolls) {
  AddText(kSilk, 0);
  Port port;
  port.cancelFrom = 1;
  EXPECT_EQ(Run(&port), 0);
  EXPECT_EQ(port.polls, 3) << "the VIA and pin checks' polls go unheeded";
  EXPECT_EQ(Got(), Want({PartTextSteps().front()})) << "no part-text step";
}

TEST_F(SilkText, ALayerWithoutSilkLevelWritesItsFirstPhaseLineOnly) {
  board.SetLevel(kSilk, 1, 5, false);
  board.SetLevel(kSilk2, 1, 5, false);
  DrcSilk_SetLevels({}, {kResist});
  AddText(kSilk, 0);
  AddVia(39000, 1600);
  T().partTextStrokes.Append() = Line(kSilk, 0, 0, 0, 3200, 0);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Got(), Want({{21, 22, 0, kResist}}));
  EXPECT_TRUE(Recs().empty());
}

TEST_F(SilkText, AnUnsetViaClearanceSkipsBothViaChecksOnly) {
  AddText(kSilk, 0);                                              // stroke (0, 0) - (0, 3200)
  AddVia(40000, 1600);                                            // 10 µm of gap less half the stroke
  T().lineItems.Append() = Line(kResist, -15000, 0, -15000, 3200);  // the same on the other side
  T().partTextStrokes.Append() = Line(kSilk, 0, 500000, 0, 503200, 0);
  AddVia(39000, 501600);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(CheckNumbers(), (std::vector<int>{31, 33, 31}));
  EXPECT_EQ(Recs()[0].pair.kindA, kDrcElemResistVia);
  EXPECT_EQ(Recs()[0].pair.kindB, kDrcElemSilkTextLine);
  EXPECT_EQ(Recs()[2].pair.kindB, kDrcElemPartSilkText);
  EXPECT_EQ(Recs()[2].pair.level, kSilk) << "the current level";
  Recs().clear();
  board.SetClearance(1, 65, 114, -1);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(CheckNumbers(), std::vector<int>{33});
  std::vector<Phase> steps = PartTextSteps();
  steps.erase(steps.begin() + 3);
  EXPECT_EQ(Got(), Want(steps));
}

TEST_F(SilkText, OverlappingTextsAreMeasuredFromBothSidesAndNeverAgainstThemselves) {
  AddText(kSilk, 0);       // first of its page
  AddText(kSilk2, 0);      // first of another page, on top of it
  AddText(kSilk, 500000);  // alone
  EXPECT_EQ(Run(), 1);
  ASSERT_EQ(CheckNumbers(), (std::vector<int>{47, 47}));
  EXPECT_EQ(Recs()[0].pair.level, kSilk) << "the first text's turn";
  EXPECT_EQ(Recs()[1].pair.level, kSilk2) << "the second text's turn";
  EXPECT_EQ(Recs()[0].pair.kindA, kDrcElemSilkTextLine);
  EXPECT_EQ(Recs()[0].pair.kindB, kDrcElemSilkTextLine);
}

TEST_F(SilkText, PartTextsCountOnTheFirstSilkLevelOnlyAndNeverMeetEachOther) {
  T().partTextStrokes.Append() = Line(kSilk2, 0, 0, 0, 3200, 0);  // near a VIA, on the second silk level
  AddVia(39000, 1600);
  T().partTextStrokes.Append() = Line(kSilk, 0, 100000, 0, 103200, 0);
  T().partTextStrokes.Append() = Line(kSilk, 0, 100000, 0, 103200, 0);  // on top of the other
  AddVia(39000, 101600);
  EXPECT_EQ(Run(), 1);
  ASSERT_EQ(CheckNumbers(), (std::vector<int>{31, 31}));
  EXPECT_EQ(Recs()[0].pair.prim_b, nullptr) << "part-text strokes are not kept";
  EXPECT_EQ(Recs()[0].pair.prim_a, &T().viaPads[1]);
  EXPECT_EQ(Recs()[1].pair.prim_a, &T().viaPads[1]);
}

// The pad margin counts the part texts' strokes too: a VIA whose copper lies
// within the clearance of a wide part-text stroke, its centre farther than
// the VIA's half width and the clearance. A part text on the second silk
// level is not counted: the same VIA is then out of reach.
TEST_F(SilkText, AWidePartTextOnTheFirstSilkLevelWidensThePadMargin) {
  TszTblRec* wide = TSZ_Get_TszTblRec(TSZ_Get_TszClass(), 3);
  wide->outX = wide->outY = 40000;
  wide->flags = kTszUseLine;
  TTL_Get_TLtblRec(DDM_Open_TextLineTable(ctx), 2)->aptNo = 3;
  ASSERT_EQ(Get_TextLine_Size(2), 40000);
  for (int16_t level : {kSilk2, kSilk}) {
    DataPH* shape = NewShape({{"A", 1, 1, 0, 0}});
    DataPH* texts = PDP_AllocNewDataArea_ShpTxt(level, shape->key[3].value, 1);
    TextRec t = Text(0);
    t.textLineNo = 2;
    PdpRecords<TextRec>(texts)[texts->cnt++] = t;
    Place(shape, 0, 1000000 * level);
    T().partTextStrokes.Clear();
    DrcPartText_ToLines(ctx, kSilk, &T().partTextStrokes);  // the driver's strokes on S
    T().viaPads.Clear();
    AddVia(55000, 1000000 * level + 1600);  // 30 µm pad, 20 µm half stroke, 5 µm gap
    Recs().clear();
    EXPECT_EQ(Run(), 1);
    const bool onS = level == kSilk;
    EXPECT_EQ(DrcSilk_MaxTextWidth(), onS ? 40000 : 0) << level;
    EXPECT_EQ(CheckNumbers(), onS ? std::vector<int>{31} : std::vector<int>{}) << level;
  }
}

// ---- Candidate indexes against the walk over every pair ------------------------------

template <typename V>
void Put(std::string* out, const V& v) {
  out->append(reinterpret_cast<const char*>(&v), sizeof v);
}

struct SilkPassesEquivalence : SilkText {
  // The design's layer tables as made, put back before each run into the
  // storage the first run used, so pointers compare too.
  DrcTable<DRCLA> items, partLines, partTexts;
  DrcTable<DrcFlashRec> pins, vias;
  std::vector<DrcFillSet> fills;
  DrcFillSet partFills;
  int32_t figureLines = 0;

  // 'many' multiplies the counts; 'span' > 0 fixes the extent.
  void Design(uint32_t seed, int many = 1, int32_t fixedSpan = 0) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int16_t levels[] = {kSilk, kResist, kSilk2};
    auto level = [&] { return levels[pick(0, 2)]; };
    const int32_t codes[][2] = {{65, 113}, {65, 114}, {65, 115}, {65, 116}, {65, 117}, {65, 65},
                                {33, 65},  {51, 65},  {51, 33},  {33, 33},  {51, 51}};
    for (const auto& c : codes) board.SetClearance(1, c[0], c[1], pick(0, 5) == 0 ? -1 : pick(0, 40000));
    const int32_t span = fixedSpan > 0 ? fixedSpan : pick(200000, 1500000);
    auto xy = [&] { return pick(0, span); };
    auto count = [&](int most) { return pick(0, most) * many; };
    auto line = [&](int16_t lv) {
      const int32_t x = xy(), y = xy();
      if (pick(0, 6) == 0) {  // a quarter arc about (x, y)
        const int32_t r = pick(5000, 80000);
        DRCLA d = Line(lv, x + r, y, x, y + r, pick(1000, 30000));
        d.flags |= kDrclaFlagArc;
        d.kind = kDrclaArc;
        d.dx = x, d.dy = y, d.length = r;
        return d;
      }
      return Line(lv, x, y, x + pick(-150000, 150000), y + pick(-150000, 150000), pick(0, 30000));
    };
    items.Clear(), partLines.Clear(), partTexts.Clear(), pins.Clear(), vias.Clear();
    for (int i = 0, n = count(60); i < n; ++i) items.Append() = line(level());
    figureLines = pick(0, items.count);
    for (int i = 0, n = count(40); i < n; ++i) {
      DRCLA& d = partLines.Append();
      d = line(level());
      d.part = pick(1, 3);
    }
    for (int i = 0, n = count(30); i < n; ++i) partTexts.Append() = line(pick(0, 3) ? kSilk : kSilk2);
    for (DrcTable<DrcFlashRec>* pads : {&pins, &vias}) {
      for (int i = 0, n = count(40); i < n; ++i) {
        DrcFlashRec& p = pads->Append();
        p = DrcFlashRec{};
        p.kindWord = pads == &vias ? kDrcFlashVia : kDrcFlashPinFirst;
        p.x = xy(), p.y = xy();
        p.aperture = 2;
        if (pick(0, 8) == 0) p.holeX = p.holeY = 30000;
        if (pick(0, 10) == 0) p.flags = kDrcFlashBareHole;
        p.part = pads == &pins ? pick(1, 3) : 0;
        p.net = p.logicalNet = -1;
        p.pin = -1;
      }
    }
    auto square = [&](int16_t lv) {
      const int32_t x = xy(), y = xy(), side = pick(5000, 200000);
      DrcFillPiece p;
      p.level = lv;
      p.secondCount = 3;
      const int32_t c[5][2] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
      for (int i = 0; i < 4; ++i) p.prims.push_back(Line(lv, c[i][0], c[i][1], c[i + 1][0], c[i + 1][1], 1));
      p.prims.back().flags |= kDrclaFlagLastEdge;
      return p;
    };
    fills.clear();
    for (int16_t lv : levels) {
      DrcFillSet set;
      set.level = lv;
      for (int i = 0, n = count(8); i < n; ++i) set.pieces.push_back(square(lv));
      fills.push_back(set);
    }
    partFills = DrcFillSet{};
    for (int i = 0, n = count(6); i < n; ++i) {
      partFills.pieces.push_back(square(pick(0, 1) ? kSilk : kResist));
      partFills.pieces.back().prims[0].part = pick(1, 3);
    }
    // The earlier design's texts go; this one's are made.
    for (DataPH* p = dam_PrevPage(nullptr, kKindTexts, 0, 0); p; p = dam_PrevPage(p, kKindTexts, 0, 0)) {
      auto* recs = static_cast<TextRec*>(DAM_GetPageData(p));
      for (int32_t i = 0, n = FigPageRecordCount(p, sizeof(TextRec)); i < n; ++i) recs[i].status |= kTextDeleted;
    }
    for (int i = 0, n = count(15); i < n; ++i) AddText(pick(0, 2) ? kSilk : kSilk2, xy(), xy());
    T().maxLineWidth = 30000;
  }

  template <typename Row>
  static void Restore(DrcTable<Row>* to, const DrcTable<Row>& from) {
    to->Reserve(from.count + 1);
    to->rows.resize(static_cast<size_t>(std::max(from.count + 1, 16)));
    std::copy(from.rows.begin(), from.rows.begin() + from.count, to->rows.begin());
    to->count = from.count;
  }

  // Both silk passes over the design in the given mode: the records, the
  // marks of every line table and text, the check area, the widest text.
  std::string Run(int literal) {
    DrcShapeTables& t = T();
    DrcErr_LevelList().recs.clear();
    Restore(&t.lineItems, items), Restore(&t.partLines, partLines), Restore(&t.partTextStrokes, partTexts);
    Restore(&t.pinPads, pins), Restore(&t.viaPads, vias);
    t.figureLineCount = figureLines;
    t.layerFills = fills;
    t.partFillSet = partFills;
    t.textStrokes.Clear();
    DrcRun_State().area = DrcCheckArea{};
    DrcIndex_SetLiteral(literal);
    EXPECT_EQ(DrcPass_SilkText(ctx, nullptr, 0, 1, 1, nullptr), 1);
    std::string s = Results();
    EXPECT_EQ(DrcPass_SilkSilk(ctx, nullptr, 0, 1, 1, nullptr), 1);
    return s + "|silk|" + Results();
  }
  std::string Results() {
    std::string s;
    for (const DrcErrRec& r : DrcErr_LevelList().recs) {
      const DrcPairRec& p = r.pair;
      Put(&s, p.attrA), Put(&s, p.kindA), Put(&s, p.prim_a), Put(&s, p.netA), Put(&s, p.logicalNetA);
      Put(&s, p.source_a), Put(&s, p.attrB), Put(&s, p.kindB), Put(&s, p.prim_b), Put(&s, p.netB);
      Put(&s, p.logicalNetB), Put(&s, p.source_b), Put(&s, p.errorClass), Put(&s, p.level), Put(&s, p.distance);
      Put(&s, p.ax), Put(&s, p.ay), Put(&s, p.bx), Put(&s, p.by), Put(&s, p.clearance), Put(&s, p.tolerance);
      Put(&s, p.spare[0]), Put(&s, p.spare[1]);
      for (const DrcMarkShape& m : {r.markA, r.markB}) {
        Put(&s, m.flags), Put(&s, m.x1), Put(&s, m.y1), Put(&s, m.x2), Put(&s, m.y2);
        Put(&s, m.g1), Put(&s, m.g2), Put(&s, m.g3);
      }
    }
    s += "|marks|";
    for (const DrcTable<DRCLA>* list : {&T().lineItems, &T().partLines, &T().partTextStrokes, &T().textStrokes})
      for (int32_t i = 0; i < list->count; ++i) Put(&s, (*list)[i].flags), Put(&s, (*list)[i].x1);
    for (DataPH* p = dam_PrevPage(nullptr, kKindTexts, 0, 0); p; p = dam_PrevPage(p, kKindTexts, 0, 0)) {
      const auto* recs = static_cast<const TextRec*>(DAM_GetPageData(p));
      for (int32_t i = 0, n = FigPageRecordCount(p, sizeof(TextRec)); i < n; ++i) Put(&s, recs[i].status);
    }
    const DrcCheckArea& a = DrcRun_State().area;
    Put(&s, a.minX), Put(&s, a.minY), Put(&s, a.maxX), Put(&s, a.maxY);
    Put(&s, DrcSilk_MaxTextWidth());
    return s;
  }
};

TEST_F(SilkPassesEquivalence, IndexedAndLiteralRunsGiveIdenticalResultsOnFiftySeededDesigns) {
  int withFindings = 0;
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    Design(seed);
    const std::string indexed = Run(0);
    const size_t found = DrcErr_LevelList().recs.size();
    EXPECT_EQ(indexed, Run(1)) << "seed " << seed;
    if (found > 0) ++withFindings;
  }
  EXPECT_GT(withFindings, 25) << "the designs find conflicts to compare";
}

// The pads of the seeded tenth board as the resist openings, with silk and
// resist lines, fills and texts strewn over the board at 0.2 mm clearances.
struct SilkTenthBoard : SilkPassesEquivalence {
  drc_test::BoardPads pads;
  void SetUp() override {
    pads = drc_test::DrcBoardPads_Read(seeded_board::kTenth, 128u * 1048576u);  // before the design opens
    SilkPassesEquivalence::SetUp();
  }
};

TEST_F(SilkTenthBoard, IndexedAndLiteralRunsGiveIdenticalResults) {
  ASSERT_GT(pads.pins.size(), 200u);
  Design(10, 8, static_cast<int32_t>(seeded_board::kTenth.boardMm * seeded_board::kUnits));
  T().largestVia = T().largestPad = drc_test::DrcBoardPads_Apertures();
  pins.Clear(), vias.Clear();
  for (const DrcFlashRec& p : pads.pins) pins.Append() = p;
  for (const DrcFlashRec& p : pads.vias) vias.Append() = p;
  const int32_t codes[][2] = {{65, 113}, {65, 114}, {65, 115}, {65, 116}, {65, 117}, {65, 65},
                              {33, 65},  {51, 65},  {51, 33},  {33, 33},  {51, 51}};
  for (const auto& c : codes) board.SetClearance(1, c[0], c[1], 20000);
  const std::string indexed = Run(0);
  EXPECT_GT(DrcErr_LevelList().recs.size(), 100u);
  EXPECT_EQ(indexed, Run(1));
}

}  // namespace
