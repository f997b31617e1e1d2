// The Gerber input command and its parameter record (see the header).
//
// NOTES ON THE DESIGN
//
// (1) When the settings block or a work table cannot be allocated the
//     dialog is not opened (it starts from the settings and lists the
//     levels, and the reader needs every table); the heap has shown its
//     message and the command ends with 0.
// (2) The work tables are taken through the command's own design context on
//     the work file, closed before the dialog opens.
#include "editor/plot/gb_in_param.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/heap/heap.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "dialogs/options/options_dialogs.h"
#include "editor/plot/gb_aperture.h"
#include "editor/plot/gb_in_run.h"
#include "editor/plot/gb_param.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/view_area.h"

GbInParam* GbInParamRecord() {
  static GbInParam param{};
  return &param;
}

int GbInSet_Default(GbInSet* s, int flag) {
  if (!flag) return 1;
  std::memset(s, 0, sizeof *s);
  s->charCode = 1;
  s->intDigits = 3;
  s->decDigits = 4;
  s->zeroSuppress = 1;
  s->scale = 100000;
  s->eobStar = 1;
  std::strcpy(s->eobOtherText, "*");
  return 1;
}

GbInSetTbl* GbInSetTbl_Create(GbInSet set) {
  auto* t = static_cast<GbInSetTbl*>(MemAlloc(nullptr, sizeof(GbInSetTbl), nullptr));
  if (!t) return nullptr;
  t->count = 1;
  t->sets[0] = set;
  return t;
}

int GbInParam_Fill(GbInParam* p) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  const char* board = env ? ENV_GetPCBfilename(env) : nullptr;
  const char* folder = env ? ENV_GetPCBpathname(env) : nullptr;
  const EnvPathFile* tqp = env ? ENV_GetTQPpathfile(env) : nullptr;
  p->runProc = GbInExec;
  std::snprintf(p->boardName, sizeof p->boardName, "%s", board ? board : "");
  std::snprintf(p->boardFolder, sizeof p->boardFolder, "%s", folder ? folder : "");
  GbCutTrailingBlanks(p->boardFolder);
  std::snprintf(p->fileFilter, sizeof p->fileFilter, "*.g*");
  std::snprintf(p->summaryPath, sizeof p->summaryPath, "%s", (std::string(p->boardFolder) + p->boardName + ".gis").c_str());
  char templates[260];
  std::snprintf(templates, sizeof templates, "%s", tqp ? tqp->folder : "");
  GbCutTrailingBlanks(templates);
  std::snprintf(p->paramFilePath, sizeof p->paramFilePath, "%s", (std::string(templates) + p->boardName + ".gip").c_str());
  p->fileCount = 1;
  GbInSet_Default(&p->cur, 1);
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  p->levelTbl = GbLevelTblNew(ctx);
  p->apertureTbl = GbApertureTblNew(ctx);
  p->viaTbl = GbViaTblNew(ctx);
  if (ctx) DDM_Close(ctx);
  p->sets = GbInSetTbl_Create(p->cur);
  return 1;
}

namespace {

template <typename Block>
void FreeBlock(Block*& block) {
  if (block) MemFree(nullptr, block, nullptr);
  block = nullptr;
}

}  // namespace

int GbInParam_Free(GbInParam* p) {
  FreeBlock(p->levelTbl);
  FreeBlock(p->apertureTbl);
  FreeBlock(p->viaTbl);
  FreeBlock(p->sets);
  return 1;
}

int GbInMain(plat::Hwnd owner) {
  GbInParam* p = GbInParamRecord();
  GbInParam_Fill(p);
  int result = 0;
  if (p->sets && p->levelTbl && p->apertureTbl && p->viaTbl) {
    VIEW_ReleaseCursor(owner);
    result = DLG_GBIn(p);
    VIEW_Invalidate(nullptr, 0, 1);
    if (result == 1) result = GbInExec(owner, p);
  }
  GbInParam_Free(p);
  return result ? 1 : 0;
}
