// The silk-text pass: board texts of the layer's silk levels, one at a time
// expanded into strokes, against the resist pads, resist lines and resist
// fills and against the other texts their box catches; then the placed
// parts' silk texts on the first silk level against the board texts and the
// resist openings.
//
// Pairs reach the recorders in the order of the walk over every pair: the
// candidates of each loop come from an index over the other list, answered
// in ascending order, and the mark bits and the run-wide check area end as
// the walk leaves them (DrcIndex_SetLiteral(1) is that walk).
//
// The pad margins of the part-text steps are taken again after the part
// texts have raised the widest stroke: with the board texts' width alone a
// wider part text near a pad would never be measured.
#include "editor/drc/drc_pass_silk_text.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "core/base/progress/progress.h"
#include "core/db/figures/figure_check_lines.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/text_line_rect.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/tables/check_clearance.h"
#include "core/tables/check_maxima.h"
#include "core/tables/level_table.h"
#include "editor/drc/drc_check_pads.h"
#include "editor/drc/drc_conv_lines.h"
#include "editor/drc/drc_conv_pads_internal.h"
#include "editor/drc/drc_conv_run.h"
#include "editor/drc/drc_key_pages.h"
#include "editor/drc/drc_log.h"
#include "editor/drc/drc_recorders.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_silk_levels.h"
#include "editor/drc/drc_state.h"
#include "editor/parts/text_pick.h"

