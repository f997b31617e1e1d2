// Rule, check and output option dialogs: the entry points the editor calls.
//
// Each dialog is a Qt-free model (<name>_model.h) beside its Qt window
// (<name>_dialog.h); this header declares only the entry points, Qt-free.
#pragma once

#include "dialogs/options/gb_in_param.h"
#include "dialogs/options/gb_out_param.h"
#include "dialogs/options/plot_param.h"
#include "dialogs/zevdlg_api.h"

// The Gerber output dialog over the record: 1 when it ends with OK, else 0;
// 0 at once for a null record or one without a board name.
ZEVDLG_API int DLG_GBOut(GbOutParam* param);

// Tests: while set, DLG_GBOut asks the hook instead of a window. The hook
// edits the record as the user would and answers whether a run is started
// (the dialog then calls runProc as its confirm button does) and what the
// dialog returns. Null removes it.
struct GbOutDialogAnswer {
  int run;     // nonzero: start a run with the record as edited
  int result;  // the dialog's return value
};
using GbOutDialogHook = GbOutDialogAnswer (*)(GbOutParam* param);
ZEVDLG_API void DLG_GBOutSetTestHook(GbOutDialogHook hook);
// The runProc results of the runs the hook started since the hook was set.
ZEVDLG_API int DLG_GBOutLastRunResult();


// The Gerber input dialog over the record: 0 when it is left with cancel,
// and at once for a null record or one without a board name. Its execute
// button calls runProc with the record and stays open.
ZEVDLG_API int DLG_GBIn(GbInParam* param);

// Tests: while set, DLG_GBIn asks the hook instead of a window. The hook
// registers files in the record as the user would and answers how many
// times the execute button is pressed (each press calls runProc) and what
// the dialog returns. Null removes it.
using GbInDialogHook = GbOutDialogAnswer (*)(GbInParam* param);
ZEVDLG_API void DLG_GBInSetTestHook(GbInDialogHook hook);
// The result of the last runProc the hook started; -1 before any.
ZEVDLG_API int DLG_GBInLastRunResult();
// The plot dialog over the record: 1 when it ends with OK, else 0; 0 at once
// for a null record or one without a board name.
ZEVDLG_API int DLG_Plot(void* context, PlotParam* param);

// Tests: while set, DLG_Plot asks the hook instead of a window, as
// DLG_GBOutSetTestHook does for the Gerber dialog.
using PlotDialogHook = GbOutDialogAnswer (*)(PlotParam* param);
ZEVDLG_API void DLG_PlotSetTestHook(PlotDialogHook hook);
ZEVDLG_API int DLG_PlotLastRunResult();

// The DXF output's parameter record, which the command owns and the DXF
// output dialog edits in place: ten file entries, "-A" to "-J". The dialog
// opens the design's level table through the context of entry 0 and loads
// and saves its parameter file at entry 0's path.
#include "dialogs/options/dxf_in_param.h"

inline constexpr int kDxfOutFiles = 10;

struct DxfOutParam {
  DxfFileEntry files[kDxfOutFiles];
};

// The DXF output dialog over the record: 1 when the user starts the output,
// else 0; 0 at once for a null record.
ZEVDLG_API int DLG_DXFOUT(DxfOutParam* param);

// Tests: while set, DLG_DXFOUT asks the hook instead of a window; the hook
// edits the entries as the user would and gives the dialog's answer. Null
// removes it.
using DxfOutDialogHook = int (*)(DxfOutParam* param);
ZEVDLG_API void DLG_DXFOUTSetTestHook(DxfOutDialogHook hook);
