// The candidate index changes nothing the pair checks find: on the seeded
// tenth board and on seeded small designs (pins of several parts, VIAs, holes, per-net rules, clearances set
// and unset) the wiring-layer pass run over the index and run over every
// pair leaves the same conflict list, the same physical net table, the same
// pad nets, check area and hole clearances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_threads.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_pass_wiring.h"
#include "editor/drc/drc_records.h"
#include "editor/drc/drc_rule_cache.h"
#include "tests/editor/drc/drc_board_pads.h"
#include "tests/editor/drc/drc_conv_fixture.h"
#include "tests/editor/drc/drc_conflict_bytes.h"

namespace {

// Runs the wiring pass on one design in several modes and compares the results as byte strings.
// Design, or the set-up of the tenth board, fills pads and rules; Run copies the pads into the
// global run state, clears what an earlier run left there and calls the pass; Results then packs
// what it produced. Since the bytes include pointers, the runs being compared must keep their pads
// at the same addresses.
template <typename T>
void Put(std::string* out, const T& v) {
  out->append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Every field of the results, pointers included (both runs use one storage).
std::string Results() {
  std::string s;
  s += drc_test::ConflictListBytes();
  s += "|nets|";
  const DrcPhysNetTbl& t = DrcNet_Table();
  // The fields are put one by one, because whole entries could bring in padding bytes with
  // arbitrary content.
  for (const DrcPhysNetEntry& e : t.entries) Put(&s, e.state), Put(&s, e.group), Put(&s, e.logicalNet);
  Put(&s, t.pinNetMax);
  s += "|pads|";
  for (const DrcTable<DrcFlashRec>* pads : {&DrcRun_State().shapes.pinPads, &DrcRun_State().shapes.viaPads})
    for (int32_t i = 0; i < pads->count; ++i) Put(&s, (*pads)[i].net);
  const DrcCheckArea& a = DrcRun_State().area;
  Put(&s, a.minX), Put(&s, a.minY), Put(&s, a.maxX), Put(&s, a.maxY);
  for (int32_t h : DrcKept_Get().params.holeClr) Put(&s, h);
  return s;
}

struct PadsEquivalence : drc_test::ConvBoard {
  // The master copies of the design. Run works on copies, so the nets one run assigns do not reach
  // the next.
  std::vector<DrcFlashRec> pins, vias;
  // Runs parallel to pins; a negative number means that the pin gets no entry in the net table.
  std::vector<int16_t> pinNumbers;

  void SetUp() override {
    ConvBoard::SetUp();
    TszTblRec* big = TSZ_Get_TszTblRec(TSZ_Get_TszClass(), 3);
    big->outX = 120000, big->outY = 80000;
    big->flags = kTszUseFlash;
  }
  void TearDown() override {
    // Index mode, thread count and split are global and would carry over into later tests.
    DrcIndex_SetLiteral(0);
    DrcThreads_Set(0);
    DrcThreads_SetSplit({});
    ConvBoard::TearDown();
  }

  void Design(uint32_t seed) {
    std::mt19937 rng(seed);
    // All values come from one generator, so adding or moving a draw changes everything after it
    // for the same seed.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int32_t pairs[][2] = {{18, 18}, {18, 17}, {17, 17}, {17, 144}, {18, 19}, {19, 17}, {19, 19}, {19, 80}, {19, 144}};
    // About one clearance in five is unset, which is written as -1.
    for (const auto& p : pairs) board.SetClearance(1, p[0], p[1], pick(0, 4) == 0 ? -1 : pick(0, 40000));
    DrcRun_State().opt.signalTable = pick(0, 1);
    DrcRun_State().opt.flags = static_cast<uint16_t>(pick(0, 1) ? kDrcOptDrill : 0) |
                               static_cast<uint16_t>(pick(0, 1) ? kDrcOptOverlap : 0);
    for (int32_t r = 2; r <= 4; ++r)
      for (int check : {1, 2, 3, 19, 21, 22, 24, 25, 27}) DrcRule_Cache().rows[r][check - 1] = pick(-1, 50000);
    // The rows are filled by hand above, so their maxima must be brought in line here. Rows count
    // checks from 0 and max counts them from 1, hence the check - 1.
    for (int check = 1; check < kDrcCheckSlots; ++check) {
      int32_t m = -1;
      for (int32_t r = 2; r <= 4; ++r) m = std::max(m, DrcRule_Cache().rows[r][check - 1]);
      DrcRule_Cache().max[check] = m;
    }
    // The spread varies while the pad count stays within the same limits, giving both crowded and
    // sparse designs.
    const int32_t span = pick(300000, 2000000);
    auto pad = [&](uint16_t kindWord, int32_t part) {
      DrcFlashRec p{};
      p.kindWord = kindWord;
      p.x = pick(0, span), p.y = pick(0, span);
      // About one pad in six lands exactly on the latest pin, so coinciding centres occur as well.
      if (pick(0, 5) == 0 && !pins.empty()) p.x = pins.back().x, p.y = pins.back().y;  // stacked pads
      p.aperture = pick(0, 3) == 0 ? 3 : 2;
      if (pick(0, 6) == 0) p.holeX = p.holeY = 30000;
      if (pick(0, 12) == 0) p.flags = kDrcFlashBareHole;
      p.part = part;
      p.net = -1;
      p.logicalNet = pick(0, 2) == 0 ? -1 : pick(0, 9);
      // A pad without a logical net has no rule of its own. Of the others about two in five keep 0
      // and the rest get rule 2, 3 or 4.
      p.rule = p.logicalNet < 0 ? 0 : pick(0, 4) < 2 ? 0 : pick(2, 4);
      p.pin = -1;
      return p;
    };
    // Must come before the first pad is made, or that pad could be stacked on a pin of the
    // previous design.
    pins.clear(), vias.clear(), pinNumbers.clear();
    for (int i = 0, n = pick(2, 60); i < n; ++i) {
      pins.push_back(pad(kDrcFlashPinFirst, pick(1, 5)));
      pinNumbers.push_back(static_cast<int16_t>(pick(0, 3) == 0 ? -1 : i));
    }
    for (int i = 0, n = pick(0, 40); i < n; ++i) vias.push_back(pad(kDrcFlashVia, 0));
    DrcRun_State().shapes.largestVia = rt_board::kPadWidth;
  }

  // One run of the pass over the design, in the given mode; with more than
  // one thread the loops split into small blocks, so small designs take the
  // workers' path too.
  std::string Run(int literal, int threads = 1) {
    DrcThreads_Set(threads);
    DrcThreads_SetSplit(threads > 1 ? DrcThreadsSplit{1, 5} : DrcThreadsSplit{});
    DrcShapeTables& t = DrcRun_State().shapes;
    // Net table and findings are emptied so that each run numbers its nets from 0 and reports just
    // its own conflicts.
    DrcNet_Reset();
    DrcErr_LevelList().recs.clear();
    // Pins with a number get their entries in list order, which gives a pin the same net in each
    // run; the others stay at -1.
    std::vector<DrcFlashRec> p = pins;
    for (size_t i = 0; i < p.size(); ++i)
      if (pinNumbers[i] >= 0) p[i].net = DrcNet_AddPin(pinNumbers[i], p[i].logicalNet);
    t.pinPads.rows = p;  // the second run reuses the first run's storage
    // The rows are assigned directly, so the count has to be set along with them.
    t.pinPads.count = static_cast<int32_t>(p.size());
    t.viaPads.rows = vias;
    t.viaPads.count = static_cast<int32_t>(vias.size());
    // Check area and hole clearances are part of the compared results and must not start from the
    // values of the run before.
    DrcRun_State().area = DrcCheckArea{};
    for (int32_t& h : DrcKept_Get().params.holeClr) h = -1;
    DrcIndex_SetLiteral(literal);
    const int16_t v = static_cast<int16_t>(TLV_GetViaLayerIdx(TLV_Get_TlvClass(), 1));
    EXPECT_EQ(DrcPass_Wiring(RunState(), nullptr, 0, 1, v, nullptr), 1);
    return Results();
  }
};

TEST_F(PadsEquivalence, IndexedAndLiteralRunsGiveIdenticalResultsOnFiftySeededDesigns) {
  int withFindings = 0;
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    Design(seed);
    // Room is reserved before the first run so that the later assignments fit without moving the
    // rows; a move would change the pointers in the results.
    DrcRun_State().shapes.pinPads.Reserve(static_cast<int32_t>(pins.size()) + 1);
    DrcRun_State().shapes.viaPads.Reserve(static_cast<int32_t>(vias.size()) + 1);
    const std::string indexed = Run(0);
    EXPECT_EQ(indexed, Run(1)) << "seed " << seed;
    EXPECT_EQ(indexed, Run(0, 4)) << "threaded, seed " << seed;
    // Looks at the findings of the last run, the threaded one, which the comparison above expects
    // to match the others.
    if (!DrcErr_LevelList().recs.empty()) ++withFindings;
  }
  // Two empty results would be equal too, so more than half of the designs must find something.
  EXPECT_GT(withFindings, 25) << "the designs find conflicts to compare";
}

// The pads of the seeded tenth board, 0.2 mm clearances, per-net rules on
// some nets.
struct TenthBoard : PadsEquivalence {
  void SetUp() override {
    const drc_test::BoardPads b = drc_test::DrcBoardPads_Read(seeded_board::kTenth, 128u * 1048576u);
    PadsEquivalence::SetUp();
    pins = b.pins, vias = b.vias;
    // Unlike in the random designs, every pin gets an entry, as long as its index fits into 16
    // bits.
    for (size_t i = 0; i < pins.size(); ++i) pinNumbers.push_back(static_cast<int16_t>(i));
    // Odd nets get a rule by their remainder: net 1 gets 3, net 3 gets 2 and net 5 gets 4. Even
    // nets and pads without a net stay at 0.
    for (DrcFlashRec& p : pins) p.rule = p.logicalNet > 0 && p.logicalNet % 2 ? 2 + p.logicalNet % 3 : 0;
    DrcRun_State().shapes.largestVia = drc_test::DrcBoardPads_Apertures();
    const int32_t pairs[][2] = {{18, 18}, {18, 17}, {17, 17}, {17, 144}, {18, 19}, {19, 17}, {19, 19}, {19, 80}, {19, 144}};
    for (const auto& p : pairs) board.SetClearance(1, p[0], p[1], 20000);
    // Rules 2, 3 and 4 get 20000, 30000 and 40000, so the maximum set below is that of rule 4.
    for (int32_t r = 2; r <= 4; ++r)
      for (int check : {1, 2, 3, 19, 21, 22, 24, 25, 27}) DrcRule_Cache().rows[r][check - 1] = 10000 * r;
    for (int check = 1; check < kDrcCheckSlots; ++check) DrcRule_Cache().max[check] = 40000;
  }
};

TEST_F(TenthBoard, IndexedAndLiteralRunsGiveIdenticalResults) {
  // Guards against a board that was read empty or in part, on which the comparison would prove
  // little.
  ASSERT_GT(pins.size(), 200u);
  ASSERT_GT(vias.size(), 200u);
  // Runs the board once with the signal table off and once with it on.
  for (int rules : {0, 1}) {
    DrcRun_State().opt.signalTable = rules;
    const std::string indexed = Run(0);
    EXPECT_FALSE(DrcErr_LevelList().recs.empty()) << rules;
    EXPECT_EQ(indexed, Run(1)) << rules;
    EXPECT_EQ(indexed, Run(0, 4)) << "threaded " << rules;
  }
}

}  // namespace
