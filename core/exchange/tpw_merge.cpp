// The merge services' entry points: the merge of a whole design goes to the
// merge frame (merge_frame.cpp), the signal-line merge to merge_sigline.cpp,
// unless a test scripts them. The reading of another design, the level check
// and the part-name prompt are in merge_read_info.cpp.
#include "core/exchange/tpw_merge.h"

#include "core/exchange/merge_frame_internal.h"
#include "core/exchange/tpw_merge_internal.h"

namespace {

const TpwMergeScript* g_script = nullptr;

}  // namespace

void TPWMerge_TestScript(const TpwMergeScript* script) { g_script = script; }
const TpwMergeScript* TPWMerge_Script() { return g_script; }

int DDM_TPWMarge_DataMarge(plat::Hwnd owner, DDMContext* ctx, EditSink& sink, const EnvPathFile* other, int32_t x,
                           int32_t y, const TpwMergeOptions* options, TpwMergeInfo* info, const char* caption,
                           ProgressPort* progress, int mode) {
  if (g_script && g_script->merge) return g_script->merge(x, y, options, info, mode);
  return MergeFrame_DataMarge(owner, ctx, sink, other, x, y, options, info, caption, progress, mode);
}

int DDM_TPWLGLineMarge_DataMarge(plat::Hwnd owner, DDMContext* ctx, EditSink& sink, const EnvPathFile* other,
                                 int32_t x, int32_t y, const TpwMergeOptions* options, TpwMergeInfo* info,
                                 const char* caption, ProgressPort* progress, int mode) {
  if (g_script && g_script->merge) return g_script->merge(x, y, options, info, mode);
  return MergeSignalLines(owner, ctx, sink, other, x, y, options, info, caption, progress, mode);
}