namespace {

// Compared with the low four bits of a level's data type code (the & 0xF tests below), so two
// codes that differ only in higher bits both count as silk.
constexpr uint32_t kTypeSilk = 5;
constexpr int kBarSteps = 20;

// The element kinds as int16_t, ready for the kind parameters of the two side setters.
// kKindResistLine goes on figure lines only: ItemKind turns an item past the figure lines into
// kKindSignalLine.
enum : int16_t {
  kKindSignalLine = kDrcElemSignalLine,
  kKindResistPin = kDrcElemResistPin,
  kKindResistVia = kDrcElemResistVia,
  kKindResistLine = kDrcElemResistLine,
  kKindResistFill = kDrcElemResistFill,
  kKindPartResistLine = kDrcElemPartResistLine,
  kKindTextLine = kDrcElemSilkTextLine,
  kKindPartTextLine = kDrcElemPartSilkText,
  kKindPartResistFill = kDrcElemPartResistFill,
};

// Phase-line kinds of the steps.
enum : int16_t {
  kLogPin = 11, kLogVia = 12, kLogLine = 13, kLogFill = 14, kLogText = 21, kLogResist = 22, kLogPartText = 23
};

DrcShapeTables& T() { return DrcRun_State().shapes; }
DrcCheckArea& Area() { return DrcRun_State().area; }
int16_t Current() { return DrcConv_Run().currentLevel; }

// Goes through DrcSilk_Clearance so that repeated lookups within one scope are answered from its
// list. The checks below read a negative answer as "no clearance to test" and leave that step out.
int32_t Clearance(DDMContext* ctx, int16_t level, int32_t a, int32_t b) { return DrcSilk_Clearance(ctx, level, a, b); }

bool Cancelled(ProgressPort* window) { return PROGRESS_Send(window, WM_DOING_ISCANCEL, 0, 0) != 0; }

// The sums are made in 64 bits and clamped, so a box near the end of the coordinate range stops at
// the limit instead of wrapping: maxX 2147483600 grown by 100 becomes 2147483647. A wrapped edge
// would turn the box inside out and drop its candidates.
DrcCheckArea Grown(const DrcCheckArea& b, int64_t m) {
  auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  return {clamp(b.minX - m), clamp(b.minY - m), clamp(b.maxX + m), clamp(b.maxY + m)};
}

// Changes the run-wide area in place, so growth adds up: two calls with 50 widen it by 100 on each
// side. A caller that wants a fresh margin has to set the area from its text or line first.
void GrowArea(int64_t m) { Area() = Grown(Area(), m); }

// Tests the pad's centre alone, edges included. The pad's own size is not looked at here, so
// whoever sets the area must put half the widest pad into the margin.
bool PadIn(const DrcFlashRec& pad, const DrcCheckArea& a) {
  return pad.x >= a.minX && pad.x <= a.maxX && pad.y >= a.minY && pad.y <= a.maxY;
}

// A line item's kind: 'base' for a figure line, 8 at or after the
// figure-line count.
int16_t ItemKind(int32_t i, int16_t base) { return i >= T().figureLineCount ? int16_t{kKindSignalLine} : base; }

bool OnResist(int32_t level) { return DrcSilk_IsResist(level); }

// The candidates of the open scope; null when none is open.
std::unique_ptr<DrcSilkCandidates> g_open;

// Calls fn(text) for every live text of the page; its index in the page.
template <typename Fn>
void ForLiveTexts(DataPH* page, Fn fn) {
  // Deleted records are skipped but still counted, so the index passed on is the position in the
  // page and DrcSilkText::Rec can find the record again from page and index.
  auto* recs = static_cast<TextRec*>(DAM_GetPageData(page));
  for (int32_t i = 0, n = FigPageRecordCount(page, sizeof(TextRec)); i < n; ++i)
    if (!(recs[i].status & kTextDeleted)) fn(recs[i], i);
}

// The widest stroke of the placed parts' texts that land on the level (the
// swap level on a mirrored part).
int32_t WidestPartText(DDMContext* ctx, int16_t level, int32_t widest) {
  // Starts from the width passed in, so the result is at least the board texts' maximum. The
  // shape's text pages are read for each placement, because the same shape can land on different
  // levels depending on whether the part is mirrored.
  DataPH* levels = TLV_Of(ctx);
  const DrcKeyPages keyPages(kKindShapeText, 4);
  drc_conv::ForEachPart([&](DataPH*, const SymbolRec& part) {
    const bool mirrored = (part.placement & kPlaceMirrorX) != 0;
    const auto shapeKey = static_cast<int32_t>(static_cast<int16_t>(part.shapeKey));
    for (DataPH* p = keyPages.Oldest(shapeKey); p;
         p = dam_PrevPage(p, kKindShapeText, 4, shapeKey)) {
      auto textLevel = static_cast<int16_t>(p->key[0].value);
      // The swap comes before the comparison: a mirrored part's text is stored under its
      // unmirrored level, and testing that first would count texts that end up elsewhere and miss
      // those that arrive on this level.
      if (mirrored) textLevel = TLV_GetSwapLevel(levels, textLevel);
      if (textLevel != level) continue;
      ForLiveTexts(p, [&](const TextRec& t, int32_t) { widest = std::max(widest, Get_TextLine_Size(ctx, t.textLineNo)); });
    }
    return true;
  });
  return widest;
}

// The level the part-text strokes are checked on: the silk level S of the
// current level's layer.
int16_t PartTextLevel(DDMContext* ctx) {
  DataPH* levels = TLV_Of(ctx);
  return levels ? DrcSilk_TextLevel(ctx, TLV_Get_Layer(levels, Current())) : int16_t{0};
}

// The pairs (pad, stroke) whose pad centre lies in the stroke's box grown
// by m, pads outer and strokes inner, as the walk that sets the area anew
// for every pair meets them; the area ends as that walk leaves it.
std::vector<std::pair<int32_t, int32_t>> PadStrokePairs(DrcSilkPads& index, DrcFlashRec* pads, int32_t count,
                                                        DRCLA* strokes, int32_t n, int32_t m,
                                                        int16_t onlyLevel) {
  // The index is asked once per stroke, since the box belongs to the stroke, and the sort then
  // restores pad-outer order: hits found as (3,0), (1,1), (3,1) come out as (1,1), (3,0), (3,1).
  // Records depend on this order, and so does the progress step in PadsAgainstStrokes.
  std::vector<std::pair<int32_t, int32_t>> pairs;
  // With no pad left to test, the pair walk would not reach a stroke and would not set the area,
  // so this returns before the area is touched.
  bool anyPad = false;
  for (int32_t i = 0; i < count && !anyPad; ++i) anyPad = !DrcScheme_PadSkipped(pads[i]);
  if (!anyPad) return pairs;
  int32_t last = -1;
  for (int32_t j = 0; j < n; ++j) {
    // Zero means no level filter, which is how the board text check calls it; the part-text checks
    // pass the level that PartTextLevel gives.
    if (onlyLevel != 0 && strokes[j].level != onlyLevel) continue;
    last = j;
    for (int32_t i : index.In(DrcArea_LineBox(strokes[j], m)))
      if (!DrcScheme_PadSkipped(pads[i])) pairs.emplace_back(i, j);
  }
  // The area ends at the box of the last stroke that passed the level filter, whether or not that
  // stroke had a pad near it. Later code that reads the area sees this box, so callers set it
  // again.
  if (last >= 0) DrcArea_SetLine(m, &strokes[last]);
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

}  // namespace

// ---- Shared inputs ------------------------------------------------------------------------

int16_t DrcSilk_TextLevel(DDMContext* ctx, int16_t layer) {
  DataPH* levels = TLV_Of(ctx);
  if (!levels) return 0;
  const int32_t n = TLV_Get_Level_UseNum(levels);
  // Levels are numbered from 1, which leaves 0 free to mean "none". The lowest level wins that has
  // DRC mode 0, is of the silk type and belongs to the layer.
  for (int32_t k = 1; k <= n; ++k) {
    const auto lv = static_cast<int16_t>(k);
    if (TLV_Get_DrcMode(levels, lv) == 0 && (TLV_GetLevCode_DatType(levels, lv) & 0xF) == kTypeSilk &&
        TLV_Get_Layer(levels, lv) == layer)
      return lv;
  }
  return 0;
}

// A reference into the run state, not a copy: the pass writes the maximum through it and the
// margin calculations read the new value at once.
int32_t& DrcSilk_MaxTextWidth() { return DrcRun_State().widestText; }

// The pointer is worked out from page and index on each call, so a DrcSilkText holds no record
// address of its own.
TextRec* DrcSilkText::Rec() const { return static_cast<TextRec*>(DAM_GetPageData(page)) + index; }

std::vector<DrcSilkText> DrcSilk_LayerTexts(DDMContext* ctx, int16_t layer) {
  DataPH* levels = TLV_Of(ctx);
  std::vector<DrcSilkText> out;
  if (!levels) return out;
  for (DataPH* p = dam_PrevPage(nullptr, kKindTexts, 0, 0); p; p = dam_PrevPage(p, kKindTexts, 0, 0)) {
    const auto level = static_cast<int16_t>(p->key[0].value);
    // Type and layer are tested but not the DRC mode, so this can return texts on silk levels that
    // DrcSilk_TextLevel passes over. That is why each entry carries its own level.
    if ((TLV_GetLevCode_DatType(levels, level) & 0xF) != kTypeSilk || TLV_Get_Layer(levels, level) != layer) continue;
    ForLiveTexts(p, [&](const TextRec&, int32_t i) { out.push_back({p, i, level}); });
  }
  return out;
}

void DrcSilk_TextProgress(ProgressPort* window, int32_t i, int32_t count, int32_t* last) {
  int32_t step = kBarSteps;
  // With fewer than 20 texts count / kBarSteps would be 0, so the division is skipped and the bar
  // goes straight to its end. With 45 texts the divisor is 2: text 10 gives step 5, and text 44
  // gives 22, which the minimum holds at 20.
  if (count >= kBarSteps) step = std::min(i / (count / kBarSteps), kBarSteps);
  // Sends a step only when the bar moves forward. The caller starts 'last' at -1 so that step 0 is
  // sent as well.
  if (step <= *last) return;
  *last = step;
  DrcProgress_Step(nullptr, window, nullptr, kBarSteps, step);
}

void DrcSilk_SetLineSide(DrcPairRec* p, int side, DRCLA* line, int16_t kind, bool owner) {
  // Only lines that may belong to a part pass owner = true; text strokes get part number 0. The
  // record keeps a pointer to the line itself, so the line's table must stay in place until the
  // recorder is done with the pair.
  const int32_t part = owner ? line->part : 0;
  if (side == 0) {
    p->attrA = part, p->kindA = kind, p->prim_a = line, p->netA = line->net, p->logicalNetA = line->logicalNet;
    p->source_a = line->source;
  } else {
    p->attrB = part, p->kindB = kind, p->prim_b = line, p->netB = line->net, p->logicalNetB = line->logicalNet;
    p->source_b = line->source;
  }
}

void DrcSilk_SetFillSide(DrcPairRec* p, int side, DrcFillPiece* piece, int16_t kind, bool partFill) {
  // A piece has no net of its own here: net, logical net and part come from its first primitive.
  // An empty piece yields a null primitive, both nets -1 and part 0.
  const DRCLA* first = piece->prims.empty() ? nullptr : &piece->prims[0];
  const int32_t part = partFill && first ? first->part : 0;
  const int32_t net = first ? first->net : -1, logical = first ? first->logicalNet : -1;
  if (side == 0) {
    p->attrA = part, p->kindA = kind, p->prim_a = first, p->netA = net, p->logicalNetA = logical;
    p->source_a = piece->source;
  } else {
    p->attrB = part, p->kindB = kind, p->prim_b = first, p->netB = net, p->logicalNetB = logical;
    p->source_b = piece->source;
  }
}

DrcPairRec DrcSilk_Pair(int32_t level, int32_t clearance, int32_t rule, int32_t checkNo) {
  // Value-initialised, so whatever is not set here is zero. The two sides are still blank: a side
  // setter has to fill A and B before the record goes to a recorder.
  DrcPairRec p{};
  p.level = level;
  p.clearance = clearance;
  DrcPair_Rule(p) = rule;
  DrcPair_CheckNo(p) = checkNo;
  return p;
}

// ---- Candidate helpers --------------------------------------------------------------------

void DrcSilkMarker::Build(DRCLA* prims, int32_t count) {
  // Borrows the table without copying it. The index holds positions in this table, so the table
  // must not be refilled or moved while the marker is in use.
  prims_ = prims;
  count_ = count;
  cleared_ = false;
  marked_.clear();
  DrcIndex_BuildLines(&index_, prims, count, 0);
}

// Marks the primitives near the current area and returns how many there are; the area must be set
// first. Marked() then lists the same ones in ascending order until the next call, which replaces
// the list.
int32_t DrcSilkMarker::Mark(int32_t w) {
  if (DrcIndex_Literal() != 0) {
    marked_.clear();
    const int32_t n = DrcArea_MarkItems(w, kDrcSilkMark, 0, count_, prims_);
    for (int32_t i = 0; i < count_; ++i)
      if (prims_[i].flags & kDrcSilkMark) marked_.push_back(i);
    cleared_ = true;
    return n;
  }
  // Bits may be left over from earlier work on the same table, so the first call clears the whole
  // table. After that only the previous call's hits need clearing, which holds as long as nothing
  // else sets this bit on these primitives in between.
  if (!cleared_) {
    for (int32_t i = 0; i < count_; ++i) prims_[i].flags &= ~kDrcSilkMark;
    cleared_ = true;
  }
  for (int32_t i : marked_) prims_[i].flags &= ~kDrcSilkMark;
  marked_.clear();
  // DrcArea_HitLine admits a line whose ends, moved by half the width, meet
  // the area; an arc is tested as its full circle, which its index box holds.
  index_.Query(Grown(Area(), std::abs(w / 2)), &candidates_);
  for (int32_t i : candidates_) {
    DRCLA& p = prims_[i];
    // An arc goes through the flash test, which takes no width; only straight lines are tested
    // with w.
    const int hit = (p.flags & kDrclaFlagArc) != 0 ? DrcArea_HitFlash(p) : DrcArea_HitLine(p, w);
    if (hit == 0) continue;
    p.flags |= kDrcSilkMark;
    marked_.push_back(i);
  }
  return static_cast<int32_t>(marked_.size());
}

// Boxes and pieces share one numbering: entry k of boxes_ describes piece k of the set, and the
// indexes handed out by NotApart fit both. The set is kept by pointer and must outlive this object
// unchanged.
void DrcSilkPieces::Build(DrcFillSet* set) {
  set_ = set;
  boxes_ = DrcFillBoxes_OfSet(*set);
  DrcFillBoxes_BuildIndex(&index_, boxes_, 0);
}

// Works on the area as it stands at the call. The returned list is a member that the next call
// overwrites, so a caller must finish its loop before asking again.
const std::vector<int32_t>& DrcSilkPieces::NotApart() {
  hits_.clear();
  index_.Query(Area(), &candidates_);
  const bool literal = DrcIndex_Literal() != 0;
  for (int32_t k : candidates_) {
    const auto at = static_cast<size_t>(k);
    const int apart = literal ? DrcArea_FillApart(&set_->pieces[at]) : DrcFillBoxes_Apart(boxes_[at], 0);
    if (apart == 0) hits_.push_back(k);
  }
  return hits_;
}

void DrcSilkPieces::SetArea(int32_t k, int32_t c) const {
  const auto at = static_cast<size_t>(k);
  if (DrcIndex_Literal() != 0) {
    DrcArea_SetFill(c, &set_->pieces[at]);
  } else {
    DrcFillBoxes_SetArea(boxes_[at], c);
  }
}

void DrcSilkPads::Build(DrcFlashRec* pads, int32_t count) {
  pads_ = pads;
  DrcIndex_BuildPads(&index_, pads, count, 0);
}

// The index answer is narrowed by the exact centre test, so the result holds just the pads whose
// centre is in the area. It refers to a member list and is good until the next call.
const std::vector<int32_t>& DrcSilkPads::In(const DrcCheckArea& area) {
  hits_.clear();
  index_.Query(area, &candidates_);
  for (int32_t i : candidates_)
    if (PadIn(pads_[i], area)) hits_.push_back(i);
  return hits_;
}

DrcSilkMarker& DrcSilkCandidates::LineItems() {
  // Built at the first request and kept for the life of the scope. The shape tables therefore have
  // to be complete before the first request and stay as they are while the scope is open; a line
  // added later would not be found.
  if (!built_[0]) lineItems_.Build(T().lineItems.data(), T().lineItems.count), built_[0] = true;
  return lineItems_;
}
DrcSilkMarker& DrcSilkCandidates::PartLines() {
  if (!built_[1]) partLines_.Build(T().partLines.data(), T().partLines.count), built_[1] = true;
  return partLines_;
}
DrcSilkMarker& DrcSilkCandidates::PartTexts() {
  if (!built_[2]) partTexts_.Build(T().partTextStrokes.data(), T().partTextStrokes.count), built_[2] = true;
  return partTexts_;
}
DrcSilkPads& DrcSilkCandidates::Vias() {
  if (!built_[3]) vias_.Build(T().viaPads.data(), T().viaPads.count), built_[3] = true;
  return vias_;
}
DrcSilkPads& DrcSilkCandidates::Pins() {
  if (!built_[4]) pins_.Build(T().pinPads.data(), T().pinPads.count), built_[4] = true;
  return pins_;
}
std::vector<DrcSilkPieces>& DrcSilkCandidates::LayerPieces() {
  if (!built_[5]) {
    // The vector gets its full size before the first Build, so entry k stays where it is and
    // remains tied to layer fill set k.
    layerPieces_.resize(T().layerFills.size());
    for (size_t k = 0; k < layerPieces_.size(); ++k) layerPieces_[k].Build(&T().layerFills[k]);
    built_[5] = true;
  }
  return layerPieces_;
}
DrcSilkPieces& DrcSilkCandidates::PartPieces() {
  if (!built_[6]) partPieces_.Build(&T().partFillSet), built_[6] = true;
  return partPieces_;
}

// The key is ordered: (65, 113) and (113, 65) are separate entries. If drcClearanceGet leaves c
// alone, the -1 is stored too, so a pair without a value is looked up only once per level.
int32_t DrcSilkCandidates::Clearance(DDMContext* ctx, int16_t level, int32_t a, int32_t b) {
  for (const KnownClearance& k : clearances_)
    if (k.level == level && k.a == a && k.b == b) return k.value;
  int32_t c = -1;
  drcClearanceGet(ctx, level, a, b, &c);
  clearances_.push_back({level, a, b, c});
  return c;
}

int32_t DrcSilk_Clearance(DDMContext* ctx, int16_t level, int32_t a, int32_t b) {
  // Without an open scope there is nowhere to keep the answer, so the table is asked directly; the
  // value is the same either way.
  if (g_open) return g_open->Clearance(ctx, level, a, b);
  int32_t c = -1;
  drcClearanceGet(ctx, level, a, b, &c);
  return c;
}

// Each check opens a scope so that it can run on its own. Inside the pass a scope is already open,
// so the inner ones use its indexes and clearances and only the outermost one creates and releases
// them.
DrcSilkScope::DrcSilkScope() : outer_(g_open == nullptr) {
  if (outer_) g_open = std::make_unique<DrcSilkCandidates>();
}
DrcSilkScope::~DrcSilkScope() {
  if (outer_) g_open.reset();
}
DrcSilkCandidates& DrcSilkScope::operator*() const { return *g_open; }

// ---- The checks ---------------------------------------------------------------------------

namespace {

// The pads of a check's list: the scope's index when the list is the
// layer's VIA or pin pad table, else one made for the call.
struct PadList {
  // 'index' can point at this member, so a PadList must stay where it was made: a copy would still
  // point into the first object.
  DrcSilkPads own;
  DrcSilkPads* index;
  PadList(DrcSilkScope& s, DrcFlashRec* pads, int32_t count) {
    // Both address and count must match, because the scope's index covers the whole table; a
    // shorter list taken from the same table gets an index of its own.
    if (pads == T().viaPads.data() && count == T().viaPads.count) {
      index = &s->Vias();
    } else if (pads == T().pinPads.data() && count == T().pinPads.count) {
      index = &s->Pins();
    } else {
      own.Build(pads, count);
      index = &own;
    }
  }
};

// Pads against strokes with the area set from each stroke (the pad centre
// test); 'level' the record's level, or -1 for the stroke's.
void PadsAgainstStrokes(DrcSilkScope& s, ProgressPort* window, int32_t rule, int32_t level, DrcFlashRec* pads,
                        int32_t count, DrcTable<DRCLA>& strokes, int16_t onlyLevel, int32_t c, int32_t m,
                        int16_t padKind, int16_t strokeKind, int32_t checkNo) {
  PadList list(s, pads, count);
  const auto pairs = PadStrokePairs(*list.index, pads, count, strokes.data(), strokes.count, m, onlyLevel);
  int32_t lastPad = -1;
  for (const auto& [i, j] : pairs) {
    // The pairs are sorted by pad, so a change of i marks a new pad and progress moves once for
    // it. Pads without a stroke nearby send no step.
    if (i != lastPad) DrcScheme_ProgressStep(window, i, count), lastPad = i;
    DRCLA& b = strokes[j];
    DrcPairRec p = DrcSilk_Pair(level >= 0 ? level : b.level, c, rule, checkNo);
    DrcScheme_SetPadSide(&p, 0, &pads[i], padKind);
    DrcSilk_SetLineSide(&p, 1, &b, strokeKind, false);
    DrcPlain_PadText(&pads[i], &b, &p, 0);
  }
}

// The marked lines of a marker on the level list (outer) against the
// strokes (inner): A the line, B the stroke.
void MarkedAgainstStrokes(DrcSilkMarker& marker, DRCLA* lines, bool items, int16_t lineKind, DRCLA* strokes,
                          int32_t n, int16_t strokeKind, bool recordStrokeLevel, int32_t c, int32_t rule,
                          int32_t checkNo) {
  // Uses the marks of the marker's last Mark call, so the caller must have called Mark for the
  // current area. 'items' says that the lines are the layer's line items, whose kind depends on
  // their position.
  for (int32_t i : marker.Marked()) {
    DRCLA& a = lines[i];
    if (!OnResist(a.level)) continue;
    for (int32_t j = 0; j < n; ++j) {
      DRCLA& b = strokes[j];
      DrcPairRec p = DrcSilk_Pair(recordStrokeLevel ? b.level : a.level, c, rule, checkNo);
      DrcSilk_SetLineSide(&p, 0, &a, items ? ItemKind(i, lineKind) : lineKind, true);
      DrcSilk_SetLineSide(&p, 1, &b, strokeKind, false);
      DrcPlain_LineLine(&a, &b, &p);
    }
  }
}

// The pieces of a set on a resist level that are not apart from the area
// (outer) against the strokes (inner): A the stroke, B the piece.
void StrokesAgainstPieces(DrcSilkPieces& pieces, bool partFill, int16_t pieceKind, DRCLA* strokes, int32_t n,
                          int16_t onlyLevel, int16_t strokeKind, int32_t c, int32_t rule, int32_t checkNo) {
  DrcFillSet* set = pieces.Set();
  // A set without pieces is left before its index is asked.
  if (set->Last() < 0) return;
  for (int32_t k : pieces.NotApart()) {
    DrcFillPiece& piece = set->pieces[static_cast<size_t>(k)];
    // The box test knows nothing of levels, so pieces on other levels are dropped here.
    if (!OnResist(piece.level)) continue;
    for (int32_t j = 0; j < n; ++j) {
      DRCLA& a = strokes[j];
      if (onlyLevel != 0 && a.level != onlyLevel) continue;
      DrcPairRec p = DrcSilk_Pair(a.level, c, rule, checkNo);
      DrcSilk_SetLineSide(&p, 0, &a, strokeKind, false);
      DrcSilk_SetFillSide(&p, 1, &piece, pieceKind, partFill);
      DrcPlain_LineFill(&a, &piece, &p);
    }
  }
}

// W is the widest line of the layer tables and T the widest text stroke known so far. They are
// read at each call, so the part-text checks get the T that the part texts have already raised.
struct Sizes {
  int32_t W, T;
};
Sizes LayerSizes() { return {T().maxLineWidth, DrcSilk_MaxTextWidth()}; }

}  // namespace

// Expects the caller to have set the area to the text's frame plus the via margin, and measures
// each via centred in it against every stroke of the text. The pin check differs: it sets the area
// stroke by stroke from its margin.
int DrcChk_TextResistVia(DDMContext*, int32_t rule, ProgressPort*, int16_t level, DrcFlashRec* pads, int32_t count,
                         int32_t clearance, int32_t) {
  DrcSilkScope s;
  DrcTable<DRCLA>& strokes = T().textStrokes;
  PadList list(s, pads, count);
  for (int32_t i : list.index->In(Area())) {
    DrcFlashRec& a = pads[i];
    if (DrcScheme_PadSkipped(a)) continue;
    for (int32_t j = 0; j < strokes.count; ++j) {
      DrcPairRec p = DrcSilk_Pair(level, clearance, rule, 31);
      DrcScheme_SetPadSide(&p, 0, &a, kKindResistVia);
      DrcSilk_SetLineSide(&p, 1, &strokes[j], kKindTextLine, false);
      DrcPlain_PadText(&a, &strokes[j], &p, 0);
    }
  }
  return 0;
}

int DrcChk_TextResistPin(DDMContext*, int32_t rule, ProgressPort*, int16_t, DrcFlashRec* pads, int32_t count,
                         int32_t clearance, int32_t margin) {
  DrcSilkScope s;
  // Level -1 makes each record carry its stroke's own level. The area is left at a stroke's box,
  // so the caller has to set it again before the next check.
  PadsAgainstStrokes(s, nullptr, rule, -1, pads, count, T().textStrokes, 0, clearance, margin, kKindResistPin,
                     kKindTextLine, 30);
  return 0;
}

int DrcChk_TextResistLine(DDMContext* ctx, int32_t rule, ProgressPort*) {
  DrcSilkScope s;
  const Sizes z = LayerSizes();
  DrcTable<DRCLA>& strokes = T().textStrokes;
  const int32_t c1 = Clearance(ctx, Current(), 65, 113);
  if (c1 >= 0) {
    // Half the widest line, the clearance and half the widest stroke: with W 200, clearance 150
    // and T 120 this is 100 + 150 + 60 = 310. An axis further away than that cannot break the
    // clearance.
    const int32_t m = z.W / 2 + c1 + z.T / 2;
    GrowArea(m);
    if (s->PartLines().Mark(m) > 0)
      MarkedAgainstStrokes(s->PartLines(), T().partLines.data(), false, kKindPartResistLine, strokes.data(),
                           strokes.count, kKindTextLine, true, c1, rule, 33);
  }
  // The area is not set back between the two sections: when the first one ran, this one marks
  // within the area already grown.
  const int32_t c2 = Clearance(ctx, Current(), 65, 116);
  if (c2 >= 0) {
    const int32_t m = z.W + c2;
    if (s->LineItems().Mark(m) > 0)
      MarkedAgainstStrokes(s->LineItems(), T().lineItems.data(), true, kKindResistLine, strokes.data(),
                           strokes.count, kKindTextLine, false, c2, rule, 33);
  }
  return 0;
}

int DrcChk_TextText(DDMContext* ctx, int32_t rule, ProgressPort*, const DrcSilkText& text, int16_t layer) {
  const int32_t c = Clearance(ctx, Current(), 65, 65);
  if (c < 0) return 0;
  DrcTable<DRCLA>& strokes = T().textStrokes;
  const int32_t m = DrcSilk_MaxTextWidth() + c;
  // The doubling is done in 64 bits so that it cannot overflow before Grown clamps it. With a
  // widest stroke of 120 and a clearance of 150, m is 270 and the frame grows by 540 on each side.
  GrowArea(2 * int64_t{m});
  const DrcCheckArea& a = Area();
  const int16_t level = strokes.count > 0 ? strokes[0].level : text.level;
  if (PdtBoxMarkByLayer(1, level, a.minX, a.minY, a.maxX, a.maxY, kDrcSilkMark) == 0) return 1;
  DrcTable<DRCLA> other;
  for (const DrcSilkText& t : DrcSilk_LayerTexts(ctx, layer)) {
    // The text's own frame catches the text itself, so it is left out by page and index. The mark
    // bit read here is the one PdtBoxMarkByLayer has just set on the records.
    if ((t.page == text.page && t.index == text.index) || !(t.Rec()->status & kDrcSilkMark)) continue;
    other.Clear();
    DrcText_ToLines(ctx, t.level, *t.Rec(), &other);
    for (int32_t k = 0; k < other.count; ++k) {
      for (int32_t j = 0; j < strokes.count; ++j) {
        DrcPairRec p = DrcSilk_Pair(strokes[j].level, c, rule, 47);
        DrcSilk_SetLineSide(&p, 0, &strokes[j], kKindTextLine, false);
        DrcSilk_SetLineSide(&p, 1, &other[k], kKindTextLine, false);
        DrcPlain_LineLine(&strokes[j], &other[k], &p);
      }
    }
  }
  return 0;
}

int DrcChk_TextResistFill(DDMContext* ctx, int32_t rule, ProgressPort*) {
  DrcSilkScope s;
  const Sizes z = LayerSizes();
  DrcTable<DRCLA>& strokes = T().textStrokes;
  // Kept because both sections start from the text's frame; growing the area twice in a row would
  // carry the first section's margin into the second.
  const DrcCheckArea frame = Area();
  const int32_t c1 = Clearance(ctx, Current(), 65, 117);
  if (c1 >= 0) {
    Area() = Grown(frame, 2 * (int64_t{z.W} / 2 + c1 + z.T / 2));
    for (DrcSilkPieces& pieces : s->LayerPieces())
      StrokesAgainstPieces(pieces, false, kKindResistFill, strokes.data(), strokes.count, 0, kKindTextLine, c1, rule,
                           42);
  }
  const int32_t c2 = Clearance(ctx, Current(), 65, 113);
  if (c2 >= 0) {
    Area() = Grown(frame, 2 * (int64_t{z.W} / 2 + c2 + z.T / 2));
    StrokesAgainstPieces(s->PartPieces(), true, kKindPartResistFill, strokes.data(), strokes.count, 0,
                         kKindTextLine, c2, rule, 30);
  }
  return 0;
}

int DrcChk_TextPartText(DDMContext* ctx, int32_t rule, ProgressPort*, int32_t clearance, int32_t margin) {
  DrcSilkScope s;
  DrcTable<DRCLA>& strokes = T().textStrokes;
  DrcTable<DRCLA>& parts = T().partTextStrokes;
  const int16_t onS = PartTextLevel(ctx);
  int16_t level = 0;
  // Called from the pass, the stroke table still holds the last board text, and its level is
  // taken. With no strokes there, a part stroke on the silk level decides; if there is none
  // either, nothing can be compared and the check ends.
  if (strokes.count > 0) {
    level = strokes[0].level;
  } else {
    for (int32_t j = 0; j < parts.count && level == 0; ++j)
      if (parts[j].level == onS) level = parts[j].level;
  }
  if (level == 0) return 0;
  DrcTable<DRCLA> lines;
  for (DataPH* page = dam_PrevPage(nullptr, kKindTexts, 1, level); page;
       page = dam_PrevPage(page, kKindTexts, 1, level)) {
    ForLiveTexts(page, [&](TextRec& t, int32_t) {
      DrcArea_SetText(t);
      GrowArea(margin);
      // A text with no part stroke near it leaves before it is expanded into strokes, which is the
      // costly step. The area is set anew for each text, so margins do not pile up.
      if (s->PartTexts().Mark(margin) == 0) return;
      lines.Clear();
      DrcText_ToLines(ctx, level, t, &lines);
      for (int32_t k = 0; k < lines.count; ++k) {
        for (int32_t j : s->PartTexts().Marked()) {
          DRCLA& b = parts[j];
          if (b.level != onS) continue;
          DrcPairRec p = DrcSilk_Pair(b.level, clearance, rule, 47);
          DrcSilk_SetLineSide(&p, 0, &lines[k], kKindTextLine, false);
          DrcSilk_SetLineSide(&p, 1, &b, kKindPartTextLine, false);
          DrcPlain_LineLine(&lines[k], &b, &p);
        }
      }
    });
  }
  return 0;
}

int DrcChk_PartTextResistVia(DDMContext* ctx, int32_t rule, ProgressPort* window, int16_t level, DrcFlashRec* pads,
                             int32_t count, int32_t clearance, int32_t margin) {
  DrcSilkScope s;
  // Vias are recorded under the level passed in, while the pin check passes -1 and gets the
  // stroke's level.
  PadsAgainstStrokes(s, window, rule, level, pads, count, T().partTextStrokes, PartTextLevel(ctx), clearance, margin,
                     kKindResistVia, kKindPartTextLine, 31);
  return 0;
}

int DrcChk_PartTextResistPin(DDMContext* ctx, int32_t rule, ProgressPort* window, int16_t, DrcFlashRec* pads,
                             int32_t count, int32_t clearance, int32_t margin) {
  DrcSilkScope s;
  PadsAgainstStrokes(s, window, rule, -1, pads, count, T().partTextStrokes, PartTextLevel(ctx), clearance, margin,
                     kKindResistPin, kKindPartTextLine, 30);
  return 0;
}

int DrcChk_PartTextResistLine(DDMContext* ctx, int32_t rule, ProgressPort* window) {
  DrcSilkScope s;
  const Sizes z = LayerSizes();
  DrcTable<DRCLA>& parts = T().partTextStrokes;
  const int16_t onS = PartTextLevel(ctx);
  struct Section {
    int32_t codeB, checkNo;
    bool items;
  };
  // Part lines are handled completely before the line items, which fixes the order of the records.
  // codeB picks the clearance, checkNo goes into the record and 'items' chooses the table.
  for (const Section& sec : {Section{113, 30, false}, Section{116, 33, true}}) {
    const int32_t c = Clearance(ctx, Current(), 65, sec.codeB);
    if (c < 0) continue;
    const int32_t m = z.W + c;
    DrcSilkMarker& marker = sec.items ? s->LineItems() : s->PartLines();
    DRCLA* lines = sec.items ? T().lineItems.data() : T().partLines.data();
    for (int32_t j = 0; j < parts.count; ++j) {
      DRCLA& b = parts[j];
      if (b.level != onS) continue;
      DrcScheme_ProgressStep(window, j, parts.count);
      // The area follows each stroke, so Mark runs once per stroke, and its list must be used up
      // before the next round.
      DrcArea_SetLine(m, &b);
      if (marker.Mark(m) == 0) continue;
      for (int32_t i : marker.Marked()) {
        DRCLA& a = lines[i];
        if (!OnResist(a.level)) continue;
        // Same choice as for board texts: a line item's record carries the line's level, a part
        // line's record the stroke's.
        DrcPairRec p = DrcSilk_Pair(sec.items ? a.level : b.level, c, rule, sec.checkNo);
        DrcSilk_SetLineSide(&p, 0, &a, sec.items ? ItemKind(i, kKindResistLine) : int16_t{kKindPartResistLine}, true);
        DrcSilk_SetLineSide(&p, 1, &b, kKindPartTextLine, false);
        DrcPlain_LineLine(&a, &b, &p);
      }
    }
  }
  return 0;
}

int DrcChk_PartTextResistFill(DDMContext* ctx, int32_t rule, ProgressPort* window) {
  DrcSilkScope s;
  const Sizes z = LayerSizes();
  DrcTable<DRCLA>& parts = T().partTextStrokes;
  const int16_t onS = PartTextLevel(ctx);
  const int32_t c1 = Clearance(ctx, Current(), 65, 117), c2 = Clearance(ctx, Current(), 65, 113);
  for (int section = 0; section < 2; ++section) {
    const int32_t c = section == 0 ? c1 : c2;
    if (c < 0) continue;
    const int32_t m = z.T + z.W / 2 + c;
    for (int32_t j = 0; j < parts.count; ++j) {
      DRCLA& a = parts[j];
      if (a.level != onS) continue;
      DrcScheme_ProgressStep(window, j, parts.count);
      DrcArea_SetLine(m, &a);
      // Adds m on top of the m already given to DrcArea_SetLine: with T 120, W 200 and clearance
      // 150, m is 120 + 100 + 150 = 370 and is applied twice.
      GrowArea(m);
      if (section == 0) {
        // Passes the one stroke as a list of length 1. The level filter is 0 because strokes of
        // other levels were skipped above.
        for (DrcSilkPieces& pieces : s->LayerPieces())
          StrokesAgainstPieces(pieces, false, kKindResistFill, &a, 1, 0, kKindPartTextLine, c, rule, 42);
      } else {
        StrokesAgainstPieces(s->PartPieces(), true, kKindPartResistFill, &a, 1, 0, kKindPartTextLine, c, rule, 30);
      }
    }
  }
  return 0;
}

// ---- The pass -------------------------------------------------------------------------------

namespace {

// The pad checks are called through wrappers that read the cancel flag
// after the check; the pass does not look at the answer.
void PadCheckPoll(ProgressPort* window) { (void)Cancelled(window); }

struct PadMargins {
  int32_t via, pin;
};

// Half the larger diameter with the clearance that belongs to it, plus half the widest stroke,
// since pads are tested by their centre. With H 300, cH 150, cV 100 and w 120, V 500 gives 250 +
// 100 + 60 = 410, while V 200 gives 150 + 150 + 60 = 360.
PadMargins Margins(DDMContext* ctx, int32_t cV, int32_t cH, int32_t cP) {
  const DrcShapeTables& t = T();
  const int32_t H = drcMaxHollSize(ctx), V = t.largestVia, P = t.largestPad, w = DrcSilk_MaxTextWidth();
  return {(V > H ? V / 2 + cV : H / 2 + cH) + w / 2, (P > H ? P / 2 + cP : H / 2 + cH) + w / 2};
}

}  // namespace

int DrcPass_SilkText(DDMContext* ctx, ProgressPort* window, int, int16_t layer, int16_t, const char* reportPath) {
  // Opened before the first clearance lookup and held to the return, so the checks below share one
  // set of indexes and clearances instead of building them for each text.
  DrcSilkScope scope;
  const int16_t silk = DrcSilk_FirstSilk(), resist = DrcSilk_FirstResist();
  DrcLog_ConnectCheck(kLogText, kLogResist, silk, resist, 0, 0, reportPath);
  DrcScheme_ProgressText(window);
  // Without a silk level the layer has no silk text to check, and no level
  // to expand texts at or to take a rule from.
  const int16_t S = DrcSilk_TextLevel(ctx, layer);
  if (S == 0) return 1;
  int32_t& widest = DrcSilk_MaxTextWidth();
  // The width lives in the run state and may still hold another layer's maximum, so it starts from
  // zero. It has to cover every text before the margins are made, since each text is checked with
  // the same margins.
  widest = 0;
  const std::vector<DrcSilkText> texts = DrcSilk_LayerTexts(ctx, layer);
  for (const DrcSilkText& t : texts) widest = std::max(widest, Get_TextLine_Size(ctx, t.Rec()->textLineNo));
  const int32_t cV = Clearance(ctx, S, 65, 114), cH = Clearance(ctx, S, 65, 115), cP = Clearance(ctx, S, 65, 113);
  PadMargins m = Margins(ctx, cV, cH, cP);
  const int32_t R = TLV_Get_DrcRule(TLV_Of(ctx), S);
  const int16_t level = Current();
  DrcShapeTables& t = T();

  int32_t bar = -1;
  const auto count = static_cast<int32_t>(texts.size());
  for (int32_t i = 0; i < count; ++i) {
    DrcSilk_TextProgress(window, i, count, &bar);
    const DrcSilkText& text = texts[static_cast<size_t>(i)];
    t.textStrokes.Clear();
    DrcText_ToLines(ctx, text.level, *text.Rec(), &t.textStrokes);
    // A text that yields no strokes has nothing to measure, so its checks and cancel polls are
    // skipped.
    if (t.textStrokes.count == 0) continue;
    if (cV >= 0) {
      // The area is set from the text before each check because the checks grow it or move it to
      // single strokes; without this a margin would carry over from one check to the next.
      DrcArea_SetText(*text.Rec());
      GrowArea(m.via);
      DrcChk_TextResistVia(ctx, R, window, level, t.viaPads.data(), t.viaPads.count, cV, m.via);
      PadCheckPoll(window);
    }
    if (cP >= 0) {
      DrcArea_SetText(*text.Rec());
      DrcChk_TextResistPin(ctx, R, window, level, t.pinPads.data(), t.pinPads.count, cP, m.pin);
      PadCheckPoll(window);
    }
    DrcArea_SetText(*text.Rec());
    DrcChk_TextResistLine(ctx, R, window);
    // From here on a cancel ends the pass with 0; the polls after the two pad checks above do not.
    if (Cancelled(window)) return 0;
    DrcArea_SetText(*text.Rec());
    DrcChk_TextText(ctx, R, window, text, layer);
    if (Cancelled(window)) return 0;
    DrcArea_SetText(*text.Rec());
    DrcChk_TextResistFill(ctx, R, window);
    if (Cancelled(window)) return 0;
  }

  DrcLog_ConnectCheck(kLogPartText, kLogResist, silk, resist, 0, 0, reportPath);
  DrcScheme_ProgressText(window);
  // Must come before the margins are taken again: if board texts reach 100 and a part text 300,
  // half the stroke width rises from 50 to 150 and both pad margins grow by 100.
  widest = WidestPartText(ctx, S, widest);
  m = Margins(ctx, cV, cH, cP);
  // Looked up at the current level, as DrcChk_TextText does, while the pad clearances above were
  // taken at S. A negative value skips only the text-against-text step.
  const int32_t cT = Clearance(ctx, level, 65, 65);
  if (cT >= 0) {
    DrcLog_ConnectCheck(kLogPartText, kLogText, silk, silk, 0, 0, reportPath);
    DrcScheme_ProgressText(window);
    DrcChk_TextPartText(ctx, R, window, cT, cT + widest);
  }
  if (cV >= 0) {
    DrcLog_ConnectCheck(kLogPartText, kLogVia, silk, resist, 0, 0, reportPath);
    DrcScheme_ProgressText(window);
    DrcChk_PartTextResistVia(ctx, R, window, level, t.viaPads.data(), t.viaPads.count, cV, m.via);
    PadCheckPoll(window);
  }
  // Polled outside the block, so a cancel is seen even when the via step was left out for lack of
  // a clearance.
  if (Cancelled(window)) return 0;
  if (cP >= 0) {
    DrcLog_ConnectCheck(kLogPartText, kLogPin, silk, resist, 0, 0, reportPath);
    DrcScheme_ProgressText(window);
    DrcChk_PartTextResistPin(ctx, R, window, level, t.pinPads.data(), t.pinPads.count, cP, m.pin);
    PadCheckPoll(window);
  }
  if (Cancelled(window)) return 0;
  DrcLog_ConnectCheck(kLogPartText, kLogLine, silk, resist, 0, 0, reportPath);
  DrcScheme_ProgressText(window);
  DrcChk_PartTextResistLine(ctx, R, window);
  if (Cancelled(window)) return 0;
  DrcLog_ConnectCheck(kLogPartText, kLogFill, silk, resist, 0, 0, reportPath);
  DrcScheme_ProgressText(window);
  DrcChk_PartTextResistFill(ctx, R, window);
  if (Cancelled(window)) return 0;
  return 1;
}
