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
#include "editor/common/step_command.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/part_pick_one.h"
#include "editor/parts/parts_commands.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_request.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_widget.h"

namespace {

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

// The start: the names shown so far go; with the switch off nothing more,
// with the all-parts option every part shows them. True when the user is to
// pick parts.
bool PicksParts() {
  return CmdWithDesign([](DDMContext* ctx) {
    EnvironTable* env = ENV_Of(ctx);
    PdpSymPinNamesOff(VIEW_GetHwnd());
    if (!env || !ENV_GetPinNameDisp(env)) return 0;
    if (ENV_GetPinNoDispMode(ctx) != 0) {
      PdpSymPinNamesOn(VIEW_GetHwnd());
      return 0;
    }
    return 1;
  }) != 0;
}

// Finish, back, a menu choice and terminate end the command; the first three
// switch a coordinate-input mode off first.
StepCommand PinNames() {
  const StepHook end = [](StepCmd&, const StepAns&) { return StepNext::kEnd; };
  StepCommand d;
  d.steps = {{.step = 0,
              .input =
                  [](StepCmd& c, const StepAns& a) {
                    if (!PickPart(c.ctx, a.req)) SHELL_Port().MessageBeep(plat::MB_ICONASTERISK);
                    return StepNext::kStay;
                  },
              .finish = end,
              .back = end,
              .closable = 1}};
  d.start = [](StepCmd& c, int) {
    c.Push(DIN_REQ_POINT, PROMPT_PIN_NAME_PART, 0);
    if (c.depth == 0) FUNC_End(c.row);
    return StepNext::kStay;
  };
  d.other = [](StepCmd&, const StepAns& a) {
    if (a.kind != DIN_ANS_MENU) return StepNext::kPass;
    return StepModesWereOn() ? StepNext::kStay : StepNext::kEnd;
  };
  // The switch turned off ends the command too: the names go now, not only
  // when the command the switch posts gets to run (it is refused while this
  // one is still ending).
  d.finish = [](StepCmd& c) {
    EnvironTable* env = ENV_Of(c.ctx);
    if (!env || !ENV_GetPinNameDisp(env)) PdpSymPinNamesOff(VIEW_GetHwnd());
  };
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_PARTS;
  d.cursorJump = false;
  return d;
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
  static const StepCommand d = PinNames();
  if (flag == 0 && !PicksParts()) return 0;
  return StepCommandCall(row, flag, req, d);
}
