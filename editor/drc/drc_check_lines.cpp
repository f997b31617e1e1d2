// Pads against lines and fills, lines against lines and fills.
#include "editor/drc/drc_check_lines.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <vector>

#include "core/base/check/line_checks.h"
#include "core/tables/check_clearance.h"
#include "core/tables/check_maxima.h"
#include "editor/drc/drc_check_pads.h"
#include "editor/drc/drc_conv_run.h"
#include "editor/drc/drc_exact_gap.h"
#include "editor/drc/drc_fill_boxes.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_params.h"
#include "editor/drc/drc_recorders.h"
#include "editor/drc/drc_rule_cache.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_state.h"
#include "editor/drc/drc_threads.h"

namespace {

constexpr uint32_t kMark = 2;

bool NetRulesOn() { return DrcRun_State().opt.signalTable != 0; }
DrcShapeTables& Tables() { return DrcRun_State().shapes; }
int16_t CurrentLevel() { return DrcConv_Run().currentLevel; }

// A line item is a figure line below the count of figure lines, else a signal line.
int16_t LineKind(int32_t index) {
  return index < Tables().figureLineCount ? kDrcElemLine : kDrcElemSignalLine;
}

// A fill piece's owner part, nets and rule are those of its first primitive.
const DRCLA* FirstPrim(const DrcFillPiece& piece) { return piece.prims.empty() ? nullptr : &piece.prims[0]; }
int32_t PiecePart(const DrcFillPiece& piece) { return piece.prims.empty() ? piece.part : piece.prims[0].part; }
int32_t PieceNet(const DrcFillPiece& piece) { return piece.prims.empty() ? -1 : piece.prims[0].net; }
int32_t PieceLogicalNet(const DrcFillPiece& piece) { return piece.prims.empty() ? -1 : piece.prims[0].logicalNet; }
int32_t PieceRule(const DrcFillPiece& piece) { return piece.prims.empty() ? 0 : piece.prims[0].rule; }
int32_t PieceWidth(const DrcFillPiece& piece) { return piece.prims.empty() ? 0 : piece.prims[0].width; }

void SetLineSide(DrcPairRec* p, int side, DRCLA* line, int16_t kind, int32_t part) {
  if (side == 0) {
    p->attrA = part, p->kindA = kind, p->prim_a = line, p->netA = line->net, p->logicalNetA = line->logicalNet;
    p->source_a = line->source;
  } else {
    p->attrB = part, p->kindB = kind, p->prim_b = line, p->netB = line->net, p->logicalNetB = line->logicalNet;
    p->source_b = line->source;
  }
}

void SetFillSide(DrcPairRec* p, int side, DrcFillPiece* piece, int16_t kind, int32_t part) {
  const DRCLA* first = FirstPrim(*piece);
  if (side == 0) {
    p->attrA = part, p->kindA = kind, p->prim_a = first, p->netA = PieceNet(*piece);
    p->logicalNetA = PieceLogicalNet(*piece), p->source_a = piece->source;
  } else {
    p->attrB = part, p->kindB = kind, p->prim_b = first, p->netB = PieceNet(*piece);
    p->logicalNetB = PieceLogicalNet(*piece), p->source_b = piece->source;
  }
}

void FinishPair(DrcPairRec* p, int32_t level, const DrcPairClearance& c, DrcPairTol tol, int check) {
  p->errorClass = 0;
  p->level = level;
  p->clearance = c.clearance;
  p->tolerance = DrcRun_State().opt.pairTolerance[tol];
  DrcPair_Rule(*p) = c.rule;
  DrcPair_CheckNo(*p) = check;
}

// The box DrcArea_HitLine and DrcArea_HitFlash can answer for: a line's ends,
// an arc's full circle widened by 3.
DrcCheckArea HitBox(const DRCLA& prim) { return DrcIndex_LineBox(prim, 0); }

DrcCheckArea Grown(const DrcCheckArea& a, int32_t g) { return {a.minX - g, a.minY - g, a.maxX + g, a.maxY + g}; }

// The kernel puts the ends of a straight primitive in order as it measures
// (core/base/check/line_checks.h). Doing that for the whole list before a
// loop keeps the hit tests (whose probes at the ends depend on the order)
// and the workers' copies the same whichever pair reaches a line first, on
// any number of threads; a line the kernel would skip (aperture above the
// highest shape code) keeps its ends.
void OrderLineEnds(DrcTable<DRCLA>* list) {
  for (int32_t i = 0; i < list->count; ++i) DrcShapes_PutLineInOrder(&(*list)[i]);
}

// DrcArea_MarkItems(w, 2, 0, count, prims) over a candidate index, in two
// steps: Hits finds the items that meet an area (only reading the list, so
// workers may call it), Apply moves the mark to them. The first Apply clears
// the mark of every item as the walk does, later ones only those the previous
// call marked (no other item carries it then); only candidates whose boxes
// meet the area grown by w / 2 can be hit. The literal setting tests every
// item and clears every mark, as DrcArea_MarkItems does.
class LineMarks {
 public:
  LineMarks(DRCLA* prims, int32_t count) : prims_(prims), count_(count) {
    std::vector<DrcCheckArea> boxes;
    boxes.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i) boxes.push_back(HitBox(prims[i]));
    index_.Build(std::move(boxes));
  }
  // The items that meet the area, ascending.
  void Hits(const DrcCheckArea& area, int32_t w, std::vector<int32_t>* out) const {
    thread_local std::vector<int32_t> candidates;
    out->clear();
    if (DrcIndex_Literal() != 0) {
      for (int32_t i = 0; i < count_; ++i)
        if (HitsIn(area, prims_[i], w)) out->push_back(i);
      return;
    }
    index_.Query(Grown(area, std::abs(w / 2)), &candidates);
    for (int32_t i : candidates)
      if (HitsIn(area, prims_[i], w)) out->push_back(i);
  }
  void Apply(const std::vector<int32_t>& marked) {
    if (DrcIndex_Literal() != 0 || !cleared_) {
      for (int32_t i = 0; i < count_; ++i) prims_[i].flags &= ~kMark;
      cleared_ = true;
    } else {
      for (int32_t i : marked_) prims_[i].flags &= ~kMark;
    }
    for (int32_t i : marked) prims_[i].flags |= kMark;
    marked_ = marked;
  }

