// The assign edit command: the edit dialog renames in bulk (marks, their
// removal, names by prefix) and, for the count-up, hands over to a run in
// the drawing: each picked part takes the next name of its prefix's counter,
// one step can be taken back, the panel steps the counter, and finishing the
// run opens the dialog again.
//
// NOTES ON THE DESIGN
// (1) A count-up run's state is the engine's run state (FUNC_RunState); the
//     remembered log name outlives the command (NETS_Remembered).
// (2) The last renamed part is kept by its page number, not its address: a
//     rename may re-size the page.
// (3) The log of a count-up run is open from its start to its end; its head
//     is written before the first line, again after a back took the count to 0.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/db/parts/part_records.h"
#include "core/editops/assign_support.h"
#include "core/editops/edit_batch_inverse.h"
#include "core/nets/part_change.h"
#include "editor/common/step_command.h"
#include "editor/nets/assign_edit_dialog.h"
#include "editor/nets/assign_edit_model.h"
#include "editor/nets/assign_log.h"
#include "editor/nets/nets_commands.h"
#include "editor/nets/nets_remembered.h"
#include "editor/parts/part_panels.h"
#include "editor/parts/part_pick.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace {

constexpr uint32_t kPaintAssign = 0xF0020;
constexpr char kCaption[] = "アサイン編集";

// What a run keeps between its steps (FUNC_RunState).
struct CountUpRun {
  std::unique_ptr<AssignEditSettings> s;
  TextLog* log = nullptr;
  DAMPageNo picked = 0;
  int entry = -1;
  std::string oldName;  // as logged
  int renames = 0;
  EditBatch renamed;  // the last rename, kept with its way back

  CountUpRun() = default;
  CountUpRun(const CountUpRun&) = delete;
  CountUpRun& operator=(const CountUpRun&) = delete;
  // A run ended by the engine rather than by its own end closes its log here.
  ~CountUpRun() { AclLog_Close(log); }
};

plat::Hwnd View() { return SHELL_Port().ViewWindow(); }
plat::Hwnd Panel() { return PANEL_Window(MAIN_GetState(), kAssignEditPanelNo); }

std::string NoneText() { return plat::ToSjis("ｱｻｲﾝ無し"); }
std::string Logged(const std::string& name) {
  const std::string t = AssignTrimmed(name);
  return t.empty() ? NoneText() : t;
}
std::string Carried(const std::string& logged) { return logged == NoneText() ? std::string() : logged; }

void Info(const std::string& utf8) { SHELL_Port().MessageBox(View(), utf8, kCaption, plat::MB_OK | plat::MB_ICONINFORMATION); }
void ShowCount(CountUpRun& run) {
  char text[64];
  std::snprintf(text, sizeof text, "更新個数 = %d", run.renames);
  Info(text);
}
void Repaint() { VIEW_Invalidate(nullptr, 1, 1); }

void PanelShow(const std::string& sjis, bool on) {
  AssignPanel_SetNext(plat::FromSjis(sjis));
  PANEL_Refresh(kAssignEditPanelNo);
  AssignPanel_Enable(Panel(), on ? 1 : 0);
}
void PanelBlank() { PanelShow(" ", false); }
void PanelRefresh(CountUpRun& run) {
  if (run.s && run.s->countUp.size() == 1) PanelShow(AssignCountUp_Next(run.s->countUp[0]), true);
}

void Marks(CountUpRun& run, DDMContext* ctx, bool on) {
  if (!on || !run.s) {
    DDM_ChangeAssDspFlg(ctx, nullptr, 0);
    return;
  }
  std::vector<AssignPrefixRow> rows(run.s->countUp.size());
  for (size_t i = 0; i < rows.size(); ++i)
    std::snprintf(rows[i].prefix, sizeof rows[i].prefix, "%s", run.s->countUp[i].prefix.c_str());
  const char provisional = run.s->provisional.empty() ? '\0' : run.s->provisional[0];
  const AssignEditState st{provisional, int32_t(rows.size()), rows.data()};
  DDM_ChangeAssDspFlg(ctx, &st, 1);
}

