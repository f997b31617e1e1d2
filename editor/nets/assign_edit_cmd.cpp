// The assign edit command: the edit dialog renames in bulk (marks, their
// removal, names by prefix) and, for the count-up, hands over to a run in
// the drawing: each picked part takes the next name of its prefix's counter,
// one step can be taken back, the panel steps the counter, and finishing the
// run opens the dialog again.
//
// NOTES ON THE DESIGN
// (1) One command runs at a time, so the run's state lives here for the
//     program run; the remembered log name outlives the command.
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
#include "core/nets/part_change.h"
#include "editor/edit/cmd_requests.h"
#include "editor/nets/assign_edit_dialog.h"
#include "editor/nets/assign_edit_model.h"
#include "editor/nets/assign_log.h"
#include "editor/nets/nets_commands.h"
#include "editor/parts/part_panels.h"
#include "editor/parts/part_pick.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace {

constexpr int kPromptPick = 48;
constexpr uint32_t kPaintAssign = 0xF0020;
constexpr char kCaption[] = "アサイン編集";

struct CountUpRun {
  std::unique_ptr<AssignEditSettings> s;
  TextLog* log = nullptr;
  int depth = 0;
  DAMPageNo picked = 0;
  int entry = -1;
  std::string oldName;  // as logged
  int renames = 0;
  bool back = false;
};
CountUpRun g;
std::string g_rememberedLog;

plat::Hwnd View() { return SHELL_Port().ViewWindow(); }
plat::Hwnd Panel() { return PANEL_Window(MAIN_GetState(), kAssignEditPanelNo); }

std::string NoneText() { return plat::ToSjis("ｱｻｲﾝ無し"); }
std::string Logged(const std::string& name) {
  const std::string t = AssignTrimmed(name);
  return t.empty() ? NoneText() : t;
}
std::string Carried(const std::string& logged) { return logged == NoneText() ? std::string() : logged; }

void Info(const std::string& utf8) { SHELL_Port().MessageBox(View(), utf8, kCaption, plat::MB_OK | plat::MB_ICONINFORMATION); }
void ShowCount() {
  char text[64];
  std::snprintf(text, sizeof text, "更新個数 = %d", g.renames);
  Info(text);
}
void Repaint() { VIEW_Invalidate(nullptr, 1, 1); }

void PanelShow(const std::string& sjis, bool on) {
  AssignPanel_SetNext(plat::FromSjis(sjis));
  PANEL_Refresh(kAssignEditPanelNo);
  AssignPanel_Enable(Panel(), on ? 1 : 0);
}
void PanelBlank() { PanelShow(" ", false); }
void PanelRefresh() {
  if (g.s && g.s->countUp.size() == 1) PanelShow(AssignCountUp_Next(g.s->countUp[0]), true);
}

void Marks(DDMContext* ctx, bool on) {
  if (!on || !g.s) {
    DDM_ChangeAssDspFlg(ctx, nullptr, 0);
    return;
  }
  std::vector<AssignPrefixRow> rows(g.s->countUp.size());
  for (size_t i = 0; i < rows.size(); ++i)
    std::snprintf(rows[i].prefix, sizeof rows[i].prefix, "%s", g.s->countUp[i].prefix.c_str());
  const AssignEditState st{g.s->provisional.empty() ? '\0' : g.s->provisional[0], int32_t(rows.size()), rows.data()};
  DDM_ChangeAssDspFlg(ctx, &st, 1);
}

std::unique_ptr<AssignEditSettings> NewSettings(DDMContext* ctx) {
  auto s = std::make_unique<AssignEditSettings>();
  if (g_rememberedLog.empty()) g_rememberedLog = AclDefaultLogName(ctx);
  s->logName = g_rememberedLog;
  return s;
}

void FreeRun() {
  AclLog_Close(g.log);
  g.log = nullptr;
  g.s.reset();
  g.renames = 0;
  g.back = false;
  g.picked = 0;
}

// Dialog 244, then the log: true when a count-up run may start.
bool RunDialog(DDMContext* ctx) {
  if (AssignEditDlg_Run(View(), g.s.get(), ctx, &g_rememberedLog) != 1) return false;
  g.log = AsnLog_Open(View(), g.s->logName, g.s->append);
  return g.log != nullptr;
}

// A count-up run starts: the pick request, the panel, the marks.
void StartRun(const FuncTblRec* row, DDMContext* ctx) {
  CmdRequests{row, g.depth}.Push(DIN_REQ_POINT, kPromptPick, 0);
  g.back = false;
  if (g.s->countUp.size() == 1) PanelRefresh();
  else PanelBlank();
  Marks(ctx, true);
  Repaint();
}

