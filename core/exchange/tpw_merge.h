// The design merge services: reading what another design file holds and
// merging it, or only its signal lines, into the open design.
#pragma once
#include <cstdint>

#include "core/base/progress/progress.h"
#include "core/concurrent/edit_sink.h"
#include "core/db/store/design_context.h"
#include "core/exchange/merge_info.h"
#include "core/qnt_api.h"

struct EnvPathFile;

// Merge modes.
enum : int { kMergeAsIs = 0, kMergeAsFigures = 1, kMergeAsPart = 2 };
// Results of the information read the caller reports itself.
enum : int { kMergeDefinedViasRefused = -10, kMergeViaTableDiffers = -11 };

// Reads the other design's header and tables into info: 0 when read; -10,
// -11, or another nonzero value after the service's own message.
QNT_API int DDM_TPWMargeGetTPWinfo(plat::Hwnd owner, DDMContext* ctx, const EnvPathFile* other, TpwMergeInfo* info,
                                   const char* caption, ProgressPort* progress);
QNT_API int DDM_TPWLGMargeGetTPWinfo(plat::Hwnd owner, DDMContext* ctx, const EnvPathFile* other,
                                     TpwMergeInfo* info, const char* caption, ProgressPort* progress);
// Merges at (x, y): nonzero when merged, 0 after the service's own message.
// The parts, their pins and the nets it stores are told to the sink.
QNT_API int DDM_TPWMarge_DataMarge(plat::Hwnd owner, DDMContext* ctx, EditSink& sink, const EnvPathFile* other,
                                   int32_t x, int32_t y, const TpwMergeOptions* options, TpwMergeInfo* info,
                                   const char* caption, ProgressPort* progress, int mode);
QNT_API int DDM_TPWLGLineMarge_DataMarge(plat::Hwnd owner, DDMContext* ctx, EditSink& sink, const EnvPathFile* other,
                                         int32_t x, int32_t y, const TpwMergeOptions* options, TpwMergeInfo* info,
                                         const char* caption, ProgressPort* progress, int mode);
// 0 when every routing level using defined vias is fully named.
QNT_API int DDM_TPWMarge_LevTblCheck(DDMContext* ctx);
// Nonzero when the user gave a part name for a merge as one part (kept in info).
QNT_API int DDM_TPWMarge_SymNameInput(DDMContext* ctx, plat::Hwnd owner, TpwMergeInfo* info);