std::unique_ptr<AssignEditSettings> NewSettings(DDMContext* ctx) {
  auto s = std::make_unique<AssignEditSettings>();
  std::string& remembered = NETS_Remembered().assignLog;
  if (remembered.empty()) remembered = AclDefaultLogName(ctx);
  s->logName = remembered;
  return s;
}

void FreeRun(CountUpRun& run) {
  AclLog_Close(run.log);
  run.log = nullptr;
  run.s.reset();
  run.renames = 0;
  run.renamed = EditBatch();
  run.picked = 0;
}

// Dialog 244, then the log: true when a count-up run may start.
bool RunDialog(CountUpRun& run, DDMContext* ctx) {
  if (AssignEditDlg_Run(View(), run.s.get(), ctx, &NETS_Remembered().assignLog) != 1) return false;
  run.log = AsnLog_Open(View(), run.s->logName, run.s->append);
  return run.log != nullptr;
}

// A count-up run starts: the pick request, the panel, the marks.
void StartRun(CountUpRun& run, StepCmd& c) {
  c.Push(DIN_REQ_POINT, PROMPT_PART, 0);
  run.renamed = EditBatch();
  if (run.s->countUp.size() == 1) PanelRefresh(run);
  else PanelBlank();
  Marks(run, c.ctx, true);
  Repaint();
}

// Paints the part's assign away (mode 0) or again (mode 1).
void PaintAssign(DDMContext* ctx, DataPH* page, int mode) {
  if (SymPlace* place = DDM_ChangeAssGetSymPlace(ctx, page)) VPT_SendPaint(View(), kPaintAssign | uint32_t(mode), place);
}

bool Rename(DDMContext* ctx, DataPH* page, const std::string& name) {
  PaintAssign(ctx, page, 0);
  const int ok = DDM_ChangeSym_Assign(ctx, &page, name.c_str());
  PaintAssign(ctx, page, 1);
  return ok != 0;
}

std::string AssignOf(DataPH* page) {
  const auto* part = static_cast<const SymbolRec*>(DAM_GetPageData(page));
  return std::string(part->assignName, strnlen(part->assignName, sizeof part->assignName));
}

void Status(const std::string& from, const std::string& to) {
  const std::string text = from + plat::ToSjis("は") + to + plat::ToSjis("に更新されました。部品を指定して下さい。");
  SHELL_Port().SetStatusText(text.c_str());
}

// The last rename given back: the old name again, logged, the counter a
// step back.
void RenameBack(CountUpRun& run, DDMContext* ctx) {
  DataPH* page = run.picked ? dAM_GetPage(ctx->dam, run.picked) : nullptr;
  if (!page) return;
  const std::string current = Logged(AssignOf(page));
  if (run.renames == 0) AsnLog_WriteHead(run.log, ctx);
  AsnLog_WriteLine(run.log, current.c_str(), run.oldName.c_str());
  Rename(ctx, page, Carried(run.oldName));
  if (run.entry >= 0 && run.entry < int(run.s->countUp.size())) --run.s->countUp[size_t(run.entry)].counter;
  --run.renames;
  Status(current, run.oldName);
  PanelRefresh(run);
}