void EndCommand(const FuncTblRec* row) {
  FreeRun();
  plat::CallOnUiThread([] { PANEL_Hide(); });
  CmdRequests{row, g.depth}.End();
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

void Picked(DDMContext* ctx, DinRequest* req) {
  int x = 0, y = 0;
  DIN_GetItemPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  g.back = false;
  ElemPickList* pick = PdpSymPickUnlocked(View(), x, y);
  if (!pick) return;
  DataPH* page = pick->entries[0].part;
  MemFree(nullptr, pick, kCaption);
  if (!page) return;
  const std::string old = AssignOf(page);
  const std::string key = Logged(old);
  const std::string prefix = key == NoneText() ? key : AssignPrefixOf(AssignTrimmed(old), g.s->provisional);
  int entry = -1;
  for (size_t i = 0; i < g.s->countUp.size() && entry < 0; ++i)
    if (AssignSameName(g.s->countUp[i].prefix, prefix)) entry = int(i);
  if (entry < 0) {
    Info("この部品は更新の対象外です。" + plat::FromSjis(old));
    return;
  }
  AssignCountUpEntry& e = g.s->countUp[size_t(entry)];
  const std::string next = AssignCountUp_Next(e);
  if (next.size() > kAssignNewNameMax) {
    Info("アサイン文字列が制限数を超えたので更新できません " + plat::FromSjis(next));
    return;
  }
  if (AssignNameCount(ctx, next) > 0) {
    if (SHELL_Port().MessageBox(View(), "アサインが重複したので、カウントを進めて更新しますか？ " + plat::FromSjis(next),
                                kCaption, plat::MB_OKCANCEL | plat::MB_ICONQUESTION) == plat::IDOK) {
      ++e.counter;
      PanelRefresh();
    }
    return;
  }
  if (!Rename(ctx, page, next)) return;
  if (g.renames == 0) AsnLog_WriteHead(g.log, ctx);
  AsnLog_WriteLine(g.log, key.c_str(), next.c_str());
  g.oldName = key;
  g.picked = DAM_GetHeaderPageNo(ctx->dam, page);
  g.entry = entry;
  ++e.counter;
  ++g.renames;
  g.back = true;
  Status(key, next);
  PanelRefresh();
}

void TakeBack(DDMContext* ctx) {
  DataPH* page = g.picked ? dAM_GetPage(ctx->dam, g.picked) : nullptr;
  if (!page) return;
  const std::string current = Logged(AssignOf(page));
  if (g.renames == 0) AsnLog_WriteHead(g.log, ctx);
  AsnLog_WriteLine(g.log, current.c_str(), g.oldName.c_str());
  Rename(ctx, page, Carried(g.oldName));
  if (g.entry >= 0 && g.entry < int(g.s->countUp.size())) --g.s->countUp[size_t(g.entry)].counter;
  --g.renames;
  g.back = false;
  Status(current, g.oldName);
  PanelRefresh();
}

// The end of a count-up run: the count, the marks off, and the dialog again.
int FinishRun(const FuncTblRec* row, DDMContext* ctx) {
  Marks(ctx, false);
  Repaint();
  ShowCount();
  Repaint();
  AclLog_Close(g.log);
  g.log = nullptr;
  CmdRequests{row, g.depth}.CloseTop();
  g.renames = 0;
  g.s = NewSettings(ctx);
  PanelBlank();
  if (RunDialog(ctx)) {
    StartRun(row, ctx);
    return 0;
  }
  EndCommand(row);
  return 0;
}

void StepCounter(int up) {
  if (!g.s || g.s->countUp.empty()) return;
  AssignCountUpEntry& e = g.s->countUp[0];
  AssignCountUpEntry stepped = e;
  stepped.counter = up ? e.counter + 1 : std::max(1, e.counter - 1);
  if (stepped.counter > kAssignCounterMax || AssignCountUp_Next(stepped).size() > kAssignNewNameMax) {
    SHELL_Port().MessageBeep(plat::MB_OK);
    return;
  }
  e.counter = stepped.counter;
  PanelRefresh();
}

int Answer(const FuncTblRec* row, DDMContext* ctx, DinRequest* req) {
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT:
      Picked(ctx, req);
      return 0;
    case DIN_ANS_BACK:
      if (FUNC_ResetZahyouModes()) return 0;
      if (g.back) {
        TakeBack(ctx);
        return 0;
      }
      return FinishRun(row, ctx);
    case DIN_ANS_FINISH:
      if (FUNC_ResetZahyouModes()) return 0;
      return FinishRun(row, ctx);
    case DIN_ANS_PANEL:
      StepCounter(DIN_GetAnswerValue(req));
      return 0;
    case DIN_ANS_CLOSE:
      DIN_SetCloseReply(req, 1);
      return 0;
    case DIN_ANS_TERMINATE:
      FUNC_ResetZahyouModes();
      Repaint();
      ShowCount();
      Marks(ctx, false);
      Repaint();
      EndCommand(row);
      return 0;
    default:
      return 2;
  }
}

int Start(const FuncTblRec* row, DDMContext* ctx) {
  if (!FUNC_Begin(row)) return 0;
  g.depth = 0;
  FreeRun();
  g.s = NewSettings(ctx);
  SHELL_Port().SetButtonBarDataKind(1);
  plat::CallOnUiThread([] { PANEL_Show(kAssignEditPanelNo); });
  PanelBlank();
  if (!RunDialog(ctx)) {
    EndCommand(row);
    return 0;
  }
  StartRun(row, ctx);
  return 0;
}

}  // namespace

int CMD_AssignEdit(const FuncTblRec* row, int flag, DinRequest* req) {
  return CmdCall(flag, req, [&](DDMContext* ctx) { return Start(row, ctx); },
                 [&](DDMContext* ctx) { return Answer(row, ctx, req); });
}
