// The text checks of the wiring layer and the indexes they keep for a text
// step.
//
// Each check asks for its candidates first, in ascending order, then runs
// the walk's own test on each: a pad's centre in its grown area, a line's
// mark, a fill piece's apart test. Walking everything gives the same
// answers, so the indexed path only skips items the test would reject.
#include "editor/drc/drc_check_texts.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <vector>

#include "core/tables/check_clearance.h"
#include "editor/drc/drc_check_pads.h"
#include "editor/drc/drc_fill_boxes.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_params.h"
#include "editor/drc/drc_recorders.h"
#include "editor/drc/drc_rule_cache.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_state.h"

namespace {

constexpr uint32_t kMark = 2;  // the mark bit DrcArea_MarkItems sets on the lines near the text

// Check numbers of the six checks' pairs and of the hole-text pair.
constexpr int kCheckViaText = 4, kCheckLineText = 10, kCheckFillText = 17, kCheckPinText = 20;
constexpr int kCheckHoleText = 23;

// ---- Indexes kept by a scope ----------------------------------------------------

struct PadIndex {
  const DrcFlashRec* list;
  int32_t count;
  DrcIndex index;
};

struct LineIndex {
  const DRCLA* list;
  int32_t count;
  DrcIndex index;
  // The lines that carry the mark now; empty until the first marking in the
  // scope has cleared every line's mark.
  std::vector<int32_t> marked;
  bool primed = false;
};

struct FillIndex {
  const DrcFillSet* set;
  int32_t count;
  std::vector<DrcFillBoxes> boxes;
  DrcIndex index;
};

struct TextIndexes {
  // deque: entries keep their addresses as more are added.
  std::deque<PadIndex> pads;
  std::deque<LineIndex> lines;
  std::deque<FillIndex> fills;
};

TextIndexes* g_kept = nullptr;

bool Indexed() { return g_kept != nullptr && DrcIndex_Literal() == 0; }

PadIndex* PadsOf(const DrcFlashRec* list, int32_t count) {
  if (!g_kept) return nullptr;
  for (PadIndex& e : g_kept->pads)
    if (e.list == list && e.count == count) return &e;
  PadIndex& e = g_kept->pads.emplace_back(PadIndex{list, count, {}});
  DrcIndex_BuildPads(&e.index, list, count, 0);
  return &e;
}

LineIndex* LinesOf(const DRCLA* list, int32_t count) {
  if (!g_kept) return nullptr;
  for (LineIndex& e : g_kept->lines)
    if (e.list == list && e.count == count) return &e;
  LineIndex& e = g_kept->lines.emplace_back();
  e.list = list, e.count = count;
  DrcIndex_BuildLines(&e.index, list, count, 0);
  return &e;
}

FillIndex* FillsOf(const DrcFillSet* set) {
  if (!g_kept) return nullptr;
  const auto count = static_cast<int32_t>(set->pieces.size());
  for (FillIndex& e : g_kept->fills)
    if (e.set == set && e.count == count) return &e;
  FillIndex& e = g_kept->fills.emplace_back();
  e.set = set, e.count = count;
  e.boxes = DrcFillBoxes_OfSet(*set);
  DrcFillBoxes_BuildIndex(&e.index, e.boxes, 0);
  return &e;
}

// ---- Clearances -------------------------------------------------------------------

DrcCheckArea& Area() { return DrcRun_State().area; }

DrcCheckArea Grown(const DrcCheckArea& b, int32_t g) { return {b.minX - g, b.minY - g, b.maxX + g, b.maxY + g}; }

// The rule number a pair carries when the level's clearance applies.
int32_t BaseRule(int32_t codeA, int32_t codeB) { return DrcScheme_Base(codeA, codeB).rule; }

// A pad's own net rule: its number (0 none) and its clearance for the check
// (-1 unset), looked at only with per-net rules on and a logical net.
struct NetRule {
  int32_t rule = 0;
  int32_t v = -1;
};

NetRule PadRule(const DrcFlashRec& pad, int check) {
  if (DrcRun_State().opt.signalTable == 0 || pad.logicalNet == -1 || pad.rule == 0) return {};
  return {pad.rule, DrcRule_Clearance(pad.rule, check)};
}

// The clearance of a line or fill pair: the object's net rule wins when it
// is set and not below c.
DrcPairClearance CopperClearance(int32_t c, int32_t baseRule, int32_t logicalNet, int32_t rule, int check) {
  DrcPairClearance e{c, baseRule};
  DrcScheme_RaiseByNet(&e, logicalNet, rule, check);
  return e;
}

// How far a pair of the check can be measured: c, or the widest net rule of
// the pair when per-net rules are on and it is wider. A line or fill whose
// net rule asks for more than c is measured with that rule, so it has to be
// found as far out as the rule reaches.
int32_t Reach(int32_t c, int check) {
  return DrcRun_State().opt.signalTable != 0 ? std::max(c, DrcRule_ClearanceMax(check)) : c;
}

// ---- Pair record sides --------------------------------------------------------------

void SetLineSide(DrcPairRec* p, int side, DRCLA* line, int16_t kind, int32_t part) {
  if (side == 0) {
    p->attrA = part, p->kindA = kind, p->prim_a = line, p->netA = line->net, p->logicalNetA = line->logicalNet;
    p->source_a = line->source;
  } else {
    p->attrB = part, p->kindB = kind, p->prim_b = line, p->netB = line->net, p->logicalNetB = line->logicalNet;
    p->source_b = line->source;
  }
}

// A fill piece as the second side: the nets of its first outline primitive.
void SetFillSide(DrcPairRec* p, DrcFillPiece* piece, int16_t kind, int32_t part) {
  const DRCLA* first = piece->prims.empty() ? nullptr : &piece->prims[0];
  p->attrB = part, p->kindB = kind, p->prim_b = first;
  p->netB = first ? first->net : -1;
  p->logicalNetB = first ? first->logicalNet : -1;
  p->source_b = piece->source;
}

DrcPairRec Pair(int32_t level, const DrcPairClearance& e, int check) {
  DrcPairRec p{};
  p.level = level;
  p.clearance = e.clearance;
  DrcPair_Rule(p) = e.rule;
  DrcPair_CheckNo(p) = check;
  return p;
}

// ---- Pads -----------------------------------------------------------------------------

struct PadCheck {
  int32_t codeA, codeB;
  int check;
  int16_t kind;
};

// The area a pad is tested in: the pass's area grown by the clearance that
// applies to the pad, its net rule's when that is above c.
DrcCheckArea PadArea(const DrcCheckArea& copy, int32_t c, const NetRule& r, int32_t t, int32_t size) {
  if (r.v >= 0 && r.v > c) return Grown(copy, r.v + t + size);
  return c >= 0 ? Grown(copy, c + t + size) : copy;
}

bool CentreIn(const DrcFlashRec& pad, const DrcCheckArea& a) {
  return pad.x >= a.minX && pad.x <= a.maxX && pad.y >= a.minY && pad.y <= a.maxY;
}

int PadTextCheck(DDMContext* ctx, const PadCheck& k, int32_t c, int32_t t, int32_t count, DrcFlashRec* pads,
                 int32_t textCount, DRCLA* text, int32_t size) {
  const DrcCheckArea copy = Area();
  const int32_t baseRule = BaseRule(k.codeA, k.codeB);
  std::vector<int32_t> candidates;
  if (Indexed()) {
    // No pad is measured beyond the widest clearance a pad can take.
    const int32_t reach = Reach(c, k.check);
    if (reach >= 0) PadsOf(pads, count)->index.Query(Grown(copy, std::max(reach + t + size, 0)), &candidates);
  } else {
    for (int32_t i = 0; i < count; ++i) candidates.push_back(i);
  }
  int32_t holeLevel = -1;
  bool holeLevelRead = false;
  for (int32_t i : candidates) {
    DrcFlashRec& pad = pads[i];
    if (DrcScheme_PadSkipped(pad)) continue;
    const NetRule r = PadRule(pad, k.check);
    const bool ruleWins = r.v >= 0 && r.v > c;
    const DrcPairClearance e{ruleWins ? r.v : c, ruleWins ? r.rule : baseRule};
    if (e.clearance < 0 || !CentreIn(pad, PadArea(copy, c, r, t, size))) continue;
    if (!holeLevelRead && textCount > 0) {
      drcClearanceGet(ctx, text[0].level, 19, 128, &holeLevel);
      holeLevelRead = true;
    }
    const int32_t h = r.rule != 0 ? DrcRule_Clearance(r.rule, kCheckHoleText) : -1;
    DrcHoleClr_SetHoleText(std::max(holeLevel, h));
    for (int32_t j = 0; j < textCount; ++j) {
      DrcPairRec p = Pair(text[j].level, e, k.check);
      DrcScheme_SetPadSide(&p, 0, &pad, k.kind);
      SetLineSide(&p, 1, &text[j], kDrcElemText, 0);
      DrcPlain_PadText(&pad, &text[j], &p, 1);
    }
  }
  // The walk leaves the area of the last pad it looked at.
  for (int32_t i = count - 1; i >= 0; --i) {
    if (DrcScheme_PadSkipped(pads[i])) continue;
    Area() = PadArea(copy, c, PadRule(pads[i], k.check), t, size);
    break;
  }
  return 1;
}

// ---- Lines -------------------------------------------------------------------------------

// Marks the lines that meet the area as DrcArea_MarkItems(w, mark, 0, count)
// does (every other line's mark cleared) and lists the marked ones in
// ascending order.
void MarkLines(int32_t w, int32_t count, DRCLA* lines, std::vector<int32_t>* marked) {
  marked->clear();
  LineIndex* kept = LinesOf(lines, count);
  if (!Indexed() || !kept->primed) {
    DrcArea_MarkItems(w, kMark, 0, count, lines);
    for (int32_t i = 0; i < count; ++i)
      if ((lines[i].flags & kMark) != 0) marked->push_back(i);
  } else {
    for (int32_t i : kept->marked) lines[i].flags &= ~kMark;
    // A hit lies within the line's box grown by half the width (either sign).
    std::vector<int32_t> candidates;
    kept->index.Query(Grown(Area(), std::abs(w / 2)), &candidates);
    for (int32_t i : candidates)
      if (DrcArea_MarkItems(w, kMark, i, i + 1, lines) != 0) marked->push_back(i);
  }
  if (kept) {
    kept->marked = *marked;
    kept->primed = true;
  }
}

struct LineCheck {
  int32_t codeA, codeB;
  int check;
  bool partLines;  // part lines (kind 4, owner part) rather than figure and signal lines
};

int LineTextCheck(const LineCheck& k, int32_t c, int32_t t, int32_t count, int32_t figureCount, DRCLA* lines,
                  int32_t textCount, DRCLA* text, int32_t size) {
  const int32_t g = c >= 0 ? Reach(c, k.check) : DrcRule_ClearanceMax(k.check);
  Area() = Grown(Area(), g + t + size);
  std::vector<int32_t> marked;
  MarkLines(t, count, lines, &marked);
  if (marked.empty()) return 1;
  const int32_t baseRule = BaseRule(k.codeA, k.codeB);
  for (int32_t j = 0; j < textCount; ++j) {
    for (int32_t i : marked) {
      DRCLA& line = lines[i];
      const DrcPairClearance e = CopperClearance(c, baseRule, line.logicalNet, line.rule, k.check);
      if (e.clearance < 0) continue;
      const int16_t kind = k.partLines ? kDrcElemPartLine : i < figureCount ? kDrcElemLine : kDrcElemSignalLine;
      DrcPairRec p = Pair(line.level, e, k.check);
      SetLineSide(&p, 0, &line, kind, k.partLines ? line.part : 0);
      SetLineSide(&p, 1, &text[j], kDrcElemText, 0);
      DrcPlain_LineLine(&line, &text[j], &p);
    }
  }
  return 1;
}

// ---- Fills -------------------------------------------------------------------------------

// The pieces of the set that are not apart from the area grown by g, in
// order: every piece when 'all'.
std::vector<int32_t> FillCandidates(DrcFillSet* set, int32_t g, bool all) {
  const auto count = static_cast<int32_t>(set->pieces.size());
  std::vector<int32_t> out;
  if (all || !Indexed()) {
    for (int32_t i = 0; i < count; ++i)
      if (all || DrcArea_FillApartGrown(&set->pieces[static_cast<size_t>(i)], g) == 0) out.push_back(i);
    return out;
  }
  FillIndex* kept = FillsOf(set);
  std::vector<int32_t> candidates;
  // Touching boxes are apart: a piece not apart meets the area grown by g.
  if (g >= 0) {
    kept->index.Query(Grown(Area(), g), &candidates);
  } else {
    for (int32_t i = 0; i < count; ++i) candidates.push_back(i);
  }
  for (int32_t i : candidates)
    if (DrcFillBoxes_Apart(kept->boxes[static_cast<size_t>(i)], g) == 0) out.push_back(i);
  return out;
}

// The text's strokes against the listed pieces of a set, stroke by stroke.
void FillPairs(int32_t c, int32_t baseRule, int check, int16_t kind, bool partFills, DrcFillSet* set,
               const std::vector<int32_t>& pieces, DRCLA* stroke) {
  for (int32_t i : pieces) {
    DrcFillPiece& piece = set->pieces[static_cast<size_t>(i)];
    const DRCLA* first = piece.prims.empty() ? nullptr : &piece.prims[0];
    const DrcPairClearance e =
        CopperClearance(c, baseRule, first ? first->logicalNet : -1, first ? first->rule : 0, check);
    if (e.clearance < 0) continue;
    DrcPairRec p = Pair(stroke->level, e, check);
    SetLineSide(&p, 0, stroke, kDrcElemText, 0);
    SetFillSide(&p, &piece, kind, partFills ? (first ? first->part : piece.part) : 0);
    DrcPlain_LineFill(stroke, &piece, &p);
  }
}

}  // namespace

