// The lock reports of dragged connections. Nets are claimed whole: a net
// met by several entries is claimed once per entry, as the members count
// claims and releases alike. Nothing to claim sends nothing.
#include "core/nets/data_lock_report.h"

#include "core/concurrent/member_client.h"
#include "core/db/figures/fig_element_list.h"
#include "core/db/figures/figure_record.h"

namespace {

constexpr uint32_t kAccessWarningReset = 0xF00B0, kNetInUse = 0xF00D0;
constexpr uint32_t kCodeFigLine = 0x24010, kCodeFigVia = 0x14000;

void Reset() { TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kAccessWarningReset, 0, 0, 0, 0, 0, 0, 0, nullptr); }

template <typename Entry>
int Nets(int operation, int32_t count, const Entry* list, int selected) {
  // Every operation but the release counts as a claim. Two entries of net 7 with operation 4 send
  // reset, claim, claim, reset; with operation 5 they send two releases and no reset. A null or
  // empty list sends nothing and still gives 1.
  const bool claim = operation != kTzmcUnlock && list && count > 0;
  if (claim) Reset();
  for (int32_t i = 0; list && i < count; ++i)
    TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kNetInUse, operation != kTzmcUnlock ? 1 : 0, list[i].netNo, 0, 1, selected, 0, 0,
                    nullptr);
  if (claim) Reset();
  return 1;
}

}  // namespace

int TZMQnDataUpdatedataLock(DDMContext* ctx, int operation, int, int32_t count, const ConnectFigLineEntry* list,
                            int selected) {
  // Unlike the net reports, the operation goes out unchanged as the message's own operation. A
  // null context or list reports nothing, yet the answer stays 1.
  for (int32_t i = 0; ctx && list && i < count; ++i) {
    // An entry holds only the page and index of its record, so the record is looked up here to get
    // the element number that the message carries. An entry without a record is skipped and the
    // rest still go out.
    const QNFigRec* r = PdlElementRecord(ctx->dam, PdlElement{list[i].rec.pageNo, list[i].rec.index}, nullptr);
    if (!r) continue;
    // Arcs of both directions are reported under the line code; only vias have their own.
    const bool line = r->kind == kFigKindLine || r->kind == kFigKindArcCw || r->kind == kFigKindArcCcw;
    if (!line && r->kind != kFigKindVia) continue;
    TZMC_UpdateData(TZMC_GetClient(), operation, line ? kCodeFigLine : kCodeFigVia, 0, selected, r->elementNo, 0, 0,
                    0, 0, nullptr);
  }
  return 1;
}

int TZMRatsDataUpdatedataLock(DDMContext*, int operation, int32_t count, const ConnectRatsEntry* list, int selected) {
  return Nets(operation, count, list, selected);
}

int TZMSignalLinDataUpdatedataLock(DDMContext*, int operation, int32_t count, const ConnectLineEntry* list,
                                   int selected) {
  return Nets(operation, count, list, selected);
}
