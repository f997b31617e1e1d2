// The fill pair checks of the wiring layer (pieces of one fill set, two fill
// sets, part fills of one part, of other parts and against a fill set) and
// the same-net pair check of two fill pieces.
//
// Candidates come from a candidate index over the second list, asked in
// ascending order, and each runs the fill-piece box test against the check
// area before anything else, so the pairs reach the recorder in the order of
// the walk over all pairs; DrcIndex_SetLiteral(1) makes that walk.
#include "editor/drc/drc_check_fills.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/base/check/fill_geometry.h"
#include "core/base/check/line_checks.h"
#include "core/base/geometry/coordinates.h"
#include "core/db/pages/environ_table.h"
#include "editor/drc/drc_check_pads.h"
#include "editor/drc/drc_fill_boxes.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_params.h"
#include "editor/drc/drc_recorders.h"
#include "editor/drc/drc_rule_cache.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_state.h"
#include "editor/drc/drc_threads.h"
#include "editor/drc/drc_wiring_checks.h"

namespace {

int32_t (*g_sameNetSource)(DDMContext*) = nullptr;


enum class Pairs {
  kLater,           // B after A in the same list
  kLaterSamePart,   // B after A in the same list, of A's part
  kLaterOtherPart,  // B after A in the same list, of another part
  kAll,             // every B of the second list
};

struct FillCheck {
  int32_t codeA, codeB;
  int check;
  DrcPairTol tolerance;
  int16_t kindA, kindB;
  Pairs pairs;
  // Part fills grow the area by A's own width and twice the widest line;
  // fill sets by the widest line once.
  bool partMargin;
  // The fill-set checks: the same-net pair check follows every recorded pair.
  bool sameNet;
};

constexpr FillCheck kGroup{48, 48, 14, kDrcTolFillFill, kDrcElemFill, kDrcElemFill, Pairs::kLater, false, true};
constexpr FillCheck kSets{48, 48, 14, kDrcTolFillFill, kDrcElemFill, kDrcElemFill, Pairs::kAll, false, true};
constexpr FillCheck kPartSame{17, 17, 19, kDrcTolPinPin, kDrcElemPartFill, kDrcElemPartFill, Pairs::kLaterSamePart,
                              true, false};
constexpr FillCheck kPartSet{48, 17, 15, kDrcTolFillPin, kDrcElemPartFill, kDrcElemFill, Pairs::kAll, true, false};
constexpr FillCheck kPartOther{17, 144, 24, kDrcTolPinPin, kDrcElemPartFill, kDrcElemPartFill,
                               Pairs::kLaterOtherPart, true, false};

// Whether the piece's apart box (DrcFillBoxes_Apart) lies apart from the area.
bool Apart(const DrcFillBoxes& b, const DrcCheckArea& area) {
  const DrcCheckArea box = DrcFillBoxes_ApartBox(b, 0);
  return IsSeparateRect(LtrbRect{box.minX, box.maxY, box.maxX, box.minY},
                        LtrbRect{area.minX, area.maxY, area.maxX, area.minY}) != 0;
}

bool PairWanted(Pairs pairs, int32_t i, int32_t j, const DrcFillPiece& a, const DrcFillPiece& b) {
  switch (pairs) {
    case Pairs::kLater: return j > i;
    case Pairs::kLaterSamePart: return j > i && b.part == a.part;
    case Pairs::kLaterOtherPart: return j > i && b.part != a.part;
    case Pairs::kAll: return true;
  }
  return false;
}

// A fill's half of a pair record: its part (part fills only), its first
// primitive (the shape a finding without a meeting edge is marked with: the
// records and the net reading take a side's shape for a primitive), that
// primitive's nets and the fill's plane or part page.
void SetSide(DrcPairRec* p, int side, DrcFillPiece* piece, int16_t kind) {
  DRCLA& first = piece->prims[0];
  const int32_t part = kind == kDrcElemPartFill ? piece->part : 0;
  if (side == 0) {
    p->attrA = part, p->kindA = kind, p->prim_a = &first, p->netA = first.net, p->logicalNetA = first.logicalNet;
    p->source_a = piece->source;
  } else {
    p->attrB = part, p->kindB = kind, p->prim_b = &first, p->netB = first.net, p->logicalNetB = first.logicalNet;
    p->source_b = piece->source;
  }
}

// The record of a pair turned into the same-net pair image.
void ToSameNetImage(DrcPairRec* p, int32_t e) {
  p->attrA = p->attrB = 0;
  p->kindA = p->kindB = kDrcElemSameNetFill;
  p->errorClass = kDrcNone;
  p->clearance = e;
  DrcPair_Rule(*p) = 0;
  DrcPair_CheckNo(*p) = kDrcCheckSameNetFill;
}

void RunFillCheck(DrcRunState& run, ProgressPort* window, int16_t level, const FillCheck& k, DrcFillSet* listA,
                  DrcFillSet* listB) {
  DDMContext* ctx = run.ctx;
  const DrcPairClearance base = DrcScheme_Base(run, k.codeA, k.codeB);
  if (base.clearance < 0 && run.opt.signalTable == 0) return;
  const DrcShapeTables& t = run.shapes;
  const int32_t w = t.maxLineWidth;
  const int32_t ruleMax = DrcRule_ClearanceMax(k.check);
  const int32_t tolerance = run.opt.pairTolerance[k.tolerance];
  const bool sameNet = k.sameNet && DrcOpt_SameNetFill() != 0;
  const int32_t e = sameNet ? DrcChk_SameNetFillClearance(ctx) : 0;

  // The pieces' boxes are walked once here, not once per pair. Each second
  // piece is indexed by the box its apart test reads (widened by 3), so a
  // query answers every piece the test can admit.
  const std::vector<DrcFillBoxes> boxesA = DrcFillBoxes_OfSet(*listA);
  const std::vector<DrcFillBoxes> boxesB = listB == listA ? boxesA : DrcFillBoxes_OfSet(*listB);
  DrcIndex index;
  DrcFillBoxes_BuildIndex(&index, boxesB, 0);

  // Each piece of A: its pairs are found (a few box tests each), then
  // measured on the check's worker threads pair by pair, so that the pairs
  // of one piece of thousands of edges spread over them (the measure reads
  // outlines and clearances, which the records do not change), then recorded
  // on this thread in the plain walk's order, with the nets the earlier
  // records left.
  struct Measured {
    int32_t j;
    DrcPairRec p;
  };
  struct ForA {
    int32_t margin = 0;
    std::vector<Measured> pairs;
  };
  const auto find = [&](int32_t i, ForA& out) {
    DrcFillPiece& a = listA->pieces[static_cast<size_t>(i)];
    if (a.prims.empty()) return;
    DrcPairClearance ca = base;
    DrcScheme_RaiseByNet(&ca, a.prims[0].logicalNet, a.prims[0].rule, k.check);
    const int32_t grow = k.partMargin ? a.prims[0].width + 2 * w : w;
    // With no clearance of its own A may still meet B's rule: search as far
    // as the widest rule reaches.
    int32_t margin = grow + (ca.clearance >= 0 ? ca.clearance : std::max(ca.clearance, ruleMax));
    // The same-net check must see every piece within E; the widest rule's
    // reach is kept when it is the larger.
    if (sameNet && ca.clearance < e) margin = std::max(margin, w + e);
    out.margin = margin;
    const DrcCheckArea area = DrcFillBoxes_Area(boxesA[static_cast<size_t>(i)], margin);
    thread_local std::vector<int32_t> candidates;
    index.Query(area, &candidates);
    for (int32_t j : candidates) {
      DrcFillPiece& b = listB->pieces[static_cast<size_t>(j)];
      if (b.prims.empty() || !PairWanted(k.pairs, i, j, a, b) || Apart(boxesB[static_cast<size_t>(j)], area)) continue;
      DrcPairClearance c = ca;
      DrcScheme_RaiseByNet(&c, b.prims[0].logicalNet, b.prims[0].rule, k.check);
      if (c.clearance < 0) continue;
      DrcPairRec p{};
      SetSide(&p, 0, &a, k.kindA);
      SetSide(&p, 1, &b, k.kindB);
      p.level = level;
      p.clearance = c.clearance;
      p.tolerance = tolerance;
      DrcPair_Rule(p) = c.rule;
      DrcPair_CheckNo(p) = k.check;
      out.pairs.push_back({j, p});
    }
  };
  const auto measure = [&](int32_t i, Measured& m) {
    DrcCopper_FillFillMeasure(&listA->pieces[static_cast<size_t>(i)], &listB->pieces[static_cast<size_t>(m.j)], &m.p);
  };
  const int32_t countA = listA->Last() + 1;
  const auto record = [&](int32_t i, ForA& out) {
    DrcScheme_ProgressStep(window, i, countA);
    DrcFillPiece& a = listA->pieces[static_cast<size_t>(i)];
    if (a.prims.empty()) return;
    DrcFillBoxes_SetArea(boxesA[static_cast<size_t>(i)], out.margin);
    for (Measured& m : out.pairs) {
      DrcFillPiece& b = listB->pieces[static_cast<size_t>(m.j)];
      DrcPairRec& p = m.p;
      p.netA = a.prims[0].net;
      p.netB = b.prims[0].net;
      DrcCopper_FillFillRecord(&a, &b, &p);
      if (sameNet) {
        ToSameNetImage(&p, e);
        DrcChk_SameNetFillPair(&a, &b, &p);
      }
    }
  };

  DrcScheme_ProgressText(window);
  const int threads = DrcThreads_Count();
  if (threads <= 1 || countA < 2) {
    for (int32_t i = 0; i < countA; ++i) {
      ForA out;
      find(i, out);
      for (Measured& m : out.pairs) measure(i, m);
      record(i, out);
    }
    return;
  }
  std::vector<ForA> outs(static_cast<size_t>(countA));
  for (int32_t i = 0; i < countA; ++i) find(i, outs[static_cast<size_t>(i)]);
  std::vector<std::pair<int32_t, Measured*>> pairs;
  for (int32_t i = 0; i < countA; ++i)
    for (Measured& m : outs[static_cast<size_t>(i)].pairs) pairs.emplace_back(i, &m);
  drc_threads_detail::RunChunks(static_cast<int32_t>(pairs.size()), threads, [&](int32_t b, int32_t end) {
    for (int32_t n = b; n < end; ++n) measure(pairs[static_cast<size_t>(n)].first, *pairs[static_cast<size_t>(n)].second);
  });
  for (int32_t i = 0; i < countA; ++i) record(i, outs[static_cast<size_t>(i)]);
}

// The self check of every piece of the set, each with an image naming the
// piece on both sides.
void SelfChecks(DrcRunState& run, DrcFillSet* set) {
  DDMContext* ctx = run.ctx;
  const int32_t e = DrcChk_SameNetFillClearance(ctx);
  const int32_t tolerance = run.opt.pairTolerance[kDrcTolFillFill];
  for (DrcFillPiece& piece : set->pieces) {
    if (piece.prims.empty()) continue;
    DrcPairRec image{};
    SetSide(&image, 0, &piece, kDrcElemFill);
    SetSide(&image, 1, &piece, kDrcElemFill);
    image.level = set->level;
    image.tolerance = tolerance;
    ToSameNetImage(&image, e);
    DrcChk_FillSelf(ctx, &image, &piece);
  }
}

bool Inside(int32_t x, int32_t y, const DrcFillPiece& fill) {
  return DrcFill_Inside(fill, x, y);
}

}  // namespace

