#include "editor/common/sig_sel_report.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/records/sig_point.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/member_sync.h"
#include "core/db/store/page_store.h"
#include "core/nets/rats.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"
#include "core/select/select_obj.h"

namespace {

// Deleted unless another member holds it in use (both bits).
bool Live(uint32_t status) { return !(status & kSigStsDeleted) || (status & 0x4000u); }

void Send(int op, uint32_t code, int32_t mode, int32_t elementNo, int32_t v1, int32_t bytes, const void* payload) {
  TZMC_UpdateData(TZMC_GetClient(), op, code, 0, mode, elementNo, v1, 0, 0, bytes, payload);
}

// A fixed-size record of a signal page, or null past its records.
const char* FixedAt(DDMContext* ctx, const void* page, int32_t bytes, int32_t i) {
  if (i < 0 || i >= DAM_GetCount(ctx->dam, page)) return nullptr;
  return static_cast<const char*>(page) + kSigPageFirstRecord + int64_t{bytes} * i;
}

int32_t ElementAt(const char* rec, int at) {
  int32_t v;
  std::memcpy(&v, rec + at, sizeof v);
  return v;
}

// fn(taper record) for the tapers at the picked point, the one after it and
// the one before it.
template <typename Fn>
void PointTapers(DDMContext* ctx, char* string, int32_t picked, Fn fn) {
  SigStringData head;
  std::memcpy(&head, string, sizeof head);
  for (int32_t i : {picked, picked + 1, picked - 1}) {
    if (i < 0 || i >= head.used) continue;
    SigPoint pt;
    std::memcpy(&pt, string + kSigStringHeadBytes + int64_t{kSigPointBytes} * i, sizeof pt);
    void* tapers = pt.taperPage && !IsPagenoEmpty(pt.taperPage) ? DAM_GetPage(ctx->dam, pt.taperPage) : nullptr;
    for (int32_t k = 0; tapers; ++k) {
      const char* t = FixedAt(ctx, tapers, kSigTaperBytes, k);
      if (!t) break;
      fn(t);
    }
  }
}

struct Entry {
  uint32_t code;
  char* rec;
  int32_t point;
};

std::vector<Entry> Entries(DDMContext* ctx, const SelectObj* sel) {
  std::vector<Entry> out;
  const SelectGrp* g = sel && sel->grpNum > 0 ? sel->grp[0] : nullptr;
  for (int32_t c = 0; g && c < g->count; ++c) {
    const SelectGrpData& e = g->data[c];
    void* page = IsPagenoEmpty(e.pageNo) ? nullptr : DAM_GetPage(ctx->dam, e.pageNo);
    if (!page) continue;
    const uint32_t code = DAM_GetPageCode(page);
    char* rec = nullptr;
    if (code == kPageCodeRats) rec = const_cast<char*>(FixedAt(ctx, page, kRatsBytes, e.index));
    else if (code == kPageCodeSigVia) rec = const_cast<char*>(FixedAt(ctx, page, kSigViaBytes, e.index));
    else if (code == kPageCodeSigString) rec = static_cast<char*>(DDM_GetSigStringData(ctx, page, e.index));
    if (rec) out.push_back({code, rec, e.pointIndex});
  }
  return out;
}

uint32_t StatusOf(const char* rec) { return static_cast<uint32_t>(ElementAt(rec, 4)); }

bool Joined() { return TZMC_ReqMemberList(TZMC_GetClient(), 0, 0) >= 1; }

}  // namespace

int SigSelNotifyTzm(DDMContext* ctx, const SelectObj* sel, uint16_t kind) {
  if (!ctx || !Joined() || kind == 0) return 0;
  for (const Entry& e : Entries(ctx, sel)) {
    if (e.code == kPageCodeSigString) {
      PointTapers(ctx, e.rec, e.point,
                  [&](const char* t) { Send(kind, kPageCodeSigTaper, 0, ElementAt(t, 70), 0, 0, nullptr); });
      if (Live(StatusOf(e.rec))) Send(kind, kPageCodeSigString, 0, ElementAt(e.rec, 50), 1, 0, nullptr);
    } else if (Live(StatusOf(e.rec))) {
      Send(kind, e.code, 0, ElementAt(e.rec, e.code == kPageCodeRats ? 26 : 24), 0, 0, nullptr);
    }
  }
  return 1;
}

int SigSelUpdateTzm(DDMContext* ctx, const SelectObj* sel, uint16_t kind) {
  if (!ctx || !Joined()) return 0;
  for (const Entry& e : Entries(ctx, sel)) {
    if (!Live(StatusOf(e.rec))) continue;
    if (e.code == kPageCodeSigString) {
      const int32_t no = ElementAt(e.rec, 50);
      const int32_t used = ElementAt(e.rec, 46);
      // Two point slots past the points in use go along; a string without
      // that room is sent with zeros there.
      const int32_t capacity = ElementAt(e.rec, 42);
      std::vector<char> payload(static_cast<size_t>(SigStringBytes(used + 2)), 0);
      std::memcpy(payload.data(), e.rec, static_cast<size_t>(SigStringBytes(std::min(used + 2, capacity))));
      Send(kTzmcUpdate, kPageCodeSigString, 1, no, 0, static_cast<int32_t>(payload.size()), payload.data());
      if (kind) Send(kind, kPageCodeSigString, 0, no, 1, 0, nullptr);
      PointTapers(ctx, e.rec, e.point,
                  [&](const char* t) { Send(kTzmcUpdate, kPageCodeSigTaper, 1, ElementAt(t, 70), 0, kSigTaperBytes, t); });
      continue;
    }
    const bool rats = e.code == kPageCodeRats;
    const int32_t no = ElementAt(e.rec, rats ? 26 : 24);
    Send(kTzmcUpdate, e.code, 0, no, 0, rats ? kRatsBytes : kSigViaBytes, e.rec);
    if (kind) Send(kind, e.code, 0, no, 0, 0, nullptr);
  }
  Send(kTzmcUpdate, 0, 0, 0, 0, 0, nullptr);
  return 1;
}