 private:
  static bool HitsIn(const DrcCheckArea& area, const DRCLA& prim, int32_t w) {
    return ((prim.flags & kDrclaFlagArc) != 0 ? DrcArea_HitFlashIn(area, prim) : DrcArea_HitLineIn(area, prim, w)) != 0;
  }
  DRCLA* prims_;
  int32_t count_;
  DrcIndex index_;
  bool cleared_ = false;
  std::vector<int32_t> marked_;
};

// ---- Pads against lines and fills --------------------------------------------------

struct HoleUse {
  DrcHoleClrSlot slot;
  int32_t codeA, codeB;
  int check;
  bool atLevelArgument;  // else at the current level
};

constexpr HoleUse kLineHole{kDrcLineHole, 32, 19, 9, false};
constexpr HoleUse kOtherPinHoleCur{kDrcHoleOtherPin, 19, 80, 25, false};
constexpr HoleUse kOtherPinHoleArg{kDrcHoleOtherPin, 19, 80, 25, true};
constexpr HoleUse kPinHoleArg{kDrcHolePin, 19, 17, 21, true};
constexpr HoleUse kPinHoleCur{kDrcHolePin, 19, 17, 21, false};
constexpr HoleUse kFillHoleArg{kDrcFillHole, 48, 19, 16, true};

enum class PartFilter { kAll, kSame, kOther };

// How the margin grows with the clearance c. 'withRule' is the form a net
// rule of the second item takes where the check has one.
enum class PadMargin {
  kViaLine,  // W/2 + M/2 + c; with the line's net rule c + M
  kPin,      // W/2 + c + P/2 + H/2
  kViaFill,  // c + M/2; with the piece's net rule c + M
};

struct PadCheck {
  int16_t kindA;  // VIA or pin
  int32_t codeA, codeB;
  int check;
  std::vector<HoleUse> holes;
  DrcPairTol tolerance;
  PadMargin margin;
  PartFilter parts;
  int recorderMode;
  int32_t holeCheck;
};

struct Sizes {
  int32_t w, p, h, m;
};

Sizes LayerSizes(DDMContext* ctx) {
  const DrcShapeTables& t = Tables();
  const int32_t h = drcMaxHollSize(ctx);
  return {t.maxLineWidth, t.largestPad, h, std::max(h, t.largestVia)};
}

int32_t PadMarginOf(PadMargin kind, const Sizes& s, int32_t c, bool secondRule) {
  switch (kind) {
    case PadMargin::kViaLine: return secondRule ? c + s.m : s.w / 2 + s.m / 2 + c;
    case PadMargin::kPin: return s.w / 2 + c + s.p / 2 + s.h / 2;
    case PadMargin::kViaFill: return secondRule ? c + s.m : c + s.m / 2;
  }
  return c;
}

using HoleValues = std::vector<int32_t>;

// The second list of a pad check: lines or part lines, or the pieces of a
// fill set. It sets the check area around item j with a margin and names its
// owner part, net rule and record side.
struct SecondLines {
  static constexpr int32_t kAreaGrowth = 1;  // the area is the box grown by the margin
  DRCLA* items;
  int32_t count;
  bool partLines;
  int32_t Count() const { return count; }
  int32_t Part(int32_t j) const { return items[j].part; }
  int32_t LogicalNet(int32_t j) const { return items[j].logicalNet; }
  int32_t Rule(int32_t j) const { return items[j].rule; }
  // Pads whose centres are within g of the item's box.
  DrcCheckArea Reach(int32_t j, int32_t g) const { return DrcArea_LineBox(items[j], g); }
  void SetArea(int32_t j, int32_t margin) const { DrcArea_SetLine(margin, &items[j]); }
  int32_t Level(int32_t j) const { return items[j].level; }
  void SetSide(DrcPairRec* p, int32_t j) const {
    SetLineSide(p, 1, &items[j], partLines ? int16_t{kDrcElemPartLine} : LineKind(j), partLines ? items[j].part : 0);
  }
  // Measured on a copy: the kernel puts the ends of what it measures in order.
  DrcPadMeasure Measure(const DrcFlashRec& pad, int32_t j, DrcPairRec* p, const PadCheck& k, const int32_t* holes) const {
    DRCLA line = items[j];
    return DrcCopper_PadLineMeasure(pad, &line, p, k.recorderMode, k.holeCheck, holes);
  }
  int Record(DrcFlashRec* pad, int32_t j, DrcPairRec* p, const PadCheck& k, const DrcPadMeasure& m) const {
    return DrcCopper_PadLineRecord(pad, &items[j], p, k.recorderMode, m);
  }
};

