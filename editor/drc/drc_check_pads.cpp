// The clearance scheme of the pair checks and the three pad pair checks.
#include "editor/drc/drc_check_pads.h"

#include <algorithm>
#include <vector>

#include "core/base/progress/progress.h"
#include "core/tables/check_clearance.h"
#include "core/tables/check_maxima.h"
#include "core/tables/level_table.h"
#include "editor/drc/drc_conv_run.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_log.h"
#include "editor/drc/drc_params.h"
#include "editor/drc/drc_recorders.h"
#include "editor/drc/drc_rule_cache.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_state.h"
#include "editor/drc/drc_threads.h"

namespace {

constexpr int kBarSteps = 20;

int32_t LevelClearance(DDMContext* ctx, int16_t level, int32_t a, int32_t b) {
  int32_t c = -1;
  drcClearanceGet(ctx, level, a, b, &c);
  return c;
}

bool NetRulesOn() { return DrcRun_State().opt.signalTable != 0; }

// A hole clearance a pad check reads: its slot, its codes and the check
// number of its slot in the rule rows.
struct HoleUse {
  DrcHoleClrSlot slot;
  int32_t codeA, codeB;
  int check;
};

constexpr HoleUse kViaHole{kDrcViaHole, 18, 19, 3};
constexpr HoleUse kHolePin{kDrcHolePin, 19, 17, 21};
constexpr HoleUse kHoleOtherPin{kDrcHoleOtherPin, 19, 80, 25};
constexpr HoleUse kHoleHoleSamePin{kDrcHoleHoleSamePin, 19, 19, 22};
constexpr HoleUse kHoleHoleOther{kDrcHoleHoleOther, 19, 144, 27};

enum class Pairs {
  kLaterSamePart,   // B after A in the same list, of A's part
  kLaterOtherPart,  // B after A in the same list, of another part
  kLater,           // B after A in the same list
  kAll,             // every B of the second list
};

using PadRecorder = int (*)(DrcFlashRec* a, DrcFlashRec* b, DrcPairRec* p);

struct PadCheck {
  int32_t codeA, codeB;
  int check;
  std::vector<HoleUse> holes;
  DrcPairTol tolerance;
  int16_t kindA, kindB;
  Pairs pairs;
  PadRecorder record;
};

// The hole clearances of one pair, by the order of PadCheck::holes.
using HoleValues = std::vector<int32_t>;

void RaiseHoles(const PadCheck& k, HoleValues* h, int32_t rule) {
  for (size_t i = 0; i < k.holes.size(); ++i) (*h)[i] = DrcScheme_RaiseHole((*h)[i], rule, k.holes[i].check);
}

int32_t Margin(int32_t clearance, const HoleValues& h, int32_t m) {
  int32_t c = clearance;
  for (int32_t v : h) c = std::max(c, v);
  return c + m;
}

bool InArea(const DrcFlashRec& pad, const DrcCheckArea& a) {
  return pad.x >= a.minX && pad.x <= a.maxX && pad.y >= a.minY && pad.y <= a.maxY;
}

bool PairWanted(Pairs pairs, int32_t i, int32_t j, const DrcFlashRec& a, const DrcFlashRec& b) {
  switch (pairs) {
    case Pairs::kLaterSamePart: return j > i && b.part == a.part;
    case Pairs::kLaterOtherPart: return j > i && b.part != a.part;
    case Pairs::kLater: return j > i;
    case Pairs::kAll: return true;
  }
  return false;
}

void RunPadCheck(DrcRunState& run, ProgressPort* window, int16_t level, const PadCheck& k,
                 DrcTable<DrcFlashRec>* listA, DrcTable<DrcFlashRec>* listB) {
  DDMContext* ctx = run.ctx;
  const DrcPairClearance base = DrcScheme_Base(run, k.codeA, k.codeB);
  if (base.clearance < 0 && run.opt.signalTable == 0) return;
  HoleValues baseHoles(k.holes.size(), -1);
  if (base.clearance >= 0) {
    for (size_t i = 0; i < k.holes.size(); ++i)
      baseHoles[i] = LevelClearance(ctx, level, k.holes[i].codeA, k.holes[i].codeB);
  }
  DrcShapeTables& t = run.shapes;
  // The allowance covers the two pads' half widths: the widest pin pad
  // counts as well as the widest VIA and hole, or pins larger than every
  // VIA would be missed even with their copper touching.
  const int32_t m = std::max({drcMaxHollSize(ctx), t.largestVia, t.largestPad});
  const int32_t baseMargin = Margin(base.clearance, baseHoles, m);
  const int32_t ruleMargin = DrcRule_ClearanceMax(k.check) + m;
  const int32_t tolerance = run.opt.pairTolerance[k.tolerance];

  // Pads are indexed by their centres: a query answers exactly the pads whose
  // centre lies in the area, as the walk's own test does.
  DrcIndex index;
  DrcIndex_BuildPads(&index, listB->data(), listB->count, 0);

  struct ForA {
    DrcPairClearance c;
    HoleValues holes;
    int32_t margin;
  };
  auto resolveA = [&](const DrcFlashRec& a) {
    ForA r{base, baseHoles, baseMargin};
    const int32_t ruleA = DrcScheme_RaiseByNet(&r.c, a.logicalNet, a.rule, k.check);
    if (ruleA != 0) {
      RaiseHoles(k, &r.holes, ruleA);
      r.margin = Margin(r.c.clearance, r.holes, m);
    }
    // With no clearance of its own A may still meet B's rule: search as far
    // as the widest rule reaches.
    if (r.c.clearance < 0) r.margin = std::max(r.margin, ruleMargin);
    return r;
  };
  // B's clearance and hole clearances against A's; false when not checked.
  auto resolveB = [&](const ForA& fa, const DrcFlashRec& b, DrcPairClearance* c, HoleValues* holes) {
    *c = fa.c;
    *holes = fa.holes;
    const int32_t ruleB = DrcScheme_RaiseByNet(c, b.logicalNet, b.rule, k.check);
    if (ruleB != 0) RaiseHoles(k, holes, ruleB);
    return c->clearance >= 0;
  };

  // Workers find the pads each pad is measured against; the area, the hole
  // clearances and the recorder follow on this thread.
  DrcScheme_ProgressText(window);
  const int32_t countA = listA->count;
  struct Found {
    bool skipped = true;
    std::vector<int32_t> pads;
  };
  DrcThreads_Ordered<Found>(
      countA,
      [&](int32_t i, Found& out) {
        thread_local std::vector<int32_t> candidates;
        const DrcFlashRec& a = (*listA)[i];
        if (DrcScheme_PadSkipped(a)) return;
        out.skipped = false;
        const ForA fa = resolveA(a);
        const DrcCheckArea area{a.x - fa.margin, a.y - fa.margin, a.x + fa.margin, a.y + fa.margin};
        index.Query(area, &candidates);
        DrcPairClearance c;
        HoleValues holes;
        for (int32_t j : candidates) {
          const DrcFlashRec& b = (*listB)[j];
          if (!PairWanted(k.pairs, i, j, a, b) || DrcScheme_PadSkipped(b) || !InArea(b, area)) continue;
          if (resolveB(fa, b, &c, &holes)) out.pads.push_back(j);
        }
      },
      [&](int32_t i, Found& out) {
        DrcScheme_ProgressStep(window, i, countA);
        if (out.skipped) return;
        DrcFlashRec& a = (*listA)[i];
        const ForA fa = resolveA(a);
        DrcArea_SetPoint(fa.margin, &a);
        DrcPairClearance c;
        HoleValues holes;
        for (int32_t j : out.pads) {
          DrcFlashRec& b = (*listB)[j];
          resolveB(fa, b, &c, &holes);
          for (size_t h = 0; h < k.holes.size(); ++h) DrcKept_Get().params.holeClr[k.holes[h].slot] = holes[h];
          DrcPairRec p{};
          DrcScheme_SetPadSide(&p, 0, &a, k.kindA);
          DrcScheme_SetPadSide(&p, 1, &b, k.kindB);
          p.level = level;
          p.clearance = c.clearance;
          p.tolerance = tolerance;
          DrcPair_Rule(p) = c.rule;
          DrcPair_CheckNo(p) = k.check;
          k.record(&a, &b, &p);
        }
      });
}

}  // namespace

