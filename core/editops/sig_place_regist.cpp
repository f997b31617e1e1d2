// Registration of the routing buffer (see the header).
#include "core/editops/sig_place_regist.h"

#include <cstring>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/editops/sig_place_run.h"
#include "core/nets/rats.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_via.h"
#include "core/tables/defvia_table.h"
#include "core/tables/via_numbers.h"

namespace {

// Turns a routing buffer into net records in two passes: line runs and rats first, in buffer
// order, then the vias, so that the strings a via joins are already registered when its number is
// derived. An element number goes into a rats or via record before it is registered, and the other
// members hear of a record only after its registration succeeded.
int32_t OneElementNo() {
  int32_t n = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &n, 1);
  return n;
}

void Report(int operation, uint32_t code, int32_t levelOrMode, int32_t bytes, const void* payload,
            int32_t subMode = 0) {
  TZMC_UpdateData(TZMC_GetClient(), operation, code, subMode, levelOrMode, 0, 0, 0, 0, bytes, payload);
}

void RegistRats(DDMContext* ctx, const SigPlaceTmpItem& it) {
  Rats r{};
  DDM_MakeFmtRats(ctx, it.level, it.number, it.u.line.x1, it.u.line.y1, it.u.line.x2, it.u.line.y2, it.physNet,
                  it.physNet, &r);
  r.elementNo = OneElementNo();
  if (DDM_RegistorRats(ctx, &r, it.net, "", "") > 0) Report(kTzmcRegister, kPageCodeRats, it.net, sizeof r, &r);
}

// Registers the run of line items from i; the index after it.
int32_t RegistRun(DDMContext* ctx, const SigPlaceTmpItem* items, int32_t count, int32_t i) {
  SigPlaceRun run = SigPlaceTmpRun(ctx, items, count, i);
  // The last item gives the net, as it does inside SigPlaceTmpRun for the chamfer check; the
  // limits of a run do not compare nets.
  const int32_t net = items[run.end - 1].net;
  if (DDM_RegistorSigLine(ctx, run.string(), net, "", "") > 0)
    Report(kTzmcRegister, kPageCodeSigString, net, int32_t(run.record.size()), run.string());
  return run.end;
}

void RegistVia(DDMContext* ctx, const SigPlaceTmpItem& it) {
  SigVia work{};
  work.viaNo = it.number;
  work.x = it.u.via.x;
  work.y = it.u.via.y;
  // work goes in with the item's number and its viaNo is read back for the real record, so the two
  // numbers can differ.
  DDM_SetViaNewViaNo(ctx, it.net, &work, 0, it.number, 0, 1, 0);
  SigVia via{};
  DDM_MakeFmtSigVia(ctx, work.viaNo, it.physNet, 0, it.u.via.x, it.u.via.y, &via);
  via.elementNo = OneElementNo();
  if (!DDM_RegistorSigVia(ctx, &via, it.net, "", "", nullptr)) return;
  // The members get the via under the item's number, then the work record, then an update with the
  // derived number: an item number 5 derived to 9 is reported as 5, 5 and 9.
  SigVia asItem = via;
  asItem.viaNo = it.number;
  Report(kTzmcRegister, kPageCodeSigVia, it.net, sizeof asItem, &asItem);
  SigVia workReport = work;
  workReport.viaNo = it.number;
  workReport.elementNo = via.elementNo;
  Report(kTzmcRegister, kPageCodeDefViaTable, it.net, sizeof workReport, &workReport, 1);
  Report(kTzmcUpdate, kPageCodeSigVia, it.net, sizeof via, &via);
}

}  // namespace

int DDM_SigPlace_Regist(DDMContext* ctx, plat::Hwnd, const SigPlaceTmp* buffer) {
  if (!buffer || buffer->count < 1) return -1;
  const SigPlaceTmpItem* items = SigPlaceTmpItems(buffer);
  for (int32_t i = 0; i < buffer->count;) {
    if (items[i].type == kPlaceItemLine) {
      // The index after the run is at least i + 1, so the loop moves on even for a single segment.
      i = RegistRun(ctx, items, buffer->count, i);
      continue;
    }
    if (items[i].type == kPlaceItemRats) RegistRats(ctx, items[i]);
    ++i;
  }
  for (int32_t i = 0; i < buffer->count; ++i)
    if (items[i].type == kPlaceItemVia) RegistVia(ctx, items[i]);
  return 0;
}
