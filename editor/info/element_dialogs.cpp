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

bool ElemDlg_Hooked(ElemDlgKind kind, void* param) {
  ElemDlgHook hook = gHook.load();
  if (hook) hook(kind, param);
  return hook != nullptr;
}

int FigLineInfoDlg_Open(plat::Hwnd, ElemPair* pair) { return Run(kDlgFigLineInfo, pair); }
int FigLineChangeDlg_Open(plat::Hwnd, void* pair) { return Run(kDlgFigLineChange, pair); }
int TextInfoDlg_Open(plat::Hwnd, void* entry) { return Run(kDlgTextInfo, entry); }
int TextChangeDlg_Open(plat::Hwnd, void* entry) { return Run(kDlgTextChange, entry); }
int PlaneInfoDlg_Open(plat::Hwnd, DataPH* plane) { return Run(kDlgPlaneInfo, plane); }
int PlaneChangeDlg_Open(plat::Hwnd, DataPH* plane) { return Run(kDlgPlaneChange, plane); }
int PartInfoDlg_Open(plat::Hwnd, void* entry) { return Run(kDlgPartInfo, entry); }
int PartChangeDlg_Open(plat::Hwnd, void* entry) { return Run(kDlgPartChange, entry); }
int PinDlg_Open(plat::Hwnd, void* selection) { return Run(kDlgPin, selection); }
int PinDefViaChangeDlg_Open(plat::Hwnd, void* selection) { return Run(kDlgPinDefViaChange, selection); }
int ViaCompositionDlg_Open(plat::Hwnd, ViaCompositionRec* rec) { return Run(kDlgViaComposition, rec); }
