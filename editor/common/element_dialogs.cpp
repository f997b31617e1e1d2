/*
 * Stores and calls one shared dialog hook.
 */
#include "editor/common/element_dialogs.h"

#include <atomic>

namespace {

std::atomic<ElemDlgHook> gHook{nullptr};

}  // namespace

void ElemDlg_SetHook(ElemDlgHook hook) { gHook.store(hook); }
bool ElemDlg_CallHook(ElemDlgKind kind, void* param) {
  // Loaded once, so a concurrent change cannot null it before the call.
  ElemDlgHook hook = gHook.load();
  if (hook) hook(kind, param);
  return hook != nullptr;
}

