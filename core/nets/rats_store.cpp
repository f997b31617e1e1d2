/*
 * Stores one rats record and builds the paint and delete messages that go with it. RatsStoreNew
 * registers the record, then finds it again through RatsAtPlace, so the report and the paint both
 * read the stored copy. A place with index -1 stands for failure throughout and resolves to null.
 */
#include "core/nets/rats_store_internal.h"

#include <cstring>

#include "core/base/view/view_port.h"
#include "core/concurrent/member_client.h"
#include "core/nets/net_group_display.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/sig_temp_lines.h"

// The length is bounded, so a name filling all its bytes without a NUL is not read past its end.
std::string NetGrpNameText(const char* field) { return std::string(field, strnlen(field, kNetNameBytes)); }

Rats* RatsAtPlace(DDMContext* ctx, RatsAt at) {
  if (at.index < 0) return nullptr;
  void* page = DAM_GetPage(ctx->dam, at.page);
  // A page of another kind under this number gives null instead of being read as rats records.
  if (!page || DAM_GetPageCode(page) != kPageCodeRats) return nullptr;
  return static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, at.index));
}

void RatsPaintTemp(plat::Hwnd owner, uint32_t dataCode, const Rats& r) {
  DDMLBlock<1> line;
  DDM_SigTempLineToDDML(nullptr, &r, &line);
  VPT_SendPaint(owner, dataCode, &line);
}

EditNote RatsNote(const Rats& r) {
  EditNote n;
  n.code = kPageCodeRats, n.level = 1, n.elementNo = r.elementNo;
  // The note points at r without copying it, so r must outlive the note's use.
  n.bytes = kRatsBytes, n.payload = &r;
  return n;
}

void RatsReportDeleted(EditSink& sink, const Rats& r) { sink.Deleted(RatsNote(r)); }

RatsAt RatsStoreNew(DDMContext* ctx, plat::Hwnd owner, int32_t netNo, Rats& r, bool anyPage, RatsPaint paint,
                    int32_t* from) {
  RatsAt at;
  NetGrpData* grp = DDM_GetNetGrpData(ctx, netNo);
  if (!grp) return at;
  int32_t no = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &no, 1);
  r.elementNo = no;
  // Names and number are copied first because registering can re-size the group and leave grp
  // stale.
  const std::string name = NetGrpNameText(grp->netName), name2 = NetGrpNameText(grp->secondName);
  const int32_t reportNet = grp->netNo;
  if (anyPage) {
    at.index = DDM_RegistorRats2(ctx, &r, netNo, name.c_str(), name2.c_str(), &at.page, from);
  } else if (const int32_t count = DDM_RegistorRatsAt(ctx, &r, netNo, name.c_str(), name2.c_str(), &at.page);
             count > 0) {
    // The net's first rats page holds it, in its last used slot.
    at.index = count - 1;
  }
  Rats* stored = RatsAtPlace(ctx, at);
  // A fresh place also drops any page number already filled in.
  if (!stored) return RatsAt{};
  TZMC_UpdateData(TZMC_GetClient(), kTzmcRegister, kPageCodeRats, 0, reportNet, 0, 0, 0, 0, kRatsBytes, stored);
  if (paint == RatsPaint::kRecord) DDM_DspNetGrpData(ctx, owner, stored, -1, 0, netNo);
  else RatsPaintTemp(owner, kPageCodeRats, *stored);
  return at;
}
