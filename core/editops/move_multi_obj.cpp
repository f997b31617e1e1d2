// The work object of the multi-part move (see the header).
#include "core/editops/move_multi_obj.h"

#include "core/base/heap/heap.h"
#include "core/select/select_obj.h"

// Gives the work object its empty state and tears it down again; the initialiser only overwrites
// pointers, so running it on an object that still holds lists would leak them.
MoveSymMultiObj* DDM_MoveSymMulti_InitObj(MoveSymMultiObj* obj) {
  if (!obj) return nullptr;
  obj->symList = nullptr;
  obj->qnLineList = nullptr;
  obj->qnViaList = nullptr;
  obj->planeList = nullptr;
  obj->sigLineList = nullptr;
  obj->sigViaList = nullptr;
  obj->ratsList = nullptr;
  obj->textList = nullptr;
  obj->arcSave = nullptr;
  obj->arcSaveCount = 0;
  return obj;
}

void DDM_MoveSymMulti_DeleteObj(DDMContext* ctx, MoveSymMultiObj* obj) {
  if (!obj) return;
  for (SelectObj* list : {obj->symList, obj->qnViaList, obj->sigViaList, obj->planeList, obj->sigLineList,
                          obj->ratsList, obj->qnLineList, obj->textList}) {
    // Lists still null are skipped, so a partly filled object can be deleted.
    if (list) DDM_SelectObjFree(ctx, list);
  }
  if (obj->arcSave) MemFree(nullptr, obj->arcSave, nullptr);
  // Nulls the freed pointers, so a second delete finds nothing left to free.
  DDM_MoveSymMulti_InitObj(obj);
}
