/*
 * Builds the new string in a temporary heap record, numbers it, registers it in the net and hands
 * back where it was stored. Retiring the old string is a separate call that needs this result, so
 * it may follow only after the store has returned true.
 */
#include "core/editops/corner_edit_replace.h"

#include <cstring>
#include <string>

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/nets/net_group.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_string_report.h"
#include "core/nets/sig_strings.h"

namespace {

constexpr uint16_t kKeepEveryMark = 0xFFFF;

}  // namespace

bool CEditStoreString(DDMContext* ctx, const SigStringData* like, const NetGrpData* grp, const SigPoint* points,
                      int32_t n, CEditStored* out) {
  if (!ctx || !like || !grp || !points || n < 1 || n > kSigStringMaxPoints) return false;
  auto* rec = static_cast<SigStringData*>(MemAlloc(ctx->owner, size_t(SigStringBytes(n)), "CEditStoreString"));
  if (!rec) return false;
  bool ok = DDM_MakeFmtSigLine3(ctx, like->lineNo, like->level, like->physNet, 0, n, n, points, kKeepEveryMark,
                                rec) != 0;
  if (ok) {
    int32_t first = 0;
    // One request covers the string and its points, so the numbers are consecutive: with n = 3 and
    // first = 100 the string gets 100 and the points 101 to 103.
    TZMC_ReqElementNo(TZMC_GetClient(), &first, n + 1);
    rec->elementNo = first;
    for (int32_t i = 0; i < n; ++i) SigStringPoint(rec, i)->elementNo = first + 1 + i;
    // The net group's names are copied: storing may move its page.
    const std::string name(grp->netName, strnlen(grp->netName, sizeof grp->netName));
    const std::string name2(grp->secondName, strnlen(grp->secondName, sizeof grp->secondName));
    DAMPageNo page = 0;
    const int32_t index = DDM_RegistorSigLine2(ctx, rec, grp->netNo, name.c_str(), name2.c_str(), &page);
    // Registration gives a page and an index, not an address, so the stored record is looked up
    // from them. A negative index, an empty page number or a failed lookup all count as failure,
    // and out then stays untouched.
    void* data = index >= 0 && !IsPagenoEmpty(page) ? DAM_GetPage(ctx->dam, page) : nullptr;
    auto* stored = data ? static_cast<SigStringData*>(DDM_GetSigStringData(ctx, data, index)) : nullptr;
    ok = stored != nullptr;
    if (ok) *out = CEditStored{page, index, stored};
  }
  MemFree(ctx->owner, rec, "CEditStoreString");
  return ok;
}

void CEditRetireAndReport(SigStringData* old, const CEditStored& stored, int32_t netNo) {
  // Deleting only sets a status bit. The record remains readable, which the delete report below
  // relies on for its element number and data.
  old->status |= kSigStsDeleted;
  SigStringReport(kTzmcDelete, 0, 0, old->elementNo, old);
  SigStringReport(kTzmcRegister, 1, netNo, 0, stored.s);
}