struct SecondFills {
  static constexpr int32_t kAreaGrowth = 2;  // the fill-piece box grows by the margin twice
  DrcFillSet* set;
  bool partFills;
  std::vector<DrcFillBoxes> boxes;
  int32_t Count() const { return static_cast<int32_t>(set->pieces.size()); }
  DrcFillPiece& Piece(int32_t j) const { return set->pieces[static_cast<size_t>(j)]; }
  int32_t Part(int32_t j) const { return PiecePart(Piece(j)); }
  int32_t LogicalNet(int32_t j) const { return PieceLogicalNet(Piece(j)); }
  int32_t Rule(int32_t j) const { return PieceRule(Piece(j)); }
  DrcCheckArea Reach(int32_t j, int32_t g) const { return DrcFillBoxes_Area(boxes[static_cast<size_t>(j)], g); }
  void SetArea(int32_t j, int32_t margin) const { DrcFillBoxes_SetArea(boxes[static_cast<size_t>(j)], margin); }
  int32_t Level(int32_t) const { return set->level; }
  void SetSide(DrcPairRec* p, int32_t j) const {
    SetFillSide(p, 1, &Piece(j), partFills ? kDrcElemPartFill : kDrcElemFill, partFills ? Part(j) : 0);
  }
  DrcPadMeasure Measure(const DrcFlashRec& pad, int32_t j, DrcPairRec* p, const PadCheck& k, const int32_t* holes) const {
    return DrcCopper_PadFillMeasure(pad, &Piece(j), p, k.recorderMode, k.holeCheck, holes);
  }
  int Record(DrcFlashRec* pad, int32_t j, DrcPairRec* p, const PadCheck& k, const DrcPadMeasure& m) const {
    return DrcCopper_PadFillRecord(pad, &Piece(j), p, k.recorderMode, m);
  }
};

bool PartWanted(PartFilter f, int32_t padPart, int32_t part) {
  switch (f) {
    case PartFilter::kAll: return true;
    case PartFilter::kSame: return part == padPart;
    case PartFilter::kOther: return part != padPart;
  }
  return false;
}

bool CentreIn(const DrcFlashRec& pad, const DrcCheckArea& a) {
  return pad.x >= a.minX && pad.x <= a.maxX && pad.y >= a.minY && pad.y <= a.maxY;
}

