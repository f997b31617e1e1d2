// The merge services as far as they are built: the reading of another design
// and the merge answer as a design that cannot be merged (the commands end at
// their start), unless a test scripts them.
#include "core/exchange/tpw_merge.h"

#include "core/exchange/merge_frame_internal.h"
#include "core/exchange/tpw_merge_internal.h"

namespace {

const TpwMergeScript* g_script = nullptr;

int ReadInfo(TpwMergeInfo* info) { return g_script && g_script->readInfo ? g_script->readInfo(info) : 1; }

int Merge(int32_t x, int32_t y, const TpwMergeOptions* options, TpwMergeInfo* info, int mode) {
  return g_script && g_script->merge ? g_script->merge(x, y, options, info, mode) : 0;
}

}  // namespace

void TPWMerge_TestScript(const TpwMergeScript* script) { g_script = script; }

int DDM_TPWMargeGetTPWinfo(plat::Hwnd, DDMContext*, const EnvPathFile*, TpwMergeInfo* info, const char*,
                           ProgressPort*) {
  return ReadInfo(info);
}

int DDM_TPWLGMargeGetTPWinfo(plat::Hwnd, DDMContext*, const EnvPathFile*, TpwMergeInfo* info, const char*,
                             ProgressPort*) {
  return ReadInfo(info);
}

int DDM_TPWMarge_DataMarge(plat::Hwnd owner, DDMContext* ctx, const EnvPathFile* other, int32_t x, int32_t y,
                           const TpwMergeOptions* options, TpwMergeInfo* info, const char* caption,
                           ProgressPort* progress, int mode) {
  if (g_script && g_script->merge) return g_script->merge(x, y, options, info, mode);
  return MergeFrame_DataMarge(owner, ctx, other, x, y, options, info, caption, progress, mode);
}

int DDM_TPWLGLineMarge_DataMarge(plat::Hwnd, DDMContext*, const EnvPathFile*, int32_t x, int32_t y,
                                 const TpwMergeOptions* options, TpwMergeInfo* info, const char*, ProgressPort*,
                                 int mode) {
  return Merge(x, y, options, info, mode);
}

int DDM_TPWMarge_LevTblCheck(DDMContext*) { return g_script && g_script->levelCheck ? g_script->levelCheck() : 0; }

int DDM_TPWMarge_SymNameInput(DDMContext*, plat::Hwnd, TpwMergeInfo* info) {
  return g_script && g_script->partName ? g_script->partName(info) : 0;
}
