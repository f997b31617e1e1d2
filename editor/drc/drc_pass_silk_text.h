// The silk-text pass of the design rule check's silk-and-resist group: the
// silk texts of one layer (board texts on its silk levels, and the placed
// parts' silk texts on its first silk level) against the layer's resist
// openings and against each other. Texts are not check shapes: each text is
// expanded into strokes, checked, and its strokes dropped before the next.
//
// Also what the silk-against-silk pass shares with it: the layer's first
// silk level (the level texts are expanded at and whose rule every record
// carries), the widest text stroke, the layer's texts, the pair sides of
// lines and fill pieces, and the candidate helpers that keep the walk's
// order and marks while asking an index (editor/drc/drc_index.h).
#pragma once
#include <cstdint>
#include <vector>

#include "editor/drc/drc_area.h"
#include "editor/drc/drc_fill_boxes.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_pass_silk_resist.h"
#include "editor/drc/drc_records.h"

struct DDMContext;
struct DataPH;
struct TextRec;
struct DrcFlashRec;
struct DrcFillPiece;
struct DrcFillSet;
class ProgressPort;
template <class T>
struct DrcTable;

// ---- The passes' shared inputs --------------------------------------------------------

// The first level 1..n that takes part in the check, has data type 5 and
// lies on the layer (the silk level S); 0 when the layer has none.
int16_t DrcSilk_TextLevel(DDMContext* ctx, int16_t layer);
// DrcMaxTextWidth: the widest stroke of the texts a silk pass has counted.
int32_t& DrcSilk_MaxTextWidth();

// A live board text of the layer: its page, its index in the page and its
// page's level.
struct DrcSilkText {
  DataPH* page;
  int32_t index;
  int16_t level;
  TextRec* Rec() const;
};
// The live texts of the text pages whose level has data type 5 and lies on
// the layer, in page order.
std::vector<DrcSilkText> DrcSilk_LayerTexts(DDMContext* ctx, int16_t layer);

// Advances the bar of a text loop: with 20 or more texts to step
// i / (count / 20), never going back, with fewer all 20 steps at the first
// text. 'last' keeps the step shown (start it at -1).
void DrcSilk_TextProgress(ProgressPort* window, int32_t i, int32_t count, int32_t* last);

// One side of a pair record: a line primitive with or without its owner
// part, or a fill piece (the part-fill set's pieces carry the owner part of
// their first outline primitive).
void DrcSilk_SetLineSide(DrcPairRec* p, int side, DRCLA* line, int16_t kind, bool owner);
void DrcSilk_SetFillSide(DrcPairRec* p, int side, DrcFillPiece* piece, int16_t kind, bool partFill);
// A pair record with both sides still to fill: level, clearance, rule and
// check number.
DrcPairRec DrcSilk_Pair(int32_t level, int32_t clearance, int32_t rule, int32_t checkNo);

// ---- Candidate helpers ------------------------------------------------------------------

// DrcArea_MarkItems over a whole list of primitives with the silk checks'
// mark bit (kDrcSilkMark; the text check marks texts with it too), asked of
// an index: the same bits end up set and cleared. Every mark of one list within a pass
// goes through its one marker; its first mark clears the bit on the whole
// list, as the walk does, later marks clear only what the one before set.
class DrcSilkMarker {
 public:
  void Build(DRCLA* prims, int32_t count);
  // As DrcArea_MarkItems(w, kDrcSilkMark, 0, count, prims) against the
  // run-wide check area; the number marked.
  int32_t Mark(int32_t w);
  // The marked primitives' indexes, ascending.
  const std::vector<int32_t>& Marked() const { return marked_; }

 private:
  DRCLA* prims_ = nullptr;
  int32_t count_ = 0;
  DrcIndex index_;
  bool cleared_ = false;
  std::vector<int32_t> marked_, candidates_;
};

// The pieces of one fill set with their apart boxes, computed once, and an
// index over them.
class DrcSilkPieces {
 public:
  void Build(DrcFillSet* set);
  // The pieces, ascending, that DrcArea_FillApart reports not apart from the
  // run-wide check area.
  const std::vector<int32_t>& NotApart();
  // DrcArea_SetFill(c, piece k) from the kept boxes.
  void SetArea(int32_t k, int32_t c) const;
  DrcFillSet* Set() const { return set_; }

 private:
  DrcFillSet* set_ = nullptr;
  std::vector<DrcFillBoxes> boxes_;
  DrcIndex index_;
  std::vector<int32_t> hits_, candidates_;
};

