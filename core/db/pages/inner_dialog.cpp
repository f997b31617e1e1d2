// The inner-layer conduction dialog's entry point: a design context for the
// length of the dialog, the enter and leave notices of concurrent design, and
// the copies between the table page and the model's working rows.
//
// NOTES ON THE DESIGN
// (1) The page is read when the dialog opens and written only after OK, and
//     then looked up again: the dialog runs the event loop, so nothing
//     taken before it is trusted after it.
// (2) The leave notice follows every enter notice, whatever the dialog ends
//     with.
// (3) One dialog at a time: an entry while the dialog is open (from another
//     thread, or from inside it) shows nothing and returns 0, so two working
//     copies never overwrite each other.
// (4) The port is set once when the dialog library loads; an entry without it
//     (a program without that library) shows nothing and changes nothing.
#include "core/db/pages/inner_dialog.h"

#include <atomic>
#include <cstring>

#include "core/concurrent/member_client.h"
#include "core/db/pages/inner_table.h"
#include "core/db/store/design_context.h"
#include "core/tables/via_table.h"

namespace {

std::atomic<InnDialogPort> g_port{nullptr};
std::atomic<bool> g_open{false};

static_assert(inn::kInnerRows == kInnerRows + 1 && inn::kInnerViaColumns == kInnerColumns &&
              inn::kInnerNameBytes == static_cast<size_t>(kInnerNameBytes));

void FromPage(const InnerTable& page, inn::InnerEditTable* t) {
  t->rowCount = page.rowCount;
  for (int i = 0; i < inn::kInnerRows; ++i) {
    const InnerTableRow& r = page.rows[i];
    inn::InnerEditRow& w = t->rows[i];
    w.rowNo = r.rowNo;
    w.reserved = r.reserved;
    w.netNo = r.netNo;
    std::memcpy(w.name, r.name, sizeof w.name);
    w.code = r.code;
    std::memcpy(w.via, r.via, sizeof w.via);
  }
}

void ToPage(const inn::InnerEditTable& t, InnerTable* page) {
  page->rowCount = t.rowCount;
  for (int i = 0; i < inn::kInnerRows; ++i) {
    const inn::InnerEditRow& w = t.rows[i];
    InnerTableRow& r = page->rows[i];
    r.rowNo = w.rowNo;
    r.reserved = w.reserved;
    r.netNo = w.netNo;
    std::memcpy(r.name, w.name, sizeof r.name);
    r.code = w.code;
    std::memcpy(r.via, w.via, sizeof r.via);
  }
}

// Runs the dialog on the open design; the count of accepted edits after OK.
int RunOn(DDMContext* ctx, InnDialogPort port, plat::Hwnd owner) {
  const InnerTable* page = DDM_Open_InnerTable(ctx);
  if (!page) return 0;
  inn::InnerEditTable work{};
  FromPage(*page, &work);
  int via_rows = TVT_Get_ViaTbl_UseNum(DDM_Open_ViaTable(ctx));
  inn::InnerDialogModel model(work, via_rows, TZMC_GetDlgLimitLevel() == 1, owner);
  if (port(model, owner) != 1 || !model.Ok(&work)) return 0;
  InnerTable* again = DDM_Open_InnerTable(ctx);
  if (!again) return 0;
  ToPage(work, again);
  return model.AcceptedEdits();
}

}  // namespace

InnDialogPort INN_SetDialogPort(InnDialogPort port) { return g_port.exchange(port); }

int INN_ModifayDlg(WPSHandle store, plat::Hwnd owner) {
  InnDialogPort port = g_port.load();
  if (!port) return 0;
  if (g_open.exchange(true)) return 0;
  int result = 0;
  if (DDMContext* ctx = DDM_Open(store)) {
    DDM_SetOwnerWnd(ctx, owner);
    TZMC_EnterDialog(1, kInnDialogId);
    result = RunOn(ctx, port, owner);
    TZMC_EnterDialog(0, kInnDialogId);
    DDM_Close(ctx);
  }
  g_open = false;
  return result;
}
