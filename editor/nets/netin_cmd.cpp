// The net-input command: started after the parameter dialog's OK, it asks
// "よろしいですか？[Y|N]"; yes runs the net input (after a second question
// when the run deletes the nets and with them the routed pattern).
#include "editor/common/cmd_requests.h"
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


int Answer(const FuncTblRec* row, DDMContext* ctx, DinRequest* req) {
  CmdRequests r{row, CmdOpenRequests(row)};
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_CLICK: {
      const plat::Hwnd view = SHELL_Port().ViewWindow();
      const NetInSettings s = NetInSettingsGet(DDM_Open_PDSCommon(ctx));
      if (s.clearNets != 1 ||
          SHELL_Port().ViewMessageBox(view, "実行すると配線済のパターンが削除されます。よろしいですか？", "ネットイン",
                                      plat::MB_OKCANCEL) == plat::IDOK)
        NetInMain(view, ctx);
      r.End();
      return 0;
    }
    case DIN_ANS_RCLICK:
      r.End();
      return 0;
    case DIN_ANS_PANEL:
      return 0;
    default:
      return 2;
  }
}

}  // namespace

int CMD_NetIn(const FuncTblRec* row, int flag, DinRequest* req) {
  auto start = [&](DDMContext*) {
    if (!FUNC_Begin(row)) return 0;
    SHELL_Port().SetButtonBarDataKind(BAR_DATA_SIGNALS);
    CmdRequests{row, CmdOpenRequests(row)}.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, 0);
    return 0;
  };
  return CmdCall(flag, req, start, [&](DDMContext* ctx) { return Answer(row, ctx, req); });
}