template <class Second>
void RunPadCheck(DDMContext* ctx, ProgressPort* window, int16_t level, const PadCheck& k, DrcTable<DrcFlashRec>* pads,
                 const Second& second) {
  const DrcPairClearance base = DrcScheme_Base(k.codeA, k.codeB);
  if (base.clearance < 0 && !NetRulesOn()) return;
  HoleValues baseHoles(k.holes.size(), -1);
  if (base.clearance >= 0) {
    for (size_t i = 0; i < k.holes.size(); ++i) {
      const HoleUse& h = k.holes[i];
      drcClearanceGet(ctx, h.atLevelArgument ? level : CurrentLevel(), h.codeA, h.codeB, &baseHoles[i]);
    }
  }
  const Sizes sizes = LayerSizes(ctx);
  const int32_t ruleMax = DrcRule_ClearanceMax(k.check);
  // The second items' boxes: a pad is a candidate when its centre lies within
  // the largest margin of the pair of any of them. The reach of a fill piece
  // grows by twice the margin, as its check area does.
  const int32_t countB = second.Count();
  std::vector<DrcCheckArea> boxes;
  boxes.reserve(static_cast<size_t>(countB));
  for (int32_t j = 0; j < countB; ++j) boxes.push_back(second.Reach(j, 0));
  DrcIndex index;
  index.Build(std::move(boxes));

  struct ForA {
    DrcPairClearance c;
    HoleValues holes;
  };
  auto resolveA = [&](const DrcFlashRec& a) {
    ForA r{base, baseHoles};
    const int32_t rule = DrcScheme_RaiseByNet(&r.c, a.logicalNet, a.rule, k.check);
    if (rule != 0)
      for (size_t h = 0; h < k.holes.size(); ++h) r.holes[h] = DrcScheme_RaiseHole(r.holes[h], rule, k.holes[h].check);
    return r;
  };
  // B's resolved clearance against A's; the margin of the pair; false when
  // the pair is not checked.
  auto resolveB = [&](const ForA& fa, int32_t j, DrcPairClearance* c, HoleValues* holes, int32_t* margin) {
    *c = fa.c;
    if (holes) *holes = fa.holes;
    const int32_t rule = DrcScheme_RaiseByNet(c, second.LogicalNet(j), second.Rule(j), k.check);
    if (rule != 0 && holes)
      for (size_t h = 0; h < k.holes.size(); ++h) (*holes)[h] = DrcScheme_RaiseHole((*holes)[h], rule, k.holes[h].check);
    if (c->clearance < 0) return false;
    *margin = PadMarginOf(k.margin, sizes, c->clearance, rule != 0);
    return true;
  };

  // Workers find the second items whose area holds the pad's centre and
  // measure each pair; the area, the hole clearances and the records follow
  // on this thread in the walk's order, with the nets the earlier records
  // left. The recorders read the hole clearance of the pair's slot; the
  // slots this check does not set keep what they hold now all through it.
  DrcScheme_ProgressText(window);
  const int32_t countA = pads->count;
  using Slots = std::array<int32_t, kDrcHoleClrCount>;
  Slots slotsBefore;
  std::copy(std::begin(DrcKept_Get().params.holeClr), std::end(DrcKept_Get().params.holeClr), slotsBefore.begin());
  struct Measured {
    int32_t j, margin;
    Slots slots;
    DrcPairRec p;
    DrcPadMeasure m;
  };
  struct PadHits {
    std::vector<Measured> measured;
    int32_t last = -1;  // the last second item whose clearance resolved
  };
  DrcThreads_Ordered<PadHits>(
      countA,
      [&](int32_t i, PadHits& out) {
        thread_local std::vector<int32_t> candidates;
        DrcFlashRec& a = (*pads)[i];
        if (DrcScheme_PadSkipped(a)) return;
        const ForA fa = resolveA(a);
        // The widest margin any second item can give this pad; none when no
        // rule can give the pair a clearance.
        const int32_t top = std::max(fa.c.clearance, ruleMax);
        if (top < 0 && DrcIndex_Literal() == 0) return;
        const int32_t reach = std::max(PadMarginOf(k.margin, sizes, top, false), PadMarginOf(k.margin, sizes, top, true));
        const int32_t grow = Second::kAreaGrowth * reach;
        index.Query(DrcCheckArea{a.x - grow, a.y - grow, a.x + grow, a.y + grow}, &candidates);
        HoleValues holes;
        for (int32_t j : candidates) {
          if (!PartWanted(k.parts, a.part, second.Part(j))) continue;
          DrcPairClearance c;
          int32_t margin = 0;
          if (!resolveB(fa, j, &c, nullptr, &margin)) continue;
          out.last = j;
          if (!CentreIn(a, second.Reach(j, margin))) continue;
          resolveB(fa, j, &c, &holes, &margin);
          Measured& m = out.measured.emplace_back(Measured{j, margin, slotsBefore, DrcPairRec{}, DrcPadMeasure{}});
          for (size_t n = 0; n < k.holes.size(); ++n) m.slots[static_cast<size_t>(k.holes[n].slot)] = holes[n];
          DrcScheme_SetPadSide(&m.p, 0, &a, k.kindA);
          second.SetSide(&m.p, j);
          FinishPair(&m.p, second.Level(j), c, k.tolerance, k.check);
          m.m = second.Measure(a, j, &m.p, k, m.slots.data());
        }
      },
      [&](int32_t i, PadHits& out) {
        DrcScheme_ProgressStep(window, i, countA);
        if (out.last < 0) return;
        DrcFlashRec& a = (*pads)[i];
        for (Measured& m : out.measured) {
          second.SetArea(m.j, m.margin);
          for (const HoleUse& h : k.holes) DrcKept_Get().params.holeClr[h.slot] = m.slots[static_cast<size_t>(h.slot)];
          second.Record(&a, m.j, &m.p, k, m.m);
        }
        // The walk leaves the area of the last pair it resolved, measured or not.
        if (out.measured.empty() || out.measured.back().j != out.last) {
          DrcPairClearance c;
          int32_t margin = 0;
          resolveB(resolveA(a), out.last, &c, nullptr, &margin);
          second.SetArea(out.last, margin);
        }
      });
  if (DrcIndex_Literal() != 0) return;
  // The walk over every pair leaves the check area of the last pair whose
  // clearance was resolved, measured or not; set that one.
  for (int32_t i = countA - 1; i >= 0; --i) {
    DrcFlashRec& a = (*pads)[i];
    if (DrcScheme_PadSkipped(a)) continue;
    const ForA fa = resolveA(a);
    for (int32_t j = countB - 1; j >= 0; --j) {
      if (!PartWanted(k.parts, a.part, second.Part(j))) continue;
      DrcPairClearance c;
      int32_t margin = 0;
      if (!resolveB(fa, j, &c, nullptr, &margin)) continue;
      second.SetArea(j, margin);
      return;
    }
  }
}

void PadLines(DDMContext* ctx, ProgressPort* window, int16_t level, const PadCheck& k, DrcTable<DrcFlashRec>* pads,
              bool partLines) {
  DrcShapeTables& t = Tables();
  DrcTable<DRCLA>& list = partLines ? t.partLines : t.lineItems;
  RunPadCheck(ctx, window, level, k, pads, SecondLines{list.data(), list.count, partLines});
}

void PadFills(DDMContext* ctx, ProgressPort* window, int16_t level, const PadCheck& k, DrcTable<DrcFlashRec>* pads,
              DrcFillSet* set, bool partFills) {
  if (!set) return;
  RunPadCheck(ctx, window, level, k, pads, SecondFills{set, partFills, DrcFillBoxes_OfSet(*set)});
}


// ---- Lines against lines and fills ----------------------------------------------------

// First items of a marking check: lines (part lines) or the pieces of a fill set.
struct FirstLines {
  DRCLA* items;
  int32_t LogicalNet(int32_t i) const { return items[i].logicalNet; }
  int32_t Rule(int32_t i) const { return items[i].rule; }
  int32_t Extra(int32_t) const { return 0; }
  DrcCheckArea Area(int32_t i, int32_t margin) const { return DrcArea_LineBox(items[i], margin); }
  void SetArea(int32_t i, int32_t margin) const { DrcArea_SetLine(margin, &items[i]); }
};

