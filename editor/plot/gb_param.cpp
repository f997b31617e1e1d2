// The Gerber output command and its parameter record (see the header).
//
// NOTES ON THE DESIGN
//
// (1) "GB.INI" and "dozar.are" are read a whole line at a time: a path
//     longer than the fixed line buffer the format once had no longer spills
//     into the next setting.
// (2) When "GB.INI" can neither be read nor created the record is not filled
//     and the dialog is not opened: the command ends after the message.
// (3) "GB.INI" keeps its LF line ends and is replaced through a temporary
//     file, so a failed save never loses the paths saved before.
// (4) The run reads the design only; it opens its own design context on the
//     work file for the work tables and closes it before it returns.
#include "editor/plot/gb_param.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/heap/heap.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/tables/level_table.h"
#include "core/tables/table_fields.h"
#include "core/tables/via_table.h"
#include "editor/shell/table_fields.h"
#include "dialogs/options/options_dialogs.h"
#include "editor/plot/gb_aperture.h"
#include "editor/plot/gb_run.h"
#include "editor/plot/ini_line.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/view_area.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/sjis.h"
#include "platform/text_file.h"

namespace {

void Copy(char* dst, size_t size, const std::string& src) {
  std::snprintf(dst, size, "%s", src.c_str());
}

// The next line with its LF (a last line without one as it is); false at
// the end.
bool WholeLine(plat::TextReader& in, std::string* line) {
  line->clear();
  for (int c; (c = in.GetChar()) >= 0;) {
    *line += static_cast<char>(c);
    if (c == '\n') return true;
  }
  return !line->empty();
}

// The path of a "GB.INI" line: the text after its five-character key up to
// the line end; empty for a line under 12 characters.
std::string IniPath(const std::string& line) {
  if (line.size() < 12) return {};
  const size_t end = line.back() == '\n' ? line.size() - 1 : line.size();
  return line.substr(5, end - 5);
}

int32_t ReadParaDisp() {
  plat::TextReader in;
  if (in.Open(plat::ProgramFolder() + "dozar.are") != 0) return 0;
  std::string line;
  while (WholeLine(in, &line)) {
    // A last line without its line end is not a whole line.
    if (line.back() != '\n') break;
    if (plat::SjisCompareNoCase(IniLineKey(line).c_str(), "GbHpParaDisp") != 0) continue;
    const std::string value = IniLineValue(line);
    if (value.empty()) return 0;
    const long v = std::strtol(value.c_str(), nullptr, 10);
    return v < 0 || v > 3 ? 0 : static_cast<int32_t>(v);
  }
  return 0;
}

std::string GbIniPath() { return plat::ProgramFolder() + "GB.INI"; }

}  // namespace

GbOutParam* GbParam() {
  static GbOutParam param{};
  return &param;
}

void GbCutTrailingBlanks(char* text) {
  size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
}

void GbSetDefaults(GbOutSet* s, int flag) {
  if (!flag) return;
  std::memset(s, 0, sizeof *s);
  s->charCode = 1;
  s->recordLen = 512;
  s->intDigits = 3;
  s->decDigits = 4;
  s->scale = 100000;
  s->sortWidth = 1270000;
  s->viaOverlapCheck = 1;
  s->eobStar = 1;
  std::strcpy(s->eobOtherText, "*");
  s->arcMode = 1;
  std::strcpy(s->controlCode, "G17*G91*G71*G75");
  std::strcpy(s->apertureCode, "G54D-1");
  std::strcpy(s->stopCode, "M00");
  std::strcpy(s->flashCode, "G01XYD03");
  std::strcpy(s->lineOpenCode, "G01XYD01");
  std::strcpy(s->lineCloseCode, "G01XYD02");
}

GbOutSetBlock* GbSetsNew(const GbOutSet* set) {
  auto* block = static_cast<GbOutSetBlock*>(MemAlloc(nullptr, sizeof(GbOutSetBlock), nullptr));
  if (!block) return nullptr;
  block->count = 1;
  block->sets[0] = *set;
  return block;
}

void GbFileNamesInit(GbOutFile* entries, const char* folder, const char* boardName) {
  for (int i = 0; i < kGbMaxFiles; ++i) {
    std::snprintf(entries[i].path, sizeof entries[i].path, "%s%s.G%02d", folder, boardName, i + 1);
    entries[i].viaLevel = 0;
    std::memset(entries[i].levels, 0, sizeof entries[i].levels);
  }
}

GbLevelTbl* GbLevelTblNew(DDMContext* ctx) {
  DataPH* t = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  if (!t) return nullptr;
  const int32_t n = TLV_Get_Level_UseNum(t);
  if (n < 0) return nullptr;
  auto* tbl = GbWorkTableNew<GbLevelTbl>(n, static_cast<size_t>(n) + 1);
  if (!tbl) return nullptr;
  for (int32_t i = 0; i <= n; ++i) {
    GbLevelRow& r = tbl->rows[i];
    const auto k = static_cast<int16_t>(i);
    r.number = LevRec_GetNo(t, i);
    r.dbConvNo = LevRec_GetDBcno(t, i);
    r.layer = TLV_Get_Layer(t, i);
    r.viaLayerIdx = TLV_GetViaLayerIdx(t, k);
    r.dispSts = TLV_Get_DispSts(t, k);
    r.dispColor = TLV_Get_DispColor(t, k);
    r.levelCode = TLV_GetLevelCode(t, k);
    r.modeWord = LevRec_GetModeWord(t, i);
    r.drcRule = TLV_Get_DrcRule(t, k);
    r.swapLevel = TLV_GetSwapLevel(t, k);
    const char* name = TLV_Get_LevelName(t, k);
    std::snprintf(r.name, sizeof r.name, "%.31s", name ? name : "");
  }
  return tbl;
}

