// A via of the signal data under edit drawn as a figure via, for the layer
// structure display.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/tables/work_list.h"

// The work item's mark while the layer structure dialog shows it.
inline constexpr uint32_t kWorkItemPicked = 4;
// View message 1124 codes: the record drawn as picked, and (| 1) normally.
inline constexpr uint32_t kPaintViaPicked = 0xA5040;

// Fills out with a figure-via record of the item (kind, position, via
// number, status from the item's marks).
void ViaDetail_MakeViaRec(DDMContext* ctx, const WorkItem* item, QNFigRec* out);

// ---- Via look-ups of the element dialogs, each on a design context of its
// own over the work file ----

// A design context on the work file, closed when it goes (ctx null without one).
struct ElemWorkContext {
  ElemWorkContext();
  ~ElemWorkContext();
  ElemWorkContext(const ElemWorkContext&) = delete;
  ElemWorkContext& operator=(const ElemWorkContext&) = delete;
  DDMContext* ctx;
};

// The two hole sizes of the via number's drill (design units); 0 and 0 for a
// number without a row or without a drill, or a drill no hole row holds.
struct ViaHoleSize {
  int32_t x = 0, y = 0;
};
ViaHoleSize SigVia_GetHoleSize(int32_t viaNo);
// First and last layer of the via's hole; 0 and 0 without a drill.
void SigVia_GetHoleLayers(int32_t viaNo, int16_t* first, int16_t* last);
// The defined-via number of the via's row (0 an ordinary via, or no row).
int32_t SigVia_GetDefViaNo(int32_t viaNo);
