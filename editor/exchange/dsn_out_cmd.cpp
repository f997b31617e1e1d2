// The routing-tool export commands (see the header).
//
// NOTES ON THE DESIGN
// (1) The export reads a copy of the panel's level list taken at the
//     confirming click; the panel may change or re-make its list while the
//     writers run.
// (2) Every failure after the summary files exist goes through one cleanup
//     (Export::Fail) with a result code; what stays on disk follows from the
//     code: the summary is joined into SpOut.SUM for code 3, SpOut.TMP is
//     left beside it otherwise.
// (3) The join copies SpOut.TMP whole, however long its lines, and ends
//     after the message of a file that cannot be opened or read; a failed
//     close there is reported once, never by running the cleanup again.
// (4) Without SpOut.TMP there is no summary to point the user to: a failure
//     to make it ends with its message and the code's.
// (5) The design file and the wiring file are written under temporary names
//     beside them and take their places together once the last section is
//     written: a failed or killed export leaves the previous files whole and
//     never a cut one. The summary files stay as the run leaves them: they
//     are the report of that run.
#include "editor/exchange/dsn_out_cmd.h"

#include <cerrno>
#include <filesystem>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store.h"
#include "core/nets/sig_lines.h"
#include "core/select/select_obj.h"
#include "core/nets/net_group_query.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/rule_table.h"
#include "core/tables/table_fields.h"
#include "core/tables/via_table.h"
#include "editor/common/step_command.h"
#include "editor/exchange/dsn_network.h"
#include "editor/exchange/dsn_placement.h"
#include "editor/exchange/dsn_structure.h"
#include "editor/exchange/dsn_vias.h"
#include "editor/exchange/dsn_wiring.h"
#include "editor/exchange/exchange_commands.h"
#include "editor/exchange/exchange_design_paths.h"
#include "editor/exchange/dsn_error_dialog_model.h"
#include "editor/exchange/dsn_level_panel_model.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/progress_msg.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/status_bar.h"
#include "platform/clock.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace {

namespace fs = std::filesystem;

constexpr char kRule[] = "========================================================\r\n";  // 56 signs
constexpr char kLevelsWrong[] = "レベルが正しく設定されていません 処理を中断します";
constexpr char kCloseError[] = "ファイルクローズ・エラー 処理を中断します";
constexpr int kWaitCursor = 2;
constexpr int kMenuState = 2;

// In CP932 the second byte of a two-byte character can be the code of a backslash, so comparing
// the last byte alone would take some folder names as already ended. A slash cannot be such a
// second byte, and back() is enough for it.
bool EndsWithSeparator(const std::string& s) { return !s.empty() && (plat::SjisEndsWithBackslash(s) || s.back() == '/'); }

// An empty folder stays empty: adding a separator would turn "no folder" into the root. "D:\Work"
// becomes "D:\Work\", and a folder that already ends in one is returned unchanged.
std::string WithSeparator(const std::string& s) { return s.empty() || EndsWithSeparator(s) ? s : s + "\\"; }

void ErrorBox(plat::Hwnd owner, const char* text, const char* caption = "") {
  plat::MessageBox(owner, text, caption, plat::MB_OK | plat::MB_ICONERROR);
}

// An entry counts only when its kind matches and it is chosen; a kind left on an entry that is no
// longer chosen does not satisfy the check.
bool HasChosen(const DsnLevelList& list, int kind) {
  for (const DsnLevelEntry& e : list.entries)
    if (e.kind == kind && e.chosen()) return true;
  return false;
}

// The names of the chosen levels of a kind, each followed by three blanks
// (CP932 as the level table holds them).
std::string Names(const DsnLevelList& list, int kind) {
  DataPH* t = TLV_Get_TlvClass();
  std::string out;
  for (const DsnLevelEntry& e : list.entries) {
    if (e.kind != kind || !e.chosen()) continue;
    // Without a level table, or for a level without a name, the entry still adds its three blanks,
    // so the result can be non-empty while showing no name.
    const char* name = t ? TLV_Get_LevelName(t, e.level) : nullptr;
    out += std::string(name ? name : "") + "   ";
  }
  return out;
}

// What an outline stop lacks and where the user sets it (UTF-8): the chosen
// levels of the kind, by number and name, and the panel's button.
std::string OutlineAdvice(const DsnLevelList& list, int code) {
  // Any code other than kDsnNoWiringOutline is taken as the board outline. Fail therefore asks for
  // this text only with the two outline codes.
  const int kind = code == kDsnNoWiringOutline ? kDsnWiringOutline : kDsnBoardOutline;
  const std::string role = kind == kDsnWiringOutline ? "配線外形" : "基板外形";
  DataPH* t = TLV_Get_TlvClass();
  std::string levels;
  for (const DsnLevelEntry& e : list.entries) {
    if (e.kind != kind || !e.chosen()) continue;
    const char* name = t ? TLV_Get_LevelName(t, e.level) : nullptr;
    // Level names come from the table in CP932 and this text is UTF-8, so each is converted before
    // joining. A level 3 named TOP gives " 3 [TOP]", and without a name just " 3".
    levels += DsnFmt(" %d", e.level) + (name && *name ? " [" + plat::FromSjis(name) + "]" : std::string());
  }
  return "\n\n" + role + "に指定したレベル：" + levels + "\n" + "このレベルに閉じた図形ライン（外形）を描くか、" +
         "レベル指定パネルの「" + role + "」で閉じた外形のあるレベルを選んでください。";
}

