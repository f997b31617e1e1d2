#include "dialogs/options/options_dialogs.h"

// Stand-in of the Gerber input dialog until its window is built: without a
// test hook it answers 0 and shows nothing; with one, the hook registers the
// files and the stand-in presses the execute button 'run' times.
namespace {

GbInDialogHook g_inHook = nullptr;
int g_inLastRun = -1;

}  // namespace

void DLG_GBInSetTestHook(GbInDialogHook hook) {
  g_inHook = hook;
  g_inLastRun = -1;
}

int DLG_GBInLastRunResult() { return g_inLastRun; }

int DLG_GBIn(GbInParam* param) {
  if (!param || param->boardName[0] == '\0' || !g_inHook) return 0;
  const GbOutDialogAnswer answer = g_inHook(param);
  for (int i = 0; i < answer.run && param->runProc; ++i) g_inLastRun = param->runProc(nullptr, param);
  return answer.result;
}

// Stand-in of the DXF input dialog until its window is built: without a test
// hook it answers 0 and shows nothing; with one, the hook plays the user on
// the caller's record and its answer is the dialog's.
#include "dialogs/options/dxf_in_param.h"

namespace {

DxfInDialogHook g_dxfInHook = nullptr;

}  // namespace

void DLG_DXFINSetTestHook(DxfInDialogHook hook) { g_dxfInHook = hook; }

int DLG_DXFIN(DxfInParam* param) {
  if (!param || param->files[0].fileName[0] == '\0' || !g_dxfInHook) return 0;
  return g_dxfInHook(param) == 1 ? 1 : 0;
}

// Stand-in of the IDF output dialog until its window is built: without a test
// hook it answers 0 and shows nothing; with one, the record gets the dialog's
// opening values, the hook plays the user, and "出力" ends the dialog only
// with both required levels chosen, as the dialog's check does.
namespace {

IdfOutDialogHook g_idfOutHook = nullptr;

}  // namespace

void DLG_IDFOUTSetTestHook(IdfOutDialogHook hook) { g_idfOutHook = hook; }

int DLG_IDFOUT(IdfOutParam* param) {
  if (!param || param->outName[0] == '\0' || !g_idfOutHook) return 0;
  param->thickness = 1.6;
  param->boardLevel = param->partLevel1 = param->partLevel2 = -1;
  param->noDrilledHoles = 1;
  if (g_idfOutHook(param) != 1) return 0;
  return param->boardLevel >= 0 && param->partLevel1 >= 0 ? 1 : 0;
}

// Stand-in of the DXF output dialog until its window is built: without a
// test hook it answers 0 and shows nothing; with one, the hook plays the user
// on the caller's record and its answer is the dialog's.
namespace {

DxfOutDialogHook g_dxfOutHook = nullptr;

}  // namespace

void DLG_DXFOUTSetTestHook(DxfOutDialogHook hook) { g_dxfOutHook = hook; }

int DLG_DXFOUT(DxfOutParam* param) {
  if (!param || !g_dxfOutHook) return 0;
  return g_dxfOutHook(param) == 1 ? 1 : 0;
}
