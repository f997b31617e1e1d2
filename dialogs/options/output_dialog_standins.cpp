// Stand-in of the plot dialog until its window is built: without a test hook
// it answers 0 and shows nothing; with one, the hook plays the user and the
// stand-in does what the dialog's confirm button does (runProc is called with
// the record).
#include "dialogs/options/options_dialogs.h"

namespace {

PlotDialogHook g_plotHook = nullptr;
int g_plotLastRun = -1;

}  // namespace

void DLG_PlotSetTestHook(PlotDialogHook hook) {
  g_plotHook = hook;
  g_plotLastRun = -1;
}

int DLG_PlotLastRunResult() { return g_plotLastRun; }

int DLG_Plot(void* context, PlotParam* param) {
  (void)context;
  if (!param || param->boardName[0] == '\0' || !g_plotHook) return 0;
  const GbOutDialogAnswer answer = g_plotHook(param);
  if (answer.run && param->sets && param->sets->count > 0 && param->runProc)
    g_plotLastRun = param->runProc(nullptr, param);
  return answer.result;
}