// Takes text that is already CP932. Plain ASCII such as kRule is the same in both encodings and
// may be passed directly; Japanese literals must go through PutU.
bool Put(DsnFile* f, const std::string& sjis) { return DsnPut(f, sjis) == 1; }
bool PutU(DsnFile* f, const char* utf8) { return Put(f, DsnSjis(utf8)); }

void Status(const char* utf8) { SBAR_Printf("%s", DsnSjis(utf8).c_str()); }

// One export from the confirmation on.
class Export {
 public:
  Export(DDMContext* ctx, const SpectraExportRun& run) : ctx_(ctx), run_(run), owner_(run.owner) {}
  // Works through the stages in file order: questions, summary files, design file sections,
  // wiring, commit, summary join. Each stage that stops after Prepare leaves through Fail, which
  // tells from the members below what is still open. A handle must therefore be cleared from its
  // member before Run closes it itself, or Fail would close it a second time.
  void Run();

 private:
  bool Prepare(std::string* folder, int* status);
  void Fail(int code);
  void CloseProgress() {
    if (popup_) ProgressMsg_Close(owner_, popup_);
    popup_ = nullptr;
  }
  bool TimeBlock(const std::string& start);
  bool Commit();
  std::string WrittenText(const char* eol) const;

  DDMContext* ctx_;
  // Held by reference, not copied: the caller's run must live until Run returns. OutlineAdvice
  // still reads its level list during a failure.
  const SpectraExportRun& run_;
  plat::Hwnd owner_;
  // The open SpOut.TMP. Null means it was not made or Run has already closed it, and Fail then
  // stops after its report instead of writing to it.
  DsnFile* tmp_ = nullptr;
  DsnFile* out_ = nullptr;  // the design or the wiring file while one is open
  void* popup_ = nullptr;
  std::string tmpPath_, sumPath_;
  std::string folder_;                // where the files go (stored form)
  std::vector<std::string> written_;  // the names of the files written there
  ExchangeWorkFile dsnWork_, wiringWork_;
};

// The folder of the run's files as this system names it, and each file
// written there: the user finds them without knowing where the export puts
// its files.
std::string Export::WrittenText(const char* eol) const {
  std::string out = "出力先: " + plat::NativePath(folder_) + eol;
  for (const std::string& name : written_) out += "  " + plat::FromSjis(name) + eol;
  return out;
}

// False means the user or a check stopped the command before a file was opened, so Run just
// returns without cleanup. On true, *status is the input of DsnSummaryFilesOpen: 1 asks for the
// Cfg subfolder, 0 uses the folder as it is.
bool Export::Prepare(std::string* folder, int* status) {
  const DsnLevelList& list = run_.list;
  const int v = run_.variant;
  // The box names the kinds still without a level and where they are chosen,
  // so a newcomer knows what to set.
  std::string missing;
  // Collects every lacking kind before the box is shown, joined with "、". With neither a signal
  // nor a board outline level chosen the list reads "Signal、基板外形". The wiring outline is demanded
  // for variant 0 only.
  const auto need = [&](int16_t kind, const char* name) {
    if (!HasChosen(list, kind)) missing += (missing.empty() ? "" : "、") + std::string(name);
  };
  need(kDsnSignal, "Signal");
  if (v == 0) need(kDsnWiringOutline, "配線外形");
  need(kDsnBoardOutline, "基板外形");
  if (!missing.empty()) {
    plat::MessageBeep(plat::MB_ICONERROR);
    ErrorBox(owner_, (std::string(kLevelsWrong) + "\n未設定: " + missing + "（パネルの種類を選び、レベル指定で層を選んでください）").c_str());
    return false;
  }
  int16_t relay = 0;
  if (v == 0 && SpectraRelayViaCount(ctx_, owner_, &relay) != 0) return false;
  const std::string text = SpectraConfirmText(ctx_, list, v, relay) + "設定を確認して下さい。処理を開始しますか？\r\n";
  plat::MessageBeep(plat::MB_OK);
  if (plat::MessageBox(owner_, text, "設定状況確認", plat::MB_YESNO) != plat::IDYES) return false;
  if (v == 0) {
    *status = SpectraFolderDecide(run_.boardFolder, folder);
  } else {
    *folder = WithSeparator(run_.boardFolder);
    *status = 0;
  }
  return true;
}

