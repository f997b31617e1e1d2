// The net-input parameter dialog's model (see the header).
#include "editor/nets/netin_param_model.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "core/db/figures/via_kind.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/file_exist.h"
#include "core/tables/aperture_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/via_layer_table.h"
#include "editor/nets/netin_file.h"
#include "platform/file_dialog.h"
#include "platform/msgbox.h"

namespace {

// Holds the rules of the net-input parameters, apart from any widget. NetInParam_Open copies the
// design's settings into a working copy and builds the choice lists; the setters then change that
// copy and keep the rats option in step with the files named. NetInParam_Ok checks the copy,
// closes the gaps between its rows and stores it in the design. The via pin flag alone stays
// outside the copy: it is one value for the whole process, set to true at each successful open.
std::atomic<bool> g_defViaPinInit{true};

std::string Field(const char* text, size_t bytes) {
  std::string s(text, strnlen(text, bytes));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool AnyNetRow(const NetInSettings& s) {
  for (const EnvPathFile& r : s.netFiles)
    if (NetInParam_RowInUse(r)) return true;
  return false;
}

// An icon of 0 gives a message box with an OK button and no icon.
NetInParamMsg Warn(const char* text, const char* caption, unsigned icon) {
  return {text, caption, plat::MB_OK | icon};
}

// Table numbers start at 1 and list indices at 0. Each item keeps its number because the filtered
// lists have gaps: if only levels 3 and 7 hold rats, indices 0 and 1 stand for 3 and 7. A table
// that does not open leaves its list empty.
void FillLists(DDMContext* ctx, NetInParamModel* m) {
  m->levelItems.clear(), m->lineItems.clear(), m->flashItems.clear();
  if (DataPH* levels = DDM_Open_LevelTable(ctx))
    for (int32_t n = 1; n <= TLV_Get_Level_UseNum(levels); ++n) {
      if (TLV_GetLevCode_DatType(levels, int16_t(n)) != kLevDataTypeRats) continue;
      char item[64];
      std::snprintf(item, sizeof item, " %4d  %-s ", static_cast<int>(n), TLV_Get_LevelName(levels, int16_t(n)));
      m->levelItems.push_back({n, item});
    }
  m->ratsLevels = !m->levelItems.empty();
  if (void* lines = DDM_Open_LineLineTable(ctx))
    for (int32_t n = 1; n <= TLL_Get_ZLinTbl_UseNum(lines); ++n) {
      char item[16];
      std::snprintf(item, sizeof item, " %3d ", static_cast<int>(n));
      // Added without a filter, so item i holds number i + 1; NetInParam_LineIndex relies on that.
      m->lineItems.push_back({n, item});
    }
  if (DataPH* sizes = DDM_Open_APSizeTable(ctx))
    for (int32_t n = 1; n <= TSZ_Get_LinTbl_UseNum(sizes); ++n) {
      const uint32_t use = TSZ_Get_Expenditure(TSZ_Get_TszTblRec(sizes, n));
      if (use != 1 && use != 2) continue;
      char item[16];
      std::snprintf(item, sizeof item, " %3d ", static_cast<int>(n));
      m->flashItems.push_back({n, item});
    }
}

// Copies the rows in use to the front; the other slots lose folder and name.
template <int N>
int16_t Compact(EnvPathFile (&rows)[N], int16_t* levels) {
  // Rows {A, empty, C} with levels {5, -1, 7} become {A, C, empty} with {5, 7, 7} and a count of
  // 2; levels past the count are stale. used never passes i, so no row is overwritten before it is
  // read.
  int16_t used = 0;
  for (int i = 0; i < N; ++i) {
    if (!NetInParam_RowInUse(rows[i])) continue;
    if (used != i) {
      rows[used] = rows[i];
      if (levels) levels[used] = levels[i];
    }
    ++used;
  }
  for (int i = used; i < N; ++i) rows[i] = EnvPathFile{};
  return used;
}

}  // namespace

// Relaxed order is enough for a lone flag that publishes no other data.
bool NetInParam_DefViaPinInit() { return g_defViaPinInit.load(std::memory_order_relaxed); }
void NetInParam_SetDefViaPinInit(bool on) { g_defViaPinInit.store(on, std::memory_order_relaxed); }

// The name alone decides: a row holding just "C:\PCB\" has a folder but no name and counts as
// unused.
bool NetInParam_RowInUse(const EnvPathFile& row) { return !Field(row.file, sizeof row.file).empty(); }

// Unlike Field, it keeps trailing blanks, so the edit shows the row as stored.
std::string NetInParam_RowText(const EnvPathFile& row) {
  return std::string(row.folder, strnlen(row.folder, sizeof row.folder)) +
         std::string(row.file, strnlen(row.file, sizeof row.file));
}

bool NetInParam_Open(DDMContext* ctx, NetInParamModel* m, std::vector<NetInParamMsg>* shown) {
  *m = NetInParamModel{};
  m->defVia = DDM_GetDefViaUse(ctx) == 1;
  m->s = NetInSettingsGet(DDM_Open_PDSCommon(ctx));
  m->s.lastCode = 0;
  FillLists(ctx, m);
  if (!m->ratsLevels) {
    m->s.makeRats = 0;
    shown->push_back(Warn("ラッツ層の設定が無い為、ラッツ作成をＯＦＦにします。", "警　告", plat::MB_ICONINFORMATION));
  } else {
    // Whatever the design had stored, the option starts on when a rats level exists; the row test
    // below may still turn it off, so it has to come later.
    m->s.makeRats = 1;
  }
  if (!AnyNetRow(m->s)) m->s.makeRats = 0, m->makeRatsEnabled = false;
  if (NetInParam_FlashIndex(*m) < 0) m->s.ratsFlash = 0;  // the list shows nothing chosen
  const EnvPathFile* design = ENV_GetPCBpathfile(DDM_Open_EnvironTable(ctx));
  if (!design || Field(design->file, sizeof design->file).empty()) {
    shown->push_back(Warn("PCBファイル名が指定されていません。", "ZEVDLG", plat::MB_ICONWARNING));
    return false;
  }
  // Reached only when the dialog will open, and matches the tick its box starts with.
  NetInParam_SetDefViaPinInit(true);
  return true;
}

// Splits at most 260 bytes of the text into folder and name. Only net rows bear on the rats
// option, so inner rows skip the update.
void NetInParam_SetRowText(NetInParamModel* m, bool net, int row, const std::string& text) {
  EnvPathFile* rows = net ? m->s.netFiles : m->s.innFiles;
  if (row < 0 || row >= (net ? kNetInNetFiles : kNetInInnFiles)) return;
  PathSplit(&rows[row], text.substr(0, 260).c_str());
  if (net) NetInParam_UpdateRatsBox(m);
}

int NetInParam_LevelIndex(NetInParamModel* m, int row) {
  for (size_t i = 0; i < m->levelItems.size(); ++i)
    if (m->levelItems[i].value == m->s.netFileLevel[row]) return static_cast<int>(i);
  // A level no longer on the list is forgotten here, so NetInParam_Ok refuses the row until a new
  // one is chosen, provided rats are to be made.
  m->s.netFileLevel[row] = -1;
  return -1;
}

// Index -1, an empty choice, is ignored and the row keeps its level.
void NetInParam_ChooseLevel(NetInParamModel* m, int row, int index) {
  if (row >= 0 && row < kNetInNetFiles && index >= 0 && size_t(index) < m->levelItems.size())
    m->s.netFileLevel[row] = static_cast<int16_t>(m->levelItems[size_t(index)].value);
}

void NetInParam_ChooseLine(NetInParamModel* m, int index) {
  if (index >= 0 && size_t(index) < m->lineItems.size()) m->s.ratsLine = m->lineItems[size_t(index)].value;
}

void NetInParam_ChooseFlash(NetInParamModel* m, int index) {
  if (index >= 0 && size_t(index) < m->flashItems.size()) m->s.ratsFlash = m->flashItems[size_t(index)].value;
}

int NetInParam_LineIndex(const NetInParamModel& m) {
  const int i = m.s.ratsLine - 1;
  return i >= 0 && size_t(i) < m.lineItems.size() ? i : -1;
}

int NetInParam_FlashIndex(const NetInParamModel& m) {
  for (size_t i = 0; i < m.flashItems.size(); ++i)
    if (m.flashItems[i].value == m.s.ratsFlash) return static_cast<int>(i);
  return -1;
}

// Turns the option on only when the first file is named. If the user then unticks it and names a
// second file, makeRatsEnabled is already true and the untick is kept; emptying the last row turns
// the option off and locks it.
void NetInParam_UpdateRatsBox(NetInParamModel* m) {
  if (AnyNetRow(m->s)) {
    if (!m->makeRatsEnabled) m->s.makeRats = 1;
    m->makeRatsEnabled = true;
  } else {
    m->s.makeRats = 0;
    m->makeRatsEnabled = false;
  }
}

// Without a rats level the click is undone in the model and a message returned, so the caller has
// to redraw the box.
std::optional<NetInParamMsg> NetInParam_MakeRatsClicked(NetInParamModel* m, bool checked) {
  m->s.makeRats = checked ? 1 : 0;
  if (m->ratsLevels) return std::nullopt;
  m->s.makeRats = 0;
  return Warn("ラッツ層の設定が無い為、ラッツを作成できません。", "警　告", plat::MB_ICONINFORMATION);
}

bool NetInParam_Browse(plat::Hwnd owner, NetInParamModel* m, bool net, int row, const std::string& designFolder) {
  plat::FileDialogCall call;
  call.owner = owner;
  call.title = "開く";
  call.filters = {{"ネットファイル(*.net)", "*.net"},
                  {"内層導通情報ファイル(*.inn)", "*.inn"},
                  {"全てのファイル(*.*)", "*.*"}};
  call.name = net ? "*.net" : "*.inn";
  call.defaultExt = net ? "net" : "inn";
  call.folder = Field(designFolder.c_str(), designFolder.size() + 1);
  const std::string chosen = plat::RunFileDialog(call);
  // Cancel leaves the row as it was and tells the caller there is nothing to redraw.
  if (chosen.empty()) return false;
  NetInParam_SetRowText(m, net, row, chosen);
  return true;
}

// Checks run in order, each refusal returning before the settings are stored: missing files, then
// the flash, line and levels if rats are to be made. A refused try may already have changed
// clearNets and ratsFlash in the working copy; the next try sets clearNets anew.
NetInParamOk NetInParam_Ok(DDMContext* ctx, NetInParamModel* m) {
  NetInParamOk out;
  NetInSettings& s = m->s;
  for (int i = 0; i < kNetInNetFiles; ++i)
    if (NetInParam_RowInUse(s.netFiles[i]) && !FIL_IsFileExist(s.netFiles[i].folder, s.netFiles[i].file, nullptr))
      out.missingNet.push_back(i);
  for (int i = 0; i < kNetInInnFiles; ++i)
    if (NetInParam_RowInUse(s.innFiles[i]) && !FIL_IsFileExist(s.innFiles[i].folder, s.innFiles[i].file, nullptr))
      out.missingInn.push_back(i);
  if (!out.missingNet.empty() || !out.missingInn.empty()) return out;
  bool anyInn = false;
  for (const EnvPathFile& r : s.innFiles) anyInn = anyInn || NetInParam_RowInUse(r);
  // 0 only for a run with inner files and no net file; net files, or no files at all, give 1, on
  // which the net-input command asks before deleting routed pattern.
  s.clearNets = AnyNetRow(s) || !anyInn ? 1 : 0;
  if (s.makeRats == 1) {
    s.ratsFlash = DDM_Tsz_Use1stIdx2(ctx);
    if (s.ratsFlash < 0) {
      out.msg = Warn("基準サイズ表にフラッシュの設定されていません。", "ネットイン", 0);
      return out;
    }
    if (s.ratsLine < 1) {
      out.msg = Warn("ライン番号が設定されていません。", "ネットイン", 0);
      return out;
    }
    // Below 1 covers both an unset 0 and the -1 left by NetInParam_LevelIndex.
    for (int i = 0; i < kNetInNetFiles; ++i)
      if (NetInParam_RowInUse(s.netFiles[i]) && s.netFileLevel[i] < 1) {
        out.msg = Warn("レベルの設定がされていません。", "ネットイン", 0);
        return out;
      }
  }
  // Done after the checks, since missingNet and missingInn name rows by their place in the dialog.
  // The levels move along with their files.
  s.netFileCount = Compact(s.netFiles, s.netFileLevel);
  // The test is needed because levels are not checked when makeRats is 0, so a row may still hold
  // -1 here.
  for (int i = 0; i < s.netFileCount; ++i)
    if (s.netFileLevel[i] > 0) DDM_AddViaLayerRec(ctx, s.netFileLevel[i]);
  s.innFileCount = Compact(s.innFiles, nullptr);
  s.lastCode = 0;
  NetInSettingsPut(DDM_Open_PDSCommon(ctx), s);
  out.accepted = true;
  return out;
}