DrcTextCheckScope::DrcTextCheckScope() : owner_(g_kept == nullptr) {
  if (owner_) g_kept = new TextIndexes;
}

DrcTextCheckScope::~DrcTextCheckScope() {
  if (!owner_) return;
  delete g_kept;
  g_kept = nullptr;
}

int DrcChk_TextVia(DDMContext* ctx, ProgressPort*, int32_t c, int32_t t, int32_t viaCount, DrcFlashRec* vias,
                   int32_t textCount, DRCLA* text, int32_t largestVia) {
  return PadTextCheck(ctx, {18, 64, kCheckViaText, kDrcElemVia}, c, t, viaCount, vias, textCount, text, largestVia);
}

int DrcChk_TextPin(DDMContext* ctx, ProgressPort*, int32_t c, int32_t t, int32_t pinCount, DrcFlashRec* pins,
                   int32_t textCount, DRCLA* text, int32_t largestPad) {
  return PadTextCheck(ctx, {17, 128, kCheckPinText, kDrcElemPin}, c, t, pinCount, pins, textCount, text, largestPad);
}

int DrcChk_TextLine(DDMContext*, ProgressPort*, int32_t c, int32_t t, int32_t lineCount, int32_t figureCount,
                    DRCLA* lines, int32_t textCount, DRCLA* text, int32_t widestLine) {
  return LineTextCheck({32, 64, kCheckLineText, false}, c, t, lineCount, figureCount, lines, textCount, text,
                       widestLine);
}