void Export::Run() {
  std::string folder;
  int status = 0;
  if (!Prepare(&folder, &status)) return;
  const DsnLevelList& list = run_.list;
  const int v = run_.variant;

  // status changes meaning across this call: going in it selects the Cfg subfolder, coming out it
  // is nonzero on failure. folder may also gain "Cfg\", so the paths below must be built after the
  // call, not before.
  tmp_ = DsnSummaryFilesOpen(owner_, &status, &folder);
  tmpPath_ = folder + "SpOut.TMP";
  sumPath_ = folder + "SpOut.SUM";
  if (status != 0) return Fail(kDsnOpenFailed);

  folder_ = folder;
  const std::string dsnName = run_.boardName.empty() ? "SPECTRA.DSN" : run_.boardName + ".DSN";
  const std::string dsnPath = folder + dsnName;
  // Taken before the overwrite question, so the start time in the summary includes the time the
  // user needs to answer it.
  const std::string start = DsnTimeText(plat::ClockLocalTime());
  out_ = DsnDesignFileOpen(owner_, &status, tmp_, dsnPath, &dsnWork_);
  if (status != 0) return Fail(status);

  if (const int r = DsnSummaryLevelsWrite(owner_, tmp_, list)) return Fail(r);

  MAIN_SetCursorKind(kWaitCursor);
  // DsnRun() outlives a single export, so the flag of an earlier run has to be cleared before the
  // sections are written. Its value at the end decides between the error question and the normal
  // message.
  DsnRun().errorFlag = 0;
  PutU(DsnRun().errorList, "エラー：\r\n");
  popup_ = ProgressMsg_Open(owner_);
  if (popup_)
    ProgressMsg_SetText(owner_, popup_, v == 0 ? "スペクトラ用ファイル出力中　....." : "BoardSim用ファイル出力中　.....");

  Status("ストラクチャーセクション 出力中");
  if (const int r = DsnStructureWrite(owner_, out_, tmp_, list, v)) return Fail(r);
  if (const int r = DsnPlacementLibraryWrite(owner_, out_, tmp_, list, v)) return Fail(r);
  // The network writer opens the design file again by its path and appends to it, so this handle
  // has to be closed first. out_ is cleared before the close so that a failing close does not make
  // Fail close the same file again.
  DsnFile* dsn = out_;
  out_ = nullptr;
  if (!DsnFileClose(owner_, dsn)) {
    ErrorBox(owner_, kCloseError);
    return Fail(kDsnCloseFailed);
  }

  Status("ネット 出力中");
  // The path is that of the work file. Under the final name there is still the previous design
  // file, or none, until Commit.
  if (const int r = DsnNetTmpPrepare(owner_, tmp_, dsnWork_.Path().c_str(), v)) return Fail(r);

  if (v == 0) {
    // Both checks answer 0 for "found" and -1 for "none", the reverse of a truth value. The wiring
    // file is skipped only when there is neither wiring nor a plane; one of them is enough to
    // write it.
    if (DsnWiringPresent(ctx_, list) != 0 && DsnPlanePresent(list) != 0) {
      CloseProgress();
    } else {
      // A board without a name gets the design file's name for its wiring
      // too, never a bare ".W".
      const std::string wName = (run_.boardName.empty() ? "SPECTRA" : run_.boardName) + ".W";
      const std::string wPath = folder + wName;
      if (wiringWork_.Begin(wPath)) out_ = DsnFileOpen(owner_, wiringWork_.Path().c_str(), kDsnWrite, kDsnCreateAlways);
      if (!out_) {
        ErrorBox(owner_, "プリアサイン用ファイルオープンエラー");
        // The box above has already named the problem, so the cleanup runs with code 0. It still
        // drops the finished design work file, and the previous design file stays in place.
        return Fail(0);
      }
      Status("プリアサイン 出力中");
      const int r = DsnWiringWrite(owner_, out_, tmp_, list);
      // Closed before r is looked at, so the progress window is gone either way. CloseProgress
      // clears popup_, and the second call inside Fail does nothing.
      CloseProgress();
      if (r) return Fail(r);
      DsnFile* w = out_;
      out_ = nullptr;
      if (!DsnFileClose(owner_, w)) {
        ErrorBox(owner_, kCloseError);
        return Fail(kDsnCloseFailed);
      }
      written_.push_back(wName);
    }
  } else {
    Status("プリアサイン 出力中");
    out_ = DsnFileOpen(owner_, dsnWork_.Path().c_str(), kDsnWrite, kDsnOpenAlways);
    // A failure here does not stop the export: it is kept in errorFlag, the file is still
    // completed and committed, and the user is asked at the end whether to see the errors.
    if (const int r = DsnWiringWriteBoardSim(owner_, out_, tmp_, list)) DsnRun().errorFlag = r;
    // For variant 1 the network section leaves the "(PCB" open so that the wiring can follow it;
    // this bracket closes it. For variant 0 the network section has already written it.
    Put(out_, ")\n");
    CloseProgress();
    DsnFile* d = out_;
    out_ = nullptr;
    if (!DsnFileClose(owner_, d)) {
      ErrorBox(owner_, kCloseError);
      return Fail(kDsnCloseFailed);
    }
  }

  if (!Commit()) return Fail(kDsnCloseFailed);
  // Put in front because the wiring file may have been entered earlier. For a board DEMO the list
  // reads DEMO.DSN, DEMO.W, SpOut.SUM. It is shown only after Commit, when these names hold the
  // new files.
  written_.insert(written_.begin(), dsnName);
  written_.push_back("SpOut.SUM");
  if (!Put(tmp_, DsnSjis(("\r\n" + WrittenText("\r\n")).c_str())) || !TimeBlock(start) || !Put(tmp_, kRule) || !Put(tmp_, kRule)) return Fail(DsnSummaryWriteFailed(owner_));
  if (DsnRun().errorFlag == 0) PutU(DsnRun().errorList, "    無\r\n");
  // Both summary files must be closed before the join, which opens them again by path. The result
  // of the first close is kept and tested after the second, so a failure of one does not leave the
  // other open.
  DsnFile* sum = DsnRun().errorList;
  DsnRun().errorList = nullptr;
  const bool sumClosed = DsnFileClose(owner_, sum) == 1;
  DsnFile* tmp = tmp_;
  tmp_ = nullptr;
  if (!DsnFileClose(owner_, tmp) || !sumClosed) return Fail(kDsnCloseFailed);

  if (!DsnSummaryJoin(owner_, tmpPath_, sumPath_, v == 1 ? "SimOut" : "DSN OUT")) return Fail(kDsnCloseFailed);
  plat::os::Unlink(plat::NativePath(tmpPath_));
  DsnRun().listFilePath = sumPath_;

  if (DsnRun().errorFlag != 0) {
    plat::MessageBeep(plat::MB_ICONERROR);
    if (plat::MessageBox(owner_, "エラーがありました 表示しますか？\n\n" + WrittenText("\n"), "DSN OUT",
                         plat::MB_YESNO | plat::MB_ICONERROR) == plat::IDYES)
      DsnErrorDialogShow(owner_);
  } else {
    plat::MessageBeep(plat::MB_OK);
    plat::MessageBox(owner_, "正常終了しました ［確認］\n\n" + WrittenText("\n"), "DSN OUT", plat::MB_OK);
  }
}