DrcPairClearance DrcScheme_Base(int32_t codeA, int32_t codeB) { return DrcScheme_Base(DrcRun_State(), codeA, codeB); }

DrcPairClearance DrcScheme_Base(const DrcRunState& run, int32_t codeA, int32_t codeB) {
  const int16_t level = run.conv.currentLevel;
  DrcPairClearance c;
  c.clearance = LevelClearance(run.ctx, level, codeA, codeB);
  DataPH* levels = TLV_Of(run.ctx);
  c.rule = levels ? TLV_Get_DrcRule(levels, level) : 0;
  return c;
}

int32_t DrcScheme_RaiseByNet(DrcPairClearance* c, int32_t logicalNet, int32_t rule, int check) {
  if (!NetRulesOn() || logicalNet == -1 || rule == 0) return 0;
  const int32_t v = DrcRule_Clearance(rule, check);
  if (v >= 0 && v >= c->clearance) {
    c->clearance = v;
    c->rule = rule;
  }
  return rule;
}

int32_t DrcScheme_RaiseHole(int32_t v, int32_t rule, int check) {
  if (rule == 0) return v;
  return std::max(v, DrcRule_Clearance(rule, check));
}

void DrcScheme_ProgressText(ProgressPort* window) {
  DrcProgress_Send(window, 1, 0, reinterpret_cast<intptr_t>(DrcRun_State().progressText));
}

