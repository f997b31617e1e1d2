// Stand-ins of the Gerber element passes until they are built: each finishes
// at once and writes nothing, so an output file holds its frame only (head,
// the return to the origin, the stop code, and for RS-274X the header). A
// test can make one fail for one file.
#include "editor/plot/gb_passes.h"

#include <utility>

#include "editor/plot/out_run_state.h"

namespace {

int g_failPass = 0;
int g_failFile = -1;
GbPassHook g_hook;

int Pass(int number, GbOutParam* p, GbCodeTbl* codes, GbDcodeUse* use) {
  if (number == g_failPass && OutRun().gbFileIndex == g_failFile) return 0;
  return g_hook ? g_hook(number, p, codes, use) : 1;
}

}  // namespace

void GbPassStandin_FailAt(int pass, int fileIndex) {
  g_failPass = pass;
  g_failFile = fileIndex;
}

void GbPassStandin_SetHook(GbPassHook hook) { g_hook = std::move(hook); }

int GbOutVias(GbOutParam* p, GbCodeTbl* codes, GbDcodeUse* use) { return Pass(1, p, codes, use); }
int GbOutPlanes(GbOutParam* p, GbCodeTbl* codes, GbDcodeUse* use) { return Pass(2, p, codes, use); }
int GbOutLines(GbOutParam* p, GbCodeTbl* codes, GbDcodeUse* use) { return Pass(3, p, codes, use); }
int GbOutArcs(GbOutParam* p, GbCodeTbl* codes, GbDcodeUse* use) { return Pass(4, p, codes, use); }
int GbOutTexts(GbOutParam* p, GbCodeTbl* codes, GbDcodeUse* use) { return Pass(5, p, codes, use); }