// Each line is tried even when an earlier one failed, and the result is true only if all were
// written. DsnTimeText brings its own line end, so none is added here.
bool Export::TimeBlock(const std::string& start) {
  bool ok = Put(tmp_, std::string("\r\n") + kRule);
  ok = Put(tmp_, " Start  Time  " + start) && ok;
  ok = Put(tmp_, " Report Time  " + DsnTimeText(plat::ClockLocalTime())) && ok;
  return Put(tmp_, kRule) && ok;
}

// An empty wiring path means no wiring file was begun, and that counts as success. When the design
// file cannot be put in place, the wiring file is not tried. errno is read straight after the
// failing step, so no other call may come between.
bool Export::Commit() {
  if (dsnWork_.Commit() && (wiringWork_.Path().empty() || wiringWork_.Commit())) return true;
  ErrMsgFormat(owner_, errno, "DSN OUT");
  return false;
}

// The order matters: the open section file is closed before its work file is dropped, and the
// error list, which is SpOut.SUM, is closed before the join opens that file again. The progress
// window goes before any box is shown. DsnRun().errorList is cleared so that no later code uses
// the closed file.
void Export::Fail(int code) {
  CloseProgress();
  DsnFileClose(owner_, out_);
  out_ = nullptr;
  dsnWork_.Drop();
  wiringWork_.Drop();
  DsnFileClose(owner_, DsnRun().errorList);
  DsnRun().errorList = nullptr;
  const bool outline = code == kDsnNoWiringOutline || code == kDsnNoBoardOutline;
  // The returned code replaces the one passed in and decides what follows. Only the two outline
  // stops carry the advice on levels.
  code = DsnResultReport(owner_, code, outline ? OutlineAdvice(run_.list, code) : std::string());
  if (!tmp_) return;
  // A summary that takes no more text turns any result into a write failure, which moves the run
  // to the branch that joins the files and points the user to the summary.
  if (!Put(tmp_, kRule) || !Put(tmp_, kRule)) code = kDsnWriteFailed;
  DsnFile* tmp = tmp_;
  tmp_ = nullptr;
  if (code != kDsnWriteFailed) {
    DsnFileClose(owner_, tmp);
    return;
  }
  plat::MessageBeep(plat::MB_ICONINFORMATION);
  plat::MessageBox(owner_, run_.variant == 1 ? "サマリファイルを参照してください" : "SpOut.sum ファイルを参照してください", "",
                   plat::MB_OK | plat::MB_ICONINFORMATION);
  const bool closed = DsnFileClose(owner_, tmp) == 1;
  if (!closed || !DsnSummaryJoin(owner_, tmpPath_, sumPath_, "DSN OUT")) {
    DsnResultReport(owner_, kDsnCloseFailed);
    return;
  }
  plat::os::Unlink(plat::NativePath(tmpPath_));
  DsnRun().listFilePath = sumPath_;
}

// ---- The command ----------------------------------------------------------

plat::Hwnd PanelWindow() {
  plat::Hwnd w = nullptr;
  // The window is written into a local through a reference, so this relies on the call returning
  // only after the UI thread has run the function.
  plat::CallOnUiThread([&] { w = PANEL_Window(MAIN_GetState(), kSpectraLevelPanelNo); });
  return w;
}