struct FirstPieces {
  DrcFillSet* set;
  std::vector<DrcFillBoxes> boxes;
  bool withWidth;  // the margin adds the piece's outline width
  DrcFillPiece& Piece(int32_t i) const { return set->pieces[static_cast<size_t>(i)]; }
  int32_t LogicalNet(int32_t i) const { return PieceLogicalNet(Piece(i)); }
  int32_t Rule(int32_t i) const { return PieceRule(Piece(i)); }
  int32_t Extra(int32_t i) const { return withWidth ? PieceWidth(Piece(i)) : 0; }
  DrcCheckArea Area(int32_t i, int32_t margin) const { return DrcFillBoxes_Area(boxes[static_cast<size_t>(i)], margin); }
  void SetArea(int32_t i, int32_t margin) const { DrcFillBoxes_SetArea(boxes[static_cast<size_t>(i)], margin); }
};

// The scheme of the marking checks: for first items 0 .. countA - 1 the
// clearance raised by the item's net rule and the margin extra + W + c (a
// first item with no clearance of its own searches as far as the widest net
// rule of the pair reaches), the area set around it, the second list marked;
// each marked item the pair wants is raised by its own net rule and, when
// its clearance is not negative, handed to 'record'.
template <class First, class Wanted, class Record>
void RunMarked(ProgressPort* window, int32_t codeA, int32_t codeB, int check, const First& first, int32_t countA,
               int32_t progressCount, DrcTable<DRCLA>* second, Wanted wanted, Record record) {
  const DrcPairClearance base = DrcScheme_Base(codeA, codeB);
  if (base.clearance < 0 && !NetRulesOn()) return;
  const int32_t w = Tables().maxLineWidth;
  const int32_t ruleMax = DrcRule_ClearanceMax(check);
  OrderLineEnds(second);
  LineMarks marks(second->data(), second->count);
  struct Marked {
    DrcPairClearance ca;
    int32_t margin = 0;
    std::vector<int32_t> hits;
  };
  DrcScheme_ProgressText(window);
  // Workers find the marked items of each first item; the marks, the area
  // and the recorders follow on this thread.
  DrcThreads_Ordered<Marked>(
      countA,
      [&](int32_t i, Marked& out) {
        out.ca = base;
        DrcScheme_RaiseByNet(&out.ca, first.LogicalNet(i), first.Rule(i), check);
        out.margin = first.Extra(i) + w + (out.ca.clearance >= 0 ? out.ca.clearance : ruleMax);
        marks.Hits(first.Area(i, out.margin), out.margin, &out.hits);
      },
      [&](int32_t i, Marked& out) {
        DrcScheme_ProgressStep(window, i, progressCount);
        first.SetArea(i, out.margin);
        marks.Apply(out.hits);
        for (int32_t j : out.hits) {
          DRCLA& b = (*second)[j];
          if (!wanted(i, j, b)) continue;
          DrcPairClearance c = out.ca;
          DrcScheme_RaiseByNet(&c, b.logicalNet, b.rule, check);
          if (c.clearance < 0) continue;
          record(i, j, b, c);
        }
      });
}

// A line and a fill piece that share a set physical net are connected.
bool SameNet(int32_t tested, int32_t other) { return tested != -1 && tested == other; }

}  // namespace

// ---- Pads against lines and fills ---------------------------------------------------

void DrcChk_ViaLine(DDMContext* ctx, ProgressPort* window, int16_t level, int mode) {
  static const PadCheck lines{kDrcElemVia, 32, 18, 6, {kLineHole, kOtherPinHoleCur}, kDrcTolViaLine, PadMargin::kViaLine,
                              PartFilter::kAll, 0, 9};
  static const PadCheck partLines{kDrcElemVia, 18, 17, 2, {kLineHole, kOtherPinHoleCur}, kDrcTolViaPin, PadMargin::kViaLine,
                                  PartFilter::kAll, 1, 25};
  PadLines(ctx, window, level, mode == 1 ? partLines : lines, &Tables().viaPads, mode == 1);
}

void DrcChk_PinLine(DDMContext* ctx, ProgressPort* window, int16_t level, int mode) {
  static const PadCheck lines{kDrcElemPin, 32, 17, 8, {kPinHoleArg, kLineHole}, kDrcTolLinePin, PadMargin::kPin,
                              PartFilter::kAll, 0, 9};
  static const PadCheck ownPart{kDrcElemPin, 17, 17, 19, {kPinHoleArg, kLineHole}, kDrcTolPinPin, PadMargin::kPin,
                                PartFilter::kSame, 1, 21};
  PadLines(ctx, window, level, mode == 1 ? ownPart : lines, &Tables().pinPads, mode == 1);
}

void DrcChk_PinOtherPartLine(DDMContext* ctx, ProgressPort* window, int16_t level) {
  static const PadCheck k{kDrcElemPin, 17, 144, 24, {kOtherPinHoleArg}, kDrcTolPinPin, PadMargin::kPin, PartFilter::kOther, 1, 25};
  PadLines(ctx, window, level, k, &Tables().pinPads, true);
}