GbViaTbl* GbViaTblNew(DDMContext* ctx) {
  void* t = ctx ? DDM_Open_ViaTable(ctx) : nullptr;
  if (!t) return nullptr;
  const int32_t n = TVT_Get_ViaTbl_UseNum(t);
  if (n < 0) return nullptr;
  auto* tbl = GbWorkTableNew<GbViaTbl>(n, static_cast<size_t>(n) + 1);
  if (!tbl) return nullptr;
  for (int32_t i = 0; i <= n; ++i) {
    const QNViaTblRec* v = TVT_Get_QNViaTblRec(t, i);
    if (!v) continue;
    GbViaRow& r = tbl->rows[i];
    r.viaNo = ViaRec_GetNo(v);
    r.dbConvNo = ViaRec_GetField4(v);
    r.defViaNo = TVT_Get_DefViaNo(v);
    r.setMode = TVT_Get_SetMode(v);
    r.drlNo = TVT_Get_DrlNo(v);
    r.holeSize = ViaRec_GetHoleSize(v);
    r.shortValue = ViaRec_GetField22(v);
    for (int32_t k = 0; k < 129; ++k) r.aptNo[k] = TVT_Get_AptNo(v, k);
    r.tailValue1 = ViaRec_GetField540(v);
    r.tailValue2 = ViaRec_GetField544(v);
  }
  return tbl;
}

int GbParamLoad(GbOutParam* p, int reset, plat::Hwnd owner) {
  (void)reset;
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  char folder[260] = {};
  char templates[260] = {};
  Copy(folder, sizeof folder, ENV_GetPCBpathname(env) ? ENV_GetPCBpathname(env) : "");
  const EnvPathFile* tqp = ENV_GetTQPpathfile(env);
  Copy(templates, sizeof templates, tqp ? tqp->folder : "");
  GbCutTrailingBlanks(folder);
  GbCutTrailingBlanks(templates);
  const char* board = ENV_GetPCBfilename(env);
  const std::string boardName = board ? board : "";

  std::string paramPath, levelPath;
  {
    plat::TextReader in;
    if (in.Open(GbIniPath()) == 0) {
      std::string line;
      if (WholeLine(in, &line)) {
        paramPath = IniPath(line);
        if (WholeLine(in, &line)) levelPath = IniPath(line);
      }
    } else {
      plat::TextWriter create;
      if (create.Open(GbIniPath()) != 0) {
        VIEW_MessageBox(owner, EDT_LoadString(EDS_GB_INI_OPEN), EDT_LoadString(EDS_GB_CAP_MAKE), plat::MB_OK);
        return 0;
      }
      create.Close();
    }
  }

  p->runProc = GbOutRun;
  Copy(p->boardName, sizeof p->boardName, boardName);
  Copy(p->summaryPath, sizeof p->summaryPath, std::string(folder) + boardName + ".gbs");
  Copy(p->paramFilePath, sizeof p->paramFilePath,
       paramPath.empty() ? std::string(templates) + boardName + ".gbp" : paramPath);
  Copy(p->levelFilePath, sizeof p->levelFilePath,
       levelPath.empty() ? std::string(templates) + boardName + ".gbl" : levelPath);
  p->paraDisp = ReadParaDisp();

  p->setCapacity = 1;
  GbSetDefaults(&p->cur, 1);
  GbFileNamesInit(p->files, folder, boardName.c_str());
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  p->levelTbl = GbLevelTblNew(ctx);
  p->apertureTbl = GbApertureTblNew(ctx);
  p->viaTbl = GbViaTblNew(ctx);
  if (ctx) DDM_Close(ctx);
  p->sets = GbSetsNew(&p->cur);
  return 1;
}

int GbIniSave(plat::Hwnd owner, const GbOutParam* p) {
  const std::string text = std::string("%hpp:") + p->paramFilePath + "\n%hpl:" + p->levelFilePath + "\n";
  if (plat::os::ReplaceFileContent(GbIniPath(), text)) return 1;
  VIEW_MessageBox(owner, EDT_LoadString(EDS_GB_INI_OPEN), EDT_LoadString(EDS_GB_CAP_MAKE), plat::MB_OK);
  return 0;
}

void GbParamFree(GbOutParam* p) {
  if (p->levelTbl) MemFree(nullptr, p->levelTbl, nullptr);
  if (p->apertureTbl) MemFree(nullptr, p->apertureTbl, nullptr);
  if (p->viaTbl) MemFree(nullptr, p->viaTbl, nullptr);
  if (p->sets) MemFree(nullptr, p->sets, nullptr);
  p->levelTbl = nullptr;
  p->apertureTbl = nullptr;
  p->viaTbl = nullptr;
  p->sets = nullptr;
}

int GbOutMain(plat::Hwnd owner) {
  GbOutParam* p = GbParam();
  if (!GbParamLoad(p, 1, owner)) return 0;
  VIEW_ReleaseCursor(owner);
  int result = DLG_GBOut(p);
  GbIniSave(owner, p);
  if (result == 1) result = GbOutRun(owner, p);
  GbParamFree(p);
  return result ? 1 : 0;
}
