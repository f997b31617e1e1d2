/*
 * Copies the settings of a design's net groups into one flat block of rows and later copies the
 * rows back. Each row keeps the page number of its group, and that number ties the two steps
 * together: write-back looks the page up again instead of holding a pointer. The remaining
 * functions keep no state between calls; they check and order net names and answer the limits that
 * line, rule and level settings are tested against.
 */
#include "core/nets/sig_lin_table.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/heap/heap.h"
#include "core/nets/net_group.h"
#include "core/nets/net_names_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/rule_table.h"
#include "platform/sjis.h"

namespace {

constexpr size_t kNameCheckBytes = 31;
constexpr long long kNetNumberLimit = 20000;
constexpr size_t kSortBytes = 32;
constexpr uint32_t kRatsLayerType = 14;

bool NameByteOk(unsigned char c) {
  if (c < 0x21 || c > 0x7E) return false;  // blanks, controls and double-byte bytes
  return c != '[' && c != ']' && c != ',';
}

unsigned char Upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }

}  // namespace

SigLinDlgTable* SLN_BuildTable(DDMContext* ctx) {
  if (!ctx) return nullptr;
  const int32_t nets = NetListCount(ctx);
  int32_t n = 0;
  // Counts just the groups that can be had, since the second loop skips the same nulls and must
  // not fill more rows than were allocated.
  for (int32_t g = 0; g < nets; ++g)
    if (NetListGroup(ctx, g)) ++n;
  if (n == 0) return nullptr;
  auto* t = static_cast<SigLinDlgTable*>(MemAlloc(nullptr, kSigLinTableHead + sizeof(SigLinDlgRow) * size_t(n), nullptr));
  if (!t) return nullptr;
  t->count = 0;
  for (int32_t g = 0; g < nets; ++g) {
    NetGrpData* grp = NetListGroup(ctx, g);
    if (!grp) continue;
    SigLinDlgRow& r = t->rows[t->count++];
    r = SigLinDlgRow{};
    r.netGrpPage = DAM_GetPageNo(ctx->dam, grp);
    r.netNo = grp->netNo;
    NetNameCopy(r.netName, sizeof r.netName, std::string(grp->netName, strnlen(grp->netName, sizeof grp->netName)).c_str());
    r.ratsLevel = grp->ratsLevel;
    r.ratsLineNo = grp->ratsLineNo;
    r.routeLineNo = grp->routeLineNo;
    r.ruleNo = grp->ruleNo;
    r.lock = (grp->status & kNetGrpLocked) ? 1 : 0;
    r.colour = grp->colour;
  }
  return t;
}

void SLN_WriteBack(DDMContext* ctx, const SigLinDlgTable* table) {
  if (!ctx || !table) return;
  for (int32_t i = 0; i < table->count; ++i) {
    const SigLinDlgRow& r = table->rows[i];
    void* page = IsPagenoEmpty(r.netGrpPage) ? nullptr : DAM_GetPage(ctx->dam, r.netGrpPage);
    // The page code is tested before the cast, because the page may have been freed or put to
    // another use since the table was built.
    if (!page || DAM_GetPageCode(page) != kPageCodeNetGroup) continue;
    auto* grp = static_cast<NetGrpData*>(page);
    NetNameCopy(grp->netName, sizeof grp->netName, std::string(r.netName, strnlen(r.netName, sizeof r.netName)).c_str());
    grp->ratsLevel = r.ratsLevel;
    grp->ratsLineNo = r.ratsLineNo;
    grp->routeLineNo = r.routeLineNo;
    grp->ruleNo = r.ruleNo;
    // Changes the lock bit alone and keeps the group's other status bits.
    grp->status = r.lock ? (grp->status | kNetGrpLocked) : (grp->status & ~kNetGrpLocked);
    grp->colour = r.colour;
  }
}

int aPL_EdtNetList_NetCheck(const char* name) {
  if (!name) return 0;
  const size_t len = std::strlen(name);
  if (len >= kNameCheckBytes) return 0;
  for (size_t i = 0; i < len; ++i)
    if (!NameByteOk(static_cast<unsigned char>(name[i]))) return 0;
  errno = 0;
  // Only leading digits count: "20000A" gives 20000 and fails, "19999A" passes, and "A20000" reads
  // as 0 and passes.
  const long long lead = std::strtoll(name, nullptr, 10);  // an overflow reads as the largest value
  return lead < kNetNumberLimit ? 1 : 0;
}

int SLN_CompareNames(const char* a, const char* b) {
  // True while the next byte is the second half of a double-byte character. Such a byte can equal
  // an ASCII letter, so 0x83 0x61 and 0x83 0x41 must stay different.
  bool trailA = false, trailB = false;
  for (size_t i = 0; i < kSortBytes; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    const unsigned char ua = trailA ? ca : Upper(ca), ub = trailB ? cb : Upper(cb);
    if (ua != ub) return ua < ub ? -1 : 1;
    if (ca == 0) return 0;
    trailA = !trailA && plat::SjisIsLeadByte(ca);
    trailB = !trailB && plat::SjisIsLeadByte(cb);
  }
  return 0;
}

int32_t SLN_LineRowsInUse(DDMContext* ctx) {
  void* lines = TLL_Of(ctx);
  return lines ? TLL_Get_ZLinTbl_UseNum(lines) : 0;
}

int32_t SLN_RulesInUse(DDMContext* ctx) {
  void* rules = ctx ? DDM_Open_RuleTable(ctx) : nullptr;
  return rules ? TRL_Get_RuleTbl_UseNum(rules) : 0;
}

bool SLN_IsRatsLevel(DDMContext* ctx, int16_t k) { return ctx && DDM_Tlv_LevelTypeCheck(ctx, k, kRatsLayerType) != 0; }
