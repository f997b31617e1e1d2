#include "core/void/passes/auto_void.h"

#include "core/db/store/root_pages.h"
#include "core/tables/system_table.h"
#include "core/void/passes/void_passes.h"
#include "core/void/passes/void_run.h"

int32_t AutoVoidProgressTotal(DDMContext* ctx) {
  PCBInfData* root = ctx ? DDM_Open_PCBInfData(ctx) : nullptr;
  if (!root) return 0;
  return root->lists[0].count + root->lists[1].count + root->lists[2].count;
}

VoidOpeBack* DDM_AutoVoid(plat::Hwnd owner, DDMContext* ctx, DataPH* fill, const VoidSettings* vs,
                          ProgressPort* progress, int* code) {
  int ignored = 0;
  int& result = code ? *code : ignored;
  result = kVoidDone;
  VoidFill f{};
  if (!ctx || !vs || !VoidFillRead(ctx, fill, &f)) {
    result = kVoidCancelled;
    return nullptr;
  }
  VoidOpeBack* ob = VoidOpeBackNew(owner);
  if (!ob) {
    result = kVoidCancelled;
    return nullptr;
  }
  bool offsetFlag = SYS_GetFigPlaneMethod_Offset(ctx) != 0;
  VoidWork w = VoidWorkFor(ctx, fill, f, vs, progress, AutoVoidProgressTotal(ctx), offsetFlag);
  VoidParentDisabled disabled(owner);
  ob->voidedFill = f.pageNo;
  Nuris* s = VoidStartSet(ctx, fill, &w);
  if (s) s = AutoVoidPartsPass(ctx, s, f.level, vs, &w);
  if (s) s = AutoVoidSignalPass(ctx, s, f.level, vs, &w);
  if (s) s = AutoVoidFigurePass(ctx, s, f.level, vs, &w, &ob->absorbedFills);
  result = VoidFinish(owner, ctx, s, f, vs, &w, offsetFlag, ob);
  if (result != kVoidDone) return VoidOpeBackRelease(owner, ob);
  return ob;
}

VoidOpeBack* DDM_AutoVoidOpeBack(plat::Hwnd owner, DDMContext* ctx, VoidOpeBack* ob) {
  return VoidOpeBackUndo(owner, ctx, ob);
}

VoidOpeBack* DDM_AutoVoidOpeBackFlush(plat::Hwnd owner, DDMContext*, VoidOpeBack* ob) {
  return VoidOpeBackRelease(owner, ob);
}