int DrcChk_TextPartLine(DDMContext*, ProgressPort*, int32_t c, int32_t t, int32_t partLineCount, DRCLA* partLines,
                        int32_t textCount, DRCLA* text, int32_t largestPad) {
  return LineTextCheck({17, 128, kCheckPinText, true}, c, t, partLineCount, 0, partLines, textCount, text,
                       largestPad);
}

int DrcChk_TextFill(DDMContext*, ProgressPort*, int32_t c, int32_t t, std::vector<DrcFillSet>* sets,
                    int32_t textCount, DRCLA* text, int32_t) {
  const int32_t baseRule = BaseRule(48, 64);
  // The apart test does not depend on the stroke: each set's pieces are
  // chosen once.
  std::vector<std::vector<int32_t>> pieces;
  for (DrcFillSet& s : *sets)
    pieces.push_back(s.Last() < 0 ? std::vector<int32_t>{} : FillCandidates(&s, t + Reach(c, kCheckFillText), c < 0));
  for (int32_t j = 0; j < textCount; ++j)
    for (size_t s = 0; s < sets->size(); ++s)
      FillPairs(c, baseRule, kCheckFillText, kDrcElemFill, false, &(*sets)[s], pieces[s], &text[j]);
  return 1;
}

int DrcChk_TextPartFill(DDMContext*, ProgressPort*, int32_t c, int32_t t, DrcFillSet* partFills, int32_t textCount,
                        DRCLA* text, int32_t largestPad) {
  if (c >= 0) Area() = Grown(Area(), Reach(c, kCheckPinText) + t + largestPad);
  const std::vector<int32_t> pieces = FillCandidates(partFills, 0, c < 0);
  const int32_t baseRule = BaseRule(17, 128);
  for (int32_t j = 0; j < textCount; ++j)
    FillPairs(c, baseRule, kCheckPinText, kDrcElemPartFill, true, partFills, pieces, &text[j]);
  return 1;
}
