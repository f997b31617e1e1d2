// The signal-line copy: every chain of a chain object placed n times at
// multiples of the copy offset, the ratsnest of the destination net brought
// up to date, and the lists that let the copy be taken back.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/editops/sig_copy_chain.h"
#include "core/qnt_api.h"

struct SelectObj;

// What a copy made and changed (first groups; each list made on its first
// append). Moved rats: flag word 0 when the first end was moved, 1 the
// second; oldEnds holds their ends before the move, in the same order.
struct SigCopyUndo {
  SelectObj* newStrings = nullptr;
  SelectObj* newVias = nullptr;
  SelectObj* newRats = nullptr;
  SelectObj* deletedRats = nullptr;
  SelectObj* movedRats = nullptr;
  std::vector<FmtXY> oldEnds;
};

// Places copies k = 1..n of every chain at k * (dx, dy). The result word
// ORs the refusal bits of sig_copy_place.h over all chains and copies.
QNT_API uint32_t DDM_SigLineCopy_Copy(plat::Hwnd owner, DDMContext* ctx, const SigCopyChainObj* obj, int32_t dx,
                                      int32_t dy, int32_t n, SigCopyUndo* undo, int mode);
// Takes a copy back: new strings (with their tapers), vias and rats deleted,
// moved rats ends put back, deleted rats restored. Every change is reported.
// 0.
QNT_API int DDM_SigLineCopy_Oback(plat::Hwnd owner, DDMContext* ctx, SigCopyUndo* undo);
// Frees the lists (after the operation back or when the command ends).
QNT_API void DDM_SigLineCopy_FreeUndo(DDMContext* ctx, SigCopyUndo* undo);
