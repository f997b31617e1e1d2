// The temporary display of signal strings under edit: a heap buffer of
// 68-byte display items (lines, arcs, vias, rats) registered in the design's
// work list, so that every repaint draws it while the strings themselves are
// hidden. Filled from the selected strings, marked selected or hidden item by
// item, drawn through the view's paint request, measured.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/base/view/view_port.h"
#include "core/db/store/design_context.h"
#include "core/nets/sig_place_item.h"
#include "core/qnt_api.h"

struct DDMLHead;
struct SelectObj;

#pragma pack(push, 1)
// The block always holds one item more than the count.
struct SigDispTmp {
  int32_t count;
  int32_t slot;  // the work-list slot (kind 1)
  SigPlaceTmpItem items[1];
};
#pragma pack(pop)
static_assert(offsetof(SigDispTmp, items) == 8);
static_assert(sizeof(SigDispTmp) == 76);

// The bytes of a buffer of n items.
constexpr size_t SigDispTmpBytes(int32_t n) { return sizeof(SigDispTmp) + sizeof(SigPlaceTmpItem) * size_t(n); }

// A new empty buffer in a work-list slot of kind 1, or null (no memory).
QNT_API SigDispTmp* DDM_Sig_DispTmpStart(DDMContext* ctx);
// Gives back the slot and frees the buffer: 1 for null, else the free's result.
QNT_API int DDM_Sig_DispTmpEnd(DDMContext* ctx, SigDispTmp* buf);
// Refills the buffer from the selected strings (entries marked as repeats
// passed over); the buffer, possibly moved, with the work list told. Null
// when it cannot grow: the buffer passed in is then still the caller's and
// still in its slot.
QNT_API SigDispTmp* DDM_SigLine_DispTmpChange(DDMContext* ctx, SigDispTmp* buf, const SelectObj* sel);
// Appends an item for each entry of the list (the caller has made room):
// lines and arcs are filled, other kinds give an empty item. Returns buf.
QNT_API SigDispTmp* DDM_TmpLineToDDML(DDMContext* ctx, const DDMLHead* list, SigDispTmp* buf);
// Sends every line, arc, rats and via item to the view as a one-entry line
// list (message 0x464); erase marks each for erasing. 1.
QNT_API int DDM_SigLine_DispTmp(DDMContext* ctx, plat::Hwnd view, const SigDispTmp* buf, int erase);
// Sets (flag not 0) or clears the selected / hidden flag of the line items of
// each selected segment. 1.
QNT_API int DDM_SigLine_WorkDataSelFlgSet(DDMContext* ctx, SigDispTmp* buf, const SelectObj* sel, int flag);
QNT_API int DDM_SigLine_WorkDataHiddenFlgSet(DDMContext* ctx, SigDispTmp* buf, const SelectObj* sel, int flag);
// The same for each selected corner: the segments into and out of it, with
// a fillet arc that ends or starts either of them. 1.
QNT_API int DDM_SigLine_WorkCDataSelFlgSet(DDMContext* ctx, SigDispTmp* buf, const SelectObj* sel, int flag);
// The length of the buffer's lines, rats and arcs (vias count nothing).
QNT_API double DDM_SigLine_GetDistTmpData(DDMContext* ctx, const SigDispTmp* buf);
