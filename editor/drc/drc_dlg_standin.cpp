// The DRC options dialog until the dialog library has it: it answers "DRC実行"
// (3) and leaves the copy as it is, or what a test scripts.
#include "editor/drc/drc_setting.h"

namespace {
int (*g_answer)(DDMContext* ctx) = nullptr;
}  // namespace

int DLG_Drc(DDMContext* ctx) { return g_answer ? g_answer(ctx) : 3; }

void DLG_DrcSetTestHook(int (*answer)(DDMContext* ctx)) { g_answer = answer; }
