// The silk cut's box marks of pins and signal vias give what the searches
// they replace give (PdpPinBoxMark; DDM_SigVia_BoxCatch followed by the
// listing of every net's vias with the mark): on seeded boards with pins and
// vias in every state (in use, held, deleted, mirrored, erased, marked from
// before, in held nets and in net 0), for boxes of every size and every
// starting pin search position, the marks, work words, search position,
// counts and listed pins and vias are equal. SINGLE on random silk lines then
// cuts, marks, reports and unmarks as the literal walk does.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <tuple>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/line_list.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/nets/net_group.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_via.h"
#include "core/select/select_obj.h"
#include "core/select/sig_via_edit_catch.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/pin_marked.h"
#include "editor/figure/pin_search.h"
#include "editor/planes/silk_cut_cmd.h"
#include "editor/planes/silk_cut_passes.h"
#include "editor/planes/silk_cut_pin_mark.h"
#include "editor/planes/silk_cut_sig_via_catch.h"
#include "tests/editor/planes/silk_outline_board.h"

namespace tolva::test {
namespace {

using silk_outline_board::kSilkLevel;
using silk_outline_board::SilkBoard;

constexpr uint32_t kPinMark = 2, kSigMark = 4;
constexpr uint32_t kViaErased = 0x2;

using silk_outline_board::ListedSigVias;

// The live ones carrying the mark, as SINGLE and BOX list them for the cut.
std::vector<DDMLRec> MarkedVias(DDMContext* ctx) {
  std::vector<DDMLRec> out;
  for (const DDMLRec& v : ListedSigVias(ctx))
    if (!(v.fig.status & kSigStsDeleted) && (v.fig.status & kSigMark)) out.push_back(v);
  return out;
}

using ListedVia = std::tuple<int16_t, std::vector<unsigned char>, const void*>;
std::vector<ListedVia> Bytes(const std::vector<DDMLRec>& recs) {
  std::vector<ListedVia> out;
  for (const DDMLRec& r : recs) {
    std::vector<unsigned char> fig(sizeof r.fig);
    std::memcpy(fig.data(), &r.fig, sizeof r.fig);
    out.emplace_back(r.level, fig, r.source);
  }
  return out;
}

// The pins holding the mask in the order the marked-pin walks take them.
std::vector<std::pair<int16_t, int32_t>> PinsHolding(uint32_t mask) {
  std::vector<std::pair<int16_t, int32_t>> out;
  by_flag::ForEach<PinKind>(mask, by_flag::Match::Any, [&](DataPH* p, int16_t, QNFigRec& r) {
    out.push_back({dam_GetPageNo(p), int32_t(&r - static_cast<QNFigRec*>(DAM_GetPageData(p)))});
  });
  return out;
}
std::vector<std::pair<int16_t, int32_t>> PinsAt(const std::vector<SilkCutPinAt>& pins) {
  std::vector<std::pair<int16_t, int32_t>> out;
  for (const SilkCutPinAt& p : pins) out.push_back({p.serial, p.index});
  return out;
}

EnvSearchCursor& PinCursor(DDMContext* ctx) { return *ENV_GetPdppinSearchPointer(DDM_Open_EnvironTable(ctx)); }

// What the marks may change: every pin's status, the pin search position,
// and every via's status and work word.
struct Marks {
  std::vector<uint32_t> pins;
  DAMPageNo cursorPage = 0;
  int32_t cursorIndex = 0;
  std::vector<std::pair<uint32_t, int32_t>> vias;
  bool operator==(const Marks&) const = default;
};

Marks Take(DDMContext* ctx) {
  Marks m;
  by_flag::ForEachRecord<PinKind>([&](DataPH*, int16_t, QNFigRec& r) {
    m.pins.push_back(r.status);
    return true;
  });
  m.cursorPage = PinCursor(ctx).page;
  m.cursorIndex = PinCursor(ctx).index;
  for (const DDMLRec& v : ListedSigVias(ctx)) {
    const auto* s = static_cast<const SigVia*>(v.source);
    m.vias.push_back({s->status, s->reserved20});
  }
  return m;
}

void Restore(DDMContext* ctx, const Marks& m) {
  size_t i = 0;
  by_flag::ForEachRecord<PinKind>([&](DataPH*, int16_t, QNFigRec& r) {
    r.status = m.pins[i++];
    return true;
  });
  PinCursor(ctx) = EnvSearchCursor{m.cursorPage, m.cursorIndex};
  i = 0;
  for (const DDMLRec& v : ListedSigVias(ctx)) {
    auto* s = static_cast<SigVia*>(const_cast<void*>(v.source));
    s->status = m.vias[i].first, s->reserved20 = m.vias[i].second;
    ++i;
  }
}

// The seeded board with a second via display level (level 4, the swap level
// of level 1) on odd seeds, pins and vias in every state, and signal vias of
// every pad row on the outlines.
struct MarkBoard {
  SilkBoard b;
  std::mt19937 rng;
  int32_t side = 0;