// Before the command ends: the panel's choices on again.
void EndCommand(int variant) {
  plat::Hwnd panel = PanelWindow();
  if (variant == 0)
    DsnPanelEnable(panel, 1);
  else
    DsnPanelEnableSimKinds(panel, 1);
}

StepNext Start(StepCmd& c, int variant) {
  const plat::Hwnd view = SHELL_Port().ViewWindow();
  if (variant == 1) {
    DsnPanelEnableSimKinds(PanelWindow(), 0);
    // Edits the panel's own list, not a copy: chosen via keepout, wiring keepout and wiring
    // outline levels lose both kind and mark. EndCommand only enables the controls again; it does
    // not bring these choices back.
    SpectraLevels_Edit([](DsnLevelList& l) {
      for (DsnLevelEntry& e : l.entries)
        if (e.chosen() && (e.kind == kDsnViaKeepout || e.kind == kDsnWiringKeepout || e.kind == kDsnWiringOutline)) {
          e.kind = 0;
          e.flags &= ~kDsnChosen;
        }
    });
    SHELL_Port().ViewCursorToCenter();
    int x = 0, y = 0;
    if (SHELL_Port().PointerInView(&x, &y)) SHELL_Port().SetPointerPos(x, y + 45);
    plat::MessageBox(view,
                     "BordSim用ｺﾝﾊﾞｰﾄを開始します\n\nＤＲＣネット比較有りでエラーが無く\n"
                     "信号線データになっていることを御確認ください\n",
                     "BoardSimConverterご注意", plat::MB_OK);
  }
  DataPH* levels = TLV_Get_TlvClass();
  if (!levels || TLV_Get_Layer_UseNum(levels) == 0) {
    plat::MessageBeep(plat::MB_ICONERROR);
    ErrorBox(view, "ファイル－ＰＣＢ情報－層数が設定されていません 処理を中断します");
    // Takes back what this function switched off at its start. Variant 0 has nothing to undo here,
    // because its panel is disabled only after the user says yes.
    if (variant == 1) DsnPanelEnableSimKinds(PanelWindow(), 1);
    plat::CallOnUiThread([] { PANEL_Hide(); });
    DIN_CloseRequestsPrompt(0, nullptr);
    FUNC_End(c.row);
    return StepNext::kStay;
  }
  c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, 0);
  plat::CallOnUiThread([] { PANEL_Show(kSpectraLevelPanelNo); });
  return StepNext::kStay;
}

// Yes writes the files under a working prompt; the command then ends.
StepNext ExportAnswered(StepCmd& c, int variant) {
  c.CloseTop();
  if (c.Push(DIN_REQ_NONE, PROMPT_WORKING, 0)) {
    DIN_LockStack();
    // The request stack is locked while its top entry is changed; the pointer must not be used
    // after the unlock.
    if (DinRequest* top = DIN_TopRequest()) top->cursorKind = kWaitCursor;
    DIN_UnlockStack();
  }
  // The export sets the wait cursor itself but does not put the old one back. Keeping it here
  // restores it on each way out of SpectraExport, failures included.
  const int cursor = MAIN_SetCursorKind(kWaitCursor);
  if (variant == 0) DsnPanelEnable(PanelWindow(), 0);
  SpectraExportRun run;
  run.variant = variant;
  run.owner = SHELL_Port().ViewWindow();
  run.boardFolder = Exchange_DesignFolder(c.ctx);
  run.boardName = Exchange_DesignName(c.ctx);
  run.list = SpectraLevels_Copy();
  SpectraExport(c.ctx, run);
  MAIN_SetCursorKind(cursor);
  return StepNext::kEnd;
}

// One question: yes exports, no ends. Finish waits, back passes to the menu
// selection; no coordinate-input mode is switched off.
StepCommand DsnOut(int variant) {
  StepCommand d;
  d.steps = {{.step = 0,
              .yes = [variant](StepCmd& c, const StepAns&) { return ExportAnswered(c, variant); },
              .no = [](StepCmd&, const StepAns&) { return StepNext::kEnd; },
              .finish = StepStay,
              .back = [](StepCmd&, const StepAns&) { return StepNext::kPass; },
              .closable = 0}};
  d.start = [variant](StepCmd& c, int) { return Start(c, variant); };
  d.finish = [variant](StepCmd&) { EndCommand(variant); };
  d.panel = true;
  d.modesFirst = false;
  d.passOn = kMenuState;
  d.cursorJump = false;
  return d;
}

// The variant is a template argument so that each command has its own static StepCommand. With an
// ordinary parameter, the one static object would keep the variant of whichever command ran first.
template <int variant>
int Handler(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = DsnOut(variant);
  return StepCommandCall(row, flag, req, d);
}

}  // namespace

// ---- Folders and files ------------------------------------------------------

