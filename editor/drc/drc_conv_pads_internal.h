// Steps the pad, part copper and VIA conversions of the design rule check
// share: table lookups of a pad and the finishing of a pad record.
#pragma once
#include <cstdint>
#include <string>

#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/tables/aperture_table.h"
#include "core/tables/via_table.h"
#include "editor/drc/drc_key_pages.h"
#include "editor/drc/drc_shapes.h"
#include "platform/msgbox.h"

struct DrcRunState;

namespace drc_conv {

// The aperture row (null for row 0 or a missing row) and its outer widths.
const TszTblRec* ApertureRow(DDMContext* ctx, int32_t aperture);
int32_t OuterX(DDMContext* ctx, int32_t aperture);
int32_t OuterY(DDMContext* ctx, int32_t aperture);
int ApertureClass(DDMContext* ctx, int32_t aperture);

// The via row of a via number (null when missing).
const QNViaTblRec* ViaRow(DDMContext* ctx, int32_t viaNo);
// The aperture of the row at via layer a, replaced by b's when b is not 0
// and has one.
int32_t PadAperture(const QNViaTblRec* row, int32_t a, int32_t b);
// The layer of the level that made via-layer row 'index'; 0 when none.
int16_t ViaLayerLayer(DDMContext* ctx, int32_t index);
// The via-layer index of the swap level of the level of via-layer row
// 'index'.
int32_t SwappedViaLayer(DDMContext* ctx, int32_t index);

// The drill of the via row when its span covers 'layer' (a from-layer of 0
// spans every layer), else 0, 0.
void Hole(DDMContext* ctx, const QNViaTblRec* row, int16_t layer, int32_t* hx, int32_t* hy);

// The DRC rule of the logical net's net group; 0 for -1.
int32_t NetRule(DDMContext* ctx, int32_t logicalNet);

// While one lives, NetRule looks each logical net of its context up once: a
// board's pads name the same nets thousands of times, and a conversion
// changes no net's rule. One at a time, on the conversion's thread.
class DrcNetRulesHeld {
 public:
  explicit DrcNetRulesHeld(DDMContext* ctx);
  ~DrcNetRulesHeld();
  DrcNetRulesHeld(const DrcNetRulesHeld&) = delete;
  DrcNetRulesHeld& operator=(const DrcNetRulesHeld&) = delete;
};

// Class bits of the record's aperture row (row 0 for a hole record).
void AddClass(DDMContext* ctx, DrcFlashRec* r);

// The part name as the unnumbered-part log keeps it (at most 63 bytes).
DrcPartName PartName(const SymbolRec& part);
// Adds the part to the unnumbered-part log.
void LogUnnumbered(DrcRunState& run, const SymbolRec& part);

// The drill option (DrcOpt_Flags 0x20).
int DrillCheck(const DrcRunState& run);

// The placed parts in store order, each with its page; fn returns false to
// stop the walk (the walk then returns false). Deleted parts are skipped.
template <typename Fn>
bool ForEachPart(Fn fn);

}  // namespace drc_conv

#include "core/db/store/page_lists.h"

template <typename Fn>
bool drc_conv::ForEachPart(Fn fn) {
  for (DataPH* page = dam_PrevPage(nullptr, kKindSymbol, 0, 0); page; page = dam_PrevPage(page, kKindSymbol, 0, 0)) {
    if (page->pageSize < kDataPHBytes + sizeof(SymbolRec)) continue;
    auto& part = *static_cast<SymbolRec*>(DAM_GetPageData(page));
    if (part.head & kPdpDeleted) continue;
    if (!fn(page, part)) return false;
  }
  return true;
}

namespace drc_conv {

// The shape line and shape fill pages by shape, for one walk over the parts.
struct ShapePages {
  DrcKeyPages lines{kKindShapeLine, 4};
  DrcKeyPages fills{kKindShapePlane, 4};
};

// One part's placement as the shape's records are placed by it.
struct PartPlace {
  const SymbolRec* part;
  int32_t index;   // part index (DrcShapes_PartIndex)
  bool mirrored;
  int16_t layer;   // the layer under check
  int split;       // split mode: only resist and silk levels
  const ShapePages* pages;
};

// The level a shape page of the part lands on when the check takes it, else
// 0: its level key, the swap level on a mirrored part, DRC on, on the layer,
// of a data type the mode takes.
int16_t PartLevel(DataPH* levels, const PartPlace& p, int32_t shapeLevel);
// The part's shape lines into the run's DrcPartLineTbl.
void PartLines(DrcRunState& run, const PartPlace& p);
// The part's shape fills into the run's part fill list; false when one could
// not be converted (its box shown).
bool PartFills(DrcRunState& run, plat::Hwnd owner, const PartPlace& p);

}  // namespace drc_conv
