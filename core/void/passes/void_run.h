// The steps the automatic and the manual void share: reading the fill,
// filling the working record, the working set, the clean-up and write-back
// after the passes, and the undo record.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/tables/level_table.h"
#include "core/void/heiro.h"
#include "core/void/passes/void_types.h"
#include "platform/msgbox.h"

// What the void reads of the fill being voided.
struct VoidFill {
  DAMPageNo pageNo;
  int16_t level;   // key 1
  int32_t key3;    // the fill's net
  int32_t lineNo;  // of the outline start record
  int32_t word24;  // the outline start record's words at bytes 24 and 28
  int32_t word28;
};

// False when the page is not a fill with an outline.
bool VoidFillRead(DDMContext* ctx, const DataPH* fill, VoidFill* out);
// The working record: widths from the plane line when the figure-plane
// offset flag is set (else 2), the excluded net looked up by name.
VoidWork VoidWorkFor(DDMContext* ctx, const DataPH* fill, const VoidFill& f, const VoidSettings* vs,
                     ProgressPort* progress, int32_t total, bool offsetFlag);
// Turns the fill regular in place (and tells the figure index so).
void VoidTurnRegular(DDMContext* ctx, DataPH* fill);
// The fill turned regular, as a region set shrunk by the half width; null
// when the conversion or the offset failed.
Nuris* VoidStartSet(DDMContext* ctx, DataPH* fill, const VoidWork* w);
// The same set from a regular copy, the page left as it is.
Nuris* VoidStartSetOfCopy(DDMContext* ctx, const DataPH* fill, const VoidWork* w);
// After the passes: the grow-back, clean-up, point limit and write-back of
// the working set (taken) as new fills on the given level, and the undo
// record completed. The result code.
int VoidFinish(plat::Hwnd owner, DDMContext* ctx, Nuris* s, const VoidFill& f, const VoidSettings* vs,
               VoidWork* w, bool offsetFlag, int16_t level, VoidOpeBack* ob);
// Whether fills are drawn offset (the figure-plane method's offset flag).
bool VoidOffsetFlag(DDMContext* ctx);
// Whether the machine-wide value "After Offset" lets the set grow back.
bool VoidGrowsBack();

// A zeroed undo record (null when the heap refuses).
VoidOpeBack* VoidOpeBackNew(plat::Hwnd owner);
// Releases the record and its lists; null.
VoidOpeBack* VoidOpeBackRelease(plat::Hwnd owner, VoidOpeBack* ob);
// Undoes a complete void (the fill live again, the new fills deleted) and
// releases the record; an incomplete record is left alone. Null.
VoidOpeBack* VoidOpeBackUndo(plat::Hwnd owner, DDMContext* ctx, VoidOpeBack* ob);

// The run both voids share: the fill read, the undo record made, the
// owner's parent disabled, the working set started, passes(s, w, f, ob)
// run on it and the result written back. *code as DDM_AutoVoid gives it;
// total gives the progress total once the fill is known good.
template <typename Total, typename Passes>
VoidOpeBack* VoidRun(plat::Hwnd owner, DDMContext* ctx, DataPH* fill, const VoidSettings* vs, ProgressPort* progress,
                     int* code, Total total, Passes passes);

// Disables the parent of the owner window for its lifetime.
class VoidParentDisabled {
 public:
  explicit VoidParentDisabled(plat::Hwnd owner);
  ~VoidParentDisabled();
  VoidParentDisabled(const VoidParentDisabled&) = delete;
  VoidParentDisabled& operator=(const VoidParentDisabled&) = delete;

 private:
  plat::Hwnd parent_;
};

template <typename Total, typename Passes>
VoidOpeBack* VoidRun(plat::Hwnd owner, DDMContext* ctx, DataPH* fill, const VoidSettings* vs, ProgressPort* progress,
                     int* code, Total total, Passes passes) {
  int ignored = 0;
  int& result = code ? *code : ignored;
  result = kVoidCancelled;
  VoidFill f{};
  if (!ctx || !vs || !VoidFillRead(ctx, fill, &f)) return nullptr;
  VoidOpeBack* ob = VoidOpeBackNew(owner);
  if (!ob) return nullptr;
  bool offsetFlag = VoidOffsetFlag(ctx);
  VoidWork w = VoidWorkFor(ctx, fill, f, vs, progress, total(), offsetFlag);
  VoidParentDisabled disabled(owner);
  ob->voidedFill = f.pageNo;
  Nuris* s = VoidStartSet(ctx, fill, &w);
  if (s) s = passes(s, w, f, ob);
  result = VoidFinish(owner, ctx, s, f, vs, &w, offsetFlag, TLV_GetActiveLevel(DDM_Open_LevelTable(ctx)), ob);
  if (result != kVoidDone) return VoidOpeBackRelease(owner, ob);
  return ob;
}