  explicit MarkBoard(uint32_t seed) : b(Params(seed), 64u * 1048576u), rng(seed) {
    DDMContext* ctx = b.board->ctx;
    if (seed % 2) {
      TblOut_SetItemKind(b.board->Vias(), 1, 4);
      tables2_test::Put<int16_t>(b.board->Level(1), 32, 4);
    }
    side = int32_t(Params(seed).boardMm * seeded_board::kUnits);
    static const int32_t kRows[] = {seeded_board::kThroughVia, seeded_board::kRoundPad, seeded_board::kRectPad,
                                    seeded_board::kThroughPad};
    for (const MinMaxRect& o : b.outlines)
      for (int k = Pick(0, 2); k > 0; --k) {
        SigVia v{};
        v.length = kSigViaBytes;
        v.kind = kSigKindVia;
        v.viaNo = kRows[Pick(0, 3)];
        v.physNet = -1;
        v.x = Pick(o.minx, o.maxx);
        v.y = Pick(o.miny, o.maxy);
        const int net = Pick(1, Params(seed).nets);
        DDM_RegistorSigVia(ctx, &v, net, seeded_board::NetName(net).c_str(), "", nullptr);
      }
    by_flag::ForEachRecord<PinKind>([&](DataPH*, int16_t, QNFigRec& r) {
      const uint32_t states[] = {0, 0, 0, 0, 0, kPinMark, kFigMirrored, kFigInUse, kFigHeld, kFigDeleted};
      r.status |= states[Pick(0, 9)];
      return true;
    });
    for (const DDMLRec& v : ListedSigVias(ctx)) {
      auto* s = static_cast<SigVia*>(const_cast<void*>(v.source));
      const uint32_t states[] = {0, 0, 0, 0, kSigMark, kViaErased, kSigMark | kViaErased, kSigStsDeleted};
      s->status |= states[Pick(0, 7)];
      if (Pick(0, 4) == 0) s->reserved20 = Pick(1, 9);
    }
    for (int net = 1; net <= Params(seed).nets; ++net)
      if (NetGrpData* g = DDM_GetNetGrpData(ctx, net); g && Pick(0, 9) == 0) g->status |= kNetGrpHeld;
    if (NetGrpData* g = DDM_GetNetGrpData(ctx, Params(seed).nets)) g->netNo = 0;  // a group of no net
  }

  static seeded_board::Params Params(uint32_t seed) {
    seeded_board::Params s = seeded_board::kTenth;
    s.seed = seed;
    return s;
  }
  int32_t Pick(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); }

  // A box from a point to a whole part or the whole board.
  MinMaxRect Box() {
    const int32_t reach[] = {0, 20000, 100000, 400000, 2000000, side};
    const int32_t w = Pick(0, reach[Pick(0, 5)]), h = Pick(0, reach[Pick(0, 5)]);
    const int32_t x = Pick(-w / 2, side), y = Pick(-h / 2, side);
    return {x, y, x + w, y + h};
  }