void Picked(CountUpRun& run, DDMContext* ctx, DinRequest* req) {
  int x = 0, y = 0;
  DIN_GetItemPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  run.renamed = EditBatch();  // a pick ends what back could take back
  ElemPickList* pick = PdpSymPickUnlocked(View(), x, y);
  if (!pick) return;
  DataPH* page = pick->entries[0].part;
  MemFree(nullptr, pick, kCaption);
  if (!page) return;
  const std::string old = AssignOf(page);
  const std::string key = Logged(old);
  const std::string prefix = key == NoneText() ? key : AssignPrefixOf(AssignTrimmed(old), run.s->provisional);
  int entry = -1;
  for (size_t i = 0; i < run.s->countUp.size() && entry < 0; ++i)
    if (AssignSameName(run.s->countUp[i].prefix, prefix)) entry = int(i);
  if (entry < 0) {
    Info("この部品は更新の対象外です。" + plat::FromSjis(old));
    return;
  }
  AssignCountUpEntry& e = run.s->countUp[size_t(entry)];
  const std::string next = AssignCountUp_Next(e);
  if (next.size() > kAssignNewNameMax) {
    Info("アサイン文字列が制限数を超えたので更新できません " + plat::FromSjis(next));
    return;
  }
  if (AssignNameCount(ctx, next) > 0) {
    if (SHELL_Port().MessageBox(View(), "アサインが重複したので、カウントを進めて更新しますか？ " + plat::FromSjis(next),
                                kCaption, plat::MB_OKCANCEL | plat::MB_ICONQUESTION) == plat::IDOK) {
      ++e.counter;
      PanelRefresh(run);
    }
    return;
  }
  if (!Rename(ctx, page, next)) return;
  if (run.renames == 0) AsnLog_WriteHead(run.log, ctx);
  AsnLog_WriteLine(run.log, key.c_str(), next.c_str());
  run.oldName = key;
  run.picked = DAM_GetHeaderPageNo(ctx->dam, page);
  run.entry = entry;
  ++e.counter;
  ++run.renames;
  run.renamed = EditInverseKept(ctx, [&run](DDMContext* c) { RenameBack(run, c); });
  Status(key, next);
  PanelRefresh(run);
}

// The end of a count-up run: the count, the marks off, and the dialog again.
StepNext FinishRun(CountUpRun& run, StepCmd& c) {
  DDMContext* ctx = c.ctx;
  Marks(run, ctx, false);
  Repaint();
  ShowCount(run);
  Repaint();
  AclLog_Close(run.log);
  run.log = nullptr;
  c.CloseTop();
  run.renames = 0;
  run.s = NewSettings(ctx);
  PanelBlank();
  if (!RunDialog(run, ctx)) return StepNext::kEnd;
  StartRun(run, c);
  return StepNext::kStay;
}

void StepCounter(CountUpRun& run, int up) {
  if (!run.s || run.s->countUp.empty()) return;
  AssignCountUpEntry& e = run.s->countUp[0];
  AssignCountUpEntry stepped = e;
  stepped.counter = up ? e.counter + 1 : std::max(1, e.counter - 1);
  if (stepped.counter > kAssignCounterMax || AssignCountUp_Next(stepped).size() > kAssignNewNameMax) {
    SHELL_Port().MessageBeep(plat::MB_OK);
    return;
  }
  e.counter = stepped.counter;
  PanelRefresh(run);
}

CountUpRun& RunOf(const StepCmd& c) { return FUNC_RunState<CountUpRun>(c.row); }

StepCommand AssignEditCommand() {
  StepCommand d;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.start = [](StepCmd& c, int) {
    CountUpRun& run = RunOf(c);
    run.s = NewSettings(c.ctx);
    plat::CallOnUiThread([] { PANEL_Show(kAssignEditPanelNo); });
    PanelBlank();
    if (!RunDialog(run, c.ctx)) return StepNext::kEnd;
    StartRun(run, c);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) { FreeRun(RunOf(c)); };
  // Finish ends the count-up run and asks for the next one; back first takes
  // the last rename back.
  d.steps = {{.step = 0,
              .input = [](StepCmd& c, const StepAns& a) {
                Picked(RunOf(c), c.ctx, a.req);
                return StepNext::kStay;
              },
              .finish = [](StepCmd& c, const StepAns&) { return FinishRun(RunOf(c), c); },
              .back = [](StepCmd& c, const StepAns&) {
                CountUpRun& run = RunOf(c);
                if (!run.renamed.Kept()) return FinishRun(run, c);
                run.renamed.TakeBack(c.ctx);
                return StepNext::kStay;
              },
              .terminate = [](StepCmd& c, const StepAns&) {
                CountUpRun& run = RunOf(c);
                Repaint();
                ShowCount(run);
                Marks(run, c.ctx, false);
                Repaint();
                return StepNext::kEnd;
              },
              .panel = [](StepCmd& c, const StepAns& a) {
                if (a.kind == DIN_ANS_PANEL) StepCounter(RunOf(c), a.Value());
                return StepNext::kStay;
              },
              .closable = 1}};
  return d;
}

}  // namespace

int CMD_AssignEdit(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = AssignEditCommand();
  return StepCommandCall(row, flag, req, cmd);
}
