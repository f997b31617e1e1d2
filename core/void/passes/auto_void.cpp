/*
 * Runs the parts, signal and figure passes, in that order, over one fill's working set inside
 * VoidRun. Each pass takes the set the one before it returned, and a null set ends the chain. Undo
 * and release go straight to the functions the manual void uses too.
 */
#include "core/void/passes/auto_void.h"

#include "core/db/store/root_pages.h"
#include "core/void/passes/void_passes.h"
#include "core/void/passes/void_run.h"

// VoidOneFill drops the passes made ahead when this sum has changed since.
int32_t AutoVoidProgressTotal(DDMContext* ctx) {
  PCBInfData* root = ctx ? DDM_Open_PCBInfData(ctx) : nullptr;
  if (!root) return 0;
  return root->lists[0].count + root->lists[1].count + root->lists[2].count;
}

VoidOpeBack* DDM_AutoVoid(plat::Hwnd owner, DDMContext* ctx, DataPH* fill, const VoidSettings* vs,
                          ProgressPort* progress, int* code) {
  return VoidRun(owner, ctx, fill, vs, progress, code, [&] { return AutoVoidProgressTotal(ctx); },
                 [&](Nuris* s, VoidWork& w, const VoidFill& f, VoidOpeBack* ob) {
                   s = AutoVoidPartsPass(ctx, s, f.level, vs, &w);
                   if (s) s = AutoVoidSignalPass(ctx, s, f.level, vs, &w);
                   if (s) s = AutoVoidFigurePass(ctx, s, f.level, vs, &w, &ob->absorbedFills);
                   return s;
                 });
}

VoidOpeBack* DDM_AutoVoidOpeBack(plat::Hwnd owner, DDMContext* ctx, VoidOpeBack* ob) {
  return VoidOpeBackUndo(owner, ctx, ob);
}

VoidOpeBack* DDM_AutoVoidOpeBackFlush(plat::Hwnd owner, DDMContext*, VoidOpeBack* ob) {
  return VoidOpeBackRelease(owner, ob);
}
