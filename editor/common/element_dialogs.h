// The element information and change dialogs as their commands open them.
//
// Each launcher takes the view window and the dialog's parameter and returns
// when the dialog is closed. While a test hook is set, the launcher hands it
// the parameter in place of running its dialog and returns as after Cancel;
// the hook may change the parameter as the dialog would (a via or line-table
// number in a work record, a text entry).
#pragma once
#include <cstdint>

#include "platform/msgbox.h"

class EditBatch;
struct DataPH;
struct QNFigRec;

// A figure element as the dialogs take it: its page and its record.
struct ElemPair {
  DataPH* page;
  QNFigRec* rec;
};
// A signal element: the catch's selection (or 0 for a signal line, whose
// work record then carries it) and the work record.
struct SigPair {
  void* first;
  void* work;
};
// The layer structure dialog's parameter.
struct ViaCompositionRec {
  int32_t viaNo;
  int32_t kind;  // 0 via, 1 pin
  int32_t netNo;
};

enum ElemDlgKind : int {
  kDlgVia,
  kDlgFigLineInfo,
  kDlgFigLineChange,
  kDlgTextInfo,
  kDlgTextChange,
  kDlgPlaneInfo,
  kDlgPlaneChange,
  kDlgPartInfo,
  kDlgPartChange,
  kDlgPin,
  kDlgPinDefViaChange,
  kDlgSigViaPin,
  kDlgSigViaDefViaChange,
  kDlgViaComposition,
};

// The dialogs' result when closed with Cancel.
inline constexpr int kElemDlgCancel = 2;

// Called with each launcher's kind and parameter while it is open (null: none).
using ElemDlgHook = void (*)(ElemDlgKind kind, void* param);
void ElemDlg_SetHook(ElemDlgHook hook);
// The real launchers hand their parameter to the hook first; true when a hook
// was set, which then stands in for the dialog (the launcher returns as after Cancel).
bool ElemDlg_CallHook(ElemDlgKind kind, void* param);

int ViaDlg_Open(plat::Hwnd view, ElemPair* pair);
int FigLineInfoDlg_Open(plat::Hwnd view, ElemPair* pair);
// A figure line's pair, or a signal line's {0, work record} as a SigPair.
// batch: the change command's edit holding a figure line (a level move hands
// it the deleted line and the new one).
int FigLineChangeDlg_Open(plat::Hwnd view, void* pair, EditBatch* batch = nullptr);
int TextInfoDlg_Open(plat::Hwnd view, void* entry);
// batch: the change command's edit holding the text (a level move hands it
// the deleted text and the new one).
int TextChangeDlg_Open(plat::Hwnd view, void* entry, EditBatch* batch);
int PlaneInfoDlg_Open(plat::Hwnd view, DataPH* plane);
// *plane becomes the page the plane ends on (a level move makes a new one).
// batch: the change command's edit holding the plane.
int PlaneChangeDlg_Open(plat::Hwnd view, DataPH** plane, EditBatch* batch);
int PartInfoDlg_Open(plat::Hwnd view, void* entry);
// batch: the change command's edit holding the part.
int PartChangeDlg_Open(plat::Hwnd view, void* entry, EditBatch* batch);
// batch: the command's edit holding the pin, which shows what the dialog
// changes of it.
int PinDlg_Open(plat::Hwnd view, void* selection, EditBatch* batch);
int PinDefViaChangeDlg_Open(plat::Hwnd view, void* selection, EditBatch* batch);
int SigViaPinDlg_Open(plat::Hwnd view, SigPair* pair);
int SigViaDefViaChangeDlg_Open(plat::Hwnd view, SigPair* pair);
int ViaCompositionDlg_Open(plat::Hwnd view, ViaCompositionRec* rec);
