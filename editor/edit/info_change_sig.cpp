#include "editor/edit/info_change_sig.h"

#include "core/display/display_context.h"
#include "core/editops/edit_batch_sig.h"
#include "core/editops/edit_batch_sig_shown.h"
#include "core/nets/sig_line_edit.h"
#include "core/select/net_line_catch.h"
#include "core/select/net_sel_netno.h"
#include "core/select/via_catch.h"
#include "core/tables/defvia_table.h"
#include "editor/common/element_dialogs.h"
#include "editor/shell/shell_port.h"
#include "platform/ui_thread.h"

namespace {

// The pick tolerance: 3 x 3 device pixels in design units.
FmtXY Tolerance(plat::Hwnd view) {
  DisplaySC* sc = view ? DSP_GetDisplaySC(view, nullptr, nullptr) : nullptr;
  if (!sc) return {0, 0};
  const FmtXY t = DSP_DWtoLWz(sc, 3, 3);
  DSP_ReleaseSC(view, sc);
  return t;
}

// A caught via is held in use while its dialog is up (marked as the signal
// selection marks a via) and sent with its release when it goes.
constexpr SigMarks kViaHeld{SigMarker::kSelect, 1, 0, 1};

// The caught via held by the batch and copied into a work record.
bool HoldVia(DDMContext* ctx, plat::Hwnd view, EditBatch& batch, SelectObj* sel, EdtChnWorkRec* work) {
  batch.Kind<SigEditKind>().Hold(ctx, view, sel, kViaHeld, SigSend::kRecords);
  int32_t net = -1, second = -1;
  DDM_NetSelDataNetno(ctx, sel, 0, 0, &net, &second, nullptr, nullptr);
  if (!DDM_EdtChnSigVia(ctx, sel, work)) return false;
  work->fig.phNet = second;
  work->fig.lgNet = net;
  return true;
}

}  // namespace

bool SigViaChange(DDMContext* ctx, plat::Hwnd view, SelCondition* cond, int32_t x, int32_t y) {
  SelectObj* sel = cond ? DDM_SigDispViaCatch(ctx, cond, x, y) : nullptr;
  if (!sel) return false;
  EdtChnWorkRec work{};
  EditBatch batch(view);
  if (HoldVia(ctx, view, batch, sel, &work)) {
    SigPair pair{sel, &work};
    plat::CallOnUiThread([&] {
      DDM_GetDefViaUse(ctx) ? SigViaDefViaChangeDlg_Open(view, &pair) : SigViaPinDlg_Open(view, &pair);
    });
    DDM_EdtChnSigVia_ViaNoWrite(ctx, sel, &work);
  }
  // The via's new row may change the lands and flashes round it: the whole
  // view is drawn again.
  batch.RepaintWhole();
  batch.Commit(ctx);
  DDM_SelectObjFree(ctx, sel);
  return true;
}

bool SigViaDetail(DDMContext* ctx, plat::Hwnd view, SelCondition* cond, int32_t x, int32_t y) {
  SelectObj* sel = cond ? DDM_SigDispViaCatch(ctx, cond, x, y) : nullptr;
  if (!sel) return false;
  EdtChnWorkRec work{};
  EditBatch batch(view);
  if (HoldVia(ctx, view, batch, sel, &work)) {
    ViaCompositionRec rec{work.fig.tableNo, 0, work.fig.lgNet};
    plat::CallOnUiThread([&] { ViaCompositionDlg_Open(view, &rec); });
  }
  batch.Commit(ctx);
  DDM_SelectObjFree(ctx, sel);
  return true;
}

bool SigLineChange(DDMContext* ctx, plat::Hwnd view, SelCondition* cond, int32_t x, int32_t y) {
  const FmtXY reach = Tolerance(view);
  SelectObj* sel = cond ? DDM_NetLineOrRatsCatch_WithLock(ctx, cond, x, y, reach.x, reach.y) : nullptr;
  if (!sel) return false;
  // The caught string is shown in use in its net's colour, and its whole net
  // told in use, while the dialog is up; the end of the batch gives both back.
  EditBatch batch(view);
  const int shown = batch.Kind<SigShownKind>().ShowPlain(ctx, view, sel, SigMarks{SigMarker::kNone, 1, 0, 1},
                                                         SigShownKind::Tell::kNothing);
  int32_t net = -1, second = -1;
  DDM_NetSelDataNetno(ctx, sel, 0, 0, &net, &second, nullptr, nullptr);
  batch.Kind<SigNetToldKind>().Hold(net);
  EdtChnWorkRec work{};
  const bool copied = DDM_EdtChnSigLin(ctx, sel, &work) != nullptr;
  const int32_t lineNo = work.fig.tableNo;
  if (!copied || work.fig.phNet == -1) {
    // A string without a net: given back like every other pick.
    SHELL_Port().MessageBeep(plat::MB_ICONASTERISK);
  } else {
    work.fig.status &= ~0xFFFFu;
    SigPair pair{nullptr, &work};
    plat::CallOnUiThread([&] { FigLineChangeDlg_Open(view, &pair); });
    if (work.fig.tableNo != lineNo) {
      DDM_EdtChnSigLin_UpDate(ctx, batch, view, sel, &work);
      batch.Kind<SigShownKind>().Gone(shown);
    }
  }
  batch.Commit(ctx);
  DDM_SelectObjFree(ctx, sel);
  return true;
}