void DrcScheme_ProgressStep(ProgressPort* window, int32_t i, int32_t count) {
  const int32_t every = count / kBarSteps;
  if (every > 0 && i % every == 0) DrcProgress_Step(nullptr, window, nullptr, kBarSteps, i / every);
}

bool DrcScheme_PadSkipped(const DrcFlashRec& pad) {
  return (pad.flags & kDrcFlashBareHole) == kDrcFlashBareHole || (pad.flags & kDrcFlashNotShape) != 0;
}

void DrcScheme_SetPadSide(DrcPairRec* p, int side, DrcFlashRec* pad, int16_t kind) {
  const int32_t part = kind == kDrcElemVia ? 0 : pad->part;
  if (side == 0) {
    p->attrA = part, p->kindA = kind, p->prim_a = pad, p->netA = pad->net, p->logicalNetA = pad->logicalNet;
    p->source_a = pad->source;
  } else {
    p->attrB = part, p->kindB = kind, p->prim_b = pad, p->netB = pad->net, p->logicalNetB = pad->logicalNet;
    p->source_b = pad->source;
  }
}

namespace {

// A pair of VIAs is recorded on the first layer where it is a finding; the
// same two VIAs on the later layers of the run add nothing.
int ViaPairOnce(DrcFlashRec* a, DrcFlashRec* b, DrcPairRec* p) {
  auto& seen = DrcRun_State().viaPairs;
  const auto key = std::minmax(a->source, b->source);
  if (a->source && b->source && seen.count(key)) return 0;
  const size_t before = DrcErr_LevelList().recs.size();
  const int merged = DrcCopper_PadPad(a, b, p, 27, 3);
  if (a->source && b->source && DrcErr_LevelList().recs.size() != before) seen.insert(key);
  return merged;
}

}  // namespace

void DrcChk_ViaVia(DrcRunState& run, ProgressPort* window, int16_t level) {
  static const PadCheck k{18, 18, 1, {kViaHole, kHoleHoleOther}, kDrcTolViaVia, kDrcElemVia, kDrcElemVia,
                          Pairs::kLater, &ViaPairOnce};
  RunPadCheck(run, window, level, k, &run.shapes.viaPads, &run.shapes.viaPads);
}

void DrcChk_PinPad(DrcRunState& run, ProgressPort* window, int16_t level, int mode) {
  static const std::vector<HoleUse> holes{kHolePin, kViaHole, kHoleOtherPin, kHoleHoleSamePin, kHoleHoleOther};
  static const PadCheck samePart{17, 17, 19, holes, kDrcTolPinPin, kDrcElemPin, kDrcElemPin, Pairs::kLaterSamePart,
                                 [](DrcFlashRec* a, DrcFlashRec* b, DrcPairRec* p) {
                                   return DrcCopper_PadPad(a, b, p, 22, 21);
                                 }};
  static const PadCheck vias{18, 17, 2, holes, kDrcTolViaPin, kDrcElemPin, kDrcElemVia, Pairs::kAll,
                             [](DrcFlashRec* a, DrcFlashRec* b, DrcPairRec* p) {
                               return DrcCopper_PinVia(a, b, p, 27, 25, 3);
                             }};
  DrcShapeTables& t = run.shapes;
  if (mode == 1) {
    RunPadCheck(run, window, level, samePart, &t.pinPads, &t.pinPads);
  } else {
    RunPadCheck(run, window, level, vias, &t.pinPads, &t.viaPads);
  }
}

void DrcChk_PinOtherPartPin(DrcRunState& run, ProgressPort* window, int16_t level) {
  static const PadCheck k{17, 144, 24, {kHoleOtherPin, kHoleHoleOther}, kDrcTolPinPin, kDrcElemPin, kDrcElemPin,
                          Pairs::kLaterOtherPart,
                          [](DrcFlashRec* a, DrcFlashRec* b, DrcPairRec* p) { return DrcCopper_PadPad(a, b, p, 27, 25); }};
  RunPadCheck(run, window, level, k, &run.shapes.pinPads, &run.shapes.pinPads);
}
