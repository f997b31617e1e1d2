// The net-input command: started after the parameter dialog's OK, it asks
// "よろしいですか？[Y|N]"; yes runs the net input (after a second question
// when the run deletes the nets and with them the routed pattern).
#include "editor/common/step_command.h"
#include "editor/nets/netin_run.h"
#include "editor/nets/nets_commands.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "core/db/figures/via_kind.h"
#include "core/db/figures/pds_netin.h"

namespace {

// The confirmation is the whole command: a left click runs the net-in (after
// the question when it clears the nets), a right click declines; the engine
// may not close it and a finish or back leaves it waiting.
StepCommand NetInCommand() {
  StepCommand d;
  d.dataKind = BAR_DATA_SIGNALS;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.start = [](StepCmd& c, int) {
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, 0);
    return StepNext::kStay;
  };
  d.steps = {StepQuestion(
      0,
      [](StepCmd& c, const StepAns&) {
        const NetInSettings s = NetInSettingsGet(DDM_Open_PDSCommon(c.ctx));
        if (s.clearNets != 1 ||
            SHELL_Port().ViewMessageBox(c.view, "実行すると配線済のパターンが削除されます。よろしいですか？", "ネットイン",
                                        plat::MB_OKCANCEL) == plat::IDOK)
          NetInMain(c.view, c.ctx);
        return StepNext::kEnd;
      },
      StepEnd)};
  return d;
}

}  // namespace

int CMD_NetIn(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = NetInCommand();
  return StepCommandCall(row, flag, req, cmd);
}
