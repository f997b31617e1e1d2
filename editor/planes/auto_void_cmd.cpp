// The automatic void command: the designer picks a plane, confirms its level
// in the confirmation dialog, and the void engine replaces the plane by
// voided planes on that level. The last void can be taken back until the
// next pick or the command's end.
//
// NOTES ON THE DESIGN
// (1) Steps: 0 waiting for a plane, 2 asking whether to take the last void
//     back.
// (2) The undo record of the last void is kept in the run's state until it is
//     taken back or made final: by the next pick, a finish or an end.
// (3) The engine reports the pages it changes. The picked plane is held in an
//     edit batch while the dialog asks and the void runs; the batch tells its
//     lock and, when it stands after the run, its unlock (a plane the void
//     replaced was told deleted, which ends its lock), and repaints it.
// (4) Between its picks nothing but fills changes (another edit ends the
//     command first), so the engine's index of the signal data and parts is
//     made once per run of the command and lent to each void. A member of a
//     concurrent design may take others' changes between picks: there each
//     void reads everything afresh.
// (5) The engine writes the voided planes on the active level, but their
//     voids are cut for the elements of the plane's own level: the plane's
//     level is the output the dialog shows, and it becomes the active level
//     when the void runs (as a picked string's level does in routing).
#include <memory>
#include <cstdio>

#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch.h"
#include "core/editops/edit_batch_plane.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/void/passes/void_net_index.h"
#include "dialogs/tools/tools_dialogs.h"
#include "editor/common/step_command.h"
#include "editor/planes/auto_void_confirm_model.h"
#include "editor/planes/plane_box_list.h"
#include "editor/planes/plane_catch.h"
#include "editor/planes/plane_panels_model.h"
#include "editor/figure/fig_command.h"
#include "editor/planes/planes_commands.h"
#include "editor/planes/void_cmd_common.h"
#include "editor/planes/void_cmd_progress.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"