std::string SpectraRouterFolder(const std::string& boardFolder) {
  std::string f = boardFolder;
  // A network path has no drive, so it counts as C: "\\srv\pcb" becomes "C:\rv\pcb". The damaged
  // rest does no harm, since only the first three characters are used and the result is
  // "C:\Specctra\".
  if (f.size() >= 2 && f[0] == '\\' && f[1] == '\\') f = "C:\\" + (f.size() > 3 ? f.substr(3) : std::string());
  // A folder shorter than a drive root (a board never saved) counts as C.
  const std::string root = f.size() >= 3 ? f.substr(0, 3) : std::string("C:\\");
  return root + "Specctra\\";
}

// The result is the status that DsnSummaryFilesOpen expects. For a board in "D:\Boards\", an
// existing "D:\Specctra\" gives that folder and 1; otherwise the files go to "D:\" with 0. Where
// the drive root maps to the system root "/", the board's own folder is used. A folder that cannot
// be examined counts as absent.
int SpectraFolderDecide(const std::string& boardFolder, std::string* folder) {
  const std::string routerFolder = SpectraRouterFolder(boardFolder);
  if (plat::NativePath(routerFolder.substr(0, 3)) == "/") {
    *folder = WithSeparator(boardFolder);
    return 0;
  }
  std::error_code ec;
  if (fs::is_directory(plat::NativePath(routerFolder), ec)) {
    *folder = routerFolder;
    return 1;
  }
  *folder = routerFolder.substr(0, 3);
  return 0;
}

DsnFile* DsnSummaryFilesOpen(plat::Hwnd owner, int* status, std::string* folder) {
  std::string f = *folder;
  if (*status == 1) {
    f += "Cfg\\";
    std::error_code ec;
    // The result is not tested: the folder may exist already, and if it could not be made, opening
    // SpOut.TMP in it fails and is reported below.
    fs::create_directory(plat::NativePath(f), ec);
  }
  DsnFile* tmp = DsnFileOpen(owner, (f + "SpOut.TMP").c_str(), kDsnWrite, kDsnCreateAlways);
  *folder = f;
  if (!tmp) {
    plat::MessageBeep(plat::MB_ICONERROR);
    ErrorBox(owner, "サマリ・ファイルがオープンできません。処理を中断します。");
    *status = 1;
    return nullptr;
  }
  DsnRun().listFilePath = f + "SpOut.SUM";
  DsnRun().errorList = DsnFileOpen(owner, DsnRun().listFilePath.c_str(), kDsnWrite, kDsnCreateAlways);
  // SpOut.TMP is open at this point and is returned in spite of the error status, so the caller
  // must still close it; Fail does this through tmp_.
  if (!DsnRun().errorList) {
    plat::MessageBeep(plat::MB_ICONERROR);
    ErrorBox(owner, "テンポラリ・ファイルがオープンできません。処理を中断します。");
    *status = 1;
    return tmp;
  }
  *status = 0;
  return tmp;
}

