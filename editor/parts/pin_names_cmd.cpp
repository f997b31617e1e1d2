// The pin-name display command: on start the names shown so far go; with
// the all-parts option every part shows them, otherwise each part the user
// picks does, until the command ends.
#include "editor/parts/pin_names_cmd.h"

#include "core/base/heap/heap.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "editor/common/cmd_requests.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/part_pick_one.h"
#include "editor/parts/parts_commands.h"
#include "editor/shell/din_request.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_widget.h"

namespace {

constexpr int kDataKindPart = 5;

void RepaintMarked(plat::Hwnd view) {
  MinMaxRect r{};
  PdpSymMarkedRect(view, kPartPinNamesShown, 1, 1, r);
}

// The part under the snapped point shows its pin names; false when there is
// none.
bool PickPart(DDMContext* ctx, DinRequest* req) {
  int32_t x = 0, y = 0;
  DIN_GetItemSnapPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  const plat::Hwnd view = VIEW_GetHwnd();
  ElemPickList* list = PdpSymPickOne(view, x, y);
  if (!list) return false;
  DataPH* part = list->entries[0].part;
  MemFree(nullptr, list, "PdpSymPickOne");
  PdpSymRecord(part)->head |= kPartPinNamesShown;
  PdpSymInvalidate(ctx, view, part);
  return true;
}

// One call of the command on the design of the call.
int PinNames(const FuncTblRec* row, int flag, DinRequest* req, DDMContext* ctx) {
  EnvironTable* env = ENV_Of(ctx);
  if (flag == 0) {
    PdpSymPinNamesOff(VIEW_GetHwnd());
    if (!env || !ENV_GetPinNameDisp(env)) return 0;
    if (ENV_GetPinNoDispMode(ctx) != 0) {
      PdpSymPinNamesOn(VIEW_GetHwnd());
      return 0;
    }
    if (!FUNC_Begin(row)) return 0;
    SHELL_Port().SetButtonBarDataKind(kDataKindPart);
    DinRequest* r = CreateRequest(row->funcNo, DIN_REQ_POINT, 0, PROMPT_PIN_NAME_PART, 0, nullptr, 0);
    if (!r || !DIN_PushRequest(r)) FUNC_End(row);
    return 0;
  }
  DIN_SetBusy(req, 1);
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT:
      if (!PickPart(ctx, req)) SHELL_Port().MessageBeep(plat::MB_ICONASTERISK);
      DIN_SetBusy(req, 0);
      return 0;
    case DIN_ANS_FINISH:
    case DIN_ANS_BACK:
    case DIN_ANS_MENU:
    case DIN_ANS_TERMINATE:
      if (DIN_GetAnswerKind(req) != DIN_ANS_TERMINATE && FUNC_ResetZahyouModes()) {
        DIN_SetBusy(req, 0);
        return 0;
      }
      // The switch turned off ends the command too: the names go now, not
      // only when the command the switch posts gets to run (it is refused
      // while this one is still ending).
      if (!env || !ENV_GetPinNameDisp(env)) PdpSymPinNamesOff(VIEW_GetHwnd());
      DIN_CloseRequestsEnd(1, req, row);
      return 0;
    case DIN_ANS_CLOSE:
      DIN_SetCloseReply(req, 1);
      DIN_SetBusy(req, 0);
      return 0;
    default:
      DIN_SetBusy(req, 0);
      return 2;
  }
}

}  // namespace

void PdpSymPinNamesOff(plat::Hwnd view) {
  RepaintMarked(view);
  PdpSymClearFlagsAll(kPartPinNamesShown);
}

void PdpSymPinNamesOn(plat::Hwnd view) {
  PdpSymMarkPinsShown(kPartPinNamesShown);
  RepaintMarked(view);
}

int CMD_TogglePinNames(const FuncTblRec* row, int flag, DinRequest* req) {
  return CmdWithDesign([&](DDMContext* ctx) { return PinNames(row, flag, req, ctx); });
}
