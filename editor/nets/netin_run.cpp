// The net-input run (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The run works on the settings in the design's page, so the last result
//     code the reader writes is the stored one; the page is read into a copy
//     and written back after every step that can change it.
// (2) A log line of the run that cannot be written ends the run with its
//     finish: what was written is still shown.
// (3) The settings come from the design file: a file count out of range or
//     a path text of a counted row without its end is a broken record. The
//     run says so and reads nothing, before the log or the design is touched.
#include "editor/nets/netin_run.h"

#include <cstring>
#include <string>

#include "core/db/figures/via_kind.h"
#include "core/nets/net_maintenance.h"
#include "core/nets/netin_log.h"
#include "core/nets/netin_rats.h"
#include "core/nets/netin_support.h"
#include "core/nets/net_group.h"
#include "core/nets/netlist_change_report.h"
#include "core/nets/rats_optimize.h"
#include "core/nets/rats_pin_points.h"
#include "core/nets/sig_lin_nets.h"
#include "core/nets/sym_pages.h"
#include "core/base/heap/heap.h"
#include "core/editops/design_run_kind.h"
#include "core/select/select_obj.h"
#include "core/tables/defvia_table.h"
#include "core/tables/pin_via_numbers.h"
#include "editor/nets/netin_file.h"
#include "editor/nets/netin_param_model.h"
#include "editor/nets/netin_reader.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/status_bar.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace {

NetInLogWindow g_window = nullptr;

constexpr int kLogLineBytes = 255;

struct Run {
  plat::Hwnd owner;
  DDMContext* ctx;
  NetInFile* log;
  NetInSettings s;
  bool Line(const std::string& utf8) {
    if (PDS_Netin_WriteLogData(owner, NetIn_FileFd(log), plat::ToSjis(utf8).c_str())) return true;
    s.lastCode = kNetInLogFailed;
    return false;
  }
  void Save() { NetInSettingsPut(DDM_Open_PDSCommon(ctx), s); }
};

std::string Stamp() {
  char t[20];
  TimeStampString(t, sizeof t);
  return t;
}

// The log is read by the user: the file as the system names it.
std::string Joined(const EnvPathFile& p) { return plat::DisplayPath(NetInParam_RowText(p)); }

// One list of files: start line, the reading (when there are pins), end line.
bool ReadFiles(Run& r, NetInFileKind kind, int count, int32_t pins, int32_t* counter, NetinSigLinTbl* saved) {
  const bool net = kind == NetInFileKind::kNet;
  for (int i = 0; i < count && i < (net ? kNetInNetFiles : kNetInInnFiles); ++i) {
    const EnvPathFile& file = net ? r.s.netFiles[i] : r.s.innFiles[i];
    if (!r.Line(Joined(file) + " の処理開始     " + Stamp() + "\r\n")) return false;
    if (pins > 0) {
      NetIn_ReadNetFile(r.owner, r.ctx, r.log, &r.s, kind, i, counter, saved);
      if (r.s.lastCode == kNetInLogFailed) return false;
    }
    if (!r.Line(Joined(file) + " の処理終了     " + Stamp() + "\r\n\r\n")) return false;
  }
  return true;
}

// Clears before reading; the pin count the reading depends on.
int32_t Clear(Run& r, bool defVia) {
  DDM_AllPinRefNetinStsClear(r.ctx);
  if (r.s.clearNets != 1) {
    DDM_AllPinQnPHNetnoClear(r.ctx, 0);
    return DDM_AllSymPinPHNetnoClear(r.ctx, 0);
  }
  DDM_AllPinQnLGNetnoClear(r.ctx, -1);
  DDM_AllSymPinPHNetnoClear(r.ctx, 0);
  const int32_t pins = DDM_AllSymPinLGNetPagenoClear(r.ctx, -1);
  DDM_NetGroupInitial(r.ctx);
  if (NetInParam_DefViaPinInit() && defVia) DDM_AllPinViaNoUpdate(r.ctx);
  // The cleared design is shown while the files are read.
  DesignRun_End(r.ctx, r.owner, false);
  return pins;
}

