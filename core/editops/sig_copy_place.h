// What lies where a chain copy is to go: the pins its ends land on and their
// nets, a rats path of the net between the ends, a copied segment lying on a
// trace of the destination net, the work area, and crossings with data of
// other nets. Only reads the design.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/editops/sig_copy_chain.h"
#include "core/editops/sig_copy_new_data.h"
#include "core/qnt_api.h"

struct SelectObj;
struct SelectGrpData;

// Refusal bits of the copy's result word.
inline constexpr uint32_t kSigCopyEndNoPin = 0x2;       // a copy end lies on no pin
inline constexpr uint32_t kSigCopyPinNetsDiffer = 0x4;  // the destination pins belong to different nets
inline constexpr uint32_t kSigCopyOverlap = 0x8;        // a copied segment lies on a destination trace
inline constexpr uint32_t kSigCopyCrossing = 0x10;      // the copy crosses data of another net
inline constexpr uint32_t kSigCopyOutside = 0x40;       // the copy leaves the work area
inline constexpr uint32_t kSigCopyPinWithoutNet = 0x80; // a copy end lies on a pin without a net

// The net of the part pin at the point on the level, or -1.
QNT_API int32_t DDM_SigLineCopy_PinNetAt(DDMContext* ctx, int16_t level, FmtXY p);
// The net of the pin at the moved start when 1 or more, else at the moved
// end when 1 or more, else -1.
QNT_API int32_t DDM_SigLineCopy_CopyEndsNet(DDMContext* ctx, int16_t startLevel, FmtXY start, int16_t endLevel,
                                            FmtXY end, FmtXY offset, int32_t k);
// The moved ends of chain i for copy k, each snapped to a pin of any level
// (its net and flag 1) or left (net -1, flag 0).
QNT_API void DDM_SigLineCopy_GetCopyEnds(DDMContext* ctx, const SigCopyChainObj* obj, int32_t i, int32_t k,
                                         FmtXY offset, FmtXY* start, FmtXY* end, int32_t* netS, int32_t* netE,
                                         int* pinS, int* pinE);
// The level of chain i's first line entry and (when string is given) that
// string; 0 when there is none.
QNT_API int16_t DDM_SigLineCopy_ChainLevel(DDMContext* ctx, const SigCopyChainObj* obj, int32_t i,
                                           SigStringData** string);
// The rats of the net that lead from a to b (first group, in path order), or
// null. A path ends at b; it fails at a pin, a branch or a dead end. Nothing
// in the design changes.
QNT_API SelectObj* DDM_SigLineCopy_RatsPath(plat::Hwnd owner, DDMContext* ctx, FmtXY a, FmtXY b, int32_t net);
QNT_API int DDM_SigLineCopy_RatsPathExists(plat::Hwnd owner, DDMContext* ctx, FmtXY a, FmtXY b, int32_t net);
// 1 when the source segment (a line entry) moved by k * offset lies on a
// segment of the net on the same level, in either order, else 0.
QNT_API int DDM_SigLineCopy_OverlapTest(DDMContext* ctx, int32_t net, const SelectGrpData& source, FmtXY offset,
                                        int32_t k);
// 1 when every copied point lies in the work area, else 0.
QNT_API int DDM_SigLineCopy_WorkAreaTest(DDMContext* ctx, const SigCopyNewData& data);
// 1 when nothing of the new data crosses pins or data of nets other than
// 'net'; else 0 with kSigCopyCrossing set in *result.
QNT_API int DDM_SigLineCopy_CrossTest(plat::Hwnd owner, DDMContext* ctx, int32_t net, const SigCopyNewData& data,
                                      uint32_t* result);
// The largest pad width and, apart, height over the via table's rows.
QNT_API FmtXY DDM_SigLineCopy_GetViaMaxSize(DDMContext* ctx);
