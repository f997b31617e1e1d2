// What the signal corner commands share (see corner_cmd_common.h).
#include "editor/routing/corner_cmd_common.h"

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/editops/edit_batch_sig.h"
#include "core/nets/element_lookup.h"
#include "core/nets/near_pin_via.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/sym_place.h"
#include "core/nets/sig_status.h"
#include "core/nets/connection_via_numbers.h"
#include "core/select/sel_getters.h"
#include "core/select/select_obj.h"
#include "core/tables/defvia_table.h"
#include "core/tables/via_numbers.h"
#include "editor/routing/route_cmd_support.h"
#include "editor/routing/sig_strips.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/shell_port.h"
#include "platform/ui_thread.h"

// Shows panels, switches the edge catch, turns refusal codes into messages and derives via numbers
// again for the corner commands. CornerRefused gets its text from CornerErrorText. The two restore
// functions share one pattern: remember the old number, let the core derive a new one in place,
// then report the change through SigEditKind with a copy that still carries the old number.
void CornerPanelShow(int n) {
  plat::CallOnUiThread([n] { PANEL_Show(n); });
}

void CornerEdgeCatch(int32_t on) {
  if (EnvironTable* env = ENV_Of(DDM_SessionContext())) ENV_SetEdgeCatchMode(env, on);
}

bool CornerLockOn() {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  // Without an environment table the lock counts as off.
  return env && ENV_GetLock(env) != 0;
}

std::string CornerErrorText(DDMContext* ctx, int code, bool move) {
  // Codes are matched exactly or by range, so -15 gives the net number text. The move flag rewords
  // -31 and admits -71 and -55; with move false, -55 falls through to the empty string and
  // CornerRefused only beeps.
  if (code == -52 || code == -51) return RouteText("フラッシュのないＶＩＡ又はＰＩＮが存在します。");
  if (code == -31)
    return RouteText(move ? "ライン長が指定値未満になるものがあります。" : "最小値より短くなってしまいます。");
  if (code >= -17 && code <= -13) return RouteText("ネット番号が違います。");
  if (code == -12 || code == -11) {
    char text[256];
    SigRouteErrorText(ctx, code, text);
    return text;
  }
  if (move && code == -71) return RouteText("テーパーデータが更新できません。");
  if (move && code == -55) return RouteText("同ネットＶＩＡが重複");
  return {};
}

void CornerRefused(DDMContext* ctx, int code, bool move) {
  SHELL_Port().MessageBeep(plat::MB_ICONERROR);
  const std::string text = CornerErrorText(ctx, code, move);
  if (!text.empty()) SigShowMessageStrip(0, text.c_str());
}

int SigSelDefViaCheck(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, int32_t net) {
  // Nothing to check counts as success, so 0 is left to mean a refusal.
  if (!sel || DDM_GetSelectGrpNum(ctx, sel) < 1 || DDM_GetSelectGrpDataNum(ctx, sel, 0) < 1) return 1;
  if (!DDM_GetDefViaUse(ctx)) return 1;
  for (int32_t g = 0; g < DDM_GetSelectGrpNum(ctx, sel); ++g)
    for (int32_t c = 0; c < DDM_GetSelectGrpDataNum(ctx, sel, g); ++c) {
      if (DDM_GetSelDataPagCode(ctx, sel, g, c) != kPageCodeSigString) continue;
      FmtXY a{}, b{};
      DDM_GetSelSigLinPoint(ctx, sel, g, c, &a, &b);
      const int16_t level = DDM_GetSelLineLevel(ctx, sel, g, c);
      // A refusal ends both loops at once; ends handled before it are not put back here.
      if (!DDM_SigTmpLine_DefViaViaNoUpdate(ctx, view, net, level, a.x, a.y)) return 0;
      if (!DDM_SigTmpLine_DefViaViaNoUpdate(ctx, view, net, level, b.x, b.y)) return 0;
    }
  return 1;
}

bool CornerRestorePinViaNo(DDMContext* ctx, int32_t net, int32_t element) {
  QNFigRec* pin = element ? QNPINSearch_tdm(ctx, element) : nullptr;
  if (!pin) return true;
  // Read before the call below, which works on the pin record itself; the failure path and the
  // report both need the old number.
  const int32_t old = pin->tableNo;
  DDM_SetPinNewViaNo(ctx, net, pin, 0, old, 0, 1, 1);
  void* page = nullptr;
  int32_t index = 0;
  // The part pin is looked up by net and position, yielding the page and index used to reach its
  // record.
  const QNFigRec* same = DDM_SigTmpLine_GetSamePntPin(ctx, net, pin->p.pos.x, pin->p.pos.y, &page, &index);
  void* pinPage = same ? DDM_GetSymPinPage_QnPinPage(ctx, page) : nullptr;
  if (!pinPage) {
    // Nothing may change that the part pin and the members do not learn.
    pin->tableNo = old;
    return false;
  }
  if (SymPin* sym = DDM_GetSymPinAdr_QnPin(ctx, page, index, pinPage)) sym->viaNo = pin->tableNo;
  // Copied after the change, then set back: with old 3 and new 5, before says 3 while the pin says
  // 5.
  QNFigRec before = *pin;
  before.tableNo = old;
  SigEditKind::PinViaNoChanged(net, before, pin->tableNo);
  return true;
}

void CornerRestoreViaViaNo(DDMContext* ctx, int32_t net, int32_t element) {
  SigVia* via = element ? DDM_SigViaCatch_tdm(ctx, element) : nullptr;
  if (!via) return;
  const int32_t old = via->viaNo;
  DDM_SetViaNewViaNo(ctx, net, via, 0, old, 0, 1, 1);
  // No part pin has to follow a via, so this path has no failure to undo.
  SigVia before = *via;
  before.viaNo = old;
  SigEditKind::ViaViaNoChanged(net, before);
}
