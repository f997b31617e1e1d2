// Building one chain copy in memory and registering it into the design: as
// signal data of the destination net or of the source nets, or as figure
// lines and figure vias carrying the copy mark.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/editops/sig_copy_chain.h"
#include "core/editops/sig_copy_new_data.h"
#include "core/qnt_api.h"

struct SelectObj;
struct QNFigRec;

// Head word of the figure records a copy makes; the copy command keeps or
// takes back what carries it.
inline constexpr uint32_t kSigCopyFigureMark = 0x1111;

// The ends and net of a built copy.
struct SigCopyBuilt {
  int32_t net = -1;  // destination net: of the pin at the moved start, else at the moved end
  int16_t startLevel = 0;
  FmtXY start{};
  int16_t endLevel = 0;
  FmtXY end{};
};

// Builds copy k of chain i: each copied segment a two-point string, each via
// a new via, all moved by k * offset. Segments cut at a pin without a net, at
// the end pin of another net, or lying on a destination trace (kSigCopyOverlap)
// are left out. 1, or 0 when a string cannot be made.
QNT_API int DDM_SigLineCopy_BuildCopy(plat::Hwnd owner, DDMContext* ctx, const SigCopyChainObj* obj, int32_t i,
                                      int32_t k, FmtXY offset, SigCopyBuilt* built, SigCopyNewData* data,
                                      uint32_t* result);
// Registers the new data: strings (with copies of their tapers), then vias.
// Modes 0 and 1 append to *newStrings / *newVias; mode 2 makes figure data.
// 1, or 0 when a registration or an append fails.
QNT_API int DDM_SigLineCopy_RegistCopy(plat::Hwnd owner, DDMContext* ctx, int32_t net, SigCopyNewData* data,
                                       SelectObj** newStrings, SelectObj** newVias, int mode);
// A figure via with the copy mark, the via number and the centre, no name
// and no nets; the stored record or null.
QNFigRec* SigCopyInsertFigureVia(int32_t viaNo, int32_t x, int32_t y);