// The question concerns the final name, while the text goes to the work file beside it, so saying
// yes does not yet touch the existing file. A declined question leaves through its own status
// before the work file is begun.
DsnFile* DsnDesignFileOpen(plat::Hwnd owner, int* status, DsnFile* tmp, const std::string& path,
                           ExchangeWorkFile* work) {
  std::error_code ec;
  if (fs::exists(plat::ResolveExisting(plat::NativePath(path)), ec)) {
    plat::MessageBeep(plat::MB_ICONINFORMATION);
    const std::string text = plat::FromSjis(path) + " は既に存在します。\r\n上書きしますか？";
    if (plat::MessageBox(owner, text, "確　認", plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) {
      *status = kDsnOverwriteDeclined;
      return nullptr;
    }
  }
  DsnFile* f = work->Begin(path) ? DsnFileOpen(owner, work->Path().c_str(), kDsnWrite, kDsnCreateAlways) : nullptr;
  if (f) {
    *status = 0;
    return f;
  }
  plat::MessageBeep(plat::MB_ICONERROR);
  ErrorBox(owner, "ファイルがオープンできません。処理を中断します。");
  work->Drop();
  *status = kDsnOpenFailed;
  // The reason is also noted in the summary. If even that cannot be written, the status becomes
  // kDsnWriteFailed, and the cleanup takes the path for an unwritable summary.
  if (!PutU(tmp, "アウト・ファイルオープンエラー 処理を中断します\r\n")) {
    plat::MessageBeep(plat::MB_ICONERROR);
    ErrorBox(owner, "アウト・ファイルオープンエラー 処理を中断します");
    *status = kDsnWriteFailed;
  }
  return nullptr;
}

int DsnSummaryLevelsWrite(plat::Hwnd owner, DsnFile* tmp, const DsnLevelList& list) {
  PutU(tmp, (std::string("\r\n") + kRule + "出力レベル\r\n").c_str());
  // The label is converted to CP932 before the names are added, because Names already returns
  // CP932 and converting the joined text would garble them.
  bool ok = Put(tmp, DsnSjis("Signal    ： ") + Names(list, kDsnSignal) + "\r\n");
  if (HasChosen(list, kDsnPower)) ok = Put(tmp, DsnSjis("Power     ： ") + Names(list, kDsnPower) + "\r\n") && ok;
  ok = Put(tmp, DsnSjis("配線外形  ： ") + Names(list, kDsnWiringOutline) + "\r\n") && ok;
  ok = Put(tmp, DsnSjis("基板外形  ： ") + Names(list, kDsnBoardOutline) + "\r\n") && ok;
  if (!ok) return DsnSummaryWriteFailed(owner);
  // Checked after the lines are written, so the summary shows which kinds were empty. The wiring
  // outline is not tested, since variant 1 works without one.
  if (!HasChosen(list, kDsnSignal) || !HasChosen(list, kDsnBoardOutline)) {
    plat::MessageBeep(plat::MB_ICONERROR);
    ErrorBox(owner, kLevelsWrong);
    PutU(DsnRun().errorList, (std::string(kLevelsWrong) + "\r\n" + kRule).c_str());
    return kDsnNoLevels;
  }
  return 0;
}

// Returns 0 when a chosen signal level has wiring and -1 when none has. Line figures that carry a
// net are looked at first, then the lines of the net groups. Without a context only the figures
// are searched.
int DsnWiringPresent(DDMContext* ctx, const DsnLevelList& list) {
  SelCondition* cond = ctx ? DDM_CleateSelCondition(ctx, nullptr, kPageCodeNetGroup, 0, 0, 0, nullptr, nullptr, 0)
                           : nullptr;
  SelectObj* nets = cond ? DDM_GetNetGroups(ctx, cond) : nullptr;
  int found = -1;
  for (const DsnLevelEntry& e : list.entries) {
    if (e.kind != kDsnSignal || !e.chosen() || found == 0) continue;
    for (DataPH* p = dam_NextPage(nullptr, kKindFigLines, 1, e.level); p && found != 0;
         p = dam_NextPage(p, kKindFigLines, 1, e.level)) {
      const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(p));
      for (int32_t i = 0, n = FigPageRecordCount(p, sizeof(QNFigRec)); i < n; ++i) {
        const QNFigRec& r = recs[i];
        if (FigIsDeleted(r)) continue;
        // Both 0 and -1 stand for no net, and either field is enough: lgNet -1 with phNet 7
        // counts, lgNet 0 with phNet -1 does not. The break leaves only this page; the loops
        // outside test found to stop as well.
        if ((r.lgNet != -1 && r.lgNet != 0) || (r.phNet != -1 && r.phNet != 0)) {
          found = 0;
          break;
        }
      }
    }
    if (found != 0 && nets) {
      DDMLHead* lines = DDM_SigToDDML(ctx, nets, e.level, 0);
      if (lines && lines->count > 0) found = 0;
      MemFree(nullptr, lines, "DsnWiringPresent");
    }
  }
  if (nets) DDM_SelectObjFree(ctx, nets);
  if (cond) DDM_DelSelCondition(ctx, cond);
  return found;
}

int DsnPlanePresent(const DsnLevelList& list) {
  constexpr uint16_t kFillGone = 0x8000;
  for (const DsnLevelEntry& e : list.entries) {
    if (e.kind != kDsnSignal || !e.chosen()) continue;
    // Stops at the first page without the kFillGone bit whose key 3 is above zero, and returns 0
    // like DsnWiringPresent.
    for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 1, e.level); p; p = dam_NextPage(p, kKindPlanes, 1, e.level))
      if (!(dam_Get_status_of_DataPH(p) & kFillGone) && dam_Get_key_of_DataPH(p, 3) > 0) return 0;
  }
  return -1;
}

std::string DsnTimeText(const std::tm& t) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // A weekday or month out of range falls back to the first name, so the tables are not read past
  // their ends. The names are fixed English ones, whatever the locale; day 5 is padded to " 5" and
  // tm_year 99 prints as 1999.
  const int wday = t.tm_wday >= 0 && t.tm_wday < 7 ? t.tm_wday : 0;
  const int mon = t.tm_mon >= 0 && t.tm_mon < 12 ? t.tm_mon : 0;
  return DsnFmt("%s %s %2d %02d:%02d:%02d %04d\r\n", kDays[wday], kMonths[mon], t.tm_mday, t.tm_hour, t.tm_min,
                t.tm_sec, t.tm_year + 1900);
}

int SpectraRelayViaCount(DDMContext* ctx, plat::Hwnd owner, int16_t* count) {
  *count = 0;
  if (DDM_GetDefViaUse(ctx)) {
    if (const int r = DsnViaNameList(ctx, owner, nullptr, 0, count)) return r;
  }
  void* vias = DDM_Open_ViaTable(ctx);
  if (!vias) return 0;
  // Starts at 1, so entry 0 is not counted. The loop adds to the count that DsnViaNameList may
  // have left above; it does not start again from zero.
  for (int32_t k = 1; k < TVT_Get_ViaTbl_UseNum(vias); ++k) {
    const QNViaTblRec* r = TVT_Get_QNViaTblRec(vias, k);
    if (r && r->setMode != 0 && ViaRec_GetField4(r) != 0) ++*count;
  }
  return 0;
}