void DrcChk_SetSameNetFillClearanceSource(int32_t (*source)(DDMContext* ctx)) { g_sameNetSource = source; }

// Without a source set (tests set one) the clearance is the one the check
// options keep in the design's environment.
int32_t DrcChk_SameNetFillClearance(DDMContext* ctx) {
  if (g_sameNetSource) return g_sameNetSource(ctx);
  const EnvironTable* env = ctx ? DDM_Open_EnvironTable(ctx) : nullptr;
  return env ? env->drcCheckLimit : 0;
}

int DrcChk_SameNetFillPair(DrcFillPiece* a, DrcFillPiece* b, DrcPairRec* image) {
  if (a->prims.empty() || b->prims.empty()) return 0;
  // The kernel puts a straight element's ends in order as it measures:
  // copies are measured, so the outlines keep the direction the inside test
  // reads.
  // Only B's edges within reach of an edge of A can meet it.
  thread_local std::vector<int32_t> near;
  for (int32_t i = 0; i <= a->Last() && image->errorClass != kDrcMisconnect; ++i) {
    const DRCLA& edge = a->prims[static_cast<size_t>(i)];
    DrcFill_EdgesNear(*b, DrcFill_EdgeExtent(edge), DrcFill_PairReach(edge, image->clearance, image->tolerance),
                      &near);
    for (size_t k = 0; k < near.size() && image->errorClass != kDrcMisconnect; ++k) {
      const int32_t j = near[k];
      DRCLA ea = a->prims[static_cast<size_t>(i)], eb = b->prims[static_cast<size_t>(j)];
      int r = drcCheck_LinLin(&ea, &eb, image);
      if (r == kDrcNone) continue;
      if (r >= kDrcCrossing && r <= kDrcOverlap) r = kDrcMisconnect;
      image->errorClass = static_cast<int16_t>(r);
      if (r == kDrcContact) image->prim_a = &a->prims[static_cast<size_t>(i)], image->prim_b = &b->prims[static_cast<size_t>(j)];
    }
  }
  if (image->errorClass <= kDrcContact &&
      (Inside(a->prims[0].x1, a->prims[0].y1, *b) || Inside(b->prims[0].x1, b->prims[0].y1, *a)))
    image->errorClass = kDrcMisconnect;
  if (image->errorClass == kDrcNone) return 0;
  return DrcErr_AddSameNetFill(image);
}

void DrcChk_FillGroup(DrcRunState& run, ProgressPort* window, DrcFillSet* set) {
  if (DrcOpt_SameNetFill()) SelfChecks(run, set);
  RunFillCheck(run, window, static_cast<int16_t>(set->level), kGroup, set, set);
}

void DrcChk_FillFill(DrcRunState& run, ProgressPort* window, DrcFillSet* set1, DrcFillSet* set2) {
  // The pieces of set 1 had their self check when the pass gave the set to
  // DrcChk_FillGroup; checking them again before every later set would
  // record each neck once more per set.
  RunFillCheck(run, window, static_cast<int16_t>(set1->level), kSets, set1, set2);
}

void DrcChk_PartFillFill(DrcRunState& run, ProgressPort* window, int16_t level, DrcFillSet* set, int mode) {
  if (mode == 1) {
    RunFillCheck(run, window, level, kPartSame, set, set);
  } else {
    RunFillCheck(run, window, level, kPartSet, &run.shapes.partFillSet, set);
  }
}

void DrcChk_PartFillOtherPartFill(DrcRunState& run, ProgressPort* window, int16_t level, DrcFillSet* set) {
  RunFillCheck(run, window, level, kPartOther, set, set);
}