void DrcChk_ViaFill(DDMContext* ctx, ProgressPort* window, int16_t level, DrcFillSet* set, int mode) {
  static const PadCheck fills{kDrcElemVia, 48, 18, 12, {kFillHoleArg, kOtherPinHoleArg}, kDrcTolViaFill, PadMargin::kViaFill,
                              PartFilter::kAll, 0, 16};
  static const PadCheck partFills{kDrcElemVia, 18, 17, 2, {kFillHoleArg, kOtherPinHoleArg}, kDrcTolViaPin, PadMargin::kViaFill,
                                  PartFilter::kAll, 1, 25};
  PadFills(ctx, window, level, mode == 1 ? partFills : fills, &Tables().viaPads, set, mode == 1);
}

void DrcChk_PinFill(DDMContext* ctx, ProgressPort* window, int16_t level, DrcFillSet* set) {
  static const PadCheck k{kDrcElemPin, 48, 17, 15, {kFillHoleArg}, kDrcTolFillPin, PadMargin::kPin, PartFilter::kAll, 0, 16};
  PadFills(ctx, window, level, k, &Tables().pinPads, set, false);
}

void DrcChk_PinPartFill(DDMContext* ctx, ProgressPort* window, int16_t level, int mode) {
  static const PadCheck ownPart{kDrcElemPin, 17, 17, 19, {kPinHoleCur}, kDrcTolPinPin, PadMargin::kPin, PartFilter::kSame, 1, 21};
  static const PadCheck otherParts{kDrcElemPin, 17, 144, 24, {kOtherPinHoleCur}, kDrcTolPinPin, PadMargin::kPin,
                                   PartFilter::kOther, 1, 25};
  PadFills(ctx, window, level, mode == 1 ? otherParts : ownPart, &Tables().pinPads, &Tables().partFillSet, true);
}

// ---- Lines against lines and fills ----------------------------------------------------

namespace {

// One measured pair of DrcChk_LineLine: the later line, its clearance, the
// kernel's code and what it wrote into the pair record.
struct LinePairMeasure {
  int32_t j;
  int r;
  DrcPairClearance c;
  int32_t distance, ax, ay, bx, by;
};

struct LineLineFirst {
  int32_t margin = 0;
  std::vector<LinePairMeasure> pairs;
};

}  // namespace

void DrcChk_LineLine(DDMContext*, ProgressPort* window, int16_t) {
  const DrcPairClearance base = DrcScheme_Base(32, 32);
  if (base.clearance < 0 && !NetRulesOn()) return;
  constexpr int kCheck = 7;
  DrcShapeTables& t = Tables();
  DrcTable<DRCLA>& lines = t.lineItems;
  OrderLineEnds(&lines);
  const int32_t w = t.maxLineWidth;
  const int32_t ruleMax = DrcRule_ClearanceMax(kCheck);
  // A later line is a candidate when its ends widened by half its own width
  // (an arc's full circle) meet the area: what the hit tests can answer for.
  std::vector<DrcCheckArea> boxes;
  boxes.reserve(static_cast<size_t>(lines.count));
  for (int32_t j = 0; j < lines.count; ++j) boxes.push_back(Grown(HitBox(lines[j]), std::abs(lines[j].width / 2)));
  DrcIndex index;
  index.Build(std::move(boxes));

  auto pair = [&](int32_t i, int32_t j, const DrcPairClearance& c) {
    DrcPairRec p{};
    SetLineSide(&p, 0, &lines[i], LineKind(i), 0);
    SetLineSide(&p, 1, &lines[j], LineKind(j), 0);
    FinishPair(&p, lines[j].level, c, kDrcTolLineLine, kCheck);
    return p;
  };
  DrcScheme_ProgressText(window);
  DrcThreads_Ordered<LineLineFirst>(
      lines.count,
      [&](int32_t i, LineLineFirst& out) {
        thread_local std::vector<int32_t> candidates;
        const DRCLA& a = lines[i];
        DrcPairClearance ca = base;
        const int32_t ruleA = DrcScheme_RaiseByNet(&ca, a.logicalNet, a.rule, kCheck);
        const int32_t c = ca.clearance >= 0 ? ca.clearance : ruleMax;
        out.margin = ruleA != 0 ? a.width + w + c : 2 * w + c;
        const DrcCheckArea area = DrcArea_LineBox(a, out.margin);
        index.Query(area, &candidates);
        for (int32_t j : candidates) {
          if (j <= i) continue;
          const DRCLA& b = lines[j];
          if (((b.flags & kDrclaFlagArc) != 0 ? DrcArea_HitFlashIn(area, b) : DrcArea_HitLineIn(area, b, b.width)) == 0)
            continue;
          DrcPairClearance cb = ca;
          DrcScheme_RaiseByNet(&cb, b.logicalNet, b.rule, kCheck);
          if (cb.clearance < 0) continue;
          // Measured on copies: the shapes stay as they are for the other workers.
          DrcPairRec p = pair(i, j, cb);
          DRCLA ka = a, kb = b;
          const int r = DrcExact_LinLin(&ka, &kb, &p);
          out.pairs.push_back({j, r, cb, p.distance, p.ax, p.ay, p.bx, p.by});
        }
      },
      [&](int32_t i, LineLineFirst& out) {
        DrcScheme_ProgressStep(window, i, lines.count);
        DRCLA& a = lines[i];
        DrcArea_SetLine(out.margin, &a);
        for (const LinePairMeasure& m : out.pairs) {
          DrcPairRec p = pair(i, m.j, m.c);
          p.distance = m.distance, p.ax = m.ax, p.ay = m.ay, p.bx = m.bx, p.by = m.by;
          DrcCopper_LineLineMeasured(&a, &lines[m.j], &p, m.r);
        }
      });
}

