// The verification run after a board of the earlier product was imported:
// one-point signal strings are marked deleted and every string is reported,
// data pages listed under a level get that level as key 1, and the chains of
// planes, shapes and parts are rebuilt.
#include <cstring>

#include "core/concurrent/member_client.h"
#include "core/db/store/design_context.h"
#include "core/db/store/root_pages.h"

namespace {

constexpr uint32_t kPageCodeNetGroup = 0x3030;
constexpr uint32_t kPageCodeSigStrings = 0xA5030;
constexpr size_t kNetGroupListCount = 110;
constexpr size_t kNetGroupList = 120;
constexpr int64_t kSigPageFirstRecord = 16;
constexpr int32_t kSigStringHeadBytes = 54;
constexpr int32_t kSigPointBytes = 26;

template <typename T>
T Get(const void* p, size_t offset) {
  T v;
  std::memcpy(&v, static_cast<const char*>(p) + offset, sizeof v);
  return v;
}

int64_t DataBytes(const void* page) { return int64_t{DAM_GetPageHeader(page)->pageSize} - kDataPHBytes; }

// Each signal string of a page: from data byte 16, advancing by each record's
// length, for at most count records, up to an end record, never past the page.
template <typename Fn>
void ForEachSigString(void* page, Fn fn) {
  int64_t end = DataBytes(page);
  int32_t count = DAM_GetPageHeader(page)->cnt;
  int64_t at = kSigPageFirstRecord;
  for (int32_t i = 0; i < count && at + 4 <= end; ++i) {
    char* rec = static_cast<char*>(page) + at;
    int16_t length = Get<int16_t>(rec, 0);
    if (Get<uint16_t>(rec, 2) == 0xFFFF || length < kSigStringHeadBytes || at + length > end) break;
    fn(rec, length);
    at += length;
  }
}

void VerifySignalStrings(DDMContext* ctx, PCBInfData* root) {
  for (int32_t i = 0; i < root->lists[1].count; ++i) {
    void* net = DAM_GetPage(ctx->dam, DDM_PCBInf_GetEntry(root, 1, i));
    if (!net || DAM_GetPageCode(net) != kPageCodeNetGroup || DataBytes(net) < int64_t{kNetGroupList}) continue;
    int64_t listed = Get<int32_t>(net, kNetGroupListCount);
    int64_t held = (DataBytes(net) - int64_t{kNetGroupList}) / 4;
    for (int64_t k = 0; k < listed && k < held; ++k) {
      void* page = DAM_GetPage(ctx->dam, Get<DAMPageNo>(net, kNetGroupList + size_t(k) * 4));
      if (!page || DAM_GetPageCode(page) != kPageCodeSigStrings) continue;
      ForEachSigString(page, [](char* rec, int16_t length) {
        int32_t points = Get<int32_t>(rec, 46);
        if (points <= 1) rec[4] = static_cast<char>(rec[4] | 1);
        int64_t payload = kSigStringHeadBytes + int64_t{kSigPointBytes} * (points > 0 ? points : 0);
        if (payload > length) payload = length;  // never report bytes beyond the record
        TZMC_UpdateData(TZMC_GetClient(), kTzmcDelete, kPageCodeSigStrings, 0, 0, Get<int32_t>(rec, 50), 0, 0, 0,
                        static_cast<int32_t>(payload), rec);
      });
    }
  }
}

void SetLevelKeys(DDMContext* ctx, PCBInfData* root) {
  for (int32_t i = 0; i < root->lists[2].count; ++i) {
    auto* lp = static_cast<LevelPage*>(DAM_GetPage(ctx->dam, DDM_PCBInf_GetEntry(root, 2, i)));
    if (!lp || DAM_GetPageCode(lp) != kPageCodeLevelPage) continue;
    for (int32_t j = 0; j < lp->count; ++j) {
      void* page = DAM_GetPage(ctx->dam, DDM_LevelPage_GetEntry(lp, j));
      uint32_t code = page ? DAM_GetPageCode(page) : 0;
      if (code == 0x24010 || code == 0x34020 || code == 0x44030) DAM_GetPageHeader(page)->key[0].value = lp->level;
    }
  }
}

}  // namespace

int DDM_DataVerify(DDMContext* ctx) {
  if (!ctx) return 0;
  if (PCBInfData* root = DDM_Open_PCBInfData(ctx)) {
    VerifySignalStrings(ctx, root);
    SetLevelKeys(ctx, root);
  }
  return DAM_RebuildChains(ctx->dam);
}
