// Signal data of the other design turned into figure records for a merge:
// one page of signal vias, signal strings, signal tapers, figure tapers or
// rats becomes a line list (vias, lines and arcs), placed for the merge. The
// figure-line merge registers the list, the merge as a part writes it into
// the new shape, and its counting pass only counts it.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/line_list.h"
#include "core/exchange/merge_info.h"
#include "core/qnt_api.h"

// What every converter is handed besides the page.
struct MergeConvertArgs {
  uint32_t placement = 0;  // the merge option word: angle << 8, bit 0 mirror
  FmtXY offset{};          // the pick point (modes 0 and 1), (0, 0) in mode 2
  int mode = 0;            // kMergeAsIs, kMergeAsFigures, kMergeAsPart
  int32_t phNet = -1;      // written at offset 38 of each record
  int32_t lgNet = -1;      // written at offset 42
};

// Each converter appends to list (created when null, so a page that yields
// nothing gives an empty list) and returns the list, which may have moved. On failure (a taper whose geometry fails its checks,
// a heap refusal) it frees the list and returns null. 'data' holds the page's
// data bytes (a signal page from its 16-byte rectangle on, a figure-taper page
// likewise); records beyond 'count' or beyond the bytes are never read.
QNT_API DDMLHead* DDM_TPWMarge_SigViaToFig(DDMContext* ctx, const TpwMergeInfo* info, const MergeConvertArgs& args,
                                           DDMLHead* list, int32_t count, const void* data, uint32_t bytes);
QNT_API DDMLHead* DDM_TPWMarge_SigStringToFig(DDMContext* ctx, const TpwMergeInfo* info,
                                              const MergeConvertArgs& args, DDMLHead* list, int32_t count,
                                              const void* data, uint32_t bytes);
QNT_API DDMLHead* DDM_TPWMarge_SigTaperToFig(DDMContext* ctx, const TpwMergeInfo* info, const MergeConvertArgs& args,
                                             DDMLHead* list, int32_t count, const void* data, uint32_t bytes);
QNT_API DDMLHead* DDM_TPWMarge_FigTaperToFig(DDMContext* ctx, const TpwMergeInfo* info, const MergeConvertArgs& args,
                                             DDMLHead* list, int32_t count, const void* data, uint32_t bytes);
QNT_API DDMLHead* DDM_TPWMarge_RatsToFig(DDMContext* ctx, const TpwMergeInfo* info, const MergeConvertArgs& args,
                                         DDMLHead* list, int32_t count, const void* data, uint32_t bytes);

// A point of the other design placed for the merge: less the source origin,
// then (except in mode 2) turned and mirrored by the option word about the
// origin and moved to the pick point.
QNT_API FmtXY MergePlacePoint(const TpwMergeInfo* info, const MergeConvertArgs& args, int32_t x, int32_t y);

// The merge placement for other programs: (x - origin) turned by angle
// (1/1000 degree) and mirrored (bit 0 of mirror), moved to the pick point.
extern "C" QNT_API FmtXY DDM_TPWMargeGetNewPoint(int32_t x, int32_t y, int32_t pickX, int32_t pickY, int32_t originX,
                                                 int32_t originY, int32_t angle, int32_t mirror);
