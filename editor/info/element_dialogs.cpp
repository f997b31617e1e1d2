/*
 * Passes dialog requests to one atomically stored hook; the two openers here report cancel whether
 * or not a hook took the request, while ElemDlg_CallHook tells its caller if one was set.
 */
#include "editor/info/element_dialogs.h"

#include <atomic>

namespace {

std::atomic<ElemDlgHook> gHook{nullptr};

int Run(ElemDlgKind kind, void* param) {
  if (ElemDlgHook hook = gHook.load()) hook(kind, param);
  return kElemDlgCancel;
}

}  // namespace

void ElemDlg_SetHook(ElemDlgHook hook) { gHook.store(hook); }
bool ElemDlg_CallHook(ElemDlgKind kind, void* param) {
  ElemDlgHook hook = gHook.load();
  if (hook) hook(kind, param);
  return hook != nullptr;
}

int PinDefViaChangeDlg_Open(plat::Hwnd, void* selection) { return Run(kDlgPinDefViaChange, selection); }
int ViaCompositionDlg_Open(plat::Hwnd, ViaCompositionRec* rec) { return Run(kDlgViaComposition, rec); }