std::string SpectraConfirmText(DDMContext* ctx, const DsnLevelList& list, int variant, int relayVias) {
  auto names = [&](int kind) { return plat::FromSjis(Names(list, kind)); };
  std::string text = "\r\n出力レベル\r\n\r\nSignal      ： " + names(kDsnSignal);
  if (HasChosen(list, kDsnPower)) text += "\r\nPower      ： " + names(kDsnPower);
  if (variant == 0) text += "\r\n配線外形  ： " + names(kDsnWiringOutline);
  text += "\r\n基板外形  ： " + names(kDsnBoardOutline) + "\r\n\r\n";
  if (variant != 0) return text;
  // The rules shown are those of the first chosen signal level in list order, not of every level.
  // If none is chosen, level 0 is asked for.
  int16_t first = 0;
  for (const DsnLevelEntry& e : list.entries)
    if (e.kind == kDsnSignal && e.chosen()) {
      first = e.level;
      break;
    }
  // -1 marks a value that could not be read. It is divided like a real one below, so a missing
  // rule shows as a negative grid.
  double viaGrid = -1, wireGrid = -1;
  if (RuleHaisen* h = ctx ? TRL_GetHaisenRule(ctx, first) : nullptr) {
    viaGrid = h->viaGrid;
    wireGrid = h->wireGrid;
    MemFree(nullptr, h, "SpectraConfirm");
  }
  auto clearance = [&](int32_t b, int32_t c) {
    return ctx ? TRL_GetClearance(ctx, first, TRL_MakeClearanceCode(0x2000000, b, c)) : -1;
  };
  text += DsnFmt("中継ＶＩＡ個数 =%d\r\n\r\n", relayVias);
  text += DsnFmt("ＶＩＡグリッド =%.4lf\r\n\r\n", viaGrid / kUnitsPerMm);
  text += DsnFmt("ワイヤーグリッド =%.4lf\r\n\r\n", wireGrid / kUnitsPerMm);
  text += DsnFmt("基本クリアランス =%.4lf\r\n\r\n", clearance(32, 32) / kUnitsPerMm);
  text += DsnFmt("配線-領域    ｸﾘｱﾗﾝｽ=%.4lf\r\n\r\n", clearance(48, 32) / kUnitsPerMm);
  text += DsnFmt("VIA-PIN,SMD ｸﾘｱﾗﾝｽ=%.4lf\r\n\r\n", clearance(18, 17) / kUnitsPerMm);
  return text;
}

// Adds the text of SpOut.TMP to SpOut.SUM, which already holds the error list; both must be closed
// by the caller beforehand. The result is 0 only when a close fails. Files that cannot be opened
// or read are reported here and are not part of the result.
int DsnSummaryJoin(plat::Hwnd owner, const std::string& tmpPath, const std::string& sumPath,
                   const char* readCaption) {
  DsnFile* sum = DsnFileOpen(owner, sumPath.c_str(), kDsnWrite, kDsnOpenExisting);
  if (!sum) {
    plat::MessageBeep(plat::MB_ICONERROR);
    ErrorBox(owner, "ファイルがオープンできません");
    return 1;
  }
  DsnFile* tmp = DsnFileOpen(owner, tmpPath.c_str(), kDsnRead, kDsnOpenExisting);
  if (!tmp) {
    plat::MessageBeep(plat::MB_ICONERROR);
    ErrorBox(owner, "ファイルがオープンできません");
    return DsnFileClose(owner, sum);
  }
  // Whole lines, however long: each loses its own line end (and the CR
  // before it) and gets CR LF; an unended last line is copied as it is.
  std::string out, line;
  // Chunks may end anywhere, and line keeps its text from one to the next. If a chunk ends in "ab"
  // and CR and the next begins with LF, the CR is still found at the end of line and removed.
  std::vector<char> chunk(1 << 16);
  uint64_t at = 0;
  for (;;) {
    const long long n = plat::os::ReadAt(tmp->fd, at, chunk.data(), chunk.size());
    if (n < 0) {
      plat::MessageBeep(plat::MB_ICONERROR);
      plat::MessageBox(owner, "ファイルが読み込みエラーです", readCaption, plat::MB_OK);
      // Leaves only the reading loop: the lines collected up to the error are still written and
      // both files closed.
      break;
    }
    if (n == 0) break;
    at += uint64_t(n);
    for (long long i = 0; i < n; ++i) {
      const char c = chunk[size_t(i)];
      if (c != '\n') {
        line += c;
        continue;
      }
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out += line + "\r\n";
      line.clear();
    }
  }
  out += line;
  if (!out.empty()) DsnPut(sum, out);
  const bool tmpClosed = DsnFileClose(owner, tmp) == 1;
  const bool sumClosed = DsnFileClose(owner, sum) == 1;
  return tmpClosed && sumClosed ? 1 : 0;
}

// The object lives for one export only, so no handle or file name carries over into the next run
// except through DsnRun().
void SpectraExport(DDMContext* ctx, const SpectraExportRun& run) {
  Export e(ctx, run);
  e.Run();
}

int CMD_SpectraOut(const FuncTblRec* row, int flag, DinRequest* req) { return Handler<0>(row, flag, req); }

int CMD_SpectraOutBoardSim(const FuncTblRec* row, int flag, DinRequest* req) { return Handler<1>(row, flag, req); }
