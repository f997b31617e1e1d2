// The run's net steps: the initial numbering of the pins as physical nets,
// and the deletion of the rats of routed connections.
#include <algorithm>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/page_lists.h"
#include "core/nets/rats_cleanup.h"
#include "core/select/select_obj.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_run.h"
#include "editor/shell/engine_env.h"

namespace {

// Prepares the nets for the run and clears up rats. DrcRun_InitPinNetTable resets the net table,
// enters each live pin and sets the shared number that DrcRun_NewNetNo merely reads, so it has to
// run first. DrcRun_DeleteRoutedRats works on its own context over the work store and does nothing
// when there is no store.
constexpr int32_t kFirstNewNetNo = 20000;
constexpr int32_t kNetGroupCode = 0x3030;

int32_t g_newNetNo = kFirstNewNetNo;

}  // namespace

void DrcRun_InitPinNetTable() {
  DrcNet_Reset();
  int32_t highest = -1;
  for (DataPH* p = dam_PrevPage(nullptr, kKindPartPins, 0, 0); p; p = dam_PrevPage(p, kKindPartPins, 0, 0)) {
    const int32_t n = std::min(p->cnt, FigPageRecordCount(p, sizeof(QNFigRec)));
    auto* pins = static_cast<QNFigRec*>(DAM_GetPageData(p));
    for (int32_t i = 0; i < n; ++i) {
      QNFigRec& pin = pins[i];
      if (FigIsDeleted(pin)) continue;
      pin.phNet = DrcNet_AddPin(pin.pinNo, pin.lgNet);
      highest = std::max(highest, pin.lgNet);
    }
  }
  // A highest logical net of 150 leaves 20000, while 20500 gives 20501. With no live pins
  // 'highest' is still -1 and the floor applies.
  g_newNetNo = std::max(kFirstNewNetNo, highest + 1);
}

int32_t DrcRun_NewNetNo() { return g_newNetNo; }

int DrcRun_DeleteRoutedRats(plat::Hwnd view) {
  if (!ENGENV_WorkStore()) return 1;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (SelCondition* nets = DDM_CleateSelCondition(ctx, nullptr, kNetGroupCode, 0, 0, 0, nullptr, nullptr, 0)) {
    DDM_DrcSigRatsDelLine(ctx, EditSink_Members(), nets, view);
    DDM_DelSelCondition(ctx, nets);
  }
  DDM_Close(ctx);
  return 1;
}
