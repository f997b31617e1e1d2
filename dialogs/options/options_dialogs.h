// Rule, check and output option dialogs: the entry points the editor calls.
//
// Each dialog is a Qt-free model (<name>_model.h) beside its Qt window
// (<name>_dialog.h); this header declares only the entry points, Qt-free.
#pragma once

#include "core/base/progress/progress.h"
#include "dialogs/options/dxf_in_param.h"
#include "dialogs/options/gb_in_param.h"
#include "dialogs/options/gb_out_param.h"
#include "dialogs/options/plot_param.h"
#include "dialogs/zevdlg_api.h"
#include "platform/msgbox.h"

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

// The IDF output's parameter record, which the command owns and the IDF
// output dialog edits in place. The levels are rows of the design's level
// list counting from 0 (-1 none) while the dialog has the record; the
// command raises them by one to level numbers afterwards. The record stays
// in memory, so the design context is a pointer.
struct DDMContext;
struct IdfOutParam {
  char outName[262];       // Shift-JIS folder and base name, zero-ended
  int16_t boardLevel;      // board outline level
  int16_t wiringLevel;     // not offered by the dialog, not written
  int16_t partLevel1;      // part outline level 1
  int16_t partLevel2;      // part outline level 2 (after raising: 0 none)
  char reserved270[2];
  DDMContext* context;     // the open design
  double thickness;        // board thickness in mm
  int32_t noDrilledHoles;  // nonzero: the .DRILLED_HOLES section is left out
};
static_assert(offsetof(IdfOutParam, boardLevel) == 262);
static_assert(offsetof(IdfOutParam, wiringLevel) == 264);
static_assert(offsetof(IdfOutParam, partLevel1) == 266);
static_assert(offsetof(IdfOutParam, partLevel2) == 268);
static_assert(offsetof(IdfOutParam, reserved270) == 270);

// The IDF output dialog over the record: 1 when it ends with "出力" with the
// board outline level and part outline level 1 chosen, else 0; 0 at once for
// a null record or an empty output name. Opening sets the thickness to 1.6,
// the three levels to -1 and the drilled-holes switch on.
ZEVDLG_API int DLG_IDFOUT(IdfOutParam* param);

// Tests: while set, DLG_IDFOUT asks the hook instead of a window, after the
// opening defaults; the hook edits the record as the user would and answers
// 1 for "出力". Null removes it.
using IdfOutDialogHook = int (*)(IdfOutParam* param);
ZEVDLG_API void DLG_IDFOUTSetTestHook(IdfOutDialogHook hook);

// The DXF output's parameter record, which the command owns and the DXF
// output dialog edits in place: ten file entries, "-A" to "-J". The dialog
// opens the design's level table through the context of entry 0 and loads
// and saves its parameter file at entry 0's path.
inline constexpr int kDxfOutFiles = 10;

struct DxfOutParam {
  DxfFileEntry files[kDxfOutFiles];
};

// The DXF output dialog over the record: 1 when the user starts the output,
// else 0; 0 at once for a null record or an empty first file name.
ZEVDLG_API int DLG_DXFOUT(DxfOutParam* param);

// Tests: while set, DLG_DXFOUT asks the hook instead of a window; the hook
// edits the entries as the user would and gives the dialog's answer. Null
// removes it.
using DxfOutDialogHook = int (*)(DxfOutParam* param);
ZEVDLG_API void DLG_DXFOUTSetTestHook(DxfOutDialogHook hook);

// The design rule check's progress box: one at a time, modeless, kept by the
// library until the run ends it. Callable from any thread; the box lives on
// the UI thread (see drc_doing_model.cpp). The port's Text adds a finished
// step, Pos draws the bar, Detail takes 0x403-0x406 (kind selected, layer in
// work, kind running, status line; texts UTF-8).
//
// DRCDOING_Start ends a box still open, opens a new one and clears the cancel
// flag; the owner, title and flag are not used. The port, or null when no box
// can be made (no screen).
ZEVDLG_API ProgressPort* DRCDOING_Start(plat::Hwnd owner, const char* title, int flag);
// Closes the open box, if any.
ZEVDLG_API void DRCDOING_End();
// 1 when the user confirmed cancelling since the last DRCDOING_Start, else 0
// (also after DRCDOING_End).
ZEVDLG_API int DRCDOING_IsCancel();