void DrcChk_PartLineLine(DDMContext*, ProgressPort* window, int16_t level, int mode) {
  DrcShapeTables& t = Tables();
  DrcTable<DRCLA>& parts = t.partLines;
  const FirstLines first{parts.data()};
  if (mode == 1) {
    RunMarked(
        window, 17, 17, 19, first, parts.count - 1, parts.count, &parts,
        [&](int32_t i, int32_t j, const DRCLA& b) { return j > i && b.part == parts[i].part; },
        [&](int32_t i, int32_t, DRCLA& b, const DrcPairClearance& c) {
          DRCLA& a = parts[i];
          DrcPairRec p{};
          SetLineSide(&p, 0, &a, kDrcElemPartLine, a.part);
          SetLineSide(&p, 1, &b, kDrcElemPartLine, b.part);
          FinishPair(&p, b.level, c, kDrcTolPinPin, 19);
          DrcCopper_LineLine(&a, &b, &p);
        });
    return;
  }
  RunMarked(
      window, 32, 17, 8, first, parts.count, parts.count, &t.lineItems,
      [](int32_t, int32_t, const DRCLA&) { return true; },
      [&](int32_t i, int32_t j, DRCLA& b, const DrcPairClearance& c) {
        DRCLA& a = parts[i];
        DrcPairRec p{};
        SetLineSide(&p, 0, &a, kDrcElemPartLine, a.part);
        SetLineSide(&p, 1, &b, LineKind(j), 0);
        FinishPair(&p, level, c, kDrcTolLinePin, 8);
        DrcCopper_LineLine(&a, &b, &p);
      });
}

void DrcChk_PartLineOtherPartLine(DDMContext*, ProgressPort* window, int16_t) {
  DrcTable<DRCLA>& parts = Tables().partLines;
  RunMarked(
      window, 17, 144, 24, FirstLines{parts.data()}, parts.count, parts.count, &parts,
      [&](int32_t i, int32_t j, const DRCLA& b) { return j > i && b.part != parts[i].part; },
      [&](int32_t i, int32_t, DRCLA& b, const DrcPairClearance& c) {
        DRCLA& a = parts[i];
        DrcPairRec p{};
        SetLineSide(&p, 0, &a, kDrcElemPartLine, a.part);
        SetLineSide(&p, 1, &b, kDrcElemPartLine, b.part);
        FinishPair(&p, b.level, c, kDrcTolPinPin, 24);
        DrcCopper_LineLine(&a, &b, &p);
      });
}

