// Reports of derived via rows (see the header).
#include "core/concurrent/member_client.h"
#include "core/nets/via_no_reports_internal.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/sym_place.h"
#include "core/tables/defvia_table.h"

// Reports a via row derived again through a copy of the record in which only the via number is put
// back, so the caller's record keeps the new one. The copy and the point are locals passed by
// address, so the sink must be done with them when its call returns. KeepPartPinViaNo writes the
// number to the part pin and reports nothing.
void ReportPinViaNo(EditSink& sink, int32_t net, int32_t element, int32_t level, int32_t last, const QNFigRec& pin,
                    int32_t old, int32_t px, int32_t py) {
  QNFigRec before = pin;
  before.tableNo = old;
  sink.Added({kPageCodeDefViaTable, 0, net, element, level, old, last, sizeof before, &before});
  const int32_t point[2] = {px, py};
  sink.Changed({kPageCodeDefViaTable, 0, net, pin.tableNo, level, 0, 0, sizeof point, point});
}

// The second report field is 1 here and 0 for a pin, and no Changed report follows.
void ReportViaViaNo(EditSink& sink, int32_t net, int32_t d, int32_t value1, int32_t value2, int32_t value3,
                    const SigVia& via, int32_t old) {
  SigVia before = via;
  before.viaNo = old;
  sink.Added({kPageCodeDefViaTable, 1, net, d, value1, value2, value3, sizeof before, &before});
}

bool KeepPartPinViaNo(DDMContext* ctx, void* pinFigurePage, int32_t index, int32_t viaNo) {
  void* pinPage = DDM_GetSymPinPage_QnPinPage(ctx, pinFigurePage);
  if (!pinPage) return false;
  if (SymPin* sym = DDM_GetSymPinAdr_QnPin(ctx, pinFigurePage, index, pinPage)) sym->viaNo = viaNo;
  return true;
}