bool Rats(Run& r, int32_t pins) {
  const std::string stamp = Stamp();
  if (r.s.lastCode < 0) {
    SHELL_Port().MessageBeep(plat::MB_ICONSTOP);
    if (SHELL_Port().MessageBox(r.owner, "エラーが発生しています！！ラッツネストを作成しますか？", "確　認",
                                plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
      return r.Line("ラッツネストの発生はしません。\r\n");
    if (!r.Line("ラッツネスト発生処理開始     " + stamp + "\r\n")) return false;
  } else if (!r.Line("ラッツネスト発生処理開始       " + stamp + "\r\n")) {
    return false;
  }
  if (pins > 0) NetIn_MakeRats(r.owner, r.ctx, r.log, &r.s);
  if (r.s.lastCode == kNetInLogFailed) return false;
  return r.Line("ラッツネスト発生処理終了       " + Stamp() + "\r\n\r\n");
}

// Logs a net whose rats have no destination, by name or else by number;
// false when the line could not be written.
bool NoDestination(plat::Hwnd owner, DDMContext* ctx, int fd, NetInParam* param, int32_t net, int32_t code) {
  param->resultCode = code;
  char name[kNetNameBytes + 1] = {};
  const std::string shown =
      SigLin_GetNameFromNetNo(ctx, net, name) && name[0] ? std::string(name) : std::to_string(net);
  if (PDS_Netin_WriteLogData(owner, fd, plat::ToSjis(" " + shown + " のデータに行き先がありません。\r\n").c_str()))
    return true;
  param->resultCode = kNetInLogFailed;
  return false;
}

bool Terminated(const EnvPathFile& p) {
  return std::memchr(p.folder, 0, sizeof p.folder) && std::memchr(p.file, 0, sizeof p.file);
}

}  // namespace

bool NetInSettings_Sound(const NetInSettings& s) {
  if (s.netFileCount < 0 || s.netFileCount > kNetInNetFiles || s.innFileCount < 0 || s.innFileCount > kNetInInnFiles)
    return false;
  for (int i = 0; i < s.netFileCount; ++i)
    if (!Terminated(s.netFiles[i])) return false;
  for (int i = 0; i < s.innFileCount; ++i)
    if (!Terminated(s.innFiles[i])) return false;
  return true;
}

void NetIn_MakeRats(plat::Hwnd owner, DDMContext* ctx, NetInFile* log, NetInSettings* s) {
  SBAR_SetText("ラッツネストの作成中です");
  DDM_AllSymPinReadChkStsClear(ctx);
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  if (!cond) return;
  NetInParam param{};
  for (int i = 0; i < kNetInNetFiles; ++i) param.ratsLevel[i] = s->netFileLevel[i];
  param.flashAperture = s->ratsFlash;
  param.resultCode = s->lastCode;
  const int fd = NetIn_FileFd(log);
  // No pin moves while the rats are made: each part's pins are read once.
  RatsPinPoints points(ctx);
  for (;;) {
    int32_t net = 0, line = 0;
    int16_t level = 0;
    const int32_t pins = pDS_Netin_GetRatsCreateNetno(ctx, owner, fd, &param, cond, &net, &level, &line);
    if (pins <= 0 || param.resultCode == kNetInLogFailed) break;
    if (pins == 1) {
      if (!NoDestination(owner, ctx, fd, &param, net, kNetInSinglePin)) break;
      continue;
    }
    if (level < 1 || line < 1) continue;
    if (s->optimiseRats != 1) {
      if (!pDS_Netin_Rats_Add_Sequence(owner, ctx, fd, &param, net, level, line, pins)) break;
      continue;
    }
    NetinOptiPinObj* obj = DDM_NetinOptiPinObjCreate(owner, ctx, 1);
    int status = 1;
    if (obj) obj = pDS_Netin_RatsOptimaize(owner, ctx, fd, &param, net, level, line, 0, obj, 1, &status, &points);
    if (obj && status == 0) {
      const int added = pDS_Netin_Rats_Add_Opti(owner, ctx, fd, &param, net, level, line, obj, &points);
      DDM_NetinOptiPinObjDelete(owner, ctx, obj);
      if (!added) break;
      continue;
    }
    DDM_NetinOptiPinObjDelete(owner, ctx, obj);
    // Fewer than two pins found for the net: no destination; the rats follow
    // the file order. A failed collection stops the creation.
    if (status != -1) break;
    if (!NoDestination(owner, ctx, fd, &param, net, kNetInNoDestination)) break;
    if (!pDS_Netin_Rats_Add_Sequence(owner, ctx, fd, &param, net, level, line, pins)) break;
  }
  DDM_DelSelCondition(ctx, cond);
  s->lastCode = param.resultCode;
}

void NetInMain(plat::Hwnd owner, DDMContext* ctx) {
  Run r{owner, ctx, nullptr, NetInSettingsGet(DDM_Open_PDSCommon(ctx))};
  if (!NetInSettings_Sound(r.s)) {  // note 3
    SHELL_Port().MessageBox(owner, "ネットインの設定が壊れています。", "ネットイン", plat::MB_OK | plat::MB_ICONSTOP);
    return;
  }
  const bool defVia = DDM_GetDefViaUse(ctx) == 1;
  DDM_UpdateAllSymPinPnt_QnPin(ctx);
  int32_t counter = 1;
  r.s.lastCode = 0;
  r.log = NetIn_OpenFile(owner, NetIn_LogPath(ctx), NetInOpen::kLogCreate);
  if (!r.log) return;
  NetChangeSnapshot* before = DDM_NetChange_Take(ctx);  // the rats report themselves
  NetinSigLinTbl* saved = DDM_Netin_GetSigLinTbl(ctx, owner);
  const int32_t pins = Clear(r, defVia);
  bool going = ReadFiles(r, NetInFileKind::kNet, r.s.netFileCount, pins, &counter, saved);
  if (going && r.s.makeRats == 1) going = Rats(r, pins);
  if (going && r.s.innerConnect == 1 && !defVia)
    going = ReadFiles(r, NetInFileKind::kInn, r.s.innFileCount, pins, &counter, saved);
  if (going) DDM_NetinPinRefFileIdxClear(ctx);
  if (saved) MemFree(owner, saved, "NetIn");
  DDM_NetChange_Report(ctx, before, false);
  r.Save();
  if (r.s.lastCode != 0) {
    SHELL_Port().MessageBeep(plat::MB_ICONSTOP);
    SBAR_SetText("");
    NetInLog_Show(owner, r.log);
  }
  NetIn_CloseFile(owner, r.log);
  DesignRun_End(ctx, owner, false);
}

std::vector<std::string> NetInLog_Lines(plat::Hwnd owner, NetInFile* log) {
  std::vector<std::string> lines;
  NetIn_Rewind(log);
  std::string line;
  char c = 0;
  while (NetIn_ReadFile(owner, log, &c, 1) == 1) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
      continue;
    }
    if (static_cast<int>(line.size()) == kLogLineBytes) {
      lines.push_back(line);
      line.clear();
    }
    line.push_back(c);
  }
  return lines;
}

void NetInLog_SetWindow(NetInLogWindow window) { g_window = window; }

void NetInLog_Show(plat::Hwnd owner, NetInFile* log) {
  std::vector<std::string> lines;
  for (const std::string& l : NetInLog_Lines(owner, log)) lines.push_back(plat::FromSjis(l));
  SHELL_Port().RefreshPointer();
  // The view is a window: it lives on the UI thread while the run waits.
  if (NetInLogWindow window = g_window) plat::CallOnUiThread([&] { window(owner, lines); });
}