// Pads whose centre lies in a box, asked of an index over their centres.
class DrcSilkPads {
 public:
  void Build(DrcFlashRec* pads, int32_t count);
  // Ascending indexes of the pads whose centre lies in the area, borders
  // included.
  const std::vector<int32_t>& In(const DrcCheckArea& area);

 private:
  DrcFlashRec* pads_ = nullptr;
  DrcIndex index_;
  std::vector<int32_t> hits_, candidates_;
};

// The candidate helpers over the layer's tables (line items, part lines,
// part-text strokes, VIA and pin pads, the fill sets of the layer and the
// part-fill set), each built on first use. A pass opens one scope for its
// whole run, so every check of the pass shares them (and the markers see
// every mark of their list); a check called on its own opens its own.
struct DrcSilkCandidates {
  DrcSilkMarker& LineItems();
  DrcSilkMarker& PartLines();
  DrcSilkMarker& PartTexts();
  DrcSilkPads& Vias();
  DrcSilkPads& Pins();
  // One entry per fill set of the layer, in order.
  std::vector<DrcSilkPieces>& LayerPieces();
  DrcSilkPieces& PartPieces();
  // drcClearanceGet(ctx, level, a, b), looked up once per scope: the rule table
  // does not change while a pass runs.
  int32_t Clearance(DDMContext* ctx, int16_t level, int32_t a, int32_t b);

 private:
  struct KnownClearance {
    int16_t level;
    int32_t a, b, value;
  };
  std::vector<KnownClearance> clearances_;
  bool built_[7] = {};
  DrcSilkMarker lineItems_, partLines_, partTexts_;
  DrcSilkPads vias_, pins_;
  std::vector<DrcSilkPieces> layerPieces_;
  DrcSilkPieces partPieces_;
};

class DrcSilkScope {
 public:
  DrcSilkScope();
  ~DrcSilkScope();
  DrcSilkScope(const DrcSilkScope&) = delete;
  DrcSilkScope& operator=(const DrcSilkScope&) = delete;
  DrcSilkCandidates& operator*() const;
  DrcSilkCandidates* operator->() const { return &**this; }

 private:
  bool outer_;
};

// The level clearance between item codes a and b in the design (-1 unset), from the open
// scope's memo when a scope is open.
int32_t DrcSilk_Clearance(DDMContext* ctx, int16_t level, int32_t a, int32_t b);

// ---- The pass ---------------------------------------------------------------------------

// The silk-text pass on the layer's tables; 1 when every step ran, 0 when
// the user cancelled. 'unused' and the via layer are not read.
int DrcPass_SilkText(DDMContext* ctx, ProgressPort* window, int unused, int16_t layer, int16_t viaLayer,
                     const char* reportPath);

// The checks of the current text (the strokes in DrcRun_State().shapes.
// textStrokes) or of the part-text strokes, R the rule every record
// carries. Each returns 0, DrcChk_TextText 1 when its box marked no text.
// The pad checks compare the pads, outer, with every stroke, inner.
int DrcChk_TextResistVia(DDMContext* ctx, int32_t rule, ProgressPort* window, int16_t level, DrcFlashRec* pads,
                         int32_t count, int32_t clearance, int32_t margin);
int DrcChk_TextResistPin(DDMContext* ctx, int32_t rule, ProgressPort* window, int16_t level, DrcFlashRec* pads,
                         int32_t count, int32_t clearance, int32_t margin);
int DrcChk_TextResistLine(DDMContext* ctx, int32_t rule, ProgressPort* window);
int DrcChk_TextText(DDMContext* ctx, int32_t rule, ProgressPort* window, const DrcSilkText& text,
                        int16_t layer);
int DrcChk_TextResistFill(DDMContext* ctx, int32_t rule, ProgressPort* window);
int DrcChk_TextPartText(DDMContext* ctx, int32_t rule, ProgressPort* window, int32_t clearance, int32_t margin);
int DrcChk_PartTextResistVia(DDMContext* ctx, int32_t rule, ProgressPort* window, int16_t level,
                             DrcFlashRec* pads, int32_t count, int32_t clearance, int32_t margin);
int DrcChk_PartTextResistPin(DDMContext* ctx, int32_t rule, ProgressPort* window, int16_t level,
                             DrcFlashRec* pads, int32_t count, int32_t clearance, int32_t margin);
int DrcChk_PartTextResistLine(DDMContext* ctx, int32_t rule, ProgressPort* window);
int DrcChk_PartTextResistFill(DDMContext* ctx, int32_t rule, ProgressPort* window);