namespace {

// Lines of 'second' against the pieces of 'set': the line first in the
// record (its kind and part), the piece second (its kind, the part for part
// fills); pairs of one set physical net are connected and not measured.
struct LineFillPairs {
  int32_t codeA, codeB;
  int check;
  DrcPairTol tolerance;
  bool withWidth;
  bool partFills;    // pieces are part fills (kind 6, with their part)
  bool partLines;    // the lines are part lines (kind 4, with their part)
  PartFilter parts;  // part lines of the piece's part, of other parts, or all
};

// RunMarked's scheme with the pieces first, in three steps: the lines each
// piece marks (workers, per piece), the measure of every pair the piece's
// part filter and clearances admit (workers, per pair, so that the pairs of
// a piece of thousands of edges spread over them), then in the pieces'
// order the area, the marks, the net test and the record (this thread). The
// measure reads outlines and line ends only, which no record changes (the
// lines' ends are put in order first); a pair measured clear records
// nothing, so only the findings are kept for the record.
void RunLineFill(ProgressPort* window, DrcFillSet* set, DrcTable<DRCLA>* second, const LineFillPairs& k) {
  if (!set) return;
  const DrcPairClearance base = DrcScheme_Base(k.codeA, k.codeB);
  if (base.clearance < 0 && !NetRulesOn()) return;
  const FirstPieces first{set, DrcFillBoxes_OfSet(*set), k.withWidth};
  const int32_t count = static_cast<int32_t>(set->pieces.size());
  const int32_t w = Tables().maxLineWidth;
  const int32_t ruleMax = DrcRule_ClearanceMax(k.check);
  OrderLineEnds(second);
  LineMarks marks(second->data(), second->count);
  // Short loops stay on this thread, as those of DrcThreads_Ordered do.
  const int threads = DrcThreads_Count();
  const auto each = [&](int32_t n, const std::function<void(int32_t, int32_t)>& work) {
    if (threads <= 1 || n < DrcThreads_Split().minItems) return work(0, n);
    drc_threads_detail::RunChunks(n, threads, work);
  };
  const auto pair = [&](int32_t i, int32_t j, const DrcPairClearance& c) {
    DrcFillPiece& piece = first.Piece(i);
    DRCLA& b = (*second)[j];
    DrcPairRec p{};
    SetLineSide(&p, 0, &b, k.partLines ? int16_t{kDrcElemPartLine} : LineKind(j), k.partLines ? b.part : 0);
    SetFillSide(&p, 1, &piece, k.partFills ? kDrcElemPartFill : kDrcElemFill, k.partFills ? PiecePart(piece) : 0);
    FinishPair(&p, b.level, c, k.tolerance, k.check);
    return p;
  };

  struct Marked {
    int32_t margin = 0;
    std::vector<int32_t> hits;
  };
  std::vector<Marked> marked(static_cast<size_t>(count));
  each(count, [&](int32_t b, int32_t e) {
    for (int32_t i = b; i < e; ++i) {
      Marked& out = marked[static_cast<size_t>(i)];
      DrcPairClearance ca = base;
      DrcScheme_RaiseByNet(&ca, first.LogicalNet(i), first.Rule(i), k.check);
      out.margin = first.Extra(i) + w + (ca.clearance >= 0 ? ca.clearance : ruleMax);
      marks.Hits(first.Area(i, out.margin), out.margin, &out.hits);
    }
  });

  // Whether the record passes the pair over: one set physical net, unless
  // two netlist nets are measured where a short made their copper one.
  const auto oneNet = [&](const DRCLA& b, const DrcFillPiece& piece) {
    const int32_t pieceNet = PieceLogicalNet(piece);
    const bool twoNets = b.logicalNet > 0 && pieceNet > 0 && b.logicalNet != pieceNet;
    return !twoNets && SameNet(b.net, PieceNet(piece));
  };

  // The pairs to measure, in the walk's order, with their clearances. A
  // pair of one pin net stays one net (no record renumbers a pin net): it
  // is passed over already here.
  struct Pair {
    int32_t i, j;
    DrcPairClearance c;
  };
  std::vector<Pair> pairs;
  for (int32_t i = 0; i < count; ++i) {
    const DrcFillPiece& piece = first.Piece(i);
    DrcPairClearance ca = base;
    DrcScheme_RaiseByNet(&ca, first.LogicalNet(i), first.Rule(i), k.check);
    for (int32_t j : marked[static_cast<size_t>(i)].hits) {
      const DRCLA& b = (*second)[j];
      if (!PartWanted(k.parts, PiecePart(piece), b.part) || (DrcNet_IsPinNet(b.net) && oneNet(b, piece))) continue;
      DrcPairClearance c = ca;
      DrcScheme_RaiseByNet(&c, b.logicalNet, b.rule, k.check);
      if (c.clearance >= 0) pairs.push_back({i, j, c});
    }
  }

  struct Found {
    size_t pair;
    DrcPairRec p;
    bool lineMeasured;
  };
  std::vector<Found> found;
  std::mutex foundLock;
  each(static_cast<int32_t>(pairs.size()), [&](int32_t b, int32_t e) {
    std::vector<Found> own;
    for (int32_t n = b; n < e; ++n) {
      const Pair& q = pairs[static_cast<size_t>(n)];
      DrcPairRec p = pair(q.i, q.j, q.c);
      const bool lineMeasured = DrcCopper_LineFillMeasure((*second)[q.j], &first.Piece(q.i), &p);
      if (p.errorClass != kDrcNone) own.push_back({static_cast<size_t>(n), p, lineMeasured});
    }
    std::lock_guard<std::mutex> hold(foundLock);
    found.insert(found.end(), own.begin(), own.end());
  });
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.pair < b.pair; });

  DrcScheme_ProgressText(window);
  auto next = found.begin();
  for (int32_t i = 0; i < count; ++i) {
    DrcScheme_ProgressStep(window, i, count);
    const Marked& m = marked[static_cast<size_t>(i)];
    first.SetArea(i, m.margin);
    marks.Apply(m.hits);
    for (; next != found.end() && pairs[next->pair].i == i; ++next) {
      DrcFillPiece& piece = first.Piece(i);
      DRCLA& b = (*second)[pairs[next->pair].j];
      if (oneNet(b, piece)) continue;
      DrcPairRec& p = next->p;
      p.netA = b.net;
      p.netB = PieceNet(piece);
      DrcCopper_LineFillRecord(&b, &piece, &p, next->lineMeasured);
    }
  }
}

}  // namespace

void DrcChk_LineFill(DDMContext*, ProgressPort* window, int16_t, DrcFillSet* set) {
  static const LineFillPairs k{48, 32, 13, kDrcTolLineFill, false, false, false, PartFilter::kAll};
  RunLineFill(window, set, &Tables().lineItems, k);
}

void DrcChk_PartLineFill(DDMContext*, ProgressPort* window, int16_t, DrcFillSet* set, int mode) {
  static const LineFillPairs fills{48, 17, 15, kDrcTolFillPin, true, false, true, PartFilter::kAll};
  static const LineFillPairs ownPart{17, 17, 19, kDrcTolPinPin, true, true, true, PartFilter::kSame};
  RunLineFill(window, set, &Tables().partLines, mode == 1 ? ownPart : fills);
}

void DrcChk_PartLineOtherPartFill(DDMContext*, ProgressPort* window, int16_t, DrcFillSet* set) {
  static const LineFillPairs k{17, 144, 24, kDrcTolPinPin, true, true, true, PartFilter::kOther};
  RunLineFill(window, set, &Tables().partLines, k);
}

void DrcChk_PartFillLine(DDMContext*, ProgressPort* window) {
  static const LineFillPairs k{32, 17, 8, kDrcTolLinePin, false, true, false, PartFilter::kAll};
  RunLineFill(window, &Tables().partFillSet, &Tables().lineItems, k);
}