namespace {

constexpr int kStepPick = 0, kStepBack = 2;
constexpr char kTitle[] = "自動ボイド";

// What a run keeps between its picks (FUNC_RunState). Its end makes the last
// void final (note 2).
struct AutoVoidState {
  int16_t plane = 0;  // page number of the plane picked last
  VoidOpeBack* kept = nullptr;
  std::unique_ptr<VoidNetIndexKept> index;  // for the run of the command, when kept
};

plat::Hwnd View() { return SHELL_Port().ViewWindow(); }
void Status(const char* text) { SHELL_Port().SetStatusText(plat::ToSjis(text).c_str()); }

void Flush(AutoVoidState& av, DDMContext* ctx) {
  if (av.kept) av.kept = DDM_AutoVoidOpeBackFlush(View(), ctx, av.kept);
}

void Tell(const char* text, unsigned icon) {
  VIEW_MessageBox(View(), text, kTitle, plat::MB_OK | icon);
}

int16_t LevelOf(const DataPH* plane) { return static_cast<int16_t>(dam_Get_key_of_DataPH(plane, 1)); }

// The confirmation record: the plane's level, which is also the output's.
AutoVoidConfirm ConfirmRecord(DDMContext* ctx, const DataPH* plane) {
  AutoVoidConfirm c{};
  DataPH* levels = DDM_Open_LevelTable(ctx);
  const int16_t level = LevelOf(plane);
  const char* name = levels ? TLV_Get_LevelName(levels, level) : "";
  AutoVoidConfirm_SetLevel(c.sourceLevel, level, name);
  AutoVoidConfirm_SetLevel(c.outputLevel, level, name);
  const FmtXY centre = AutoVoidConfirm_ViewCentre(View());
  c.centreX = centre.x, c.centreY = centre.y;
  return c;
}

// The plane's level made active, so that the engine writes the result there.
void OutputOnPlaneLevel(DDMContext* ctx, const DataPH* plane) {
  DataPH* levels = DDM_Open_LevelTable(ctx);
  const int16_t level = LevelOf(plane);
  if (!levels || level <= 0 || TLV_GetActiveLevel(levels) == level) return;
  TLV_SetActiveLevel(levels, level);
  BTNBAR_FillLevelList();
  FigRepaintView();  // the active level's contrast
}

// The plane's area repainted after the engine gave its changes back (it
// tells the members itself).
void RepaintTakenBack(AutoVoidState& av, DDMContext* ctx) {
  EditBatch back(View());
  if (back.Kind<PlaneEditKind>().Follow(ctx, av.plane)) back.Kind<PlaneEditKind>().Told(0);
  back.Commit(ctx);
}

void Run(AutoVoidState& av, DDMContext* ctx, DataPH* plane, EditBatch& held) {
  OutputOnPlaneLevel(ctx, plane);
  VoidCmdProgress box(DOING_Start(View(), kTitle, 1));
  Status(" 自動ボイド処理中");
  const VoidSettings vs = VoidPanels_Settings(VoidPanels_Read(false));
  int code = 0;
  {
    std::unique_ptr<VoidNetIndexBorrow> lent;
    if (av.index) lent = std::make_unique<VoidNetIndexBorrow>(*av.index, ctx);
    av.kept = VoidCmd_Engine().autoVoid(View(), ctx, plane, &vs, box.Port(), &code);
  }
  DOING_End();
  SHELL_Port().MessageBeep(plat::MB_ICONHAND);
  held.Kind<PlaneEditKind>().Told(0);
  held.Commit(ctx);
  if (av.kept) return;
  switch (code) {
    case kVoidTooManyPoints:
      Tell("構成点数が指定を超えました.\n中止します.", plat::MB_ICONINFORMATION);
      break;
    case kVoidNotMade:
      Tell("ボイドが作成できません.\nクリアランス値を広げて下さい.", plat::MB_ICONINFORMATION);
      break;
    case kVoidCancelled:
      Tell("キャンセルボタンが押されました．\n処理を中止します", plat::MB_ICONINFORMATION);
      av.kept = DDM_AutoVoidOpeBack(View(), ctx, av.kept);
      RepaintTakenBack(av, ctx);
      break;
    default:
      Tell("自動ボイド処理中に不明なエラーが発生しました.\n中止します.", plat::MB_ICONERROR);
  }
}

void Pick(AutoVoidState& av, DDMContext* ctx, DinRequest* req) {
  DDM_Open_HoleTable(ctx);
  Flush(av, ctx);
  int x = 0, y = 0;
  DIN_GetItemPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  DataPH* plane = PzbCatchEditable(ctx, x, y);
  if (!plane) {
    SHELL_Port().MessageBeep(plat::MB_ICONINFORMATION);
    return;
  }
  av.plane = dam_GetPageNo(plane);
  EditBatch held(View());
  held.Kind<PlaneEditKind>().Touch(ctx, View(), av.plane, PlaneEditKind::Hold::kPickedInView);
  AutoVoidConfirm c = ConfirmRecord(ctx, plane);
  AutoVoidConfirmDlg(View(), &c);
  if (AutoVoidConfirm_Go(c)) {
    Run(av, ctx, dam_GetDataInPage(kKindPlanes, av.plane), held);
  } else {
    held.TakeBack(ctx);
  }
  Status(" 塗り込みを指定してください");
}


AutoVoidState& StateOf(const StepCmd& c) { return FUNC_RunState<AutoVoidState>(c.row); }

StepCommand AutoVoidCommand() {
  StepCommand d;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = kPlaneDataKind;
  d.start = [](StepCmd& c, int) {
    if (ENGENV_ConcurrentMode() == 0) StateOf(c).index = std::make_unique<VoidNetIndexKept>();
    c.Push(DIN_REQ_POINT, PROMPT_PLANE, kStepPick);
    FigPanelShow(c.ctx, kAutoVoidPanelNo);  // the panel shows the design's settings
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) {
    AutoVoidState& av = StateOf(c);
    Flush(av, c.ctx);
    av.index.reset();
  };
  d.steps = {
      // A pick that only switched a coordinate-input mode off does nothing
      // more; back offers the kept voids back before it ends.
      {.step = kStepPick,
       .input = [](StepCmd& c, const StepAns& a) {
         if (!StepModesWereOn()) Pick(StateOf(c), c.ctx, a.req);
         return StepNext::kStay;
       },
       .back = [](StepCmd& c, const StepAns&) {
         if (!StateOf(c).kept) return StepNext::kEnd;
         c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, kStepBack);
         return StepNext::kStay;
       },
       .closable = 1},
      StepQuestion(kStepBack,
                   [](StepCmd& c, const StepAns&) {
                     AutoVoidState& av = StateOf(c);
                     av.kept = DDM_AutoVoidOpeBack(View(), c.ctx, av.kept);
                     RepaintTakenBack(av, c.ctx);
                     c.CloseTop();
                     return StepNext::kStay;
                   }),
  };
  return d;
}

}  // namespace

int CMD_AutoVoid(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = AutoVoidCommand();
  return StepCommandCall(row, flag, req, cmd);
}