  // The pin search position at a random pin, past the last pin of a page,
  // on no pin page, or unset.
  void Cursor() {
    std::vector<DAMPageNo> pages;
    for (DataPH* p = dam_NextPage(nullptr, kKindPartPins, 0, 0); p; p = dam_NextPage(p, kKindPartPins, 0, 0))
      pages.push_back(p->pageNo);
    EnvSearchCursor& c = PinCursor(b.board->ctx);
    switch (Pick(0, 3)) {
      case 0: c = EnvSearchCursor{}; break;
      case 1: c = EnvSearchCursor{0x7FFFFFF0u, 2}; break;
      default: c = EnvSearchCursor{pages[size_t(Pick(0, int32_t(pages.size()) - 1))], Pick(-1, 5)}; break;
    }
  }
};

TEST(SilkCutBoxMarks, PinsAndSignalViasAsTheSearchesTheyReplace) {
  int pinsMarked = 0, viasMarked = 0, staleListed = 0;
  for (uint32_t seed : {1u, 2u, 5u, 8u}) {
    MarkBoard m(seed);
    DDMContext* ctx = m.b.board->ctx;
    for (int round = 0; round < 60; ++round) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " round " << round);
      const MinMaxRect box = m.Box();
      m.Cursor();
      const Marks before = Take(ctx);
      const int32_t pins = PdpPinBoxMark(ctx, 1, box, kPinMark);
      const int32_t vias = DDM_SigVia_BoxCatch(ctx, nullptr, box.minx, box.miny, box.maxx, box.maxy, kSigMark);
      const auto listed = Bytes(MarkedVias(ctx));
      const Marks searched = Take(ctx);
      Restore(ctx, before);
      std::vector<DDMLRec> caught;
      std::vector<SilkCutPinAt> marked;
      EXPECT_EQ(SilkCut_PinBoxMark(ctx, box, kPinMark, &marked), pins);
      EXPECT_EQ(PinsAt(marked), PinsHolding(kPinMark));
      EXPECT_EQ(SilkCut_SigViaBoxCatch(ctx, box, kSigMark, &caught), vias);
      EXPECT_TRUE(Bytes(caught) == listed);
      EXPECT_TRUE(Take(ctx) == searched);
      pinsMarked += pins > 0, viasMarked += vias > 0, staleListed += int(listed.size()) > vias;
    }
  }
  // The boxes reach every path: pins and vias caught, old marks listed.
  EXPECT_GT(pinsMarked, 20);
  EXPECT_GT(viasMarked, 20);
  EXPECT_GT(staleListed, 5);
}

struct SingleOutcome {
  std::vector<bool> picked;
  std::vector<Marks> shown;  // the marks while each pick waits for its confirmation
  std::vector<silk_outline_board::SilkRec> silk;
  Marks after;
  std::vector<std::tuple<int, uint32_t, int32_t, int32_t>> reports;  // operation, data code, level, element
};

// Random silk lines across the board, each picked at its middle and cut.
SingleOutcome PickRandomLines(uint32_t seed, bool literal) {
  TZMC_TestSetElementCounter(0);  // both runs number their pieces alike
  MarkBoard m(seed);
  DDMContext* ctx = m.b.board->ctx;
  std::vector<FmtXY> picks;
  for (int i = 0; i < 80; ++i) {
    const MinMaxRect box = m.Box();
    const FmtXY a{box.minx, box.miny}, e{box.maxx, m.Pick(0, 1) ? box.miny : box.maxy};
    if (a.x == e.x && a.y == e.y) continue;
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, silk_outline_board::kSilkRow, -1, -1, -1, a.x, a.y, e.x, e.y);
    DataPH* page = nullptr;
    PDL_InsertNewData(kSilkLevel, &r, &page);
    picks.push_back({a.x + (e.x - a.x) / 2, a.y + (e.y - a.y) / 2});
  }
  SilkCut_SetLiteralWalk(literal);
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  SingleOutcome out;
  for (const FmtXY& at : picks) {
    m.Cursor();
    const bool picked = SilkCut_SinglePick(ctx, at);
    out.picked.push_back(picked);
    if (!picked) continue;
    out.shown.push_back(Take(ctx));
    SilkCut_SingleConfirm(ctx);
  }
  SilkCut_SetLiteralWalk(false);
  out.silk = silk_outline_board::LiveSilk();
  out.after = Take(ctx);
  for (const TzmcReport& r : TZMC_TestTakeReports())
    out.reports.emplace_back(r.operation, r.dataCode, r.levelOrMode, r.elementNo);
  return out;
}

TEST(SilkCutBoxMarks, SingleOnRandomSilkCutsAndMarksAsTheLiteralWalk) {
  for (uint32_t seed : {3u, 4u}) {
    SCOPED_TRACE(seed);
    const SingleOutcome quick = PickRandomLines(seed, false), whole = PickRandomLines(seed, true);
    EXPECT_GT(quick.shown.size(), 10u);
    EXPECT_EQ(quick.picked, whole.picked);
    EXPECT_TRUE(quick.shown == whole.shown);
    EXPECT_EQ(quick.silk, whole.silk);
    EXPECT_TRUE(quick.after == whole.after);
    EXPECT_GT(quick.reports.size(), 100u);
    EXPECT_TRUE(quick.reports == whole.reports);
  }
}

}  // namespace
}  // namespace tolva::test
