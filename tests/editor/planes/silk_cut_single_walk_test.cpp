// SINGLE keeps the signal vias its pick marked from their highlight to the
// cut and the unmarking, instead of walking every net's vias at each step:
// on seeded boards with signal vias on the silk outlines, every pick cuts,
// marks and unmarks as it does with the marked vias found afresh each time
// (the literal walk).
#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/figures/line_list.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_lines.h"
#include "core/select/select_obj.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_kinds.h"
#include "editor/planes/silk_cut_cmd.h"
#include "editor/planes/silk_cut_passes.h"
#include "tests/editor/planes/silk_outline_board.h"

namespace tolva::test {
namespace {

using Rec = std::tuple<int16_t, int32_t, int32_t, int32_t, int32_t, uint32_t>;  // kind, ends, status

constexpr uint32_t kSigMark = 4;

// Every signal via as the nets list it, with its stored status.
std::vector<Rec> SigVias(DDMContext* ctx) {
  std::vector<Rec> out;
  for (const DDMLRec& r : silk_outline_board::ListedSigVias(ctx)) {
    const QNFigRec& v = r.fig;
    out.emplace_back(v.kind, v.p.pos.x, v.p.pos.y, v.tableNo, 0, v.status);
  }
  return out;
}

struct Outcome {
  std::vector<bool> picked;
  std::vector<silk_outline_board::SilkRec> silk;
  std::vector<Rec> vias;
  int picksMarkingSigVias = 0;
};

// Every part's upper outline side picked and confirmed on a seeded board
// with one or two signal vias of random nets on each outline side.
Outcome PickEverySide(uint32_t seed, bool literal) {
  seeded_board::Params def = seeded_board::kTenth;
  def.seed = seed;
  silk_outline_board::SilkBoard b(def, 64u * 1048576u);
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (const MinMaxRect& o : b.outlines)
    for (int k = pick(1, 2); k > 0; --k) {
      SigVia v{};
      v.length = kSigViaBytes;
      v.kind = kSigKindVia;
      v.viaNo = seeded_board::kThroughVia;
      v.physNet = -1;
      v.x = pick(o.minx, o.maxx);
      v.y = pick(0, 1) ? o.maxy : o.miny;
      const int net = pick(1, def.nets);
      DDM_RegistorSigVia(b.board->ctx, &v, net, seeded_board::NetName(net).c_str(), "", nullptr);
    }
  SilkCut_SetLiteralWalk(literal);
  Outcome out;
  for (const FmtXY& at : b.picks) {
    const bool picked = SilkCut_SinglePick(b.board->ctx, at);
    out.picked.push_back(picked);
    if (!picked) continue;
    bool marked = false;
    for (const Rec& v : SigVias(b.board->ctx)) marked |= (std::get<5>(v) & kSigMark) != 0;
    out.picksMarkingSigVias += marked;
    SilkCut_SingleConfirm(b.board->ctx);
  }
  SilkCut_SetLiteralWalk(false);
  out.silk = silk_outline_board::LiveSilk();
  out.vias = SigVias(b.board->ctx);
  return out;
}

TEST(SilkCutSingleWalk, KeptSignalViasCutAndUnmarkAsAFreshWalkDoes) {
  for (uint32_t seed : {1u, 7u, 23u}) {
    SCOPED_TRACE(seed);
    const Outcome quick = PickEverySide(seed, false), whole = PickEverySide(seed, true);
    EXPECT_GT(quick.picksMarkingSigVias, 0);  // the boards reach the kept list
    EXPECT_EQ(quick.picked, whole.picked);
    EXPECT_EQ(quick.picksMarkingSigVias, whole.picksMarkingSigVias);
    EXPECT_EQ(quick.silk, whole.silk);
    EXPECT_EQ(quick.vias, whole.vias);
    for (const Rec& v : quick.vias) EXPECT_EQ(std::get<5>(v) & kSigMark, 0u);
  }
}

}  // namespace
}  // namespace tolva::test
